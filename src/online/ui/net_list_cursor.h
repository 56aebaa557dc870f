// The cursor of every online list: a row inside a scrolling window of
// `visible` rows over a list of `count` rows, moved by the menu pad with key
// repeat. A fresh press past either end wraps to the other end; a held key
// that repeats stops there instead. The cursor sound plays when the row or
// the scroll changed. It draws nothing: the screen places its cursor picture
// at `row` and takes `top + row` as the chosen entry.
//
// Repeat: a step on the first frame of a hold, then on frames 21, 24, 27 and
// so on.
//
// The caller passes visible and count on every call; an empty list keeps the
// cursor at 0.
#pragma once
#include <cstdint>

enum NetListCursorMode : int32_t {
    kNetCursorNoInput = 0,
    kNetCursorVertical = 1,    // down moves forward, up back
    kNetCursorHorizontal = 2,  // right forward, left back
    kNetCursorButtons = 3,     // pad buttons 4 (forward) and 5 (back) held
};

// Whether a move is due at this hold count (1 the first frame), and whether
// it is a repeat step.
bool NetKeyRepeat_Check(int32_t held, bool* repeating);

class NetListCursor {
public:
    // Mode and the input state back to the start; row and top stay.
    void Reset(int32_t inputMode = kNetCursorNoInput);
    void SetRow(int32_t newRow = 0);
    // One step with the repeat rule (forced: always, without counting).
    void MoveForward(int32_t visible, int32_t count, bool forced);
    void MoveBack(int32_t visible, int32_t count, bool forced);
    // Reads the pad and moves.
    void ReadInput(int32_t visible, int32_t count);
    // Back inside the list; true when row and top are what they were,
    // otherwise false with the cursor sound when asked.
    bool Clamp(int32_t visible, int32_t count, int32_t oldRow, int32_t oldTop, bool sound);
    // A frame of input; true when nothing changed.
    bool Update(int32_t visible, int32_t count);
    // For lists with rows that cannot be chosen: a forced step in a
    // direction without sound; true when nothing changed.
    bool Step(int32_t dir, int32_t visible, int32_t count);
    // Goes on in the last direction, turning round after three forced steps
    // that did not move; true at once for an empty list.
    bool Skip(int32_t visible, int32_t count);

    int32_t mode = kNetCursorNoInput;
    bool locked = false;  // the pad reads as released
    int32_t row = 0;
    int32_t top = 0;
    int32_t forwardHeld = 0;
    int32_t backHeld = 0;
    int32_t lastDir = 0;
    int32_t stuckCount = 0;
    bool playSound = true;
    // Modes 1 and 2: a direction held when the list opened counts only after
    // it was released once.
    bool waitRelease = false;
    bool released = false;
};
