#pragma once

#include <array>
#include <string>

#include "engine/premise_table.h"
#include "widgets/controls.h"

class QLabel;
class QLineEdit;

namespace zelbo {

// The premises panel `piczentei`: the white box `Picture3` with the header
// `zenteimei(9)` "（前　　提）" and nine rows of caption `zenteimei(i)` and
// value `zentei(i)`, the captions those of the premises table. Empty until
// the first Start. The header names a ball price other than the standard.
class ZenteiPanel : public PictureBox {
    Q_OBJECT
public:
    explicit ZenteiPanel(QWidget* parent = nullptr);

    void setTexts(const std::array<std::string, 9>& texts);
    // The header for premises played at `kasidama` yen a ball.
    void setBallPrice(float kasidama);
    QString title() const;
    QString text(int i) const;
    QLineEdit* value(int i) const { return m_values[static_cast<std::size_t>(i)]; }

private:
    QLabel* m_title = nullptr;
    std::array<QLineEdit*, kPanelRows> m_values{};
};

}  // namespace zelbo
