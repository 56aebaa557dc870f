// talvorin-gallery-art: paints the gallery's pictures.
//
//   talvorin-gallery-art FACE GAMEDIR
//
// writes under GAMEDIR/grpdat/Gallery: gallery_bg00.png (the backdrop),
// gallery_line00.png (a divider line), gallery_list00.png (the category
// labels lettered in the outline face FACE, one 256 x 32 row each: rows 0-10
// from the top, the leave row at y 384), the thumbnail sheets
// gal_thumb_<category>_0.png (open, each thumbnail lettered with its word in
// FACE) and _1.png (locked) of the categories the sample list fills (128 x
// 256 cells, eight to a row), and the sample pictures main/001_00.png (one
// page) and main/002_00.png, main/002_01.png (two pages). The lettered
// pictures (the labels and the open sheets) are in English there, and in
// Japanese under GAMEDIR/jp, which a Japanese game reads first.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "art_canvas.h"
#include "cairo_pixels.h"
#include "gfx/image_pixels.h"
#include "menu_art.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTau = 6.283185307179586;
constexpr int32_t kThumbW = 128;
constexpr int32_t kThumbH = 256;
constexpr int32_t kSheetW = 1024;

// The thumbnail sheets the sample list fills, by category key, and the
// colour of each of their thumbnails.
struct ThumbSheet {
    const char* key;
    std::vector<uint32_t> colours;
};
const ThumbSheet kThumbSheets[] = {
    {"main", {0xFF4068C0u, 0xFFC05040u, 0xFF40A060u, 0xFFC0A040u}},
    {"movie", {0xFF8040C0u}},
    {"voice", {0xFFC06080u}},
    {"bgm", {0xFF40A0C0u}},
    {"windemo", {0xFFE08030u}},
};

// The lettering of a language folder ("" for the game folder itself, which
// every language falls back on): the category labels by picture row (the
// eleven categories, a clear row, and the leave row), and the thumbnails'
// words by sheet of kThumbSheets and thumbnail.
struct GalleryLanguage {
    const char* folder;
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> thumbWords;
};
const GalleryLanguage kLanguages[] = {
    {"",
     {"Illustrations", "Movies", "Select screen", "Talk", "Endings", "Small fighters", "Web", "Pixel art", "Voices",
      "Music", "Winner demos", "", "Back"},
     {{"Dusk", "Duel", "Sketch", "Cheer"}, {"Movie"}, {"Voices"}, {"Music"}, {"Demo"}}},
    {"jp",
     {"イラスト", "ムービー", "キャラクター選択", "トーク", "エンディング", "ミニキャラ", "ウェブ", "ドット絵",
      "ボイス", "ミュージック", "勝利デモ", "", "戻る"},
     {{"夕暮れ", "決闘", "素描", "声援"}, {"ムービー"}, {"ボイス"}, {"音楽"}, {"デモ"}}},
};

void Save(const fs::path& path, const ImagePixels& picture) {
    std::vector<uint8_t> png;
    if (!Png_Encode(picture, &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}

// One picture painted on a fresh canvas and written as a PNG.
void Paint(const fs::path& path, int32_t w, int32_t h, const std::function<void(cairo_t*)>& paint) {
    ArtCanvas canvas(w, h);
    paint(canvas.Cr());
    Save(path, canvas.Pixels());
}

// A dusk scene: sky bands, a sun, two hills and a fighter's silhouette; the
// hue and the figure's place make each picture different.
void PaintScene(cairo_t* cr, int32_t w, int32_t h, uint32_t sky, uint32_t ground, double figureAt) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, h);
    const ArtRamp ramp = Art_Ramp(sky);
    auto stop = [&](double at, uint32_t c) {
        cairo_pattern_add_color_stop_rgb(gradient, at, double(c >> 16 & 0xFF) / 255, double(c >> 8 & 0xFF) / 255,
                                         double(c & 0xFF) / 255);
    };
    stop(0.0, ramp.dark);
    stop(0.6, ramp.base);
    stop(1.0, ramp.shine);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
    Art_SetColour(cr, 0xFFFFE8A0u);
    cairo_arc(cr, w * 0.7, h * 0.45, h * 0.12, 0, kTau);
    cairo_fill(cr);
    Art_SetColour(cr, ground);
    cairo_move_to(cr, 0, h);
    cairo_curve_to(cr, w * 0.3, h * 0.55, w * 0.6, h * 0.85, w, h * 0.6);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_fill(cr);
    const double x = w * figureAt, base = h * 0.82, s = h / 720.0;
    Art_SetColour(cr, 0xFF101018u);
    cairo_arc(cr, x, base - 230 * s, 28 * s, 0, kTau);
    cairo_fill(cr);
    const double body[] = {x - 40 * s, base - 200 * s, x + 40 * s, base - 200 * s, x + 60 * s, base - 60 * s,
                           x + 30 * s, base,           x - 30 * s, base,           x - 60 * s, base - 60 * s};
    Art_RoundedPolygon(cr, body, 6, 12 * s);
    cairo_fill(cr);
    // A fine grid, so that zooming in shows detail.
    Art_SetColour(cr, 0x30FFFFFFu);
    cairo_set_line_width(cr, 1.0);
    for (int32_t gx = 0; gx < w; gx += 40) {
        cairo_move_to(cr, gx + 0.5, 0);
        cairo_line_to(cr, gx + 0.5, h);
    }
    cairo_stroke(cr);
}

// One sheet of thumbnails: open ones lettered with words[i] in the outline
// face, locked ones (words empty) with a padlock.
void PaintSheet(const fs::path& path, const std::string& face, const ThumbSheet& sheet,
                const std::vector<std::string>& words) {
    const bool locked = words.empty();
    Paint(path, kSheetW, kThumbH, [&](cairo_t* cr) {
        for (size_t i = 0; i < sheet.colours.size(); ++i) {
            const double x = double(i) * kThumbW;
            Art_RoundedRect(cr, x + 4, 4, kThumbW - 8, kThumbH - 8, 10);
            Art_CelFill(cr, Art_Ramp(locked ? 0xFF404048u : sheet.colours[i]), 60, 200, 3);
            cairo_new_path(cr);
            if (locked) {
                Art_SetColour(cr, 0xFFC0C0C8u);
                cairo_set_line_width(cr, 6);
                cairo_arc(cr, x + 64, 112, 18, kTau / 2, 0);
                cairo_stroke(cr);
                Art_RoundedRect(cr, x + 38, 112, 52, 40, 6);
                cairo_fill(cr);
            } else {
                MenuArt_Letter(cr, face, x + 14, 116, 32, 22, words.at(i), 0xFFFFFFFFu);
            }
        }
    });
}

int Run(int argc, char** argv) {
    if (argc != 3) throw ToolError("usage: talvorin-gallery-art FACE GAMEDIR", "");
    const fs::path folder = fs::path(argv[2]) / "grpdat" / "Gallery";
    Paint(folder / "gallery_bg00.png", 1280, 720, [](cairo_t* cr) {
        PaintScene(cr, 1280, 720, 0xFF283C70u, 0xFF1C2440u, 0.15);
        Art_SetColour(cr, 0xA0080C18u);
        cairo_rectangle(cr, 0, 0, 1280, 720);
        cairo_fill(cr);
    });
    Paint(folder / "gallery_line00.png", 256, 8, [](cairo_t* cr) {
        Art_SetColour(cr, 0xFF7FD4F0u);
        cairo_rectangle(cr, 0, 3, 256, 2);
        cairo_fill(cr);
    });
    for (const GalleryLanguage& language : kLanguages) {
        const fs::path languageFolder = fs::path(argv[2]) / language.folder / "grpdat" / "Gallery";
        Save(languageFolder / "gallery_list00.png", MenuArt_PaintList(argv[1], language.names));
        for (size_t s = 0; s < std::size(kThumbSheets); ++s)
            PaintSheet(languageFolder / (std::string("gal_thumb_") + kThumbSheets[s].key + "_0.png"), argv[1],
                       kThumbSheets[s], language.thumbWords.at(s));
    }
    for (const ThumbSheet& sheet : kThumbSheets)
        PaintSheet(folder / (std::string("gal_thumb_") + sheet.key + "_1.png"), argv[1], sheet, {});
    Paint(folder / "main" / "001_00.png", 1600, 900,
          [](cairo_t* cr) { PaintScene(cr, 1600, 900, 0xFF4068C0u, 0xFF283050u, 0.3); });
    Paint(folder / "main" / "002_00.png", 640, 960,
          [](cairo_t* cr) { PaintScene(cr, 640, 960, 0xFFC05040u, 0xFF402020u, 0.35); });
    Paint(folder / "main" / "002_01.png", 640, 960,
          [](cairo_t* cr) { PaintScene(cr, 640, 960, 0xFF8040C0u, 0xFF302040u, 0.65); });
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = Tool_Main("talvorin-gallery-art", argc, argv, Run);
    CairoText_ReleaseFontCaches();
    return status;
}
