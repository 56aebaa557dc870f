// The strokes the common effects are painted from. Light shapes add their
// level (0 to 1) to the light layer, so where two cross they burn brighter;
// a dust puff lays its density over the light layer and marks its lit top
// and shaded underside in the tone masks.
#pragma once
#include <cairo.h>

#include <cstdint>

class EffectCanvas;

// A soft round glow: `level` at the centre, fading out at `radius`.
void EffectShape_Glow(cairo_t* cr, double x, double y, double radius, double level);
// A solid disc.
void EffectShape_Disc(cairo_t* cr, double x, double y, double radius, double level);
// A sharp ray from (x, y) towards `angle` (radians, 0 to the front, y down):
// a thin kite from `from` to `to` along it, widest a quarter of the way,
// bright at its root and dimmer at its tip, in a faint glow of its own.
void EffectShape_Ray(cairo_t* cr, double x, double y, double angle, double from, double to, double width,
                     double level);
// A stroke along the circle around (x, y) from angle a0 to a1 with round
// ends, in a wider, fainter glow.
void EffectShape_Arc(cairo_t* cr, double x, double y, double radius, double a0, double a1, double width,
                     double level);
// A dust puff: a soft-edged ball of the given density, lit from the upper
// front. Its tone marks replace those of the puffs it covers.
void EffectShape_Puff(const EffectCanvas& canvas, double x, double y, double radius, double density);

// Numbers that look random but are the same on every run, so every frame of
// a motion draws the same rays and specks.
struct EffectDice {
    uint32_t state;
    double Next();  // in [0, 1)
};
