#include "jackpot_record.h"

namespace zelbo {

void HistoryStore::blankRows() {
    for (int i = 1; i <= kRows; ++i) {
        row(i) = JackpotRecord{};
    }
}

}  // namespace zelbo
