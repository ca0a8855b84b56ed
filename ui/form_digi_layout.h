#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace zelbo {

// How the load places a control.
enum class Placing {
    Layout,      // Set_Layout: width, height, left, top
    LayoutFont,  // Set_LayoutFont: scaled font size, then the place
    Combo,       // Set_ComboLayout: scaled font size, width, left, top
    Design,      // not placed by the load: its design place in twips
};

// One control of the main window as the load leaves it: place and size in
// pixels of its container, nominal font size (0 for none), and whether it is
// visible after the load. Design places are in twips.
struct ControlLayout {
    QString name;
    Placing placing;
    int left;
    int top;
    int width;
    int height;
    double font;
    bool visible;
};

// Every control of the main window, containers before their contents.
const std::vector<ControlLayout>& formDigiLayout();

// Finds a control of the table under `root` by its name.
QWidget* findControl(QWidget* root, const QString& name);

// Places every control of a table under `root` and sets its visibility.
// Throws RunError when a control of the table does not exist.
void applyLayout(QWidget* root, const std::vector<ControlLayout>& table);

}  // namespace zelbo
