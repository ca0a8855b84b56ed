#include "ui/work_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <cmath>

#include "cli/report_format.h"

namespace zelbo {

using namespace analysis;

namespace {

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

std::string yen(double v) {
    return cli::signedYen(v) + " 円";
}

// "+1.23" and "−0.50".
std::string perSpinText(double v) {
    std::string s = v < 0 ? "" : "+";
    s += cli::fixedText(v, 2);
    s += " 円";
    return s;
}

}  // namespace

WorkTexts workTexts(const WorthModel& w, const DigiState& s, float kankin) {
    WorkTexts t;
    const PlayedWork played[2] = {todayWork(s), finishedWork(s)};
    for (std::size_t c = 0; c < 2; ++c) {
        const PlayedWork& p = played[c];
        const WorkFigures f = workFigures(w, p);
        const auto cell = [&](int row) -> std::string& {
            return t.cells[static_cast<std::size_t>(row)][c];
        };
        cell(WorkPanel::kShigoto) = w.given ? yen(f.shigoto) : "—";
        cell(WorkPanel::kResult) = yen(p.result);
        cell(WorkPanel::kYojo) = w.given ? (f.yojo < 0 ? "欠損 " : "余剰 ") + yen(f.yojo) : "—";
        cell(WorkPanel::kHandShare) =
            std::isfinite(f.handShare) ? cli::percentText(f.handShare, 1) : "—";
    }
    t.perSpin = "回転単価 (換金率 " + cli::rateText(kankin) + " 円/個): ";
    t.perSpin +=
        w.given ? "現金 " + perSpinText(w.perSpinCash()) + "・持玉 " + perSpinText(w.perSpinHand())
                : std::string("—");
    return t;
}

WorkPanel::WorkPanel(QWidget* parent) : QGroupBox(QString::fromUtf8("実戦の仕事量"), parent) {
    setObjectName("work");
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(2);
    const char* const heads[] = {"本日", "累計"};
    for (int c = 0; c < 2; ++c) {
        auto* head = new QLabel(QString::fromUtf8(heads[c]), this);
        head->setAlignment(Qt::AlignRight);
        QFont f = head->font();
        f.setBold(true);
        head->setFont(f);
        grid->addWidget(head, 0, c + 1);
    }
    const char* const captions[kRows] = {"仕事量", "収支", "余剰・欠損", "持ち玉比率"};
    const char* const names[kRows] = {"shigoto", "result", "yojo", "handShare"};
    for (int r = 0; r < kRows; ++r) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[r]), this), r + 1, 0);
        for (int c = 0; c < 2; ++c) {
            auto* l = new QLabel(QString::fromUtf8("—"), this);
            l->setObjectName(QString("%1.%2").arg(names[r], c == 0 ? "today" : "total"));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(l, r + 1, c + 1);
            m_cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = l;
        }
    }
    m_perSpin = new QLabel(this);
    m_perSpin->setObjectName("perSpin");
    m_perSpin->setWordWrap(true);
    grid->addWidget(m_perSpin, kRows + 1, 0, 1, 3);
    grid->setColumnStretch(3, 1);
    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &WorkPanel::refresh);
}

void WorkPanel::setSource(StateFn state, PremisesFn premises) {
    m_state = std::move(state);
    m_premises = std::move(premises);
    m_haveModel = false;
    refresh();
    m_timer->start();
}

void WorkPanel::refresh() {
    if (!m_state || !m_premises) {
        return;
    }
    const DigiState* s = m_state();
    if (s == nullptr) {
        return;
    }
    const Zentei z = m_premises();
    if (!m_haveModel || !(z == m_modelPremises)) {
        m_worth = worthModel(z, z.kankin);
        m_modelPremises = z;
        m_haveModel = true;
    }
    const WorkTexts t = workTexts(m_worth, *s, z.kankin);
    for (std::size_t r = 0; r < kRows; ++r) {
        for (std::size_t c = 0; c < 2; ++c) {
            const QString text = qs(t.cells[r][c]);
            if (m_cells[r][c]->text() != text) {  // an unchanged label tells no one
                m_cells[r][c]->setText(text);
            }
        }
    }
    if (m_perSpin->text() != qs(t.perSpin)) {
        m_perSpin->setText(qs(t.perSpin));
    }
}

QLabel* WorkPanel::cell(int row, int column) const {
    if (row < 0 || row >= kRows || column < 0 || column > 1) {
        return nullptr;
    }
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

}  // namespace zelbo
