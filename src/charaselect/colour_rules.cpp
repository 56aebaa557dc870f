#include "charaselect/colour_rules.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "battle/chara_table.h"
#include "charaselect/select_records.h"

namespace {
std::array<int32_t, kCharaSelCharaMax> g_colourCounts{};

bool Clashes(std::span<const CharaSelChoice> taken, int32_t chara, int32_t colour) {
    return std::any_of(taken.begin(), taken.end(), [&](const CharaSelChoice& choice) {
        return choice.color == colour && CharaSel_SameFighter(choice.chara, chara);
    });
}

bool ValidSide(int32_t side) { return side >= 0 && side < kCharaSelSides; }
}  // namespace

int32_t CharaSel_ColourCount(int32_t chara) {
    if (chara < 0 || chara >= kCharaSelCharaMax || g_colourCounts[size_t(chara)] <= 0) return kCharaSelPresetColours;
    return g_colourCounts[size_t(chara)];
}

void CharaSel_SetColourCount(int32_t chara, int32_t count) {
    if (chara >= 0 && chara < kCharaSelCharaMax) g_colourCounts[size_t(chara)] = std::max(count, 1);
}

void CharaSel_ResetColourCounts() { g_colourCounts.fill(0); }

bool CharaSel_SameFighter(int32_t a, int32_t b) {
    if (a < 0 || b < 0) return false;
    if (a == b) return true;
    const char* nameA = BtlCharaTbl_GetNameShort(a);
    const char* nameB = BtlCharaTbl_GetNameShort(b);
    return nameA && nameB && std::strcmp(nameA, nameB) == 0;
}

int32_t CharaSel_ResolveColorClash(std::span<const CharaSelChoice> taken, int32_t chara, int32_t colour) {
    const int32_t count = CharaSel_ColourCount(chara);
    int32_t candidate = colour;
    for (int32_t tried = 0; tried <= count; ++tried) {
        if (!Clashes(taken, chara, candidate)) return candidate;
        candidate = candidate + 1 < count ? candidate + 1 : 0;
    }
    return colour;
}

int32_t CharaSel_GetSideColor(int32_t side) { return ValidSide(side) ? g_CharaSelSides[side].color : 0; }

int32_t CharaSel_SetSideColor(int32_t side, int32_t colour) {
    if (!ValidSide(side)) return -1;
    CharaSelSideRecord& record = g_CharaSelSides[side];
    if (colour < 0) colour = record.color;
    const CharaSelSideRecord& other = g_CharaSelSides[1 - side];
    const CharaSelChoice taken[] = {{other.chara, other.color}};
    record.color = CharaSel_ResolveColorClash(taken, record.chara, colour);
    g_BtlSelectSlots[side].color = record.color;
    return record.color;
}

void CharaSel_ApplyColor(int32_t side, int32_t chara, int32_t colour) {
    if (!ValidSide(side)) return;
    g_CharaSelSides[side].chara = chara;
    g_BtlSelectSlots[side].chara = chara;
    CharaSel_SetSideColor(side, colour);
}

void CharaSel_ResetSide(int32_t side) {
    if (!ValidSide(side)) return;
    const int32_t isCpu = g_CharaSelSides[side].isCpu;
    g_CharaSelSides[side] = CharaSelSideRecord{};
    g_CharaSelSides[side].side = side;
    g_CharaSelSides[side].isCpu = isCpu;
    BtlSelectSlot& slot = g_BtlSelectSlots[side];
    slot.chara = kCharaNone;
    slot.color = 0;
    slot.option = 0;
}

void CharaSel_SetDefaultCharas() {
    const std::vector<int32_t>& defaults = g_BtlCharaTable.selectDefaults;
    if (defaults.empty()) return;
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        if (g_CharaSelSides[side].chara >= 0) continue;
        const int32_t chara = defaults[size_t(side) < defaults.size() ? size_t(side) : 0];
        CharaSel_ApplyColor(side, chara, 0);
    }
}
