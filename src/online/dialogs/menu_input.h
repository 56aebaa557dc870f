// How the online menus read their pad, and two small helpers every online
// screen shares: the cursor sound and the text scale of the current language.
//
// The online menus are played from one pad, the one that opened them (the
// owner pad). The replay list (scene 46) is the exception: there any of the
// four pads moves the menu.
//
// The online level setting, which reads the game settings, is in
// online/dialogs/online_level_setting.h; this file stays beneath the network
// common dialog, which the list cursor and the compatible dialog need.
#pragma once
#include <cstdint>

struct PadState;

// The owner pad: 0 until the online menus are opened from another pad.
int32_t NetMenuInput_OwnerPad();
void NetMenuInput_SetOwnerPad(int32_t pad);

// The menu pad for a screen that reads no input level of its own: outside the
// replay list the owner pad, blocked by any input lock; in the replay list all
// four pads merged, and nothing while a lock is held.
void NetMenuInput_Read(PadState& view);
// The menu pad at input level 0: outside the replay list the owner pad, in
// the replay list all four pads merged. A message dialog holding a level
// blocks both.
void NetMenuInput_ReadLocked(PadState& view);

// The cursor sound (element 150 of "normal_se").
void NetMenu_PlayMoveSound();

// The text scale in per cent of a language (0 Japanese ... 8 Spanish): 100
// for English, French, Italian, German and Spanish, 130 for the two Chinese
// and Korean, 150 for Japanese and any number outside 0-8. The plain form
// takes the current language.
int32_t NetText_LanguageScaleOf(int32_t language);
int32_t NetText_LanguageScale();
