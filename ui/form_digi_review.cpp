// The main window's balance graphs and day review.
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>

#include "day_review.h"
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

void FormDigi::comboTouroku() {
    Combo_Touroku();
}

void FormDigi::Combo_Touroku() {
    QComboBox* combo = m_review->combo();
    combo->clear();
    combo->clearEditText();
    for (const std::string& item : ::zelbo::Combo_Touroku(m_sim.store())) {
        combo->addItem(QString::fromStdString(item));
    }
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

void FormDigi::showReview() {
    m_review->show();
    m_review->raise();
    m_graphs->review()->show();
    m_graphs->review()->raise();
    m_menu->after(MenuEvent::ShowReview);
    m_graphs->review()->Graph_Clear();
    Combo_Touroku();
}

void FormDigi::hideReview() {
    m_review->hide();
    m_graphs->review()->hide();
    m_menu->after(MenuEvent::HideReview);
    m_review->combo()->clear();
    m_review->combo()->clearEditText();
    m_review->list()->clear();
}

void FormDigi::resetReview() {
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
        box.exec();
        return;
    }
    for (const ReviewRow& row : review.rows) {
        m_review->list()->addItem(QString::fromStdString(row.text));
    }
    showReviewGraph(*m_graphs->review(), m_sim.editState(), review, m_sim.zentei().playjikan);
}

}  // namespace zelbo
