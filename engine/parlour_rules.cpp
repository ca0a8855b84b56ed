// The parlour's rules after a jackpot: the business type's rule, the status
// tags and exchange, and the box regulation.

#include "engine/day_end_relay.h"
#include "engine/numbers.h"
#include "engine/simulation.h"

namespace zelbo {

template <class L>
void Simulation::Eigyo(L& out) {
    DigiState& s = m_state;
    const Zentei& z = m_zentei;
    const int l = static_cast<int>(s.luckyNo);
    const bool first = s.modeNo == kModeNormal;
    const bool high = s.modeStep > kStepNormal && s.modeStep < kStepRights3;
    const bool lucky = luckyTime();
    auto is = [l](int a, int b = -1) { return l == a || l == b; };

    switch (z.eigyo) {
        case kEigyoKakuhenMochidama:
            s.fudaState = high ? kFudaRegulated : (lucky ? kFudaLucky : kFudaExchange);
            break;
        case kEigyoAllMuseigen:
            s.museigenFlag = 1;
            break;
        case kEigyo7Museigen:
        case kEigyo37Museigen:
        case kEigyoFirst7Museigen:
        case kEigyoFirst37Museigen: {
            if (s.museigenFlag != 0) {
                break;
            }
            const bool digits =
                (z.eigyo == kEigyo7Museigen || z.eigyo == kEigyoFirst7Museigen) ? is(7) : is(3, 7);
            const bool needsFirst = z.eigyo >= kEigyoFirst7Museigen;
            if (digits && (first || !needsFirst)) {
                s.museigenFlag = 1;
            } else {
                s.fudaState = lucky ? kFudaLucky : kFudaExchange;
            }
            break;
        }
        default: {
            // The exchange types 5, 6, 9 and 10 (any other code behaves as 10).
            const bool wide =
                z.eigyo == kEigyo37To49 || (z.eigyo != kEigyo7To4 && z.eigyo != kEigyoFirst7To4);
            const bool needsFirst = z.eigyo >= kEigyoFirst7To4 || z.eigyo < kEigyoKakuhenMochidama;
            const bool counts = first || !needsFirst;
            const bool exchangeDigit = wide ? is(4, 9) : is(4);
            const bool luckyDigit = wide ? is(3, 7) : is(7);
            if (lucky) {
                s.fudaState = kFudaLucky;
            } else if (counts && exchangeDigit) {
                s.fudaState = high ? kFudaRegulated : kFudaExchange;
            } else if (counts && luckyDigit) {
                s.fudaState = kFudaLucky;
            }
            break;
        }
    }
    if (s.museigenFlag == 0) {
        if (s.fudaState == kFudaExchange && high) {
            s.fudaState = kFudaRegulated;
        } else if (s.fudaState == kFudaRegulated && !high) {
            s.fudaState = kFudaExchange;
        }
    }
    if (s.museigenFlag == 1) {
        out.fuda(kTagMuseigen, true);
        out.fuda(kTagLucky, false);
        out.fuda(kTagRegulated, false);
    } else {
        out.fuda(kTagMuseigen, false);
        switch (s.fudaState) {
            case kFudaExchange:
                s.kankinDone = Sng(s.kankinDone + kankinValue(s.mochidama, z.kankin));
                s.payToday.kankinTama += s.mochidama;
                s.mochidama = 0;
                out.fuda(kTagLucky, false);
                out.fuda(kTagRegulated, false);
                break;
            case kFudaLucky:
                out.fuda(kTagLucky, true);
                out.fuda(kTagRegulated, false);
                break;
            default:
                out.fuda(kTagLucky, false);
                out.fuda(kTagRegulated, true);
                break;
        }
    }
    if (s.mochidama == 0) {
        out.dorubakoHideAll();
    }
}

template void Simulation::Eigyo(DigiListener&);
template void Simulation::Eigyo(DayEndRelay&);

void Simulation::boxRegulation() {
    DigiState& s = m_state;
    const Zentei& z = m_zentei;
    if (z.hakokisei > kHakokiseiNone) {
        const double limit = z.hakokisei * 2500.0 + 2500.0;
        if (s.mochidama > limit) {
            s.kankinDone = Sng(s.kankinDone + kankinValue(s.mochidama - limit, z.kankin));
            s.payToday.kankinTama += s.mochidama - limit;
            s.mochidama = Sng(limit);
        }
    }
}

bool Simulation::luckyTime() const {
    return static_cast<int>(m_zentei.timeservice) * 3600 - 3600 > m_state.playSec;
}

}  // namespace zelbo
