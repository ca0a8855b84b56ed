// The premises the window last closed with: read at its load, kept when it
// closes, the lines of a damaged file told once.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/premise_table.h"
#include "private_config.h"
#include "results/zentei_panel.h"
#include "ui/digi_menu.h"
#include "ui/form_digi.h"
#include "ui/saved_premises.h"
#include "ui/zenteif.h"

namespace zelbo {
namespace {

using test::fileText;
using test::writeFile;

// ---- Reading the last premises, without a window ---------------------------

struct StartCase {
    const char* name;
    const char* file;                       // nullptr: no file
    std::function<void(Zentei&)> expected;  // from the defaults
    std::vector<std::string> told;  // in the notice, "LINE 行目: …" under the file's name
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadLastPremises : public ::testing::TestWithParam<StartCase> {};

TEST_P(ReadLastPremises, TakesWhatPassesAndTellsTheRest) {
    const StartCase& c = GetParam();
    const test::PrivateConfig config;
    const std::string path = config.parlourFile();
    if (c.file != nullptr) {
        writeFile(path, c.file);
    }
    const StartPremises start = readLastPremises(path);
    Zentei expected;
    if (c.expected) {
        c.expected(expected);
    }
    EXPECT_EQ(start.zentei, expected);
    if (c.told.empty()) {
        EXPECT_EQ(start.notice, "");
    } else {
        EXPECT_EQ(start.notice.rfind("保存した前提のファイルに読めない行があります。", 0), 0u)
            << start.notice;
        EXPECT_NE(start.notice.find("\n\n" + path + "\n"), std::string::npos) << start.notice;
    }
    for (const std::string& line : c.told) {
        EXPECT_NE(start.notice.find(line), std::string::npos) << line << "\n" << start.notice;
    }
}

// clang-format off
const StartCase kStartCases[] = {
    {"NoFile", nullptr, {}, {}},
    {"OnlyParlours", "[店 駅前]\nkaitensu = 25\n", {}, {}},
    {"WholeLast",
     "[前回]\nkaitensu = 30\nkasidama = 1円\nkankin = 0.875\ngiveup = 無制限\n",
     [](Zentei& z) { z.kaitensu = 30; z.kasidama = 1; z.kankin = 0.875f; z.giveup = kGiveupUnlimited; },
     {}},
    {"ARowRefused", "[前回]\nkaitensu = abc\nsyoritu = 40\n",
     [](Zentei& z) { z.syoritu = 40; },
     {"\n2 行目: kaitensu = abc: デジタル回転数は数字を入力して下さい。\n"}},
    {"ALineNotTakenElsewhere", "[店 駅前]\nbogus line\n[前回]\nplayjikan = 5\n",
     [](Zentei& z) { z.playjikan = 5; },
     {"\n2 行目: 「項目 = 値」の形ではありません: bogus line\n",
      "\n\n閉じるときに読めた行だけで書き直し、元のファイルは "}},
    // The exchange rate is beyond the ball price: the rate goes first, then
    // the price, until the two agree.
    {"TwoRowsThatDisagree", "[前回]\nkasidama = 1円\nkankin = 3\ndigiritu = 99\n",
     [](Zentei& z) { z.digiritu = 99; },
     {"\n3 行目: kankin = 3, kasidama = 1円: "}},
    {"AnOverflow", "[前回]\nkankin = 1e39\nplayjikan = 7\n",
     [](Zentei& z) { z.playjikan = 7; },
     {"\n2 行目: kankin = 1e39: "}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Files, ReadLastPremises, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(ReadLastPremisesNotice, ManyLinesAreCountedAndAnUnreadableFileNamed) {
    const test::PrivateConfig config;
    const std::string path = config.parlourFile();
    std::string text = "[前回]\n";
    for (int i = 0; i < 20; ++i) {
        text += "nonsense\n";
    }
    writeFile(path, text);
    const StartPremises many = readLastPremises(path);
    EXPECT_EQ(many.zentei, Zentei{});
    EXPECT_NE(many.notice.find("\n9 行目: "), std::string::npos) << many.notice;
    EXPECT_EQ(many.notice.find("\n10 行目: "), std::string::npos) << many.notice;
    EXPECT_NE(many.notice.find("\n…ほか 12 件"), std::string::npos) << many.notice;

    std::filesystem::remove(path);
    std::filesystem::create_directories(path);  // a folder where the file should be
    const StartPremises unreadable = readLastPremises(path);
    EXPECT_EQ(unreadable.zentei, Zentei{});
    EXPECT_EQ(unreadable.notice, "保存した店のファイルを読めません: " + path +
                                     ": Is a directory\n前提は既定値で始めます。");
}

// ---- The window ------------------------------------------------------------

// Windows started one after another over one settings folder, as the
// program starts them; each gets a premises record of its own and its
// notices are recorded.
class LastPremises : public ::testing::Test {
protected:
    struct Started {
        Zentei zentei;
        HistoryStore store;
        std::unique_ptr<FormDigi> form;
    };

    std::unique_ptr<Started> start() {
        auto s = std::make_unique<Started>();
        s->form = std::make_unique<FormDigi>(s->zentei, s->store);
        s->form->setMessageBox([this](const QString& title, const QString& text) {
            notices.push_back(title.toStdString() + ": " + text.toStdString());
        });
        s->form->show();
        QCoreApplication::processEvents();
        return s;
    }

    test::PrivateConfig config;
    std::vector<std::string> notices;
};

TEST_F(LastPremises, TheNextStartHasThePremisesTheWindowClosedWith) {
    auto first = start();
    EXPECT_EQ(first->zentei, Zentei{});  // the first start: the defaults
    EXPECT_EQ(first->form->parlourFile(), config.parlourFile());
    first->form->menu()->action("a2")->trigger();
    QPointer<zenteif> dialog = first->form->premisesDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->combo(kRowKasidama)->setEditText(QString::fromUtf8("1円"));
    dialog->combo(kRowKaitensu)->setEditText("90");
    dialog->okbutton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const Zentei set = first->zentei;
    EXPECT_FLOAT_EQ(set.kasidama, 1.0f);
    EXPECT_FLOAT_EQ(set.kaitensu, 90.0f);
    first->form->close();
    first.reset();

    auto second = start();
    EXPECT_EQ(second->zentei, set);
    EXPECT_EQ(second->form->simulation().premises(), set);
    second->form->menu()->action("a2")->trigger();
    dialog = second->form->premisesDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->combo(kRowKaitensu)->currentText(), "90");
    EXPECT_EQ(dialog->combo(kRowKasidama)->currentText(), QString::fromUtf8("1円"));
    dialog->close();
    second->form->menu()->action("a3")->trigger();
    EXPECT_EQ(second->form->zenteiPanel()->title(), QString::fromUtf8("（前提 1円）"));
    EXPECT_EQ(second->form->zenteiPanel()->text(0), "90");
    second->form->close();
    EXPECT_TRUE(notices.empty());
}

TEST_F(LastPremises, ADamagedFileIsToldOnceAndWhatWasLostTakesItsDefault) {
    const std::string path = config.parlourFile();
    const std::string damaged =
        "[前回]\n"
        "kaitensu = abc\n"
        "syoritu = 40\n"
        "???\n"
        "[店 駅前]\n"
        "kaitensu = 25\n";
    writeFile(path, damaged);
    auto first = start();
    ASSERT_EQ(notices.size(), 1u);
    const std::string& notice = notices[0];
    EXPECT_EQ(notice.rfind("前回の前提: 保存した前提のファイルに読めない行があります。", 0), 0u)
        << notice;
    EXPECT_NE(notice.find("\n\n" + path + "\n2 行目: kaitensu = abc: "), std::string::npos)
        << notice;
    EXPECT_NE(notice.find("\n4 行目: "), std::string::npos) << notice;
    EXPECT_NE(notice.find(path + ".bak"), std::string::npos) << notice;
    Zentei expected;
    expected.syoritu = 40;
    EXPECT_EQ(first->zentei, expected);
    EXPECT_EQ(first->form->startNotice(), notice.substr(notice.find(": ") + 2));

    // Closing writes what was read, the damaged file kept beside it; the
    // next start has nothing to tell.
    first->form->close();
    first.reset();
    EXPECT_EQ(fileText(path + ".bak"), damaged);
    const std::string written = fileText(path);
    EXPECT_NE(written.find("[前回]\nkaitensu = 20\nsyoritu = 40\n"), std::string::npos) << written;
    EXPECT_NE(written.find("[店 駅前]\nkaitensu = 25\n"), std::string::npos) << written;
    auto second = start();
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(second->zentei, expected);
}

TEST_F(LastPremises, AFileThatCannotBeReadOrWrittenStartsWithTheDefaultsAndClosesAnyway) {
    const std::string path = config.parlourFile();
    std::filesystem::create_directories(path);  // a folder where the file should be
    auto first = start();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(path), std::string::npos) << notices[0];
    EXPECT_EQ(first->zentei, Zentei{});
    testing::internal::CaptureStderr();
    first->form->close();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first->form->isVisible());
    EXPECT_NE(said.find("zelbo: 前回の前提を保存できません: "), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
}  // namespace zelbo
