#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/jackpot_record.h"

namespace zelbo {

// The message box of a review without a chosen day.
inline constexpr const char* kReviewNoDayTitle = "調査日未選択エラー";
inline constexpr const char* kReviewNoDayText = "調査日を選択してから実行して下さい";

// The items of the review's day list `ComboRireki`: one per run of rows of
// one day, in store order (after a wrap the newest days come first). Each
// item is the day number right-aligned in seven characters and one blank.
// Day numbers are whole numbers of any size a run reaches; they are never
// squeezed into 16 bits, so a run past day 32767 lists its days like any other.
std::vector<std::string> dayListItems(const HistoryStore& store);

// The item text of one day, as dayListItems writes it.
std::string comboItemText(std::int64_t day);

// The day a text of the review's combo box names: its leading number as a
// 32-bit float (0 when it holds none). Empty when that is 0 or when the
// number does not fit a 32-bit float: no day is chosen then.
std::optional<float> reviewDayOf(std::string_view comboText);

// One row of the reviewed day.
struct ReviewRow {
    std::string text;  // the 25-character history line
    float playSec = 0;
    float shushi = 0;
};

// What the show command (`Command_Disp`) finds.
struct DayReview {
    bool noDay = false;           // show the "no day chosen" box instead
    std::vector<ReviewRow> rows;  // the day's rows in store order
};

// What the review keeps of the days it offered: the rows of each day, by
// its number, as the store held them when they were taken. A hidden run
// wraps the store within a second, and a day chosen must still show.
using KeptDays = std::map<double, std::vector<ReviewRow>>;

// The rows of every day the store holds, in store order.
KeptDays keepStoreDays(const HistoryStore& store);
// Takes the rows of the day `comboText` names into `kept` when the store
// holds more of them than `kept` does; nothing when it names no day.
void keepTypedDay(const HistoryStore& store, std::string_view comboText, KeptDays& kept);

// Searches the store for the rows of the day the combo's text names. The
// rows are written in day order, so the search stops at the first later day
// unless the store has wrapped, when all rows are searched. A day `kept`
// holds more rows of than the store (the store has moved on since) shows
// the kept rows.
DayReview findReviewDay(const HistoryStore& store, std::string_view comboText,
                        const KeptDays* kept = nullptr);

}  // namespace zelbo
