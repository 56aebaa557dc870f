// Key-state records: the input of a battle object as four words (current,
// previous, pressed, released). The top byte of each word is a numpad
// direction 0..9 and the low 24 bits are button bits; in the pressed and
// released words a direction byte of 255 means the stick did not change.
#pragma once
#include <cstdint>

constexpr uint32_t kKeyButtonMask = 0x00FFFFFFu;
constexpr uint8_t kKeyDirectionUnchanged = 255;

struct KeyStateRecord {
    uint32_t current = 0;
    uint32_t previous = 0;
    uint32_t pressed = uint32_t(kKeyDirectionUnchanged) << 24;
    uint32_t released = uint32_t(kKeyDirectionUnchanged) << 24;
};

inline uint8_t KeyState_Direction(uint32_t word) { return uint8_t(word >> 24); }

// All words 0 except the direction bytes of the pressed and released words.
void KeyState_Clear(KeyStateRecord& record);
// Takes this frame's buttons: edges against the old current word go into the
// pressed and released words (their direction bytes stay), the previous word
// takes the old buttons and the current word the new ones.
void KeyState_SetButtons(KeyStateRecord& record, uint32_t buttons);
// Takes this frame's stick direction: a change puts the old direction into
// the released word and the new one into the pressed word; no change marks
// both with 255.
void KeyState_SetStick(KeyStateRecord& record, uint8_t direction);
// Mirrors the directions of the current, pressed and released words for a
// change of facing.
void KeyState_Mirror(KeyStateRecord& record);
// One direction digit seen from the other side; 255 and values of 10 or more
// stay as they are.
uint8_t Direction_Mirror(uint8_t direction);
