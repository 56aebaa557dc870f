// The pieces the menu art's pattern files are built from: a picture put on
// a page of its own as one part, a pattern that shows one part, numbered
// pattern names and the white dot that bands and frames are stretched from.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/image_pixels.h"
#include "sprite/pat_writer.h"

// A part's texture coordinates count in pixels of a 256-pixel page, so every
// picture is painted on at most 256 x 256 and drawn larger by its zoom.
constexpr int32_t kPage = 256;
// A white dot the frames and bands stretch, centred on its left edge.
constexpr int32_t kDotSize = 8;

// Adds a 256 x 256 page holding the picture (at most that large; a larger
// one is refused with std::invalid_argument) in its top-left corner and a
// part cutting the picture, centred on (cx, cy); answers the part's number.
int32_t AddWholePart(PatFileDesc& desc, const char* name, const ImagePixels& pixels, int32_t cx, int32_t cy);
// A pattern of one part reference.
void AddPattern(PatFileDesc& desc, const std::string& name, const PAniPartRef& ref);
std::string Numbered(const char* format, int32_t n);
ImagePixels PaintWhiteDot();
