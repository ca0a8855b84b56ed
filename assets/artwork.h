#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures of the machine. Sizes are logical pixels; each
// picture is drawn at size x dpr device pixels and carries that device pixel
// ratio, so it stays sharp on a high-density screen. A ratio outside 0.5..8
// is drawn at 1; an index outside its range gives a null pixmap (both with a
// warning on the console).
namespace zelbo::art {

// 136 x 178: the machine face: green board, the frame of the reel window in
// the upper half, the croon dish with its left, right and front-centre holes.
QPixmap face(qreal dpr);

// 29 x 484: the seven-segment digits 0..9 and 0 again, 44 pixels a cell.
QPixmap reelStrip(qreal dpr);

// 136 x 50, k = 0..5: the top of the face with the mode lamps of picture k:
// 0 all dark, 1/3/5 the lamp of the first/second/third rights, 2 the left
// group (high mode 1), 4 the right group (high mode 2).
QPixmap modeLamp(int k, qreal dpr);

// 136 x 22: the croon's open wing, transparent around it.
QPixmap wing(qreal dpr);

// 32 x 32: kind 0 the plain ball, 1 the ball resting in a hole; transparent
// around the ball.
QPixmap ball(int kind, qreal dpr);

// 32 x 32: a dollar box full of balls; the box fills the lowest 12 rows and
// the heap of balls the 8 rows above, so that boxes stacked 12 pixels apart
// stand on one another.
QPixmap dollarBox(qreal dpr);

// 32 x 32: the status tags: 0 無制限, 1 ラッキー, 2 規制中.
QPixmap tag(int i, qreal dpr);

// The program's icon in sizes from 16 to 256 pixels.
QIcon programIcon();

}  // namespace zelbo::art
