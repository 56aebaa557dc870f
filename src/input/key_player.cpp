#include "input/key_player.h"

#include <algorithm>

#include "input/input_devices.h"
#include "input/input_services.h"
#include "input/numpad_direction.h"
#include "shell/hook_call.h"

KeyPlayerState g_KeyPlayerState;

namespace {

int32_t g_readDelay = 0;

// The settings record's start rows, read until the settings register theirs:
// player 1 on W A S D with the attack keys under the right hand and Enter to
// pause, player 2 on the arrows and the numeric keypad.
constexpr uint8_t kDefaultPlayKeyRows[kKeyPlayerCount * kKeyPlayerSlots] = {
    'W', 'D', 'S', 'A', 'U', 'I', 'K', 'J', 'O', 0, 0, 0, 'L', 0x0D, 0, 0,
    0x26, 0x27, 0x28, 0x25, 0x64, 0x65, 0x66, 0x61, 0x67, 0, 0, 0, 0x62, 0x60, 0, 0,
};

// Bits of slots 4-11 (the attack and combination keys) and 13-15.
constexpr int32_t kButtonSlotBits[8] = {1, 2, 4, 8, 3, 9, 6, 7};
constexpr int32_t kAllFourBits = 15;
constexpr int32_t kExtraSlotBits[3] = {16, 32, 64};

// A held key triggers again every 4 frames once it was held for more than 20.
constexpr int32_t kRepeatDelay = 20;
constexpr int32_t kRepeatInterval = 4;

bool IsPlayer(int32_t player) { return player == 0 || player == 1; }

const uint8_t* PlayKeyRows() {
    const uint8_t* rows = Hook_Ask(Input_Services().playKeyRows, static_cast<const uint8_t*>(nullptr));
    return rows ? rows : kDefaultPlayKeyRows;
}

void ShiftHistory() {
    KeyPlayerState& s = g_KeyPlayerState;
    for (int32_t p = 0; p < kKeyPlayerCount; ++p)
        for (int32_t k = 0; k < kKeyPlayerSlots; ++k)
            for (int32_t h = kKeyPlayerHistory - 1; h > 0; --h) {
                s.held[p][k][h] = s.held[p][k][h - 1];
                s.trigger[p][k][h] = s.trigger[p][k][h - 1];
                s.heldFrames[p][k][h] = s.heldFrames[p][k][h - 1];
                s.pressed[p][k][h] = s.pressed[p][k][h - 1];
            }
}

void ClearCurrent(int32_t player, int32_t slot) {
    KeyPlayerState& s = g_KeyPlayerState;
    s.held[player][slot][0] = 0;
    s.trigger[player][slot][0] = 0;
    s.heldFrames[player][slot][0] = 0;
    s.pressed[player][slot][0] = 0;
}

void ClearPlayer(int32_t player) {
    for (int32_t k = 0; k < kKeyPlayerSlots; ++k) ClearCurrent(player, k);
}

void UpdateSlot(int32_t player, int32_t slot, uint8_t code) {
    KeyPlayerState& s = g_KeyPlayerState;
    uint8_t& trigger = s.trigger[player][slot][0];
    uint8_t& pressed = s.pressed[player][slot][0];
    int32_t& heldFrames = s.heldFrames[player][slot][0];
    const bool held = Key_IsHeld(code) != 0;
    s.held[player][slot][0] = held ? 1 : 0;
    if (Key_IsPressed(code)) {
        trigger = 1;
        pressed = 1;
        heldFrames = 0;
        return;
    }
    trigger = 0;
    pressed = 0;
    if (!held) {
        heldFrames = 0;
        return;
    }
    ++heldFrames;
    if (heldFrames > kRepeatDelay && heldFrames % kRepeatInterval == 0) trigger = 1;
}

// Opposite directions held or triggered together cancel each other.
void CancelOpposites(int32_t player, int32_t a, int32_t b) {
    KeyPlayerState& s = g_KeyPlayerState;
    if (s.held[player][a][0] && s.held[player][b][0]) {
        s.held[player][a][0] = s.held[player][b][0] = 0;
        s.heldFrames[player][a][0] = s.heldFrames[player][b][0] = 0;
    }
}

void CancelOppositeTriggers(int32_t player, int32_t a, int32_t b) {
    KeyPlayerState& s = g_KeyPlayerState;
    if (s.trigger[player][a][0] && s.trigger[player][b][0]) {
        s.trigger[player][a][0] = s.trigger[player][b][0] = 0;
        s.heldFrames[player][a][0] = s.heldFrames[player][b][0] = 0;
    }
}

void UpdatePlayer(int32_t player, const uint8_t* codes) {
    for (int32_t k = 0; k < kKeyPlayerSlots; ++k) UpdateSlot(player, k, codes[k]);
    CancelOpposites(player, kKeySlotUp, kKeySlotDown);
    CancelOpposites(player, kKeySlotRight, kKeySlotLeft);
    CancelOppositeTriggers(player, kKeySlotUp, kKeySlotDown);
    CancelOppositeTriggers(player, kKeySlotRight, kKeySlotLeft);
}

// One player's flags of one kind, by slot and history entry.
using SlotFlags = uint8_t[kKeyPlayerSlots][kKeyPlayerHistory];

// The game bits of the slots 4-15 set at history entry `at`: the all-four
// key replaces what the attack and combination keys gave by 15.
int32_t ButtonBits(const SlotFlags& flags, int32_t at) {
    const auto on = [&](int32_t slot) { return flags[slot][at] != 0; };
    int32_t bits = 0;
    for (int32_t i = 0; i < 8; ++i)
        if (on(kKeySlotFirstAttack + i)) bits |= kButtonSlotBits[i];
    if (on(kKeySlotAllFour)) bits = kAllFourBits;
    for (int32_t i = 0; i < 3; ++i)
        if (on(kKeySlotFirstExtra + i)) bits |= kExtraSlotBits[i];
    return bits;
}

// The numpad direction of the direction slots set at entry `at`: up wins
// over down and right over left.
int32_t Direction(const SlotFlags& flags, int32_t at) {
    const auto on = [&](int32_t slot) { return flags[slot][at] != 0; };
    const bool right = on(kKeySlotRight), left = on(kKeySlotLeft);
    if (on(kKeySlotUp)) return right ? kDirUpRight : left ? kDirUpLeft : kDirUp;
    if (on(kKeySlotDown)) return right ? kDirDownRight : left ? kDirDownLeft : kDirDown;
    if (right) return kDirRight;
    return left ? kDirLeft : kDirNone;
}

}  // namespace

void KeyPlayers_Update() {
    ShiftHistory();
    if (Input_StoreOverlayActive()) {
        ClearPlayer(0);
        ClearPlayer(1);
        return;
    }
    const uint8_t* rows = PlayKeyRows();
    UpdatePlayer(0, rows);
    // Without the two-player keyboard option the second player has no keys.
    // All its slots are cleared, not only the first: a key held when the
    // option went off would otherwise stay held (and pressed) for good.
    if (Hook_Ask(Input_Services().keyboardPlayer2, 0))
        UpdatePlayer(1, rows + kKeyPlayerSlots);
    else
        ClearPlayer(1);
}

void KeyPlayers_Reset() {
    g_KeyPlayerState = KeyPlayerState{};
    g_readDelay = 0;
}

void KeyPlayer_SetReadDelay(int32_t delay) { g_readDelay = std::clamp(delay, 0, kKeyPlayerHistory - 1); }

int32_t KeyPlayer_GetReadDelay() { return g_readDelay; }

int32_t KeyPlayer_GetButtonBits(int32_t player) {
    return IsPlayer(player) ? ButtonBits(g_KeyPlayerState.pressed[player], g_readDelay) : 0;
}

int32_t KeyPlayer_GetDirection(int32_t player) {
    return IsPlayer(player) ? Direction(g_KeyPlayerState.trigger[player], g_readDelay) : 0;
}

int32_t KeyInput_GetButtonBits(int32_t player) {
    return IsPlayer(player) ? ButtonBits(g_KeyPlayerState.held[player], 0) : 0;
}

int32_t KeyInput_GetDirection(int32_t player) {
    return IsPlayer(player) ? Direction(g_KeyPlayerState.held[player], 0) : 0;
}

uint8_t KeyPlayer_GetTrigger13(int32_t player) {
    return IsPlayer(player) ? g_KeyPlayerState.trigger[player][kKeySlotFirstExtra][g_readDelay] : 0;
}
