// Small ".pat" files built with the writer, and a look into a draw list.
#pragma once
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/image_pixels.h"
#include "sprite/pat_file.h"
#include "sprite/pat_writer.h"

inline PAniPart MakePart(int32_t page, int32_t u, int32_t v, int32_t w, int32_t h) {
    PAniPart part;
    part.page = page;
    part.u = u;
    part.v = v;
    part.width = w;
    part.height = h;
    part.size[0] = w;
    part.size[1] = h;
    return part;
}

inline PAniPartRef MakeRef(int32_t partNumber, int32_t x = 0, int32_t y = 0) {
    PAniPartRef ref;
    ref.partNumber = partNumber;
    ref.x = x;
    ref.y = y;
    return ref;
}

// Page 0 of 16 x 16 pixels filled with one B, G, R, A colour.
inline PatPageDesc SolidPage(uint32_t argb, int32_t size = 16) {
    PatPageDesc page;
    page.name = "page";
    page.width = page.height = size;
    for (int32_t i = 0; i < size * size; ++i)
        for (int shift : {0, 8, 16, 24}) page.bgra.push_back(uint8_t(argb >> shift));
    return page;
}

// A PNG file of width x height pixels of one colour.
inline std::vector<uint8_t> SolidPng(int32_t width, int32_t height, uint32_t argb = 0xFF336699) {
    ImagePixels image;
    image.width = width;
    image.height = height;
    image.argb.assign(size_t(width) * size_t(height), argb);
    std::vector<uint8_t> png;
    Png_Encode(image, &png, true);
    return png;
}

inline std::unique_ptr<PAniDataRecord> Parse(const std::vector<uint8_t>& bytes, PAniLoadResult* result = nullptr,
                                             bool textures = false) {
    return std::unique_ptr<PAniDataRecord>(PAniData_ParseMemory(bytes.data(), bytes.size(), textures, result));
}

// The screen quads queued into a layer, oldest first.
inline std::vector<const DxDrawCommand*> QuadsInLayer(const DxDrawList& list, int32_t layer) {
    std::vector<const DxDrawCommand*> quads;
    for (const DrawNode* node = list.layers[layer].next; node && node->kind != kDrawCmdHead; node = node->next)
        if (node->kind == kDrawCmdQuad || node->kind == kDrawCmdWorldQuad)
            quads.insert(quads.begin(), static_cast<const DxDrawCommand*>(node));
    return quads;
}
