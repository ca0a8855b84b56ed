#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "engine/digi_state.h"
#include "engine/jackpot_record.h"
#include "engine/zentei.h"

namespace zelbo {

// Calls f on every field of a record, in the order declared. A field added
// to a record stops these bindings compiling until it is named here.
template <class F>
void eachField(const TodayRecord& r, F f) {
    const auto& [a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17,
                 a18, a19, a20, a21, a22] = r;
    f(a0), f(a1), f(a2), f(a3), f(a4), f(a5), f(a6), f(a7), f(a8), f(a9), f(a10), f(a11);
    f(a12), f(a13), f(a14), f(a15), f(a16), f(a17), f(a18), f(a19), f(a20), f(a21), f(a22);
}
template <class F>
void eachField(const RuikeiRecord& r, F f) {
    const auto& [a0, a1, a2, a3, a4, a5, a6, a7, a8, a9] = r;
    f(a0), f(a1), f(a2), f(a3), f(a4), f(a5), f(a6), f(a7), f(a8), f(a9);
}
template <class F>
void eachField(const RunRecord& r, F f) {
    const auto& [a0, a1, a2, a3, a4, a5, a6, a7] = r;
    f(a0), f(a1), f(a2), f(a3), f(a4), f(a5), f(a6), f(a7);
}
template <class F>
void eachField(const SpinRecord& r, F f) {
    const auto& [a0, a1, a2, a3, a4, a5] = r;
    f(a0), f(a1), f(a2), f(a3), f(a4), f(a5);
}
template <class F>
void eachField(const DisplayRecord& r, F f) {
    const auto& [a0, a1] = r;
    f(a0), f(a1);
}

// The place of each field of a record in the fingerprint, in the order the
// record declares them (-1 would leave a field out). The places follow the
// machine's order of the fields, so that fingerprints stay comparable from
// one layout of the records to the next.
// clang-format off
inline constexpr int kTodayPlaces[] = {1, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20,
                                       21, 22, 23, 38, 39, 40, 42, 43};
inline constexpr int kRuikeiPlaces[] = {25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
inline constexpr int kRunPlaces[] = {0, 2, 3, 16, 17, 35, 36, 37};
inline constexpr int kSpinPlaces[] = {7, 41, 44, 45, 47, 48};
inline constexpr int kDisplayPlaces[] = {24, 46};
// clang-format on
inline constexpr int kFingerprintPlaces = 49;
inline constexpr std::size_t kDayPlace = 0;  // the place of dayNo

// Whether the places above name each place 0 .. kFingerprintPlaces - 1 once.
constexpr bool placesComplete() {
    int seen[kFingerprintPlaces] = {};
    auto mark = [&](const auto& places) {
        for (int p : places) {
            if (p >= 0) {
                if (p >= kFingerprintPlaces) {
                    return false;
                }
                ++seen[p];
            }
        }
        return true;
    };
    if (!mark(kTodayPlaces) || !mark(kRuikeiPlaces) || !mark(kRunPlaces) || !mark(kSpinPlaces) ||
        !mark(kDisplayPlaces)) {
        return false;
    }
    for (int n : seen) {
        if (n != 1) {
            return false;
        }
    }
    return true;
}
static_assert(placesComplete(), "every place of the fingerprint is named once");

// FNV-1a over every field of the run state and every row of the store: two
// runs with the same fingerprint took the same course to the last bit.
class RunFingerprint {
public:
    template <class T>
    void mix(const T& v) {
        mixBytes(reinterpret_cast<const unsigned char*>(&v), sizeof(T));
    }

    // Walks the records of the state and mixes their fields in the order of
    // their places.
    void mixState(const DigiState& s) {
        struct Bytes {
            const unsigned char* data = nullptr;
            std::size_t size = 0;
        };
        std::array<Bytes, kFingerprintPlaces> at{};
        auto collect = [&at](const auto& record, const auto& places) {
            std::size_t i = 0;
            eachField(record, [&](const auto& field) {
                const int place = i < std::size(places) ? places[i] : -1;
                ++i;
                if (place >= 0) {
                    at[static_cast<std::size_t>(place)] = {
                        reinterpret_cast<const unsigned char*>(&field), sizeof field};
                }
            });
            return i == std::size(places);
        };
        const bool all = collect(s.today(), kTodayPlaces) && collect(s.ruikei(), kRuikeiPlaces) &&
                         collect(s.run(), kRunPlaces) && collect(s.spin(), kSpinPlaces) &&
                         collect(s.display(), kDisplayPlaces);
        if (!all) {
            throw std::logic_error("a record and its places differ in length");
        }
        // Days are hashed as the floats they were while a run stays below 2^24.
        const float day = static_cast<float>(s.dayNo);
        at[kDayPlace] = {reinterpret_cast<const unsigned char*>(&day), sizeof day};
        for (const Bytes& b : at) {
            mixBytes(b.data, b.size);
        }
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
    void mixBytes(const unsigned char* bytes, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            m_hash = (m_hash ^ bytes[i]) * 1099511628211ULL;
        }
    }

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
        case 10:  // a 1-yen parlour at a common rate
            z.kasidama = 1, z.kankin = 0.893f, z.kaitensu = 72;
            break;
        case 11:  // half a yen a ball: boxes full soon, balls in hand run out often
            z.kasidama = 0.5f, z.kankin = 0.5f, z.kaitensu = 131, z.hakokisei = 2, z.eigyo = 2;
            break;
        default:
            break;
    }
    return z;
}
inline constexpr int kFingerprintRows = 12;

}  // namespace zelbo
