// The colour-edit data: what a colour number stands for in the eight part
// colours of a character, the defaults of a character's row of the
// colour-edit table, and the custom colour store the colour-edit screens
// edit.
//
// Colour numbers 0-41 are stock colours: every part takes the number itself.
// Numbers 42-46 are the custom colours, slots 0-4 of the character's row in
// the custom colour store. A row of the table (one character, 64 bytes) is
// eight slots of eight part colours; its defaults give slot k the stock
// colour k in every part, so an untouched custom colour looks like the
// stock colour of its slot.
#pragma once
#include <cstdint>

#include "sprite/color_record.h"

constexpr int32_t kColorEditStockLast = 41;
constexpr int32_t kColorEditCustomFirst = 42;
constexpr int32_t kColorEditCustomCount = 5;

// The eight part colours of a colour number for a character: a stock
// colour's number in each part, a custom colour's slot from the table (zeros
// without one). 1, or 0 with zeros for a number that is neither, or a
// character outside 0-63 when the number is a custom colour.
int ColorEdit_MakePresetColor(const CustomColourTable* table, int character, int colour, int32_t out[kColourParts]);
// The defaults of a row of the colour-edit table (64 bytes).
void ColorEdit_RowDefaults(int32_t row, uint8_t* out);

// The custom colour store: 64 characters x 8 slots x 8 part colours, in the
// layout of the colour-edit table.
CustomColourTable& CustomColorStore();
// The store filled from a colour-edit table (4096 bytes).
void CustomColorStore_Load(const uint8_t* table);
