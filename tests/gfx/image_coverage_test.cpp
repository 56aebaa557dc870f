// Where a picture shows anything: the cells a texel with alpha above 0 marks
// (its own and those within one texel of it), the cell side rounded up to
// whole 4 x 4 blocks, and the opaque flag; the same from one byte a texel,
// and the few rectangles that hold the marked cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gfx/image_coverage.h"
#include "gfx/image_pixels.h"

namespace {

ImagePixels Clear(int32_t width, int32_t height) {
    ImagePixels picture;
    picture.width = width;
    picture.height = height;
    picture.argb.assign(size_t(width) * size_t(height), 0x00FFFFFFu);
    return picture;
}

// The marked cells as rows of '#' and '.'.
std::string Marks(const ImageCoverage& coverage) {
    std::string text;
    for (int32_t row = 0; row < coverage.rows; ++row) {
        for (int32_t column = 0; column < coverage.columns; ++column) text += coverage.Marked(column, row) ? '#' : '.';
        text += '\n';
    }
    return text;
}

TEST(ImageCoverageTest, ATexelMarksItsCellAndThoseWithinOneTexelOfIt) {
    struct Case {
        int32_t x, y;
        const char* marks;
    };
    // 40 x 24 texels in cells of 8: 5 columns, 3 rows.
    for (const Case& c : {Case{12, 12, ".....\n.#...\n.....\n"},  // inside a cell
                          Case{15, 12, ".....\n.##..\n.....\n"},  // on a cell's right edge
                          Case{16, 16, ".....\n.##..\n.##..\n"},  // on a corner
                          Case{39, 23, ".....\n.....\n....#\n"},  // the last texel
                          Case{0, 7, "#....\n#....\n.....\n"}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        ImagePixels picture = Clear(40, 24);
        picture.argb[size_t(c.y * 40 + c.x)] = 0x01000000u;
        const ImageCoverage coverage = Image_Coverage(picture, 8);
        EXPECT_EQ(coverage.cell, 8);
        EXPECT_EQ(Marks(coverage), c.marks);
        EXPECT_FALSE(coverage.opaque);
    }
}

TEST(ImageCoverageTest, CellsAreWholeBlocksAndAnOpaquePictureMarksEveryOne) {
    ImagePixels picture = Clear(10, 6);
    for (uint32_t& texel : picture.argb) texel = 0xFF102030u;
    const ImageCoverage coverage = Image_Coverage(picture, 5);
    EXPECT_EQ(coverage.cell, 8) << "5 texels rounded up to two blocks";
    EXPECT_EQ(Marks(coverage), "##\n");
    EXPECT_TRUE(coverage.opaque);
    EXPECT_EQ(Marks(Image_Coverage(Clear(10, 6), 4)), "...\n...\n") << "a clear picture marks nothing";
    EXPECT_TRUE(Image_Coverage(ImagePixels{}, 8).Empty()) << "an empty picture";
}

TEST(ImageCoverageTest, RectanglesHoldTheMarkedCellsInRunsJoinedDownwards) {
    struct Case {
        const char* what;
        std::vector<const char*> shown;  // rows of texels, '#' shows
        std::vector<CoverageRect> rects;
        int32_t widen = 0;
    };
    // Cells of 4 texels; a texel marks the cells within one texel of it.
    const Case cases[] = {
        {"one texel inside a cell", {"........", "........", ".....#..", "........"}, {{4, 0, 8, 4}}},
        {"two runs, the second joined over two rows",
         {"#...........", "..........#.", "............", "............", "..........#.", "............"},
         {{0, 0, 4, 4}, {8, 0, 12, 6}}},
        {"a run that widens starts a rectangle",
         {"............", "#...........", "............", "............", "............", "#...........",
          ".....#...#..", "............"},
         {{0, 0, 4, 4}, {0, 4, 12, 8}}},
        {"nothing shown", {"....", "...."}, {}},
        {"widened by a cell, the wider run joins the rectangle above",
         {"............", "#...........", "............", "............", "............", "#...........",
          ".....#......", "............"},
         {{0, 0, 8, 8}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t height = int32_t(c.shown.size());
        int32_t width = 0;
        for (const char* row : c.shown) width = std::max(width, int32_t(std::string(row).size()));
        std::vector<uint8_t> alpha(size_t(width) * size_t(height), 0);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; c.shown[size_t(y)][x]; ++x) alpha[size_t(y * width + x)] = c.shown[size_t(y)][x] == '#' ? 7 : 0;
        const ImageCoverage coverage = Image_AlphaCoverage(width, height, alpha.data(), 4);
        EXPECT_EQ(coverage.columns, (width + 3) / 4);
        EXPECT_EQ(ImageCoverage_Rects(coverage, c.widen), c.rects);
    }
    EXPECT_TRUE(Image_AlphaCoverage(0, 4, nullptr, 4).Empty()) << "an empty picture";
}

}  // namespace
