/*
 * Holds the drawing tools the painters share and the canvas they draw on. A StageCanvas owns a
 * cairo surface and context; painters draw through the context, and Pixels then reads the surface.
 * CelFill and Glow put back the transform and clip they change, but the source colour and line
 * settings of CelFill's outline stay in the context.
 */
#include "stage_canvas.h"

#include "cairo_pixels.h"

#include <algorithm>

Rgb Hex(uint32_t rgb) { return {double(rgb >> 16 & 0xFF) / 255.0, double(rgb >> 8 & 0xFF) / 255.0, double(rgb & 0xFF) / 255.0}; }

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void SetColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void AddStop(cairo_pattern_t* pattern, double offset, Rgb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(pattern, offset, c.r, c.g, c.b, alpha);
}

// Light and shade lean towards a warm and a violet tone instead of plain white and black. A base
// red of 138 becomes about 179 in the light: 138 + 0.35 * (255 - 138).
CelRamp Ramp(Rgb base) {
    const Rgb warmLight = Hex(0xFFD8A8);
    const Rgb duskShade = Hex(0x281838);
    return {Mix(base, warmLight, 0.35), base, Mix(base, duskShade, 0.4), Mix(base, Hex(0x100818), 0.78)};
}

// Runs the path function up to four times, so it must give the same path each time and only add to
// it. A cairo_new_path inside it would drop the rectangle that the shade step needs.
void CelFill(cairo_t* cr, const PathFn& path, const CelRamp& ramp, double shade, double outline) {
    // The outline first, twice as wide, so that the fill covers its inner
    // half: a shape made of overlapping parts gets one outline round the
    // whole, none where the parts overlap.
    if (outline > 0.0) {
        cairo_new_path(cr);
        path(cr);
        cairo_set_line_width(cr, 2.0 * outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, ramp.outline);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    SetColour(cr, ramp.light);
    cairo_paint(cr);
    // The base covers all but a rim on the lit side ...
    const double rim = std::max(1.5, shade * 0.35);
    cairo_save(cr);
    cairo_translate(cr, rim, rim * 0.8);
    cairo_new_path(cr);
    path(cr);
    SetColour(cr, ramp.base);
    cairo_fill(cr);
    cairo_restore(cr);
    // ... and the shade what the shape shifted towards the light leaves bare.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_path(cr);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // Under the even-odd rule, this rectangle with the shifted shape inside it fills what lies
    // outside that shape; the clip keeps only the part within the original outline.
    cairo_rectangle(cr, x1 - 4, y1 - 4, x2 - x1 + 8, y2 - y1 + 8);
    cairo_save(cr);
    cairo_translate(cr, -shade, -shade * 0.6);
    path(cr);
    cairo_restore(cr);
    SetColour(cr, ramp.shade);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
}

void Glow(cairo_t* cr, double x, double y, double radius, Rgb colour, double alpha, double flatten) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, flatten);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, radius);
    AddStop(glow, 0.0, colour, alpha);
    AddStop(glow, 0.35, colour, alpha * 0.45);
    AddStop(glow, 1.0, colour, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0, 0, radius, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

// The state wraps at 32 bits. The low 8 bits, the least random in such a generator, are dropped,
// and the other 24 give a value from 0 up to but not including 1.
double Scatter::Next() {
    m_state = m_state * 1664525u + 1013904223u;
    return double(m_state >> 8) / double(1u << 24);
}

StageCanvas::StageCanvas(const BtlStageLayer& layer) : m_layer(layer) {
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, layer.width, layer.height);
    m_cr = cairo_create(m_surface);
    cairo_translate(m_cr, 0.5 * layer.width, double(layer.groundRow));
}

StageCanvas::~StageCanvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

ImagePixels StageCanvas::Pixels() { return CairoPixels_Straight(m_surface); }
