// Where a picture shows anything: a grid of square cells over its texels,
// each marked when a texel with alpha above 0 lies in it or within one texel
// of it. A draw that tests alpha (discarding what is fully transparent) may
// leave the unmarked cells out: every sample point that falls in one, even
// a rounding step past its edge, reads a texel with alpha 0. Cells are whole
// multiples of 4 texels from the picture's corner, so a block-compressed
// copy keeps each of their 4 x 4 blocks wholly in one cell.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ImagePixels;

struct ImageCoverage {
    int32_t width = 0;
    int32_t height = 0;
    // The side of a cell in texels; cells of the last column and row may be
    // narrower.
    int32_t cell = 0;
    int32_t columns = 0;
    int32_t rows = 0;
    // columns x rows, row by row from the picture's top: 1 where marked.
    std::vector<uint8_t> marked;
    // Every texel has alpha 255.
    bool opaque = false;

    bool Empty() const { return marked.empty(); }
    bool Marked(int32_t column, int32_t row) const { return marked[size_t(row) * size_t(columns) + size_t(column)] != 0; }
};

// The coverage of a decoded picture in cells of `cell` texels (rounded up to
// a multiple of 4); empty for an empty picture.
ImageCoverage Image_Coverage(const ImagePixels& image, int32_t cell);
// The same for a picture given as one byte a texel, row by row: its alpha,
// or any value that is 0 exactly where the texel shows nothing.
ImageCoverage Image_AlphaCoverage(int32_t width, int32_t height, const uint8_t* alpha, int32_t cell);

// A rectangle of texels: columns [left, right), rows [top, bottom).
struct CoverageRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const CoverageRect&) const = default;
};

// Rectangles that together hold every marked cell, few of them and none
// overlapping another: each row's runs of marked cells, a run joined with
// the rectangle of the rows above whose edges lie within `widen` cells of
// its own (the rectangle then takes the outer edges, holding unmarked cells
// too) where the grown rectangle meets no other; with widen 0 only runs of
// the same columns join, and no unmarked cell is held. Edges are clipped to
// the picture; rectangles in the order their first rows come, from the left
// within a row.
std::vector<CoverageRect> ImageCoverage_Rects(const ImageCoverage& coverage, int32_t widen = 0);
