#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/zentei.h"

namespace zelbo {

// The rows of the premises, in the order of the dialog, the driver's
// options and the saved parlours.
enum PremiseRowId : int {
    kRowKaitensu,
    kRowSyoritu,
    kRowDigiritu,
    kRowCrunritu,
    kRowCrunsu1,
    kRowCrunsu2,
    kRowCrunsu3,
    kRowPlayjikan,
    kRowKankin,
    kRowGiveup,
    kRowEigyo,
    kRowTimeservice,
    kRowHakokisei,
    kRowKasidama,
    kZenteiRows
};

// How a row's text is read.
enum class PremiseKind {
    Number,  // a number, typed or taken from the list
    Giveup,  // a number, or 無制限 for no give-up
    Choice,  // one of the list's texts, in any of the spellings a user means
};

// One premise: a row of the premises dialog, an option of the driver, an
// entry of a saved parlour, a key of the report's JSON. Every consumer reads
// it from premiseTable(); a premise is added there and nowhere else but its
// field of Zentei and the rules that use it.
struct PremiseRow {
    std::string_view key = {};        // the driver's option without "--", the parlour file's key
    std::string_view caption = {};    // the dialog's label
    std::string_view comboName = {};  // the dialog's combo box
    std::string_view opening = {};    // the dialog's text on opening: the default
    PremiseKind kind = PremiseKind::Number;
    // The list the dialog offers under the premises given, in list order
    // (the exchange rates follow the ball price).
    std::vector<std::string> (*list)(const Zentei&) = nullptr;
    // The value of the row's field (a code for the parlour's rules), and
    // setting it.
    double (*get)(const Zentei&) = nullptr;
    void (*set)(Zentei&, double) = nullptr;
    // Choice rows: the value a text names, `unknown` when it names none; and
    // the list's text of a value.
    double (*fromText)(std::string_view) = nullptr;
    std::string (*toText)(double) = nullptr;
    double unknown = 0;
    // The driver's --help: what the option takes, and what it is with its
    // range and accepted texts; the same in English for the man page.
    std::string_view helpArg = {};
    std::string_view help = {};
    std::string_view helpEn = {};
    // The report's JSON: the key (rows that share one make an array) and,
    // for a choice, the key of its text as well (empty for none).
    std::string_view jsonKey = {};
    std::string_view jsonTextKey = {};
    // The report's premises table: the caption, empty where the row is
    // shown with the one before it (the croon's entries, as one text).
    std::string_view reportCaption = {};
    // The premises panel of the main window: its row (-1 for none) and
    // caption.
    int panelRow = -1;
    std::string_view panelCaption = {};
    // Left out of the report's tables and JSON, the panel and the answer's
    // summary while at its default, so that what is told of a standard
    // parlour stays as it always was.
    bool quietAtDefault = false;
    // The row in the one-line summary of the premises (the answer window's,
    // the report's note of a parlour that is not the standard one): the
    // words around the value, which stands for the '%' ("回転数 % 回/千円");
    // empty for a row the summary leaves out.
    std::string_view summary = {};
};

// What a check looks at: the parsed premises, and the texts as read (the
// give-up's 無制限 already written as 9999999).
struct CheckedPremises {
    const Zentei& z;
    const std::array<std::string, kZenteiRows>& texts;
};

// One check of the premises: the row it is about (and a second row for a
// check across two premises), its message, and when it fails. A message
// that names values is worked out from the premises.
struct PremiseCheck {
    int row = 0;
    int alsoRow = -1;
    std::string_view message;
    bool (*failed)(const CheckedPremises&) = nullptr;
    std::string (*messageFor)(const Zentei&) = nullptr;
    std::string text(const Zentei& z) const {
        return messageFor != nullptr ? messageFor(z) : std::string(message);
    }
};

// The checks, in the order their messages are given.
std::span<const PremiseCheck> premiseChecks();

// The premises, one row each, in row order.
const std::array<PremiseRow, kZenteiRows>& premiseTable();

// The texts the dialog's combo boxes show when it opens.
const std::array<std::string_view, kZenteiRows>& zenteiOpeningTexts();

// The texts of the rows that give the premises `z`: the opening text where
// a field is at its default, else the value's own text (the list's text for
// a choice, 無制限 for no give-up). Zentei_Check() of these gives `z` back.
std::array<std::string, kZenteiRows> premiseTexts(const Zentei& z);

// The text of one row's value, as the report and the replay commands write
// it: a number as `number` writes it (by default the shortest text that reads
// back as the same value), the list's text of a choice (as the list writes
// it, a leading blank included), 無制限 for no give-up.
std::string premiseValueText(const PremiseRow& row, const Zentei& z,
                             std::string (*number)(float) = nullptr);

// Whether the row's field holds its default.
bool premiseAtDefault(const PremiseRow& row, const Zentei& z);

// The row's part of the one-line summary: its `summary` with the value in
// place of the '%' (a give-up in grouped yen, "ギブアップ 30,000 円", or
// 無制限); empty for a row without one.
std::string premiseSummaryText(const PremiseRow& row, const Zentei& z);

// The panel's number of rows and their captions, from the table.
inline constexpr int kPanelRows = 9;
const std::array<std::string_view, kPanelRows>& panelCaptions();

}  // namespace zelbo
