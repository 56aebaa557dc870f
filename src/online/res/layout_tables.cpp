/*
 * Holds constant tables for the online screens and hands out their entries by index through one
 * range-checked reader. The current language can replace two of the layout values, and it also
 * picks the panel width; the clamps are plain functions that share no state.
 */
#include "online/res/layout_tables.h"

#include <array>
#include <cassert>

#include "shell/settings_file.h"

namespace {

// Callers use fixed indices, so inserting an entry shifts the meaning of those after it. If the
// declared size grows without a new entry, the array is silently filled with 0.
constexpr std::array<int32_t, kNetLayoutValues> kLayoutValues = {
    18, 1280, 20, 120, 152, 2,  8,  8,  8,   800, 432, 48, 1100, 20,  40, 20, 95, 95, 80, -700, 0,  185, 24,
    15, 0,    50, 300, 335, 32, 4,  -2, -2,  1290, 120, 4,  15,  0,   -4, 4,  4,  -6, -8, 35,   80, -6,  16,
    16, 24,   17, 25,  15,  55, 40, 32, 6,   2,   16, -75, 300, 20, -30, -40, 64, 64, 32, 11,  1200};
constexpr std::array<uint32_t, kNetLayoutColours> kLayoutColours = {
    0xFFFFFF80u, 0xFF64FFFFu, 0xFF606060u, 0xFFFFFFFFu, 0xFF646464u, 0xFF808080u, 0xFFFFFF80u,
    0xFFFFE800u, 0xFFFF4040u, 0xFFFFE860u, 0xFF40FDFFu, 0xFF646464u, 0xFFFFE800u};
constexpr std::array<float, kNetLayoutScales> kLayoutScales = {0.5f, 0.5f, 1.2f, 0.85f, 0.9f, 0.8f, 1.05f, 1.05f};
constexpr std::array<int32_t, kNetLayoutMaxima> kLayoutMaxima = {999999, 100, 999, 99999, 99999999, 999,
                                                                 9999,   99,  99,  99,    99,       999};
// Too large for int32_t, so it cannot stand in the maxima table.
constexpr int64_t kLayoutMaximum64 = 99999999999;

// The two layout values the shipped languages read in place of the table's.
constexpr int32_t kLanguageValueIndex = 9;
// Only the second one changes a result: the table also holds 800 at index 9, but 432 at index 10,
// where languages 0-8 read 840.
constexpr int32_t kLanguageValues[2] = {800, 840};

constexpr int32_t kPanelWide = 880, kPanelNarrow = 840;
constexpr int32_t kPanelWideOther = 472, kPanelNarrowOther = 432;

// The entry, or T{} for an index the table does not hold.
template <typename T, size_t N>
T TableEntry(const std::array<T, N>& table, int32_t index) {
    assert(index >= 0 && size_t(index) < N && "an online layout table read outside its entries");
    // With assertions compiled out this test alone keeps a bad index from reading past the array.
    // The sign is checked before the cast, which would turn -1 into a huge value.
    if (index < 0 || size_t(index) >= N) return T{};
    return table[size_t(index)];
}

}  // namespace

bool NetLayout_IsShippedLanguage(int32_t language) { return language >= 0 && language <= 8; }

int32_t NetLayout_GetValue(int32_t index) {
    if ((index == kLanguageValueIndex || index == kLanguageValueIndex + 1) &&
        NetLayout_IsShippedLanguage(g_DisplaySettings.Language))
        return kLanguageValues[index - kLanguageValueIndex];
    return TableEntry(kLayoutValues, index);
}

uint32_t NetLayout_GetColour(int32_t index) { return TableEntry(kLayoutColours, index); }
float NetLayout_GetScale(int32_t index) { return TableEntry(kLayoutScales, index); }
int32_t NetLayout_GetMaximum(int32_t index) { return TableEntry(kLayoutMaxima, index); }
int64_t NetLayout_GetMaximum64() { return kLayoutMaximum64; }

// The parameter is unsigned, so a negative count passed in wraps to a large value and reads 999,
// not 0.
uint32_t NetLayout_Clamp999(uint32_t value) { return value >= 1000u ? 999u : value; }
uint32_t NetLayout_Clamp999999(uint32_t value) { return value >= 1000000u ? 999999u : value; }
int32_t NetLayout_Clamp99999999(int32_t value) {
    if (value < 0) return 0;
    return value > 99999999 ? 99999999 : value;
}

// Uses the language passed in, not the settings record that NetLayout_GetValue reads.
int32_t NetMenu_PanelWidth(int32_t language, bool wide) {
    if (NetLayout_IsShippedLanguage(language)) return wide ? kPanelWide : kPanelNarrow;
    return wide ? kPanelWideOther : kPanelNarrowOther;
}
