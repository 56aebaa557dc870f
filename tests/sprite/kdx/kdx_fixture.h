// Small hand-made character data shared by the kdx tests.
#pragma once
#include "sprite/bmp_cut_file.h"
#include "files/byte_order.h"

// Unit 32, two pages: image 0 (set palette, a 96 x 32 strip at the canvas
// corner and a 32 x 64 strip on page 1; bounds 140 x 224 from the corner),
// image 5 (own palette with alpha, one cell) and image 7 (cells, no pixels).
inline BmpCutImageSet KdxTest_SampleCutSet() {
    BmpCutImageSet set;
    set.gridUnit = 32;
    set.pageCount = 2;
    set.imageCount = 3;
    auto addImage = [&](int number, int32_t kind, bool pixels) {
        set.imageIndex[number] = int32_t(set.images.size());
        BmpCutImage& image = set.images.emplace_back();
        Le_WriteU32(image.head.data() + 32, uint32_t(kind));
        image.firstCell = int32_t(set.cells.size());
        image.pixelMarker = pixels ? 0 : -1;
        return &image;
    };
    auto addCell = [&](BmpCutImage* image, int16_t x, int16_t y, int32_t slot, int8_t strip) {
        set.cells.push_back({x, y, slot, strip, 0});
        ++image->cellCount;
    };
    BmpCutImage* image = addImage(0, BmpCutKind_SetIndices, true);
    image->SetBounds({0, 0, 139, 223});
    addCell(image, -128, -224, 0, -3);
    addCell(image, -20, -64, 64 + 9, 2);
    for (int i = 0; i < 96 * 32 + 32 * 64; ++i) set.pixels[0].push_back(uint8_t(i % 7));
    image = addImage(5, BmpCutKind_OwnIndexAlpha, true);
    image->SetBounds({112, 192, 143, 223});
    addCell(image, -16, -32, 5, 1);
    image->palettePosition = 0;
    for (int i = 0; i < 256 * 4; ++i) set.palettePool.push_back(uint8_t(i * 3));
    for (int i = 0; i < 2 * 32 * 32; ++i) set.pixels[5].push_back(uint8_t(i));
    image = addImage(7, BmpCutKind_SetIndices, false);
    image->SetBounds({128, 224, 159, 255});
    addCell(image, 0, 0, 12, 1);
    for (int n : {0, 5}) set.imagePixelSize[n] = int32_t(set.pixels[n].size());
    set.loaded = true;
    return set;
}
