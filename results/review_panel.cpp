#include "review_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "rireki_panel.h"

namespace zelbo {

ReviewPanel::ReviewPanel(QWidget* parent) : PictureBox(parent, "PicRireki2", kPanelGrey) {
    QWidget* c = client();
    m_dayLabel = makeLabel(c, "labelhizuke(7)", "調査日");
    m_dayLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_dayLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label keeps its design font and place; the load does not touch it.
    QFont designFont = m_dayLabel->font();
    designFont.setPointSizeF(9.75);
    m_dayLabel->setFont(designFont);
    m_combo = new QComboBox(c);
    nameControl(m_combo, "ComboRireki");
    setFace(m_combo, kFontPGothic);
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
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
