// talvorin-online-art: paints the online screens' sample sheets.
//
//   talvorin-online-art GAMEDIR
//
// writes under GAMEDIR the icon sheets grpdat/Network/new/network_icon00-03,
// the list bars network_list00, the connection levels
// network_icon_fpslevel_steam, the room icons room_icon00, the room chips
// grpdat/Network/room_chip/room00-02, the stage pictures
// grpdat/Network/network_stage_sam00 (named from each language folder's
// bg/BgList_str.txt when it is there), the table network_table00 and the points font
// grpdat/System/sys_font02, at the layout online_sheet_cells.h gives, the
// window pattern network_win00.pat with the ready burst, and the header
// bands' titles network00_titles (header_title_art.h). Each cell is
// painted as the screen shows it: the list bars in their row's colour with
// the name of the row's choice, read from the top menu's text table of each
// language folder (GAMEDIR/en and GAMEDIR/jp, written before by
// talvorin-online-csv), so the bars carry the names the menu's help speaks
// of, and the bars of the third row's sub-rows with the player-match menu's
// names of its create and search choices; the icons as plain pictograms.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art_canvas.h"
#include "cairo_pixels.h"
#include "files/code_page.h"
#include "gfx/image_pixels.h"
#include "header_title_art.h"
#include "online/res/sprite_drawers.h"
#include "online_sheet_cells.h"
#include "online_text_rows.h"
#include "ready_burst_pattern.h"
#include "result_effect_art.h"
#include "scene/net_points_number.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFace = "IPAPGothic";
constexpr double kTau = 6.283185307179586;
constexpr uint32_t kInk = 0xFF0A0E18u;
constexpr uint32_t kLetter = 0xFFFFFFFFu;
constexpr uint32_t kGold = 0xFFF2CF5Au;

// Hues the cells of one kind step through.
constexpr uint32_t kHues[] = {0xFF3FA7E8u, 0xFFE86A3Fu, 0xFF5BC95Bu, 0xFFC95BC0u, 0xFFE8C83Fu,
                              0xFF3FE8C8u, 0xFF8A6AE8u, 0xFFE83F6Au, 0xFF9AC93Fu, 0xFF6A8AAAu};
uint32_t Hue(int32_t n) { return kHues[size_t(n) % std::size(kHues)]; }

struct Box {
    double x, y, w, h;
};
Box BoxOf(const NetSpriteRect& r) { return {double(r.u), double(r.v), double(r.w), double(r.h)}; }

// Text edged in ink, so it reads on any fill.
void Text(cairo_t* cr, double x, double y, const std::string& text, double size, uint32_t colour) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, std::max(1.5, size / 5.0));
    Art_SetColour(cr, kInk);
    cairo_stroke_preserve(cr);
    Art_SetColour(cr, colour);
    cairo_fill(cr);
}

// Text centred in the box.
void Centred(cairo_t* cr, const Box& b, const std::string& text, double size, uint32_t colour) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    Text(cr, b.x + (b.w - te.width) / 2 - te.x_bearing, b.y + (b.h - te.height) / 2 - te.y_bearing, text, size,
         colour);
}

void Fill(cairo_t* cr, uint32_t colour) {
    Art_SetColour(cr, colour);
    cairo_fill(cr);
}

// A fill from the colour's light shade at the top to its dark one at the
// bottom (to the colour itself when `bright`).
void FillFalling(cairo_t* cr, const Box& b, uint32_t colour, bool bright = false) {
    cairo_pattern_t* fall = cairo_pattern_create_linear(0, b.y, 0, b.y + b.h);
    const ArtRamp ramp = Art_Ramp(colour);
    const auto stop = [&](double at, uint32_t c) {
        cairo_pattern_add_color_stop_rgba(fall, at, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0,
                                          (c & 0xFF) / 255.0, (c >> 24) / 255.0);
    };
    stop(0.0, ramp.light);
    stop(1.0, bright ? ramp.base : ramp.dark);
    cairo_set_source(cr, fall);
    cairo_fill(cr);
    cairo_pattern_destroy(fall);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, kTau);
}

void Polygon(cairo_t* cr, const Box& b, std::initializer_list<std::pair<double, double>> unitPoints) {
    cairo_new_path(cr);
    for (const auto& [px, py] : unitPoints) cairo_line_to(cr, b.x + px * b.w, b.y + py * b.h);
    cairo_close_path(cr);
}

void PaintStatus(cairo_t* cr, const Box& b, int32_t index) {
    static constexpr uint32_t kStatus[] = {0xFF45D06Au, 0xFFF0D040u, 0xFFF08A30u, 0xFFE84848u, 0xFF4890F0u, 0xFF909AA8u};
    Circle(cr, b.x + b.w / 2, b.y + b.h / 2, b.w * 0.36);
    Art_SetColour(cr, kStatus[index]);
    cairo_fill_preserve(cr);
    Art_SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Circle(cr, b.x + b.w * 0.42, b.y + b.h * 0.4, b.w * 0.1);
    Fill(cr, 0xB0FFFFFFu);
}

// One to five lit bars stacked from the foot; cell 0 shows them all unlit.
void PaintLevel(cairo_t* cr, const Box& b, int32_t cell) {
    static constexpr uint32_t kLit[] = {0xFFE84848u, 0xFFF08A30u, 0xFFF0D040u, 0xFF9AD040u, 0xFF45D06Au};
    constexpr double kStep = 5.5, kBarHeight = 4.0;
    for (int32_t bar = 0; bar < 5; ++bar) {
        Art_RoundedRect(cr, b.x + 2, b.y + b.h - 3 - kStep * (bar + 1), b.w - 4, kBarHeight, 1);
        Fill(cr, bar < cell ? kLit[cell - 1] : 0xFF404858u);
    }
}

// The white figure of icon sprite n on its disc, in unit coordinates of the
// disc's inner square.
void SpriteFigure(cairo_t* cr, const Box& in, int32_t n) {
    const auto at = [&](double px, double py) { cairo_line_to(cr, in.x + px * in.w, in.y + py * in.h); };
    cairo_new_path(cr);
    switch (n) {
    case 0:  // a bolt: quick
        for (const auto& [px, py] : {std::pair{0.6, 0.0}, {0.2, 0.55}, {0.48, 0.55}, {0.36, 1.0}, {0.8, 0.4}, {0.52, 0.4}})
            at(px, py);
        break;
    case 1:  // a star
        for (int32_t p = 0; p < 10; ++p) {
            const double angle = -kTau / 4 + p * kTau / 10, r = p % 2 ? 0.2 : 0.5;
            at(0.5 + r * std::cos(angle), 0.52 + r * std::sin(angle));
        }
        break;
    case 2:  // a magnifier: a chosen search
        cairo_arc(cr, in.x + in.w * 0.42, in.y + in.h * 0.42, in.w * 0.28, 0, kTau);
        cairo_move_to(cr, in.x + in.w * 0.62, in.y + in.h * 0.62);
        cairo_line_to(cr, in.x + in.w * 0.92, in.y + in.h * 0.92);
        cairo_set_line_width(cr, in.w * 0.14);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Art_SetColour(cr, kLetter);
        cairo_stroke(cr);
        return;
    case 3:  // a shield
        for (const auto& [px, py] : {std::pair{0.5, 0.0}, {0.9, 0.15}, {0.85, 0.6}, {0.5, 1.0}, {0.15, 0.6}, {0.1, 0.15}})
            at(px, py);
        break;
    case 4:  // a house: a room of one's own
        for (const auto& [px, py] :
             {std::pair{0.5, 0.02}, {1.0, 0.48}, {0.84, 0.48}, {0.84, 0.98}, {0.16, 0.98}, {0.16, 0.48}, {0.0, 0.48}})
            at(px, py);
        break;
    case 5:  // a globe
        cairo_arc(cr, in.x + in.w / 2, in.y + in.h / 2, in.w * 0.45, 0, kTau);
        cairo_move_to(cr, in.x + in.w * 0.05, in.y + in.h / 2);
        cairo_line_to(cr, in.x + in.w * 0.95, in.y + in.h / 2);
        cairo_move_to(cr, in.x + in.w / 2, in.y + in.h * 0.05);
        cairo_curve_to(cr, in.x + in.w * 0.15, in.y + in.h * 0.35, in.x + in.w * 0.15, in.y + in.h * 0.65,
                       in.x + in.w / 2, in.y + in.h * 0.95);
        cairo_curve_to(cr, in.x + in.w * 0.85, in.y + in.h * 0.65, in.x + in.w * 0.85, in.y + in.h * 0.35,
                       in.x + in.w / 2, in.y + in.h * 0.05);
        cairo_set_line_width(cr, 2);
        Art_SetColour(cr, kLetter);
        cairo_stroke(cr);
        return;
    case 6:  // a heart
        cairo_move_to(cr, in.x + in.w / 2, in.y + in.h * 0.95);
        cairo_curve_to(cr, in.x - in.w * 0.1, in.y + in.h * 0.45, in.x + in.w * 0.2, in.y - in.h * 0.1,
                       in.x + in.w / 2, in.y + in.h * 0.3);
        cairo_curve_to(cr, in.x + in.w * 0.8, in.y - in.h * 0.1, in.x + in.w * 1.1, in.y + in.h * 0.45,
                       in.x + in.w / 2, in.y + in.h * 0.95);
        break;
    case 7:  // a crown
        for (const auto& [px, py] :
             {std::pair{0.0, 0.85}, {0.0, 0.2}, {0.27, 0.5}, {0.5, 0.1}, {0.73, 0.5}, {1.0, 0.2}, {1.0, 0.85}})
            at(px, py);
        break;
    case 8:  // a gem
        for (const auto& [px, py] : {std::pair{0.25, 0.1}, {0.75, 0.1}, {1.0, 0.38}, {0.5, 0.95}, {0.0, 0.38}}) at(px, py);
        break;
    case 9:  // a flag
        cairo_rectangle(cr, in.x + in.w * 0.12, in.y, in.w * 0.12, in.h);
        for (const auto& [px, py] : {std::pair{0.24, 0.05}, {0.95, 0.28}, {0.24, 0.55}}) at(px, py);
        break;
    default:  // a cross
        for (const auto& [px, py] : {std::pair{0.36, 0.05}, {0.64, 0.05}, {0.64, 0.36}, {0.95, 0.36}, {0.95, 0.64},
                                     {0.64, 0.64}, {0.64, 0.95}, {0.36, 0.95}, {0.36, 0.64}, {0.05, 0.64}, {0.05, 0.36},
                                     {0.36, 0.36}})
            at(px, py);
        break;
    }
    cairo_close_path(cr);
    Fill(cr, kLetter);
}

// A disc in the sprite's colour with its white figure.
void PaintSprite(cairo_t* cr, const Box& b, int32_t n) {
    Circle(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 2 - 1.5);
    FillFalling(cr, b, Hue(n), true);
    Circle(cr, b.x + b.w / 2, b.y + b.h / 2, b.w / 2 - 1.5);
    Art_SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    SpriteFigure(cr, {b.x + b.w * 0.27, b.y + b.h * 0.27, b.w * 0.46, b.h * 0.46}, n);
}

void PaintArrow(cairo_t* cr, const Box& b, int32_t way) {
    const Box in{b.x + 6, b.y + 6, b.w - 12, b.h - 12};
    if (way == 0) Polygon(cr, in, {{1, 0}, {1, 1}, {0, 0.5}});
    if (way == 1) Polygon(cr, in, {{0, 0}, {1, 0.5}, {0, 1}});
    if (way == 2) Polygon(cr, in, {{0, 0}, {1, 0}, {0.5, 1}});
    Art_SetColour(cr, kGold);
    cairo_fill_preserve(cr);
    Art_SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void PaintSmallIcon(cairo_t* cr, const Box& b, int32_t i) {
    const Box in{b.x + 5, b.y + 5, b.w - 10, b.h - 10};
    if (i == 0) {
        cairo_new_path(cr);
        for (int32_t p = 0; p < 10; ++p) {
            const double angle = -kTau / 4 + p * kTau / 10, r = p % 2 ? in.w * 0.22 : in.w * 0.5;
            cairo_line_to(cr, in.x + in.w / 2 + r * std::cos(angle), in.y + in.h / 2 + r * std::sin(angle));
        }
        cairo_close_path(cr);
        Fill(cr, kGold);
    } else if (i == 1) {
        // The chat picker's sound mark: a speaker with two sound waves.
        Polygon(cr, {in.x, in.y + in.h * 0.2, in.w * 0.55, in.h * 0.6},
                {{0, 0.3}, {0.35, 0.3}, {1, 0}, {1, 1}, {0.35, 0.7}, {0, 0.7}});
        Fill(cr, 0xFFF0F4F8u);
        cairo_set_line_width(cr, 2);
        Art_SetColour(cr, 0xFFF0F4F8u);
        for (const double r : {in.w * 0.22, in.w * 0.4}) {
            cairo_new_path(cr);
            cairo_arc(cr, in.x + in.w * 0.55, in.y + in.h / 2, r, -kTau / 8, kTau / 8);
            cairo_stroke(cr);
        }
    } else if (i == 2) {
        // The rooms' people mark: two players, one behind the other.
        const struct {
            double x, scale;
            uint32_t colour;
        } people[] = {{0.68, 0.8, 0xFF8FA8C8u}, {0.4, 1.0, 0xFFE8EEF6u}};
        for (const auto& person : people) {
            const double cx = in.x + in.w * person.x, head = in.w * 0.17 * person.scale;
            const double shoulders = in.y + in.h * (1.0 - 0.5 * person.scale);
            Circle(cr, cx, shoulders - head * 1.15, head);
            Fill(cr, person.colour);
            cairo_new_path(cr);
            cairo_arc(cr, cx, in.y + in.h, in.w * 0.34 * person.scale, kTau / 2, 0);
            cairo_close_path(cr);
            Fill(cr, person.colour);
        }
    } else {
        Polygon(cr, in, {{0, 1}, {0, 0.25}, {0.25, 0.6}, {0.5, 0.1}, {0.75, 0.6}, {1, 0.25}, {1, 1}});
        Fill(cr, kGold);
    }
}

// The short tab's cell is the replay board's winner mark: a gold crown
// over the winner's face, in the cell's top rows so the face stays clear.
void PaintWinnerMark(cairo_t* cr, const Box& b) {
    const Box crown{b.x + b.w / 2 - 12, b.y + 1, 24, 11};
    Polygon(cr, crown, {{0, 1}, {0, 0.2}, {0.27, 0.6}, {0.5, 0}, {0.73, 0.6}, {1, 0.2}, {1, 1}});
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, crown.y, 0, crown.y + crown.h);
    cairo_pattern_add_color_stop_rgb(shine, 0, 1.0, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(shine, 1, 0.85, 0.6, 0.12);
    cairo_set_source(cr, shine);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shine);
    Art_SetColour(cr, kInk);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void PaintTab(cairo_t* cr, const Box& b, int32_t i) {
    if (i == 2) return PaintWinnerMark(cr, b);
    Art_RoundedRect(cr, b.x + 1, b.y + 1, b.w - 2, b.h - 2, 6);
    FillFalling(cr, b, i == 1 ? 0xFFF0F4F8u : Hue(i + 5));
}

void PaintPageDot(cairo_t* cr, const Box& b, bool on) {
    Circle(cr, b.x + b.w / 2, b.y + b.h / 2, b.w * 0.32);
    if (on) return Fill(cr, 0xFFFFFFFFu);
    Art_SetColour(cr, 0xFF8894A8u);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Stretched to any width: the same from end to end.
void PaintLine(cairo_t* cr, const Box& b) {
    cairo_rectangle(cr, b.x, b.y + b.h / 2 - 1, b.w, 2);
    Fill(cr, 0xFFA8C4F0u);
    cairo_rectangle(cr, b.x, b.y + b.h / 2 - 3, b.w, 6);
    Fill(cr, 0x40A8C4F0u);
}

void PaintFrameCell(cairo_t* cr, const Box& b) {
    Art_RoundedRect(cr, b.x + 3, b.y + 3, b.w - 6, b.h - 6, 8);
    Art_SetColour(cr, 0x60102040u);
    cairo_fill_preserve(cr);
    Art_SetColour(cr, kGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void PaintBar(cairo_t* cr, const Box& b, uint32_t colour, double radius) {
    Art_RoundedRect(cr, b.x + 1, b.y + 1, b.w - 2, b.h - 2, radius);
    FillFalling(cr, b, colour);
    cairo_rectangle(cr, b.x + radius, b.y + 2, b.w - 2 * radius, 1.5);
    Fill(cr, 0x90FFFFFFu);
}

// A menu row's bar with its choice's name, set from the bar's left end.
void PaintListBar(cairo_t* cr, const Box& b, int32_t row, const std::string& name) {
    PaintBar(cr, b, Hue(row), 8);
    if (name.empty()) return;
    constexpr double kSize = 17, kLeft = 16;
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kSize);
    cairo_text_extents_t te;
    cairo_text_extents(cr, name.c_str(), &te);
    Text(cr, b.x + kLeft - te.x_bearing, b.y + (b.h - te.height) / 2 - te.y_bearing, name, kSize, kLetter);
}

// A platform's mark: the platform's colour and letter, a pip per icon type.
void PaintPlatform(cairo_t* cr, const Box& b, int32_t icon) {
    const int32_t kind = icon / 4, type = icon % 4;
    Art_RoundedRect(cr, b.x + 2, b.y + 2, b.w - 4, b.h - 4, 5);
    FillFalling(cr, b, Hue(kind));
    Centred(cr, {b.x, b.y + 2, b.w, b.h - 10}, std::string(1, char('A' + kind)), 15, 0xFFFFFFFFu);
    for (int32_t pip = 0; pip <= type; ++pip) {
        Circle(cr, b.x + 8 + 5.3 * pip, b.y + b.h - 6, 1.8);
        Fill(cr, 0xFFFFFFFFu);
    }
}

// The halves of a panel: the left one rounded on its left, the right one on
// its right; lit halves are brighter.
void PaintPanel(cairo_t* cr, const Box& b, int32_t k) {
    const bool right = k % 2 == 1, lit = k >= 2;
    Art_RoundedRect(cr, b.x + (right ? -12 : 2), b.y + 3, b.w + 10, b.h - 6, 12);
    cairo_save(cr);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_clip(cr);
    FillFalling(cr, b, lit ? 0xFF4A8CE0u : 0xFF28405Cu);
    cairo_restore(cr);
}

void PaintRoomTile(cairo_t* cr, const Box& b, int32_t row, int32_t chip) {
    const uint32_t base = Hue(chip * 3 + row);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    Fill(cr, Art_Mix(base, 0xFF101820u, 0.55));
    for (int32_t i = 0; i < 4; ++i) {
        Polygon(cr, {b.x + i * b.w / 4, b.y, b.w / 4, b.h}, {{0.5, 0.08}, {0.95, 0.5}, {0.5, 0.92}, {0.05, 0.5}});
        Fill(cr, Art_Mix(base, 0xFF101820u, 0.2));
    }
}

void PaintRoomColumn(cairo_t* cr, const Box& b, int32_t chip) {
    cairo_rectangle(cr, b.x + 2, b.y, b.w - 4, b.h);
    cairo_pattern_t* side = cairo_pattern_create_linear(b.x, 0, b.x + b.w, 0);
    cairo_pattern_add_color_stop_rgb(side, 0.0, 0.35, 0.36, 0.42);
    cairo_pattern_add_color_stop_rgb(side, 0.4, 0.82, 0.84, 0.9);
    cairo_pattern_add_color_stop_rgb(side, 1.0, 0.3, 0.31, 0.36);
    cairo_set_source(cr, side);
    cairo_fill(cr);
    cairo_pattern_destroy(side);
    cairo_rectangle(cr, b.x, b.y, b.w, 8);
    Fill(cr, Hue(chip * 3));
}

void PaintRoomIcon(cairo_t* cr, const Box& b, int32_t icon) {
    Circle(cr, b.x + b.w / 2, b.y + b.h / 2, b.w * 0.42);
    FillFalling(cr, b, Hue(icon));
    Centred(cr, b, std::string(1, char('A' + icon)), 30, 0xFFFFFFFFu);
}

// A strip of sky over hills in the stage's colour, with the stage's name.
void PaintStage(cairo_t* cr, const Box& b, int32_t cell, const std::string& name) {
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    FillFalling(cr, b, Art_Mix(Hue(cell), 0xFF203050u, 0.5));
    cairo_new_path(cr);
    cairo_move_to(cr, b.x, b.y + b.h);
    for (int32_t step = 0; step <= 32; ++step) {
        const double t = step / 32.0;
        cairo_line_to(cr, b.x + t * b.w, b.y + b.h * (0.62 + 0.2 * std::sin(t * 9.0 + cell)));
    }
    cairo_line_to(cr, b.x + b.w, b.y + b.h);
    cairo_close_path(cr);
    Fill(cr, Art_Mix(Hue(cell), 0xFF000000u, 0.6));
    if (!name.empty()) Text(cr, b.x + 10, b.y + 22, name, 16, kLetter);
}

void PaintTable(cairo_t* cr, const Box& b) {
    Art_RoundedRect(cr, b.x + 8, b.y + 16, b.w - 16, b.h - 40, 14);
    FillFalling(cr, b, 0xFF9A6A3Au);
    for (const double x : {b.x + 28, b.x + b.w - 40}) {
        cairo_rectangle(cr, x, b.y + b.h - 26, 12, 24);
        Fill(cr, 0xFF5A3A1Au);
    }
}

// The points font: digits, the separator and the label in the row's colour.
void PaintDigit(cairo_t* cr, const Box& b, int32_t index, int32_t row) {
    static constexpr uint32_t kRows[kNetPointsRows] = {0xFFFFFFFFu, 0xFF7FE08Au, 0xFF6AB8FFu, 0xFFD08AFFu, 0xFFFFD040u};
    const std::string text = index < 10 ? std::to_string(index) : index == 10 ? "," : "PTS";
    Centred(cr, b, text, index == 11 ? 12 : 15, kRows[row]);
}

void PaintCell(cairo_t* cr, const SheetCell& c) {
    const Box b = BoxOf(c.rect);
    switch (c.look) {
    case CellLook::Status: return PaintStatus(cr, b, c.index);
    case CellLook::Level: return PaintLevel(cr, b, c.index);
    // Sprite 11 lies on status column 0, which keeps its own picture.
    case CellLook::IconSprite: return c.index == 11 ? void() : PaintSprite(cr, b, c.index);
    case CellLook::Arrow: return PaintArrow(cr, b, c.index);
    case CellLook::SmallIcon: return PaintSmallIcon(cr, b, c.index);
    case CellLook::Tab: return PaintTab(cr, b, c.index);
    case CellLook::PageDot: return PaintPageDot(cr, b, c.index == 1);
    case CellLook::Line: return PaintLine(cr, b);
    case CellLook::FrameCell: return PaintFrameCell(cr, b);
    case CellLook::ListBar: return PaintListBar(cr, b, c.index, c.label);
    case CellLook::Platform: return PaintPlatform(cr, b, c.index);
    case CellLook::Panel: return PaintPanel(cr, b, c.index);
    case CellLook::TabPanel: return PaintBar(cr, b, Hue(c.index + 6), 14);
    case CellLook::RoomTile: return PaintRoomTile(cr, b, c.index, c.row);
    case CellLook::RoomColumn: return PaintRoomColumn(cr, b, c.row);
    case CellLook::RoomIcon: return PaintRoomIcon(cr, b, c.index);
    case CellLook::Stage: return PaintStage(cr, b, c.index, c.label);
    case CellLook::Table: return PaintTable(cr, b);
    case CellLook::Digit: return PaintDigit(cr, b, c.index, c.row);
    }
}

void PaintSheet(const fs::path& game, const OnlineSheet& sheet) {
    ArtCanvas canvas(sheet.width, sheet.height);
    cairo_t* cr = canvas.Cr();
    for (const SheetCell& cell : sheet.cells) {
        cairo_save(cr);
        PaintCell(cr, cell);
        cairo_restore(cr);
    }
    std::vector<uint8_t> png;
    const fs::path path = game / (sheet.file + ".png");
    if (!Png_Encode(canvas.Pixels(), &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}

// "NNN=Name" lines of the stage list's names (CP932, as the game reads
// them), by stage number, in UTF-8.
std::vector<std::string> StageNames(const fs::path& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) continue;
        const std::string number = line.substr(0, equals);
        if (number.find_first_not_of("0123456789") != std::string::npos) continue;
        const size_t stage = size_t(std::stoi(number));
        if (stage >= 100) continue;
        if (names.size() <= stage) names.resize(stage + 1);
        std::string name = line.substr(equals + 1);
        while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
        if (!CodePage_ToUtf8(CodePage_Japanese, name, names[stage])) throw ToolError("a name is not CP932", file);
    }
    return names;
}

// The profile pictures a player chooses from (prof_chrNNN.png, 32 of them):
// an upright plate in the picture's hue falling to dark, a soft halo and
// the picture's emblem large in the middle, a gold rim and its number. The
// plate keeps the picture's left 46 columns clear: the board view draws the
// player's id there, beside the picture.
void WriteProfilePictures(const fs::path& game) {
    constexpr int32_t kPictures = 32, kWidth = 256, kHeight = 320;
    constexpr int32_t kEmblems = 11;
    constexpr double kClearLeft = 46;
    const fs::path folder = game / "grpdat" / "Network" / "new" / "prof_chr";
    fs::create_directories(folder);
    for (int32_t n = 0; n < kPictures; ++n) {
        ArtCanvas canvas(kWidth, kHeight);
        cairo_t* cr = canvas.Cr();
        const Box plate{kClearLeft, 6, kWidth - kClearLeft - 6, kHeight - 12.0};
        const double middle = plate.x + plate.w / 2;
        Art_RoundedRect(cr, plate.x, plate.y, plate.w, plate.h, 22);
        FillFalling(cr, plate, Hue(n / 3 + n));
        cairo_pattern_t* halo = cairo_pattern_create_radial(middle, 140, 10, middle, 140, 100);
        cairo_pattern_add_color_stop_rgba(halo, 0, 1, 1, 1, 0.45);
        cairo_pattern_add_color_stop_rgba(halo, 1, 1, 1, 1, 0);
        Circle(cr, middle, 140, 100);
        cairo_set_source(cr, halo);
        cairo_fill(cr);
        cairo_pattern_destroy(halo);
        SpriteFigure(cr, {middle - 60, 60, 120, 120}, n % kEmblems);
        Art_RoundedRect(cr, plate.x, plate.y, plate.w, plate.h, 22);
        Art_SetColour(cr, kGold);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        char number[8];
        std::snprintf(number, sizeof number, "No.%02d", n + 1);
        Centred(cr, {plate.x, 236, plate.w, 48}, number, 30, kLetter);
        std::vector<uint8_t> png;
        char name[32];
        std::snprintf(name, sizeof name, "prof_chr%03d.png", n);
        const fs::path path = folder / name;
        if (!Png_Encode(canvas.Pixels(), &png, true)) throw ToolError("cannot encode", path);
        Tool_WriteFile(path, png);
    }
}

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-online-art GAMEDIR\n");
        return 2;
    }
    const fs::path game = argv[1];
    Tool_RequireFolder(game);
    // The game reads a picture from the language's folder first; languages
    // without one read the English names of the folder-less copy.
    const fs::path csv = fs::path("grpdat") / "Network" / "csv";
    const size_t rows = std::size(kNetListBarEntries);
    const auto namesOf = [&](const char* folder, const char* language) {
        const fs::path texts = game / language;
        // The sub-rows are named as the player-match menu names its create
        // (row 4) and search (row 3) choices.
        const std::vector<std::string> pm = OnlineText_FirstCells(texts / csv / "player_match_root_menu.csv", 5);
        std::vector<std::string> sub;
        if (pm.size() == 5) sub = {pm[4], pm[3]};
        return ListBarNames{folder, OnlineText_FirstCells(texts / csv / "root_menu.csv", rows), sub,
                            StageNames(texts / "bg" / "BgList_str.txt")};
    };
    const ListBarNames english = namesOf("en/", "en");
    ListBarNames plain = english;
    plain.folder = "";
    const std::vector<ListBarNames> lists = {english, namesOf("jp/", "jp"), plain};
    for (const OnlineSheet& sheet : OnlineSheets_All(lists)) PaintSheet(game, sheet);
    OnlineArt_WriteWindowPattern(game);
    OnlineArt_WriteHeaderTitles(game);
    OnlineArt_WriteResultWords(game);
    WriteProfilePictures(game);
    CairoText_ReleaseFontCaches();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-online-art", argc, argv, Run); }
