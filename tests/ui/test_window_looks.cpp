// What the user reads on the main window and the premises dialog: every
// caption, box text and list item whole, lists and edit fields white. Built
// into the tests at 96 dpi and at 120 dpi.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QtMath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "border_expect.h"
#include "engine/premise_table.h"
#include "form_fixture.h"
#include "private_config.h"
#include "results/panel_texts.h"
#include "results/review_panel.h"
#include "ui/form_digi.h"
#include "ui/zenteif.h"
#include "widgets/zenteis.h"

namespace zelbo {
namespace {

// The room a line edit gives its text: its width less the frame and the
// margins the style keeps on both sides.
int textRoom(const QLineEdit* edit) {
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    const QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    const QMargins m = edit->textMargins();
    // QLineEdit keeps two pixels each side of its text.
    return r.width() - m.left() - m.right() - 4;
}

int advance(const QWidget* w, const QString& text) {
    return QFontMetrics(w->font()).horizontalAdvance(text);
}

// Every one-line caption under root, in the room its label gives it: up
// to the first combo box that lies over the label's end.
void expectCaptionsWhole(QWidget* root, int atLeast) {
    int seen = 0;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->wordWrap() || label->text().isEmpty()) {
            continue;
        }
        // "調査日" keeps its design place and font, which grow with the
        // screen's dots per inch, while the day list beside it stays in
        // pixels and covers its end: only at 96 dpi does it show whole.
        if (label->objectName() == "labelhizuke(7)" && twipsPerPixelX() != 15) {
            continue;
        }
        ++seen;
        const QRect box = label->geometry();
        int right = box.x() + label->contentsRect().right() + 1;
        for (const QComboBox* combo : label->parentWidget()->findChildren<QComboBox*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (combo->geometry().intersects(box)) {
                right = std::min(right, combo->x());
            }
        }
        const int room = right - (box.x() + label->contentsRect().left());
        EXPECT_LE(QFontMetricsF(label->font()).horizontalAdvance(label->text()), room)
            << label->objectName().toStdString() << " " << label->text().toStdString();
        EXPECT_LE(QFontMetrics(label->font()).height(), label->height() + 2)
            << label->objectName().toStdString();
    }
    EXPECT_GE(seen, atLeast);
}

// The drop-down list of a combo box, opened: every item drawn at its full
// width, nothing elided; the box itself keeps its size.
void expectPopupItemsWhole(QComboBox* combo) {
    const QRect box = combo->geometry();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible()) << combo->objectName().toStdString();
    EXPECT_EQ(view->textElideMode(), Qt::ElideNone);
    const int room = view->viewport()->width();
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        // Item text sits inside the row's margins; three pixels each side.
        EXPECT_LE(QFontMetrics(view->font()).horizontalAdvance(text) + 6, room)
            << combo->objectName().toStdString() << " item " << i << " '" << text.toStdString()
            << "'";
    }
    combo->hidePopup();
    EXPECT_EQ(combo->geometry(), box);
}

class WindowLooks : public FormFixture {
protected:
    void SetUp() override { showForm(5); }
};

TEST_F(WindowLooks, EveryCaptionOfTheMainWindowShowsWhole) {
    expectCaptionsWhole(form.client(), 40);
}

TEST_F(WindowLooks, ListsAndTheDayFieldAreWhiteOnTheGreyPanels) {
    click("e2");
    const std::vector<QWidget*> fields = {form.rirekiPanel()->list(), form.reviewPanel()->list(),
                                          form.reviewPanel()->combo()->lineEdit()};
    for (QWidget* w : fields) {
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(Qt::white))
            << w->objectName().toStdString();
    }
    // As drawn: the empty review list and the day field.
    const QImage list = form.reviewPanel()->list()->grab().toImage();
    EXPECT_EQ(QColor(list.pixel(list.width() / 2, list.height() / 2)), QColor(Qt::white));
    const QImage field = form.reviewPanel()->combo()->grab().toImage();
    EXPECT_EQ(QColor(field.pixel(field.width() / 3, field.height() / 2)), QColor(Qt::white));
}

// From day 1000 on the day numbers are wider than the 65-pixel box.
TEST_F(WindowLooks, DayListShowsFourDigitDaysWhole) {
    for (int i = 1; i <= 1200; ++i) {
        store.row(i).day = static_cast<float>(i);
    }
    click("e2");
    QComboBox* combo = form.reviewPanel()->combo();
    ASSERT_EQ(combo->count(), 1200);
    EXPECT_EQ(combo->itemText(1199), "   1200 ");
    EXPECT_EQ(combo->width(), 65);
    expectPopupItemsWhole(combo);
    // A picked day shows whole in the field too.
    combo->setCurrentIndex(1199);
    EXPECT_LE(advance(combo->lineEdit(), combo->currentText().trimmed()),
              textRoom(combo->lineEdit()));
}

// After days on end the amounts grow past ten digits: each value box draws
// them narrower, down to 60 %, and only beyond that smaller, never cut; a
// short value takes the box's own font again.
TEST_F(WindowLooks, HugeAmountsShowWholeInTheirBoxes) {
    click("c2");
    std::vector<QLineEdit*> boxes;
    for (ValuePanel* panel : {form.todayPanel(), form.ruikeiPanel()}) {
        for (int i = 0; i < panel->rows(); ++i) {
            boxes.push_back(panel->value(i));
        }
    }
    std::map<QLineEdit*, QFont> layoutFont;
    for (QLineEdit* box : boxes) {
        layoutFont[box] = box->font();
    }
    struct Case {
        const char* name;
        double value;
        bool narrowedOnly;  // fits at 60 % of the box's own font
    };
    // clang-format off
    const Case cases[] = {
        {"ten digits",          1234567890.0,  true},
        {"ten digits, a loss", -1234567890.0,  true},
        {"twelve digits",      -123456789012.0, true},
        {"a float's largest",   3.4e38,        false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DigiState s;
        for (float* f :
             {&s.spinsNormal, &s.hitsToday, &s.firstHitsToday, &s.hamari, &s.maxHamari, &s.renchan,
              &s.maxRenchan, &s.mochidama, &s.kankinGaku, &s.shishutsu, &s.shushi}) {
            *f = static_cast<float>(c.value);
        }
        for (double* d :
             {&s.ruiHours, &s.ruiSpinsNormal, &s.ruiHits, &s.ruiFirstHits, &s.ruiMaxHamari,
              &s.ruiMaxRenchan, &s.ruiKankinGaku, &s.ruiShishutsu, &s.ruiShushi, &s.ruiMaxShushi}) {
            *d = c.value;
        }
        form.todayPanel()->setTexts(toujituTexts(s));
        form.ruikeiPanel()->setTexts(ruikeiTexts(s));
        for (QLineEdit* box : boxes) {
            const QString text = box->text();
            SCOPED_TRACE(box->objectName().toStdString() + " '" + text.toStdString() + "'");
            EXPECT_LE(advance(box, text), textRoom(box));
            const QFont& own = layoutFont[box];
            EXPECT_EQ(box->font().family(), own.family());
            EXPECT_GE(box->font().stretch(), kNarrowestStretch);
            if (c.narrowedOnly) {
                EXPECT_EQ(box->font().pointSizeF(), own.pointSizeF());
            }
            // Drawn as wide as it may be: not narrowed when it fits.
            if (QFontMetrics(own).horizontalAdvance(text) <= textRoom(box)) {
                EXPECT_EQ(box->font(), own);
            }
        }
    }
    // Reset's zeros take each box's own font again.
    const DigiState cleared;
    form.todayPanel()->setTexts(toujituPlainTexts(cleared));
    form.ruikeiPanel()->setTexts(ruikeiPlainTexts(cleared));
    for (QLineEdit* box : boxes) {
        EXPECT_EQ(box->font(), layoutFont[box]) << box->objectName().toStdString();
    }
}

// An hour of hidden days runs to seven digits: the day number keeps its
// size, drawn narrower.
TEST_F(WindowLooks, SevenDigitDaysShowWhole) {
    QLineEdit* day = form.rirekiPanel()->jikan(0);
    const QFont own = day->font();
    DigiState s;
    s.dayNo = 9999999;
    s.clockHour = 13;
    s.clockMinute = 59;
    form.rirekiPanel()->setClock(clockTexts(s));
    ASSERT_EQ(day->text(), "9999999");
    EXPECT_LE(advance(day, day->text()), textRoom(day));
    EXPECT_EQ(day->font().pointSizeF(), own.pointSizeF());
    EXPECT_GE(day->font().stretch(), kNarrowestStretch);
}

// The one-pixel borders at every scale: the white boxes, the legend, the
// titles, the history headers and lists (a header's bottom lies under its
// list, whose top edge draws it) and the graph labels; today's title runs
// under its box's right border.
TEST_F(WindowLooks, SinglePixelBordersShowAtEveryScale) {
    expectBordersShow(&form, {{"Picture3", kAll},
                              {"Picture4", kAll},
                              {"Picture6", kAll},
                              {"zenteimei(9)", kAll},
                              {"hyoujimei(13)", kTop | kLeft | kBottom},
                              {"rirekimei", kTop | kLeft | kRight, {143, 13}},
                              {"rireki", kAll},
                              {"graphmei(0)", kAll},
                              {"graphmei(1)", kAll},
                              {"graphmei(2)", kAll}});
    click("c2");
    click("e2");
    // The day label keeps its design size: the day list lies over its end,
    // and at more dots per inch the header over its bottom.
    const QWidget* day = form.findChild<QWidget*>("labelhizuke(7)");
    const QSize dayShown(form.reviewPanel()->combo()->x() - day->x(), day->height());
    const int daySides = kTop | kLeft | (twipsPerPixelY() == 15 ? kBottom : 0);
    expectBordersShow(&form, {{"Picture5", kAll},
                              {"rhyoujimei(14)", kAll},
                              {"labelhizuke(7)", daySides, dayShown},
                              {"rirekimei2", kTop | kLeft | kRight, {143, 13}},
                              {"rireki2", kAll}});
}

class PremisesLooks : public ::testing::Test {
protected:
    // The dialog takes the screen's twips as the main window's load left
    // them; a parlour with the longest name is saved for its drop-down.
    void SetUp() override {
        takeTwipsFromScreen();
        std::filesystem::create_directories(config.dir() + "/zelbo");
        std::ofstream(config.parlourFile())
            << "[店 " << std::string("駅前グランドホール") + std::string(31, 'W') << "]\n";
        dialog = new zenteif(zentei);
    }
    void TearDown() override { delete dialog; }
    test::PrivateConfig config;
    Zentei zentei;
    zenteif* dialog = nullptr;
};

TEST_F(PremisesLooks, EveryCaptionShowsWhole) {
    dialog->show();
    expectCaptionsWhole(dialog, kZenteiRows + 1);
    const auto buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 5);
    for (const QPushButton* b : buttons) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        EXPECT_LE(advance(b, b->text()), room.width()) << b->objectName().toStdString();
        EXPECT_LE(QFontMetrics(b->font()).height(), room.height()) << b->objectName().toStdString();
    }
}

// The labels' borders, but where a combo box lies over their right end.
TEST_F(PremisesLooks, LabelBordersShowAtEveryScale) {
    dialog->show();
    std::vector<Bordered> labels;
    for (int i = 0; i < kZenteiRows; ++i) {
        const QLabel* label = dialog->label(i);
        const int shown = std::min(label->width(), dialog->combo(i)->x() - label->x());
        labels.push_back({label->objectName().toStdString(), kTop | kLeft | kBottom,
                          QSize(shown, label->height())});
    }
    const QLabel* parlour = dialog->findChild<QLabel*>("parlourLabel");
    ASSERT_NE(parlour, nullptr);
    labels.push_back({"parlourLabel", kTop | kLeft | kBottom,
                      QSize(dialog->parlourList()->x() - parlour->x(), parlour->height())});
    expectBordersShow(dialog, labels);
}

// Every row's list at every ball price, and the saved parlours' names.
TEST_F(PremisesLooks, EveryListItemAndEveryTextShowsWhole) {
    dialog->show();
    QComboBox* price = dialog->combo(kRowKasidama);
    ASSERT_EQ(price->count(), 4);
    for (int p = 0; p < price->count(); ++p) {
        price->setCurrentIndex(p);
        SCOPED_TRACE(price->currentText().toStdString());
        for (int row = 0; row < kZenteiRows; ++row) {
            QComboBox* combo = dialog->combo(row);
            expectPopupItemsWhole(combo);
            QStringList texts = dialog->items(row);
            // What the OK command puts back for "無制限".
            if (row == kRowGiveup) {
                texts << "9999999";
            }
            const QString was = combo->currentText();
            for (const QString& text : texts) {
                combo->setEditText(text);
                combo->lineEdit()->setCursorPosition(text.size());
                // Leading blanks may scroll off; every digit and letter shows.
                EXPECT_LE(advance(combo->lineEdit(), text.trimmed()), textRoom(combo->lineEdit()))
                    << combo->objectName().toStdString() << " '" << text.toStdString() << "'";
            }
            if (row != kRowKasidama) {
                combo->setEditText(was);
            }
            EXPECT_EQ(combo->lineEdit()->palette().color(QPalette::Base), QColor(Qt::white));
        }
        price->setCurrentIndex(p);
    }
    ASSERT_EQ(dialog->parlourList()->count(), 1);
    expectPopupItemsWhole(dialog->parlourList());
}

}  // namespace
}  // namespace zelbo
