// talvorin-ranking-art: paints the ranking display's pictures.
//
//   talvorin-ranking-art GAMEDIR NAME...
//
// writes under GAMEDIR/grpdat/Ranking: name_font00.png (the glyph grid of
// 48 x 40 cells from code 32, the rank suffixes at 127-130, and the digit
// strip at y 440), rank_t000.png-rank_t007.png (each board's title band,
// its second title piece at (640, 64) and its row band at y 96; the same in
// Japanese under GAMEDIR/jp/grpdat/Ranking),
// score_Board00.png (the row frame), diagram_Board00.png (the matchup
// chart's strip), and for each character NAME its faces:
// score_face/score_face_NAME.png, rip_face/rip_face_NAME.png,
// diagram_face/diagram_NAME_00.png and diagram_NAME_01.png, and
// rank_BG00.pat: the background's frames bg_a000-bg_d005, the letterbox
// bars cinesco_00-03 and the noise flashes noise_a00-noise_e03.
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "announce_sheet.h"
#include "art_canvas.h"
#include "cairo_pixels.h"
#include "gfx/image_pixels.h"
#include "sprite/pat_file.h"
#include "sprite/pat_writer.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFace = "IPAGothic";
constexpr int32_t kCellW = 48, kCellH = 40, kCellsPerRow = 10;
// The last glyph row, cells 90 to 98, ends at y 400, so the strip from 440 to 472 stays clear of
// the grid.
constexpr int32_t kStripY = 440, kStripW = 24, kStripH = 32;
constexpr uint32_t kInk = 0xFF10141Cu;

void Save(const ImagePixels& picture, const fs::path& path) {
    std::vector<uint8_t> png;
    if (!Png_Encode(picture, &png, true)) throw ToolError("cannot encode", path);
    Tool_WriteFile(path, png);
}

// White text with a dark outline, centred in the box.
void Letter(cairo_t* cr, double x, double y, double w, double h, const std::string& text, double size,
            uint32_t colour = 0xFFFFFFFFu) {
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t te;
    cairo_text_extents(cr, text.c_str(), &te);
    cairo_new_path(cr);
    // The bearings lead from the pen position to the corner of the ink box, so taking them off
    // centres the ink itself. In a box 48 wide, ink 20 wide with a bearing of 2 puts the pen at x
    // + 12. Nothing shrinks the text, so a long string runs out of both sides of the box.
    cairo_move_to(cr, x + (w - te.width) / 2.0 - te.x_bearing, y + (h - te.height) / 2.0 - te.y_bearing);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, size / 7.0);
    Art_SetColour(cr, kInk);
    // The path is kept for the fill, which then covers the inner half of the stroke. At size 28
    // the line is 4 wide and 2 of it show around the letter; filling first would let the outline
    // eat into the glyph.
    cairo_stroke_preserve(cr);
    Art_SetColour(cr, colour);
    cairo_fill(cr);
}

ImagePixels PaintFont() {
    ArtCanvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    const char* suffixes[] = {"st", "nd", "rd", "th"};
    for (int32_t code = 33; code <= 130; ++code) {
        const int32_t cell = code - 32;
        // Integer division picks the row before the value becomes a double: 'A' is 65, cell 33,
        // drawn at (144, 120), and the first suffix, 127, is cell 95 at (240, 360). Cell 0, the
        // space, stays blank.
        const double x = cell % kCellsPerRow * kCellW, y = cell / kCellsPerRow * kCellH;
        const std::string text = code >= 127 ? suffixes[code - 127] : std::string(1, char(code));
        Letter(cr, x, y, kCellW, kCellH, text, code >= 127 ? 24.0 : 32.0, code >= 127 ? 0xFFF0D070u : 0xFFFFFFFFu);
    }
    for (int32_t n = 0; n <= 12; ++n) {
        // Position 10 stays empty, so the point sits at x 264 and the percent sign at 288; WIN
        // follows at 312, where position 13 would begin.
        if (n == 10) continue;
        const std::string text = n < 10 ? std::string(1, char('0' + n)) : n == 11 ? "." : "%";
        Letter(cr, n * kStripW, kStripY, kStripW, kStripH, text, 26.0);
    }
    Letter(cr, 312, kStripY, 2 * kStripW, kStripH, "WIN", 16.0, 0xFFF0D070u);
    return canvas.Pixels();
}

// Fills a rounded box with a vertical gradient. Both colours are 0xAARRGGBB and alpha is blended
// along with the rest, so a panel can fade out; an alpha of 0xC0 is an opacity of about 0.75.
void Panel(cairo_t* cr, double x, double y, double w, double h, uint32_t top, uint32_t bottom) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
    for (const auto& [at, c] : {std::pair{0.0, top}, std::pair{1.0, bottom}})
        cairo_pattern_add_color_stop_rgba(gradient, at, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0,
                                          (c & 0xFF) / 255.0, (c >> 24) / 255.0);
    Art_RoundedRect(cr, x, y, w, h, h / 4.0);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    // The context took its own reference in cairo_set_source, so this gives up only ours.
    cairo_pattern_destroy(gradient);
}

struct BoardTitle {
    const char* title;
    const char* second;
    uint32_t colour;
};
const BoardTitle kBoards[8] = {
    {"SCORE RANKING", "HIGH SCORE", 0xFFC04040u},   {"VERSUS WIN RANKING", "WIN STREAK", 0xFF4060C0u},
    {"CHARACTER USAGE", "SHARE", 0xFF40A060u},      {"MATCHUP CHART", "TOTAL", 0xFF8050B0u},
    {"MEMBER CARD RANKING", "", 0xFFB08030u},       {"MEMBER CARD VERSUS", "", 0xFF3090A0u},
    {"SCORE ATTACK", "", 0xFFA04080u},              {"TIME ATTACK", "", 0xFF5080A0u},
};

// The same titles for a game in Japanese, board for board.
const BoardTitle kBoardsJapanese[8] = {
    {"スコアランキング", "ハイスコア", 0xFFC04040u},     {"対戦勝利数ランキング", "連勝数", 0xFF4060C0u},
    {"キャラクター使用率", "使用率", 0xFF40A060u},       {"キャラクター相性表", "合計", 0xFF8050B0u},
    {"メンバーカードランキング", "", 0xFFB08030u}, {"メンバーカード対戦", "", 0xFF3090A0u},
    {"スコアアタック", "", 0xFFA04080u},               {"タイムアタック", "", 0xFF5080A0u},
};

// The pieces are kept apart by position: the row band ends at x 640 and the second title's panel
// starts at 660, so both can use the rows from y 96 to 124 without touching. With an empty second
// title that panel is not painted.
ImagePixels PaintBoard(const BoardTitle& board) {
    ArtCanvas canvas(1024, 128);
    cairo_t* cr = canvas.Cr();
    Panel(cr, 0, 4, 600, 56, board.colour, 0xFF202020u);
    Letter(cr, 16, 4, 568, 56, board.title, 34.0);
    if (*board.second) {
        Panel(cr, 660, 68, 344, 56, board.colour, 0xFF202020u);
        Letter(cr, 660, 68, 344, 56, board.second, 28.0);
    }
    Panel(cr, 0, 96, 640, 32, Art_WithAlpha(board.colour, 0.55), Art_WithAlpha(0xFF000000u, 0.55));
    return canvas.Pixels();
}

ImagePixels PaintRowFrame() {
    ArtCanvas canvas(896, 48);
    cairo_t* cr = canvas.Cr();
    // The line, 3 wide, straddles this path, so the inset of 2 keeps it whole: it reaches from 0.5
    // to 895.5 across and from 0.5 to 47.5 down.
    Art_RoundedRect(cr, 2, 2, 892, 44, 10);
    cairo_set_line_width(cr, 3.0);
    Art_SetColour(cr, 0xFFE8E0C0u);
    cairo_stroke(cr);
    return canvas.Pixels();
}

ImagePixels PaintChartStrip() {
    ArtCanvas canvas(1120, 32);
    Panel(canvas.Cr(), 0, 0, 1120, 32, 0xC0303848u, 0xC0101418u);
    return canvas.Pixels();
}

// The panel ends in its own colour rather than black, so the tint holds while it fades. The name
// is centred in a box half the picture wide, from 8 to 264 in a picture of 512, and size is used
// as given whatever the name's length.
ImagePixels PaintFace(const std::string& name, int32_t width, int32_t height, uint32_t colour, double size) {
    ArtCanvas canvas(width, height);
    cairo_t* cr = canvas.Cr();
    Panel(cr, 0, 0, width, height, colour, Art_WithAlpha(colour, 0.0));
    Letter(cr, 8, 0, width / 2.0, height, name, size);
    return canvas.Pixels();
}

// The background is painted at a quarter of the screen and drawn four
// times larger about the screen's middle.
constexpr int32_t kBackW = 320, kBackH = 180;
constexpr float kBackZoom = 4.0f;

// Deep green with slow diagonal light bands; `shift` moves the bands.
ImagePixels PaintBackdrop(double shift) {
    ArtCanvas canvas(kBackW, kBackH);
    cairo_t* cr = canvas.Cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0.0, 0.0, 0.0, kBackH);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.02, 0.16, 0.06);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.01, 0.08, 0.03);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Each band is 18 wide and leans 60 to the left on its way down. With shift 20 the tops start
    // at 20, 90, 160, 230 and 300; with 56 the last starts at 336, off the canvas, and only its
    // lower part shows.
    for (int32_t band = 0; band < 5; ++band) {
        const double x = shift + 70.0 * band;
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0.0);
        cairo_line_to(cr, x + 18.0, 0.0);
        cairo_line_to(cr, x - 42.0, kBackH);
        cairo_line_to(cr, x - 60.0, kBackH);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.6, 1.0, 0.7, 0.06);
        cairo_fill(cr);
    }
    return canvas.Pixels();
}

// Letterbox bars at the top and bottom, a little taller each frame.
ImagePixels PaintBars(int32_t frame) {
    ArtCanvas canvas(kBackW, kBackH);
    cairo_t* cr = canvas.Cr();
    // Frames 0 to 3 give bars of 6 to 9 rows, which the zoom of 4 makes 24 to 36.
    const double h = 6.0 + frame;
    cairo_rectangle(cr, 0, 0, kBackW, h);
    cairo_rectangle(cr, 0, kBackH - h, kBackW, h);
    cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.7);
    cairo_fill(cr);
    return canvas.Pixels();
}

// Horizontal streaks of static, placed by a fixed little generator.
ImagePixels PaintNoise(uint32_t seed) {
    ArtCanvas canvas(kBackW, kBackH);
    cairo_t* cr = canvas.Cr();
    uint32_t state = seed * 2654435761u + 1u;
    const auto next = [&state](uint32_t range) {
        // The generator relies on unsigned arithmetic wrapping at 32 bits. Its low bits repeat
        // with short periods, so the lowest 8 are dropped before the range is applied.
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    for (int32_t i = 0; i < 40; ++i) {
        cairo_rectangle(cr, next(kBackW), next(kBackH), 10 + next(120), 1 + next(2));
        cairo_set_source_rgba(cr, 0.8, 1.0, 0.85, 0.15 + next(30) / 100.0);
        cairo_fill(cr);
    }
    return canvas.Pixels();
}

// Each pattern shows one picture at the common zoom. The 4 backdrops are shared by 24 patterns,
// while every bar and noise pattern has a picture of its own, which makes 20 pictures and 40
// patterns in the sheet.
PatFileDesc PaintBackground() {
    AnnounceSheet sheet("rank_bg");
    AnnouncePose pose;
    pose.zoomX = pose.zoomY = kBackZoom;
    char name[32];
    const char parts[] = {'a', 'b', 'c', 'd'};
    for (int32_t part = 0; part < 4; ++part) {
        const int32_t picture = sheet.AddPicture(PaintBackdrop(20.0 + 12.0 * part));
        for (int32_t frame = 0; frame < 6; ++frame) {
            AnnouncePose lit = pose;
            // The six frames of a part differ only in alpha, from 200 to 245. A frame 6 would
            // still fit the byte at 254, but a frame 7 would come to 263 and wrap to 7.
            lit.alpha = uint8_t(200 + 9 * frame);
            std::snprintf(name, sizeof name, "bg_%c%03d", parts[part], frame);
            sheet.AddPattern(name, {{picture, lit}});
        }
    }
    for (int32_t frame = 0; frame < 4; ++frame) {
        std::snprintf(name, sizeof name, "cinesco_%02d", frame);
        sheet.AddPattern(name, {{sheet.AddPicture(PaintBars(frame)), pose}});
    }
    const struct {
        char letter;
        int32_t frames;
    } noises[] = {{'a', 2}, {'b', 2}, {'c', 2}, {'d', 2}, {'e', 4}};
    AnnouncePose streak = pose;
    streak.additive = true;
    // The seed runs on through all the groups, from 1 to 12, so no two frames share one. Changing
    // an earlier group's frame count repaints the groups after it.
    uint32_t seed = 1;
    for (const auto& noise : noises)
        for (int32_t frame = 0; frame < noise.frames; ++frame) {
            std::snprintf(name, sizeof name, "noise_%c%02d", noise.letter, frame);
            sheet.AddPattern(name, {{sheet.AddPicture(PaintNoise(seed++)), streak}});
        }
    return sheet.Describe();
}

void SavePattern(const PatFileDesc& desc, const fs::path& path) {
    const std::vector<uint8_t> bytes = PatFile_Write(desc);
    // What is written must read back cleanly with the game's reader.
    PAniLoadResult result;
    std::unique_ptr<PAniDataRecord> check(PAniData_ParseMemory(bytes.data(), bytes.size(), false, &result));
    // A null record settles the test before result is read. Throwing here leaves the target file
    // untouched.
    if (!check || result != PAniLoadResult::Ok) throw ToolError("the written file does not read back", path);
    Tool_WriteFile(path, bytes);
}

// With a folder and no names the shared pictures are still painted and only the faces are left
// out. A failed save throws out of here, so the files written before it stay on disk.
int Run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: talvorin-ranking-art GAMEDIR NAME...\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "grpdat" / "Ranking";
    Save(PaintFont(), folder / "name_font00.png");
    char name[32];
    const fs::path japanese = fs::path(argv[1]) / "jp" / "grpdat" / "Ranking";
    for (int32_t i = 0; i < 8; ++i) {
        std::snprintf(name, sizeof name, "rank_t%03d.png", i);
        Save(PaintBoard(kBoards[i]), folder / name);
        Save(PaintBoard(kBoardsJapanese[i]), japanese / name);
    }
    Save(PaintRowFrame(), folder / "score_Board00.png");
    Save(PaintChartStrip(), folder / "diagram_Board00.png");
    SavePattern(PaintBackground(), folder / "rank_BG00.pat");
    const uint32_t colours[] = {0xFFD06030u, 0xFF3070D0u, 0xFF30A050u, 0xFFA040A0u};
    for (int i = 2; i < argc; ++i) {
        const std::string chara = argv[i];
        // Colours go by position on the command line and repeat after four names, so the fifth
        // name gets the first colour again. Inserting a name recolours those after it.
        const uint32_t colour = colours[size_t(i - 2) % std::size(colours)];
        std::string shown = chara;
        // Only the painted text is in capitals; the file names keep the argument's spelling. The
        // cast is needed because toupper is undefined for negative char values.
        for (char& c : shown) c = char(std::toupper(static_cast<unsigned char>(c)));
        Save(PaintFace(shown, 512, 48, colour, 30.0), folder / "score_face" / ("score_face_" + chara + ".png"));
        Save(PaintFace(shown, 512, 48, Art_Mix(colour, 0xFFFFFFFFu, 0.3), 30.0),
             folder / "rip_face" / ("rip_face_" + chara + ".png"));
        Save(PaintFace(shown, 392, 32, colour, 20.0), folder / "diagram_face" / ("diagram_" + chara + "_00.png"));
        Save(PaintFace(shown.substr(0, 2), 64, 32, colour, 18.0),
             folder / "diagram_face" / ("diagram_" + chara + "_01.png"));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = Tool_Main("talvorin-ranking-art", argc, argv, Run);
    // Run has returned, so its canvases are already destroyed when the font caches go.
    CairoText_ReleaseFontCaches();
    return status;
}
