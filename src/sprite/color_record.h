// Colour records: a character's 16 palettes put together from its palette
// buffers, with up to seven colour parts (hair, clothes, ...) each taking the
// entries it covers from a colour of its own. Which entries a part covers
// comes from per-character colour-part tables, registered at wake-up from
// the colour-edit file (chara/colours/color_edit_info.h); characters without
// one (and numbers above 63) use the default table.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "sprite/chara_palette.h"

inline constexpr int kColourParts = 8;
inline constexpr int kColourVariants = 4;
inline constexpr int kColourTableVariants = 8;
inline constexpr int kCustomCharacters = 64;
inline constexpr int kCustomColours = 8;

struct ColorRecord {
    std::array<int32_t, kColourParts> partColours{};
    std::array<BmpCutPalette, 2 * kCharaPaletteSlots> palettes{};
    std::array<BmpCutPalette*, 2 * kCharaPaletteSlots> paletteList{};
    // Palette entry numbers each part covers, per variant.
    std::array<std::array<std::vector<uint8_t>, kColourTableVariants>, kColourParts> partEntries;
    int32_t variant = 0;  // the variant whose entry lists were filled last
    CCharaPalette* palette = nullptr;
};

// Bytes of a custom colour table: 64 characters x 8 custom colours x 8 parts.
using CustomColourTable = std::array<uint8_t, kCustomCharacters * kCustomColours * kColourParts>;

void ColorRecord_Init(ColorRecord* record);
// Registers the entries a part of a character covers in one variant; a
// character number of -1 sets the default table.
void ColorRecord_SetPartTable(int character, int variant, int part, std::vector<uint8_t> entries);
void ColorRecord_ClearPartTables();
int ColorRecord_FillPartLists(int character, int variant, ColorRecord* record);
int ColorRecord_BuildPalettes(ColorRecord* record);
int ColorEdit_GetCustomColor(const CustomColourTable* table, int character, int custom, int32_t out[kColourParts]);
