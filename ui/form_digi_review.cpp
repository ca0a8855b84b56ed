// The main window's balance graphs and day review.
#include <QMessageBox>

#include "results/day_review.h"
#include "results/graph_box.h"
#include "results/graph_frame.h"
#include "results/review_panel.h"
#include "ui/error_box.h"
#include "ui/form_digi.h"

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

// A day end leaves the day list to be refilled when it is next looked at;
// what the user has typed or picked stays.
void FormDigi::storeDaysChanged() {
    m_review->markDaysStale();
}

void FormDigi::showReview() {
    writeFrame();
    m_review->showReview();
    m_menu->after(MenuEvent::ShowReview);
}

void FormDigi::hideReview() {
    writeFrame();
    m_review->hideReview();
    m_menu->after(MenuEvent::HideReview);
}

void FormDigi::Command_Disp_Click() {
    writeFrame();
    if (!m_review->Command_Disp_Click(m_sim.premises().playjikan)) {
        QMessageBox box(QMessageBox::NoIcon, kReviewNoDayTitle, kReviewNoDayText, QMessageBox::Ok,
                        this);
        setJapaneseButtons(box);
        box.exec();
    }
}

}  // namespace zelbo
