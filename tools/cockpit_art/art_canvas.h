// A Cairo picture the cockpit pieces are painted on, with the cel-shading
// helpers they share: colour ramps of flat shades, shapes with a dark
// outline, and the picture handed back as straight-alpha ARGB pixels.
#pragma once
#include <cairo.h>

#include <cstdint>

#include "gfx/image_pixels.h"

// The flat shades of one surface, from its outline to its shine.
struct ArtRamp {
    uint32_t ink, dark, base, light, shine;
};

// The ramp of a base colour: the shadow leans to violet (the dusk sky), the
// light to warm white.
ArtRamp Art_Ramp(uint32_t base);
// a + (b - a) * k per channel, alpha included.
uint32_t Art_Mix(uint32_t a, uint32_t b, double k);
uint32_t Art_WithAlpha(uint32_t colour, double alpha);

class ArtCanvas {
public:
    ArtCanvas(int32_t width, int32_t height);
    ~ArtCanvas();
    ArtCanvas(const ArtCanvas&) = delete;
    ArtCanvas& operator=(const ArtCanvas&) = delete;

    cairo_t* Cr() const { return cr_; }
    // The picture, unpremultiplied.
    ImagePixels Pixels() const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void Art_SetColour(cairo_t* cr, uint32_t argb);
// A rectangle path with rounded corners.
void Art_RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed path through the points, each corner rounded by up to r.
void Art_RoundedPolygon(cairo_t* cr, const double* xy, int32_t points, double r);
// Fills the current path (kept) with the ramp's base, the band above
// lightY in its light shade, the band below darkY in its dark shade, and
// outlines it in ink lineWidth wide (half of it outside the shape).
void Art_CelFill(cairo_t* cr, const ArtRamp& ramp, double lightY, double darkY, double lineWidth);
// Strokes the current path as a rim in the ramp: its ink `inkWidth` wide,
// its base over that `baseWidth` wide and, when `shineWidth` is above 0, a
// line of its shine in the middle; the path is used up.
void Art_StrokeRim(cairo_t* cr, const ArtRamp& ramp, double inkWidth, double baseWidth, double shineWidth);
// Mirrors what is painted next across the middle of the cell that starts at
// x and is width wide (the caller saves and restores the state around it).
void Art_MirrorCell(cairo_t* cr, double x, double width);
