#include "header_title_art.h"

#include <cairo.h>

#include <iterator>
#include <string>
#include <vector>

#include "art_canvas.h"
#include "gfx/image_pixels.h"
#include "online_text_rows.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitleFace = "IPAPGothic";
constexpr int32_t kTitlePage = 256;
constexpr double kTitleLargest = 28.0, kTitleOutline = 4.5, kTitleLeft = 4.0, kTitleShadowDrop = 2.0;
constexpr uint32_t kTitleInk = 0xFF0A0E18u, kTitleShadow = 0x90000000u;
constexpr uint32_t kLightTop = 0xFFFFFFFFu, kLightBottom = 0xFFFFE6A0u;

// Where a band's title comes from: a row of an online text table, or, for
// the casual match that no table names, its own words.
struct TitleSource {
    const char* table = nullptr;  // under grpdat/Network/csv
    size_t row = 0;
    const char* english = nullptr;
    const char* japanese = nullptr;
};

constexpr TitleSource kTitles[] = {
    {nullptr, 0, "Casual Match", "カジュアルマッチ"},
    {"rank_match.csv", 0},    // the rank-match screen's title
    {"player_match.csv", 1},  // the player-match menu's create choice
    {"player_match.csv", 2},  // its search choice
    {"root_menu.csv", 4},     // the top menu's rows: ranking, replays, replay board
    {"root_menu.csv", 5},
    {"root_menu.csv", 6},
    {"root_menu.csv", 26},  // the online menu's own name, on its plain band
    {"root_menu.csv", 2},   // the player-match sub-menu band
};

struct Language {
    const char* tables;  // the language folder the tables are read from
    const char* page;    // the folder the page is written under
    bool japanese;
};

std::string TitleText(const fs::path& game, const Language& language, const TitleSource& source) {
    if (!source.table) return language.japanese ? source.japanese : source.english;
    const fs::path table = game / language.tables / "grpdat" / "Network" / "csv" / source.table;
    const std::vector<std::string> rows = OnlineText_FirstCells(table, source.row + 1);
    if (rows.size() <= source.row || rows[source.row].empty())
        throw ToolError("no header title in row " + std::to_string(source.row), table);
    return rows[source.row];
}

void AddStop(cairo_pattern_t* pattern, double at, uint32_t c) {
    cairo_pattern_add_color_stop_rgba(pattern, at, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0,
                                      (c & 0xFF) / 255.0, (c >> 24) / 255.0);
}

// The title in strip `strip`: a soft shadow, the ink outline and the letters
// lit from white at the top to pale gold at the foot, as large as fits. The
// strips lie edge to edge, so a title is kept to its own: a descender that
// crossed into the next strip would show on the next header's plate.
void LetterTitle(cairo_t* cr, int32_t strip, const std::string& text) {
    cairo_select_font_face(cr, kTitleFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double size = kTitleLargest;
    cairo_text_extents_t te;
    cairo_font_extents_t fe;
    for (;; size -= 1.0) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, text.c_str(), &te);
        cairo_font_extents(cr, &fe);
        const bool fits = te.x_advance + kTitleOutline + 2 * kTitleLeft <= kTitlePage &&
                          fe.ascent + fe.descent + kTitleOutline + kTitleShadowDrop <= kHeaderTitleStrip;
        if (fits || size <= 12.0) break;
    }
    const double top = double(kHeaderTitleStrip * strip);
    cairo_rectangle(cr, 0, top, kTitlePage, kHeaderTitleStrip);
    cairo_clip(cr);
    const double x = kTitleLeft + kTitleOutline / 2 - te.x_bearing;
    const double baseline = top + (kHeaderTitleStrip - (fe.ascent + fe.descent)) / 2 + fe.ascent;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, kTitleOutline);

    cairo_new_path(cr);
    cairo_move_to(cr, x + 1.5, baseline + kTitleShadowDrop);
    cairo_text_path(cr, text.c_str());
    Art_SetColour(cr, kTitleShadow);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);

    cairo_new_path(cr);
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, text.c_str());
    Art_SetColour(cr, kTitleInk);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* light = cairo_pattern_create_linear(0, baseline - fe.ascent * 0.8, 0, baseline);
    AddStop(light, 0.0, kLightTop);
    AddStop(light, 1.0, kLightBottom);
    cairo_set_source(cr, light);
    cairo_fill(cr);
    cairo_pattern_destroy(light);
}

}  // namespace

void OnlineArt_WriteHeaderTitles(const fs::path& game) {
    constexpr size_t kPages = (std::size(kTitles) + kHeaderTitlesPerPage - 1) / kHeaderTitlesPerPage;
    for (const Language& language : {Language{"en", "", false}, Language{"jp", "jp", true}}) {
        for (size_t page = 0; page < kPages; ++page) {
            ArtCanvas canvas(kTitlePage, kTitlePage);
            cairo_t* cr = canvas.Cr();
            for (size_t strip = 0; strip < size_t(kHeaderTitlesPerPage); ++strip) {
                const size_t n = page * kHeaderTitlesPerPage + strip;
                if (n >= std::size(kTitles)) break;
                cairo_save(cr);
                LetterTitle(cr, int32_t(strip), TitleText(game, language, kTitles[n]));
                cairo_restore(cr);
            }
            const fs::path path =
                game / language.page / "grpdat" / "Network" / "new" / OnlineArt_HeaderTitlePage(int32_t(page));
            std::vector<uint8_t> png;
            if (!Png_Encode(canvas.Pixels(), &png, true)) throw ToolError("cannot encode", path);
            Tool_WriteFile(path, png);
        }
    }
}

std::string OnlineArt_HeaderTitlePage(int32_t page) {
    return page == 0 ? "network00_titles.png" : "network00_titles" + std::to_string(page + 1) + ".png";
}
