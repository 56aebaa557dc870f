// A picture of a common effect while it is painted: Cairo coverage masks the
// size of the picture, turned into palette indices of one ramp at the end.
// The light layer holds how bright (or, for dust, how dense) each pixel is;
// the two tone masks pick the lit and the shaded tone of the dust ramp.
#pragma once
#include <cairo.h>

#include "effect_palette.h"
#include "picture_cuts.h"

class EffectCanvas {
public:
    // A picture of width x height pixels whose foot point (the point the
    // effect is placed at) lies at (originX, originY) inside it.
    EffectCanvas(int width, int height, int originX, int originY);
    ~EffectCanvas();
    EffectCanvas(const EffectCanvas&) = delete;
    EffectCanvas& operator=(const EffectCanvas&) = delete;

    // The drawing context of the light layer (kToneMid) or of a tone mask:
    // its origin at the foot point, x to the front of the effect, y down.
    // Only the alpha of what is painted counts.
    cairo_t* Layer(EffectTone tone = kToneMid) const { return m_layers[tone].context; }

    // The picture in the ramp's indices: a pixel's level picks its step, and
    // the tone whose mask covers it at least half picks its tone (lit before
    // shade).
    IndexPicture ToPicture(EffectRamp ramp) const;

private:
    struct Mask {
        cairo_surface_t* surface = nullptr;
        cairo_t* context = nullptr;
    };
    int m_width, m_height, m_originX, m_originY;
    Mask m_layers[kToneCount];
};
