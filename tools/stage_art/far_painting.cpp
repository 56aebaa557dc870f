/*
 * Paints two mountain ranges, the haze around them and a strip of forest. Each range starts as a
 * list of y values, one per kStep pixels from the left edge, and the fills and the forest read
 * that list. Y grows downwards, so higher ground is a smaller number. Depth comes from painting
 * order, back to front.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "stage_paintings.h"

namespace {

constexpr double kStep = 4.0;

// A mountain ridge: its height at every kStep pixels, made by halving the
// span again and again and displacing each middle point, less each time.
std::vector<double> Ridge(const StageCanvas& canvas, uint32_t seed, double base, double rise, double rough) {
    // A power of two plus one: the span halves from 512 down to 2, and each middle index falls
    // between two points already set.
    const int32_t count = 513;
    std::vector<double> h(count, 0.0);
    Scatter scatter(seed);
    h[0] = scatter.Next();
    h[count - 1] = scatter.Next();
    double amplitude = 1.0;
    for (int32_t span = count - 1; span > 1; span /= 2) {
        for (int32_t i = span / 2; i < count; i += span)
            h[size_t(i)] = 0.5 * (h[size_t(i - span / 2)] + h[size_t(i + span / 2)]) + scatter.Between(-amplitude, amplitude);
        amplitude *= rough;
    }
    const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    // The division truncates, so two extra columns carry the last one past the right edge: a width
    // of 1001 gives 252 columns, the last at 1004.
    const int32_t columns = int32_t((canvas.Right() - canvas.Left()) / kStep) + 2;
    std::vector<double> ridge(static_cast<size_t>(columns));
    for (int32_t c = 0; c < columns; ++c) {
        const double at = double(c) / double(columns - 1) * double(count - 1);
        // The last column lands on 512; capping i at 511 makes t 1 there, so i + 1 stays inside h.
        const int32_t i = std::min(int32_t(at), count - 2);
        const double t = at - double(i);
        const double v = (h[size_t(i)] * (1.0 - t) + h[size_t(i + 1)] * t - *lo) / (*hi - *lo);
        ridge[size_t(c)] = base - rise * v;
    }
    return ridge;
}

void RidgePath(cairo_t* cr, const StageCanvas& canvas, const std::vector<double>& ridge, double dy) {
    cairo_new_path(cr);
    cairo_move_to(cr, canvas.Left() - 2, canvas.Bottom() + 2);
    for (size_t c = 0; c < ridge.size(); ++c) cairo_line_to(cr, canvas.Left() + double(c) * kStep, ridge[c] + dy);
    cairo_line_to(cr, canvas.Right() + 2, canvas.Bottom() + 2);
    cairo_close_path(cr);
}

// A range: the sunlit rim along its crest, its body fading into the haze
// at its foot.
void PaintRange(cairo_t* cr, const StageCanvas& canvas, const std::vector<double>& ridge, uint32_t top,
                uint32_t foot, uint32_t rim, double rimWidth) {
    RidgePath(cr, canvas, ridge, 0);
    SetColour(cr, Hex(rim));
    cairo_fill(cr);
    const double crest = *std::min_element(ridge.begin(), ridge.end());
    cairo_pattern_t* body = cairo_pattern_create_linear(0, crest, 0, -150);
    AddStop(body, 0.0, Hex(top));
    AddStop(body, 1.0, Hex(foot));
    // The same outline lowered by rimWidth covers all but a thin strip of the rim colour along the
    // crest.
    RidgePath(cr, canvas, ridge, rimWidth);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
}

// Rows of conifers on the near range's lower slopes: small dark spires.
void PaintForest(cairo_t* cr, const StageCanvas& canvas, const std::vector<double>& ridge) {
    Scatter scatter(29);
    SetColour(cr, Hex(0x2E2548));
    for (double x = canvas.Left(); x < canvas.Right(); x += scatter.Between(5, 11)) {
        const size_t c = std::min(ridge.size() - 1, size_t((x - canvas.Left()) / kStep));
        // The lower on screen of two lines: under a crest at -300 the trees stand near -236, under
        // one at -222 they stand at -196.
        const double ground = std::max(ridge[c] + 26, -236.0 + scatter.Between(-6, 6));
        const double tall = scatter.Between(10, 26);
        cairo_move_to(cr, x - tall * 0.28, ground);
        cairo_line_to(cr, x, ground - tall);
        cairo_line_to(cr, x + tall * 0.28, ground);
        cairo_close_path(cr);
    }
    // Joins the spires in one path, wound the same way round, so a single fill merges them into
    // solid forest from -238 down.
    cairo_rectangle(cr, canvas.Left(), -238, canvas.Right() - canvas.Left(), canvas.Bottom() + 240);
    cairo_fill(cr);
}

}  // namespace

void PaintFar(StageCanvas& canvas) {
    cairo_t* cr = canvas.Context();
    const std::vector<double> back = Ridge(canvas, 3, -250, 190, 0.56);
    const std::vector<double> front = Ridge(canvas, 17, -222, 120, 0.52);
    PaintRange(cr, canvas, back, 0x7C6394, 0xC8899A, 0xF6B488, 2.5);
    for (const double y : {-262.0, -244.0}) Glow(cr, 0, y, canvas.Right(), Hex(0xF2A488), 0.45, 0.05);
    PaintRange(cr, canvas, front, 0x4E4070, 0x8A6A8C, 0xE89A80, 2.0);
    PaintForest(cr, canvas, front);
    for (const double x : {-520.0, 90.0, 640.0}) Glow(cr, x, -232, 420, Hex(0xE8A0A0), 0.35, 0.08);
}
