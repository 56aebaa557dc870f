#include "gfx/image_coverage.h"

#include <algorithm>

#include "gfx/image_pixels.h"

ImageCoverage Image_Coverage(const ImagePixels& image, int32_t cell) {
    ImageCoverage coverage;
    const int32_t w = image.width, h = image.height;
    if (w <= 0 || h <= 0 || image.argb.size() != size_t(w) * size_t(h)) return coverage;
    cell = std::max((cell + 3) / 4 * 4, 4);
    coverage.width = w;
    coverage.height = h;
    coverage.cell = cell;
    coverage.columns = (w + cell - 1) / cell;
    coverage.rows = (h + cell - 1) / cell;
    coverage.marked.assign(size_t(coverage.columns) * size_t(coverage.rows), 0);
    bool opaque = true;
    for (int32_t y = 0; y < h; ++y) {
        const uint32_t* row = &image.argb[size_t(y) * size_t(w)];
        const int32_t top = std::max(y - 1, 0) / cell, bottom = std::min(y + 1, h - 1) / cell;
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t alpha = row[x] >> 24;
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
