#pragma once

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

class QPainter;
class QPainterPath;

// Small drawing helpers shared by the pictures of the machine.
namespace zelbo::art::kit {

// Returns dpr when it is a usable device pixel ratio (0.5 .. 8), else 1 with a warning.
qreal sanitizeDpr(qreal dpr);

// A transparent ARGB image of logical size `size` drawn at `dpr` device pixels a pixel.
QImage canvas(QSize size, qreal dpr);

// A lamp: a round glass cover, dark or lit with a soft glow around it.
void drawRoundLamp(QPainter& p, QPointF centre, double radius, QColor colour, bool lit);

// A glow without a body: a radial fade of colour from the centre to radius.
void drawGlow(QPainter& p, QPointF centre, double radius, QColor colour, int alpha);

// A bevelled frame: light on the top-left edge, dark on the bottom-right.
void drawBevel(QPainter& p, const QPainterPath& outer, double width, QColor light, QColor dark);

// Polished metal (gold or chrome) brush along a vertical span.
QBrush metalBrush(double top, double bottom, QColor base);

// A pachinko nail seen from the front: a small silver head with its shadow.
void drawNail(QPainter& p, QPointF at);

// A steel ball centred at c: highlight, board reflection and dark edge.
void drawSteelBall(QPainter& p, QPointF c, double r, double brightness = 1.0);

}  // namespace zelbo::art::kit
