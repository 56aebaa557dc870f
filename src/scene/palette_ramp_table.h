// Sixteen palettes of 256 ARGB entries, each a grey ramp: entry i is opaque
// with red, green and blue i. The colour-edit screen and the online menus
// draw their grey gradients through it.
#pragma once
#include <array>
#include <cstdint>

constexpr int32_t kPaletteRampCount = 16;
constexpr int32_t kPaletteRampSize = 256;
using PaletteRamp = std::array<uint32_t, kPaletteRampSize>;

constexpr std::array<PaletteRamp, kPaletteRampCount> MakePaletteRampTable() {
    std::array<PaletteRamp, kPaletteRampCount> table{};
    for (PaletteRamp& ramp : table)
        for (uint32_t i = 0; i < uint32_t(kPaletteRampSize); ++i) ramp[i] = 0xFF000000u | i << 16 | i << 8 | i;
    return table;
}

inline constexpr std::array<PaletteRamp, kPaletteRampCount> PaletteRampTable = MakePaletteRampTable();
