// The keys of the player-match menus' text entries in tests: the menu pad's
// decide and cancel end an entry, as a pad player's would.
#pragma once
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "input/text_input.h"

inline bool PlayerMatchEntryPad(bool decide) {
    PadState view;
    PadState_Init(view);
    if (view.MergePad(g_MenuPadInput, 0, kPadDirRepeat)) view.source = g_MenuPadInput;
    return (decide ? PadState_CheckDecide(view, kPadTestPressed) : PadState_CheckCancel(view, kPadTestPressed)) != 0;
}

inline CImeServices EntryKeys() {
    return CImeServices{nullptr, nullptr, nullptr, [] { return PlayerMatchEntryPad(true); },
                        [] { return PlayerMatchEntryPad(false); }};
}
