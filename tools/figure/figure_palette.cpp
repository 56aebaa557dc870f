/*
 * Assigns each colour group a run of palette indices, then fills a run from one base colour by
 * leaning it towards a light or shadow tint. Tinting finds its entries through the layout, so the
 * layout has to be laid first.
 */
#include "figure_palette.h"

#include <algorithm>
#include <array>

namespace {

struct Colour {
    double r, g, b;
};

// Lit shades lean towards the warm evening light, shadows towards the dusk
// sky, so that fighters sit in the stage's light.
constexpr Colour kLight{255, 236, 204};
constexpr Colour kShadow{46, 34, 84};
constexpr Colour kEdge{24, 16, 28};
constexpr double kBackShare = 0.7;
constexpr double kOutlineShare = 0.25;

// How far each shade leans from the base: above 0 towards the light, below
// 0 darker, towards the shadow. The base is always the second shade.
constexpr std::array<double, 3> kThreeShades = {0.3, 0.0, -0.32};
constexpr std::array<double, 4> kFourShades = {0.42, 0.0, -0.24, -0.44};

Colour Mix(Colour a, Colour b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Colour Scale(Colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Colour Lean(Colour base, double lean) {
    if (lean >= 0) return Mix(base, kLight, lean);
    // At lean -0.32 the base is scaled to 0.68, then mixed 11.2% towards the shadow colour.
    return Mix(Scale(base, 1.0 + lean), kShadow, -lean * 0.35);
}

void Put(BmpCutPalette* palette, int index, Colour c, uint8_t alpha = 255) {
    uint8_t* entry = &(*palette)[size_t(index) * 4];
    // Adding 0.5 makes the cast round to nearest; the clamp keeps 255.5 from overflowing the byte.
    entry[0] = uint8_t(std::clamp(c.r + 0.5, 0.0, 255.0));
    entry[1] = uint8_t(std::clamp(c.g + 0.5, 0.0, 255.0));
    entry[2] = uint8_t(std::clamp(c.b + 0.5, 0.0, 255.0));
    entry[3] = alpha;
}

}  // namespace

bool FigurePalette_Lay(const Figure& figure, int first, int edgeFirst, FigurePalette* out) {
    *out = FigurePalette{};
    out->edgeFirst = edgeFirst;
    int next = first;
    for (const FigureGroup& group : figure.groups) {
        out->groupFirst.push_back(next);
        out->groupShades.push_back(group.shades);
        // Three shades take 7 indices: 3 near, 3 far-side, 1 outline; four take 9.
        next += 2 * group.shades + 1;
    }
    out->end = next;
    // `next` is one past the last index, so 256 still fits. `out` is filled even on false.
    return next <= 256;
}

void FigurePalette_Tint(const FigurePalette& layout, int group, uint8_t r, uint8_t g, uint8_t b, BmpCutPalette* palette) {
    const Colour base{double(r), double(g), double(b)};
    const int shades = layout.groupShades[size_t(group)];
    for (int shade = 0; shade < shades; ++shade) {
        // Any count but 3 reads the four-shade table, so a count above 4 would overrun it.
        const double lean = shades == 3 ? kThreeShades[size_t(shade)] : kFourShades[size_t(shade)];
        const Colour near = Lean(base, lean);
        Put(palette, layout.Shade(group, shade, false), near);
        // A near red of 200 drops to 140, then to 130.6, stored as 131.
        Put(palette, layout.Shade(group, shade, true), Mix(Scale(near, kBackShare), kShadow, 0.1));
    }
    Put(palette, layout.Outline(group), Scale(base, kOutlineShare));
}

void FigurePalette_Edges(int edgeFirst, BmpCutPalette* palette) {
    for (int i = 0; i < kFigureEdgeCount; ++i) Put(palette, edgeFirst + i, kEdge, kFigureEdgeAlpha[i]);
}
