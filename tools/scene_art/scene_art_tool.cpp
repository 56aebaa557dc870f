// talvorin-scene-art: paints the textures of the sample 3D stage scene.
//
//   talvorin-scene-art FOLDER
//
// writes into FOLDER (the scene's folder, where the scene looks its textures
// up): the courtyard's flagstones, the pillars' stone, the banner's cloth
// with its emblem, the lanterns' glow (drawn additively) and the mist veil
// (drawn with alpha). Every picture is a power of two on each side, so the
// stone and cloth can repeat across a face.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cairo_pixels.h"
#include "gfx/image_pixels.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTau = 6.283185307179586;

// A repeatable sequence for scattering speckles and cracks.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    double Next() {
        m_state = m_state * 1664525u + 1013904223u;
        return double(m_state >> 8) / double(1u << 24);
    }
    double Between(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    uint32_t m_state;
};

void Rgb(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
    cairo_set_source_rgba(cr, double(rgb >> 16 & 0xFF) / 255.0, double(rgb >> 8 & 0xFF) / 255.0,
                          double(rgb & 0xFF) / 255.0, alpha);
}

// Stone blocks in rows, each a little lighter or darker, with dark joints and
// speckles.
void PaintBlocks(cairo_t* cr, int size, int rows, int columns, uint32_t base, uint32_t joint, uint32_t seed) {
    Scatter scatter(seed);
    Rgb(cr, joint);
    cairo_paint(cr);
    const double h = double(size) / rows, w = double(size) / columns;
    for (int row = 0; row < rows; ++row) {
        const double shift = (row % 2) * w / 2;
        for (int column = -1; column < columns; ++column) {
            const double shade = scatter.Between(-0.08, 0.08);
            Rgb(cr, base);
            cairo_rectangle(cr, column * w + shift + 2, row * h + 2, w - 4, h - 4);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, shade > 0 ? 1 : 0, shade > 0 ? 1 : 0, shade > 0 ? 1 : 0, std::fabs(shade));
            cairo_fill(cr);
        }
    }
    for (int i = 0; i < size * 2; ++i) {
        cairo_set_source_rgba(cr, 0, 0, 0, scatter.Between(0.05, 0.2));
        cairo_arc(cr, scatter.Between(0, size), scatter.Between(0, size), scatter.Between(0.5, 1.5), 0, kTau);
        cairo_fill(cr);
    }
}

void PaintFloor(cairo_t* cr, int size) { PaintBlocks(cr, size, 4, 4, 0x8A7E6C, 0x3A342C, 7); }

void PaintPillar(cairo_t* cr, int size) {
    PaintBlocks(cr, size, 8, 2, 0xB8A890, 0x5A4E40, 11);
    // Weathering running down from the top.
    cairo_pattern_t* streak = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgba(streak, 0, 0.15, 0.12, 0.1, 0.35);
    cairo_pattern_add_color_stop_rgba(streak, 0.4, 0.15, 0.12, 0.1, 0.0);
    cairo_set_source(cr, streak);
    cairo_paint(cr);
    cairo_pattern_destroy(streak);
}

// Deep red cloth with gold borders and a gold ring-and-blade emblem; the
// bottom edge is cut into a swallowtail, outside it fully clear.
void PaintBanner(cairo_t* cr, int size) {
    const double s = size;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, s, 0);
    cairo_line_to(cr, s, s);
    cairo_line_to(cr, s / 2, s * 0.8);
    cairo_line_to(cr, 0, s);
    cairo_close_path(cr);
    cairo_clip(cr);
    Rgb(cr, 0x8C1C24);
    cairo_paint(cr);
    for (int i = 0; i < size; i += 4) {
        Rgb(cr, 0x000000, 0.08);
        cairo_rectangle(cr, i, 0, 1, s);
        cairo_fill(cr);
    }
    Rgb(cr, 0xE0B040);
    cairo_set_line_width(cr, s * 0.04);
    cairo_rectangle(cr, s * 0.06, s * 0.06, s * 0.88, s * 0.88);
    cairo_stroke(cr);
    cairo_set_line_width(cr, s * 0.05);
    cairo_arc(cr, s / 2, s * 0.42, s * 0.2, 0, kTau);
    cairo_stroke(cr);
    cairo_move_to(cr, s / 2, s * 0.14);
    cairo_line_to(cr, s * 0.56, s * 0.42);
    cairo_line_to(cr, s / 2, s * 0.7);
    cairo_line_to(cr, s * 0.44, s * 0.42);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A warm round glow, bright in the middle and gone at the edge.
void PaintGlow(cairo_t* cr, int size) {
    const double r = size / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(r, r, 0, r, r, r);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.95, 0.8, 1.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.3, 1.0, 0.7, 0.3, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.5, 0.1, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
}

// Pale blue mist in soft bands, thicker at the bottom.
void PaintVeil(cairo_t* cr, int size) {
    Scatter scatter(23);
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, 0, 0, size);
    cairo_pattern_add_color_stop_rgba(fade, 0.0, 0.7, 0.8, 0.95, 0.0);
    cairo_pattern_add_color_stop_rgba(fade, 1.0, 0.7, 0.8, 0.95, 0.55);
    cairo_set_source(cr, fade);
    cairo_paint(cr);
    cairo_pattern_destroy(fade);
    for (int i = 0; i < 12; ++i) {
        cairo_save(cr);
        cairo_translate(cr, scatter.Between(0, size), scatter.Between(size * 0.4, size));
        cairo_scale(cr, scatter.Between(size * 0.2, size * 0.5), scatter.Between(size * 0.03, size * 0.08));
        cairo_arc(cr, 0, 0, 1, 0, kTau);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.85, 0.9, 1.0, 0.25);
        cairo_fill(cr);
    }
}

struct Texture {
    const char* file;
    int size;
    void (*paint)(cairo_t*, int);
};

constexpr Texture kTextures[] = {
    {"floor.png", 128, PaintFloor}, {"pillar.png", 128, PaintPillar}, {"banner.png", 128, PaintBanner},
    {"glow.png", 64, PaintGlow},    {"veil.png", 128, PaintVeil},
};

int Run(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: talvorin-scene-art FOLDER\n");
        return 2;
    }
    for (const Texture& texture : kTextures) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, texture.size, texture.size);
        cairo_t* cr = cairo_create(surface);
        texture.paint(cr, texture.size);
        cairo_destroy(cr);
        const ImagePixels pixels = CairoPixels_Straight(surface);
        cairo_surface_destroy(surface);
        const fs::path path = fs::path(argv[1]) / texture.file;
        std::vector<uint8_t> png;
        if (!Png_Encode(pixels, &png, true)) throw ToolError("cannot encode", path);
        Tool_WriteFile(path, png);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-scene-art", argc, argv, Run); }
