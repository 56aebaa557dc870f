// What the online menus' picture tests share: the two sample fighters in
// the character table with their display names, a palette composer that
// takes the main colour's palettes as they are (the online resources bring
// the full one), and a count of the bright pixels in a rectangle of a shot,
// where text or a lit bar stands.
#pragma once
#include <algorithm>
#include <cstdint>

#include "battle/records/chara_table.h"
#include "gfx/image_pixels.h"
#include "online/rows/chara_image.h"
#include "sprite/chara_palette.h"

inline void OnlinePictures_StageFighters() {
    g_BtlCharaTable.entries.assign(2, BtlCharaEntry{});
    g_BtlCharaTable.entries[0].nameShort = "kesra";
    g_BtlCharaTable.entries[0].nameDisplay = "Kesra";
    g_BtlCharaTable.entries[1].nameShort = "ombrel";
    g_BtlCharaTable.entries[1].nameDisplay = "Ombrel";
    for (BtlCharaEntry& entry : g_BtlCharaTable.entries) entry.live = 1;
    g_BtlCharaTable.order = {0, 1};
}

inline bool OnlinePictures_PresetComposer(NetPaletteComposer& composer, bool) {
    const CharaPaletteBuffer* main = composer.source ? composer.source->Buffer(composer.mainColour) : nullptr;
    if (!main) return false;
    for (int32_t bank = 0; bank < kNetPaletteBanks; ++bank) composer.banks[size_t(bank)] = (*main)[size_t(bank)];
    return true;
}

inline int32_t OnlinePictures_Bright(const ImagePixels& picture, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    int32_t n = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x) {
            const uint32_t c = picture.argb[size_t(y) * size_t(picture.width) + size_t(x)];
            n += std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 180;
        }
    return n;
}
