#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace zelbo {

// Menu items as assistive tools see them: the item's caption as its name
// and its item name ("a3", "b4(0)") as its description, so that a tool can
// find an item by the name it has in the program. Installs itself as an
// accessibility factory for the menu bar's actions.
void installMenuAccessibility();

// The property that marks the actions of the program's menu bar.
inline constexpr const char* kMenuItemProperty = "zelboMenuItem";

// The factory: an interface for a named QAction of the menu bar, else
// nullptr.
QAccessibleInterface* menuItemAccessible(const QString& className, QObject* object);

}  // namespace zelbo
