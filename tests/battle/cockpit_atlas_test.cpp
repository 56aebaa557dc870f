// The cockpit's atlas: each picture lands whole at the place the layout
// gives, inside a border that repeats its edge pixels (what its own texture,
// clamped at its edges, shows past them), and pictures that cannot be packed
// are left to their own textures. A white patch comes after them, white
// across its border too, for the plain-coloured pieces.
#include "battle/hud/cockpit_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A picture whose every pixel tells the picture and its place.
ImagePixels Numbered(uint32_t tag, int32_t width, int32_t height) {
    ImagePixels p;
    p.width = width;
    p.height = height;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) p.argb.push_back(tag << 24 | uint32_t(y) << 12 | uint32_t(x));
    return p;
}

uint32_t At(const ImagePixels& p, int32_t x, int32_t y) { return p.argb[size_t(y) * size_t(p.width) + size_t(x)]; }

TEST(CockpitAtlas, PacksEachPictureWholeInsideABorderOfItsEdges) {
    // Stand-in handles: the packer only tells them apart.
    DxTexCell cells[4];
    const ImagePixels wide = Numbered(1, 40, 10), tall = Numbered(2, 12, 30), small = Numbered(3, 5, 4);
    const ImagePixels empty;
    const std::vector<CockpitAtlasPiece> pieces = {
        {&cells[0], &wide}, {&cells[1], &tall}, {&cells[2], &empty}, {&cells[3], &small}};
    const CockpitAtlasLayout layout = CockpitAtlas_Pack(pieces, 64);
    ASSERT_EQ(layout.x.size(), pieces.size());
    EXPECT_EQ(layout.x[2], -1) << "a picture without pixels stays out";

    const int32_t b = kCockpitAtlasBorder;
    for (size_t i : {size_t(0), size_t(1), size_t(3)}) {
        const ImagePixels& picture = *pieces[i].picture;
        const int32_t px = layout.x[i], py = layout.y[i];
        ASSERT_GE(px, b);
        ASSERT_GE(py, b);
        ASSERT_LE(px + picture.width + b, layout.pixels.width);
        ASSERT_LE(py + picture.height + b, layout.pixels.height);
        for (int32_t y = -b; y < picture.height + b; ++y)
            for (int32_t x = -b; x < picture.width + b; ++x) {
                const int32_t cx = std::clamp(x, 0, picture.width - 1), cy = std::clamp(y, 0, picture.height - 1);
                ASSERT_EQ(At(layout.pixels, px + x, py + y), At(picture, cx, cy))
                    << "picture " << i << " at " << x << ", " << y;
            }
    }
    // The first two do not share a shelf of 64 (40 + 12 and their borders
    // are wider), so the second starts a shelf below the first.
    EXPECT_EQ(layout.y[1], layout.y[0] + wide.height + 2 * b);

    // The pictures' pixels were checked after the patch went in, so it lies
    // clear of them; a filter reading past its edge still finds white.
    const int32_t side = kCockpitAtlasWhiteSide;
    ASSERT_GE(layout.whiteX, b);
    ASSERT_GE(layout.whiteY, b);
    ASSERT_LE(layout.whiteX + side + b, layout.pixels.width);
    ASSERT_LE(layout.whiteY + side + b, layout.pixels.height);
    for (int32_t y = -b; y < side + b; ++y)
        for (int32_t x = -b; x < side + b; ++x)
            ASSERT_EQ(At(layout.pixels, layout.whiteX + x, layout.whiteY + y), 0xFFFFFFFFu) << x << ", " << y;
}

TEST(CockpitAtlas, NothingToPackMakesNoPicture) {
    DxTexCell cell;
    const ImagePixels tooWide = Numbered(1, 100, 2);
    const CockpitAtlasLayout layout = CockpitAtlas_Pack({{&cell, &tooWide}, {nullptr, &tooWide}}, 64);
    EXPECT_TRUE(layout.pixels.argb.empty());
    EXPECT_EQ(layout.x, (std::vector<int32_t>{-1, -1}));
    EXPECT_EQ(layout.whiteX, -1) << "no atlas, no white patch";
}

}  // namespace
