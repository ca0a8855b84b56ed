#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/premise_table.h"
#include "engine/zentei_check.h"

namespace zelbo {

// The saved parlours: premises kept under a name, and the premises the
// window last closed with. Kept as text, one file for all of them:
//
//   # comments and blank lines are skipped
//   [前回]
//   kaitensu = 20
//   kankin = 2.27
//   [店 駅前ホール]
//   kasidama = 1円
//   kankin = 0.893
//
// "[前回]" begins the premises the window last closed with, "[店 NAME]" a
// parlour saved as NAME. Each line under it sets one premise: the driver's
// option name without "--", "=", and the text its row of the premises dialog
// takes. A premise not given takes the dialog's text on opening (its
// default), so a file written before a premise existed still reads.

// The most characters a parlour's name may have.
inline constexpr std::size_t kParlourNameMax = 40;

struct Parlour {
    std::string name;  // empty for the premises last closed with
    // The texts of the rows, the opening text where the file gives none.
    std::array<std::string, kZenteiRows> texts;
    // The line of each row's text in the file; 0 where it gives none.
    std::array<int, kZenteiRows> lines{};
    int line = 0;  // the line of its header; 0 for one not read from a file
};

// A line the file could not take, with the reason.
struct ParlourProblem {
    int line = 0;
    std::string message;
};

struct ParlourFile {
    std::optional<Parlour> last;
    std::vector<Parlour> parlours;  // in the order of the file
    std::vector<ParlourProblem> problems;

    // The parlour saved under `name`, or null.
    const Parlour* find(std::string_view name) const;
    // Saves `p` under its name: in place of one of the same name, else last.
    void put(Parlour p);
    // Removes the parlour of that name; false when there is none.
    bool remove(std::string_view name);
};

// Reads the text of a parlour file. Nothing in it can make reading fail: a
// line that cannot be taken is left out and named in `problems`, and every
// other parlour is read as it stands.
ParlourFile parseParlours(std::string_view text);

// The text of a parlour file: a header comment, then the premises last
// closed with, then the parlours, every row written.
std::string formatParlours(const ParlourFile& file);

// A parlour whose texts give the premises `z`.
Parlour parlourOf(std::string name, const Zentei& z);

// The name a typed name is saved under: without the blanks around it.
std::string parlourName(std::string_view typed);
// Why a name cannot be saved (empty, too long, a control character or a
// line break in it, not UTF-8); empty when it can.
std::string parlourNameError(std::string_view name);

// The premises check of a saved parlour: the messages of its failed checks
// at the lines of the rows they are about (the header's line where the row
// is not given). `checked` receives the check's result.
std::vector<ParlourProblem> checkParlour(const Parlour& p, ZenteiCheckResult* checked = nullptr);

}  // namespace zelbo
