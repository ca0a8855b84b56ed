#pragma once

#include <QComboBox>

#include "engine/jackpot_record.h"
#include "results/day_review.h"
#include "results/graph_box.h"
#include "widgets/controls.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zelbo {

// The review's day list `ComboRireki`: tells when its items are about to be
// seen (its drop-down list opens, or a key or the wheel moves through them),
// and knows while its drop-down list is open.
class DayCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    bool popupShown() const { return m_popupShown; }
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

signals:
    void itemsWanted();

private:
    bool m_popupShown = false;
};

// The day review `PicRireki2`, lying over today's history: the label
// `labelhizuke(7)` "調査日", the day list `ComboRireki`, the button
// `Command_Disp` "表示", the header `rirekimei2` and the list `rireki2`.
// It lists the days of the history store and shows the rows and the balance
// graph of the day chosen.
class ReviewPanel : public PictureBox {
    Q_OBJECT
public:
    explicit ReviewPanel(QWidget* parent = nullptr);

    QLabel* dayLabel() const { return m_dayLabel; }
    DayCombo* combo() const { return m_combo; }
    QPushButton* showButton() const { return m_show; }
    QListWidget* list() const { return m_list; }

    // The store whose days are listed and the graph a chosen day is drawn
    // on; both outlive the panel. Nothing is listed or drawn before.
    void bind(const HistoryStore& store, GraphBox& graph);

    // Menu e2: the review and its graph come up, the graph cleared and the
    // day list filled afresh with its text empty.
    void showReview();
    // Menu e3: the review and its graph go; the day list, its text and the
    // rows are emptied.
    void hideReview();
    // After Reset: the review and its graph go; the day list and its text
    // are emptied.
    void resetReview();

    // Refills the day list from the store, keeping the text the user typed
    // or picked when asked to, and takes the rows of the days it lists. Never under an open
    // drop-down list: its items would move under the pointer.
    void Combo_Touroku(bool keepText);
    // The store holds other days than the list: the list is refilled, the
    // text kept, when its items are next seen.
    void markDaysStale() { m_comboStale = true; }
    bool daysStale() const { return m_comboStale; }

    // The show button: lists the rows of the day the list's text names and
    // draws them on the review graph, moving the review's pen. A day the
    // list offered, or that the store held when it was typed, shows as it
    // was then, though the store has moved on. Returns false, with the rows
    // emptied, when no day is chosen.
    bool Command_Disp_Click(float playjikan);
    // Where the review line last ended; no hiding or resetting of the review
    // moves it.
    const ReviewPen& pen() const { return m_pen; }

private:
    // Moves the focus out of the review before it is hidden.
    void keepFocusOffRireki();

    QLabel* m_dayLabel;
    DayCombo* m_combo;
    QPushButton* m_show;
    QListWidget* m_list;
    const HistoryStore* m_store = nullptr;
    GraphBox* m_graph = nullptr;
    ReviewPen m_pen;
    // Set when the day list waits for a refill.
    bool m_comboStale = false;
    // The rows of the days offered or typed, as they were then.
    KeptDays m_kept;
};

}  // namespace zelbo
