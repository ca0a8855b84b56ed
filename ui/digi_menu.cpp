#include "ui/digi_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "ui/menu_accessible.h"

namespace zelbo {

const std::vector<MenuItemDef>& menuItemDefs() {
    // clang-format off
    static const std::vector<MenuItemDef> defs = {
        {"a1",     "実行(&G&ｷ)",             ""},
        {"a2",     "前提(&Z&ﾂ)",             "a1"},
        {"a3",     "ｽﾀｰﾄ(&S&ﾄ)",             "a1"},
        {"a4",     "ﾘｾｯﾄ(&R&ｽ)",             "a1"},
        {"a6",     kPauseCaption,            "a1"},
        {"aline1", "-",                      "a1"},
        {"a5",     "終了(&Q&ﾀ)",             "a1"},
        {"b1",     "ﾃﾞｼﾞﾀﾙ(&D&ｼ)",           ""},
        {"b2",     "表示(&O&ﾗ)",             "b1"},
        {"b3",     "非表示(&C&ｿ)",           "b1"},
        {"b4(0)",  "全て(&A&ﾁ)",             "b3"},
        {"b4(1)",  "リーチ以外(&R&ｽ)",       "b3"},
        {"b4(2)",  "デジタル当り以外(&D&ｼ)", "b3"},
        {"b4(3)",  "大当り以外(&O&ﾗ)",       "b3"},
        {"c1",     "累計(&K&ﾉ)",             ""},
        {"c2",     "表示(&O&ﾗ)",             "c1"},
        {"c3",     "非表示(&C&ｿ)",           "c1"},
        {"e1",     "履歴(&R&ｽ)",             ""},
        {"e2",     "表示(&O&ﾗ)",             "e1"},
        {"e3",     "非表示(&C&ｿ)",           "e1"},
        {"f1",     "ｻｳﾝﾄﾞ(&S&ﾄ)",            ""},
        {"f2",     "あり(&O&ﾗ)",             "f1"},
        {"f3",     "なし(&C&ｿ)",             "f1"},
        {"d1",     "ﾍﾙﾌﾟ(&H&ｸ)",             ""},
        {"d2",     "ﾍﾙﾌﾟ(&H&ｸ)",             "d1"},
        {"d3",     "使い方(&T&ｶ)",           "d1"},
        {"d4",     "ゼルボについて(&P&ｾ)",   "d1"},
        {"dline1", "-",                      "d1"},
        {"d7",     "作者ｿﾌﾄ紹介(&E&ｲ)",      "d1"},
        {"dline2", "-",                      "d1"},
        {"d6",     "ﾊﾞｰｼﾞｮﾝ情報(&A&ﾁ)",      "d1"},
        {"g1",     "分析(&A)",               ""},
        {"g2",     "ボーダー・期待値(&B)",   "g1"},
    };
    // clang-format on
    return defs;
}

namespace {

// True when an item opens a menu of its own.
bool opensMenu(const std::vector<MenuItemDef>& defs, const QString& name) {
    for (const auto& d : defs) {
        if (name == QString::fromUtf8(d.under)) {
            return true;
        }
    }
    return false;
}

// Menu items whose captions carry two access keys ("表示(&O&ﾗ)"): the style
// measures the caption with the second ampersand as a character but draws it
// as an underline, so it would cut the caption short. The item is widened by
// that character.
class TwoKeyMenuStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize sz = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuItem) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                if (item->text.count('&') >= 2) {
                    sz.rwidth() += 2 * item->fontMetrics.horizontalAdvance(QChar(0x3000));
                }
            }
        }
        return sz;
    }
};

}  // namespace

DigiMenu::DigiMenu(QMenuBar* bar, QObject* parent) : QObject(parent) {
    installMenuAccessibility();
    auto* style = new TwoKeyMenuStyle;
    style->setParent(bar);
    const auto& defs = menuItemDefs();
    for (const auto& d : defs) {
        const QString name = QString::fromUtf8(d.name);
        const QString caption = QString::fromUtf8(d.caption);
        const QString under = QString::fromUtf8(d.under);
        QMenu* owner = under.isEmpty() ? nullptr : m_menus.value(under);
        QAction* act = nullptr;
        if (caption == "-") {
            act = owner->addSeparator();
        } else if (opensMenu(defs, name)) {
            auto* menu = new QMenu(caption, bar);
            menu->setObjectName(name);
            menu->setAccessibleDescription(name);
            menu->setStyle(style);
            m_menus.insert(name, menu);
            act = owner != nullptr ? owner->addMenu(menu) : bar->addMenu(menu);
        } else {
            act = owner->addAction(caption);
        }
        act->setObjectName(name);
        // Assistive tools read the item's name as its description.
        act->setProperty(kMenuItemProperty, true);
        m_actions.insert(name, act);
    }
    // The Pause key pauses and resumes the run; the space bar is left to
    // the buttons and the day review's edit field.
    action("a6")->setShortcut(QKeySequence(Qt::Key_Pause));
    apply(m_state);
}

QAction* DigiMenu::action(const QString& name) const {
    return m_actions.value(name);
}

QMenu* DigiMenu::menu(const QString& name) const {
    return m_menus.value(name);
}

void DigiMenu::apply(const MenuState& s) {
    m_state = s;
    const auto set = [this](const char* name, bool on) {
        if (QAction* a = action(QString::fromUtf8(name))) {
            a->setEnabled(on);
        }
    };
    set("a2", s.a2);
    set("a3", s.a3);
    set("a4", s.a4);
    set("b2", s.b2);
    for (int i = 0; i < 4; ++i) {
        set(QString("b4(%1)").arg(i).toUtf8().constData(), s.b4[static_cast<std::size_t>(i)]);
    }
    set("c2", s.c2);
    set("c3", s.c3);
    set("e2", s.e2);
    set("e3", s.e3);
    set("f2", s.f2);
    set("f3", s.f3);
    set("a6", s.a6);
    if (QAction* a = action("a6")) {
        a->setText(QString::fromUtf8(s.paused ? kResumeCaption : kPauseCaption));
    }
}

void DigiMenu::after(MenuEvent event, int index) {
    apply(menuAfter(m_state, event, index));
}

}  // namespace zelbo
