/*
 * Paints the burst frames on one page, encodes that as PNG, and describes its parts and patterns
 * in the text that PatDescription_Parse reads. The parser turns text and picture into a
 * PatFileDesc, which PatFile_Write makes into the bytes of the .pat file. The painter and the
 * description both take their positions from CellX and CellY, so the parts frame what was painted.
 */
#include "ready_burst_pattern.h"

#include <cairo.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art_canvas.h"
#include "cairo_pixels.h"
#include "gfx/image_pixels.h"
#include "pat_description.h"
#include "sprite/pat_writer.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kFrames = 3;
constexpr int32_t kCell = 128;
// Part coordinates count in pixels of a 256-pixel page, so the frames sit
// two to a row of a 256 x 256 page.
constexpr int32_t kPage = 256;
// Frame 2 falls in column 0, row 1, which is (0, 128); the fourth cell of the page stays empty.
int32_t CellX(int32_t n) { return n % 2 * kCell; }
int32_t CellY(int32_t n) { return n / 2 * kCell; }
constexpr double kFullTurn = 6.283185307179586;
constexpr const char* kPicture = "network_win00_burst.png";

// Frame n of the burst: a gold ring that widens and thins, eight rays
// around it and a white flash in the middle that fades.
void PaintFrame(cairo_t* cr, int32_t n) {
    const double cx = CellX(n) + kCell / 2.0, cy = CellY(n) + kCell / 2.0;
    // Over frames 0, 1, 2 the size factor runs 1, 1.35, 1.7 and the opacity factor 1, 0.7, 0.4.
    const double grow = 1.0 + 0.35 * n;
    const double fade = 1.0 - 0.3 * n;
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, 30 * grow);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.9, 0.95 * fade);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, cx, cy, 30 * grow, 0, kFullTurn);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int32_t ray = 0; ray < 8; ++ray) {
        // The rays stand 45 degrees apart, and the whole star turns by 0.2 radians from one frame
        // to the next.
        const double a = kFullTurn * ray / 8 + 0.2 * n;
        cairo_move_to(cr, cx + std::cos(a) * 20 * grow, cy + std::sin(a) * 20 * grow);
        cairo_line_to(cr, cx + std::cos(a) * 40 * grow, cy + std::sin(a) * 40 * grow);
    }
    Art_SetColour(cr, Art_WithAlpha(0xFFFFE070u, fade));
    cairo_set_line_width(cr, 5 - n);
    cairo_stroke(cr);
    // The stroke above emptied the path. With a current point left over, cairo would join it to
    // the start of the arc by a line.
    cairo_arc(cr, cx, cy, 28 * grow, 0, kFullTurn);
    Art_SetColour(cr, Art_WithAlpha(0xFFF2CF5Au, fade));
    cairo_set_line_width(cr, 7 - 2 * n);
    cairo_stroke(cr);
}

std::string Description() {
    std::string text = "image 0 network_win00 " + std::string(kPicture) + "\n";
    for (int32_t n = 0; n < kFrames; ++n) {
        const std::string number = std::to_string(n);
        // Frame 1 gives "part 1 0 128 0 128 128 centre 64 64", "pattern 1 network_ef_ready001" and
        // "ref 0 1". The ref must follow its pattern, because the parser adds it to the last
        // pattern read. The sizes here are written out, so a change of kCell has to be made here
        // too.
        text += "part " + number + " 0 " + std::to_string(CellX(n)) + " " + std::to_string(CellY(n)) +
                " 128 128 centre 64 64\n";
        char name[32];
        std::snprintf(name, sizeof name, "network_ef_ready%03d", n);
        text += "pattern " + number + " " + name + "\nref 0 " + number + "\n";
    }
    return text;
}

}  // namespace

void OnlineArt_WriteWindowPattern(const fs::path& game) {
    ArtCanvas canvas(kPage, kPage);
    for (int32_t n = 0; n < kFrames; ++n) {
        cairo_save(canvas.Cr());
        PaintFrame(canvas.Cr(), n);
        cairo_restore(canvas.Cr());
    }
    std::vector<uint8_t> png;
    const fs::path out = game / "grpdat/Network/new/network_win00.pat";
    if (!Png_Encode(canvas.Pixels(), &png, true)) throw ToolError("cannot encode", out);
    // The description reads its picture from a folder of its own.
    const fs::path folder = fs::temp_directory_path() / ("talvorin-online-art-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Tool_WriteFile(folder / kPicture, png);
    PatFileDesc desc;
    std::string error;
    const bool parsed = PatDescription_Parse(Description(), folder.string(), &desc, &error);
    // The parser has copied the picture into desc by now, so the folder can go before the result
    // is checked and a failed parse leaves none behind.
    fs::remove_all(folder);
    if (!parsed) throw ToolError(error, out);
    fs::create_directories(out.parent_path());
    Tool_WriteFile(out, PatFile_Write(desc));
}
