#include "ui/help_viewer.h"

#include <QKeyEvent>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "assets/artwork.h"
#include "display/data_files.h"
#include "widgets/controls.h"
#include "widgets/zenteis.h"

namespace zelbo {

namespace {

QPointer<HelpViewer> g_viewer;

}  // namespace

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window), m_browser(new QTextBrowser(this)) {
    setObjectName("HelpViewer");
    setAccessibleDescription("HelpViewer");
    setWindowTitle("ゼルボシミュレーション ヘルプ");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(art::programIcon());
    nameControl(m_browser, "HelpText");
    setFace(m_browser, kFontPGothic);
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(560, 480);
}

void HelpViewer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool HelpViewer::showContents(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = f.readAll();
    m_file = path;
    m_browser->setSearchPaths({QFileInfo(path).absolutePath()});
    m_browser->setHtml(QString::fromUtf8(bytes));
    m_browser->moveCursor(QTextCursor::Start);
    return true;
}

QPoint centredOver(const QRect& over, const QSize& size, const QRect& area) {
    int left = over.left() + (over.width() - size.width()) / 2;
    int top = over.top() + (over.height() - size.height()) / 2;
    left = std::max(area.left(), std::min(left, area.right() + 1 - size.width()));
    top = std::max(area.top(), std::min(top, area.bottom() + 1 - size.height()));
    return {left, top};
}

bool showHelpContents(const QString& helpFile, const QWidget* over) {
    const QString dir = appPath();
    const QString path =
        dir.isEmpty()
            ? helpFile
            : QString::fromStdString(dataFilePath(dir.toStdString(), helpFile.toStdString()));
    if (!QFile::exists(path)) {
        return false;
    }
    const bool fresh = g_viewer.isNull();
    if (fresh) {
        g_viewer = new HelpViewer;
    }
    if (!g_viewer->showContents(path)) {
        if (fresh) {
            g_viewer->deleteLater();
            g_viewer.clear();
        }
        return false;
    }
    const Qt::WindowModality modality =
        QApplication::activeModalWidget() != nullptr ? Qt::ApplicationModal : Qt::NonModal;
    if (g_viewer->windowModality() != modality) {
        g_viewer->hide();
        g_viewer->setWindowModality(modality);
    }
    if (fresh && over != nullptr) {
        const QScreen* screen = over->screen();
        const QRect area = screen != nullptr ? screen->availableGeometry() : over->frameGeometry();
        // The viewer gets its frame when it is shown; the main window's frame
        // tells how large it will be.
        const QSize frame = over->frameGeometry().size() - over->geometry().size();
        g_viewer->move(centredOver(over->frameGeometry(), g_viewer->size() + frame, area));
    }
    g_viewer->show();
    g_viewer->raise();
    g_viewer->activateWindow();
    return true;
}

HelpViewer* openHelpViewer() {
    return g_viewer;
}

}  // namespace zelbo
