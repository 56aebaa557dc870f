#include <numbers>
#include <string>

#include "art_canvas.h"
#include "art_lettering.h"
#include "cockpit_sheets.h"

namespace {

constexpr uint32_t kMetal = 0xFFD9A441u;
constexpr uint32_t kLifeWell = 0xFF2A0F1Cu;
constexpr uint32_t kMeterWell = 0xFF0E1730u;

// A life frame, its outer end at x = 0 and its inner end (the timer's side)
// at x = 480; the bar's well is the 440 x 18 rectangle at (20, 5).
void PaintLifeFrame(cairo_t* cr) {
    const double outer[] = {11, 1, 466, 1, 479, 15, 466, 29, 2, 29};
    Art_RoundedPolygon(cr, outer, 5, 3.0);
    Art_CelFill(cr, Art_Ramp(kMetal), 9.0, 22.0, 2.0);
    cairo_new_path(cr);
    // The shine along the top edge.
    Art_SetColour(cr, Art_Ramp(kMetal).shine);
    cairo_rectangle(cr, 14.0, 2.5, 450.0, 1.5);
    cairo_fill(cr);
    // The recess the bar sits in, with its shadow along the top.
    Art_SetColour(cr, Art_Ramp(kMetal).ink);
    Art_RoundedRect(cr, 17.0, 3.0, 446.0, 23.0, 2.5);
    cairo_fill(cr);
    Art_SetColour(cr, kLifeWell);
    cairo_rectangle(cr, 20.0, 5.0, 440.0, 18.0);
    cairo_fill(cr);
    Art_SetColour(cr, Art_Mix(kLifeWell, 0xFF000000u, 0.45));
    cairo_rectangle(cr, 20.0, 5.0, 440.0, 4.0);
    cairo_fill(cr);
    // A jewel on the point that faces the timer.
    cairo_arc(cr, 470.5, 15.0, 3.6, 0.0, 2.0 * std::numbers::pi);
    Art_CelFill(cr, Art_Ramp(0xFFE04848u), 13.5, 16.5, 1.4);
    cairo_new_path(cr);
}

// A meter frame: clear above row 8 (the meter's digits stand there), its
// outer end at x = 0, the bar's well the 296 x 14 rectangle at (16, 12).
void PaintMeterFrame(cairo_t* cr, double y) {
    const double outer[] = {11, y + 9, 319, y + 9, 319, y + 31, 5, y + 31};
    Art_RoundedPolygon(cr, outer, 4, 3.0);
    Art_CelFill(cr, Art_Ramp(0xFF5C6A9Au), y + 14.0, y + 27.0, 2.0);
    cairo_new_path(cr);
    Art_SetColour(cr, Art_Ramp(kMetal).base);
    cairo_rectangle(cr, 12.0, y + 10.2, 306.0, 1.2);
    cairo_fill(cr);
    Art_SetColour(cr, Art_Ramp(kMetal).ink);
    Art_RoundedRect(cr, 13.5, y + 10.5, 301.0, 17.5, 2.0);
    cairo_fill(cr);
    Art_SetColour(cr, kMeterWell);
    cairo_rectangle(cr, 16.0, y + 12.0, 296.0, 14.0);
    cairo_fill(cr);
}

// A separator between meter bars: a gold pin across the bar, in an 8 x 32 cell.
void PaintSeparator(cairo_t* cr, double x) {
    Art_RoundedRect(cr, x + 2.5, 138.5, 3.0, 19.0, 1.5);
    Art_CelFill(cr, Art_Ramp(kMetal), 144.0, 153.0, 1.4);
    cairo_new_path(cr);
}

ArtLettering Style(double height, double stroke, double outline, uint32_t colour) {
    ArtLettering style;
    style.height = height;
    style.stroke = stroke;
    style.outline = outline;
    style.ramp = Art_Ramp(colour);
    return style;
}

void PaintTimer(cairo_t* cr) {
    const ArtLettering digit = Style(28.0, 5.2, 1.6, 0xFFF2C14Au);
    for (int32_t d = 0; d < 10; ++d) Art_DrawTextCentred(cr, 32.0 * d, 208.0, 32.0, 40.0, std::to_string(d), digit);
    // No time limit: a dash in each digit's place (the two digits stand 28
    // pixels apart, two pixels right of this cell's start).
    for (const double centre : {18.0, 46.0})
        Art_DrawTextCentred(cr, 320.0 + centre - 16.0, 208.0, 32.0, 40.0, "-", digit);
    // The small plate over the digits.
    Art_RoundedRect(cr, 384.75, 232.75, 30.5, 14.5, 3.0);
    Art_CelFill(cr, Art_Ramp(0xFF3A3052u), 237.0, 244.0, 1.5);
    cairo_new_path(cr);
    ArtLettering time = Style(6.0, 1.3, 0.0, 0xFFF6E8C8u);
    time.spacing = 0.8;
    Art_DrawTextCentred(cr, 384.0, 232.5, 32.0, 16.0, "TIME", time);
}

// The round label: the digit, a raised suffix and the word, each drawn at
// the left of its cell (the cells overlap on the screen: the suffix starts
// 10 pixels after the digit, the word 16 after the suffix).
void PaintRoundLabel(cairo_t* cr) {
    ArtLettering word = Style(10.0, 2.0, 0.9, 0xFFF6EEDCu);
    for (int32_t l = 0; l < 9; ++l) Art_DrawText(cr, 16.0 * (l + 17), 305.0, std::to_string(l + 1), word);
    word.spacing = 0.8;
    Art_DrawText(cr, 192.5, 305.0, "ROUND", word);
    const char* suffixes[4] = {"ST", "ND", "RD", "TH"};
    ArtLettering suffix = Style(6.0, 1.3, 0.9, 0xFFF6EEDCu);
    suffix.spacing = 0.6;
    for (int32_t s = 0; s < 4; ++s) Art_DrawText(cr, 32.0 * (11 + s) + 0.5, 192.5, suffixes[s], suffix);
    ArtLettering final = Style(11.0, 2.2, 1.2, 0xFFF2C14Au);
    final.spacing = 1.6;
    final.slant = 0.15;
    Art_DrawTextCentred(cr, 352.0, 176.0, 114.0, 16.0, "FINAL", final);
}

// The meter's digits: large ones 15 pixels apart in 24 x 32 cells, small
// ones 12 apart in 24 x 24 cells drawn 8 lower, so both share a baseline.
void PaintMeterDigits(cairo_t* cr) {
    const std::string glyphs = "0123456789%.";
    const ArtLettering large = Style(16.0, 2.5, 0.9, 0xFF8FE4FFu);
    const ArtLettering small = Style(11.0, 2.1, 0.9, 0xFF8FE4FFu);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // The point follows a large digit only 10 pixels on: it stands at its cell's middle.
        const double pointShift = glyphs[i] == '.' ? 4.0 : 0.0;
        Art_DrawText(cr, 24.0 * double(i) + pointShift, 403.0, glyphs.substr(i, 1), large);
        Art_DrawText(cr, 24.0 * double(i) + pointShift, 432.3, glyphs.substr(i, 1), small);
    }
}

void PaintFlashLabels(cairo_t* cr) {
    ArtLettering label = Style(19.0, 3.8, 1.6, 0xFFFF78CCu);
    label.slant = 0.2;
    label.spacing = 1.0;
    Art_DrawTextCentred(cr, 336.0, 408.0, 152.0, 32.0, "RELEASE", label);
    label.ramp = Art_Ramp(0xFFB487FFu);
    Art_DrawTextCentred(cr, 336.0, 440.0, 152.0, 32.0, "SURGE", label);
}

}  // namespace

ImagePixels Cockpit_PaintGaugeSheet() {
    ArtCanvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    // The left side's frames as drawn; the right side's are their mirror
    // images (the right life frame at (0, 32), the right meter frame at
    // (96, 96), whose well is at (8, 12) of its cell).
    PaintLifeFrame(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.0, 32.0);
    Art_MirrorCell(cr, 0.0, 480.0);
    PaintLifeFrame(cr);
    cairo_restore(cr);
    PaintMeterFrame(cr, 64.0);
    cairo_save(cr);
    cairo_translate(cr, 96.0, 0.0);
    Art_MirrorCell(cr, 0.0, 320.0);
    PaintMeterFrame(cr, 96.0);
    cairo_restore(cr);
    PaintSeparator(cr, 0.0);
    PaintSeparator(cr, 8.0);
    PaintTimer(cr);
    PaintRoundLabel(cr);
    PaintMeterDigits(cr);
    PaintFlashLabels(cr);
    Cockpit_PaintTugGaugePieces(cr);
    return canvas.Pixels();
}
