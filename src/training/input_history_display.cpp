/*
 * Keeps a ring of recent inputs per side, counts how long each was held, and draws it as a column
 * with the newest on top. The owner calls Init once, then sets each side's fighter and mode before
 * Update; Draw only reads the rings. The mode decides what happens to a ring: on counts and draws,
 * frozen leaves it untouched, off empties it. Saving and loading share one field visitor, so both
 * follow the same layout.
 */
#include "training/input_history_display.h"

#include <algorithm>

#include "chara/objects/battle_object.h"
#include "chara/objects/key_state.h"
#include "chara/timing/frame_gates.h"
#include "files/snapshot_archive.h"
#include "gfx/draw_list.h"

namespace {

// Swaps left and right on the numpad: 1 and 3, 4 and 6, 7 and 9 change places, 2 and 8 stay, and 5
// becomes 0, neutral.
constexpr uint8_t kFacingMirror[10] = {0, 3, 2, 1, 6, 0, 4, 9, 8, 7};
constexpr int32_t kButtonBits = 15;

// Icon sheet cells and the column's geometry.
constexpr int32_t kIconSize = 25;
constexpr int32_t kButtonIconWidth = 64;
constexpr int32_t kButtonIconRowY = 50;
constexpr int32_t kDigitWidth = 16;
constexpr int32_t kDigitHeight = 20;
constexpr int32_t kDigitSheetY = 152;
constexpr int32_t kDigitAdvance = 12;
constexpr int32_t kCountX = 89;
constexpr int32_t kRowStep = 28;
constexpr int32_t kLeftX = 10;
constexpr int32_t kRightX = 1130;
constexpr int32_t kRightNarrowX = 1158;
constexpr int32_t kWideCountMax = 9999;
constexpr int32_t kNarrowCountMax = 99;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

bool CpuDriven(const PLAYER_DATA* object) { return object && object->isCpu == 1; }

void UpdateSide(BtlInputDisp& disp, int32_t s) {
    BtlInputDispSide& side = disp.sides[s];
    // Tested before the fighter, so a frozen ring survives even when the side has no fighter or a
    // CPU-driven one.
    if (side.mode == kInputDispFrozen) return;
    if (!side.object || CpuDriven(side.object)) {
        BtlInputDisp_ClearSide(disp, s);
        return;
    }
    int32_t direction = KeyState_Direction(side.object->keyState.current);
    // The range test protects the ten-entry table from any other direction value.
    if (side.object->muki && direction >= 0 && direction <= 9) direction = kFacingMirror[direction];
    const int32_t buttons = int32_t(side.object->keyState.current & kButtonBits);
    // Keeps the index inside the ring whatever the field held before.
    side.head = std::clamp(side.head, 0, kInputDispEntries - 1);
    // A changed input takes the next slot, overwriting the oldest once the ring is full, and
    // starts at 0 because the increment below makes it 1. On an empty ring, neutral without
    // buttons matches the blank entry and is counted in place.
    if (side.entries[side.head].direction != direction || side.entries[side.head].buttons != buttons) {
        side.head = (side.head + 1) % kInputDispEntries;
        side.entries[side.head] = {direction, buttons, 0};
    }
    ++side.entries[side.head].frames;
    if (side.mode == kInputDispOff) BtlInputDisp_ClearSide(disp, s);
}

// Digits come out lowest first, so they are drawn from the end of the array: 120 is stored as 0,
// 2, 1. The loop runs at least once, so 0 still shows a digit. The caller caps the count at 9999,
// which fits the buffer.
void DrawCount(DxDrawList* list, DxTexHandle icons, int32_t x, int32_t y, int32_t count) {
    char digits[8];
    int32_t n = 0;
    do {
        digits[n++] = char(count % 10);
        count /= 10;
    } while (count > 0);
    for (int32_t i = n - 1; i >= 0; --i, x += kDigitAdvance)
        DrawList_AddTexRect(list, icons, x, y, kDigitWidth, kDigitHeight, digits[i] * kDigitWidth, kDigitSheetY,
                            kDigitWidth, kDigitHeight, kOpaqueWhite, 0, kInputDispLayer, 1);
}

void DrawSide(const BtlInputDispSide& side, DxDrawList* list) {
    if (side.mode != kInputDispOn || !side.object || CpuDriven(side.object)) return;
    const int32_t x = side.rightSide ? (side.wideCount ? kRightX : kRightNarrowX) : kLeftX;
    const int32_t countMax = side.wideCount ? kWideCountMax : kNarrowCountMax;
    const DxTexHandle icons = side.icons ? *side.icons : nullptr;
    const int32_t rows = std::clamp(side.rows, 0, kInputDispEntries);
    int32_t y = side.topY;
    for (int32_t i = 0; i < rows; ++i, y += kRowStep) {
        // The remainder of a negative number is negative in C++, hence the added ring size: head 2
        // and row 5 give -3, then slot 13.
        const BtlInputDispEntry& entry = side.entries[((side.head - i) % kInputDispEntries + kInputDispEntries) % kInputDispEntries];
        if (entry.frames == 0) break;
        if (!icons) continue;
        DrawList_AddTexRect(list, icons, x, y, kIconSize, kIconSize, entry.direction * kIconSize, 0, kIconSize,
                            kIconSize, kOpaqueWhite, 0, kInputDispLayer, 1);
        // The low two button bits choose the column and the high two the row of a four by four
        // block: buttons 6 reads from x 128, y 75.
        DrawList_AddTexRect(list, icons, x + kIconSize, y, kButtonIconWidth, kIconSize,
                            (entry.buttons & 3) * kButtonIconWidth, ((entry.buttons >> 2) & 3) * kIconSize + kButtonIconRowY,
                            kButtonIconWidth, kIconSize, kOpaqueWhite, 0, kInputDispLayer, 1);
        // Only the drawn number is capped; the entry goes on counting.
        DrawCount(list, icons, x + kCountX, y, std::min(entry.frames, countMax));
    }
}

// The snapshot's fields, both ways; a ring position or row count outside the
// ring is refused.
constexpr auto kVisitSnapshot = [](auto& ar, auto& disp) {
    // The order of these calls is the stored layout: 1 + 2 * (6 + 16 * 3) = 109 words, or 436
    // bytes. A field added here changes that size.
    ar.Int(disp.enabled);
    for (auto& side : disp.sides) {
        ar.Fields(side.head, side.mode, side.rightSide, side.topY, side.rows, side.wideCount);
        for (auto& entry : side.entries) {
            ar.Int(entry.direction);
            ar.Int(entry.buttons);
            ar.Int(entry.frames);
        }
        if (side.head < 0 || side.head >= kInputDispEntries || side.rows < 0 || side.rows > kInputDispEntries)
            ar.Fail();
    }
};

}  // namespace

BtlInputDisp& BtlInputDisp_Init(BtlInputDisp& disp, const int32_t* ownerHide) {
    disp = BtlInputDisp{};
    disp.ownerHide = ownerHide;
    // Clear also switches the display off, so enabled has to be set after it.
    BtlInputDisp_Clear(disp);
    disp.enabled = 1;
    disp.sides[0].rightSide = 0;
    disp.sides[1].rightSide = 1;
    return disp;
}

void BtlInputDisp_Clear(BtlInputDisp& disp) {
    disp.enabled = 0;
    for (int32_t s = 0; s < kInputDispSides; ++s) {
        disp.sides[s].object = nullptr;
        disp.sides[s].mode = kInputDispOff;
        BtlInputDisp_ClearSide(disp, s);
    }
}

void BtlInputDisp_ClearSide(BtlInputDisp& disp, int32_t side) {
    if (side < 0 || side >= kInputDispSides) return;
    // Blank entries have 0 frames, which ends the column at its first row.
    std::fill(std::begin(disp.sides[side].entries), std::end(disp.sides[side].entries), BtlInputDispEntry{});
    disp.sides[side].head = 0;
}

void BtlInputDisp_Update(BtlInputDisp& disp) {
    // Held counts are therefore battle frames; a halt does not lengthen them.
    if (BtlChara_IsHalted()) return;
    for (int32_t s = 0; s < kInputDispSides; ++s) UpdateSide(disp, s);
}

void BtlInputDisp_Draw(const BtlInputDisp& disp, DxDrawList* list) {
    // Hiding stops only the drawing; Update goes on recording, so the column is up to date when it
    // returns.
    if (disp.ownerHide && *disp.ownerHide) return;
    for (const BtlInputDispSide& side : disp.sides) DrawSide(side, list);
}

size_t BtlInputDisp_Serialize(const BtlInputDisp& disp, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitSnapshot, disp);
}

size_t BtlInputDisp_Deserialize(BtlInputDisp& disp, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitSnapshot, disp);
}
