#pragma once

#include <QString>
#include <QWidget>

class QKeyEvent;
class QTextBrowser;

namespace zelbo {

// The program's help viewer: a window showing a help document (HTML in
// UTF-8) with its links. There is one viewer for the program.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    HelpViewer();

    // Shows the document of a file from its start (its contents page).
    // Returns false, changing nothing, when the file cannot be read.
    bool showContents(const QString& path);

    QTextBrowser* browser() const { return m_browser; }
    QString file() const { return m_file; }

protected:
    // Esc closes the viewer.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* m_browser;
    QString m_file;
};

// The help layer the menu asks: finds a help file by name in the program's
// directory (or in ../share/zelbo/ beside it) and shows its contents page in the viewer. Answers
// whether the page is shown; a file that is missing or unreadable shows nothing. Asked from inside
// a modal box, the viewer takes the input until it is closed, so that it can be read while the box
// waits. A viewer that opens is centred over `over` when one is given; an open one stays where
// it is.
bool showHelpContents(const QString& helpFile, const QWidget* over = nullptr);

// Where a window of `size` stands centred over `over`'s frame, kept on `area` as far as it fits.
QPoint centredOver(const QRect& over, const QSize& size, const QRect& area);

// The open viewer, or nullptr.
HelpViewer* openHelpViewer();

}  // namespace zelbo
