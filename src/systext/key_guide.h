// The key-guide mode: whether button tags show pad marks or the keys of one
// of the two keyboard configurations. Every 4 s it moves on, so a guide that
// serves pad and keyboard players shows each of them in turn.
#pragma once
#include <cstdint>

enum KeyGuideMode : int32_t {
    kKeyGuidePad = 0,        // pad marks
    kKeyGuideKeyboard1 = 1,  // keys of keyboard configuration 1
    kKeyGuideKeyboard2 = 2,  // keys of keyboard configuration 2
};

constexpr int64_t kKeyGuideIntervalMs = 4000;

// What menus read to draw their key guides: the mode in force (the
// alternation counter) and the glyph kind the settings chose.
struct KeyGuideGlyphState {
    int32_t mode = kKeyGuidePad;
    int32_t glyphKind = 0;
    // The key-guide setting last handed over, and when the interval began
    // (milliseconds of the game clock).
    int32_t setting = 0;
    int64_t intervalStartMs = 0;
};
extern KeyGuideGlyphState g_KeyGuideGlyphState;

// The mode button tags show now.
int32_t KeyGuide_Mode();

// Hands over the settings' key-guide mode: when it differs from the last one,
// records it, restarts the interval from now and rebuilds the glyph set.
void KeyGuide_SetMode(int32_t setting);

// Once a frame: nothing until more than 4000 ms have passed since the
// interval began. Then the interval restarts and the mode moves on: with the
// two-player keyboard option on, 0 -> 1 -> 2 -> 0 in the front-end menus
// (title, main menu, options, gallery, customize, replay list), elsewhere
// between 0 and 2 while the guide follows pad 1 and between 0 and 1
// otherwise; with the option off, between 0 and 1. The glyph set is rebuilt.
void KeyGuide_Alternate();

// Start values (process start; tests).
void KeyGuide_Reset();

// Makes the frame step run KeyGuide_Alternate each frame and answer its
// two-player keyboard query from the key-guide settings.
void KeyGuide_RegisterFrameHooks();
