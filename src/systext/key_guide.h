// The key-guide mode: whether button tags show pad marks or the keys of one
// of the two keyboard configurations. The frame step moves it on every 4 s
// (KeyGuide_Alternate, shell/frame_step.h), so a guide that serves pad and
// keyboard players shows each of them in turn.
//
// The menus name the same things GlyphMode_Apply (KeyGuide_SetMode),
// SysGlyph_DisplayIndex (the mode, KeyGuide_Mode) and SysGlyph_SetStyle (the
// glyph kind, KeyGuideGlyphState::glyphKind).
#pragma once
#include <cstdint>

enum KeyGuideMode : int32_t {
    kKeyGuidePad = 0,        // pad marks
    kKeyGuideKeyboard1 = 1,  // keys of keyboard configuration 1
    kKeyGuideKeyboard2 = 2,  // keys of keyboard configuration 2
};

// The settings' key-guide mode: what the alternation may show.
enum KeyGuideSetting : int32_t {
    kKeyGuideSettingFree = 0,      // the alternation chooses
    kKeyGuideSettingPad = 1,       // pad marks only
    kKeyGuideSettingKeyboard = 2,  // keyboard keys only
};

// What menus read besides the mode: the glyph kind the settings chose, the
// key-guide setting last handed over, and the mode of the device the player
// last pressed on (-1 before the first press).
struct KeyGuideGlyphState {
    int32_t glyphKind = 0;
    int32_t setting = 0;
    int32_t pressedMode = -1;
};
extern KeyGuideGlyphState g_KeyGuideGlyphState;

// The mode button tags show now. The online menus are played by one player,
// so while the settings leave the choice free their guides all speak to the
// device that player last pressed on: a keyboard's keys after a key, pad
// marks after a pad's button. Elsewhere, and before the first press, the
// frame step's alternation counter.
int32_t KeyGuide_Mode();

// Records the device of a press: the mode its glyphs show in.
void KeyGuide_NotePress(int32_t mode);
// Once a frame: notes a press of this frame's input, a key of the keyboard
// (configuration 2's keys when only it holds the key) or a button of any
// listed pad; nothing pressed keeps the last device.
void KeyGuide_NoteDevicePresses();

// Hands over the settings' key-guide mode: when it differs from the last one,
// records it, restarts the alternation from now and rebuilds the glyph set.
void KeyGuide_SetMode(int32_t setting);

// Brings the alternation counter in line with the setting: 1 keeps pad marks,
// 2 keeps a keyboard's keys (the second keyboard's when the guide follows pad
// 1 outside the front-end menus), 0 leaves the alternation free.
void GlyphSet_UpdateFromDevice();

// Once a frame, before the alternation: hands the settings' key-guide mode to
// KeyGuide_SetMode, copies their glyph kind for the menus and notes the
// device pressed on.
void KeyGuide_FrameUpdate();

// Start values (process start; tests): pad marks, a fresh cycle.
void KeyGuide_Reset();
