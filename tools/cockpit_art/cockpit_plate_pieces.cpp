#include <cmath>

#include "art_canvas.h"
#include "cockpit_sheets.h"

namespace {

constexpr double kPlateW = 512.0, kPlateH = 176.0;
constexpr double kCorner = 18.0;
constexpr uint32_t kDusk = 0xFF2A2F52u;
constexpr uint32_t kGold = 0xFFE8B04Au;
constexpr uint32_t kTeal = 0xFF3FA7B8u;

// The card's shape, a little inside the picture so the outline fits.
void CardPath(cairo_t* cr, double inset) {
    Art_RoundedRect(cr, inset, inset, kPlateW - 2.0 * inset, kPlateH - 2.0 * inset, kCorner);
}

// The base: the card in dusk blue, darker towards its foot.
void PaintBase(cairo_t* cr) {
    cairo_pattern_t* fall = cairo_pattern_create_linear(0.0, 0.0, 0.0, kPlateH);
    cairo_pattern_add_color_stop_rgba(fall, 0.0, 0.23, 0.26, 0.42, 0.92);
    cairo_pattern_add_color_stop_rgba(fall, 1.0, 0.08, 0.09, 0.17, 0.92);
    CardPath(cr, 4.0);
    cairo_set_source(cr, fall);
    cairo_fill(cr);
    cairo_pattern_destroy(fall);
}

// The panel: a pale band behind the name and the record lines.
void PaintPanel(cairo_t* cr) {
    Art_SetColour(cr, Art_WithAlpha(Art_Ramp(kDusk).light, 0.55));
    Art_RoundedRect(cr, 150.0, 52.0, 340.0, 92.0, 10.0);
    cairo_fill(cr);
}

// The character part: an emblem at the card's left, a shield with a star.
void PaintCharaEmblem(cairo_t* cr) {
    const double shield[] = {30.0, 34.0, 130.0, 34.0, 130.0, 100.0, 80.0, 146.0, 30.0, 100.0};
    Art_RoundedPolygon(cr, shield, 5, 8.0);
    Art_CelFill(cr, Art_Ramp(kTeal), 60.0, 110.0, 3.0);
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2.0 + i * M_PI / 5.0;
        const double r = i % 2 == 0 ? 28.0 : 12.0;
        const double x = 80.0 + r * std::cos(angle), y = 82.0 + r * std::sin(angle);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    Art_CelFill(cr, Art_Ramp(kGold), 74.0, 94.0, 2.0);
}

// The frame: a gold outline round the card.
void PaintFrame(cairo_t* cr) {
    CardPath(cr, 4.0);
    Art_SetColour(cr, Art_Ramp(kGold).ink);
    cairo_set_line_width(cr, 6.0);
    cairo_stroke(cr);
    CardPath(cr, 4.0);
    Art_SetColour(cr, kGold);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
}

}  // namespace

ImagePixels Cockpit_PaintPlatePart(int32_t kind) {
    ArtCanvas canvas{int32_t(kPlateW), int32_t(kPlateH)};
    switch (kind) {
    case 0: PaintFrame(canvas.Cr()); break;
    case 1: PaintPanel(canvas.Cr()); break;
    case 2: PaintCharaEmblem(canvas.Cr()); break;
    default: PaintBase(canvas.Cr()); break;
    }
    return canvas.Pixels();
}

ImagePixels Cockpit_PaintSelectPlate() {
    ArtCanvas canvas(368, 112);
    cairo_t* cr = canvas.Cr();
    Art_RoundedRect(cr, 3.0, 3.0, 362.0, 106.0, 12.0);
    Art_CelFill(cr, Art_Ramp(kDusk), 30.0, 86.0, 3.0);
    cairo_new_path(cr);
    Art_SetColour(cr, Art_WithAlpha(kGold, 0.9));
    cairo_rectangle(cr, 24.0, 34.0, 320.0, 2.0);
    cairo_fill(cr);
    return canvas.Pixels();
}

ImagePixels Cockpit_PaintSideBanner(uint32_t colour) {
    ArtCanvas canvas(256, 64);
    cairo_t* cr = canvas.Cr();
    const double banner[] = {4.0, 8.0, 240.0, 8.0, 252.0, 32.0, 240.0, 56.0, 4.0, 56.0};
    Art_RoundedPolygon(cr, banner, 5, 6.0);
    Art_CelFill(cr, Art_Ramp(colour), 20.0, 44.0, 3.0);
    return canvas.Pixels();
}
