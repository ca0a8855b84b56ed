// The premises dialog's parlours kept by name: read into the rows, saved
// from them, removed.
#include <QComboBox>
#include <QPushButton>
#include "cli/parlour_store.h"
#include "engine/parlour_file.h"
#include "engine/shown_text.h"
#include "ui/saved_premises.h"
#include "ui/zenteif.h"
#include "widgets/controls.h"

namespace zelbo {

namespace {

QString quoted(const std::string& name) {
    return QString::fromUtf8("「") + QString::fromStdString(shownText(name)) +
           QString::fromUtf8("」");
}

}  // namespace

void zenteif::refreshParlours(const QString& name) {
    const QString chosen = name.isEmpty() ? m_parlourList->currentText() : name;
    const cli::ParlourLoad load = cli::loadParlours(m_parlourPath);
    m_parlourList->clear();
    for (const Parlour& p : load.file.parlours) {
        m_parlourList->addItem(QString::fromStdString(p.name));
    }
    fitPopupToItems(m_parlourList);
    const int at = m_parlourList->findText(chosen);
    m_parlourList->setCurrentIndex(at >= 0 ? at : (m_parlourList->count() > 0 ? 0 : -1));
    const bool any = m_parlourList->count() > 0;
    m_load->setEnabled(any);
    m_delete->setEnabled(any);
}

void zenteif::loadParlour_Click() {
    const QPointer<zenteif> self(this);
    const MessageBoxFn messageBox = m_messageBox;
    const std::string name = m_parlourList->currentText().toStdString();
    if (name.empty()) {
        return;
    }
    const cli::ParlourPick pick = cli::pickParlour(m_parlourPath, name);
    const cli::ParlourLoad load = cli::loadParlours(m_parlourPath);
    const Parlour* parlour = load.file.find(name);
    if (parlour != nullptr) {
        // The rows the parlour's check refuses keep what they show; every
        // other row takes the parlour's text.
        const SalvagedTexts s = salvageRows(parlour->texts, texts());
        fillRows(s.texts, s.replaced);
    }
    if (!pick.errors.empty()) {
        QString text = parlour != nullptr
                           ? QString::fromUtf8(
                                 "%1を全部は読めませんでした。読めなかった行は"
                                 "使わず、検査で通らない前提の欄は今のままです。")
                                 .arg(quoted(name))
                           : QString::fromUtf8("%1を読めませんでした。").arg(quoted(name));
        messageBox(
            QString::fromUtf8(kParlourTitle),
            text + "\n\n" + QString::fromStdString(fileProblemLines(m_parlourPath, pick.errors)));
        if (self.isNull()) {
            return;
        }
    }
    refreshParlours(QString::fromStdString(name));
}

void zenteif::saveParlour_Click() {
    const QPointer<zenteif> self(this);
    const MessageBoxFn messageBox = m_messageBox;
    const QuestionFn questionBox = m_questionBox;
    const NamePromptFn namePrompt = m_namePrompt;
    const ErrorBoxFn errorBox = m_errorBox;
    const QString title = QString::fromUtf8(kParlourTitle);
    try {
        m_failed = false;
        const std::optional<Zentei> checked = checkRows();
        if (!checked || self.isNull()) {
            return;
        }
        const std::optional<QString> typed = namePrompt(
            QString::fromUtf8("店の前提を保存"),
            QString::fromUtf8("今の前提を保存する店の名前（%1文字まで）:").arg(kParlourNameMax),
            m_parlourList->currentText());
        if (!typed || self.isNull()) {
            return;
        }
        const std::string name = parlourName(typed->toStdString());
        if (const std::string error = parlourNameError(name); !error.empty()) {
            messageBox(title, QString::fromStdString(error));
            return;
        }
        const cli::ParlourLoad load = cli::loadParlours(m_parlourPath);
        if (load.file.find(name) != nullptr) {
            const bool replace = questionBox(
                title,
                QString::fromUtf8("%1はもう保存してあります。置き換えますか。").arg(quoted(name)));
            if (!replace || self.isNull()) {
                return;
            }
        }
        const Zentei premises = *checked;
        const std::string error = cli::updateParlours(
            m_parlourPath, [&](ParlourFile& file) { file.put(parlourOf(name, premises)); });
        if (!error.empty()) {
            messageBox(title, QString::fromUtf8("%1を保存できませんでした。\n").arg(quoted(name)) +
                                  QString::fromStdString(error));
            if (self.isNull()) {
                return;
            }
        }
        refreshParlours(QString::fromStdString(name));
    } catch (...) {
        errorBox(reportCurrentException(kPremisesCaption), 1);
    }
}

void zenteif::deleteParlour_Click() {
    const QPointer<zenteif> self(this);
    const MessageBoxFn messageBox = m_messageBox;
    const QuestionFn questionBox = m_questionBox;
    const QString title = QString::fromUtf8(kParlourTitle);
    const std::string name = m_parlourList->currentText().toStdString();
    if (name.empty()) {
        return;
    }
    const bool remove =
        questionBox(title, QString::fromUtf8("%1を削除しますか。").arg(quoted(name)));
    if (!remove || self.isNull()) {
        return;
    }
    const std::string error =
        cli::updateParlours(m_parlourPath, [&](ParlourFile& file) { file.remove(name); });
    if (!error.empty()) {
        messageBox(title, QString::fromUtf8("%1を削除できませんでした。\n").arg(quoted(name)) +
                              QString::fromStdString(error));
        if (self.isNull()) {
            return;
        }
    }
    refreshParlours();
}

}  // namespace zelbo
