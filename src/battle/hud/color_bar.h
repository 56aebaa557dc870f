// The colour-bar table: for every character, the names and swatch colours of
// its colours, read once at start-up from one script table per character,
// "./grpdat/CharaColorBar/cb_<short name>.txt":
//   Color <- [ { name = "Ember", rgb = [[r, g, b], [r, g, b], [r, g, b]] }, ... ]
// Select screens look a colour's swatches up here. Characters numbered 100
// or more, and characters past the 42nd, get no bar; a missing or broken
// file leaves the character's slot cleared.
#pragma once
#include <cstdint>

class CSquirrel;

constexpr int32_t kColorBarSlots = 42;
constexpr int32_t kColorBarEntries = 47;
constexpr int32_t kColorBarCharacters = 100;
constexpr int32_t kColorBarNameBytes = 32;

struct BtlColorBarEntry {
    int32_t valid = 0;
    int32_t rgb[3][3] = {{-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    char name[kColorBarNameBytes] = {};
};

struct BtlColorBarTable {
    int32_t count = 0;  // slots in use
    BtlColorBarEntry slots[kColorBarSlots][kColorBarEntries];
    int32_t map[kColorBarCharacters];  // character number to slot, -1 none

    BtlColorBarTable();
};

extern BtlColorBarTable g_BtlColorBars;

// Map all -1 and no slot in use.
void BtlColorBar_Reset(BtlColorBarTable& table);
// Loads one character's bar from the file named by its short name on a
// fresh script machine `vm`; false when the character gets no slot or the
// file did not run.
bool BtlColorBar_LoadChara(BtlColorBarTable& table, int32_t chara, CSquirrel& vm);
// Every live character-table entry's bar, on a temporary script machine.
void BtlColorBar_LoadAll();
// Entry n of a character's bar; null without one.
const BtlColorBarEntry* BtlColorBar_Get(const BtlColorBarTable& table, int32_t chara, int32_t n);
// Swatch k (0..2) of an entry as an opaque colour 0xFFRRGGBB.
uint32_t BtlColorBar_Colour(const BtlColorBarEntry& entry, int32_t k);
