// The per-frame pad view every menu, dialog, scene and the battle read:
// filled on the caller's stack from one of the pad-input objects (one pad,
// one player's pad or all pads merged), then asked whether decide, cancel or
// another button set was given and which direction is held.
//
// Fills respect the input-lock levels: a blocked fill leaves a cleared view
// with no source, and every test on a view without a source answers 0.
#pragma once
#include <cstdint>

#include "input/pad_input.h"

// Which direction word of a pad a merge takes.
enum PadDirKind : int32_t {
    kPadDirPlain = 0,
    kPadDirRepeat = 1,  // with key repeat, for menu cursors
    kPadDirKeep = 2,    // leave the view's direction alone
};

// Which button flag a test looks at.
enum PadTestKind : int32_t {
    kPadTestHeld = 0,
    kPadTestPressed = 1,
    kPadTestReleased = 2,
};

struct PadState {
    CPadInput* source = nullptr;
    PadDirWord dir;
    uint8_t buttons[kPadButtonCount] = {};
    int32_t leftX = 0;
    int32_t leftY = 0;
    int32_t rightX = 0;
    int32_t rightY = 0;
    PadDirWord dpadDir;

    // Merges pad `pad` of `input` into the view without clearing it. A press
    // shows only while no other merged pad already holds the button, in
    // either merge order, and a release shows while no merged pad holds the
    // button; the sticks are those of the last merged pad.
    // Returns 0 for a missing object, a pad above 3 or an absent pad, else 1.
    int32_t MergePad(CPadInput* input, int32_t pad, int32_t dirKind);
};

// The decide/cancel swap flag: set at start-up and never cleared. While set,
// decide uses the cancel mask and the left mouse button, cancel the decide
// mask and the right mouse button.
extern int32_t g_PadDecideCancelSwap;
void PadState_SetDecideCancelSwap(int32_t swap);
// The buttons decide reads on a pad-input object, after the swap.
uint32_t PadState_DecideMask(const CPadInput& input);

void PadState_Init(PadState& view);

// Fills. Each clears the view first.
// Pad n of MenuPadInput; blocked when `level` is below the current lock level.
void PadState_GetPad(PadState& view, int32_t pad, int32_t level);
// Pad n of MenuPadInput with the plain direction word; blocked by any lock.
void PadState_GetPadBase(PadState& view, int32_t pad);
// Pad n of BattlePadInput with the plain direction word; blocked by any lock.
void PadState_GetBattlePadBase(PadState& view, int32_t pad);
// Pads 0-3 of MenuPadInput merged; blocked by any lock. Returns 0 when
// blocked, else the merge result of pad 3.
int32_t PadState_GetAnyPad(PadState& view);
int32_t PadState_GetAllPadsBase(PadState& view);
// The player's pad of MenuPadInput; a player without a pad reads nothing.
void PadState_GetPlayerPad(PadState& view, int32_t player, int32_t level);
// The player's pad of BattlePadInput with the plain word. While any lock is
// held the view is left exactly as the caller passed it.
void PadState_GetPlayerPadAlt(PadState& view, int32_t player);
// Merges pads 0-3 (or one pad) of any object without clearing, and makes it
// the source. Return 1.
int32_t PadState_MergeAll(PadState& view, CPadInput* input, int32_t dirKind);
int32_t PadState_MergeOne(PadState& view, CPadInput* input, int32_t pad, int32_t dirKind);

// Tests; 1 or 0, and 0 on a view without a source.
int32_t PadState_AnyInMask(const PadState& view, uint32_t mask, int32_t kind);
// Decide and cancel also answer a mouse click of this frame, whatever kind
// was asked.
int32_t PadState_CheckDecide(const PadState& view, int32_t kind);
int32_t PadState_CheckCancel(const PadState& view, int32_t kind);
int32_t PadState_CheckSubButton(const PadState& view, int32_t kind);
int32_t PadState_CheckBack(const PadState& view);
// Any face button pressed except the current cancel button.
int32_t PadState_AnyFacePressed(const PadState& view);
int32_t PadState_IsDecideButton(const PadState& view, int32_t button);
int32_t PadState_IsCancelButton(const PadState& view, int32_t button);
// The lowest held button of the cancel mask; 0 when none.
int32_t PadState_FirstCancelButton(const PadState& view);

// Single-call helpers over MenuPadInput at level 0.
int32_t Pad_CheckSubButton(int32_t pad);
int32_t Pad_CheckDecide(int32_t pad);
// The first pad 0-3 whose button 0 was pressed; -1 when none or locked.
int32_t Pad_FirstPressedPad();
// The first present pad that no player uses (the player-to-pad table) with
// any button pressed this frame; -1 for none or while input is locked.
int32_t Pad_FirstUnassignedPressedPad();
// The first pad 0-3 of `input` with any button pressed; -1 when none.
int32_t Pad_AnyPadPressed(CPadInput* input);
// All pads merged: the direction that was entered this frame (255 when
// none), and masks of the pressed and of the held buttons. Any output may
// be null.
void PadState_Summary(uint8_t* newDir, uint32_t* pressedMask, uint32_t* heldMask);

// The quit keys: Alt held with F4 pressed in any scene; in the title scene
// also BACK pressed on any pad of MenuPadInput (while no lock is held), or
// Escape or Backspace pressed.
int32_t Input_CheckEscape();
