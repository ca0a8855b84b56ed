#include "results/day_review.h"

#include <cfloat>
#include <cmath>

#include "engine/zentei_check.h"

namespace zelbo {

namespace {

// Whole day numbers up to here are exact in a double and safe to convert.
constexpr double kDayLimit = 9.0e15;

}  // namespace

std::string comboItemText(std::int64_t day) {
    std::string text;
    if (day <= 9) {
        text = "     ";
    } else if (day <= 99) {
        text = "    ";
    } else if (day <= 999) {
        text = "   ";
    } else {
        text = "  ";
    }
    // The Str form: one blank in place of the sign of a number not negative.
    if (day >= 0) {
        text += ' ';
    }
    text += std::to_string(day);
    // Eight characters: the number right-aligned in seven and one blank. A
    // day of six digits or more keeps all its digits, so that the item still
    // names its own day.
    if (text.size() < 8) {
        text.resize(8, ' ');
    }
    return text;
}

std::vector<std::string> dayListItems(const HistoryStore& store) {
    std::vector<std::string> items;
    double last = -1;
    for (int i = 1; i <= HistoryStore::kRows; ++i) {
        const double day = store.row(i).day;
        if (day == 0 || day == last) {
            continue;
        }
        if (!(std::fabs(day) < kDayLimit)) {
            continue;  // no run reaches such a day; a damaged row is passed over
        }
        const auto d = static_cast<std::int64_t>(std::nearbyint(day));
        last = static_cast<double>(d);
        items.push_back(comboItemText(d));
    }
    return items;
}

std::optional<float> reviewDayOf(std::string_view comboText) {
    const double value = readNumber(comboText);
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
        return std::nullopt;  // too large for the day field: no day chosen
    }
    const float day = static_cast<float>(value);
    if (day == 0.0f) {
        return std::nullopt;
    }
    return day;
}

namespace {

ReviewRow reviewRow(const JackpotRecord& row) {
    return ReviewRow{std::string(row.text.data(), row.text.size()), row.playSec, row.shushi};
}

std::vector<ReviewRow> storeRowsOf(const HistoryStore& store, float day) {
    std::vector<ReviewRow> rows;
    for (int i = 1; i <= HistoryStore::kRows; ++i) {
        const JackpotRecord& row = store.row(i);
        if (row.day == day) {
            rows.push_back(reviewRow(row));
        } else if (day < row.day && store.rirekiFull == 0) {
            break;
        }
    }
    return rows;
}

}  // namespace

KeptDays keepStoreDays(const HistoryStore& store) {
    KeptDays kept;
    for (int i = 1; i <= HistoryStore::kRows; ++i) {
        const JackpotRecord& row = store.row(i);
        if (row.day != 0) {
            kept[row.day].push_back(reviewRow(row));
        }
    }
    return kept;
}

void keepTypedDay(const HistoryStore& store, std::string_view comboText, KeptDays& kept) {
    const std::optional<float> day = reviewDayOf(comboText);
    if (!day) {
        return;
    }
    std::vector<ReviewRow> rows = storeRowsOf(store, *day);
    if (rows.empty()) {
        return;
    }
    std::vector<ReviewRow>& held = kept[static_cast<double>(*day)];
    if (rows.size() >= held.size()) {
        held = std::move(rows);
    }
}

DayReview findReviewDay(const HistoryStore& store, std::string_view comboText,
                        const KeptDays* kept) {
    DayReview review;
    const std::optional<float> day = reviewDayOf(comboText);
    if (!day) {
        review.noDay = true;
        return review;
    }
    review.rows = storeRowsOf(store, *day);
    if (kept != nullptr) {
        const auto it = kept->find(static_cast<double>(*day));
        if (it != kept->end() && it->second.size() > review.rows.size()) {
            review.rows = it->second;
        }
    }
    return review;
}

}  // namespace zelbo
