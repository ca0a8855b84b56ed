#pragma once

#include <QComboBox>

#include "controls.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zelbo {

// The review's day list `ComboRireki`: tells when its drop-down list closes,
// so that a refill that came while it was open can be made then.
class DayCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    bool popupShown() const { return m_popupShown; }
    void showPopup() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void popupHidden();

private:
    bool m_popupShown = false;
};

// The day review `PicRireki2`, lying over today's history: the label
// `labelhizuke(7)` "調査日", the day list `ComboRireki`, the button
// `Command_Disp` "表示", the header `rirekimei2` and the list `rireki2`.
class ReviewPanel : public PictureBox {
    Q_OBJECT
public:
    explicit ReviewPanel(QWidget* parent = nullptr);

    QLabel* dayLabel() const { return m_dayLabel; }
    DayCombo* combo() const { return m_combo; }
    QPushButton* showButton() const { return m_show; }
    QListWidget* list() const { return m_list; }

private:
    QLabel* m_dayLabel;
    DayCombo* m_combo;
    QPushButton* m_show;
    QListWidget* m_list;
};

}  // namespace zelbo
