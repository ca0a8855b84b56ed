#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zelbo {

class PictureBox;

// What the small windows of the program share: a fixed dialog border with
// no resizing, the main window's background, the program's icon, a frame
// picture box holding the rest, and an OK button that closes the window.
// None of them blocks the main window.
class InfoWindow : public QWidget {
    Q_OBJECT
public:
    InfoWindow(const QString& name, const QString& caption);

protected:
    PictureBox* makeFrame(const QString& name);
    // The program's icon as an image; stretched to its size when asked.
    QLabel* makeIcon(QWidget* parent, bool stretch = false);
    // A multi-line read-only text box showing a text whose lines end in CR LF.
    QPlainTextEdit* makeTextBox(QWidget* parent, const QString& name, const char* face,
                                const char* text);
    QPushButton* makeOkButton(QWidget* parent, const QString& caption, const char* face);
};

// Converts the line ends CR LF of a fixed text to what a text box shows.
QString textBoxText(const char* text);

}  // namespace zelbo
