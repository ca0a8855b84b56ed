#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>
#include <utility>
#include <vector>

#include "engine/digi_state.h"
#include "engine/listener.h"
#include "results/day_review.h"

namespace zelbo {

// Colours of the balance graphs.
inline constexpr QRgb kGraphWhite = 0xFFFFFFFF;
inline constexpr QRgb kGraphBlack = 0xFF000000;
inline constexpr QRgb kGraphBlue = 0xFF0000FF;
inline constexpr QRgb kGraphRed = 0xFFFF0000;

using GraphSegment = std::pair<GraphPoint, GraphPoint>;

// The red per-day line of the block for a day whose slot is `hibetsuSlot`:
// the segments from slot i to slot i + 1 for every i < hibetsuSlot - 1.
std::vector<GraphSegment> perDaySegments(const std::array<float, 31>& hibetsuShushi,
                                         int hibetsuSlot);

// A picture box that keeps what is drawn on it, as the balance graphs
// `picgraph(1)` and `picgraph(2)` do. Lines are painted into a member image
// at the screen's pixel ratio; a paint only copies that image. Points are in
// twips and are divided by the twips per pixel, keeping their fractions.
class GraphBox : public QWidget {
    Q_OBJECT

public:
    explicit GraphBox(QWidget* parent = nullptr);

    // The screen's twips per pixel (15 at 96 dpi, 12 at 120 dpi).
    void setTwipsPerPixel(int x, int y);
    int twipsPerPixelX() const { return m_twipsPerPixelX; }
    int twipsPerPixelY() const { return m_twipsPerPixelY; }

    // A cleared graph: the white field from (0, 0) to (5295, 3135) and the
    // black zero line from (0, 1500) to (5200, 1500).
    void Graph_Clear();

    // One straight line between two points in twips.
    void drawLine(GraphPoint from, GraphPoint to, QRgb colour);

    // The pixel position of a point in twips.
    QPointF toPixels(GraphPoint p) const;

    // What the box holds, at its device pixel ratio.
    const QImage& image() const { return m_image; }
    // The colour at a pixel position of the box (logical pixels).
    QRgb pixelAt(int x, int y) const;

    QSize sizeHint() const override { return {353, 209}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Makes the image cover the widget at its pixel ratio, keeping what it holds.
    void ensureImage();

    QImage m_image;
    int m_twipsPerPixelX = 15;
    int m_twipsPerPixelY = 15;
};

// Today's graph for a new day: cleared, then the red line through slots
// 0 .. hibetsuSlot - 1 of the block.
void graphNewDay(GraphBox& box, const DigiState& s);

// The day-review pen: the last point of the day-review line, in twips. The
// review keeps it; neither Start nor Reset moves it.
struct ReviewPen {
    float historyPenX = 0;
    float historyPenY = 0;
};

// Adds the next blue segment of the review line: from the day-review pen to
// the point of `l` seconds played and a balance of `m` yen; the pen moves on.
void R_Graph_Hyouji(GraphBox& box, ReviewPen& pen, float l, float m, float playjikan);

// The review line of a chosen day: when the day has rows, the day-review pen
// goes to (0, 1500), the graph is cleared and each row adds its segment in
// store order. A day without rows leaves the graph and the pen as they were.
void showReviewGraph(GraphBox& box, ReviewPen& pen, const DayReview& review, float playjikan);

}  // namespace zelbo
