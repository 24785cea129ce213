// The colour tables of the recoloured pictures, and the game's integer HSB recolouring,
// so that icons and review sheets show exactly the colours the game will make.
#pragma once

#include <array>

#include "Art.h"

namespace assetgen {

struct Hsb {
    int hue, saturation, brightness;
};

// lip0..lip12: 0..7 recolour the "_0" base, 8..12 the "_1" base.
const std::array<Hsb, 13>& lipTable();
// fro0..fro22: 0..14 recolour cake%d_0, 15..22 cake%d_1.
const std::array<Hsb, 23>& frostingTable();
// color0..color19: 0..9 recolour color%d_1 with all three, 10..19 color%d_11 by hue only.
const std::array<Hsb, 20>& cardTable();

Rgb lipBase(int set);       // set 0 or 1
Rgb frostingBase(int set);  // set 0 or 1
Rgb cardBase(int set);      // set 0 (color%d_1) or 1 (color%d_11)

// The colour the game makes of lip / frosting / card colour i (base recoloured).
Rgb lipColour(int i);
Rgb frostingColour(int i);
Rgb cardColour(int i);

// The cream of face mask i (0..6): its picture, its jar in the list and the mask brush's tip.
Rgb maskTone(int i);

// One RGBA pixel through the game's arithmetic (straight alpha).
void recolourPixel(int& r, int& g, int& b, int a, Hsb shift);
// A whole cairo surface (premultiplied), in place.
void recolourSurface(cairo_surface_t* s, Hsb shift);

}  // namespace assetgen
