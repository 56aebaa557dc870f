// A fighter's input history: a ring of its last 120 distinct input states,
// newest at the cursor. Each frame's state is appended once; a state equal to
// the newest one (with the same presses and releases) only makes that entry
// last a frame longer. The command matcher walks the ring backwards in time.
//
// A state word holds the buttons in bits 0-11 and the stick as one bit at
// 20 + the numpad digit (neutral, 0 or 5, is bit 20).
#pragma once
#include <cstdint>
#include <vector>

constexpr int32_t kInputHistoryLength = 120;
constexpr uint32_t kHistoryButtonMask = 0xFFF;
constexpr int32_t kHistoryDirShift = 20;
constexpr int32_t kHistoryHoldCounters = 8;
// A hold counter stops here instead of wrapping.
constexpr uint16_t kHistoryHoldCounterMax = 65520;

// One distinct input state and how long it lasted.
struct InputHistoryEntry {
    int32_t duration = 0;  // frames; 0 marks an empty entry
    uint32_t state = 0;    // button bits and the stick as one direction bit
    uint32_t pressed = 0;  // bits of state that the entry before did not have
    uint32_t released = 0; // bits of the entry before that state does not have
    uint16_t holdCounters[kHistoryHoldCounters] = {};  // frames each of bits 0-7 has been held
};

struct InputHistory {
    int32_t cursor = 0;  // index of the newest entry
    std::vector<InputHistoryEntry> entries = std::vector<InputHistoryEntry>(kInputHistoryLength);
    int32_t length = 0;  // frames appended so far, at most 120
};

// Cursor and length 0, every entry zeroed.
void InputHistory_Clear(InputHistory& history);
// Appends one frame's state. Returns true when it started a new entry, false
// when the newest entry only grew by a frame.
bool InputHistory_Add(InputHistory& history, uint32_t state);

// The ring index `back` entries older than `index`.
inline int32_t InputHistory_Older(int32_t index, int32_t back = 1) {
    return ((index - back) % kInputHistoryLength + kInputHistoryLength) % kInputHistoryLength;
}
inline int32_t InputHistory_Newer(int32_t index) { return (index + 1) % kInputHistoryLength; }

// The history word of a numpad digit (0-9; anything else counts as neutral)
// and a set of button bits.
uint32_t InputHistory_Word(uint8_t direction, uint32_t buttons);
