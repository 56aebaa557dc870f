/*
 * Folds per-frame state words into the ring, so one entry stands for a run of identical frames.
 * Clearing must leave all 120 slots present, because adding indexes the vector directly at the
 * cursor.
 */
#include "input/input_history.h"

#include <algorithm>

#include "input/command_directions.h"

namespace {

// Counts bits 0-7 only; a released bit drops to 0 at once.
void StepHoldCounters(InputHistoryEntry& entry) {
    for (int32_t bit = 0; bit < kHistoryHoldCounters; ++bit) {
        uint16_t& counter = entry.holdCounters[bit];
        if (!(entry.state & (1u << bit)))
            counter = 0;
        else if (counter < kHistoryHoldCounterMax)
            ++counter;
    }
}

}  // namespace

void InputHistory_Clear(InputHistory& history) {
    history.cursor = 0;
    history.length = 0;
    history.entries.assign(kInputHistoryLength, InputHistoryEntry{});
}

bool InputHistory_Add(InputHistory& history, uint32_t state) {
    history.length = std::min(history.length + 1, kInputHistoryLength);
    InputHistoryEntry& top = history.entries[history.cursor];
    const uint32_t pressed = state & ~top.state;
    const uint32_t released = top.state & ~state;
    // An entry with edges lasts one frame: pressing bit 0 stores pressed 1, the next held frame
    // computes pressed 0 and starts a second entry, and only that one grows.
    if (state == top.state && pressed == top.pressed && released == top.released) {
        ++top.duration;
        StepHoldCounters(top);
        return false;
    }
    InputHistoryEntry entry;
    entry.duration = 1;
    entry.state = state;
    entry.pressed = pressed;
    entry.released = released;
    // Carrying the counters over keeps a hold counting when another button changes the state.
    std::copy(std::begin(top.holdCounters), std::end(top.holdCounters), entry.holdCounters);
    StepHoldCounters(entry);
    history.cursor = InputHistory_Newer(history.cursor);
    history.entries[history.cursor] = entry;
    return true;
}

uint32_t InputHistory_Word(uint8_t direction, uint32_t buttons) {
    return (buttons & kHistoryButtonMask) | CommandDirection_Bits(direction) << kHistoryDirShift;
}
