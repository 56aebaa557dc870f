/*
 * Turns held pad input into moves of a row and a scroll offset, which together name the chosen
 * entry. Update remembers the old position, lets ReadInput move the cursor, then has Clamp bring
 * it back inside the list and report whether anything changed. Step does the same for one forced
 * move without the pad, and Skip repeats such steps in the direction last read. The hold counts
 * are shared by both paths and decide between wrapping and stopping at an end.
 */
#include "online/ui/net_list_cursor.h"

#include <algorithm>

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"

namespace {

constexpr int32_t kRepeatAfter = 20;
constexpr int32_t kRepeatEvery = 3;
constexpr int32_t kForwardButton = 4;
constexpr int32_t kBackButton = 5;
constexpr int32_t kTurnAfterStuck = 2;

// A step is due this call; `repeating` tells a repeat step from a fresh one.
bool Due(int32_t& held, bool forced, bool* repeating) {
    // A forced step leaves the count alone but still learns from it whether the key is repeating,
    // so a forced step during a repeat also stops at the end instead of wrapping.
    if (!forced) ++held;
    return NetKeyRepeat_Check(held, repeating) || forced;
}

}  // namespace

bool NetKeyRepeat_Check(int32_t held, bool* repeating) {
    *repeating = held > kRepeatAfter && held % kRepeatEvery == 0;
    return held == 1 || *repeating;
}

void NetListCursor::Reset(int32_t inputMode) {
    mode = inputMode;
    locked = false;
    forwardHeld = backHeld = 0;
    lastDir = 0;
    stuckCount = 0;
    playSound = true;
    // Reset turns the wait for a release off, so a list that wants it sets waitRelease afterwards.
    waitRelease = released = false;
}

void NetListCursor::SetRow(int32_t newRow) {
    row = newRow;
    top = 0;
}

void NetListCursor::MoveForward(int32_t visible, int32_t count, bool forced) {
    bool repeating = false;
    if (!Due(forwardHeld, forced, &repeating)) return;
    const int32_t old = row++;
    if (old < visible - 1 && row <= count - 1) return;
    ++top;
    row = visible - 1;
    // With 5 visible of 8, row 4 and top 2 scroll to top 3, which is still allowed. From top 3 the
    // next step gives 4, past the end: a fresh press goes to row 0, top 0, a repeat goes back to
    // row 4, top 3.
    if (top <= count - visible) return;
    if (repeating) {
        row = std::min(visible, count) - 1;
        top = std::max(count - visible, 0);
    } else {
        row = top = 0;
    }
}

void NetListCursor::MoveBack(int32_t visible, int32_t count, bool forced) {
    bool repeating = false;
    if (!Due(backHeld, forced, &repeating)) return;
    if (--row >= 0) return;
    if (--top >= 0) {
        row = 0;
        return;
    }
    if (repeating) {
        row = top = 0;
    } else {
        row = std::min(visible, count) - 1;
        top = std::max(count - visible, 0);
    }
}

void NetListCursor::ReadInput(int32_t visible, int32_t count) {
    if (mode <= kNetCursorNoInput || mode > kNetCursorButtons) return;
    PadState view;
    NetMenuInput_ReadLocked(view);
    if (locked) PadState_Init(view);
    bool forward = false, back = false;
    if (mode == kNetCursorButtons) {
        forward = view.buttons[kForwardButton] & kPadHeld;
        back = !forward && (view.buttons[kBackButton] & kPadHeld);
    } else {
        const int32_t dir = view.dir.dir;
        if (waitRelease && !released) {
            if (dir == 0) released = true;
        } else {
            // Only the exact direction counts; any other value is treated as no input and clears
            // the hold counts below.
            forward = dir == (mode == kNetCursorVertical ? 2 : 6);
            back = dir == (mode == kNetCursorVertical ? 8 : 4);
        }
    }
    if (forward) {
        MoveForward(visible, count, false);
        lastDir = 1;
    } else if (back) {
        MoveBack(visible, count, false);
        lastDir = -1;
    } else {
        // With both counts at zero the next press is frame 1 of a hold and steps at once.
        lastDir = forwardHeld = backHeld = 0;
    }
}

bool NetListCursor::Clamp(int32_t visible, int32_t count, int32_t oldRow, int32_t oldTop, bool sound) {
    if (row + top < 0) row = top = 0;
    if (row + top > count - 1) {
        // If a list shrinks from 8 to 6 entries with 5 visible, row 4 and top 3 point at entry 7,
        // so they become row 4 and top 1, the new last entry.
        row = std::min(visible, count) - 1;
        top = std::max(count - visible, 0);
    }
    if (row > visible - 1) row = visible - 1;
    // An empty list: the wrap above leaves row at -1.
    if (row + top < 0) row = top = 0;
    if (row == oldRow && top == oldTop) return true;
    if (sound) NetMenu_PlayMoveSound();
    return false;
}

bool NetListCursor::Update(int32_t visible, int32_t count) {
    const int32_t oldRow = row, oldTop = top;
    ReadInput(visible, count);
    return Clamp(visible, count, oldRow, oldTop, playSound);
}

bool NetListCursor::Step(int32_t dir, int32_t visible, int32_t count) {
    const int32_t oldRow = row, oldTop = top;
    if (dir > 0) MoveForward(visible, count, true);
    else if (dir < 0) MoveBack(visible, count, true);
    const bool unchanged = Clamp(visible, count, oldRow, oldTop, false);
    stuckCount = unchanged ? stuckCount + 1 : 0;
    return unchanged;
}

bool NetListCursor::Skip(int32_t visible, int32_t count) {
    // Three steps without movement bring the count to 3, so the fourth call turns round.
    if (stuckCount > kTurnAfterStuck) lastDir = -lastDir;
    if (count == 0) return true;
    return Step(lastDir, visible, count);
}
