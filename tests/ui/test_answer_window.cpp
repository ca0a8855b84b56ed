#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/report_format.h"
#include "engine/zentei_check.h"
#include "form_fixture.h"
#include "ui/answer_job.h"
#include "ui/answer_window.h"
#include "ui/form_digi.h"
#include "ui/zenteif.h"

namespace zelbo {
namespace {

using namespace analysis;

// Lets the event loop run until `done` holds or `ms` have passed. The work
// runs at the lowest priority, so on a machine that is busy otherwise it
// may wait minutes for a core.
template <class Pred>
bool waitFor(Pred done, int ms = 600000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// A report of one day rests on a single sample: the window's figures give
// no interval, never one of zero width.
TEST(AnswerTexts, OneDayGivesNoInterval) {
    ReportOptions o;
    o.seed = 5;
    o.runs = 1;
    o.days = 1;
    ReportBudget b;
    b.kFrom = 16;
    b.kTo = 24;
    b.kStep = 4;
    b.chunkDays = 20;
    b.sweepDays = 40;
    b.refineDays = 40;
    b.maxDays = 80;
    b.tableMaxDays = 40;
    b.hourlyDays = 40;
    const AnswerTexts t = answerTexts(buildReport(o, b, {}));
    EXPECT_EQ(t.day.interval, "—");
    EXPECT_EQ(t.hourly.interval, "—");
    ASSERT_FALSE(t.ahead.empty());
    EXPECT_EQ(t.ahead.front().interval, "—");
    EXPECT_EQ(t.bankrollCover.value, "区間には２回以上の走行が必要です");
}

// The premises of the dialog's texts, with some rows changed.
Zentei premisesOf(std::initializer_list<std::pair<int, const char*>> rows) {
    std::array<std::string, kZenteiRows> texts;
    for (int i = 0; i < kZenteiRows; ++i) {
        texts[static_cast<std::size_t>(i)] = std::string(zenteiOpeningTexts()[i]);
    }
    for (const auto& [row, text] : rows) {
        texts[static_cast<std::size_t>(row)] = text;
    }
    const ZenteiCheckResult r = Zentei_Check(texts);
    EXPECT_TRUE(r.ok());
    return r.zentei;
}

std::string readFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process's threads but Qt's shared pool, whose threads the painting
// starts at will and which end on their own after half a minute idle.
int threadCount() {
    int n = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream in(task.path() / "comm");
        std::string name;
        std::getline(in, name);
        n += name == "Thread (pooled)" ? 0 : 1;
    }
    return n;
}

// A joined thread may stay in the count a moment longer.
bool threadsBackTo(int count) {
    return waitFor([&] { return threadCount() == count; }, 10000);
}

std::string text(const QLabel* l) {
    return l == nullptr ? std::string("(none)") : l->text().toStdString();
}

// One window worked out to its final figures for a small report, on
// premises other than the defaults, shared by the tests that read it.
class AnswerWindowFinal : public ::testing::Test {
protected:
    static constexpr std::uint64_t kSeed = 20261213;
    static constexpr std::uint64_t kRuns = 120;
    static constexpr std::uint64_t kDays = 8;

    static Zentei premises() { return premisesOf({{0, "23"}, {8, "3.57"}, {9, "無制限"}}); }

    static void SetUpTestSuite() {
        window = new AnswerWindow;
        window->setSeed(kSeed);
        window->setReportSize(kRuns, kDays);
        QObject::connect(window, &AnswerWindow::figuresShown,
                         [](bool final) { shown.push_back(final); });
        QObject::connect(window->progressBar(), &QProgressBar::valueChanged,
                         [](int v) { progress.push_back(v); });
        window->show();
        window->setPremises(premises());
        waitFor([] { return window->finalReport() != nullptr; });
    }
    static void TearDownTestSuite() { delete window.data(); }
    void SetUp() override { ASSERT_TRUE(window && window->finalReport() != nullptr); }

    static inline QPointer<AnswerWindow> window;
    static inline std::vector<bool> shown;
    static inline std::vector<int> progress;
};

// The figures refine round by round, the progress bar only grows, and the
// last figures are the report's for the same seed and options.
TEST_F(AnswerWindowFinal, FiguresRefineToTheReportsOwn) {
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), true);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 1);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(window->progressBar()->value(), window->progressBar()->maximum());
    EXPECT_GE(window->firstFiguresMs(), 0);
    EXPECT_GE(window->finalFiguresMs(), window->firstFiguresMs());

    ReportOptions o;
    o.seed = kSeed;
    o.runs = kRuns;
    o.days = kDays;
    o.zentei = premises();
    const ReportData r = buildReport(o, ReportBudget{}, {});
    using namespace cli;
    EXPECT_EQ(text(window->valueLabel("day")), signedYen(r.dayBalance.mean) + " 円");
    EXPECT_EQ(text(window->intervalLabel("day")),
              "95%信頼区間 " + signedYen(r.dayBalance.lo) + " 〜 " + signedYen(r.dayBalance.hi));
    EXPECT_EQ(text(window->valueLabel("hourly")), signedYen(r.hourly.mean) + " 円");
    EXPECT_EQ(text(window->intervalLabel("hourly")),
              "95%信頼区間 " + signedYen(r.hourly.lo) + " 〜 " + signedYen(r.hourly.hi));
    // The border as the report writes it: an exact edge with its side, or
    // the undecided range.
    ASSERT_EQ(r.border.kind, BorderResult::Kind::Found);
    const BorderShown written = borderShown(r.border);
    const std::string side = written.form != BorderShown::Form::Exact ? ""
                             : written.valueWins                      ? " 以上"
                                                                      : " 超";
    EXPECT_EQ(text(window->valueLabel("border")), written.value + " 回/千円" + side);
    EXPECT_NE(text(window->intervalLabel("border"))
                  .find(written.form == BorderShown::Form::Exact ? written.value
                                                                 : std::string("区別できません")),
              std::string::npos);
    EXPECT_EQ(text(window->valueLabel("bankroll")), groupedInt(r.bankroll.value) + " 円");
    ASSERT_TRUE(r.bankroll.hasInterval);
    EXPECT_EQ(text(window->intervalLabel("bankroll")), "95%信頼区間 " + groupedInt(r.bankroll.lo) +
                                                           " 〜 " + groupedInt(r.bankroll.hi) +
                                                           (r.bankroll.hiOpen ? " 以上" : ""));
    EXPECT_EQ(text(window->valueLabel("bankrollCover")), bankrollCoverText(r.bankroll));
    // N0 in hours and in days, as the report writes them.
    ASSERT_TRUE(r.n0.given && r.n0Days.given);
    EXPECT_EQ(text(window->valueLabel("n0Hours")), n0ValueText(r.n0, " 時間"));
    EXPECT_EQ(text(window->intervalLabel("n0Hours")), "95%信頼区間 " + n0RangeText(r.n0, " 時間"));
    EXPECT_EQ(text(window->valueLabel("n0Days")), n0ValueText(r.n0Days, " 日"));
    EXPECT_EQ(text(window->intervalLabel("n0Days")), "95%信頼区間 " + n0RangeText(r.n0Days, " 日"));
    // The exchange-rate table, the premises' rate (28玉 here) in bold.
    ASSERT_EQ(window->rateRows(), static_cast<int>(r.rates.size()));
    for (std::size_t q = 0; q < r.rates.size(); ++q) {
        SCOPED_TRACE(q);
        const RateRow& row = r.rates[q];
        const int i = static_cast<int>(q);
        EXPECT_EQ(text(window->rateCell(i, 0)), rateText(row.kankin));
        EXPECT_EQ(text(window->rateCell(i, 1)), row.name);
        const std::string border = borderShort(row.border);
        EXPECT_EQ(text(window->rateCell(i, 2)),
                  row.border.kind == BorderResult::Kind::Found
                      ? border.substr(0, borderShown(row.border).value.size()) + " 回/千円" +
                            border.substr(borderShown(row.border).value.size())
                      : fixedText(row.border.estimate, 2) + " 回/千円" +
                            (row.border.kind == BorderResult::Kind::AboveRange ? " 超" : " 以下"));
        EXPECT_EQ(text(window->rateCell(i, 4)), signedYen(row.hourly.mean) + " 円");
        EXPECT_EQ(window->rateCell(i, 2)->font().bold(), row.kankin == 3.57f);
    }
    // P(ahead) after 1 and 7 days and after the report's last day.
    ASSERT_EQ(r.ahead.size(), 3u);
    for (std::size_t i = 0; i < r.ahead.size(); ++i) {
        const QString name = QString("ahead%1").arg(i);
        EXPECT_EQ(text(window->valueLabel(name)), percentText(r.ahead[i].p.mean, 1));
        EXPECT_EQ(text(window->intervalLabel(name)), "95%信頼区間 " +
                                                         percentText(r.ahead[i].p.lo, 1) + " 〜 " +
                                                         percentText(r.ahead[i].p.hi, 1));
    }
    EXPECT_NE(window->premisesLabel()->text().indexOf("回転数 23 回/千円"), -1);
    EXPECT_NE(window->premisesLabel()->text().indexOf("換金率 3.57 円/個"), -1);
    EXPECT_NE(window->premisesLabel()->text().indexOf("ギブアップ 無制限"), -1);
    EXPECT_NE(window->statusLabel()->text().indexOf(QString::number(kSeed)), -1);
}

// The saved page is byte for byte what the report command writes for the
// same seed and premises; the browser is offered, and opened only on Yes. A
// cancelled file dialog writes nothing; a place that cannot be written is
// reported and leaves nothing behind.
TEST_F(AnswerWindowFinal, SavesTheReportCommandsPageThenOffersTheBrowser) {
    QTemporaryDir dir;
    const QString theirs = dir.filePath("theirs.html");
    const std::string command = std::string(ZELBO_SIM_PATH) + " report --quiet --seed " +
                                std::to_string(kSeed) + " --runs " + std::to_string(kRuns) +
                                " --days " + std::to_string(kDays) +
                                " --kaitensu 23 --kankin 3.57 --giveup 無制限 --out '" +
                                theirs.toStdString() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string expected = readFile(theirs);
    ASSERT_FALSE(expected.empty());

    enum class Place { File, Cancelled, NoFolder };
    struct Case {
        const char* name;
        Place place;
        bool yes;    // the answer to "open in the browser?"
        bool opens;  // the browser opens
        int asked, opened, told;
    };
    // clang-format off
    const Case cases[] = {
        {"yes",            Place::File,      true,  true,  1, 1, 0},
        {"no",             Place::File,      false, true,  1, 0, 0},
        {"no browser",     Place::File,      true,  false, 1, 1, 1},
        {"cancelled",      Place::Cancelled, true,  true,  0, 0, 0},
        {"missing folder", Place::NoFolder,  true,  true,  0, 0, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir out;
        const QString path = c.place == Place::File        ? out.filePath("ours.html")
                             : c.place == Place::Cancelled ? QString()
                                                           : out.filePath("none/ours.html");
        QString suggested;
        QStringList asked, told;
        std::vector<QUrl> opened;
        window->setPathProvider([&](const QString& s) {
            suggested = s;
            return path;
        });
        window->setAsk([&](const QString& q) {
            asked << q;
            return c.yes;
        });
        window->setTell([&](const QString& t) { told << t; });
        window->setOpenUrl([&](const QUrl& u) {
            opened.push_back(u);
            return c.opens;
        });
        window->saveButton()->click();
        EXPECT_TRUE(suggested.endsWith(QString("zelbo-report-%1.html").arg(kSeed)));
        EXPECT_EQ(asked.size(), c.asked);
        EXPECT_EQ(static_cast<int>(opened.size()), c.opened);
        EXPECT_EQ(told.size(), c.told);
        if (c.place == Place::File) {
            EXPECT_EQ(readFile(path), expected);
            EXPECT_NE(asked.value(0).indexOf("ブラウザで開きますか"), -1);
            if (!opened.empty()) {
                EXPECT_EQ(opened[0], QUrl::fromLocalFile(path));
            }
        } else {
            EXPECT_EQ(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                      0);
        }
        if (c.place == Place::NoFolder) {
            EXPECT_TRUE(told.value(0).startsWith("レポートを保存できませんでした。"));
        }
    }
}

// An end of the search range from an early round's few days is not yet an
// answer: the border reads 計算中 there, beside a loss at the premises'
// spins, and as the end of the range only in the report's own figures. An
// exact edge says on which side of its value it lies.
TEST(AnswerTexts, BorderUnsettledInEarlyRoundsExactWhenKnown) {
    ReportData d;
    d.hourly.mean = -560;
    d.border.kind = BorderResult::Kind::BelowRange;
    d.border.estimate = d.border.lo = d.border.hi = 7.99;
    d.rates.push_back({4.0f, "等価", false, d.border, {}});
    for (const bool final : {false, true}) {
        SCOPED_TRACE(final);
        const AnswerTexts t = answerTexts(d, final);
        EXPECT_EQ(t.border.value, final ? "7.99 回/千円 以下" : "計算中");
        EXPECT_EQ(t.border.interval,
                  final ? "探索範囲の下端でも期待値がプラス" : "まだ決まっていません");
        EXPECT_EQ(t.rates.at(0).border.value, t.border.value);
    }
    d.border.kind = BorderResult::Kind::Found;
    d.border.lo = 20.0f;
    d.border.hi = std::nextafter(20.0f, 100.0f);
    d.border.estimate = d.border.hi;
    for (const bool final : {false, true}) {
        const AnswerTexts t = answerTexts(d, final);
        EXPECT_EQ(t.border.value, "20.00 回/千円 超");
        EXPECT_EQ(t.border.interval, "20.00 回ちょうどでは期待値がマイナス");
    }
    d.border.hi = 20.25f;
    d.border.estimate = 20.1;
    const AnswerTexts range = answerTexts(d, false);
    EXPECT_EQ(range.border.value, "20.00〜20.25 回/千円");
    EXPECT_EQ(range.border.interval, "この間の段は期待値が 0 と区別できません");
}

// 固定 keeps the answer: after new premises the kept one stands beside the
// new with the differences in hourly result and border at the premises'
// rates and at every rate both tables have; unchecked, one column again.
TEST(AnswerWindowPin, KeepsAnAnswerBesideTheNextAndLetsItGo) {
    QPointer<AnswerWindow> w = new AnswerWindow;
    w->setSeed(77);
    w->setReportSize(40, 5);
    w->show();
    const Zentei before = premisesOf({{8, "3.57"}, {9, "無制限"}});
    const Zentei after = premisesOf({{8, "2.50"}, {9, "無制限"}});
    w->setPremises(before);
    EXPECT_FALSE(w->pinButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return w->finalReport() != nullptr; }));
    ASSERT_TRUE(w->pinButton()->isEnabled());
    w->pinButton()->click();
    EXPECT_EQ(w->pinButton()->text().toStdString(), "固定解除(&F)");
    ASSERT_EQ(w->pinnedReport(), w->finalReport());
    EXPECT_FALSE(w->pinnedPanel()->isVisible());  // nothing yet to set beside it
    const ReportData kept = *w->pinnedReport();

    w->setPremises(after);
    EXPECT_TRUE(w->pinButton()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return w->finalReport() != nullptr; }));
    QCoreApplication::processEvents();
    const ReportData& now = *w->finalReport();
    ASSERT_TRUE(w->pinnedPanel()->isVisible());
    EXPECT_EQ(w->pinnedReport()->options.zentei.kankin, 3.57f);
    const auto label = [&](const char* name) { return text(w->findChild<QLabel*>(name)); };
    EXPECT_NE(label("pinned.premises").find("換金率 3.57 円/個"), std::string::npos);
    EXPECT_NE(text(w->premisesLabel()).find("換金率 2.5 円/個"), std::string::npos);
    using namespace cli;
    EXPECT_EQ(label("pinned.hourly.value"), signedYen(kept.hourly.mean) + " 円");
    EXPECT_EQ(label("pinned.n0Days.value"), n0ValueText(kept.n0Days, " 日"));
    EXPECT_EQ(label("diff0.0"), "前提 2.50 / 3.57");
    EXPECT_EQ(label("diff0.2"), signedYen(now.hourly.mean - kept.hourly.mean) + " 円");
    // The same machine at two rates: the kept table has every rate of the
    // new one, and a lower rate needs more spins and pays less an hour.
    ASSERT_EQ(now.rates.size(), kept.rates.size());  // both rates are common ones
    int rows = 0;
    for (std::size_t q = 0; q < now.rates.size(); ++q) {
        for (const RateRow& k : kept.rates) {
            if (k.kankin != now.rates[q].kankin) {
                continue;
            }
            const std::string n = std::to_string(++rows);
            EXPECT_EQ(label(("diff" + n + ".2").c_str()),
                      signedYen(now.rates[q].hourly.mean - k.hourly.mean) + " 円");
            if (now.rates[q].border.kind == BorderResult::Kind::Found &&
                k.border.kind == BorderResult::Kind::Found) {
                const double d = now.rates[q].border.estimate - k.border.estimate;
                EXPECT_NE(label(("diff" + n + ".1").c_str()).find(fixedText(std::fabs(d), 2)),
                          std::string::npos);
            } else {
                EXPECT_EQ(label(("diff" + n + ".1").c_str()), "—");
            }
        }
    }
    EXPECT_EQ(rows, static_cast<int>(now.rates.size()));
    if (now.border.kind == BorderResult::Kind::Found &&
        kept.border.kind == BorderResult::Kind::Found) {
        EXPECT_GT(now.border.estimate, kept.border.estimate);
        EXPECT_EQ(label("diff0.1").substr(0, 1), "+");
    }

    w->pinButton()->click();
    EXPECT_EQ(w->pinnedReport(), nullptr);
    EXPECT_FALSE(w->pinnedPanel()->isVisible());
    EXPECT_EQ(w->pinButton()->text().toStdString(), "固定(&F)");
    delete w.data();
}

// Keys: Esc closes; the buttons carry access keys and come in tab order.
// The answer's texts at a 1-yen parlour: the summary names the ball price,
// which a 4-yen parlour's leaves unsaid, and the rate table writes every
// rate of that price with the digits it has.
TEST(AnswerTexts, SayTheBallPriceAndItsRates) {
    ReportData d;
    EXPECT_EQ(answerTexts(d).premises,
              "回転数 20 回/千円 ・ 1日 10 時間 ・ 換金率 2.27 円/個 ・ ギブアップ 30,000 円 ・ "
              "初回7無制限");
    Zentei& z = d.options.zentei;
    z.kasidama = 1;
    z.kaitensu = 70;
    z.kankin = 0.5675f;
    z.giveup = kGiveupUnlimited;
    for (const CommonRate& c : z.tariff().commonRates()) {
        d.rates.push_back({c.kankin, c.name(), false, {}, {}});
    }
    d.rates.push_back({z.kankin, "", true, {}, {}});
    const AnswerTexts t = answerTexts(d);
    EXPECT_EQ(t.premises,
              "回転数 70 回/千円 ・ 1日 10 時間 ・ 換金率 0.5675 円/個 ・ ギブアップ 無制限 ・ "
              "初回7無制限 ・ 貸玉料金 1円");
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"1.00", "等価"},   {"0.893", "112玉"}, {"0.833", "120玉"},
        {"0.758", "132玉"}, {"0.625", "160玉"}, {"0.5675", "前提"},
    };
    ASSERT_EQ(t.rates.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(t.rates[i].rate, rows[i].first);
        EXPECT_EQ(t.rates[i].name, rows[i].second);
    }
}

TEST(AnswerWindowKeys, UsableFromTheKeyboard) {
    QPointer<AnswerWindow> window = new AnswerWindow;
    window->setReportSize(20, 2);
    window->show();
    window->setPremises(Zentei{});
    EXPECT_FALSE(window->saveButton()->isEnabled());  // until the report is there
    EXPECT_EQ(QKeySequence::mnemonic(window->saveButton()->text()), QKeySequence("Alt+S"));
    EXPECT_EQ(QKeySequence::mnemonic(window->closeButton()->text()), QKeySequence("Alt+C"));
    EXPECT_EQ(window->saveButton()->nextInFocusChain(), window->closeButton());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &esc);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(waitFor([&] { return window.isNull(); }));  // deleted on close
}

// The menu opens one window for the premises in force; a new OK in the
// premises dialog works the answer out anew; closing the window stops its
// work; the main window's close takes it along.
class AnswerFromMenu : public FormFixture {
protected:
    void SetUp() override { showForm(5); }
};

TEST_F(AnswerFromMenu, FollowsThePremisesAndStopsWhenClosed) {
    const int threadsBefore = threadCount();
    click("g2");
    QPointer<AnswerWindow> w = form.answerWindow();
    ASSERT_NE(w, nullptr);
    click("g2");
    EXPECT_EQ(form.answerWindow(), w.data());
    // The border for the default premises, first roughly.
    ASSERT_TRUE(waitFor(
        [&] { return text(w->valueLabel("border")).find("回/千円") != std::string::npos; }));
    EXPECT_NE(w->premisesLabel()->text().indexOf("回転数 20 回/千円"), -1);

    click("a2");
    zenteif* dialog = form.premisesDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->combo(0)->setEditText("24");
    dialog->okbutton()->click();
    EXPECT_EQ(w->finalReport(), nullptr);
    ASSERT_TRUE(waitFor([&] { return w->premisesLabel()->text().indexOf("回転数 24") != -1; }));
    EXPECT_EQ(w->firstFiguresMs() >= 0, true);

    // Closing stops the work: its threads are gone once the window is.
    w->close();
    ASSERT_TRUE(waitFor([&] { return w.isNull(); }));
    EXPECT_TRUE(threadsBackTo(threadsBefore)) << threadCount() << " " << threadsBefore;

    click("g2");
    w = form.answerWindow();
    ASSERT_NE(w, nullptr);
    form.close();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    ASSERT_TRUE(waitFor([&] { return w.isNull(); }));
    EXPECT_TRUE(threadsBackTo(threadsBefore)) << threadCount() << " " << threadsBefore;
}

// While the main window runs a simulation the work keeps to one thread;
// without a run it takes every core.
TEST_F(AnswerFromMenu, OneThreadWhileARunGoes) {
    for (bool run : {true, false}) {
        SCOPED_TRACE(run);
        if (run) {
            click("a3");
        }
        click("g2");
        QPointer<AnswerWindow> w = form.answerWindow();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(waitFor([&] { return w->shownReport() != nullptr; }));
        EXPECT_EQ(w->shownReport()->options.threads, run ? 1u : 0u);
        if (run) {
            EXPECT_TRUE(form.run().timer1()->isActive());
            click("a4");
        }
        w->close();
        ASSERT_TRUE(waitFor([&] { return w.isNull(); }));
    }
}

// The work runs in the idle class (or at nice 19), and so do the threads it
// starts for the report's runs.
TEST(AnswerJobPriority, WorkerAndItsThreadsRunAtTheLowestPriority) {
    struct Seen {
        int policy = -1;
        int nice = -100;
    };
    const auto look = [] {
        Seen s;
        s.policy = sched_getscheduler(0);
        s.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        return s;
    };
    Seen worker, child;
    std::thread t([&] {
        lowerThreadPriority();
        worker = look();
        std::thread c([&] { child = look(); });
        c.join();
    });
    t.join();
    for (const Seen& s : {worker, child}) {
        EXPECT_TRUE(s.policy == SCHED_IDLE || s.nice == 19) << s.policy << " " << s.nice;
    }
    EXPECT_EQ(child.policy, worker.policy);
    EXPECT_EQ(child.nice, worker.nice);
    // The test's own thread is untouched.
    EXPECT_EQ(look().policy, SCHED_OTHER);
}

}  // namespace
}  // namespace zelbo
