// The menu art tool paints many pictures from one outline face in a run; each
// picture's lettering must come out at the size it asks for, whatever was
// painted before it.
#include "menu_art.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Rows of the strip holding letter fill (white), the height the letters
// take.
int32_t LetterHeight(const ImagePixels& picture) {
    int32_t top = picture.height, bottom = -1;
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x)
            if (picture.argb[size_t(y) * size_t(picture.width) + size_t(x)] == 0xFFFFFFFFu) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return bottom - top + 1;
}

// Capitals painted in a later picture than the face's first: they were once
// drawn at the face's unset size, as tall as the strip, when the first
// picture's face had been closed and the next opened at its address.
TEST(MenuArtTest, LettersPaintedInALaterPictureKeepTheirSize) {
    const int32_t first = LetterHeight(MenuArt_PaintMainList(TALVORIN_FACE, {{"HIT", 0, false}}));
    ASSERT_GT(first, 8);
    for (const char* capitals : {"VPTAZ", "EKWUB", "HIT"}) {
        const int32_t later = LetterHeight(MenuArt_PaintMainList(TALVORIN_FACE, {{capitals, 0, false}}));
        EXPECT_LE(later, first + 2) << capitals;
        EXPECT_GE(later, first - 2) << capitals;
    }
}

}  // namespace
