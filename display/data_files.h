#pragma once

#include <string>
#include <string_view>

namespace zelbo {

// The folder of the program's data files relative to the program's
// directory in an installed tree (bin/ beside share/).
inline constexpr std::string_view kSharedDataDir = "../share/zelbo";

// Returns the full name of a data file of the program (a sound cue, the
// help file): beside the program when it is there (the build folder), else
// in ../share/zelbo/ relative to the program when it is there (an installed
// tree), else beside the program, where opening it fails as quietly as
// before.
std::string dataFilePath(std::string_view programDir, std::string_view file);

}  // namespace zelbo
