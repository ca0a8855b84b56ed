/*
 * A non-modal dialog that shows the answer for one set of premises and keeps it up to date as the
 * work refines it. setPremises clears the figures and starts an AnswerJob with the rounds from
 * answerRounds. The job's updates come back on the worker thread and are queued to the window's
 * thread. There receive drops any update from an older generation, formats the rest with
 * answerTexts, and fills the labels. Only a final update enables saving and keeping the answer.
 * The file dialog, question, warning and browser steps sit in replaceable function members, and
 * saveReport calls only those.
 */
#include "ui/answer_window.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>

#include "cli/html_report.h"
#include "cli/output_file.h"
#include "ui/error_box.h"

namespace zelbo {

using namespace analysis;

namespace {

constexpr const char* kCaption = "ボーダー・期待値";
constexpr const char* kPending = "計算中…";
// The days of P(ahead) shown before the first figures.
constexpr const char* kAheadDays[] = {"1 日後", "7 日後", "30 日後", ""};

// A seed for the window's reports, from the clock.
std::uint64_t clockSeed() {
    // The tick count since the epoch, in whatever unit the system clock uses, so each window
    // normally starts with a different seed.
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

AnswerWindow::AnswerWindow(QWidget* parent) : QDialog(parent) {
    // The window deletes itself when closed, so anything that may outlive it holds a QPointer
    // rather than this.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setObjectName("AnswerWindow");
    setWindowTitle(QString::fromUtf8(kCaption));
    m_options.seed = clockSeed();
    // The QPointer goes null once the window is deleted, so a copied lambda that runs later passes
    // a null parent instead of a dangling one.
    const QPointer<AnswerWindow> owner(this);
    m_path = [owner](const QString& suggested) {
        return QFileDialog::getSaveFileName(owner.data(), QString::fromUtf8("レポートを保存"),
                                            suggested, QString::fromUtf8("HTML ファイル (*.html)"));
    };
    // The boxes belong to the window; should it go while one waits, the box
    // goes with it.
    const auto box = [owner](QMessageBox::Icon icon, const QString& text,
                             QMessageBox::StandardButtons buttons) {
        // A child of the window: deleting the window while exec() waits deletes the box too.
        QPointer<QMessageBox> b =
            new QMessageBox(icon, QString::fromUtf8(kCaption), text, buttons, owner.data());
        b->setAttribute(Qt::WA_DeleteOnClose);
        // Only question boxes have a Yes button; for them Yes is the default, so Enter confirms.
        if (buttons & QMessageBox::Yes) {
            b->setDefaultButton(QMessageBox::Yes);
        }
        setJapaneseButtons(*b);
        return b->exec();
    };
    // Any answer other than Yes, including closing the box, counts as no.
    m_ask = [box](const QString& text) {
        return box(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    };
    m_tell = [box](const QString& text) { box(QMessageBox::Warning, text, QMessageBox::Ok); };
    m_open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    build();
    // The update is copied into the queued lambda, so it stays valid after the worker's call
    // returns.
    m_job = std::make_unique<AnswerJob>([this](const AnswerUpdate& u) {
        // Heard on the worker thread; shown on the window's. A call still
        // queued when the window goes is dropped with it.
        QMetaObject::invokeMethod(
            this, [this, u] { receive(u); }, Qt::QueuedConnection);
    });
}

// stop() waits for the worker, so the sink that captures this cannot run once the members are
// gone.
AnswerWindow::~AnswerWindow() {
    m_job->stop();
}

// Stops the work as soon as the dialog is closed, accepted or rejected, without waiting for the
// deferred delete.
void AnswerWindow::done(int result) {
    m_job->stop();
    QDialog::done(result);
}

// Puts a caption, a value and an interval label on one grid row. The object names "<name>.value"
// and "<name>.interval" are what valueLabel and intervalLabel look up.
AnswerWindow::FigureRow AnswerWindow::addFigure(QGridLayout* grid, int row, const QString& name) {
    FigureRow f;
    f.caption = new QLabel(this);
    f.value = new QLabel(this);
    f.interval = new QLabel(this);
    f.value->setObjectName(name + ".value");
    f.interval->setObjectName(name + ".interval");
    QFont bold = f.value->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    f.value->setFont(bold);
    // The larger figure keeps its whole height when the window is short of room.
    f.value->setMinimumHeight(QFontMetrics(bold).height());
    f.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Selectable, so figures can be copied out of the window.
    for (QLabel* l : {f.caption, f.value, f.interval}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    grid->addWidget(f.caption, row, 0);
    grid->addWidget(f.value, row, 1);
    grid->addWidget(f.interval, row, 2);
    return f;
}

void AnswerWindow::build() {
    auto* layout = new QVBoxLayout(this);
    m_premises = new QLabel(this);
    m_premises->setObjectName("premises");
    m_premises->setWordWrap(true);
    layout->addWidget(m_premises);
    // The answer now on the left; a kept one beside it (固定).
    auto* columns = new QHBoxLayout;
    layout->addLayout(columns);
    auto* current = new QVBoxLayout;
    columns->addLayout(current);

    auto* expectation = new QGroupBox(QString::fromUtf8("期待値"), this);
    auto* grid = new QGridLayout(expectation);
    // The interval column takes any spare width, so the caption and value columns stay tight.
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(2);
    m_day = addFigure(grid, 0, "day");
    m_hourly = addFigure(grid, 1, "hourly");
    m_border = addFigure(grid, 2, "border");
    m_bankroll = addFigure(grid, 3, "bankroll");
    m_bankrollCover = addFigure(grid, 4, "bankrollCover");
    // An amount or, with few runs, a sentence: in the caption's font, so that
    // it does not widen the column of the large figures.
    m_bankrollCover.value->setFont(m_bankrollCover.caption->font());
    // Undoes the large-font minimum height that addFigure set.
    m_bankrollCover.value->setMinimumHeight(0);
    m_n0Hours = addFigure(grid, 5, "n0Hours");
    m_n0Days = addFigure(grid, 6, "n0Days");
    current->addWidget(expectation);

    auto* rates = new QGroupBox(QString::fromUtf8("交換率別ボーダー"), this);
    auto* ratesLayout = new QVBoxLayout(rates);
    m_rates = new QGridLayout;
    m_rates->setHorizontalSpacing(14);
    m_rates->setVerticalSpacing(2);
    // The heads must match kRateColumns in count. Column 1 holds the rate's name and is the only
    // left-aligned one.
    const char* const heads[kRateColumns] = {"換金率 (円/個)", "交換", "ボーダー",
                                             "95%信頼区間",    "時給", "95%信頼区間"};
    for (int c = 0; c < kRateColumns; ++c) {
        auto* head = new QLabel(QString::fromUtf8(heads[c]), rates);
        head->setAlignment(c == 1 ? Qt::AlignLeft : Qt::AlignRight);
        QFont f = head->font();
        f.setBold(true);
        head->setFont(f);
        m_rates->addWidget(head, 0, c);
    }
    // An empty stretching column after the last keeps the table packed to the left.
    m_rates->setColumnStretch(kRateColumns, 1);
    m_ratesNote = new QLabel(rates);
    m_ratesNote->setObjectName("ratesNote");
    m_ratesNote->setWordWrap(true);
    ratesLayout->addLayout(m_rates);
    ratesLayout->addWidget(m_ratesNote);
    // The main window's run beside the table, in a block of its own.
    auto* ratesAndWork = new QHBoxLayout;
    ratesAndWork->addWidget(rates, 1);
    m_work = new WorkPanel(this);
    ratesAndWork->addWidget(m_work);
    current->addLayout(ratesAndWork);

    auto* ahead = new QGroupBox(QString::fromUtf8("勝っている確率 (累計収支がプラス)"), this);
    auto* aheadGrid = new QGridLayout(ahead);
    aheadGrid->setColumnStretch(2, 1);
    aheadGrid->setHorizontalSpacing(14);
    // clearFigures indexes kAheadDays by these rows, so there must be no more of them than
    // kAheadDays has entries.
    for (int i = 0; i < kAheadRows; ++i) {
        m_ahead[static_cast<std::size_t>(i)] = addFigure(aheadGrid, i, QString("ahead%1").arg(i));
    }
    current->addWidget(ahead);
    // The button loop below uses m_pin, so it has to be set by this call.
    buildPinned(columns);

    m_status = new QLabel(this);
    m_status->setObjectName("status");
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("progress");
    // Per mille: receive maps the 0-to-1 share of work onto 0 to 1000.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_save = new QPushButton(QString::fromUtf8("レポートを保存(&S)…"), this);
    m_save->setObjectName("save");
    m_save->setEnabled(false);
    m_close = new QPushButton(QString::fromUtf8("閉じる(&C)"), this);
    m_close->setObjectName("close");
    // Without auto-default, Enter in the dialog does not press Save.
    for (QPushButton* b : {m_pin, m_save, m_close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, &AnswerWindow::saveReport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    setTabOrder(m_pin, m_save);
    setTabOrder(m_save, m_close);
    // Needs every label built above, including the rate table's.
    clearFigures();
}

// Resets to the pending state. The captions are restored too, because showTexts replaces them with
// the report's, such as a border caption that carries the exchange rate.
void AnswerWindow::clearFigures() {
    for (FigureRow* f :
         {&m_day, &m_hourly, &m_border, &m_bankroll, &m_bankrollCover, &m_n0Hours, &m_n0Days}) {
        f->value->setText(QString::fromUtf8(kPending));
        f->interval->clear();
    }
    m_day.caption->setText(QString::fromUtf8("1日の収支"));
    m_hourly.caption->setText(QString::fromUtf8("1時間あたり"));
    m_border.caption->setText(QString::fromUtf8("ボーダー"));
    m_bankroll.caption->setText(QString::fromUtf8("必要資金 (95%)"));
    m_bankrollCover.caption->setText(QString::fromUtf8("95% の確かさで走行の 95% を賄う額"));
    m_n0Hours.caption->setText(QString::fromUtf8("N0 (プレイ時間)"));
    m_n0Days.caption->setText(QString::fromUtf8("N0 (日数)"));
    for (std::size_t i = 0; i < m_ahead.size(); ++i) {
        FigureRow& f = m_ahead[i];
        f.caption->setText(QString::fromUtf8(kAheadDays[i]));
        f.value->setText(QString::fromUtf8(kPending));
        f.interval->clear();
        for (QLabel* l : {f.caption, f.value, f.interval}) {
            // Only the first three rows are shown while pending; the fourth stays hidden.
            l->setVisible(i < 3);
        }
    }
    // An empty list hides every rate row but keeps its cells for reuse.
    showRates({});
    m_ratesNote->clear();
}

// Only stored; the new size takes effect at the next setPremises.
void AnswerWindow::setReportSize(std::uint64_t runs, std::uint64_t days) {
    m_options.runs = runs;
    m_options.days = days;
}

// One thread while a run is going elsewhere, every core otherwise. A round already under way keeps
// the count it started with.
void AnswerWindow::setRunGoing(bool going) {
    m_job->setThreads(going ? 1 : 0);
}

void AnswerWindow::setPremises(const Zentei& zentei) {
    m_options.zentei = zentei;
    // Drops the earlier answer so that it can neither be saved nor kept under the new premises.
    m_final.reset();
    m_shown.reset();
    m_save->setEnabled(false);
    // Until a final round arrives, Keep is available only for releasing an answer already kept.
    m_pin->setEnabled(m_pinned != nullptr);
    // -1 marks that no figures have been timed yet for these premises.
    m_firstMs = m_finalMs = -1;
    clearFigures();
    m_premises->setText(QString::fromUtf8("前提を読み込み中…"));
    m_status->setText(QString::fromUtf8("計算中…"));
    m_progress->setValue(0);
    showPinned();
    m_clock.start();
    // start() stops any earlier work. The generation is kept so that receive can ignore that
    // work's late updates.
    m_generation = m_job->start(m_options, answerRounds(m_options.runs));
}

void AnswerWindow::receive(const AnswerUpdate& u) {
    if (u.generation != m_generation) {
        return;  // news of work already replaced
    }
    // Rounds to the nearest step: a share of 0.4567 gives 457.
    m_progress->setValue(static_cast<int>(u.done * 1000.0 + 0.5));
    // A failure leaves the last figures in place and only changes the status.
    if (!u.error.empty()) {
        m_status->setText(QString::fromUtf8("計算できませんでした: ") + qs(u.error));
        return;
    }
    // Updates without data carry progress only.
    if (!u.data) {
        return;
    }
    // Timed once per setPremises: the delay until the first figures of any round.
    if (m_firstMs < 0) {
        m_firstMs = m_clock.elapsed();
    }
    // Set before showTexts, which compares the kept answer with the one shown.
    m_shown = u.data;
    const AnswerTexts texts = answerTexts(*u.data, u.final);
    showTexts(texts);
    showPinned();
    if (u.final) {
        // Milliseconds shown as seconds with one decimal: 12345 gives "12.3".
        m_finalMs = m_clock.elapsed();
        m_final = u.data;
        m_save->setEnabled(true);
        m_pin->setEnabled(true);
        m_status->setText(QString::fromUtf8("完了: ") + qs(texts.scope) +
                          QString::fromUtf8(" (%1 秒)").arg(m_finalMs / 1000.0, 0, 'f', 1));
    } else {
        // round counts from 0, so the first of three rounds reads 1/3.
        m_status->setText(QString::fromUtf8("計算中 (%1/%2): ").arg(u.round + 1).arg(u.rounds) +
                          qs(texts.scope) + QString::fromUtf8(" の仮の値"));
    }
    emit figuresShown(u.final);
}

void AnswerWindow::showTexts(const AnswerTexts& t) {
    m_premises->setText(QString::fromUtf8("前提: ") + qs(t.premises));
    // Beside a kept answer the intervals go without their heading, for room.
    const bool narrow = m_pinned != nullptr && m_pinned != m_shown;
    const auto put = [narrow](FigureRow& row, const AnswerFigure& f, bool shown) {
        row.caption->setText(qs(f.caption));
        row.value->setText(qs(f.value));
        row.interval->setText(qs(narrow ? f.range : f.interval));
        for (QLabel* l : {row.caption, row.value, row.interval}) {
            l->setVisible(shown);
        }
    };
    put(m_day, t.day, true);
    put(m_hourly, t.hourly, true);
    put(m_border, t.border, true);
    put(m_bankroll, t.bankroll, true);
    put(m_bankrollCover, t.bankrollCover, true);
    put(m_n0Hours, t.n0Hours, true);
    put(m_n0Days, t.n0Days, true);
    for (std::size_t i = 0; i < m_ahead.size(); ++i) {
        // Rows past the report's P(ahead) days are blanked and hidden.
        const bool shown = i < t.ahead.size();
        put(m_ahead[i], shown ? t.ahead[i] : AnswerFigure{}, shown);
    }
    showRates(t.rates);
    m_ratesNote->setText(
        QString::fromUtf8("時給はデジタル回転数 %1 回/千円のとき。").arg(qs(t.kaitensu)));
}

// Cells are created only as rows are needed and are never removed. Rows past the current list are
// hidden. Grid row 0 holds the heads, so table row r sits at grid row r+1.
void AnswerWindow::showRates(const std::vector<AnswerRateRow>& rows) {
    for (std::size_t r = m_rateCells.size(); r < rows.size(); ++r) {
        std::array<QLabel*, kRateColumns> cells{};
        for (int c = 0; c < kRateColumns; ++c) {
            auto* cell = new QLabel(this);
            cell->setObjectName(QString("rate%1.%2").arg(r).arg(c));
            cell->setAlignment(c == 1 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                      : (Qt::AlignRight | Qt::AlignVCenter));
            cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
            m_rates->addWidget(cell, static_cast<int>(r) + 1, c);
            cells[static_cast<std::size_t>(c)] = cell;
        }
        m_rateCells.push_back(cells);
    }
    for (std::size_t r = 0; r < m_rateCells.size(); ++r) {
        const bool shown = r < rows.size();
        const AnswerRateRow row = shown ? rows[r] : AnswerRateRow{};
        const std::string texts[kRateColumns] = {row.rate,         row.name,
                                                 row.border.value, row.border.range,
                                                 row.hourly.value, row.hourly.range};
        for (int c = 0; c < kRateColumns; ++c) {
            QLabel* cell = m_rateCells[r][static_cast<std::size_t>(c)];
            cell->setText(qs(texts[c]));
            QFont f = cell->font();
            // A hidden row gets an empty AnswerRateRow, whose own is false, so a reused cell never
            // keeps the bold.
            f.setBold(row.own);  // the premises' own rate
            cell->setFont(f);
            cell->setVisible(shown);
        }
    }
}

// Null for any row or column outside the cells built so far.
QLabel* AnswerWindow::rateCell(int row, int column) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_rateCells.size() && column >= 0 &&
                   column < kRateColumns
               ? m_rateCells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
               : nullptr;
}

// Counts the rows that showRates left shown. isVisibleTo judges against this window, so the count
// holds even while the window itself is hidden.
int AnswerWindow::rateRows() const {
    int n = 0;
    for (const auto& cells : m_rateCells) {
        n += cells[0]->isVisibleTo(this) ? 1 : 0;
    }
    return n;
}

// Null when no figure by that name exists; the P(ahead) rows are named ahead0, ahead1 and so on.
QLabel* AnswerWindow::valueLabel(const QString& figure) const {
    return findChild<QLabel*>(figure + ".value");
}

QLabel* AnswerWindow::intervalLabel(const QString& figure) const {
    return findChild<QLabel*>(figure + ".interval");
}

// Null until the final round for the current premises has arrived.
const ReportData* AnswerWindow::finalReport() const {
    return m_final.get();
}

void AnswerWindow::saveReport() {
    if (!m_final) {
        return;
    }
    // The report stays with this call even if new premises replace it.
    const std::shared_ptr<const ReportData> report = m_final;
    // The suggested name carries the seed, so reports from different windows do not overwrite each
    // other by default.
    const QString suggested =
        QDir::home().filePath(QString("zelbo-report-%1.html").arg(report->options.seed));
    // The file dialog and the boxes wait for the user; the window may be
    // closed meanwhile, so what follows them uses copies that outlive it.
    const AskFn ask = m_ask;
    const OpenFn open = m_open;
    const TellFn tell = m_tell;
    const PathFn choose = m_path;
    const QString path = choose(suggested);
    // An empty path means the user cancelled the dialog.
    if (path.isEmpty()) {
        return;
    }
    cli::OutputFile file;
    // encodeName gives the path in the system's encoding for file names.
    std::string error = file.prepare(QFile::encodeName(path).toStdString());
    if (error.empty()) {
        file.stream() << cli::htmlReport(*report);
        // An empty error string means the file was written and committed.
        error = cli::OutputFile::commitAll({&file});
    }
    if (!error.empty()) {
        tell(QString::fromUtf8("レポートを保存できませんでした。\n") + qs(error));
        return;
    }
    if (ask(QString::fromUtf8("レポートを保存しました。\n%1\n\nブラウザで開きますか。")
                .arg(QDir::toNativeSeparators(path)))) {
        // A failure to open the browser only warns; the saved file stays.
        if (!open(QUrl::fromLocalFile(path))) {
            tell(QString::fromUtf8("ブラウザを開けませんでした。\n%1").arg(path));
        }
    }
}

}  // namespace zelbo
