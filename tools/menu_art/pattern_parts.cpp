/*
 * Appends to a pattern file's description: a picture becomes a page and a part that cuts it out,
 * and a pattern then shows a part through its reference. Pages, parts and patterns are numbered by
 * their place in their lists, so the order of the calls fixes the numbers, and a part has to be
 * added before a reference can carry the number answered for it.
 */
#include "pattern_parts.h"

#include <cstdio>
#include <stdexcept>
#include <string>

int32_t AddWholePart(PatFileDesc& desc, const char* name, const ImagePixels& pixels, int32_t cx, int32_t cy) {
    // A larger picture would spill into the page's next rows.
    if (pixels.width > kPage || pixels.height > kPage)
        throw std::invalid_argument(std::string("the picture ") + name + " is larger than a page");
    PatPageDesc page;
    page.number = int32_t(desc.pages.size());
    page.name = name;
    page.width = page.height = kPage;
    page.bgra.assign(size_t(page.width) * size_t(page.height) * 4, 0);
    for (int32_t y = 0; y < pixels.height; ++y)
        for (int32_t x = 0; x < pixels.width; ++x) {
            // Taking the packed pixel from its low byte up gives blue, green, red, alpha:
            // 0x80FF4010 is stored as 10 40 FF 80.
            const uint32_t p = pixels.argb[size_t(y) * size_t(pixels.width) + size_t(x)];
            uint8_t* out = &page.bgra[(size_t(y) * size_t(page.width) + size_t(x)) * 4];
            out[0] = uint8_t(p);
            out[1] = uint8_t(p >> 8);
            out[2] = uint8_t(p >> 16);
            out[3] = uint8_t(p >> 24);
        }
    desc.pages.push_back(page);
    PatPartDesc part;
    part.number = int32_t(desc.parts.size());
    part.part.page = page.number;
    part.part.width = part.part.size[0] = pixels.width;
    part.part.height = part.part.size[1] = pixels.height;
    part.part.centreX = cx;
    part.part.centreY = cy;
    desc.parts.push_back(part);
    return part.number;
}

void AddPattern(PatFileDesc& desc, const std::string& name, const PAniPartRef& ref) {
    desc.patterns.push_back({int32_t(desc.patterns.size()), name, {{0, ref}}});
}

std::string Numbered(const char* format, int32_t n) {
    // A name longer than 47 characters is cut, not overrun.
    char name[48];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

ImagePixels PaintWhiteDot() {
    ImagePixels dot;
    dot.width = dot.height = kDotSize;
    dot.argb.assign(size_t(kDotSize) * size_t(kDotSize), 0xFFFFFFFFu);
    return dot;
}
