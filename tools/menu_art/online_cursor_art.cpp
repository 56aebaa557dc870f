// The online lists' cursors in "cursor_ef00.pat": a glowing plate, painted
// once and stretched to each cursor's row, in the frames the online screens
// play (enter 000-003, loop 100-103, leave 200-203, the idle plate 000 of
// the "_na" names).
#include <cairo.h>

#include <numbers>
#include <string>

#include "art_canvas.h"
#include "menu_art.h"
#include "pattern_parts.h"

namespace {

constexpr int32_t kPlateWidth = 256, kPlateHeight = 48;

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2.0, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, std::numbers::pi / 2.0);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2.0, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 1.5 * std::numbers::pi);
    cairo_close_path(cr);
}

// A plate of white light (the patterns tint it): a soft body brightest
// across its middle, a bright rim and a sheen along the top; with the mark,
// a small diamond at its left end.
ImagePixels PaintPlate(bool marked) {
    ArtCanvas canvas(kPlateWidth, kPlateHeight);
    cairo_t* cr = canvas.Cr();
    const double inset = 4.0, w = kPlateWidth - 2.0 * inset, h = kPlateHeight - 2.0 * inset;
    cairo_pattern_t* body = cairo_pattern_create_linear(0.0, 0.0, kPlateWidth, 0.0);
    cairo_pattern_add_color_stop_rgba(body, 0.0, 1.0, 1.0, 1.0, 0.55);
    cairo_pattern_add_color_stop_rgba(body, 0.5, 1.0, 1.0, 1.0, 0.28);
    cairo_pattern_add_color_stop_rgba(body, 1.0, 1.0, 1.0, 1.0, 0.12);
    RoundedRect(cr, inset, inset, w, h, 8.0);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.95);
    cairo_stroke(cr);
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0.0, inset, 0.0, inset + h / 2.0);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1.0, 1.0, 1.0, 0.35);
    cairo_pattern_add_color_stop_rgba(sheen, 1.0, 1.0, 1.0, 1.0, 0.0);
    RoundedRect(cr, inset + 3.0, inset + 2.0, w - 6.0, h / 2.0, 6.0);
    cairo_set_source(cr, sheen);
    cairo_fill(cr);
    cairo_pattern_destroy(sheen);
    if (!marked) return canvas.Pixels();
    // A small diamond at the left end marks the row.
    cairo_move_to(cr, inset + 14.0, kPlateHeight / 2.0 - 7.0);
    cairo_line_to(cr, inset + 21.0, kPlateHeight / 2.0);
    cairo_line_to(cr, inset + 14.0, kPlateHeight / 2.0 + 7.0);
    cairo_line_to(cr, inset + 7.0, kPlateHeight / 2.0);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 1.0);
    cairo_fill(cr);
    return canvas.Pixels();
}

// Where a cursor's origin sits on its plate.
enum class CursorAnchor { Centre, LeftEnd, RightEnd };

struct OnlineCursor {
    const char* name;
    int32_t width, height;
    CursorAnchor anchor;
    uint32_t tint;
    // The room rows loop frames 0-3 while chosen: those pulse at full size
    // like frames 100-103, rather than growing in.
    bool loopsFromZero = false;
    // The room rows begin with their owner's picture and the ranking rows
    // with their rank, which the left end's mark would stand over: their
    // plates have none.
    bool marked = true;
};
// Gold for the rows that lead on, sky blue for the rooms and their members,
// warm white for the boards. The room member list places its cursor by the
// right end, 400 pixels into the panel.
constexpr OnlineCursor kOnlineCursors[] = {
    {"rank_cursor", 520, 64, CursorAnchor::LeftEnd, 0xFFD070u},
    {"start_cursor", 512, 40, CursorAnchor::LeftEnd, 0xFFC860u},
    {"match_cursor", 512, 38, CursorAnchor::LeftEnd, 0xFFC860u},
    {"room_cursor", 490, 84, CursorAnchor::LeftEnd, 0x70C8FFu, true, false},
    {"member_cursor", 384, 44, CursorAnchor::RightEnd, 0x80D8FFu},
    {"ranking_cursor", 980, 64, CursorAnchor::Centre, 0xFFE8B0u, false, false},
    {"replay_cursor", 980, 56, CursorAnchor::Centre, 0xFFE8B0u},
};

struct CursorFrame {
    int32_t number;
    float grow;  // share of the width
    uint32_t alpha;
};
constexpr CursorFrame kCursorFrames[] = {{0, 0.85f, 80},   {1, 0.92f, 150},  {2, 0.97f, 210},  {3, 1.0f, 255},
                                         {100, 1.0f, 255}, {101, 1.0f, 215}, {102, 1.0f, 180}, {103, 1.0f, 215},
                                         {200, 1.0f, 190}, {201, 1.0f, 130}, {202, 1.0f, 70},  {203, 1.0f, 0}};

PAniPartRef PlateRef(int32_t plate, const OnlineCursor& cursor, float grow, uint32_t colour) {
    PAniPartRef ref;
    ref.partNumber = plate;
    const float width = float(cursor.width) * grow;
    ref.x = cursor.anchor == CursorAnchor::LeftEnd    ? int32_t(width / 2.0f)
            : cursor.anchor == CursorAnchor::RightEnd ? -int32_t(width / 2.0f)
                                                      : 0;
    ref.zoomX = width / float(kPlateWidth);
    ref.zoomY = float(cursor.height) / float(kPlateHeight);
    ref.colour = colour;
    return ref;
}

}  // namespace

void MenuArt_AddOnlineCursors(PatFileDesc& desc) {
    const int32_t markedPlate = AddWholePart(desc, "cursor_ef04", PaintPlate(true), kPlateWidth / 2, kPlateHeight / 2);
    const int32_t plainPlate = AddWholePart(desc, "cursor_ef05", PaintPlate(false), kPlateWidth / 2, kPlateHeight / 2);
    for (const OnlineCursor& cursor : kOnlineCursors) {
        const int32_t plate = cursor.marked ? markedPlate : plainPlate;
        const std::string lit = std::string(cursor.name) + "_ac_%03d";
        for (const CursorFrame& frame : kCursorFrames) {
            const CursorFrame& look = cursor.loopsFromZero && frame.number < 4 ? kCursorFrames[4 + frame.number] : frame;
            AddPattern(desc, Numbered(lit.c_str(), frame.number),
                       PlateRef(plate, cursor, look.grow, look.alpha << 24 | cursor.tint));
        }
        // The resting plate of a row that is not chosen: faint and grey-blue.
        AddPattern(desc, std::string(cursor.name) + "_na_000", PlateRef(plate, cursor, 1.0f, 0x50A0B0C8u));
    }
}
