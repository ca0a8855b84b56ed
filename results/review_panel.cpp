#include "results/review_panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "results/day_review.h"
#include "results/graph_box.h"
#include "results/rireki_panel.h"

namespace zelbo {

void DayCombo::showPopup() {
    emit itemsWanted();
    fitPopupToItems(this);
    // However the list closes (a pick, Escape, a click elsewhere), its
    // window is hidden.
    view()->window()->installEventFilter(this);
    m_popupShown = true;
    QComboBox::showPopup();
}

bool DayCombo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == view()->window() && m_popupShown) {
        m_popupShown = false;
    }
    // A key typed into the edit field may move through the items or
    // complete the text from them.
    if (event->type() == QEvent::KeyPress && watched == lineEdit()) {
        emit itemsWanted();
    }
    return QComboBox::eventFilter(watched, event);
}

void DayCombo::keyPressEvent(QKeyEvent* event) {
    emit itemsWanted();
    QComboBox::keyPressEvent(event);
}

void DayCombo::wheelEvent(QWheelEvent* event) {
    emit itemsWanted();
    QComboBox::wheelEvent(event);
}

ReviewPanel::ReviewPanel(QWidget* parent) : PictureBox(parent, "PicRireki2", kPanelGrey) {
    QWidget* c = client();
    m_dayLabel = makeLabel(c, "labelhizuke(7)", "調査日");
    setSingleBorder(m_dayLabel);
    m_dayLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label keeps its design font and place; the load does not touch it.
    QFont designFont = m_dayLabel->font();
    designFont.setPointSizeF(9.75);
    m_dayLabel->setFont(designFont);
    m_combo = new DayCombo(c);
    nameControl(m_combo, "ComboRireki");
    setFace(m_combo, kFontPGothic);
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // The day list and its edit field are white on the grey panel.
    setWhiteBase(m_combo);
    slimDropButton(m_combo);
    m_combo->lineEdit()->installEventFilter(m_combo);
    m_dayLabel->setBuddy(m_combo);
    m_show = new QPushButton("表示", c);
    nameControl(m_show, "Command_Disp");
    setFace(m_show, kFontPGothic);
    QLabel* header = makeLabel(c, "rirekimei2", kRirekiHeader);
    setSingleBorder(header);
    setBackground(header, kWhite);
    m_list = makeList(c, "rireki2");
    header->setBuddy(m_list);
    // The day list is refilled only when its items are about to be seen,
    // not at every day end.
    connect(m_combo, &DayCombo::itemsWanted, this, [this] {
        if (m_comboStale) {
            Combo_Touroku(true);
        }
    });
    // A day typed or picked is taken as the store holds it now.
    connect(m_combo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (m_store != nullptr && !text.isEmpty()) {
            keepTypedDay(*m_store, text.toStdString(), m_kept);
        }
    });
}

void ReviewPanel::bind(const HistoryStore& store, GraphBox& graph) {
    m_store = &store;
    m_graph = &graph;
}

void ReviewPanel::Combo_Touroku(bool keepText) {
    if (m_store == nullptr) {
        return;
    }
    if (m_combo->popupShown()) {
        m_comboStale = true;
        return;
    }
    m_comboStale = false;
    const QString kept = keepText ? m_combo->currentText() : QString();
    // The rows of the days listed; the day chosen keeps what it had when
    // the store no longer holds as much of it.
    KeptDays days = keepStoreDays(*m_store);
    if (const std::optional<float> chosen = reviewDayOf(kept.toStdString())) {
        const auto old = m_kept.find(static_cast<double>(*chosen));
        if (old != m_kept.end() && old->second.size() > days[static_cast<double>(*chosen)].size()) {
            days[old->first] = std::move(old->second);
        }
    }
    m_kept = std::move(days);
    QStringList items;
    for (const std::string& item : dayListItems(*m_store)) {
        items << QString::fromStdString(item);
    }
    QStringList old;
    for (int i = 0; i < m_combo->count(); ++i) {
        old << m_combo->itemText(i);
    }
    if (old != items) {
        // A day end mostly adds one day at the end: the rows before it and
        // the edit field are left alone.
        const bool grows = keepText && old.size() < items.size() &&
                           std::equal(old.begin(), old.end(), items.begin());
        if (grows) {
            m_combo->addItems(items.mid(old.size()));
        } else {
            m_combo->clear();
            m_combo->addItems(items);
        }
        fitPopupToItems(m_combo);
    }
    if (m_combo->currentText() != kept || m_combo->currentIndex() != m_combo->findText(kept)) {
        m_combo->setCurrentIndex(kept.isEmpty() ? -1 : m_combo->findText(kept));
        if (m_combo->currentText() != kept) {
            m_combo->setEditText(kept);
        }
    }
}

void ReviewPanel::showReview() {
    show();
    raise();
    if (m_graph != nullptr) {
        m_graph->show();
        m_graph->raise();
        m_graph->Graph_Clear();
    }
    Combo_Touroku(false);
}

void ReviewPanel::hideReview() {
    resetReview();
    m_list->clear();
}

// Hidden with its graph and an empty day list; the day's rows stay.
void ReviewPanel::resetReview() {
    keepFocusOffRireki();
    hide();
    if (m_graph != nullptr) {
        m_graph->hide();
    }
    m_combo->clear();
    m_combo->clearEditText();
    m_kept.clear();
}

// The focus leaves the review for the window's client area that holds it:
// passed on down the tab chain it would land on today's list, which then
// marks its first row as chosen.
void ReviewPanel::keepFocusOffRireki() {
    if (isAncestorOf(QApplication::focusWidget()) && parentWidget() != nullptr) {
        parentWidget()->setFocus(Qt::OtherFocusReason);
    }
}

bool ReviewPanel::Command_Disp_Click(float playjikan) {
    m_list->clear();
    if (m_store == nullptr) {
        return true;
    }
    const DayReview review = findReviewDay(*m_store, m_combo->currentText().toStdString(), &m_kept);
    if (review.noDay) {
        return false;
    }
    for (const ReviewRow& row : review.rows) {
        m_list->addItem(QString::fromStdString(row.text));
    }
    if (m_graph != nullptr) {
        showReviewGraph(*m_graph, m_pen, review, playjikan);
    }
    return true;
}

}  // namespace zelbo
