#pragma once

#include <QGroupBox>
#include <array>
#include <functional>
#include <string>

#include "analysis/worth.h"
#include "engine/digi_state.h"
#include "engine/zentei.h"

class QLabel;
class QTimer;

namespace zelbo {

// The texts of the live block for a run's state: today so far (as if the
// day closed now) and the finished days, and 回転単価 at the premises' rate.
struct WorkTexts {
    // 仕事量, 収支, 余剰/欠損, 持ち玉比率; [0] today, [1] the finished days.
    std::array<std::array<std::string, 2>, 4> cells;
    std::string perSpin;  // "回転単価 現金 −9.58 円・持玉 +10.81 円 (換金率 2.27 円/個)"
};
WorkTexts workTexts(const analysis::WorthModel& w, const DigiState& s, float kankin);

// The group box "実戦の仕事量": what the main window's run has played,
// today and over the finished days: 仕事量, the result, 余剰 (欠損 when
// negative) and 持ち玉比率, with 回転単価 at the premises' rate. It reads
// the run's state on a timer a few times a second, never at each spin, so
// that a hidden run keeps its pace.
class WorkPanel : public QGroupBox {
public:
    // The run's state, or null while there is none to read; the premises
    // the run plays under.
    using StateFn = std::function<const DigiState*()>;
    using PremisesFn = std::function<Zentei()>;
    static constexpr int kRefreshMs = 250;
    enum Row { kShigoto, kResult, kYojo, kHandShare, kRows };

    explicit WorkPanel(QWidget* parent = nullptr);

    // Reads the run through these from now on, at every refresh.
    void setSource(StateFn state, PremisesFn premises);
    // Reads the run now.
    void refresh();

    // The value of a row: column 0 today, 1 the finished days.
    QLabel* cell(int row, int column) const;
    QLabel* perSpinLabel() const { return m_perSpin; }

private:
    StateFn m_state;
    PremisesFn m_premises;
    Zentei m_modelPremises;
    bool m_haveModel = false;
    analysis::WorthModel m_worth;
    std::array<std::array<QLabel*, 2>, kRows> m_cells{};
    QLabel* m_perSpin = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace zelbo
