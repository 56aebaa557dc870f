/*
 * Finds which parts of a picture show anything and covers them with rectangles. Both entry points
 * check their input and pass a way of reading alpha to one shared template, which marks the grid
 * cells and notes whether the picture is fully opaque. ImageCoverage_Rects then scans that grid
 * from the top, turns each row's marked cells into runs, and either grows a rectangle from the row
 * above or starts a new one.
 */
#include "gfx/image_coverage.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/image_pixels.h"

namespace {

// The coverage of a w x h picture whose texel (x, y) has alpha alphaAt(x, y).
template <typename AlphaAt>
ImageCoverage Cover(int32_t w, int32_t h, int32_t cell, AlphaAt alphaAt) {
    ImageCoverage coverage;
    // Rounded up to a multiple of 4 and never below it: 5 becomes 8, and 0 or a negative value
    // becomes 4.
    cell = std::max((cell + 3) / 4 * 4, 4);
    coverage.width = w;
    coverage.height = h;
    coverage.cell = cell;
    // Rounded up so that a partial cell counts: 10 texels in cells of 4 give 3 columns, the last 2
    // texels wide.
    coverage.columns = (w + cell - 1) / cell;
    coverage.rows = (h + cell - 1) / cell;
    coverage.marked.assign(size_t(coverage.columns) * size_t(coverage.rows), 0);
    bool opaque = true;
    for (int32_t y = 0; y < h; ++y) {
        // The neighbouring rows count too, held inside the picture. With cells of 4, a texel at y
        // 4 reaches from 3 to 5 and so marks cell rows 0 and 1.
        const int32_t top = std::max(y - 1, 0) / cell, bottom = std::min(y + 1, h - 1) / cell;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t alpha = alphaAt(x, y);
            // Must come before the skip below, or fully transparent texels would not clear the
            // flag.
            opaque = opaque && alpha == 0xFFu;
            if (alpha == 0) continue;
            const int32_t left = std::max(x - 1, 0) / cell, right = std::min(x + 1, w - 1) / cell;
            for (int32_t r = top; r <= bottom; ++r)
                for (int32_t c = left; c <= right; ++c) coverage.marked[size_t(r) * size_t(coverage.columns) + size_t(c)] = 1;
        }
    }
    coverage.opaque = opaque;
    return coverage;
}

}  // namespace

ImageCoverage Image_Coverage(const ImagePixels& image, int32_t cell) {
    const int32_t w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.argb.size() != size_t(w) * size_t(h)) return {};
    return Cover(w, h, cell, [&](int32_t x, int32_t y) { return image.argb[size_t(y) * size_t(w) + size_t(x)] >> 24; });
}

ImageCoverage Image_AlphaCoverage(int32_t width, int32_t height, const uint8_t* alpha, int32_t cell) {
    if (width <= 0 || height <= 0 || !alpha) return {};
    return Cover(width, height, cell,
                 [&](int32_t x, int32_t y) { return uint32_t(alpha[size_t(y) * size_t(width) + size_t(x)]); });
}

std::vector<CoverageRect> ImageCoverage_Rects(const ImageCoverage& coverage, int32_t widen) {
    std::vector<CoverageRect> rects;
    auto overlap = [](const CoverageRect& a, const CoverageRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // The rectangles still open below the row before: they grow down while
    // the next row has a run close enough to theirs.
    std::vector<size_t> open, next;
    std::vector<CoverageRect> runs;
    // In texels, like the edges it is compared with: widen 1 with cells of 4 lets each side differ
    // by up to 4.
    const int32_t reach = widen * coverage.cell;
    for (int32_t row = 0; row < coverage.rows; ++row) {
        const int32_t top = row * coverage.cell, bottom = std::min(top + coverage.cell, coverage.height);
        runs.clear();
        for (int32_t column = 0; column < coverage.columns; ++column) {
            if (!coverage.Marked(column, row)) continue;
            int32_t end = column + 1;
            while (end < coverage.columns && coverage.Marked(end, row)) ++end;
            runs.push_back({column * coverage.cell, top, std::min(end * coverage.cell, coverage.width), bottom});
            // The loop's own step then passes over this column, which is already known to be
            // unmarked or past the edge.
            column = end;
        }
        next.clear();
        for (const CoverageRect& run : runs) {
            // The rectangle grown over the run must hold no other run of the
            // row nor meet another rectangle: no pixel is drawn twice.
            auto joins = [&](size_t i) {
                const CoverageRect& r = rects[i];
                if (std::abs(r.left - run.left) > reach || std::abs(r.right - run.right) > reach) return false;
                const CoverageRect grown{std::min(r.left, run.left), r.top, std::max(r.right, run.right), bottom};
                // Runs of one row never touch, so comparing by value excludes only the run itself.
                for (const CoverageRect& other : runs)
                    if (!(other == run) && overlap(grown, other)) return false;
                // Checks closed rectangles and those begun in this row as well as the open ones.
                for (size_t k = 0; k < rects.size(); ++k)
                    if (k != i && overlap(grown, rects[k])) return false;
                return true;
            };
            // The first open rectangle that fits wins. With widen 0 and cells of 4, a run over
            // columns 1 and 2 in rows 0 and 1 grows from (4, 0, 12, 4) to (4, 0, 12, 8).
            const auto same = std::find_if(open.begin(), open.end(), joins);
            if (same == open.end()) {
                next.push_back(rects.size());
                rects.push_back(run);
                continue;
            }
            CoverageRect& grown = rects[*same];
            grown = {std::min(grown.left, run.left), grown.top, std::max(grown.right, run.right), bottom};
            next.push_back(*same);
            // Taken out so that no second run of this row can claim the same rectangle.
            open.erase(same);
        }
        // Rectangles that found no run in this row drop out here and never grow again.
        open.swap(next);
    }
    return rects;
}
