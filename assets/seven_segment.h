#pragma once

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <cstdint>

class QPainter;

// Seven-segment digits as the reel strip and the icon draw them.
namespace zelbo::art {

// Segments a..g as bits 0..6: a top, b upper right, c lower right, d bottom,
// e lower left, f upper left, g middle.
enum Segment : int { kSegA, kSegB, kSegC, kSegD, kSegE, kSegF, kSegG, kSegmentCount };

// Returns the lit segments of digit 0..9 (bit s for segment s); 0 for any other value.
std::uint8_t segmentsOf(int digit);

// Returns the outline of segment s of a digit that fills box (slanted to the right).
QPolygonF segmentPolygon(int s, const QRectF& box);

// Returns the centre of segment s of a digit that fills box.
QPointF segmentCentre(int s, const QRectF& box);

// The digit box of one 29 x 44 reel cell whose top is at y.
QRectF reelDigitBox(double cellTop);

struct SegmentColours {
    QColor lit{255, 72, 36};
    QColor hot{255, 214, 170};
    QColor unlit{52, 12, 10};
};

// Draws digit 0..9 into box: unlit segments faintly, lit ones glowing.
void drawSevenSegment(QPainter& p, int digit, const QRectF& box,
                      const SegmentColours& colours = SegmentColours{});

}  // namespace zelbo::art
