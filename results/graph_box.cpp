#include "results/graph_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "engine/graph_math.h"

namespace zelbo {

std::vector<GraphSegment> perDaySegments(const std::array<float, 31>& hibetsuShushi,
                                         int hibetsuSlot) {
    std::vector<GraphSegment> segments;
    // Slots run 1..30, so at most 29 segments join slots 0..29.
    const int last = std::min(hibetsuSlot - 1, 30);
    for (int i = 0; i < last; ++i) {
        segments.emplace_back(perDayPoint(i, hibetsuShushi[static_cast<std::size_t>(i)]),
                              perDayPoint(i + 1, hibetsuShushi[static_cast<std::size_t>(i + 1)]));
    }
    return segments;
}

GraphBox::GraphBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    ensureImage();
}

void GraphBox::setTwipsPerPixel(int x, int y) {
    // A screen never reports less than one twip per pixel; keep the division sound.
    m_twipsPerPixelX = std::max(1, x);
    m_twipsPerPixelY = std::max(1, y);
}

QPointF GraphBox::toPixels(GraphPoint p) const {
    return {static_cast<double>(p.x) / m_twipsPerPixelX,
            static_cast<double>(p.y) / m_twipsPerPixelY};
}

void GraphBox::Graph_Clear() {
    ensureImage();
    {
        QPainter painter(&m_image);
        const QRectF field(QPointF(0, 0),
                           toPixels(GraphPoint{static_cast<float>(kGraphFieldWidth),
                                               static_cast<float>(kGraphFieldHeight)}));
        painter.fillRect(field, QColor::fromRgb(kGraphWhite));
    }
    drawLine(GraphPoint{0, static_cast<float>(kGraphZeroY)},
             GraphPoint{static_cast<float>(kGraphDayWidth), static_cast<float>(kGraphZeroY)},
             kGraphBlack);
    update();
}

void GraphBox::drawLine(GraphPoint from, GraphPoint to, QRgb colour) {
    ensureImage();
    const QPointF a = toPixels(from);
    const QPointF b = toPixels(to);
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) ||
        !std::isfinite(b.y())) {
        return;  // a point without a place on the screen draws nothing
    }
    QPainter painter(&m_image);
    painter.setPen(QPen(QColor::fromRgb(colour), 1.0, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(QLineF(a, b));
    painter.end();
    const QRectF dirty = QRectF(a, b).normalized().adjusted(-2, -2, 2, 2);
    if (dirty.intersects(QRectF(rect()))) {
        update(dirty.intersected(QRectF(rect())).toAlignedRect());
    }
}

QRgb GraphBox::pixelAt(int x, int y) const {
    const double ratio = m_image.devicePixelRatio();
    const QPoint p(static_cast<int>(std::floor((x + 0.5) * ratio)),
                   static_cast<int>(std::floor((y + 0.5) * ratio)));
    if (!m_image.valid(p)) {
        return 0;
    }
    return m_image.pixel(p);
}

void GraphBox::ensureImage() {
    const double ratio = devicePixelRatioF();
    const QSize logical = size().expandedTo(QSize(1, 1));
    const QSize wanted(static_cast<int>(std::ceil(logical.width() * ratio)),
                       static_cast<int>(std::ceil(logical.height() * ratio)));
    if (!m_image.isNull() && m_image.devicePixelRatio() == ratio && m_image.size() == wanted) {
        return;
    }
    // The image is exactly the box: what falls outside it is not kept, as on
    // a picture box.
    QImage resized(wanted, QImage::Format_RGB32);
    resized.setDevicePixelRatio(ratio);
    resized.fill(QColor::fromRgb(kGraphWhite));
    if (!m_image.isNull()) {
        // A box that is resized or changes screens keeps what was drawn on it.
        QPainter painter(&resized);
        painter.drawImage(QPointF(0, 0), m_image);
    }
    m_image = resized;
}

void GraphBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor::fromRgb(kGraphWhite));
    painter.drawImage(QPointF(0, 0), m_image);
}

void GraphBox::resizeEvent(QResizeEvent* event) {
    ensureImage();
    QWidget::resizeEvent(event);
}

void graphNewDay(GraphBox& box, const DigiState& s) {
    box.Graph_Clear();
    for (const auto& [from, to] : perDaySegments(s.hibetsuShushi, s.hibetsuSlot)) {
        box.drawLine(from, to, kGraphRed);
    }
}

void R_Graph_Hyouji(GraphBox& box, ReviewPen& pen, float l, float m, float playjikan) {
    const GraphPoint to = balancePoint(l, m, playjikan);
    box.drawLine(GraphPoint{pen.historyPenX, pen.historyPenY}, to, kGraphBlue);
    pen.historyPenX = to.x;
    pen.historyPenY = to.y;
}

void showReviewGraph(GraphBox& box, ReviewPen& pen, const DayReview& review, float playjikan) {
    bool first = true;
    for (const ReviewRow& row : review.rows) {
        if (first) {
            pen.historyPenX = 0;
            pen.historyPenY = static_cast<float>(kGraphZeroY);
            box.Graph_Clear();
            first = false;
        }
        R_Graph_Hyouji(box, pen, row.playSec, row.shushi, playjikan);
    }
}

}  // namespace zelbo
