#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QUrl>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/report.h"
#include "engine/zentei.h"
#include "ui/answer_job.h"
#include "ui/answer_texts.h"
#include "ui/work_panel.h"

class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zelbo {

// The window "ボーダー・期待値": what the premises in force promise a
// player. It works the report out in the background, in growing rounds, and
// shows the expected day and hourly results, the border and the chances of
// being ahead, each with its interval, refining them as the rounds finish;
// the last round is the report itself, which "レポートを保存(&S)…" writes as
// the report command would. It never blocks the main window, and its work
// stops when it closes.
class AnswerWindow : public QDialog {
    Q_OBJECT
public:
    // The file to save the report to; an empty name when the user cancels.
    using PathFn = std::function<QString(const QString& suggested)>;
    // Asks a question with Yes and No; true for Yes.
    using AskFn = std::function<bool(const QString& text)>;
    // Shows a message with one OK button.
    using TellFn = std::function<void(const QString& text)>;
    // Opens a file in the browser; false when it could not.
    using OpenFn = std::function<bool(const QUrl& url)>;

    explicit AnswerWindow(QWidget* parent = nullptr);
    ~AnswerWindow() override;

    // Works the answer out anew for these premises.
    void setPremises(const Zentei& zentei);
    // While the main window runs a simulation the work takes one thread;
    // otherwise every core. Both at the lowest priority.
    void setRunGoing(bool going);
    // The report's seed, runs and days (the report command's defaults unless
    // set); they apply from the next setPremises.
    void setSeed(std::uint64_t seed) { m_options.seed = seed; }
    void setReportSize(std::uint64_t runs, std::uint64_t days);

    void setPathProvider(PathFn fn) { m_path = std::move(fn); }
    void setAsk(AskFn fn) { m_ask = std::move(fn); }
    void setTell(TellFn fn) { m_tell = std::move(fn); }
    void setOpenUrl(OpenFn fn) { m_open = std::move(fn); }

    // The report of the last round, once it is done; nullptr before.
    const analysis::ReportData* finalReport() const;
    // The report of the round whose figures are shown; nullptr before the
    // first.
    const analysis::ReportData* shownReport() const { return m_shown.get(); }
    // Milliseconds from the start of the work to its first and its final
    // figures; −1 while they are not there.
    qint64 firstFiguresMs() const { return m_firstMs; }
    qint64 finalFiguresMs() const { return m_finalMs; }

    QProgressBar* progressBar() const { return m_progress; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    // 固定: keeps the answer in force (checked) and shows it beside the
    // answer to new premises with the differences; unchecked, one column.
    QPushButton* pinButton() const { return m_pin; }
    QGroupBox* pinnedPanel() const { return m_pinPanel; }
    // The kept answer; nullptr when none is kept.
    const analysis::ReportData* pinnedReport() const { return m_pinned.get(); }
    QLabel* statusLabel() const { return m_status; }
    QLabel* premisesLabel() const { return m_premises; }
    // The live block of the main window's run (仕事量, 余剰 …).
    WorkPanel* workPanel() const { return m_work; }
    // The exchange-rate table, a row per rate by falling rate: the rate, its
    // name, the border, its interval, the hourly result at the premises'
    // kaitensu, its interval.
    static constexpr int kRateColumns = 6;
    QLabel* rateCell(int row, int column) const;
    int rateRows() const;
    // The value and interval labels of a figure, by its object name:
    // "day", "hourly", "border", "bankroll", "n0Hours", "n0Days", "ahead0",
    // "ahead1", …
    QLabel* valueLabel(const QString& figure) const;
    QLabel* intervalLabel(const QString& figure) const;

    // Closing (the close box, Esc, "閉じる") stops the work and waits for it.
    void done(int result) override;

signals:
    // A round's figures are shown; `final` for the report's own.
    void figuresShown(bool final);

public slots:
    // Writes the full report to a file the user chooses, then offers to open
    // it in the browser.
    void saveReport();

private:
    struct FigureRow {
        QLabel* caption = nullptr;
        QLabel* value = nullptr;
        QLabel* interval = nullptr;
    };
    void build();
    FigureRow addFigure(QGridLayout* grid, int row, const QString& name);
    void receive(const AnswerUpdate& update);
    void showTexts(const AnswerTexts& texts);
    void showRates(const std::vector<AnswerRateRow>& rows);
    void clearFigures();
    // The kept answer's column and the 固定 button.
    void buildPinned(QBoxLayout* columns);
    void setPinned(bool on);
    // Shows the kept answer and its differences from the one shown, or
    // hides the column when there is nothing to set beside it.
    void showPinned();
    // Moves the window back onto its screen after it grew.
    void keepOnScreen();

    analysis::ReportOptions m_options;
    std::unique_ptr<AnswerJob> m_job;
    std::uint64_t m_generation = 0;
    std::shared_ptr<const analysis::ReportData> m_final;
    std::shared_ptr<const analysis::ReportData> m_shown;
    QElapsedTimer m_clock;
    qint64 m_firstMs = -1;
    qint64 m_finalMs = -1;

    QLabel* m_premises = nullptr;
    FigureRow m_day, m_hourly, m_border, m_bankroll, m_bankrollCover, m_n0Hours, m_n0Days;
    QGridLayout* m_rates = nullptr;
    std::vector<std::array<QLabel*, kRateColumns>> m_rateCells;
    QLabel* m_ratesNote = nullptr;
    static constexpr int kAheadRows = 4;
    std::array<FigureRow, kAheadRows> m_ahead;
    WorkPanel* m_work = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_pin = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;

    std::shared_ptr<const analysis::ReportData> m_pinned;
    QGroupBox* m_pinPanel = nullptr;
    QLabel* m_pinPremises = nullptr;
    std::array<FigureRow, 6> m_pinFigures;  // day, hourly, border, bankroll, N0 in hours and days
    QGridLayout* m_diffGrid = nullptr;
    std::vector<std::array<QLabel*, 3>> m_diffCells;  // rate, border, hourly

    PathFn m_path;
    AskFn m_ask;
    TellFn m_tell;
    OpenFn m_open;
};

}  // namespace zelbo
