// The answer window's kept answer (固定): a second column that sets the
// answer kept beside the answer to new premises, with their differences.
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/answer_window.h"

namespace zelbo {

namespace {

constexpr const char* kPin = "固定(&F)";
constexpr const char* kUnpin = "固定解除(&F)";

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

void AnswerWindow::buildPinned(QBoxLayout* columns) {
    m_pin = new QPushButton(QString::fromUtf8(kPin), this);
    m_pin->setObjectName("pin");
    m_pin->setCheckable(true);
    m_pin->setEnabled(false);
    connect(m_pin, &QPushButton::toggled, this, &AnswerWindow::setPinned);

    m_pinPanel = new QGroupBox(QString::fromUtf8("固定した答え"), this);
    m_pinPanel->setObjectName("pinned");
    auto* layout = new QVBoxLayout(m_pinPanel);
    m_pinPremises = new QLabel(m_pinPanel);
    m_pinPremises->setObjectName("pinned.premises");
    m_pinPremises->setWordWrap(true);
    layout->addWidget(m_pinPremises);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setColumnStretch(2, 1);
    const char* const names[] = {"pinned.day",      "pinned.hourly",  "pinned.border",
                                 "pinned.bankroll", "pinned.n0Hours", "pinned.n0Days"};
    for (std::size_t i = 0; i < m_pinFigures.size(); ++i) {
        m_pinFigures[i] = addFigure(grid, static_cast<int>(i), names[i]);
    }
    layout->addLayout(grid);

    auto* diff = new QGroupBox(QString::fromUtf8("差 (今の前提 − 固定した前提)"), m_pinPanel);
    m_diffGrid = new QGridLayout(diff);
    m_diffGrid->setHorizontalSpacing(14);
    m_diffGrid->setVerticalSpacing(2);
    const char* const heads[] = {"換金率 (円/個)", "ボーダーの差", "時給の差"};
    for (int c = 0; c < 3; ++c) {
        auto* head = new QLabel(QString::fromUtf8(heads[c]), diff);
        head->setAlignment(c == 0 ? Qt::AlignLeft : Qt::AlignRight);
        QFont f = head->font();
        f.setBold(true);
        head->setFont(f);
        m_diffGrid->addWidget(head, 0, c);
    }
    layout->addWidget(diff);
    layout->addStretch(1);
    columns->addWidget(m_pinPanel);
    m_pinPanel->hide();
}

void AnswerWindow::setPinned(bool on) {
    m_pin->setText(QString::fromUtf8(on ? kUnpin : kPin));
    m_pinned = on ? m_final : nullptr;
    if (!on) {
        m_pin->setEnabled(m_final != nullptr);
    }
    if (m_shown) {
        showTexts(answerTexts(*m_shown, m_shown == m_final));
    }
    showPinned();
}

void AnswerWindow::showPinned() {
    const bool beside = m_pinned && m_shown && m_shown != m_pinned;
    // Beside a kept answer the window has no room for the run's block.
    m_work->setVisible(!beside);
    if (!beside) {
        m_pinPanel->hide();
        adjustSize();
        return;
    }
    const AnswerTexts kept = answerTexts(*m_pinned, true);
    m_pinPremises->setText(QString::fromUtf8("前提: ") + qs(kept.premises));
    const AnswerFigure* figures[] = {&kept.day,      &kept.hourly,  &kept.border,
                                     &kept.bankroll, &kept.n0Hours, &kept.n0Days};
    for (std::size_t i = 0; i < m_pinFigures.size(); ++i) {
        m_pinFigures[i].caption->setText(qs(figures[i]->caption));
        m_pinFigures[i].value->setText(qs(figures[i]->value));
        m_pinFigures[i].value->setFont(m_pinFigures[i].caption->font());
        // Values only: the kept column stays narrow enough to stand beside.
        m_pinFigures[i].interval->hide();
    }
    const AnswerDiff diff = answerDiff(*m_shown, *m_pinned);
    std::vector<AnswerDiffRow> rows{diff.premises};
    rows.insert(rows.end(), diff.rates.begin(), diff.rates.end());
    for (std::size_t r = m_diffCells.size(); r < rows.size(); ++r) {
        std::array<QLabel*, 3> cells{};
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QLabel(m_diffGrid->parentWidget());
            cell->setObjectName(QString("diff%1.%2").arg(r).arg(c));
            cell->setAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter)
                                      : (Qt::AlignRight | Qt::AlignVCenter));
            cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
            m_diffGrid->addWidget(cell, static_cast<int>(r) + 1, c);
            cells[static_cast<std::size_t>(c)] = cell;
        }
        m_diffCells.push_back(cells);
    }
    for (std::size_t r = 0; r < m_diffCells.size(); ++r) {
        const bool shown = r < rows.size();
        const AnswerDiffRow row = shown ? rows[r] : AnswerDiffRow{};
        const std::string texts[] = {row.rate, row.border, row.hourly};
        for (std::size_t c = 0; c < 3; ++c) {
            m_diffCells[r][c]->setText(qs(texts[c]));
            QFont f = m_diffCells[r][c]->font();
            f.setBold(r == 0);  // the premises' own rates
            m_diffCells[r][c]->setFont(f);
            m_diffCells[r][c]->setVisible(shown);
        }
    }
    m_pinPanel->show();
    adjustSize();
    keepOnScreen();
}

void AnswerWindow::keepOnScreen() {
    const QScreen* s = screen();
    if (s == nullptr) {
        return;
    }
    const QRect room = s->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveRight(std::min(frame.right(), room.right()));
    frame.moveLeft(std::max(frame.left(), room.left()));
    frame.moveBottom(std::min(frame.bottom(), room.bottom()));
    frame.moveTop(std::max(frame.top(), room.top()));
    move(frame.topLeft());
}

}  // namespace zelbo
