// talvorin-replay-art: paints the pictures of the replay screens.
//
//   talvorin-replay-art GAMEDIR
//
// writes GAMEDIR/grpdat/Network/network_icon00.png (the replay list's lock,
// win mark and rule, and the online member lists' picture frame, its mark
// and their thin line), network_chaicon01.png (a face per character and
// colour), network00.png (the header band and the filter plate),
// network01.png (the cursor bar and the row plate), and
// GAMEDIR/grpdat/System/replay_filer_icon.png (the replay browser's folder
// and file icons), each to the layout the game reads them with.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "cairo_pixels.h"
#include "gfx/image_pixels.h"
#include "online/res/sprite_drawers.h"
#include "replay/browser/replay_browser.h"
#include "replay/list/replay_list_pictures.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTau = 6.283185307179586;

void Rgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, double(rgb >> 16 & 0xFF) / 255.0, double(rgb >> 8 & 0xFF) / 255.0,
                          double(rgb & 0xFF) / 255.0, alpha);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kTau / 4, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kTau / 4);
    cairo_arc(cr, x + r, y + h - r, r, kTau / 4, kTau / 2);
    cairo_arc(cr, x + r, y + r, r, kTau / 2, kTau * 3 / 4);
    cairo_close_path(cr);
}

// A closed path through the points, moved by (x, y).
using ArtPoints = std::vector<std::pair<double, double>>;
void Polygon(cairo_t* cr, double x, double y, const ArtPoints& points) {
    for (const auto& [px, py] : points) cairo_line_to(cr, x + px, y + py);
    cairo_close_path(cr);
}

// A picture of w x h painted by paint, written as a PNG to path.
void Paint(const fs::path& path, int32_t w, int32_t h, const std::function<void(cairo_t*)>& paint) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    cairo_destroy(cr);
    const ImagePixels pixels = CairoPixels_Straight(surface);
    cairo_surface_destroy(surface);
    std::vector<uint8_t> png;
    if (!Png_Encode(pixels, &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}

// A padlock in gold in the left of its 32 x 32 cell, clear of the row
// number that starts 20 pixels in.
void PaintLock(cairo_t* cr, const ReplayListCell& c) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    Rgb(cr, 0xE8C040);
    cairo_set_line_width(cr, 3.0);
    cairo_arc(cr, 10, 12, 5, kTau / 2, 0);
    cairo_line_to(cr, 15, 15);
    cairo_move_to(cr, 5, 15);
    cairo_line_to(cr, 5, 12);
    cairo_stroke(cr);
    RoundedRect(cr, 1, 14, 18, 14, 3);
    cairo_fill(cr);
    Rgb(cr, 0x503808);
    cairo_arc(cr, 10, 19.5, 2.2, 0, kTau);
    cairo_fill(cr);
    cairo_rectangle(cr, 9, 20, 2, 5);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The win mark: a gold star on a red ribbon, 48 x 24.
void PaintWinMark(cairo_t* cr, const ReplayListCell& c) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    Rgb(cr, 0xC02828);
    Polygon(cr, 0, 0, {{2, 6}, {46, 6}, {40, 12}, {46, 18}, {2, 18}, {8, 12}});
    cairo_fill(cr);
    // The star's points alternate between its outer and inner radius.
    ArtPoints star;
    for (int32_t point = 0; point < 10; ++point) {
        const double angle = -kTau / 4 + point * kTau / 10;
        const double radius = point % 2 == 0 ? 11.5 : 5.0;
        star.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    Rgb(cr, 0xF8D848);
    cairo_new_path(cr);
    Polygon(cr, 24, 12.5, star);
    cairo_fill_preserve(cr);
    Rgb(cr, 0x805010);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The rule: a bright line with a soft glow above and below, fading at its
// ends, stretched across the list.
void PaintRule(cairo_t* cr, const ReplayListCell& c) {
    cairo_pattern_t* fade = cairo_pattern_create_linear(c.x, 0, c.x + c.w, 0);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, 0.55, 0.65, 0.85, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.15, 0.55, 0.65, 0.85, 1.0);
    cairo_pattern_add_color_stop_rgba(fade, 0.85, 0.55, 0.65, 0.85, 1.0);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, 0.55, 0.65, 0.85, 0.0);
    for (int32_t row = 0; row < c.h; ++row) {
        const double glow = 1.0 - std::fabs(row - (c.h - 1) / 2.0) / (c.h / 2.0);
        cairo_save(cr);
        cairo_rectangle(cr, c.x, c.y + row, c.w, 1);
        cairo_clip(cr);
        cairo_set_source(cr, fade);
        cairo_paint_with_alpha(cr, glow * glow);
        cairo_restore(cr);
    }
    cairo_pattern_destroy(fade);
}

// The online member lists' pieces on the same sheet: the 48 x 48 frame a
// member's picture stands in, the mark over the frame of the room's owner,
// and the thin line under a list.
void PaintMemberPieces(cairo_t* cr) {
    const NetSpriteRect& frame = kNetMemberFrameCell;
    RoundedRect(cr, frame.u + 2, frame.v + 2, frame.w - 4, frame.h - 4, 6);
    Rgb(cr, 0x101828, 0.7);
    cairo_fill_preserve(cr);
    Rgb(cr, 0x90B0F0);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);

    const NetSpriteRect& mark = kNetMemberMarkCell;
    RoundedRect(cr, mark.u + 1.5, mark.v + 1.5, mark.w - 3, mark.h - 3, 7);
    Rgb(cr, 0xF2CF5A);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    Polygon(cr, mark.u, mark.v, {{14, 10}, {18, 4}, {24, 9}, {30, 4}, {34, 10}});
    cairo_fill(cr);

    const NetSpriteRect& line = kNetThinLineCell;
    ReplayListCell rule{line.u, line.v, line.w, line.h};
    PaintRule(cr, rule);
}

// The colours of a character's four palettes: the main colour and its trim.
struct FacePalette {
    uint32_t main, trim;
};
constexpr FacePalette kBrawlerPalettes[kRepListFaceRows] = {
    {0xC83030, 0x302018}, {0x3060C8, 0x181830}, {0x30A048, 0x183018}, {0xD8A830, 0x403010}};
constexpr FacePalette kMysticPalettes[kRepListFaceRows] = {
    {0x6838A8, 0xE8E0C0}, {0x208890, 0xF0E8A0}, {0xA02838, 0xE0D0D0}, {0xD8D8E0, 0x7058A0}};

// Character 0, the brawler: a face with spiky hair and a headband.
void PaintBrawler(cairo_t* cr, const FacePalette& palette) {
    const double s = kRepListFaceSize;
    Rgb(cr, palette.trim);
    for (int32_t spike = 0; spike < 5; ++spike) {
        const double x = s * (0.22 + 0.14 * spike);
        cairo_move_to(cr, x - s * 0.1, s * 0.36);
        cairo_line_to(cr, x + s * 0.02, s * 0.06);
        cairo_line_to(cr, x + s * 0.1, s * 0.36);
    }
    cairo_fill(cr);
    Rgb(cr, 0xE8B890);
    cairo_arc(cr, s * 0.5, s * 0.54, s * 0.3, 0, kTau);
    cairo_fill(cr);
    Rgb(cr, palette.main);
    cairo_rectangle(cr, s * 0.18, s * 0.32, s * 0.64, s * 0.1);
    cairo_move_to(cr, s * 0.8, s * 0.34);
    cairo_line_to(cr, s * 0.98, s * 0.26);
    cairo_line_to(cr, s * 0.94, s * 0.46);
    cairo_fill(cr);
    Rgb(cr, 0x201010);
    cairo_rectangle(cr, s * 0.36, s * 0.5, s * 0.08, s * 0.06);
    cairo_rectangle(cr, s * 0.56, s * 0.5, s * 0.08, s * 0.06);
    cairo_rectangle(cr, s * 0.42, s * 0.7, s * 0.16, s * 0.03);
    cairo_fill(cr);
}

// Character 1, the mystic: a hooded face over a glowing orb.
void PaintMystic(cairo_t* cr, const FacePalette& palette) {
    const double s = kRepListFaceSize;
    Rgb(cr, palette.main);
    cairo_move_to(cr, s * 0.5, s * 0.04);
    cairo_curve_to(cr, s * 0.9, s * 0.1, s * 0.92, s * 0.6, s * 0.86, s * 0.96);
    cairo_line_to(cr, s * 0.14, s * 0.96);
    cairo_curve_to(cr, s * 0.08, s * 0.6, s * 0.1, s * 0.1, s * 0.5, s * 0.04);
    cairo_fill(cr);
    Rgb(cr, 0x281828);
    cairo_arc(cr, s * 0.5, s * 0.5, s * 0.22, 0, kTau);
    cairo_fill(cr);
    Rgb(cr, palette.trim);
    cairo_arc(cr, s * 0.42, s * 0.48, s * 0.04, 0, kTau);
    cairo_arc(cr, s * 0.58, s * 0.48, s * 0.04, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(s * 0.5, s * 0.84, 0, s * 0.5, s * 0.84, s * 0.14);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 1.0, 0.9, 1.0);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 0.5, 0.8, 1.0, 0.0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, s * 0.5, s * 0.84, s * 0.14, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// A character this sample game does not have: a grey outline.
void PaintUnknownFace(cairo_t* cr) {
    const double s = kRepListFaceSize;
    Rgb(cr, 0x707880, 0.8);
    cairo_arc(cr, s * 0.5, s * 0.36, s * 0.2, 0, kTau);
    cairo_fill(cr);
    cairo_move_to(cr, s * 0.12, s * 0.98);
    cairo_curve_to(cr, s * 0.14, s * 0.6, s * 0.86, s * 0.6, s * 0.88, s * 0.98);
    cairo_fill(cr);
}

void PaintFaces(cairo_t* cr) {
    for (int32_t chara = 0; chara < kRepListFaceColumns; ++chara) {
        for (int32_t colour = 0; colour < kRepListFaceRows; ++colour) {
            cairo_save(cr);
            cairo_translate(cr, chara * kRepListFaceSize, colour * kRepListFaceSize);
            cairo_rectangle(cr, 0, 0, kRepListFaceSize, kRepListFaceSize);
            cairo_clip(cr);
            if (chara == 0) PaintBrawler(cr, kBrawlerPalettes[colour]);
            else if (chara == 1) PaintMystic(cr, kMysticPalettes[colour]);
            else PaintUnknownFace(cr);
            cairo_restore(cr);
        }
    }
}

// The header band: deep blue fading down, thin diagonal stripes, a bright
// edge at the bottom; and the filter plate: a dark rounded plate with a rim.
void PaintBackdrop(cairo_t* cr) {
    const ReplayListCell& band = kRepListHeaderCell;
    cairo_pattern_t* fall = cairo_pattern_create_linear(0, band.y, 0, band.y + band.h);
    cairo_pattern_add_color_stop_rgba(fall, 0.0, 0.10, 0.16, 0.34, 0.95);
    cairo_pattern_add_color_stop_rgba(fall, 1.0, 0.04, 0.06, 0.14, 0.6);
    cairo_rectangle(cr, band.x, band.y, band.w, band.h);
    cairo_set_source(cr, fall);
    cairo_fill(cr);
    cairo_pattern_destroy(fall);
    Rgb(cr, 0x5070B0, 0.18);
    cairo_set_line_width(cr, 6.0);
    for (int32_t x = -band.h; x < band.w; x += 24) {
        cairo_move_to(cr, band.x + x, band.y + band.h);
        cairo_line_to(cr, band.x + x + band.h, band.y);
    }
    cairo_save(cr);
    cairo_rectangle(cr, band.x, band.y, band.w, band.h);
    cairo_clip(cr);
    cairo_stroke(cr);
    cairo_restore(cr);
    Rgb(cr, 0x90B0F0);
    cairo_rectangle(cr, band.x, band.y + band.h - 3, band.w, 3);
    cairo_fill(cr);

    const ReplayListCell& plate = kRepListFilterCell;
    RoundedRect(cr, plate.x + 2, plate.y + 2, plate.w - 4, plate.h - 4, 14);
    Rgb(cr, 0x081020, 0.85);
    cairo_fill_preserve(cr);
    Rgb(cr, 0x90B0F0);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

// The cursor bar: a rounded bar with a bright rim, its fill fading to the
// right; the row plate: a faint plate with a line along its foot.
void PaintCursor(cairo_t* cr) {
    const ReplayListCell& bar = kRepListCursorCell;
    cairo_pattern_t* fill = cairo_pattern_create_linear(bar.x, 0, bar.x + bar.w, 0);
    cairo_pattern_add_color_stop_rgba(fill, 0.0, 0.95, 0.70, 0.25, 0.75);
    cairo_pattern_add_color_stop_rgba(fill, 1.0, 0.95, 0.70, 0.25, 0.15);
    RoundedRect(cr, bar.x + 2, bar.y + 2, bar.w - 4, bar.h - 4, 10);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    Rgb(cr, 0xFFE0A0);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);

    const ReplayListCell& plate = kRepListRowPlateCell;
    RoundedRect(cr, plate.x + 2, plate.y + 4, plate.w - 4, plate.h - 8, 8);
    Rgb(cr, 0x182440, 0.55);
    cairo_fill(cr);
    Rgb(cr, 0x6078A8, 0.8);
    cairo_rectangle(cr, plate.x + 16, plate.y + plate.h - 5, plate.w - 32, 1);
    cairo_fill(cr);
}

// The browser's icons: a folder with an arrow up (".."), a folder, a page;
// the second column in red for replays of another version.
void PaintFilerIcons(cairo_t* cr) {
    const uint32_t folder[kFilerIconColumns] = {0xE0C060, 0xFF6464};
    const uint32_t page[kFilerIconColumns] = {0xB0C8E8, 0xFF6464};
    for (int32_t column = 0; column < kFilerIconColumns; ++column) {
        const double x = column * kFilerIconW;
        for (int32_t row = 0; row < 2; ++row) {
            const double y = row * kFilerIconH;
            Rgb(cr, folder[column]);
            RoundedRect(cr, x + 2, y + 2, 13, 6, 2);
            cairo_fill(cr);
            RoundedRect(cr, x + 2, y + 5, 28, 17, 2);
            cairo_fill(cr);
            if (row == 0) {
                Rgb(cr, 0x302008);
                Polygon(cr, x, y, {{16, 7}, {22, 13}, {18, 13}, {18, 19}, {14, 19}, {14, 13}, {10, 13}});
                cairo_fill(cr);
            }
        }
        const double y = 2 * kFilerIconH;
        Rgb(cr, page[column]);
        Polygon(cr, x, y, {{8, 1}, {19, 1}, {24, 6}, {24, 23}, {8, 23}});
        cairo_fill(cr);
        Rgb(cr, 0x203048);
        cairo_set_line_width(cr, 1.0);
        for (int32_t line = 0; line < 4; ++line) {
            cairo_move_to(cr, x + 11, y + 9.5 + 3 * line);
            cairo_line_to(cr, x + 21, y + 9.5 + 3 * line);
        }
        cairo_stroke(cr);
    }
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-replay-art GAMEDIR\n");
        return 2;
    }
    const fs::path game = argv[1];
    const auto path = [&](const char* base) { return game / (std::string(base) + ".png"); };
    Paint(path(kRepListIconSheet), kRepListIconSheetSize, kRepListIconSheetSize, [](cairo_t* cr) {
        PaintLock(cr, kRepListLockCell);
        PaintWinMark(cr, kRepListWinCell);
        PaintRule(cr, kRepListRuleCell);
        PaintMemberPieces(cr);
    });
    Paint(path(kRepListFaceSheet), kRepListFaceColumns * kRepListFaceSize, kRepListFaceRows * kRepListFaceSize,
          PaintFaces);
    Paint(path(kRepListBackSheet), kRepListBackSheetW, kRepListBackSheetH, PaintBackdrop);
    Paint(path(kRepListCursorSheet), kRepListCursorSheetW, kRepListCursorSheetH, PaintCursor);
    Paint(path(kFilerIconSheet), kFilerIconColumns * kFilerIconW, kFilerIconRows * kFilerIconH, PaintFilerIcons);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-replay-art", argc, argv, Run); }
