/*
 * Letters the entries of kResultWords on one page with cairo and writes the page as a PNG. Each
 * word is first shrunk to fit and centred by its ink, then built up from back to front: glow,
 * outline, body, shine. Saving and restoring the context around a word keeps its font, line and
 * colour settings from the next.
 */
#include "result_effect_art.h"

#include <cairo.h>

#include <vector>

#include "art_canvas.h"
#include "gfx/image_pixels.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kResultFace = "IPAPGothic";
constexpr int32_t kResultPage = 256;
constexpr int32_t kResultHalf = 128;
constexpr double kResultSize = 76.0, kResultOutline = 7.0;
constexpr uint32_t kResultInk = 0xFF101420u;

struct ResultWord {
    const char* text;
    int32_t top;
    uint32_t glow, light, deep;
};

// Gold for the winner, steel blue for the loser.
constexpr ResultWord kResultWords[] = {
    {"WIN", 0, 0xA0FFC040u, 0xFFFFF6C0u, 0xFFE09020u},
    {"LOSE", kResultHalf, 0x8060A0FFu, 0xFFE0ECFFu, 0xFF4870B8u},
};

// The word centred in its half: a wide soft glow, the ink outline, the
// letters in their deep colour and a pale shine over their upper half.
void LetterResultWord(cairo_t* cr, const ResultWord& word) {
    cairo_select_font_face(cr, kResultFace, CAIRO_FONT_SLANT_ITALIC, CAIRO_FONT_WEIGHT_BOLD);
    double size = kResultSize;
    cairo_text_extents_t te;
    // Shrinks in steps of 2 until the ink plus 21 pixels for the outline fits in 248, or the size
    // is down to 30. The extents of the last size tried stay in te and place the word below.
    for (;; size -= 2.0) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, word.text, &te);
        if (te.width + 3 * kResultOutline <= kResultPage - 8 || size <= 30.0) break;
    }
    // The bearings lead from the text origin to the ink, so taking them off centres the ink
    // itself: width 200 and x_bearing 4 give x = 24, with ink from 28 to 228.
    const double x = (kResultPage - te.width) / 2 - te.x_bearing;
    const double baseline = word.top + (kResultHalf - te.height) / 2 - te.y_bearing;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    const double glows[] = {kResultOutline * 3.0, kResultOutline * 2.0};
    for (const double width : glows) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, baseline);
        cairo_text_path(cr, word.text);
        cairo_set_line_width(cr, width);
        Art_SetColour(cr, Art_WithAlpha(word.glow, width == glows[0] ? 0.35 : 0.6));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, word.text);
    cairo_set_line_width(cr, kResultOutline);
    Art_SetColour(cr, kResultInk);
    // The path is kept for the fill and then the clip. The fill covers the inner half of the
    // stroke, which leaves 3.5 pixels of ink outside the letters.
    cairo_stroke_preserve(cr);
    Art_SetColour(cr, word.deep);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    const double top = baseline + te.y_bearing;
    // Eight bands of a sixteenth of the height cover the upper half, fading from 0.9 to 0.2. The
    // extra pixel makes neighbours overlap so that no seam shows.
    for (int32_t band = 0; band < 8; ++band) {
        cairo_rectangle(cr, 0, top + band * te.height / 16, kResultPage, te.height / 16 + 1);
        Art_SetColour(cr, Art_WithAlpha(word.light, 0.9 - band * 0.1));
        cairo_fill(cr);
    }
    cairo_reset_clip(cr);
}

}  // namespace

void OnlineArt_WriteResultWords(const fs::path& game) {
    ArtCanvas canvas(kResultPage, kResultPage);
    for (const ResultWord& word : kResultWords) {
        cairo_save(canvas.Cr());
        LetterResultWord(canvas.Cr(), word);
        cairo_restore(canvas.Cr());
    }
    const fs::path path = game / "grpdat" / "Network" / "new" / "network00_result.png";
    std::vector<uint8_t> png;
    if (!Png_Encode(canvas.Pixels(), &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}
