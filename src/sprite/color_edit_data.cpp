/*
 * Turns a colour number into eight part colours and holds the process-wide custom colour store,
 * which is all zeros until CustomColorStore_Load copies a full table over it.
 */
#include "sprite/color_edit_data.h"

#include <algorithm>

int ColorEdit_MakePresetColor(const CustomColourTable* table, int character, int colour, int32_t out[kColourParts]) {
    if (colour >= 0 && colour <= kColorEditStockLast) {
        std::fill(out, out + kColourParts, colour);
        return 1;
    }
    // Colour 44 reads custom slot 2; 47 would be slot 5, past the five allowed, and yields zeros.
    const int slot = colour - kColorEditCustomFirst;
    if (slot >= 0 && slot < kColorEditCustomCount) return ColorEdit_GetCustomColor(table, character, slot, out);
    std::fill(out, out + kColourParts, 0);
    return 0;
}

void ColorEdit_RowDefaults(int32_t row, uint8_t* out) {
    (void)row;
    for (int slot = 0; slot < kCustomColours; ++slot)
        std::fill(out + slot * kColourParts, out + (slot + 1) * kColourParts, uint8_t(slot));
}

CustomColourTable& CustomColorStore() {
    static CustomColourTable store{};
    return store;
}

void CustomColorStore_Load(const uint8_t* table) { std::copy(table, table + CustomColorStore().size(), CustomColorStore().begin()); }
