#pragma once

#include "controls.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zelbo {

// The day review `PicRireki2`, lying over today's history: the label
// `labelhizuke(7)` "調査日", the day list `ComboRireki`, the button
// `Command_Disp` "表示", the header `rirekimei2` and the list `rireki2`.
class ReviewPanel : public PictureBox {
    Q_OBJECT
public:
    explicit ReviewPanel(QWidget* parent = nullptr);

    QLabel* dayLabel() const { return m_dayLabel; }
    QComboBox* combo() const { return m_combo; }
    QPushButton* showButton() const { return m_show; }
    QListWidget* list() const { return m_list; }

private:
    QLabel* m_dayLabel;
    QComboBox* m_combo;
    QPushButton* m_show;
    QListWidget* m_list;
};

}  // namespace zelbo
