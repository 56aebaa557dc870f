/*
 * Turns held flags into a numpad direction and button bits, without changing the record.
 */
#include "input/key_input.h"

KeyBattleRecord g_KeyBattleRecord;

namespace {

// Game bits of keys 4-11: the four buttons and their combination keys.
constexpr int32_t kButtonKeyBits[8] = {1, 2, 4, 8, 3, 9, 6, 7};
constexpr int32_t kAllFourBits = 15;
// Bits of the three extra buttons, keys 13-15.
constexpr int32_t kExtraKeyBits[3] = {16, 32, 64};

// Null for other players keeps the two-row array from being indexed out of range.
const uint8_t* KeysOf(int32_t player) {
    return player == 0 || player == 1 ? g_KeyBattleRecord.held[player] : nullptr;
}

}  // namespace

int32_t KeyInput_GetDirection(int32_t player) {
    const uint8_t* keys = KeysOf(player);
    if (!keys) return 0;
    const bool up = keys[kBattleKeyUp], down = keys[kBattleKeyDown];
    const bool left = keys[kBattleKeyLeft], right = keys[kBattleKeyRight];
    // Right is tested before left, so up with both gives 9.
    if (up) return right ? 9 : left ? 7 : 8;
    if (down) return right ? 3 : left ? 1 : 2;
    if (right) return 6;
    return left ? 4 : 0;
}

int32_t KeyInput_GetButtonBits(int32_t player) {
    const uint8_t* keys = KeysOf(player);
    if (!keys) return 0;
    int32_t bits = 0;
    for (int32_t i = 0; i < 8; ++i)
        if (keys[kBattleKeyFirstButton + i]) bits |= kButtonKeyBits[i];
    // Must run before the extra keys are merged, as the assignment would wipe them: all-four plus
    // key 13 gives 15 | 16 = 31.
    if (keys[kBattleKeyAllFour]) bits = kAllFourBits;
    for (int32_t i = 0; i < 3; ++i)
        if (keys[kBattleKeyAllFour + 1 + i]) bits |= kExtraKeyBits[i];
    return bits;
}
