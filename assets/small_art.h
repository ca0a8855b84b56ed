#pragma once

class QPainter;

// The small pictures: balls, dollar box, status tags and the program icon.
namespace zelbo::art::detail {

// 32 x 32 ball picture: kind 0 plain, 1 resting in a hole.
void paintBall(QPainter& p, int kind);

// 32 x 32 dollar box full of balls.
void paintDollarBox(QPainter& p);

// 32 x 32 status tag i: 0 無制限, 1 ラッキー, 2 規制中.
void paintTag(QPainter& p, int i);

// The icon in a size x size square; small sizes get a simpler picture.
void paintIcon(QPainter& p, int size);

}  // namespace zelbo::art::detail
