#pragma once

#include <QPointF>
#include <QRectF>

// Where the parts of the machine face lie, in the face's logical pixels
// (136 x 178). The croon animation moves the 32 x 32 ball pictures by their
// top-left corner; the ball itself is drawn around kBallCentre inside its
// picture, so that the rim path and the three holes of the dish come out
// centred on the machine's axis (x = 68, the centre of the reel window).
namespace zelbo::art::geom {

inline constexpr int kFaceWidth = 136;
inline constexpr int kFaceHeight = 178;
inline constexpr double kAxisX = 68.0;

// The reel window and the slot of the jackpot digits above it.
inline constexpr QRectF kReelWindow{24, 50, 88, 46};
inline constexpr QRectF kLuckySlot{48, 19, 36, 12};

// The ball inside its 32 x 32 picture.
inline constexpr QPointF kBallCentre{9.0, 9.0};
inline constexpr double kBallRadius = 6.0;

// Rim path of a ball's top-left corner: centre (59, 138), radii 37 and 15.
// The same ellipse for the ball's centre:
inline constexpr QPointF kRimCentre{59.0 + kBallCentre.x(), 138.0 + kBallCentre.y()};
inline constexpr double kRimRadiusX = 37.0;
inline constexpr double kRimRadiusY = 15.0;

// A ball sinks nine pixels from its entry point; each hole is centred where
// the ball ends. Left hole entered at (40, 126), right at (78, 126), the
// front-centre (winning) hole at (60, 142).
inline constexpr double kSinkDepth = 9.0;
inline constexpr QPointF kHoleLeft{40.0 + kBallCentre.x(), 126.0 + kSinkDepth + kBallCentre.y()};
inline constexpr QPointF kHoleRight{78.0 + kBallCentre.x(), 126.0 + kSinkDepth + kBallCentre.y()};
inline constexpr QPointF kHoleFront{60.0 + kBallCentre.x(), 142.0 + kSinkDepth + kBallCentre.y()};
inline constexpr double kHoleRadiusX = 7.0;
inline constexpr double kHoleRadiusY = 4.6;

// The dish: the bowl around the rim path.
inline constexpr double kDishRadiusX = kRimRadiusX + kBallRadius + 1.0;
inline constexpr double kDishRadiusY = kRimRadiusY + kBallRadius + 1.0;

// The croon's wing picture lies at (0, 110) on the face.
inline constexpr double kWingTop = 110.0;

// The mode lamps, in the 136 x 50 lamp picture (the top of the face).
// Rights lamps 1..3 left to right; the left and right groups of mode lamps.
inline constexpr QPointF kRightsLamps[3] = {{55, 10.5}, {68, 9.5}, {81, 10.5}};
inline constexpr double kRightsLampRadius = 4.2;
inline constexpr QPointF kLeftGroup[3] = {{22.5, 40.0}, {27.5, 29.5}, {35.5, 20.5}};
inline constexpr QPointF kRightGroup[3] = {{113.5, 40.0}, {108.5, 29.5}, {100.5, 20.5}};
inline constexpr double kModeLampRadius = 3.6;

}  // namespace zelbo::art::geom
