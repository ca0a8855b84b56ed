#include "results/zentei_panel.h"

#include <QLabel>
#include <QLineEdit>

#include "results/panel_texts.h"
#include "results/value_panel.h"

namespace zelbo {

ZenteiPanel::ZenteiPanel(QWidget* parent) : PictureBox(parent, "piczentei", kPanelGrey) {
    auto* box = new PictureBox(client(), "Picture3", kWhite, PictureBox::Border::Single);
    QWidget* c = box->client();
    m_title =
        makeTitleLabel(c, "zenteimei(9)", QString::fromStdString(zenteiTitle(kStandardKasidama)));
    const auto& captions = panelCaptions();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const QString idx = QString("(%1)").arg(i);
        QLabel* cap = makeLabel(
            c, "zenteimei" + idx,
            QString::fromUtf8(captions[i].data(), static_cast<qsizetype>(captions[i].size())));
        cap->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_values[i] = makeValueBox(c, "zentei" + idx, cap);
    }
}

void ZenteiPanel::setTexts(const std::array<std::string, 9>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        setValueText(m_values[i], QString::fromStdString(texts[i]));
    }
}

void ZenteiPanel::setBallPrice(float kasidama) {
    const QString title = QString::fromStdString(zenteiTitle(kasidama));
    if (m_title->text() != title) {
        m_title->setText(title);
    }
}

QString ZenteiPanel::title() const {
    return m_title->text();
}

QString ZenteiPanel::text(int i) const {
    return value(i)->text();
}

}  // namespace zelbo
