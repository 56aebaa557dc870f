/*
 * Paints the announcements' pictures with cairo and hands each back as pixels: lettering,
 * translucent bands, a rail, a streak of light and the VS badge. Each painter makes its own
 * canvas, draws from the back to the front and returns the canvas's pixels, so no state is shared
 * between calls. Title words are stacked as shadow, rim and coloured letters, all derived from one
 * style so that they line up. The horizontal pieces are built from gradient rows that fade out at
 * both ends, and the badge reuses the title painter for its letters.
 */
#include "announce_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art_canvas.h"
#include "art_lettering.h"

namespace {

constexpr uint32_t kRim = 0xFFFFF6E0u;
constexpr uint32_t kShadow = 0x8C1C0F2Eu;
constexpr uint32_t kDuskBand = 0xFF24163Au;
constexpr double kMargin = 4.0;

// The same words in one flat colour, their stroke `grow` pixels wider on
// each side (the letters still stand where the words' own do): the rim and
// the shadow.
ArtLettering Grown(const ArtLettering& style, double grow, uint32_t colour) {
    // The old outline is taken into the stroke, and the spacing shrinks by what the stroke gains,
    // so the letters keep their advance. With stroke 17, outline 4.5, spacing 7 and a grow of 6,
    // wider is 21: the stroke becomes 38, the spacing -14, and their sum stays 24.
    ArtLettering flat = style;
    const double wider = 2.0 * (style.outline + grow);
    flat.stroke = style.stroke + wider;
    flat.spacing = style.spacing - wider;
    flat.outline = 0.0;
    flat.ramp = {colour, colour, colour, colour, colour};
    return flat;
}

// Fills a rectangle with a horizontal gradient that is clear at both ends
// and reaches `colour` `fade` pixels in.
void FadedRow(cairo_t* cr, double y, double width, double height, uint32_t colour, double fade) {
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0.0, 0.0, width, 0.0);
    const double r = double(colour >> 16 & 0xFF) / 255.0, g = double(colour >> 8 & 0xFF) / 255.0,
                 b = double(colour & 0xFF) / 255.0, a = double(colour >> 24) / 255.0;
    // The stops are fractions of the width, so a fade of 140 on 640 pixels ends at 0.21875. The
    // fade must stay within half the width, or the two inner stops would change places.
    const double in = fade / width;
    for (const auto& [at, alpha] : {std::pair{0.0, 0.0}, {in, a}, {1.0 - in, a}, {1.0, 0.0}})
        cairo_pattern_add_color_stop_rgba(ramp, at, r, g, b, alpha);
    cairo_set_source(cr, ramp);
    cairo_rectangle(cr, 0.0, y, width, height);
    cairo_fill(cr);
    cairo_pattern_destroy(ramp);
}

}  // namespace

ImagePixels Announce_PaintTitle(const std::string& text, uint32_t colour, double capHeight) {
    ArtLettering style;
    style.height = capHeight;
    style.stroke = capHeight * 0.17;
    style.outline = std::max(1.5, capHeight * 0.045);
    style.slant = 0.12;
    style.spacing = capHeight * 0.07;
    style.ramp = Art_Ramp(colour);
    const double rim = capHeight * 0.06, drop = capHeight * 0.07;
    const ArtLettering rimmed = Grown(style, rim, kRim);
    const double width = Art_TextWidth(text, rimmed), height = capHeight + rimmed.stroke;
    // Clearing the lowest bit makes both sizes even, so that half of them, the anchor the sheet
    // uses, is the exact middle. It can cost a pixel, which the margins absorb: capitals 64 tall
    // need 88.32 + 4.48 + 8 = 100.8 rows, rounded to 101 and then to 100.
    ArtCanvas canvas(int32_t(std::ceil(width + drop + 2.0 * kMargin)) & ~1,
                     int32_t(std::ceil(height + drop + 2.0 * kMargin)) & ~1);
    cairo_t* cr = canvas.Cr();
    // The shadow falls to the lower right, off the words' middle by half the drop.
    Art_DrawText(cr, kMargin + drop, kMargin + drop, text, Grown(style, rim, kShadow));
    Art_DrawText(cr, kMargin, kMargin, text, rimmed);
    // The rimmed letters reach the rim's width further out on each side, so the coloured ones
    // start that much further in to sit centred on them.
    Art_DrawText(cr, kMargin + rim, kMargin + rim, text, style);
    return canvas.Pixels();
}

ImagePixels Announce_PaintSmallText(const std::string& text, uint32_t colour, double capHeight) {
    ArtLettering style;
    style.height = capHeight;
    style.stroke = capHeight * 0.18;
    style.outline = 0.8;
    style.ramp = Art_Ramp(colour);
    const double width = Art_TextWidth(text, style), height = capHeight + style.stroke + 2.0 * style.outline;
    ArtCanvas canvas(int32_t(std::ceil(width)), int32_t(std::ceil(height)));
    Art_DrawText(canvas.Cr(), 0.0, 0.0, text, style);
    return canvas.Pixels();
}

ImagePixels Announce_PaintBand(int32_t height, double alpha) {
    ArtCanvas canvas(kAnnounceBandWidth, height);
    cairo_t* cr = canvas.Cr();
    // Darker towards its edges, so the words in the middle stand out.
    const double h = double(height);
    FadedRow(cr, 0.0, kAnnounceBandWidth, h, Art_WithAlpha(kDuskBand, alpha), 140.0);
    FadedRow(cr, 0.0, kAnnounceBandWidth, h * 0.18, Art_WithAlpha(0xFF000000u, alpha * 0.35), 140.0);
    FadedRow(cr, h * 0.82, kAnnounceBandWidth, h * 0.18, Art_WithAlpha(0xFF000000u, alpha * 0.35), 140.0);
    // A light line two pixels thick across the middle; on a band 100 tall it covers rows 49 and
    // 50.
    FadedRow(cr, h * 0.5 - 1.0, kAnnounceBandWidth, 2.0, Art_WithAlpha(Art_Ramp(kDuskBand).light, alpha * 0.6),
             200.0);
    return canvas.Pixels();
}

ImagePixels Announce_PaintRail() {
    ArtCanvas canvas(kAnnounceBandWidth, 16);
    cairo_t* cr = canvas.Cr();
    const ArtRamp gold = Art_Ramp(kAnnounceGold);
    FadedRow(cr, 2.0, kAnnounceBandWidth, 12.0, Art_WithAlpha(gold.light, 0.22), 60.0);
    FadedRow(cr, 5.0, kAnnounceBandWidth, 6.0, Art_WithAlpha(gold.base, 0.45), 50.0);
    // From here on the solid rail, rows 6 to 9, lit on top and dark below. It is drawn after the
    // wider glows so that they don't tint it.
    FadedRow(cr, 6.0, kAnnounceBandWidth, 1.0, gold.shine, 40.0);
    FadedRow(cr, 7.0, kAnnounceBandWidth, 2.0, gold.base, 40.0);
    FadedRow(cr, 9.0, kAnnounceBandWidth, 1.0, gold.dark, 40.0);
    return canvas.Pixels();
}

ImagePixels Announce_PaintFlash() {
    constexpr int32_t kWidth = 512, kHeight = 48;
    ArtCanvas canvas(kWidth, kHeight);
    cairo_t* cr = canvas.Cr();
    // A radial glow squeezed flat, and a thin white core through it.
    cairo_save(cr);
    cairo_translate(cr, kWidth / 2.0, kHeight / 2.0);
    // Under this scale the unit circle becomes an ellipse that fills the picture. The restore
    // below has to come before FadedRow, which counts in pixels.
    cairo_scale(cr, kWidth / 2.0, kHeight / 2.0);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    const double stops[][2] = {{0.0, 0.85}, {0.3, 0.45}, {0.65, 0.12}, {1.0, 0.0}};
    for (const auto& stop : stops) cairo_pattern_add_color_stop_rgba(glow, stop[0], 1.0, 0.93, 0.75, stop[1]);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2.0 * std::numbers::pi);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
    FadedRow(cr, kHeight / 2.0 - 1.5, kWidth, 3.0, 0xFFFFFFFFu, kWidth / 2.5);
    return canvas.Pixels();
}

ImagePixels Announce_PaintVsBadge() {
    constexpr uint32_t kPlayer1 = 0xFFD8383Cu, kPlayer2 = 0xFF3C6CDCu;
    constexpr double kW = kAnnounceVsBadgeWidth, kH = kAnnounceVsBadgeHeight;
    constexpr double kLean = 28.0, kInset = 10.0;
    ArtCanvas canvas(kAnnounceVsBadgeWidth, kAnnounceVsBadgeHeight);
    cairo_t* cr = canvas.Cr();
    // The plate leans like the calls' letters; each side's half is clipped
    // from it along a line that leans the same way.
    const double plate[] = {kInset + kLean, kInset + 8.0, kW - kInset, kInset + 8.0,
                            kW - kInset - kLean, kH - kInset - 8.0, kInset, kH - kInset - 8.0};
    const double top = plate[1], bottom = plate[5];
    for (int32_t side = 0; side < 2; ++side) {
        cairo_save(cr);
        // The dividing line runs from x = 142 at the top edge to x = 114 at the bottom one, and
        // both halves use the same two points, so they share one border.
        const double mid = kW / 2.0;
        if (side == 0) {
            cairo_move_to(cr, 0.0, 0.0), cairo_line_to(cr, mid + kLean / 2.0, 0.0);
            cairo_line_to(cr, mid - kLean / 2.0, kH), cairo_line_to(cr, 0.0, kH);
        } else {
            cairo_move_to(cr, mid + kLean / 2.0, 0.0), cairo_line_to(cr, kW, 0.0);
            cairo_line_to(cr, kW, kH), cairo_line_to(cr, mid - kLean / 2.0, kH);
        }
        cairo_close_path(cr);
        cairo_clip(cr);
        Art_RoundedPolygon(cr, plate, 4, 6.0);
        const double band = (bottom - top) / 3.0;
        Art_CelFill(cr, Art_Ramp(side == 0 ? kPlayer1 : kPlayer2), top + band, bottom - band * 0.8, 0.0);
        // Cairo's save and restore leave the path alone, so whatever is left of it must go, or it
        // would join the next side's clip.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    // The gold rim, and the ink outside it.
    Art_RoundedPolygon(cr, plate, 4, 6.0);
    Art_StrokeRim(cr, Art_Ramp(kAnnounceGold), 7.0, 4.0, 1.2);
    // The words, painted as the calls paint theirs and laid over the plate.
    const ImagePixels words = Announce_PaintTitle("VS", kAnnounceGold, 64.0);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, words.width, words.height);
    cairo_surface_flush(image);
    uint8_t* data = cairo_image_surface_get_data(image);
    const int32_t stride = cairo_image_surface_get_stride(image);
    for (int32_t y = 0; y < words.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < words.width; ++x) {
            // Cairo keeps colour premultiplied by alpha.
            const uint32_t p = words.argb[size_t(y) * size_t(words.width) + size_t(x)];
            const uint32_t a = p >> 24;
            // Rounds to nearest: a channel of 200 at alpha 128 gives 25727 / 255 = 100.
            auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = a << 24 | pre(p >> 16 & 0xFF) << 16 | pre(p >> 8 & 0xFF) << 8 | pre(p & 0xFF);
        }
    }
    cairo_surface_mark_dirty(image);
    // Whole-pixel offsets keep the letters from being resampled and blurred.
    cairo_set_source_surface(cr, image, std::round((kW - words.width) / 2.0), std::round((kH - words.height) / 2.0));
    cairo_paint(cr);
    cairo_surface_destroy(image);
    return canvas.Pixels();
}
