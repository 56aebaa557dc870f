#include <cmath>
#include <numbers>
#include <cstdio>
#include <span>
#include <stdexcept>

#include "art_canvas.h"
#include "cockpit_sheets.h"
#include "sprite/pat_writer.h"

namespace {

constexpr int32_t kCell = 32;

// A soft glow: a white core, a halo and a faint ring, in the 32 x 32 cell at x.
void PaintGlow(cairo_t* cr, double x) {
    cairo_pattern_t* glow = cairo_pattern_create_radial(x + 16.0, 16.0, 0.0, x + 16.0, 16.0, 15.5);
    const double stops[][2] = {{0.0, 1.0}, {0.18, 0.95}, {0.4, 0.42}, {0.68, 0.2},
                               {0.78, 0.34}, {0.86, 0.14}, {1.0, 0.0}};
    for (const auto& stop : stops) cairo_pattern_add_color_stop_rgba(glow, stop[0], 1.0, 1.0, 1.0, stop[1]);
    cairo_set_source(cr, glow);
    cairo_rectangle(cr, x, 0.0, kCell, kCell);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
}

// A four-pointed star flare over a small glow, in the cell at x.
void PaintStar(cairo_t* cr, double x) {
    cairo_pattern_t* core = cairo_pattern_create_radial(x + 16.0, 16.0, 0.0, x + 16.0, 16.0, 9.0);
    cairo_pattern_add_color_stop_rgba(core, 0.0, 1.0, 1.0, 1.0, 0.9);
    cairo_pattern_add_color_stop_rgba(core, 1.0, 1.0, 1.0, 1.0, 0.0);
    cairo_set_source(cr, core);
    cairo_rectangle(cr, x, 0.0, kCell, kCell);
    cairo_fill(cr);
    cairo_pattern_destroy(core);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 1.0);
    for (const double reach : {15.0, 9.0}) {
        // The long points along the axes, the short ones on the diagonals.
        const double d = reach == 15.0 ? 0.0 : std::numbers::pi / 4.0, waist = reach == 15.0 ? 2.2 : 1.6;
        cairo_new_path(cr);
        for (int32_t i = 0; i < 8; ++i) {
            const double a = d + double(i) * std::numbers::pi / 4.0, r = i % 2 == 0 ? reach : waist;
            cairo_line_to(cr, x + 16.0 + r * std::cos(a), 16.0 + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// A closed path through n points around the cell's middle, at the given
// angles (degrees, clockwise from 3 o'clock) and radii.
void PathAround(cairo_t* cr, double x, const double (*points)[2], int32_t n, double dx = 0.0, double dy = 0.0) {
    cairo_new_path(cr);
    for (int32_t i = 0; i < n; ++i) {
        const double a = points[i][0] * std::numbers::pi / 180.0;
        cairo_line_to(cr, x + 16.0 + dx + points[i][1] * std::cos(a), 16.0 + dy + points[i][1] * std::sin(a));
    }
    cairo_close_path(cr);
}

// A cell's flash: a bright diamond edged in white around a softer one.
void PaintRhombus(cairo_t* cr, double x) {
    const double outer[][2] = {{-90, 15}, {0, 15}, {90, 15}, {180, 15}};
    const double inner[][2] = {{-90, 9}, {0, 9}, {90, 9}, {180, 9}};
    PathAround(cr, x, outer, 4);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.45);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 1.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    PathAround(cr, x, inner, 4);
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.95);
    cairo_fill(cr);
}

// A broken cell's shards: `count` jagged triangles flung out from the middle.
void PaintShards(cairo_t* cr, double x, int32_t count, double turn, double reach, double width) {
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 1.0);
    for (int32_t i = 0; i < count; ++i) {
        const double a = turn + 360.0 * i / count + (i % 2 == 0 ? 9.0 : -7.0);
        const double r = reach - (i % 3) * 2.5;
        const double shard[][2] = {{a, r}, {a + width, r * 0.45}, {a - width * 0.6, r * 0.35}};
        PathAround(cr, x, shard, 3);
        cairo_fill(cr);
    }
}

void PaintShardsA(cairo_t* cr, double x) { PaintShards(cr, x, 5, -80.0, 15.0, 22.0); }
void PaintShardsB(cairo_t* cr, double x) { PaintShards(cr, x, 7, -60.0, 14.0, 12.0); }

// A judge's burst: a ring with the star's points through it.
void PaintRing(cairo_t* cr, double x) {
    cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 1.0);
    cairo_set_line_width(cr, 2.5);
    cairo_new_path(cr);
    cairo_arc(cr, x + 16.0, 16.0, 10.5, 0.0, 2.0 * std::numbers::pi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, x + 16.0, 16.0, 14.5, 0.0, 2.0 * std::numbers::pi);
    cairo_stroke(cr);
    PaintStar(cr, x);
}

using CellPainter = void (*)(cairo_t*, double);

// A family of bursts: numbered patterns over one of the page's cells, each
// growing and fading over its frames.
struct BurstFamily {
    const char* name;  // "%d": side + 1 where sided; "%03d": the frame
    bool sided;
    int32_t part;      // the cell's painter, counted from 1
    uint32_t colour;
    float zoomX, zoomY;
    int32_t frames;
};

// A pattern file of the cells the painters paint side by side on one page,
// with the families' patterns numbered in order.
std::vector<uint8_t> WriteBursts(const char* pageName, std::span<const CellPainter> painters,
                                 std::span<const BurstFamily> families) {
    ArtCanvas canvas(int32_t(painters.size()) * kCell, kCell);
    for (size_t n = 0; n < painters.size(); ++n) painters[n](canvas.Cr(), double(n) * kCell);
    const ImagePixels pixels = canvas.Pixels();

    PatFileDesc desc;
    PatPageDesc page;
    page.name = pageName;
    page.width = pixels.width;
    page.height = pixels.height;
    if (!Png_Encode(pixels, &page.image, true)) throw std::runtime_error("cannot encode the effect page");
    desc.pages.push_back(page);
    for (int32_t n = 1; n <= int32_t(painters.size()); ++n) {
        PatPartDesc part;
        part.number = n;
        part.part.u = (n - 1) * kCell;
        part.part.width = part.part.height = part.part.size[0] = part.part.size[1] = kCell;
        part.part.centreX = part.part.centreY = kCell / 2;
        desc.parts.push_back(part);
    }
    int32_t number = 0;
    for (const BurstFamily& family : families)
        for (int32_t side = 1; side <= (family.sided ? 2 : 1); ++side)
            for (int32_t frame = 0; frame < family.frames; ++frame) {
                char name[48];
                if (family.sided)
                    std::snprintf(name, sizeof name, family.name, side, frame);
                else
                    std::snprintf(name, sizeof name, family.name, frame);
                PAniPartRef ref;
                ref.partNumber = family.part;
                ref.zoomX = family.zoomX * (1.0f + 0.1f * float(frame));
                ref.zoomY = family.zoomY * (1.0f + 0.1f * float(frame));
                ref.colour = uint32_t(255 - frame * 28 * 8 / family.frames) << 24 | (family.colour & 0xFFFFFFu);
                ref.blendMode = 1;  // added to what lies below
                desc.patterns.push_back({number++, name, {{0, ref}}});
            }
    return PatFile_Write(desc);
}

}  // namespace

std::vector<uint8_t> Cockpit_PaintEffectPatterns() {
    const BurstFamily families[] = {
        {"win_n%03d", false, 2, 0xFFFFE080u, 1.0f, 1.0f, 8},
        {"win_c%03d", false, 2, 0xFF80FFE0u, 1.0f, 1.0f, 8},
        {"mantle_off_%dp%03d", true, 1, 0xFFFF70D0u, 3.0f, 1.5f, 8},
        {"mantle_off_%dp%03d_g", true, 1, 0xFFFF60C0u, 10.0f, 1.0f, 8},
        {"ccv_off_%dp%03d_g", true, 1, 0xFFB070FFu, 10.0f, 1.0f, 8},
        {"exs_%dpmax_%03d", true, 1, 0xFF80E0FFu, 10.0f, 0.8f, 8},
    };
    const CellPainter painters[] = {PaintGlow, PaintStar};
    return WriteBursts("gauge_ef01", painters, families);
}

std::vector<uint8_t> Cockpit_PaintTugEffectPatterns() {
    // The judge's result over the clock in the winner's colour (grey for an
    // even judge) as a ringed burst, a cell's flash as a diamond the shape of
    // the cell, the shards of a broken cell in two looks, and the astral
    // surge's glow behind a side's plate.
    const CellPainter painters[] = {PaintGlow, PaintRing, PaintRhombus, PaintShardsA, PaintShardsB};
    const BurstFamily families[] = {
        {"tug_1pwin%03d", false, 2, 0xFFFF3C9Cu, 2.0f, 2.0f, 9},
        {"tug_2pwin%03d", false, 2, 0xFF3CB0FFu, 2.0f, 2.0f, 9},
        {"tug_draw%03d", false, 2, 0xFFD0D0D0u, 2.0f, 2.0f, 6},
        {"rhombic_%dp%03d", true, 3, 0xFFFFF0C0u, 1.2f, 0.8f, 5},
        {"break_a%03d", false, 4, 0xFFFF8040u, 1.0f, 1.0f, 4},
        {"break_b%03d", false, 5, 0xFFC060FFu, 1.0f, 1.0f, 4},
        {"astsg_%dp%03d", true, 1, 0xFFFFD040u, 4.0f, 1.6f, 5},
    };
    return WriteBursts("gauge_ef00", painters, families);
}
