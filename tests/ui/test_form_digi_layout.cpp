#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QFontInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "display/digi_face.h"
#include "layout_expect.h"
#include "results/graph_box.h"
#include "results/graph_frame.h"
#include "ui/digi_menu.h"
#include "widgets/zenteis.h"

namespace zelbo {
namespace {

class FormDigiLoad : public ::testing::Test {
protected:
    Zentei zentei;
    HistoryStore store;
    FormDigi form{zentei, store};
};

TEST_F(FormDigiLoad, EveryControlStandsWhereTheTablesPlaceIt) {
    ASSERT_EQ(twipsPerPixelX(), 15);
    ASSERT_EQ(twipsPerPixelY(), 15);
    test::checkLayout(form, 15);
}

TEST_F(FormDigiLoad, ClientAreaIsFixedAndTheWindowCentred) {
    EXPECT_EQ(form.windowTitle(), "ｾﾞﾙﾎﾞｼﾐｭﾚｰｼｮﾝ");
    EXPECT_EQ(form.client()->size(), QSize(632, 430));
    EXPECT_EQ(form.client()->palette().color(QPalette::Window), QColor(0, 192, 192));
    const QRect screen = form.screen()->geometry();
    const QRect frame = form.frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
}

TEST_F(FormDigiLoad, DesignPlacesFollowTheScreen) {
    // Kept in twips: at 15 twips per pixel they are the tables' pixels.
    QWidget* day = form.findChild<QWidget*>("labelhizuke(7)");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->geometry(), QRect(8, 8, 43, 21));
    EXPECT_EQ(day->font().pointSizeF(), 9.75);
    QWidget* sample = form.findChild<QWidget*>("ImageTamaSample(1)");
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->geometry(), QRect(80, 256, 32, 32));
    EXPECT_TRUE(sample->isHidden());
}

TEST_F(FormDigiLoad, JapaneseFacesAsRequested) {
    struct Row {
        const char* control;
        const char* face;
        const char* installed;
    };
    for (const Row& r :
         {Row{"hyouji(0)", kFontPGothic, "IPAPGothic"},
          Row{"graphmei(5)", kFontPMincho, "IPAPMincho"},
          Row{"rhyoujimei(14)", kFontPMincho, "IPAPMincho"},
          Row{"TextMode", kFontMincho, "IPAMincho"}, Row{"jikanmei(2)", kFontGothic, "IPAGothic"},
          Row{"rireki", kFontPGothic, "IPAPGothic"}}) {
        QWidget* w = form.findChild<QWidget*>(r.control);
        ASSERT_NE(w, nullptr) << r.control;
        EXPECT_EQ(w->font().family(), QString::fromUtf8(r.face)) << r.control;
        EXPECT_EQ(QFontInfo(w->font()).family(), r.installed) << r.control;
    }
}

TEST_F(FormDigiLoad, ValueBoxesAreReadWithTheirCaptions) {
    int boxes = 0;
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
        const QString name = box->objectName();
        if (!name.startsWith("hyouji(") && !name.startsWith("rhyouji(") &&
            !name.startsWith("zentei(")) {
            continue;
        }
        ++boxes;
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(box->accessibleName().isEmpty());
        QLabel* caption = nullptr;
        for (QLabel* l : form.findChildren<QLabel*>()) {
            if (l->buddy() == box) {
                caption = l;
            }
        }
        ASSERT_NE(caption, nullptr);
        QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(acc, nullptr);
        EXPECT_EQ(acc->text(QAccessible::Name), caption->text());
        EXPECT_EQ(acc->text(QAccessible::Description), name);
    }
    EXPECT_EQ(boxes, 11 + 12 + 9);
    // No label carries a name of its own that would hide what it shows.
    for (QLabel* l : form.findChildren<QLabel*>()) {
        EXPECT_TRUE(l->accessibleName().isEmpty()) << l->objectName().toStdString();
    }
}

TEST_F(FormDigiLoad, DisplayReadsZeroOneZeroWithTheNormalLampAndTheGraphEmpty) {
    DigiFace* face = form.face();
    EXPECT_EQ(face->reelDigit(0), 0);
    EXPECT_EQ(face->reelDigit(1), 1);
    EXPECT_EQ(face->reelDigit(2), 0);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(face->lampShown(k), k == 0) << k;
    }
    EXPECT_TRUE(face->luckyNo().isEmpty());
    EXPECT_EQ(form.simulation().state().phase, kPhaseLottery);
    EXPECT_EQ(form.simulation().premises(), Zentei{});
    for (QTimer* t : {form.run().timer1(), form.run().timer2(), form.run().timer3()}) {
        EXPECT_EQ(RunController::interval(t), 0);
    }
    GraphBox* g = form.graphFrame()->today();
    EXPECT_EQ(g->pixelAt(200, 100), qRgb(0, 0, 0));  // the zero line
    EXPECT_EQ(g->pixelAt(200, 50), qRgb(255, 255, 255));
}

// The menu bar as it stands: captions, separators and access keys.
TEST_F(FormDigiLoad, MenuBarCaptionsInDisplayOrder) {
    const QList<QAction*> top = form.menuBar()->actions();
    QStringList names;
    for (QAction* a : top) {
        names << a->objectName();
    }
    // The analysis menu comes after the machine's own menus.
    EXPECT_EQ(names, QStringList({"a1", "b1", "c1", "e1", "f1", "d1", "g1"}));

    const auto items = [this](const char* menu) {
        QStringList out;
        for (QAction* a : form.menu()->menu(menu)->actions()) {
            out << (a->isSeparator() ? "-" : a->objectName() + "=" + a->text());
        }
        return out;
    };
    EXPECT_EQ(items("a1"), QStringList({"a2=前提(&Z&ﾂ)", "a3=ｽﾀｰﾄ(&S&ﾄ)", "a4=ﾘｾｯﾄ(&R&ｽ)",
                                        "a6=一時停止(&P&ｾ)", "-", "a5=終了(&Q&ﾀ)"}));
    EXPECT_EQ(items("b1"), QStringList({"b2=表示(&O&ﾗ)", "b3=非表示(&C&ｿ)"}));
    EXPECT_EQ(items("b3"), QStringList({"b4(0)=全て(&A&ﾁ)", "b4(1)=リーチ以外(&R&ｽ)",
                                        "b4(2)=デジタル当り以外(&D&ｼ)", "b4(3)=大当り以外(&O&ﾗ)"}));
    EXPECT_EQ(items("c1"), QStringList({"c2=表示(&O&ﾗ)", "c3=非表示(&C&ｿ)"}));
    EXPECT_EQ(items("e1"), QStringList({"e2=表示(&O&ﾗ)", "e3=非表示(&C&ｿ)"}));
    EXPECT_EQ(items("f1"), QStringList({"f2=あり(&O&ﾗ)", "f3=なし(&C&ｿ)"}));
    EXPECT_EQ(items("d1"),
              QStringList({"d2=ﾍﾙﾌﾟ(&H&ｸ)", "d3=使い方(&T&ｶ)", "d4=ゼルボについて(&P&ｾ)", "-",
                           "d7=作者ｿﾌﾄ紹介(&E&ｲ)", "-", "d6=ﾊﾞｰｼﾞｮﾝ情報(&A&ﾁ)"}));
    EXPECT_EQ(items("g1"), QStringList({"g2=ボーダー・期待値(&B)"}));
    EXPECT_EQ(form.menu()->action("aline1")->isSeparator(), true);

    // Alt with the Latin letter opens each menu.
    const std::vector<std::pair<const char*, const char*>> keys = {
        {"a1", "Alt+G"}, {"b1", "Alt+D"}, {"c1", "Alt+K"}, {"e1", "Alt+R"},
        {"f1", "Alt+S"}, {"d1", "Alt+H"}, {"g1", "Alt+A"}};
    for (const auto& [menu, key] : keys) {
        EXPECT_EQ(QKeySequence::mnemonic(form.menu()->action(menu)->text()),
                  QKeySequence(QString(key)))
            << menu;
        EXPECT_EQ(form.menu()->menu(menu)->accessibleDescription(), menu);
    }
}

// Assistive tools find each menu item by its name and read its caption.
TEST_F(FormDigiLoad, MenuItemsCarryTheirNamesForAssistiveTools) {
    for (const MenuItemDef& d : menuItemDefs()) {
        SCOPED_TRACE(d.name);
        QAction* a = form.menu()->action(d.name);
        ASSERT_NE(a, nullptr);
        if (a->isSeparator()) {
            continue;
        }
        QMenu* owner = form.menu()->menu(d.under);
        QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(
            owner != nullptr ? static_cast<QWidget*>(owner)
                             : static_cast<QWidget*>(form.menuBar()));
        ASSERT_NE(parent, nullptr);
        QAccessibleInterface* item = nullptr;
        for (int i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i)->object() == a) {
                item = parent->child(i);
            }
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Description), d.name);
        EXPECT_EQ(item->text(QAccessible::Name), QString(d.caption).remove('&'));
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(item->state().disabled, !a->isEnabled());
    }
}

}  // namespace
}  // namespace zelbo
