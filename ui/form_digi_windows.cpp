// The main window's commands that open other windows.
#include "ui/answer_window.h"
#include "ui/error_box.h"
#include "ui/form_digi.h"
#include "ui/help_viewer.h"
#include "ui/salesf.h"
#include "ui/setumeif.h"
#include "ui/siyouf.h"
#include "ui/versionf.h"
#include "ui/zenteif.h"

namespace zelbo {

namespace {

// Shows a window without waiting for it: one that is open comes to the
// front, one that is closed is built anew (its load runs).
template <class W>
W* openOnce(QPointer<W>& window) {
    if (window.isNull()) {
        window = new W;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace

HelpViewer* FormDigi::helpWindow() const {
    return openHelpViewer();
}
zenteif* FormDigi::premisesDialog() const {
    return m_zenteif;
}
siyouf* FormDigi::usageWindow() const {
    return m_siyouf;
}
setumeif* FormDigi::machineWindow() const {
    return m_setumeif;
}
versionf* FormDigi::versionWindow() const {
    return m_versionf;
}
salesf* FormDigi::softwareWindow() const {
    return m_salesf;
}
AnswerWindow* FormDigi::answerWindow() const {
    return m_answer;
}

void FormDigi::openZenteif() {
    const bool fresh = m_zenteif.isNull();
    zenteif::open(m_zenteif, *m_premises, nullptr);
    if (fresh && !m_zenteif.isNull()) {
        m_zenteif->setErrorBox(
            [this](const ErrorReport& report, int form) { m_run->showError(report, form); });
        connect(m_zenteif, &zenteif::premisesReplaced, this, &FormDigi::premisesReplaced);
    }
    m_menu->after(MenuEvent::Premises);
}

void FormDigi::openHelp() {
    showHelpContents(QString::fromUtf8(kHelpFile), this);
}

void FormDigi::openSiyouf() {
    openOnce(m_siyouf);
}

void FormDigi::openSetumeif() {
    openOnce(m_setumeif);
}

void FormDigi::openVersionf() {
    openOnce(m_versionf);
}

void FormDigi::openSalesf() {
    openOnce(m_salesf);
}

// The answer for the premises in force, worked out while the window is open.
void FormDigi::openAnswerWindow() {
    if (m_answer.isNull()) {
        m_answer = new AnswerWindow;
        m_answer->setRunGoing(m_run->going());
        m_answer->setPremises(simulation().premises());
        // The answer window may outlive this one by a moment on the way out.
        const QPointer<FormDigi> self(this);
        m_answer->workPanel()->setSource(
            [self]() -> const DigiState* {
                if (self.isNull()) {
                    return nullptr;
                }
                Simulation& sim = self->simulation();
                sim.settle();  // the state as the spins so far left it
                return &sim.state();
            },
            [self] { return self.isNull() ? Zentei{} : self->simulation().premises(); });
    }
    m_answer->show();
    m_answer->raise();
    m_answer->activateWindow();
}

void FormDigi::premisesReplaced() {
    simulation().setPremises(*m_premises);
    if (!m_answer.isNull()) {
        m_answer->setPremises(simulation().premises());
    }
}

}  // namespace zelbo
