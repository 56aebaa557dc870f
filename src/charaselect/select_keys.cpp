#include "charaselect/select_keys.h"

#include "charaselect/select_texts.h"
#include "input/input_services.h"
#include "input/key_names.h"
#include "input/pad_input.h"
#include "input/pad_state.h"

namespace {
// Positions of buttons 2 (decide) and 3 (cancel) in a player's key list.
constexpr int32_t kKeyButton2 = 4;
constexpr int32_t kKeyButton3 = 5;
// Positions of the directions and of the light, medium and heavy attacks
// (buttons 0, 1 and 2).
constexpr int32_t kKeyDirections[] = {0, 3, 2, 1};  // up, left, down, right
constexpr struct {
    int32_t position;
    int32_t what;
} kKeyAttacks[] = {{6, kSelTextLight}, {7, kSelTextMedium}, {4, kSelTextHeavy}};

// A key's name; the arrows' names are glyphs of the game's text, so the
// guide spells them in the game's language.
std::string GuideName(int32_t code) {
    switch (code) {
    case 0x25: return CharaSelText_Get(kSelTextLeft);
    case 0x26: return CharaSelText_Get(kSelTextUp);
    case 0x27: return CharaSelText_Get(kSelTextRight);
    case 0x28: return CharaSelText_Get(kSelTextDown);
    default: break;
    }
    const char* name = Key_Name(code);
    return name ? name : "";
}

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

std::string KeyConfig_GuideLine(int32_t player) {
    if (player != 0 && player != 1) return "";
    uint8_t keys[kPadKeyCount];
    PadKeys_Get(player, 0, keys);
    std::string line;
    for (int32_t position : kKeyDirections) {
        const std::string name = GuideName(keys[position]);
        if (name.empty()) return "";
        line += name + " ";
    }
    line += CharaSelText_Get(kSelTextMove);
    for (const auto& attack : kKeyAttacks)
        line += " / " + GuideName(keys[attack.position]) + " " + CharaSelText_Get(attack.what);
    line += " / " + GuideName(KeyConfig_GetDecideKey(player)) + " " + CharaSelText_Get(kSelTextConfirm);
    line += " / " + GuideName(KeyConfig_GetCancelKey(player)) + " " + CharaSelText_Get(kSelTextBack);
    return line;
}
