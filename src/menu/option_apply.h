// Putting the game settings record to work: the battle rule options, the
// volumes (through the save data's sound setting record, which the sound
// follows), the pad button maps, the key guide and the talk player's message
// options. The input layer and the battle read the rest of the record
// through the tables the menus fill (menu_shell_hooks.h), so a change is
// felt without a call.
//
// Option_ApplySettings is cheap and idempotent: the options scene calls it
// every frame, start-up once the system save was loaded.
#pragma once
#include <cstdint>

#include "systext/key_glyph.h"

void Option_ApplySettings();

// The game-setting record's DemoSound option (on by default) to the sound
// layer: whether the title, the boot logos and the attract demo are heard
// (their music and sound effects; voices always are).
void Option_ApplyDemoSound();

// Any change of an option value: the system save counts as unsaved, and the
// auto-save picks it up (the save data's dirty flag is the one
// "settings changed" flag).
void Option_MarkSettingsChanged();

// The key guide's fields of the record: the two menu key rows, whether the
// keyboard also plays player 2, the key-guide mode (3 or more, or negative,
// reads as 0) and the icon style (2 or more, or negative, reads as 0).
KeyGuideSettings Option_KeyGuideSettings();

// 32 play-key codes, keyboard player 1 then 2: each player's 14 battle keys
// of the record followed by the two extra keys the system save keeps beside
// it.
const uint8_t* Option_PlayKeyRows();

// Whether the keyboard also plays pad slot 1, as last applied: the apply
// takes the record's word only when it is 0 or 1, so a damaged word keeps
// what was there (slot 0 always has the keyboard).
int32_t Option_KeyboardPlayer2();
