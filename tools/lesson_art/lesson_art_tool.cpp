// talvorin-lesson-art: paints the tutorial's title-character sheet, the
// pictures the lesson menu and a lesson's header show beside its title.
//
//   talvorin-lesson-art LIST OUT
//
// LIST holds one line per picture, "cell NAME PLATE SKIN HAIR" (the colours
// as ARGB hex, NAME in capitals and digits); blank lines and lines starting
// with '#' are skipped. OUT gets a PNG 256 pixels wide of 128 x 128 cells,
// two to a row in the list's order, each a coloured plate with a bust and
// the name lettered along its foot.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "art_canvas.h"
#include "art_lettering.h"
#include "gfx/image_pixels.h"
#include "tool_main.h"

namespace {

constexpr int32_t kLessonArtCell = 128;
constexpr int32_t kLessonArtColumns = 2;

struct LessonArtCell {
    std::string name;
    uint32_t plate = 0, skin = 0, hair = 0;
};

bool LessonArt_ParseColour(const std::string& word, uint32_t& colour) {
    if (word.size() != 8 || word.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    colour = uint32_t(std::stoul(word, nullptr, 16));
    return true;
}

std::vector<LessonArtCell> LessonArt_ReadList(const std::string& text, const std::string& path) {
    std::vector<LessonArtCell> cells;
    std::istringstream in(text);
    std::string line;
    for (int32_t number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword[0] == '#') continue;
        LessonArtCell cell;
        std::string plate, skin, hair, extra;
        if (keyword != "cell" || !(words >> cell.name >> plate >> skin >> hair) || words >> extra ||
            !LessonArt_ParseColour(plate, cell.plate) || !LessonArt_ParseColour(skin, cell.skin) ||
            !LessonArt_ParseColour(hair, cell.hair))
            throw ToolError("line " + std::to_string(number) + " is not \"cell NAME PLATE SKIN HAIR\"", path);
        cells.push_back(cell);
    }
    if (cells.empty()) throw ToolError("no cells", path);
    return cells;
}

// One picture: the plate, the shoulders in the plate's dark shade, the
// head and its hair, and the name along the foot.
void LessonArt_PaintCell(cairo_t* cr, double x, double y, const LessonArtCell& cell) {
    const double s = kLessonArtCell;
    const ArtRamp plate = Art_Ramp(cell.plate);
    Art_RoundedRect(cr, x + 4, y + 4, s - 8, s - 8, 14);
    Art_CelFill(cr, plate, y + 30, y + 100, 3);
    cairo_new_path(cr);
    const double shoulders[] = {x + 22, y + 118, x + 30, y + 84, x + 64, y + 74, x + 98, y + 84, x + 106, y + 118};
    Art_RoundedPolygon(cr, shoulders, 5, 10);
    Art_CelFill(cr, Art_Ramp(plate.dark), y + 86, y + 108, 2.5);
    cairo_new_path(cr);
    cairo_arc(cr, x + 64, y + 52, 22, 0, 6.2831853);
    Art_CelFill(cr, Art_Ramp(cell.skin), y + 40, y + 64, 2.5);
    cairo_new_path(cr);
    cairo_arc(cr, x + 64, y + 48, 24, 3.3, 6.12);
    cairo_close_path(cr);
    Art_CelFill(cr, Art_Ramp(cell.hair), y + 32, y + 44, 2.5);
    cairo_new_path(cr);
    ArtLettering style;
    style.height = 12;
    style.stroke = 2.5;
    style.outline = 1.5;
    style.spacing = 1;
    style.ramp = Art_Ramp(0xFFFFFFFFu);
    style.ramp.ink = 0xFF10141Cu;
    Art_DrawTextCentred(cr, x + 4, y + 100, s - 8, 20, cell.name, style);
}

int Run(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: talvorin-lesson-art LIST OUT\n");
        return 2;
    }
    const std::vector<LessonArtCell> cells = LessonArt_ReadList(Tool_ReadFile(argv[1]), argv[1]);
    const int32_t rows = (int32_t(cells.size()) + kLessonArtColumns - 1) / kLessonArtColumns;
    ArtCanvas canvas(kLessonArtCell * kLessonArtColumns, kLessonArtCell * rows);
    for (size_t i = 0; i < cells.size(); ++i) {
        try {
            LessonArt_PaintCell(canvas.Cr(), double(int32_t(i) % kLessonArtColumns * kLessonArtCell),
                                double(int32_t(i) / kLessonArtColumns * kLessonArtCell), cells[i]);
        } catch (const std::invalid_argument&) {
            throw ToolError("the name " + cells[i].name + " has a letter the lettering lacks", argv[1]);
        }
    }
    std::vector<uint8_t> png;
    if (!Png_Encode(canvas.Pixels(), &png, true)) throw ToolError("cannot encode", argv[2]);
    Tool_WriteFile(argv[2], png);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-lesson-art", argc, argv, Run); }
