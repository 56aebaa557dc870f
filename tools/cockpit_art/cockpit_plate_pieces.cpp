#include <cmath>

#include "art_canvas.h"
#include "cockpit_sheets.h"

namespace {

constexpr double kPlateW = 512.0, kPlateH = 176.0;
constexpr double kCorner = 18.0;
constexpr uint32_t kDusk = 0xFF2A2F52u;
constexpr uint32_t kGold = 0xFFE8B04Au;
constexpr uint32_t kTeal = 0xFF3FA7B8u;

// The colours of parts 0000, 0001 and 0002 of each kind: the same shapes in
// gold, silver and crimson trim, dusk, dawn and moss panels and bases.
struct PlateLook {
    uint32_t trim;         // the frame and the emblem's star
    uint32_t emblem;       // the shield
    double baseTop[3];     // the base's colour at its top and foot
    double baseFoot[3];
    uint32_t panel;        // the panel band's colour
};
constexpr PlateLook kLooks[kPlatePartVariants] = {
    {kGold, kTeal, {0.23, 0.26, 0.42}, {0.08, 0.09, 0.17}, kDusk},
    {0xFFC8D2DEu, 0xFF5A78C8u, {0.42, 0.28, 0.20}, {0.16, 0.09, 0.07}, 0xFF6A4A3Au},
    {0xFFD0404Au, 0xFF4E9A52u, {0.12, 0.30, 0.34}, {0.04, 0.11, 0.13}, 0xFF2E5A48u},
};

// The card's shape, a little inside the picture so the outline fits.
void CardPath(cairo_t* cr, double inset) {
    Art_RoundedRect(cr, inset, inset, kPlateW - 2.0 * inset, kPlateH - 2.0 * inset, kCorner);
}

// The base: the card in its colour, darker towards its foot.
void PaintBase(cairo_t* cr, const PlateLook& look) {
    cairo_pattern_t* fall = cairo_pattern_create_linear(0.0, 0.0, 0.0, kPlateH);
    cairo_pattern_add_color_stop_rgba(fall, 0.0, look.baseTop[0], look.baseTop[1], look.baseTop[2], 0.92);
    cairo_pattern_add_color_stop_rgba(fall, 1.0, look.baseFoot[0], look.baseFoot[1], look.baseFoot[2], 0.92);
    CardPath(cr, 4.0);
    cairo_set_source(cr, fall);
    cairo_fill(cr);
    cairo_pattern_destroy(fall);
}

// The panel: a pale band behind the name, the record lines and the rows.
void PaintPanel(cairo_t* cr, const PlateLook& look) {
    Art_SetColour(cr, Art_WithAlpha(Art_Ramp(look.panel).light, 0.55));
    Art_RoundedRect(cr, 22.0, 44.0, 412.0, 112.0, 10.0);
    cairo_fill(cr);
}

// The character part: an emblem in the card's upper right corner, a shield
// with a star, clear of the texts.
void PaintCharaEmblem(cairo_t* cr, const PlateLook& look) {
    const double shield[] = {446.0, 14.0, 498.0, 14.0, 498.0, 50.0, 472.0, 76.0, 446.0, 50.0};
    Art_RoundedPolygon(cr, shield, 5, 5.0);
    Art_CelFill(cr, Art_Ramp(look.emblem), 30.0, 58.0, 2.0);
    cairo_new_path(cr);
    for (int i = 0; i < 10; ++i) {
        const double angle = -M_PI / 2.0 + i * M_PI / 5.0;
        const double r = i % 2 == 0 ? 15.0 : 6.5;
        const double x = 472.0 + r * std::cos(angle), y = 42.0 + r * std::sin(angle);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    Art_CelFill(cr, Art_Ramp(look.trim), 38.0, 50.0, 1.5);
}

// The frame: an outline round the card in its trim.
void PaintFrame(cairo_t* cr, const PlateLook& look) {
    CardPath(cr, 4.0);
    Art_SetColour(cr, Art_Ramp(look.trim).ink);
    cairo_set_line_width(cr, 6.0);
    cairo_stroke(cr);
    CardPath(cr, 4.0);
    Art_SetColour(cr, look.trim);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
}

}  // namespace

ImagePixels Cockpit_PaintPlatePart(int32_t kind, int32_t variant) {
    ArtCanvas canvas{int32_t(kPlateW), int32_t(kPlateH)};
    const PlateLook& look = kLooks[variant >= 0 && variant < kPlatePartVariants ? variant : 0];
    switch (kind) {
    case 0: PaintFrame(canvas.Cr(), look); break;
    case 1: PaintPanel(canvas.Cr(), look); break;
    case 2: PaintCharaEmblem(canvas.Cr(), look); break;
    default: PaintBase(canvas.Cr(), look); break;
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
