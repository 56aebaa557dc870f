#include "charaselect/select_keys.h"

#include "input/input_services.h"
#include "input/pad_input.h"
#include "input/pad_state.h"

namespace {
// Positions of buttons 2 (decide) and 3 (cancel) in a player's key list.
constexpr int32_t kKeyButton2 = 4;
constexpr int32_t kKeyButton3 = 5;

int32_t KeyAt(int32_t player, int32_t position) {
    if (player != 0 && player != 1) return 0;
    uint8_t keys[kPadKeyCount];
    PadKeys_Get(player, 0, keys);
    return keys[position];
}
}  // namespace

int32_t KeyConfig_GetDecideKey(int32_t player) {
    return KeyAt(player, g_PadDecideCancelSwap ? kKeyButton3 : kKeyButton2);
}

int32_t KeyConfig_GetCancelKey(int32_t player) {
    return KeyAt(player, g_PadDecideCancelSwap ? kKeyButton2 : kKeyButton3);
}
