// Pictures Cairo painted, as the game's pictures: Cairo keeps colour
// premultiplied by alpha, the game's textures want it straight.
#pragma once
#include <cairo.h>

#include "gfx/image_pixels.h"

// The whole ARGB32 surface, straight alpha (fully clear pixels are 0).
ImagePixels CairoPixels_Straight(cairo_surface_t* surface);

// Lettering loads fonts into caches of Cairo's and fontconfig's that would
// outlive every picture: a tool done with its letters hands them back
// (nothing of Cairo's may be alive then).
void CairoText_ReleaseFontCaches();
