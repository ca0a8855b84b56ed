// The main window's balance graphs and day review.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <algorithm>

#include "day_review.h"
#include "error_box.h"
#include "form_digi.h"
#include "graph_box.h"
#include "graph_frame.h"
#include "review_panel.h"

namespace zelbo {

void FormDigi::graphSegment(GraphPoint from, GraphPoint to) {
    m_graphs->today()->drawLine(from, to, kGraphBlue);
}

void FormDigi::graphNewDay(const DigiState& s) {
    ::zelbo::graphNewDay(*m_graphs->today(), s);
}

void FormDigi::graphClear() {
    m_graphs->today()->Graph_Clear();
}

// A day end refills the day list; what the user has typed or picked stays.
void FormDigi::comboTouroku() {
    Combo_Touroku(true);
}

void FormDigi::Combo_Touroku(bool keepText) {
    DayCombo* combo = m_review->combo();
    // Never under an open drop-down list: its items would move under the
    // pointer. The list is refilled when it closes.
    if (combo->popupShown()) {
        m_comboStale = true;
        return;
    }
    m_comboStale = false;
    const QString kept = keepText ? combo->currentText() : QString();
    QStringList items;
    for (const std::string& item : ::zelbo::Combo_Touroku(m_sim.store())) {
        items << QString::fromStdString(item);
    }
    QStringList old;
    for (int i = 0; i < combo->count(); ++i) {
        old << combo->itemText(i);
    }
    if (old != items) {
        // A day end mostly adds one day at the end: the rows before it and
        // the edit field are left alone.
        const bool grows = keepText && old.size() < items.size() &&
                           std::equal(old.begin(), old.end(), items.begin());
        if (grows) {
            combo->addItems(items.mid(old.size()));
        } else {
            combo->clear();
            combo->addItems(items);
        }
        fitPopupToItems(combo);
    }
    if (combo->currentText() != kept || combo->currentIndex() != combo->findText(kept)) {
        combo->setCurrentIndex(kept.isEmpty() ? -1 : combo->findText(kept));
        if (combo->currentText() != kept) {
            combo->setEditText(kept);
        }
    }
}

void FormDigi::showReview() {
    m_review->show();
    m_review->raise();
    m_graphs->review()->show();
    m_graphs->review()->raise();
    m_menu->after(MenuEvent::ShowReview);
    m_graphs->review()->Graph_Clear();
    Combo_Touroku(false);
}

void FormDigi::hideReview() {
    keepFocusOffRireki();
    m_review->hide();
    m_graphs->review()->hide();
    m_menu->after(MenuEvent::HideReview);
    m_review->combo()->clear();
    m_review->combo()->clearEditText();
    m_review->list()->clear();
}

// The focus leaves the review for the window itself: passed on down the tab
// chain it would land on today's list, which then marks its first row as
// chosen.
void FormDigi::keepFocusOffRireki() {
    if (m_review->isAncestorOf(QApplication::focusWidget())) {
        m_client->setFocus(Qt::OtherFocusReason);
    }
}

void FormDigi::resetReview() {
    keepFocusOffRireki();
    m_review->hide();
    m_graphs->review()->hide();
    m_review->combo()->clear();
    m_review->combo()->clearEditText();
}

void FormDigi::Command_Disp_Click() {
    m_review->list()->clear();
    const DayReview review =
        findReviewDay(m_sim.store(), m_review->combo()->currentText().toStdString());
    if (review.noDay) {
        QMessageBox box(QMessageBox::NoIcon, kReviewNoDayTitle, kReviewNoDayText, QMessageBox::Ok,
                        this);
        setJapaneseButtons(box);
        box.exec();
        return;
    }
    for (const ReviewRow& row : review.rows) {
        m_review->list()->addItem(QString::fromStdString(row.text));
    }
    showReviewGraph(*m_graphs->review(), m_sim.editState(), review, m_sim.zentei().playjikan);
}

}  // namespace zelbo
