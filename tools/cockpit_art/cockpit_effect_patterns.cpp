#include <cmath>
#include <numbers>
#include <cstdio>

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

}  // namespace

std::vector<uint8_t> Cockpit_PaintEffectPatterns() {
    ArtCanvas canvas(2 * kCell, kCell);
    PaintGlow(canvas.Cr(), 0.0);
    PaintStar(canvas.Cr(), kCell);
    const ImagePixels pixels = canvas.Pixels();

    PatFileDesc desc;
    PatPageDesc page;
    page.name = "gauge_ef01";
    page.width = pixels.width;
    page.height = pixels.height;
    for (const uint32_t p : pixels.argb)
        page.bgra.insert(page.bgra.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), uint8_t(p >> 24)});
    desc.pages.push_back(page);
    for (int32_t n = 1; n <= 2; ++n) {
        PatPartDesc part;
        part.number = n;
        part.part.u = (n - 1) * kCell;
        part.part.width = part.part.height = kCell;
        part.part.centreX = part.part.centreY = kCell / 2;
        desc.parts.push_back(part);
    }
    struct Family {
        const char* name;  // "%d": side + 1 where given; "%03d": the frame
        bool sided;
        int32_t part;      // 1 the glow, 2 the star
        uint32_t colour;
        float zoomX, zoomY;
    };
    const Family families[] = {
        {"win_n%03d", false, 2, 0xFFFFE080u, 1.0f, 1.0f},
        {"win_c%03d", false, 2, 0xFF80FFE0u, 1.0f, 1.0f},
        {"mantle_off_%dp%03d", true, 1, 0xFFFF70D0u, 3.0f, 1.5f},
        {"mantle_off_%dp%03d_g", true, 1, 0xFFFF60C0u, 10.0f, 1.0f},
        {"ccv_off_%dp%03d_g", true, 1, 0xFFB070FFu, 10.0f, 1.0f},
        {"exs_%dpmax_%03d", true, 1, 0xFF80E0FFu, 10.0f, 0.8f},
    };
    int32_t number = 0;
    for (const Family& family : families)
        for (int32_t side = 1; side <= (family.sided ? 2 : 1); ++side)
            for (int32_t frame = 0; frame < 8; ++frame) {
                char name[48];
                if (family.sided)
                    std::snprintf(name, sizeof name, family.name, side, frame);
                else
                    std::snprintf(name, sizeof name, family.name, frame);
                // Each burst grows and fades over its eight frames.
                PAniPartRef ref;
                ref.partNumber = family.part;
                ref.zoomX = family.zoomX * (1.0f + 0.1f * float(frame));
                ref.zoomY = family.zoomY * (1.0f + 0.1f * float(frame));
                ref.colour = uint32_t(255 - frame * 28) << 24 | (family.colour & 0xFFFFFFu);
                ref.blendMode = 2;
                desc.patterns.push_back({number++, name, {{0, ref}}});
            }
    return PatFile_Write(desc);
}
