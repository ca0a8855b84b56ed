#pragma once

#include <cstdint>
#include <cstring>

#include "digi_state.h"
#include "jackpot_record.h"
#include "zentei.h"

namespace zelbo {

// FNV-1a over every field of the run state and every row of the store: two
// runs with the same fingerprint took the same course to the last bit.
class RunFingerprint {
public:
    template <class T>
    void mix(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) {
            m_hash = (m_hash ^ b) * 1099511628211ULL;
        }
    }

    void mixState(const DigiState& s) {
        // Days are hashed as the floats they were while a run stays below 2^24.
        mix(static_cast<float>(s.dayNo)), mix(s.playSec), mix(s.clockHour), mix(s.clockMinute);
        mix(s.spinsToday), mix(s.spinsSinceHit), mix(s.spinsAtHit);
        for (const auto& col : s.rirekiRow) {
            mix(col.chars);
        }
        mix(s.spinsNormal), mix(s.hitsToday), mix(s.firstHitsToday), mix(s.hamari);
        mix(s.maxHamari), mix(s.renchan), mix(s.maxRenchan), mix(s.mochidama);
        mix(s.kankinGaku), mix(s.shishutsu), mix(s.kankinDone), mix(s.tounyu), mix(s.shushi);
        mix(s.modeNo), mix(s.museigenFlag), mix(s.fudaState), mix(s.hibetsuSlot);
        mix(s.ruiHours), mix(s.ruiSpinsNormal), mix(s.ruiHits), mix(s.ruiFirstHits);
        mix(s.ruiMaxHamari), mix(s.ruiMaxRenchan), mix(s.ruiKankinGaku), mix(s.ruiShishutsu);
        mix(s.ruiShushi), mix(s.ruiMaxShushi);
        mix(s.todayPenX), mix(s.todayPenY), mix(s.historyPenX), mix(s.historyPenY);
        mix(s.hibetsuShushi), mix(s.hitFlag), mix(s.kenriFlag), mix(s.luckyNo);
        mix(s.crunTable), mix(s.crunDone), mix(s.modeStep), mix(s.reachFlag), mix(s.reachKind);
        mix(s.reachSub), mix(s.digiMode), mix(s.phase), mix(s.reelNo);
    }

    void mixStore(const HistoryStore& st) {
        mix(st.rirekiCount), mix(st.rirekiFull);
        for (int i = 1; i <= HistoryStore::kRows; ++i) {
            const JackpotRecord& r = st.row(i);
            mix(static_cast<float>(r.day)), mix(r.playSec), mix(r.shushi), mix(r.text.chars);
        }
    }

    std::uint64_t value() const { return m_hash; }

private:
    std::uint64_t m_hash = 1469598103934665603ULL;
};

// Premises that between them take every path of the bookkeeping: each
// business type, box regulation and lucky time, high jackpot odds, and spin
// costs too large to be exact in a float.
inline Zentei fingerprintPremises(int row) {
    Zentei z;
    switch (row) {
        case 1:
            z.eigyo = 1, z.timeservice = 4, z.hakokisei = 1;
            break;
        case 2:
            z.eigyo = 2, z.hakokisei = 6, z.giveup = kGiveupUnlimited, z.playjikan = 13.5f;
            break;
        case 3:
            z.eigyo = 3, z.kaitensu = 33, z.syoritu = 5;
            break;
        case 4:
            z.eigyo = 4, z.timeservice = 1;
            break;
        case 5:
            z.eigyo = 5, z.kaitensu = 7.3f, z.syoritu = 55.5f;
            break;
        case 6:
            z.eigyo = 6, z.digiritu = 20, z.crunritu = 90, z.crunsu = {10, 3, 10};
            break;
        case 7:
            z.eigyo = 8, z.hakokisei = 2, z.kankin = 4;
            break;
        case 8:
            z.eigyo = 9, z.giveup = 500, z.timeservice = 3;
            break;
        case 9:
            z.eigyo = 10, z.kaitensu = 1e-30f, z.playjikan = 14;
            break;
        default:
            break;
    }
    return z;
}
inline constexpr int kFingerprintRows = 10;

}  // namespace zelbo
