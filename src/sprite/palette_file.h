// Character palette files (".pal"): a count and that many 256-entry palettes
// of red, green, blue, alpha, optionally behind an extended head that carries
// the split flag. Little-endian; a file whose palettes do not fit is refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sprite/bmp_cut_file.h"

struct PaletteFile {
    bool extended = false;
    // 1: the second half of the palettes are partners of the first half;
    // 0: each palette is its own partner. The plain form always splits.
    int32_t split = 1;
    std::vector<BmpCutPalette> palettes;
};

bool PaletteFile_Read(const uint8_t* data, size_t size, PaletteFile* out);
std::vector<uint8_t> PaletteFile_Write(const PaletteFile& file);
