#pragma once

class QPainter;

// The machine face and the pictures that lie over it, drawn in the face's
// logical pixels. Used by artwork.cpp; the lamp pictures are the top of the
// face with some lamps lit, so that every lamp picture fits the face exactly.
namespace zelbo::art::detail {

// Lamps lit in a picture: bits 0..2 the rights lamps 1..3, bit 3 the left
// group of mode lamps, bit 4 the right group.
enum LampBits : unsigned {
    kRights1 = 1u << 0,
    kRights2 = 1u << 1,
    kRights3 = 1u << 2,
    kLeftGroup = 1u << 3,
    kRightGroup = 1u << 4,
};

// Returns the lamps lit in mode-lamp picture k (0..5); 0 for any other k.
unsigned lampsOfMode(int k);

// The whole 136 x 178 face with the given lamps lit.
void paintFace(QPainter& p, unsigned litLamps);

// The croon's open wing, 136 x 22, on a transparent ground.
void paintWing(QPainter& p);

}  // namespace zelbo::art::detail
