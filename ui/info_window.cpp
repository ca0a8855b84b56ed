#include "info_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "controls.h"

#ifdef ZELBO_HAVE_ARTWORK
#include "artwork.h"
#endif

namespace zelbo {

InfoWindow::InfoWindow(const QString& name, const QString& caption)
    : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setAccessibleDescription(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setBackground(this, kFormColour);
#ifdef ZELBO_HAVE_ARTWORK
    setWindowIcon(art::programIcon());
#endif
}

PictureBox* InfoWindow::makeFrame(const QString& name) {
    return new PictureBox(this, name, kPanelGrey);
}

QLabel* InfoWindow::makeIcon(QWidget* parent, bool stretch) {
    QLabel* icon = makeImage(parent, "Image1");
    icon->setScaledContents(stretch);
#ifdef ZELBO_HAVE_ARTWORK
    icon->setPixmap(art::programIcon().pixmap(stretch ? 64 : 32));
#endif
    return icon;
}

QPlainTextEdit* InfoWindow::makeTextBox(QWidget* parent, const QString& name, const char* face,
                                        const char* text) {
    auto* box = new QPlainTextEdit(parent);
    nameControl(box, name);
    setFace(box, face);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->document()->setDocumentMargin(2);
    box->setPlainText(textBoxText(text));
    return box;
}

QPushButton* InfoWindow::makeOkButton(QWidget* parent, const QString& caption, const char* face) {
    auto* ok = new QPushButton(caption, parent);
    nameControl(ok, "okbutton");
    setFace(ok, face);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    return ok;
}

QString textBoxText(const char* text) {
    QString t = QString::fromUtf8(text);
    t.replace("\r\n", "\n");
    return t;
}

}  // namespace zelbo
