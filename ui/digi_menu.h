#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include "ui/menu_state.h"

class QAction;
class QMenu;
class QMenuBar;

namespace zelbo {

// The captions of a6, which pauses the run and resumes it.
inline constexpr const char* kPauseCaption = "一時停止(&P&ｾ)";
inline constexpr const char* kResumeCaption = "再開(&P&ｾ)";

// One entry of the menu bar: its name, caption and the menu it belongs to
// (empty for the menu bar). A caption "-" is a separator.
struct MenuItemDef {
    const char* name;
    const char* caption;
    const char* under;
};

// The whole menu bar in display order.
const std::vector<MenuItemDef>& menuItemDefs();

// The main window's menu bar: every item is a QAction named after its item
// ("a3", "b4(0)"), the items that open menus are QMenus of the same name.
class DigiMenu : public QObject {
    Q_OBJECT
public:
    DigiMenu(QMenuBar* bar, QObject* parent = nullptr);

    // The action of an item, or nullptr. The menus' own actions are found
    // under their names too ("a1", "b3").
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;

    // Enables and disables the items that change.
    void apply(const MenuState& state);
    const MenuState& state() const { return m_state; }
    // Applies an event to the present state.
    void after(MenuEvent event, int index = 0);

private:
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
    MenuState m_state;
};

}  // namespace zelbo
