#pragma once

#include <functional>
#include <string>

#include "engine/parlour_file.h"

namespace zelbo::cli {

// The file of the saved parlours: $XDG_CONFIG_HOME/zelbo/parlours.conf, or
// ~/.config/zelbo/parlours.conf when XDG_CONFIG_HOME is unset, empty or not
// an absolute path. Empty when neither it nor HOME gives a folder.
std::string parlourFilePath();

// What reading the file gave.
struct ParlourLoad {
    ParlourFile file;   // empty when there is no file or it cannot be read
    std::string error;  // why the file cannot be read; empty when it can, or is not there
};

// Reads the saved parlours. A file that is not there reads as empty, without
// an error.
ParlourLoad loadParlours(const std::string& path);

// Reads the file again, lets `change` edit what it holds, and writes it back
// whole or not at all (the folder is made when missing), so that what
// another start of the program saved meanwhile is kept. A file that could
// not be read whole is first kept beside it as NAME.bak. Returns the error
// text, empty when the file is written.
std::string updateParlours(const std::string& path,
                           const std::function<void(ParlourFile&)>& change);

// A problem of the file as a message gives it: "FILE:LINE: message".
std::string problemText(const std::string& path, const ParlourProblem& problem);

// The named parlour's premises texts, or the reason it cannot be used
// (no such parlour, the file unreadable, a text its check refuses), each
// reason a line of its own naming the file and line.
struct ParlourPick {
    std::array<std::string, kZenteiRows> texts;
    std::vector<std::string> errors;
};
ParlourPick pickParlour(const std::string& path, const std::string& name);

}  // namespace zelbo::cli
