// What the stage's painters share: a Cairo canvas the size of one layer's
// picture with its origin on the stage's centre column at the ground line
// (x to the right, y down, in screen pixels with the camera at rest), the
// dusk colours, a cel-shaded fill and a repeatable random source.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>

#include "stage_layers.h"
#include "gfx/image_pixels.h"

constexpr double kTau = 6.283185307179586;

struct Rgb {
    double r, g, b;
};
// 0xRRGGBB.
Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
void SetColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void AddStop(cairo_pattern_t* pattern, double offset, Rgb c, double alpha = 1.0);

// Four flat shades of one surface, the light from the upper front-left.
struct CelRamp {
    Rgb light, base, shade, outline;
};
// A ramp around a base colour.
CelRamp Ramp(Rgb base);

// Draws a path into the context (without filling it).
using PathFn = std::function<void(cairo_t*)>;
// The path filled with the ramp: a lit rim towards the upper left, the
// base, a shaded band on the far side `shade` pixels wide, and an outline
// (0 width: none).
void CelFill(cairo_t* cr, const PathFn& path, const CelRamp& ramp, double shade, double outline = 2.0);

// A soft round glow: the colour at `alpha` in the middle fading to nothing
// at the radius; squeezed vertically by `flatten`.
void Glow(cairo_t* cr, double x, double y, double radius, Rgb colour, double alpha, double flatten = 1.0);

// A repeatable sequence for scattering details.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    double Next();  // 0..1
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t m_state;
};

class StageCanvas {
public:
    explicit StageCanvas(const BtlStageLayer& layer);
    ~StageCanvas();
    StageCanvas(const StageCanvas&) = delete;
    StageCanvas& operator=(const StageCanvas&) = delete;

    cairo_t* Context() { return m_cr; }
    const BtlStageLayer& Layer() const { return m_layer; }
    // Stage x of the picture's left and right edges, y of its top and bottom.
    double Left() const { return -0.5 * m_layer.width; }
    double Right() const { return 0.5 * m_layer.width; }
    double Top() const { return -double(m_layer.groundRow); }
    double Bottom() const { return double(m_layer.height - m_layer.groundRow); }
    // The picture with straight (not premultiplied) alpha.
    ImagePixels Pixels();

private:
    BtlStageLayer m_layer;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};
