#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QMessageBox>
#include <fstream>
#include <optional>
#include <sstream>

#include "../engine/comma_locale.h"
#include "../premise_messages.h"
#include "engine/jackpot_record.h"
#include "engine/premise_table.h"
#include "engine/simulation.h"
#include "engine/zentei.h"
#include "engine/zentei_check.h"
#include "form_fixture.h"
#include "modal.h"
#include "private_config.h"
#include "results/value_panel.h"
#include "results/zentei_panel.h"
#include "ui/digi_menu.h"
#include "ui/form_digi.h"
#include "ui/zenteif.h"
#include "widgets/zenteis.h"

namespace zelbo {
namespace {

using namespace premise_msg;

// Premises that differ from the defaults in every field but the ball price.
Zentei oddPremises() {
    Zentei z;
    z.kaitensu = 33;
    z.syoritu = 5;
    z.digiritu = 300;
    z.crunritu = 50;
    z.crunsu = {2, 3, 4};
    z.playjikan = 3;
    z.kankin = 3.5f;
    z.giveup = 12000;
    z.eigyo = 1;
    z.timeservice = 4;
    z.hakokisei = 6;
    return z;
}

// The rows' texts for oddPremises(): the list's item where one names the
// value, else the value's own text.
const std::array<const char*, kZenteiRows> kOddTexts = {
    "   33", "5",     "  300", "   50.0",    "    2",      "    3", "    4",
    "    3", " 3.50", "12000", "確変中持玉", "9:00-12:00", " ７箱", "4円"};

void processDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Types into a field key by key, as the keyboard does.
void typeKeys(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
    }
}

void pressKey(QWidget* field, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
}

using test::fileText;
using test::writeFile;

// The real dialog over a settings folder of its own, its boxes recorded
// instead of shown.
class ZenteifTest : public ::testing::Test {
protected:
    void SetUp() override {
        setTwipsPerPixel(15, 15);
        zentei = oddPremises();
        dialog = zenteif::open(instance, zentei, nullptr);
        hook(dialog);
    }
    void TearDown() override {
        delete instance.data();
        processDeferredDeletes();
    }

    void hook(zenteif* d) {
        d->setMessageBox([this](const QString& title, const QString& text) {
            titles.push_back(title.toStdString());
            messages.push_back(text.toStdString());
        });
        d->setErrorBox([this](const ErrorReport& report, int form) {
            errors.push_back(report);
            forms.push_back(form);
        });
        d->setQuestionBox([this](const QString& title, const QString& text) {
            questions.push_back(title.toStdString() + ": " + text.toStdString());
            return answer;
        });
        d->setNamePrompt(
            [this](const QString& title, const QString& prompt, const QString& suggested) {
                prompts.push_back(title.toStdString() + ": " + prompt.toStdString() + " [" +
                                  suggested.toStdString() + "]");
                return typedName;
            });
    }

    void type(int row, const char* text) {
        dialog->combo(row)->setEditText(QString::fromUtf8(text));
    }

    // Clicks OK and lets a closed dialog go.
    void clickOk() {
        dialog->okbutton()->click();
        processDeferredDeletes();
    }

    std::string rowText(int row) const { return dialog->combo(row)->currentText().toStdString(); }

    test::PrivateConfig config;  // before the dialog, which reads its file
    Zentei zentei;
    QPointer<zenteif> instance;
    zenteif* dialog = nullptr;
    std::vector<std::string> titles;
    std::vector<std::string> messages;
    std::vector<ErrorReport> errors;
    std::vector<int> forms;
    std::vector<std::string> questions;
    bool answer = false;  // はい or いいえ to every question
    std::vector<std::string> prompts;
    std::optional<QString> typedName;  // what the name prompt gives
};

// The rows are the premises table's, in its order, and show the premises
// in force.
TEST_F(ZenteifTest, OpensWithThePremisesInForceInTheTablesRows) {
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("前提入力"));
    EXPECT_FALSE(dialog->isModal());
    const auto& table = premiseTable();
    for (int row = 0; row < kZenteiRows; ++row) {
        SCOPED_TRACE(row);
        const PremiseRow& premise = table[static_cast<std::size_t>(row)];
        EXPECT_EQ(rowText(row), kOddTexts[static_cast<std::size_t>(row)]);
        EXPECT_TRUE(dialog->combo(row)->isEditable());
        EXPECT_EQ(dialog->combo(row)->objectName().toStdString(), premise.comboName);
        EXPECT_EQ(dialog->label(row)->text().toStdString(), premise.caption);
        QStringList list;
        for (const std::string& item : premise.list(zentei)) {
            list << QString::fromStdString(item);
        }
        EXPECT_EQ(dialog->items(row), list);
    }
    // A few lists item by item, blanks included.
    auto items = [this](int row) { return dialog->items(row); };
    EXPECT_EQ(items(0).size(), 40);
    EXPECT_EQ(items(0).front(), "    1");
    EXPECT_EQ(items(0).back(), "   40");
    EXPECT_EQ(items(2),
              (QStringList{"    1", "    2", "    3", "    4", "    5", "    6", "    7", "    8",
                           "    9", "   10", "   20", "   30", "   40", "   50", "  100", "  150",
                           "  199", "  200", "  250", "  300", "  350", "  400"}));
    EXPECT_EQ(items(1).front(), "    0.0");
    EXPECT_EQ(items(1).back(), "  100.0");
    EXPECT_EQ(items(3)[7], "   66.6");
    EXPECT_EQ(items(7).size(), 14);
    EXPECT_EQ(items(8).size(), 18);
    EXPECT_EQ(items(8)[3], " 2.27");
    EXPECT_EQ(items(9).back(), QString::fromUtf8("無制限"));
    EXPECT_EQ(items(9).front(), "  5000");
    EXPECT_EQ(items(10).size(), 10);
    EXPECT_EQ(items(10)[8], QString::fromUtf8("初回7→4交換"));
    EXPECT_EQ(items(10)[9], QString::fromUtf8("初回3･7→4･9交換"));
    EXPECT_EQ(items(11),
              (QStringList{QString::fromUtf8("なし"), "9:00-10:00", "9:00-11:00", "9:00-12:00"}));
    EXPECT_EQ(items(12)[1], QString::fromUtf8(" ３箱"));
    EXPECT_EQ(items(kRowKasidama),
              (QStringList{QString::fromUtf8("4円"), QString::fromUtf8("2円"),
                           QString::fromUtf8("1円"), QString::fromUtf8("0.5円")}));
    // Every item reads as a value the checks accept.
    for (int row = 0; row < 9; ++row) {
        for (const QString& item : items(row)) {
            EXPECT_TRUE(isNumber(item.toStdString())) << row << " " << item.toStdString();
        }
    }
}

// Rows added to the table after the ball price's move the saved parlours
// down and the dialog's bottom with them, 30 pixels a row.
constexpr int kRowsAfterBallPrice = 30 * (kZenteiRows - 1 - kRowKasidama);

// The thirteen rows of the standard parlour stand where they always stood;
// the ball price's row follows them at the same pace, the saved parlours
// under it, and the dialog grows to hold them.
TEST_F(ZenteifTest, PlacesItsControlsInFixedPixels) {
    const int down = kRowsAfterBallPrice;
    EXPECT_EQ(dialog->size(), QSize(419, 553 + down));
    const auto* picture1 = dialog->findChild<QFrame*>("Picture1");
    ASSERT_NE(picture1, nullptr);
    EXPECT_EQ(picture1->geometry(), QRect(24, 14, 369, 523 + down));
    EXPECT_EQ(dialog->label(0)->geometry(), QRect(40, 18, 153, 21));
    EXPECT_EQ(dialog->label(9)->geometry(), QRect(40, 288, 153, 21));
    EXPECT_EQ(dialog->label(10)->geometry(), QRect(40, 318, 97, 21));
    EXPECT_EQ(dialog->label(11)->width(), 145);
    EXPECT_EQ(dialog->label(12)->width(), 145);
    EXPECT_EQ(dialog->label(0)->font().pointSizeF(), 10.0);
    EXPECT_EQ(dialog->combo(3)->pos(), QPoint(191, 108));
    EXPECT_EQ(dialog->combo(3)->width(), 65);
    EXPECT_EQ(dialog->combo(10)->geometry().topLeft(), QPoint(136, 318));
    EXPECT_EQ(dialog->combo(10)->width(), 120);
    EXPECT_EQ(dialog->combo(11)->geometry().topLeft(), QPoint(136, 348));
    EXPECT_EQ(dialog->combo(11)->width(), 121);
    EXPECT_EQ(dialog->combo(12)->geometry().topLeft(), QPoint(176, 378));
    EXPECT_EQ(dialog->combo(12)->width(), 81);
    EXPECT_EQ(dialog->okbutton()->geometry(), QRect(272, 366, 73, 33));
    EXPECT_EQ(dialog->okbutton()->text(), QString::fromUtf8("ＯＫ！"));
    EXPECT_EQ(dialog->okbutton()->font().pointSizeF(), 14.0);
    EXPECT_EQ(dialog->label(kRowKasidama)->geometry(), QRect(40, 408, 153, 21));
    EXPECT_EQ(dialog->combo(kRowKasidama)->pos(), QPoint(191, 408));
    EXPECT_EQ(dialog->combo(kRowKasidama)->width(), 65);
    EXPECT_EQ(dialog->defaultsButton()->geometry(), QRect(272, 318, 73, 27));
    EXPECT_EQ(dialog->defaultsButton()->text(), QString::fromUtf8("既定値"));
    const auto* parlourLabel = dialog->findChild<QLabel*>("parlourLabel");
    ASSERT_NE(parlourLabel, nullptr);
    EXPECT_EQ(parlourLabel->geometry(), QRect(40, 447 + down, 153, 21));
    EXPECT_EQ(parlourLabel->text(), QString::fromUtf8("保存した店"));
    EXPECT_EQ(dialog->parlourList()->pos(), QPoint(191, 447 + down));
    EXPECT_EQ(dialog->parlourList()->width(), 154);
    EXPECT_FALSE(dialog->parlourList()->isEditable());
    EXPECT_EQ(dialog->loadButton()->geometry(), QRect(191, 477 + down, 48, 25));
    EXPECT_EQ(dialog->saveButton()->geometry(), QRect(243, 477 + down, 48, 25));
    EXPECT_EQ(dialog->deleteButton()->geometry(), QRect(295, 477 + down, 50, 25));
    EXPECT_EQ(dialog->loadButton()->text(), QString::fromUtf8("読込"));
    EXPECT_EQ(dialog->saveButton()->text(), QString::fromUtf8("保存…"));
    EXPECT_EQ(dialog->deleteButton()->text(), QString::fromUtf8("削除"));
}

TEST(ZenteifScaling, AtTwelveTwipsPerPixelOnlyTheFontsShrink) {
    setTwipsPerPixel(12, 12);
    Zentei z;
    QPointer<zenteif> instance;
    zenteif* d = zenteif::open(instance, z, nullptr);
    EXPECT_EQ(d->size(), QSize(419, 553 + kRowsAfterBallPrice));
    EXPECT_EQ(d->label(4)->geometry(), QRect(40, 138, 153, 21));
    EXPECT_EQ(d->label(4)->font().pointSizeF(), 8.0);
    EXPECT_EQ(d->combo(4)->font().pointSizeF(), 8.0);
    EXPECT_EQ(d->combo(4)->pos(), QPoint(191, 138));
    EXPECT_EQ(d->okbutton()->font().pointSizeF(), 11.0);
    EXPECT_EQ(d->okbutton()->geometry(), QRect(272, 366, 73, 33));
    delete d;
    setTwipsPerPixel(15, 15);
}

// OK at once keeps the premises; 既定値 and OK set exactly the defaults.
TEST_F(ZenteifTest, OkAtOnceKeepsThePremisesAndDefaultsSetsTheDefaults) {
    clickOk();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(zentei, oddPremises());
    EXPECT_TRUE(instance.isNull());  // closed and destroyed

    dialog = zenteif::open(instance, zentei, nullptr);
    hook(dialog);
    dialog->defaultsButton()->click();
    const auto& opening = zenteiOpeningTexts();
    for (int row = 0; row < kZenteiRows; ++row) {
        EXPECT_EQ(rowText(row), opening[static_cast<std::size_t>(row)]) << row;
    }
    EXPECT_EQ(zentei, oddPremises());  // nothing is set before OK
    clickOk();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(zentei, Zentei{});
}

TEST_F(ZenteifTest, EachRowCaseGivesItsMessagesAndReplacesOnlyWhenAllPass) {
    for (const RowCase& c : kRowCases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " \"" + c.text + "\"");
        zentei = oddPremises();
        titles.clear();
        messages.clear();
        dialog = zenteif::open(instance, zentei, nullptr);
        hook(dialog);
        dialog->defaultsButton()->click();  // the other rows as they first open
        type(c.row, c.text);
        clickOk();
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(titles, std::vector<std::string>(c.messages.size(), kInputErrorTitle));
        EXPECT_TRUE(errors.empty());
        if (c.messages.empty()) {
            EXPECT_TRUE(instance.isNull());
            EXPECT_NE(zentei, oddPremises());
        } else {
            ASSERT_FALSE(instance.isNull());
            EXPECT_TRUE(instance->failed());
            EXPECT_EQ(zentei, oddPremises());
            delete instance.data();
        }
    }
}

TEST_F(ZenteifTest, AcceptedValuesAreStoredAsParsed) {
    type(4, "6.5");
    type(9, "12345678");
    type(10, "初回7→4交換");
    clickOk();
    ASSERT_TRUE(messages.empty());
    EXPECT_FLOAT_EQ(zentei.crunsu[0], 6.5f);
    EXPECT_FLOAT_EQ(zentei.giveup, kGiveupUnlimited);
    EXPECT_EQ(zentei.eigyo, 9);
    EXPECT_FLOAT_EQ(zentei.kankin, 3.5f);  // the rows not typed keep the premises in force
}

TEST_F(ZenteifTest, UnlimitedGiveupIsPutBackAsItsNumber) {
    type(9, "無制限");
    type(7, "15");
    clickOk();
    EXPECT_EQ(messages, (std::vector<std::string>{kJikanOver14}));
    ASSERT_FALSE(instance.isNull());
    EXPECT_EQ(dialog->combo(9)->currentText(), "9999999");
    EXPECT_EQ(zentei, oddPremises());
    // Mending the hours and pressing OK again accepts the unlimited give-up.
    type(7, "8");
    messages.clear();
    clickOk();
    EXPECT_TRUE(messages.empty());
    EXPECT_FLOAT_EQ(zentei.giveup, kGiveupUnlimited);
    EXPECT_FLOAT_EQ(zentei.playjikan, 8);
}

TEST_F(ZenteifTest, SeveralFailuresComeOneBoxEachInCheckOrder) {
    type(12, "8箱");
    type(7, "15");
    type(0, "abc");
    type(11, "");
    type(10, "foo");
    clickOk();
    EXPECT_EQ(messages, (std::vector<std::string>{
                            kKaitensuNotNumber,
                            kKaitensuError,
                            kJikanOver14,
                            kEigyoKinds,
                            kTimeServiceKinds,
                            kHakokiseiError,
                        }));
    ASSERT_FALSE(instance.isNull());
    EXPECT_TRUE(dialog->isVisible());
    // The texts stay as typed.
    EXPECT_EQ(dialog->combo(0)->currentText(), "abc");
    EXPECT_EQ(zentei, oddPremises());
}

// A rule typed in another spelling is shown in the list's spelling after OK,
// also when another check keeps the dialog open.
TEST_F(ZenteifTest, RulesTypedInOtherSpellingsComeBackAsTheListTexts) {
    type(10, "初回３・７無制限");
    type(11, "９:00-11:00 ");
    type(12, "5箱");
    type(7, "15");
    clickOk();
    EXPECT_EQ(messages, (std::vector<std::string>{kJikanOver14}));
    ASSERT_FALSE(instance.isNull());
    EXPECT_EQ(dialog->combo(10)->currentText(), QString::fromUtf8("初回3･7無制限"));
    EXPECT_EQ(dialog->combo(11)->currentText(), QString::fromUtf8("9:00-11:00"));
    EXPECT_EQ(dialog->combo(12)->currentText(), QString::fromUtf8(" ５箱"));
    type(7, "8");
    messages.clear();
    clickOk();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(zentei.eigyo, 8);
    EXPECT_EQ(zentei.timeservice, 3);
    EXPECT_EQ(zentei.hakokisei, 4);
}

TEST_F(ZenteifTest, OverflowShowsTheCommonErrorBoxAndChangesNothing) {
    for (const char* text : {"1e39", "-1e39", "1e400"}) {
        SCOPED_TRACE(text);
        errors.clear();
        forms.clear();
        messages.clear();
        type(8, text);
        clickOk();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].number, kErrOverflow);
        EXPECT_EQ(forms, std::vector<int>{1});
        EXPECT_TRUE(messages.empty());
        ASSERT_FALSE(instance.isNull());
        EXPECT_EQ(zentei, oddPremises());
    }
}

TEST_F(ZenteifTest, CloseBoxLeavesThePremisesUntouched) {
    type(0, "30");
    type(7, "5");
    dialog->close();
    processDeferredDeletes();
    EXPECT_TRUE(instance.isNull());
    EXPECT_EQ(zentei, oddPremises());
}

// Esc from a field closes the dialog without change; Esc in an open list
// only closes the list.
TEST_F(ZenteifTest, EscClosesWithoutChangeButFirstClosesAnOpenList) {
    type(0, "30");
    type(7, "5");
    dialog->show();
    QComboBox* combo = dialog->combo(7);
    combo->showPopup();
    ASSERT_TRUE(combo->view()->isVisible());
    QKeyEvent inList(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(combo->view(), &inList);
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_TRUE(dialog->isVisible());

    QKeyEvent inField(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(combo->lineEdit(), &inField);
    processDeferredDeletes();
    EXPECT_TRUE(instance.isNull());
    EXPECT_EQ(zentei, oddPremises());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ZenteifTest, OneInstanceBroughtToTheFrontOrBuiltAnew) {
    type(0, "30");
    zenteif* again = zenteif::open(instance, zentei, nullptr);
    EXPECT_EQ(again, dialog);
    EXPECT_EQ(again->combo(0)->currentText(), "30");  // its load did not run again
    dialog->close();
    processDeferredDeletes();
    ASSERT_TRUE(instance.isNull());
    zenteif* fresh = zenteif::open(instance, zentei, nullptr);
    EXPECT_EQ(fresh->combo(0)->currentText(), "   33");
    EXPECT_FALSE(fresh->failed());
}

TEST_F(ZenteifTest, DialogGoingWhileABoxWaitsEndsTheCommandSafely) {
    type(0, "abc");
    dialog->setMessageBox([this](const QString&, const QString& text) {
        messages.push_back(text.toStdString());
        delete instance.data();  // the main window closed meanwhile
    });
    clickOk();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(instance.isNull());
    EXPECT_EQ(zentei, oddPremises());
}

// A ball price chosen in the dialog rebuilds the lists of the spins and the
// exchange rates for that price: a text taken from a list becomes the item
// at its place in the new list, a typed text stays as it is.
TEST_F(ZenteifTest, BallPriceRebuildsTheListsThatFollowIt) {
    const QStringList digiritu = dialog->items(kRowDigiritu);
    QComboBox* price = dialog->combo(kRowKasidama);
    price->setCurrentIndex(price->findText(QString::fromUtf8("1円")));
    Zentei atOne;
    atOne.kasidama = 1;
    EXPECT_EQ(dialog->items(kRowKaitensu).size(), 40);
    EXPECT_EQ(dialog->items(kRowKaitensu).front(), "    4");
    EXPECT_EQ(dialog->items(kRowKaitensu).back(), "  160");
    EXPECT_EQ(dialog->items(kRowKankin)[3], " 0.5675");
    EXPECT_EQ(rowText(kRowKaitensu), "  132");  // the 33rd item at either price
    EXPECT_EQ(rowText(kRowKankin), " 0.875");   // 3.50 at 4 yen
    EXPECT_EQ(dialog->items(kRowDigiritu), digiritu);

    type(kRowKaitensu, "37.5");
    price->setCurrentIndex(price->findText(QString::fromUtf8("0.5円")));
    EXPECT_EQ(dialog->items(kRowKaitensu).front(), "    8");
    EXPECT_EQ(rowText(kRowKaitensu), "37.5");
    EXPECT_EQ(rowText(kRowKankin), " 0.4375");
    // A text that names no price leaves the lists as they are.
    for (const char* text : {"3円", "", "0"}) {
        type(kRowKasidama, text);
        EXPECT_EQ(dialog->items(kRowKaitensu).front(), "    8") << text;
    }
    type(kRowKasidama, "４円");  // a price typed in full-width digits
    EXPECT_EQ(dialog->items(kRowKaitensu).front(), "    1");
    EXPECT_EQ(rowText(kRowKankin), " 3.50");
    type(kRowKasidama, "0.5");
    clickOk();
    ASSERT_TRUE(messages.empty());
    EXPECT_FLOAT_EQ(zentei.kasidama, 0.5f);
    EXPECT_FLOAT_EQ(zentei.kaitensu, 37.5f);
    EXPECT_FLOAT_EQ(zentei.kankin, 0.4375f);
}

// Keys go into the fields as ever and the lists follow the price as it is
// typed. Enter presses OK wherever the focus is in the dialog: a text that
// fails its check keeps the dialog open with its message, as OK does. Enter
// in an open drop-down list only picks the item.
TEST_F(ZenteifTest, TypingGoesIntoTheFieldsAndEnterPressesOk) {
    dialog->show();
    QLineEdit* price = dialog->combo(kRowKasidama)->lineEdit();
    price->selectAll();
    typeKeys(price, "0.5");  // "0" and "0." name no price; "0.5" does
    EXPECT_EQ(rowText(kRowKasidama), "0.5");
    EXPECT_EQ(dialog->items(kRowKaitensu).front(), "    8");
    QLineEdit* rate = dialog->combo(kRowKankin)->lineEdit();
    rate->selectAll();
    typeKeys(rate, "0.3");
    EXPECT_EQ(rowText(kRowKankin), "0.3");
    QComboBox* hoursBox = dialog->combo(kRowPlayjikan);
    QLineEdit* hours = hoursBox->lineEdit();
    hours->selectAll();
    typeKeys(hours, "25x");
    pressKey(hours, Qt::Key_Return);
    processDeferredDeletes();
    ASSERT_FALSE(instance.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(messages.empty());
    EXPECT_EQ(zentei, oddPremises());
    // The same boxes as one click of OK shows: OK was pressed once.
    const std::size_t shown = messages.size();
    messages.clear();
    clickOk();
    EXPECT_EQ(messages.size(), shown);
    messages.clear();

    hoursBox->showPopup();
    hoursBox->view()->setCurrentIndex(hoursBox->model()->index(7, 0));
    pressKey(hoursBox->view(), Qt::Key_Return);
    EXPECT_EQ(hoursBox->currentIndex(), 7);
    EXPECT_EQ(rowText(kRowPlayjikan), "    8");
    ASSERT_FALSE(instance.isNull());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(zentei, oddPremises());

    // The keypad's Enter with the focus on another button.
    QKeyEvent keypad(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QCoreApplication::sendEvent(dialog->saveButton(), &keypad);
    processDeferredDeletes();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(prompts.empty()) << "the button under the focus was not pressed";
    EXPECT_TRUE(instance.isNull() || !instance->isVisible());
    EXPECT_FLOAT_EQ(zentei.kasidama, 0.5f);
    EXPECT_FLOAT_EQ(zentei.kankin, 0.3f);
    EXPECT_FLOAT_EQ(zentei.playjikan, 8);
}

// Parlours saved by name come back into the rows; saving over a name and
// removing one ask first, いいえ leaving the file as it was.
TEST_F(ZenteifTest, ParloursAreSavedReadAndRemovedByName) {
    const std::string file = config.parlourFile();
    EXPECT_EQ(dialog->parlourList()->count(), 0);
    EXPECT_FALSE(dialog->loadButton()->isEnabled());
    EXPECT_FALSE(dialog->deleteButton()->isEnabled());
    QComboBox* price = dialog->combo(kRowKasidama);
    price->setCurrentIndex(price->findText(QString::fromUtf8("1円")));
    type(kRowKaitensu, "88");
    typedName = QString::fromUtf8(" 駅前ホール　");
    dialog->saveButton()->click();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0], "店の前提を保存: 今の前提を保存する店の名前（40文字まで）: []");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(dialog->parlourList()->currentText(), QString::fromUtf8("駅前ホール"));
    EXPECT_TRUE(dialog->loadButton()->isEnabled());
    const std::string saved = fileText(file);
    EXPECT_NE(saved.find("[店 駅前ホール]\nkaitensu = 88\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("kankin = 0.875\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("kasidama = 1円\n"), std::string::npos) << saved;

    dialog->defaultsButton()->click();
    typedName = QString::fromUtf8("郊外店");
    dialog->saveButton()->click();
    EXPECT_EQ(prompts.back(),
              "店の前提を保存: 今の前提を保存する店の名前（40文字まで）: [駅前ホール]");
    ASSERT_EQ(dialog->parlourList()->count(), 2);
    EXPECT_EQ(dialog->parlourList()->currentText(), QString::fromUtf8("郊外店"));

    // Read back: the rows and the lists of the parlour's price.
    dialog->parlourList()->setCurrentIndex(0);
    dialog->loadButton()->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(rowText(kRowKaitensu), "   88");  // an item of the 1-yen list
    EXPECT_EQ(rowText(kRowKankin), " 0.875");
    EXPECT_EQ(rowText(kRowKasidama), "1円");
    EXPECT_EQ(rowText(kRowEigyo), "確変中持玉");
    EXPECT_EQ(dialog->items(kRowKaitensu).front(), "    4");

    // Saving over a name asks; いいえ keeps the file as it was.
    type(kRowKaitensu, "90");
    typedName = QString::fromUtf8("駅前ホール");
    answer = false;
    const std::string two = fileText(file);
    dialog->saveButton()->click();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "保存した店: 「駅前ホール」はもう保存してあります。置き換えますか。");
    EXPECT_EQ(fileText(file), two);
    answer = true;
    dialog->saveButton()->click();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_NE(fileText(file).find("[店 駅前ホール]\nkaitensu = 90\n"), std::string::npos);

    // Removing asks too.
    const std::string before = fileText(file);
    dialog->parlourList()->setCurrentIndex(0);
    answer = false;
    dialog->deleteButton()->click();
    EXPECT_EQ(questions.back(), "保存した店: 「駅前ホール」を削除しますか。");
    EXPECT_EQ(fileText(file), before);
    answer = true;
    dialog->deleteButton()->click();
    EXPECT_EQ(fileText(file).find("駅前ホール"), std::string::npos);
    ASSERT_EQ(dialog->parlourList()->count(), 1);
    EXPECT_EQ(dialog->parlourList()->currentText(), QString::fromUtf8("郊外店"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(zentei, oddPremises());  // none of it sets the premises
}

// 保存… checks the rows with OK's boxes before it asks for a name, and a
// name that cannot be saved is told; nothing is written.
TEST_F(ZenteifTest, SavingChecksTheRowsFirstAndRefusesBadNames) {
    type(kRowKaitensu, "abc");
    typedName = QString::fromUtf8("駅前");
    dialog->saveButton()->click();
    EXPECT_EQ(messages, (std::vector<std::string>{kKaitensuNotNumber, kKaitensuError}));
    EXPECT_EQ(titles, std::vector<std::string>(2, kInputErrorTitle));
    EXPECT_TRUE(prompts.empty());
    type(kRowKaitensu, "30");
    struct Case {
        std::optional<QString> typed;
        const char* message;  // the start of the one message; none for nothing
    };
    const Case cases[] = {
        {QString::fromUtf8("　 "), "店名を入力して下さい。"},
        {QString::fromUtf8("a\tb"), "店名に制御文字は使えません: a\\x09b"},
        {QString(41, QChar(0x5E97)), "店名は40文字以内にして下さい。"},
        {std::nullopt, nullptr},  // the prompt cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message != nullptr ? c.message : "cancelled");
        messages.clear();
        titles.clear();
        typedName = c.typed;
        dialog->saveButton()->click();
        if (c.message == nullptr) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(titles[0], kParlourTitle);
            EXPECT_EQ(messages[0], c.message);
        }
        EXPECT_FALSE(std::filesystem::exists(config.parlourFile()));
    }
    EXPECT_FALSE(instance.isNull());
    EXPECT_EQ(zentei, oddPremises());
}

// A file that cannot be written: the reason in one box, nothing else changes.
TEST_F(ZenteifTest, AFileThatCannotBeWrittenIsTold) {
    writeFile(config.dir() + "/zelbo", "");  // a file where the folder should be
    typedName = QString::fromUtf8("駅前");
    dialog->saveButton()->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(titles[0], kParlourTitle);
    EXPECT_EQ(messages[0].rfind("「駅前」を保存できませんでした。\n", 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(config.parlourFile()), std::string::npos) << messages[0];
    EXPECT_EQ(dialog->parlourList()->count(), 0);
    EXPECT_FALSE(instance.isNull());
}

// A parlour read in part: one box naming the file's lines; the rows take
// what could be read, a row its check refuses keeps what it showed.
TEST_F(ZenteifTest, AParlourReadInPartIsToldInOneBoxAndFillsWhatItCould) {
    const std::string file = config.parlourFile();
    writeFile(file,
              "[店 駅前]\n"
              "kankin = 3.1\n"
              "kaitensu = abc\n"
              "nonsense\n"
              "digiritu = 250\n");
    delete instance.data();
    dialog = zenteif::open(instance, zentei, nullptr);  // its drop-down reads the file
    hook(dialog);
    ASSERT_EQ(dialog->parlourList()->count(), 1);
    dialog->loadButton()->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(titles[0], kParlourTitle);
    const std::string& m = messages[0];
    EXPECT_EQ(m.rfind("「駅前」を全部は読めませんでした。", 0), 0u) << m;
    EXPECT_NE(
        m.find("\n\n" + file + "\n3 行目: kaitensu = abc: デジタル回転数は数字を入力して下さい。"),
        std::string::npos)
        << m;
    EXPECT_NE(m.find("\n4 行目: "), std::string::npos) << m;
    EXPECT_EQ(rowText(kRowKankin), " 3.10");
    EXPECT_EQ(rowText(kRowDigiritu), "  250");
    EXPECT_EQ(rowText(kRowSyoritu), "   20");   // not given: the default
    EXPECT_EQ(rowText(kRowKaitensu), "   33");  // refused: as it was

    // Gone from the file meanwhile: told, the rows untouched, the list
    // follows the file.
    messages.clear();
    std::filesystem::remove(file);
    type(kRowKankin, "2.5");
    dialog->loadButton()->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("保存した店にありません: 駅前"), std::string::npos) << messages[0];
    EXPECT_EQ(rowText(kRowKankin), "2.5");
    EXPECT_EQ(dialog->parlourList()->count(), 0);
}

// The dialog as the main window opens it from menu a2.
class ZenteifWindowTest : public FormFixture {
protected:
    void SetUp() override {
        showForm(5);
        // The window's load set the defaults; premises of another kind show
        // whether the dialog replaced them.
        zentei = oddPremises();
        form.simulation().setPremises(zentei);
    }
};

TEST_F(ZenteifWindowTest, MenuOpensOneModelessDialogThatSetsThePremises) {
    click("a2");
    QPointer<zenteif> dialog = form.premisesDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // the main window stays usable
    dialog->combo(0)->setEditText("30");
    click("a2");
    EXPECT_EQ(form.premisesDialog(), dialog.data());
    EXPECT_EQ(dialog->combo(0)->currentText(), "30");
    dialog->okbutton()->click();
    processDeferredDeletes();
    EXPECT_TRUE(dialog.isNull());
    Zentei expected = oddPremises();
    expected.kaitensu = 30;
    EXPECT_EQ(form.simulation().premises(), expected);
}

TEST_F(ZenteifWindowTest, FailedChecksComeInRealBoxesOneAfterAnother) {
    click("a2");
    QPointer<zenteif> dialog = form.premisesDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->combo(0)->setEditText("abc");
    std::vector<std::pair<QString, QString>> seen;
    // Each box is answered once it is up; the next comes only after it.
    auto look = [&seen](QMessageBox* box) {
        seen.emplace_back(box->windowTitle(), box->text());
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
    };
    test::answerNextBox(QMessageBox::Ok, [&](QMessageBox* box) {
        look(box);
        test::answerNextBox(QMessageBox::Ok, look);
    });
    dialog->okbutton()->click();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, QString::fromUtf8("入力エラー"));
    EXPECT_EQ(seen[0].second, QString::fromUtf8(kKaitensuNotNumber));
    EXPECT_EQ(seen[1].second, QString::fromUtf8(kKaitensuError));
    EXPECT_FALSE(dialog.isNull());
    EXPECT_EQ(form.simulation().premises(), oddPremises());
}

// Premises set while the run goes on are what the next step reads: the
// day then ends after the new hours of play.
TEST_F(ZenteifWindowTest, OkDuringARunTakesEffectAtTheNextStep) {
    click("a2");
    QPointer<zenteif> dialog = form.premisesDialog();
    click("a3");  // Start leaves the open dialog alone
    EXPECT_FALSE(form.menu()->action("a2")->isEnabled());
    ASSERT_FALSE(dialog.isNull());
    for (int i = 0; i < 20; ++i) {
        form.simulation().spin();  // whole spins, the display skipped
    }
    ASSERT_EQ(form.simulation().state().dayNo, 1);
    dialog->combo(7)->setEditText(" 1");
    dialog->combo(2)->setEditText("1");
    dialog->combo(9)->setEditText(QString::fromUtf8("無制限"));
    dialog->okbutton()->click();
    processDeferredDeletes();
    ASSERT_TRUE(dialog.isNull());
    Zentei expected = oddPremises();
    expected.playjikan = 1;
    expected.digiritu = 1;
    expected.giveup = kGiveupUnlimited;
    EXPECT_EQ(zentei, expected);
    EXPECT_EQ(form.simulation().premises(), expected);
    // Day 1 now closes after one hour of play, not the ten it began with.
    float latest = 0;
    for (int i = 0; i < 20000 && form.simulation().state().dayNo < 2; ++i) {
        latest = std::max(latest, form.simulation().state().playSec);
        form.simulation().spin();
    }
    ASSERT_EQ(form.simulation().state().dayNo, 2);
    EXPECT_LT(latest, 3600.0f + 400.0f);
    const JackpotRecord* end = nullptr;
    for (int i = 1; i <= HistoryStore::kRows; ++i) {
        if (store.row(i).day == 1 && std::string(store.row(i).text.data(), 3) == "END") {
            end = &store.row(i);
        }
    }
    ASSERT_NE(end, nullptr);
    EXPECT_GT(end->playSec, 3600.0f);
    EXPECT_LT(end->playSec, 3600.0f + 400.0f);
}

// Under a comma-decimal locale the dialog's opening texts still give the
// defaults and the panels still write a point.
TEST_F(ZenteifWindowTest, NumbersAreTheSameInEveryLocale) {
    for (const char* name : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(name);
        const testing::ProcessLocale locale(name);
        ASSERT_TRUE(locale.active());
        zentei = oddPremises();
        click("a2");
        QPointer<zenteif> dialog = form.premisesDialog();
        ASSERT_FALSE(dialog.isNull());
        dialog->defaultsButton()->click();
        dialog->okbutton()->click();
        processDeferredDeletes();
        ASSERT_TRUE(dialog.isNull());
        EXPECT_EQ(zentei, Zentei{});
        click("a3");
        EXPECT_EQ(form.zenteiPanel()->text(3).toStdString(), "33.3");
        EXPECT_EQ(form.zenteiPanel()->text(6).toStdString(), "2.27");
        for (int i = 0; i < 20000 && form.simulation().state().dayNo < 2; ++i) {
            form.simulation().spin();
        }
        form.simulation().spin();
        // The first-hit rate, one decimal, in the cumulative panel.
        const std::string rate = form.ruikeiPanel()->valueText(4).toStdString();
        EXPECT_EQ(rate.find(','), std::string::npos) << rate;
        EXPECT_NE(rate.find('.'), std::string::npos) << rate;
        click("a4");  // Reset
    }
}

// Opening the dialog again shows the premises in force, so OK there keeps
// them as they were set, one change after another.
TEST_F(ZenteifWindowTest, ReopenedAndOkedThePremisesStayAsSet) {
    struct Step {
        int row;
        const char* text;
    };
    const Step steps[] = {{kRowKaitensu, "30"},  {kRowGiveup, "無制限"},      {kRowKasidama, "1円"},
                          {kRowSyoritu, "12.5"}, {kRowHakokisei, "規制なし"}, {kRowKankin, "0.7"}};
    Zentei before = form.simulation().premises();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        click("a2");
        QPointer<zenteif> dialog = form.premisesDialog();
        ASSERT_FALSE(dialog.isNull());
        dialog->combo(step.row)->setEditText(QString::fromUtf8(step.text));
        dialog->okbutton()->click();
        processDeferredDeletes();
        ASSERT_TRUE(dialog.isNull());
        const Zentei set = form.simulation().premises();
        EXPECT_NE(set, before);
        click("a2");
        dialog = form.premisesDialog();
        dialog->okbutton()->click();
        processDeferredDeletes();
        ASSERT_TRUE(dialog.isNull());
        EXPECT_EQ(form.simulation().premises(), set);
        EXPECT_EQ(zentei, set);
        before = set;
    }
    EXPECT_FLOAT_EQ(before.kasidama, 1.0f);
    EXPECT_FLOAT_EQ(before.kaitensu, 120.0f);  // the 30th item of the lists follows the price
    EXPECT_FLOAT_EQ(before.kankin, 0.7f);
}

// The premises panel names a ball price other than the standard one in its
// header; at 4 yen it reads as it always has.
TEST_F(ZenteifWindowTest, PanelHeaderNamesABallPriceOtherThanFourYen) {
    click("a3");
    EXPECT_EQ(form.zenteiPanel()->title(), QString::fromUtf8("（前　　提）"));
    click("a4");
    click("a2");
    QPointer<zenteif> dialog = form.premisesDialog();
    dialog->combo(kRowKasidama)->setEditText(QString::fromUtf8("0.5円"));
    dialog->okbutton()->click();
    processDeferredDeletes();
    click("a3");
    EXPECT_EQ(form.zenteiPanel()->title(), QString::fromUtf8("（前提 0.5円）"));
    EXPECT_EQ(form.zenteiPanel()->text(6).toStdString(), "0.4375");
    // Whole in the header's box, the one-line captions around it too.
    const auto* header = form.findChild<QLabel*>("zenteimei(9)");
    ASSERT_NE(header, nullptr);
    EXPECT_LE(QFontMetricsF(header->font()).horizontalAdvance(header->text()),
              header->contentsRect().width());
}

}  // namespace
}  // namespace zelbo
