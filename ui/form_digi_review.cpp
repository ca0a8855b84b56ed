// The main window's balance graphs and day review.
#include <QMessageBox>

#include "results/day_review.h"
#include "results/graph_box.h"
#include "results/graph_frame.h"
#include "results/review_panel.h"
#include "ui/error_box.h"
#include "ui/form_digi.h"

namespace zelbo {

void FormDigi::showReview() {
    m_run->writeFrame();
    m_review->showReview();
    m_menu->after(MenuEvent::ShowReview);
}

void FormDigi::hideReview() {
    m_run->writeFrame();
    m_review->hideReview();
    m_menu->after(MenuEvent::HideReview);
}

void FormDigi::Command_Disp_Click() {
    m_run->writeFrame();
    if (!m_review->Command_Disp_Click(simulation().premises().playjikan)) {
        QMessageBox box(QMessageBox::NoIcon, kReviewNoDayTitle, kReviewNoDayText, QMessageBox::Ok,
                        this);
        setJapaneseButtons(box);
        box.exec();
    }
}

}  // namespace zelbo
