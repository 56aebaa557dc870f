// The online boards' window plates: night-blue glass with a gold rule along
// the top and a blue rim, painted on 256-pixel pages for the pattern texts
// of grpdat/Network/new (network00.txt and replay00.txt), which cut them into
// end caps and stretched middles so the rims stay sharp at any width.
#include <cairo.h>

#include "art_canvas.h"
#include "menu_art.h"
#include "pattern_parts.h"

namespace {

constexpr uint32_t kBoardGlassTop = 0xE0142040u, kBoardGlassBottom = 0xE00A1024u;
constexpr uint32_t kBoardRim = 0xFF6A8CD0u, kBoardGold = 0xFFF0B848u, kBoardSheen = 0x40FFFFFFu;

void BoardGlass(cairo_t* cr, double y, double h, uint32_t top, uint32_t bottom) {
    cairo_pattern_t* body = cairo_pattern_create_linear(0.0, y, 0.0, y + h);
    auto stop = [body](double at, uint32_t c) {
        cairo_pattern_add_color_stop_rgba(body, at, double(c >> 16 & 0xFF) / 255.0, double(c >> 8 & 0xFF) / 255.0,
                                          double(c & 0xFF) / 255.0, double(c >> 24) / 255.0);
    };
    stop(0.0, top);
    stop(1.0, bottom);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
}

// A plate across the whole page width, y to y + h: rounded ends (the caps
// the patterns keep at their own size), the glass body, a rim, a sheen over
// the upper half and the gold rule under the top edge. Between the caps
// every column is the same, so the middle stretches cleanly.
void BoardPlate(cairo_t* cr, double y, double h, double radius, bool goldRule) {
    const double inset = 2.0;
    Art_RoundedRect(cr, inset, y + inset, kPage - 2.0 * inset, h - 2.0 * inset, radius);
    BoardGlass(cr, y, h, kBoardGlassTop, kBoardGlassBottom);
    cairo_set_line_width(cr, 2.0);
    Art_SetColour(cr, kBoardRim);
    cairo_stroke(cr);
    Art_RoundedRect(cr, inset + 3.0, y + inset + 2.0, kPage - 2.0 * inset - 6.0, (h - 2.0 * inset) / 2.0 - 2.0,
                    radius - 2.0);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0.0, y, 0.0, y + h / 2.0);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1.0, 1.0, 1.0, double(kBoardSheen >> 24) / 255.0);
    cairo_pattern_add_color_stop_rgba(sheen, 1.0, 1.0, 1.0, 1.0, 0.0);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    if (goldRule) {
        Art_SetColour(cr, kBoardGold);
        cairo_rectangle(cr, radius, y + inset + 4.0, kPage - 2.0 * radius, 2.0);
        cairo_fill(cr);
    }
}

// A small gold diamond, the plates' ornament on their caps.
void BoardDiamond(cairo_t* cr, double cx, double cy, double r) {
    cairo_move_to(cr, cx, cy - r);
    cairo_line_to(cr, cx + r, cy);
    cairo_line_to(cr, cx, cy + r);
    cairo_line_to(cr, cx - r, cy);
    cairo_close_path(cr);
    Art_SetColour(cr, kBoardGold);
    cairo_fill(cr);
}

}  // namespace

ImagePixels MenuArt_PaintBoardPlates() {
    ArtCanvas canvas(kPage, kPage);
    cairo_t* cr = canvas.Cr();
    // The ranking index window, y 0-64, its caps 32 wide with the ornament.
    BoardPlate(cr, 0.0, 64.0, 14.0, true);
    BoardDiamond(cr, 18.0, 34.0, 5.0);
    BoardDiamond(cr, kPage - 18.0, 34.0, 5.0);
    // The sort windows' plate, y 64-112: a slimmer plate whose 56-pixel caps
    // hold the shoulder-button hints, each cap darker where the hint sits.
    BoardPlate(cr, 64.0, 48.0, 12.0, false);
    for (const double x : {4.0, kPage - 52.0}) {
        Art_RoundedRect(cr, x, 71.0, 48.0, 34.0, 8.0);
        Art_SetColour(cr, 0x90000814u);
        cairo_fill(cr);
    }
    Art_SetColour(cr, kBoardGold);
    cairo_rectangle(cr, 56.0, 103.0, kPage - 112.0, 2.0);
    cairo_fill(cr);
    // The player information backdrop, y 112-208: a panel with a title
    // band along its top, shown at twice its size.
    Art_RoundedRect(cr, 2.0, 114.0, kPage - 4.0, 92.0, 10.0);
    BoardGlass(cr, 112.0, 96.0, 0xE8182848u, 0xE8080C1Cu);
    cairo_set_line_width(cr, 2.0);
    Art_SetColour(cr, kBoardRim);
    cairo_stroke(cr);
    Art_RoundedRect(cr, 6.0, 118.0, kPage - 12.0, 18.0, 6.0);
    BoardGlass(cr, 118.0, 18.0, 0xC0385898u, 0x60203C70u);
    cairo_new_path(cr);
    Art_SetColour(cr, kBoardGold);
    cairo_rectangle(cr, 10.0, 137.0, kPage - 20.0, 1.0);
    cairo_fill(cr);
    BoardDiamond(cr, 16.0, 127.0, 4.0);
    return canvas.Pixels();
}

ImagePixels MenuArt_PaintReplayBackdrop() {
    ArtCanvas canvas(kPage, kPage);
    cairo_t* cr = canvas.Cr();
    // The list's backdrop, a 96 x 96 tile cut into nine: 32-pixel corners,
    // edges and a middle that stretch.
    Art_RoundedRect(cr, 2.0, 2.0, 92.0, 92.0, 16.0);
    BoardGlass(cr, 0.0, 96.0, 0xD0101A34u, 0xD0101A34u);
    cairo_set_line_width(cr, 2.0);
    Art_SetColour(cr, kBoardRim);
    cairo_stroke(cr);
    Art_RoundedRect(cr, 7.0, 7.0, 82.0, 82.0, 12.0);
    cairo_set_line_width(cr, 1.0);
    Art_SetColour(cr, 0x40A0C0FFu);
    cairo_stroke(cr);
    // The filter header over the list, y 112-160: a plate with the gold rule.
    BoardPlate(cr, 112.0, 48.0, 12.0, true);
    BoardDiamond(cr, 20.0, 138.0, 5.0);
    return canvas.Pixels();
}
