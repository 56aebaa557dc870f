/*
 * Turns a requested character and colour into one the side may use and the other side does not
 * already show. CharaSel_ApplyColor stores the character, then CharaSel_SetSideColor swaps an
 * unavailable colour for 0 and walks the side's colour list past a clash. The outcome goes to both
 * g_CharaSelSides and g_BtlSelectSlots, which have to stay in step. How long a list can be depends
 * on the per-character counts held here, so those should be set before colours are chosen.
 */
#include "charaselect/colour_rules.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "battle/records/chara_table.h"
#include "charaselect/random_picks.h"
#include "charaselect/select_records.h"
#include "charaselect/select_services.h"

namespace {
// 0 marks a count not set yet; CharaSel_ColourCount then answers with the preset number.
std::array<int32_t, kCharaSelCharaMax> g_colourCounts{};

bool Clashes(std::span<const CharaSelChoice> taken, int32_t chara, int32_t colour) {
    return std::any_of(taken.begin(), taken.end(), [&](const CharaSelChoice& choice) {
        return choice.color == colour && CharaSel_SameFighter(choice.chara, chara);
    });
}

bool ValidSide(int32_t side) { return side >= 0 && side < kCharaSelSides; }

// Without a mask service all 32 bits are set, so every lockable preset counts as unlocked.
uint32_t UnlockMask(int32_t side, int32_t chara) {
    auto* mask = CharaSel_Services().colourUnlockMask;
    return mask ? mask(side, chara) : 0xFFFFFFFFu;
}
}  // namespace

int32_t CharaSel_ColourCount(int32_t chara) {
    if (chara < 0 || chara >= kCharaSelCharaMax || g_colourCounts[size_t(chara)] <= 0) return kCharaSelPresetColours;
    return g_colourCounts[size_t(chara)];
}

void CharaSel_SetColourCount(int32_t chara, int32_t count) {
    // The floor of 1 keeps a stored count from being taken for the unset 0.
    if (chara >= 0 && chara < kCharaSelCharaMax) g_colourCounts[size_t(chara)] = std::max(count, 1);
}

void CharaSel_ResetColourCounts() { g_colourCounts.fill(0); }

bool CharaSel_ColourAvailable(int32_t side, int32_t chara, int32_t colour) {
    if (colour < 0 || colour >= kCharaSelColourNumbers) return false;
    if (chara == kSelectCellRandom) return colour < kCharaSelFirstLocked;
    if (colour < kCharaSelFirstLocked || colour >= kCharaSelFirstCustom) return true;
    // Only colours 10 to 41 get this far, so the shift stays within 0 to 31: colour 12 tests bit
    // 2.
    return (UnlockMask(side, chara) >> (colour - kCharaSelFirstLocked) & 1u) != 0;
}

std::vector<int32_t> CharaSel_ColourList(int32_t side, int32_t chara) {
    std::vector<int32_t> list;
    // Availability ignores the character's count, so the cap is applied here. With 12 colours
    // offered and only mask bit 1 set, the list is 0 to 9 and 11.
    const int32_t offered = std::min(CharaSel_ColourCount(chara), kCharaSelColourNumbers);
    for (int32_t colour = 0; colour < offered; ++colour)
        if (CharaSel_ColourAvailable(side, chara, colour)) list.push_back(colour);
    return list;
}

int32_t CharaSel_CleanColour(int32_t side, int32_t chara, int32_t colour) {
    return CharaSel_ColourAvailable(side, chara, colour) ? colour : 0;
}

int32_t CharaSel_StepColour(int32_t side, int32_t chara, int32_t colour, int32_t places) {
    return CharaSel_StepInList(CharaSel_ColourList(side, chara), colour, places);
}

int32_t CharaSel_StepInList(const std::vector<int32_t>& list, int32_t colour, int32_t places) {
    if (list.empty()) return colour;
    const int32_t length = int32_t(list.size());
    const auto found = std::find(list.begin(), list.end(), colour);
    // A colour missing from the list starts at place 0, so one step forward lands on the second
    // entry.
    int32_t place = found == list.end() ? 0 : int32_t(found - list.begin());
    place += places;
    if (place >= length) place -= length;
    else if (place < 0) place += length;
    // Still outside after one wrap means the last place. In a list of 5 from place 3, a move of 4
    // gives 7, then 2; a move of 13 gives 16, then 11, then 4.
    if (place >= length) place = length - 1;
    if (place < 0) place = length - 1;
    return list[size_t(place)];
}

bool CharaSel_SameFighter(int32_t a, int32_t b) {
    // Sides without a character never clash, even when both hold the same negative number.
    if (a < 0 || b < 0) return false;
    if (a == b) return true;
    const char* nameA = BtlCharaTbl_GetNameShort(a);
    const char* nameB = BtlCharaTbl_GetNameShort(b);
    return nameA && nameB && std::strcmp(nameA, nameB) == 0;
}

int32_t CharaSel_ResolveColorClash(std::span<const CharaSelChoice> taken, int32_t chara, int32_t colour) {
    const int32_t count = CharaSel_ColourCount(chara);
    int32_t candidate = colour;
    // One try more than the count, because the asked colour may lie past it: with 10 colours and
    // 42 asked, 42 is tried first, then 0 to 9.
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
    // Judged against the character already in the record, so that has to be set beforehand.
    colour = CharaSel_CleanColour(side, record.chara, colour);
    const CharaSelSideRecord& other = g_CharaSelSides[1 - side];
    const CharaSelChoice taken[] = {{other.chara, other.color}};
    // The first colour from the asked one on, round the side's list, that the
    // other side does not hold.
    const std::vector<int32_t> list = CharaSel_ColourList(side, record.chara);
    int32_t candidate = colour;
    // The bound ends the walk when no other colour exists, as in a list of one; the clashing
    // colour is then kept. With the list 0, 1, 2, 5 and 2 taken, the side gets 5.
    for (size_t tried = 0; tried < list.size() && Clashes(taken, record.chara, candidate); ++tried)
        candidate = CharaSel_StepColour(side, record.chara, candidate, 1);
    record.color = Clashes(taken, record.chara, candidate) ? colour : candidate;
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
    // Who controls the side outlives the reset, so it is saved before the record is overwritten.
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
    // Side 0 goes first, so if both sides start empty and receive the same fighter, side 0 keeps
    // colour 0 and side 1 moves to its next available one.
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        if (g_CharaSelSides[side].chara >= 0) continue;
        const int32_t chara = defaults[size_t(side) < defaults.size() ? size_t(side) : 0];
        CharaSel_ApplyColor(side, chara, 0);
    }
}
