// The player-match room's pieces, painted by talvorin-menu-art on one
// 256-pixel page (grpdat/Network/new/network00_room.png) that the online
// pattern text cuts into the room's animations: the "VS" lettering of the
// next match, the burst of light the room's effects play, the gold line
// under the room's title, the guide plate behind the member list's hint,
// and the polished floor below the tiles with the light that sweeps across
// it.
#include <cairo.h>

#include "art_canvas.h"
#include "menu_art.h"

namespace {
constexpr int32_t kRoomPage = 256;
constexpr uint32_t kRoomGold = 0xFFF4C450u;
constexpr uint32_t kRoomDeepGold = 0xFFB06A18u;

void RoomStop(cairo_pattern_t* pattern, double at, uint32_t c) {
    cairo_pattern_add_color_stop_rgba(pattern, at, double(c >> 16 & 0xFF) / 255.0, double(c >> 8 & 0xFF) / 255.0,
                                      double(c & 0xFF) / 255.0, double(c >> 24) / 255.0);
}

// The "VS" in (0, 0)-(160, 80): a warm glow, then gold letters with a dark
// outline.
void PaintRoomVs(cairo_t* cr, const std::string& face) {
    // An oval glow that fades out before the cell's edges.
    cairo_save(cr);
    cairo_translate(cr, 80.0, 40.0);
    cairo_scale(cr, 2.0, 1.0);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0.0, 0.0, 2.0, 0.0, 0.0, 38.0);
    RoomStop(glow, 0.0, 0x90FF8030u);
    RoomStop(glow, 0.6, 0x40FF5018u);
    RoomStop(glow, 1.0, 0x00FF4010u);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0.0, 0.0, 38.0, 0.0, 6.2832);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
    MenuArt_Letter(cr, face, 26.0, 8.0, 64.0, 54.0, "VS", kRoomGold);
    // A bright edge along the letters' upper half.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0.0, 14.0, 0.0, 44.0);
    RoomStop(sheen, 0.0, 0x70FFFFFFu);
    RoomStop(sheen, 1.0, 0x00FFFFFFu);
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source(cr, sheen);
    cairo_rectangle(cr, 0.0, 0.0, 160.0, 44.0);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pattern_destroy(sheen);
}

// The burst in (160, 0)-(256, 96): a ring of light with a soft core and
// eight rays.
void PaintRoomBurst(cairo_t* cr) {
    const double cx = 208.0, cy = 48.0;
    cairo_pattern_t* core = cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, 46.0);
    RoomStop(core, 0.0, 0xC0FFFFFFu);
    RoomStop(core, 0.45, 0x40FFE8A0u);
    RoomStop(core, 0.7, 0xE0FFD060u);
    RoomStop(core, 0.8, 0x60FFB040u);
    RoomStop(core, 1.0, 0x00FF9020u);
    cairo_set_source(cr, core);
    cairo_arc(cr, cx, cy, 46.0, 0.0, 6.2832);
    cairo_fill(cr);
    Art_SetColour(cr, 0x90FFF4D0u);
    for (int i = 0; i < 8; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, i * 0.7854);
        cairo_move_to(cr, 0.0, -2.0);
        cairo_line_to(cr, 44.0, 0.0);
        cairo_line_to(cr, 0.0, 2.0);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_pattern_destroy(core);
}

// The title's line in (0, 96)-(256, 104): gold fading out at both ends,
// with a bright middle.
void PaintRoomLine(cairo_t* cr) {
    cairo_pattern_t* line = cairo_pattern_create_linear(0.0, 0.0, kRoomPage, 0.0);
    RoomStop(line, 0.0, 0x00F4C450u);
    RoomStop(line, 0.15, kRoomGold);
    RoomStop(line, 0.5, 0xFFFFF0C0u);
    RoomStop(line, 0.85, kRoomGold);
    RoomStop(line, 1.0, 0x00F4C450u);
    cairo_set_source(cr, line);
    cairo_rectangle(cr, 0.0, 98.0, kRoomPage, 3.0);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
    Art_SetColour(cr, 0x80B06A18u);
    cairo_rectangle(cr, 16.0, 101.0, kRoomPage - 32.0, 1.0);
    cairo_fill(cr);
}

// The guide plate in (0, 108)-(128, 148): dark glass with a gold rim and
// a member-list pictogram.
void PaintRoomGuidePlate(cairo_t* cr) {
    Art_RoundedRect(cr, 2.0, 110.0, 124.0, 36.0, 12.0);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0.0, 110.0, 0.0, 146.0);
    RoomStop(glass, 0.0, 0xE0283454u);
    RoomStop(glass, 1.0, 0xE00C1020u);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    cairo_set_line_width(cr, 2.0);
    Art_SetColour(cr, kRoomDeepGold);
    cairo_stroke(cr);
    // Beside the hint's button, what it opens: the member list, three rows
    // of a face and a name line.
    for (int32_t row = 0; row < 3; ++row) {
        const double y = 118.0 + row * 8.0;
        Art_SetColour(cr, 0xFFF4E8C8u);
        cairo_arc(cr, 86.0, y + 3.0, 2.6, 0.0, 6.2832);
        cairo_fill(cr);
        Art_RoundedRect(cr, 91.0, y + 1.5, 26.0, 3.0, 1.5);
        Art_SetColour(cr, row == 0 ? 0xFFF4C450u : 0xFFB8C4E0u);
        cairo_fill(cr);
    }
}

// The floor in (0, 152)-(256, 216): polished boards darkening towards the
// viewer, their seams converging on the table; and the sweep of light in
// (0, 220)-(64, 256), a soft upright band.
void PaintRoomFloor(cairo_t* cr) {
    cairo_pattern_t* boards = cairo_pattern_create_linear(0.0, 152.0, 0.0, 216.0);
    RoomStop(boards, 0.0, 0xFF6A4830u);
    RoomStop(boards, 0.3, 0xFF54381Eu);
    RoomStop(boards, 1.0, 0xFF2A1A0Eu);
    cairo_set_source(cr, boards);
    cairo_rectangle(cr, 0.0, 152.0, kRoomPage, 64.0);
    cairo_fill(cr);
    cairo_pattern_destroy(boards);
    cairo_set_line_width(cr, 0.6);
    Art_SetColour(cr, 0x80180C04u);
    for (int i = -8; i <= 8; ++i) {
        cairo_move_to(cr, 128.0 + i * 14.0, 152.0);
        cairo_line_to(cr, 128.0 + i * 40.0, 216.0);
    }
    cairo_stroke(cr);
    Art_SetColour(cr, 0x50FFE0B0u);
    for (const double y : {156.0, 164.0, 176.0, 194.0}) {
        cairo_rectangle(cr, 0.0, y, kRoomPage, 0.6);
        cairo_fill(cr);
    }
    cairo_pattern_t* sweep = cairo_pattern_create_linear(0.0, 0.0, 64.0, 0.0);
    RoomStop(sweep, 0.0, 0x00FFF0D0u);
    RoomStop(sweep, 0.5, 0x60FFF0D0u);
    RoomStop(sweep, 1.0, 0x00FFF0D0u);
    cairo_set_source(cr, sweep);
    cairo_rectangle(cr, 0.0, 220.0, 64.0, 36.0);
    cairo_fill(cr);
    cairo_pattern_destroy(sweep);
}
}  // namespace

ImagePixels MenuArt_PaintRoomPieces(const std::string& facePath) {
    ArtCanvas canvas(kRoomPage, kRoomPage);
    cairo_t* cr = canvas.Cr();
    PaintRoomVs(cr, facePath);
    PaintRoomBurst(cr);
    PaintRoomLine(cr);
    PaintRoomGuidePlate(cr);
    PaintRoomFloor(cr);
    return canvas.Pixels();
}
