#include "review_panel.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "rireki_panel.h"

namespace zelbo {

void DayCombo::showPopup() {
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
        emit popupHidden();
    }
    return QComboBox::eventFilter(watched, event);
}

ReviewPanel::ReviewPanel(QWidget* parent) : PictureBox(parent, "PicRireki2", kPanelGrey) {
    QWidget* c = client();
    m_dayLabel = makeLabel(c, "labelhizuke(7)", "調査日");
    m_dayLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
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
    m_dayLabel->setBuddy(m_combo);
    m_show = new QPushButton("表示", c);
    nameControl(m_show, "Command_Disp");
    setFace(m_show, kFontPGothic);
    QLabel* header = makeLabel(c, "rirekimei2", kRirekiHeader);
    header->setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackground(header, kWhite);
    m_list = makeList(c, "rireki2");
    header->setBuddy(m_list);
}

}  // namespace zelbo
