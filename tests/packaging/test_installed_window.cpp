// Run from the program folder of an installed tree (games/ or bin/): the
// window loads as the program does, takes that folder as its directory and
// finds the cues and the help file in ../share/zelbo/.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextBrowser>
#include <string>
#include <vector>

#include "display/sound.h"
#include "form_fixture.h"
#include "ui/help_viewer.h"
#include "widgets/zenteis.h"

namespace zelbo {
namespace {

class RecordingSink : public SoundSink {
public:
    std::vector<std::string> calls;
    void play(const std::string& fullName, bool loop) override {
        calls.push_back(fullName + (loop ? " loop" : " once"));
    }
    void stop() override {}
};

class InstalledWindow : public FormFixture {
protected:
    void SetUp() override {
        form.sound().setSink(&sink);
        showForm(20261213);
    }
    void TearDown() override {
        FormFixture::TearDown();
        form.sound().setSink(nullptr);
    }
    static QString shared() {
        return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/zelbo");
    }
    RecordingSink sink;
};

TEST_F(InstalledWindow, PlaysItsCuesFromTheSharedFolder) {
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + "/digi_1.wav"))
        << "not run from an installed program folder";
    EXPECT_EQ(appPath(), QCoreApplication::applicationDirPath());
    click("a3");
    // The first shown spin starts the reels' run cue.
    for (int i = 0; i < 100000 && sink.calls.empty(); ++i) {
        form.run().Timer1_Timer();
        form.run().Timer2_Timer();
        form.run().Timer3_Timer();
    }
    ASSERT_FALSE(sink.calls.empty()) << "no cue was played";
    EXPECT_EQ(sink.calls.front(), (shared() + "/digi_1.wav loop").toStdString());
}

TEST_F(InstalledWindow, ShowsTheHelpFileFromTheSharedFolder) {
    click("d2");
    ASSERT_NE(form.helpWindow(), nullptr);
    EXPECT_EQ(form.helpWindow()->file(), shared() + "/ZELBO.HLP");
    EXPECT_TRUE(form.helpWindow()->browser()->toPlainText().contains("ゼルボ"));
}

}  // namespace
}  // namespace zelbo
