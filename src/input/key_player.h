// Keyboard players: up to two players at the keyboard, 16 assigned keys each.
// Once per stepped frame KeyPlayers_Update turns the keyboard's state into
// per-key flags (held, triggered, pressed) and a held counter, and keeps the
// last nine frames of each. Character select and the player queries read the
// pressed and repeating flags at the read delay; the battle reads the keys
// held this frame into its own input history, whose delay pads and keyboard
// share.
//
// Key slots: 0 up, 1 right, 2 down, 3 left; 4-7 the attack buttons (bits 1, 2,
// 4, 8); 8-12 combination keys (bits 3, 9, 6, 7 and all four, 15); 13-15 three
// further buttons (bits 16, 32, 64).
//
// The key codes (Windows virtual-key codes, 0 = no key) come from the settings
// record's play-key rows through the input services (input_services.h).
#pragma once
#include <cstdint>

constexpr int32_t kKeyPlayerCount = 2;
constexpr int32_t kKeyPlayerSlots = 16;
constexpr int32_t kKeyPlayerHistory = 9;

enum KeyPlayerSlot : int32_t {
    kKeySlotUp = 0,
    kKeySlotRight = 1,
    kKeySlotDown = 2,
    kKeySlotLeft = 3,
    kKeySlotFirstAttack = 4,
    kKeySlotAllFour = 12,
    kKeySlotFirstExtra = 13,
};

// Four parallel arrays [player][slot][history]; history 0 is the current
// frame, 8 the oldest.
struct KeyPlayerState {
    uint8_t held[kKeyPlayerCount][kKeyPlayerSlots][kKeyPlayerHistory] = {};
    // Pressed this frame, or an auto-repeat tick (every 4 frames after 20).
    uint8_t trigger[kKeyPlayerCount][kKeyPlayerSlots][kKeyPlayerHistory] = {};
    // Frames the key has been held since its press.
    int32_t heldFrames[kKeyPlayerCount][kKeyPlayerSlots][kKeyPlayerHistory] = {};
    // Pressed this frame, no repeat.
    uint8_t pressed[kKeyPlayerCount][kKeyPlayerSlots][kKeyPlayerHistory] = {};
};
extern KeyPlayerState g_KeyPlayerState;

// The per-frame update, run by the frame step on stepped frames.
void KeyPlayers_Update();
// All flags and the read delay back to 0 (process start; tests).
void KeyPlayers_Reset();

// The history entry the readers use: 0-8 (other values are taken as the
// nearest of these). The battle sets it for keyboard players.
void KeyPlayer_SetReadDelay(int32_t delay);
int32_t KeyPlayer_GetReadDelay();

// Readers at the read delay; players other than 0 and 1 give 0.
// The button bits of the pressed keys of slots 4-15; the all-four key
// replaces what the attack and combination keys gave by 15.
int32_t KeyPlayer_GetButtonBits(int32_t player);
// The numpad direction of the triggered direction keys: up wins over down
// and right over left; 0 for none.
int32_t KeyPlayer_GetDirection(int32_t player);
// The trigger flag of slot 13 (the battle's pause key).
uint8_t KeyPlayer_GetTrigger13(int32_t player);

// The battle's readers: the same bits and direction from the keys held this
// frame (no repeat, no read delay), so a fighter walks while the key is down.
// Players other than 0 and 1 give 0.
int32_t KeyInput_GetButtonBits(int32_t player);
int32_t KeyInput_GetDirection(int32_t player);
