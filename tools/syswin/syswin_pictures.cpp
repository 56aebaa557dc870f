/*
 * Draws the help picture, mode tags and controller pictures of a sprite sheet with cairo. Each
 * SysArt_ function paints on a canvas of its own, with coordinates counted from the cell's corner,
 * and LayOver then blends the finished pixels into the sheet at the cell's place. The shapes are
 * built as cairo paths and shaded from a colour's ramp, back to front, so the order of the drawing
 * steps decides what covers what. The sheet is the one thing that outlasts a call.
 */
#include "syswin_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "art_canvas.h"

namespace {

constexpr uint32_t kGold = 0xFFF2C14Au;
constexpr uint32_t kSlate = 0xFF4A5474u;
constexpr uint32_t kLitBody = 0xFFE0A040u;
constexpr uint32_t kSkyTop = 0xFF3A2458u;
constexpr uint32_t kSkyLow = 0xFFE88A4Cu;
constexpr uint32_t kSun = 0xFFFFD27Au;
constexpr uint32_t kRoof = 0xFF2A2448u;
constexpr uint32_t kWall = 0xFF6E3A4Au;
constexpr uint32_t kLantern = 0xFFF07A3Au;
constexpr double kInk = 2.0;

// The straight-alpha picture laid over the sheet at (x, y).
void LayOver(ImagePixels& sheet, const ImagePixels& picture, int32_t x, int32_t y) {
    // The cell is not cleared first: clear pixels leave the sheet as it was, and half-clear edges
    // mix with whatever was drawn there before. Pixels that fall off the sheet are skipped.
    for (int32_t py = 0; py < picture.height; ++py)
        for (int32_t px = 0; px < picture.width; ++px) {
            const int32_t sx = x + px, sy = y + py;
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
            const uint32_t over = picture.argb[size_t(py) * size_t(picture.width) + size_t(px)];
            const uint32_t a = over >> 24;
            if (a == 0) continue;
            uint32_t& under = sheet.argb[size_t(sy) * size_t(sheet.width) + size_t(sx)];
            const uint32_t ua = under >> 24;
            // The sheet may itself be clear, so its alpha counts in the mix. Alpha 128 over an
            // empty pixel stays 128 and keeps its full colour, (c * 128) / 128, instead of
            // darkening towards black.
            const uint32_t outA = a + ua * (255 - a) / 255;
            uint32_t out = outA << 24;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint32_t c = over >> shift & 0xFF, u = under >> shift & 0xFF;
                const uint32_t mixed = outA ? (c * a + u * ua * (255 - a) / 255) / outA : 0;
                // Rounding down can leave outA too small for the sum: two white pixels of alpha 1
                // give 509 / 1. Without the limit the surplus bits would spill into the next
                // channel.
                out |= std::min<uint32_t>(mixed, 255) << shift;
            }
            under = out;
        }
}

void Disc(cairo_t* cr, double x, double y, double r) {
    // Without a new sub-path cairo would join the current point to the arc's start with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0.0, 2.0 * std::numbers::pi);
}

// A small round button: its colour's ramp, lit on its upper half.
void Button(cairo_t* cr, double x, double y, double r, uint32_t colour) {
    Disc(cr, x, y, r);
    Art_CelFill(cr, Art_Ramp(colour), y - r * 0.25, y + r * 0.45, 1.5);
    cairo_new_path(cr);
}

// A plus-shaped cross of the pad's directions.
void Cross(cairo_t* cr, double x, double y, double arm, double width, const ArtRamp& ramp) {
    const double a = arm, w = width / 2.0;
    // Twelve corners, clockwise from the top left of the upper arm; the count passed below must
    // match them.
    const double xy[] = {x - w, y - a, x + w, y - a, x + w, y - w, x + a, y - w, x + a, y + w, x + w, y + w,
                         x + w, y + a, x - w, y + a, x - w, y + w, x - a, y + w, x - a, y - w, x - w, y - w};
    Art_RoundedPolygon(cr, xy, 12, 1.5);
    Art_CelFill(cr, ramp, y - w * 0.2, y + w, 1.5);
    cairo_new_path(cr);
}

// The pad keeps clear of the cell's top 26 pixels, where the screen writes
// the pad's number.
void PaintPad(cairo_t* cr, bool sticks, bool lit) {
    // Points are scaled first and then moved, so y becomes 12 + 0.9 * y: the outline's top at 16
    // lands on 26.4 and its lowest points at 92 on 94.8, still inside the 96-row cell.
    cairo_translate(cr, 0.0, 12.0);
    cairo_scale(cr, 1.0, 0.9);
    const ArtRamp body = Art_Ramp(lit ? kLitBody : kSlate);
    // The body and its two grips, one outline.
    cairo_new_path(cr);
    const double outline[] = {44, 16, 212, 16, 226, 84, 190, 92, 164, 66, 92, 66, 66, 92, 30, 84};
    Art_RoundedPolygon(cr, outline, 8, 16.0);
    Art_CelFill(cr, body, 30, 70, kInk);
    cairo_new_path(cr);
    const ArtRamp dark = Art_Ramp(lit ? 0xFF7A4A22u : 0xFF262C44u);
    Cross(cr, 74, 42, 14, 9, Art_Ramp(0xFFD8DCE8u));
    Button(cr, 182, 30, 6, 0xFFF2C14Au);
    Button(cr, 196, 42, 6, 0xFFE04848u);
    Button(cr, 168, 42, 6, 0xFF4888F0u);
    Button(cr, 182, 54, 6, 0xFF58C070u);
    // START and SELECT between them.
    for (double x : {114.0, 142.0}) {
        Art_RoundedRect(cr, x, 38, 14, 6, 3);
        Art_CelFill(cr, dark, 40, 43, 1.0);
        cairo_new_path(cr);
    }
    if (!sticks) return;
    // The sticks come after the body because they overlap its lower edge at y 66: the dark discs
    // reach from 53 to 75. The smaller cap sits 2 higher, which makes it look raised.
    for (double x : {104.0, 152.0}) {
        Disc(cr, x, 64, 11);
        Art_CelFill(cr, dark, 60, 70, 1.5);
        cairo_new_path(cr);
        Disc(cr, x, 62, 6);
        Art_CelFill(cr, Art_Ramp(0xFF8890ACu), 60, 65, 1.0);
        cairo_new_path(cr);
    }
}

void PaintKeyboard(cairo_t* cr, bool lit) {
    const ArtRamp body = Art_Ramp(lit ? kLitBody : kSlate);
    Art_RoundedRect(cr, 20, 18, 216, 70, 8);
    Art_CelFill(cr, body, 26, 80, kInk);
    cairo_new_path(cr);
    const ArtRamp key = Art_Ramp(0xFFE4E6F0u);
    // Gold would hardly show against the lit body's orange, so the marked keys turn pale cream
    // there.
    const ArtRamp marked = Art_Ramp(lit ? 0xFFFFF0C8u : 0xFFF2C14Au);
    // Three rows of keys, each row set in a little, and the space bar.
    constexpr double kKey = 14.0, kGap = 3.0;
    for (int32_t row = 0; row < 3; ++row) {
        // Rows start at 26, 43 and 60, so the last ends at 74, 3 above the space bar. They hold
        // 11, 10 and 9 keys; the longest runs from x 30 to 214, within the body's right edge at
        // 236.
        const double y = 26 + row * (kKey + kGap);
        const double x0 = 30 + row * 6;
        for (int32_t k = 0; k < 11 - row; ++k) {
            const double x = x0 + k * (kKey + kGap);
            Art_RoundedRect(cr, x, y, kKey, kKey, 3);
            // The movement keys stand out in gold.
            const bool move = (row == 0 && k == 1) || (row == 1 && k <= 2);
            // The marked keys lie where W, A, S and D are on a QWERTY keyboard: the second of the
            // top row and the first three of the middle one.
            Art_CelFill(cr, move ? marked : key, y + 4, y + kKey - 4, 1.2);
            cairo_new_path(cr);
        }
    }
    Art_RoundedRect(cr, 78, 77, 100, 8, 3);
    Art_CelFill(cr, key, 79, 83, 1.2);
    cairo_new_path(cr);
}

}  // namespace

void SysArt_PaintHelpPicture(ImagePixels& sheet, int32_t x, int32_t y, int32_t w, int32_t h) {
    ArtCanvas canvas(w, h);
    cairo_t* cr = canvas.Cr();
    const double inset = 3.0;
    Art_RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 6);
    cairo_save(cr);
    // The clip keeps the square-cornered bands and wall inside the rounded frame until the
    // matching restore.
    cairo_clip_preserve(cr);
    // The dusk sky, in bands as the stage paints its own.
    const double skyBottom = h * 0.72;
    for (int32_t band = 0; band < 5; ++band) {
        // Dividing by 4 and not 5 makes the first band exactly kSkyTop and the last exactly
        // kSkyLow.
        Art_SetColour(cr, Art_Mix(kSkyTop, kSkyLow, band / 4.0));
        // The extra row overlaps the next band, so no soft seam shows where an edge falls between
        // pixels; the wall covers the last band's surplus.
        cairo_rectangle(cr, 0, band * skyBottom / 5.0, w, skyBottom / 5.0 + 1.0);
        cairo_fill(cr);
    }
    Disc(cr, w * 0.8, h * 0.42, h * 0.13);
    Art_SetColour(cr, kSun);
    cairo_fill(cr);
    // The courtyard wall, and a two-tiered temple on it: pillars under each
    // roof, the roofs' eaves turned up at their ends.
    Art_SetColour(cr, kWall);
    cairo_rectangle(cr, 0, skyBottom, w, h - skyBottom);
    cairo_fill(cr);
    const double cx = w * 0.5;
    const ArtRamp wall = Art_Ramp(kWall);
    // The lower tier comes first, then the narrower upper one, whose foot at 0.36 h is the lower
    // one's top.
    for (const auto& [top, bottom, half] : {std::tuple{h * 0.36, skyBottom, w * 0.2}, {h * 0.2, h * 0.36, w * 0.12}}) {
        cairo_rectangle(cr, cx - half, top, 2 * half, bottom - top);
        Art_CelFill(cr, wall, top + 2, bottom - 2, 1.0);
        cairo_new_path(cr);
        for (double k : {-0.7, 0.0, 0.7}) {
            Art_SetColour(cr, wall.ink);
            cairo_rectangle(cr, cx + k * half - 1, top, 2, bottom - top);
            cairo_fill(cr);
        }
    }
    const ArtRamp roof = Art_Ramp(kRoof);
    // Roofs are drawn after both tiers to hide their joints. At h = 100 the lower roof spans rows
    // 26 to 38 and covers the seam at 36.
    for (const auto& [eave, half, rise] : {std::tuple{h * 0.38, w * 0.3, h * 0.12}, {h * 0.22, w * 0.2, h * 0.1}}) {
        const double xy[] = {cx - half, eave - rise * 0.35, cx - half * 0.55, eave - rise * 0.55,
                             cx - half * 0.3, eave - rise, cx + half * 0.3, eave - rise,
                             cx + half * 0.55, eave - rise * 0.55, cx + half, eave - rise * 0.35,
                             cx + half * 0.8, eave, cx - half * 0.8, eave};
        Art_RoundedPolygon(cr, xy, 8, 1.5);
        Art_CelFill(cr, roof, eave - rise * 0.7, eave - rise * 0.2, 1.2);
        cairo_new_path(cr);
    }
    // A lantern hanging by the gate.
    const double lx = w * 0.16, ly = h * 0.58;
    Art_SetColour(cr, Art_Ramp(kRoof).ink);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, lx, inset), cairo_line_to(cr, lx, ly - 6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // Cairo keeps path points as already transformed, so restoring before the fill leaves an oval
    // 12 wide and 15.6 tall, while the shading heights and the ink width stay in plain canvas
    // pixels.
    cairo_save(cr);
    cairo_translate(cr, lx, ly);
    cairo_scale(cr, 1.0, 1.3);
    Disc(cr, 0, 0, 6);
    cairo_restore(cr);
    Art_CelFill(cr, Art_Ramp(kLantern), ly - 2, ly + 4, 1.2);
    cairo_new_path(cr);
    // Ends the clip, which would otherwise cut off the part of the gold rim outside the rounded
    // edge.
    cairo_restore(cr);
    // The gold frame over the picture's edge.
    Art_RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 6);
    Art_StrokeRim(cr, Art_Ramp(kGold), 4.0, 2.0, 0.0);
    LayOver(sheet, canvas.Pixels(), x, y);
}

void SysArt_PaintModeTag(ImagePixels& sheet, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
    ArtCanvas canvas(w, h);
    cairo_t* cr = canvas.Cr();
    const double inset = 2.0;
    // A radius of half the inner height rounds the ends fully: h = 24 leaves 20 inside and a
    // radius of 10. The inset leaves room for the ink line.
    Art_RoundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, (h - 2 * inset) / 2.0);
    Art_CelFill(cr, Art_Ramp(colour), h * 0.42, h * 0.72, kInk);
    cairo_new_path(cr);
    LayOver(sheet, canvas.Pixels(), x, y);
}

void SysArt_PaintController(ImagePixels& sheet, int32_t cellX, int32_t cellY, SysArtController kind, bool lit) {
    // PaintPad and PaintKeyboard use fixed coordinates made for this size, so changing it means
    // redrawing both.
    ArtCanvas canvas(256, 96);
    cairo_t* cr = canvas.Cr();
    if (kind == kSysArtKeyboard) PaintKeyboard(cr, lit);
    else PaintPad(cr, kind == kSysArtPadSticks, lit);
    LayOver(sheet, canvas.Pixels(), cellX, cellY);
}
