// One frame of the game, run by the game thread under the frame lock: store
// callbacks, key-guide alternation, network pacing, input, the scene, drawing,
// present and pacing, then the per-frame releases.
#pragma once
#include <cstdint>

#include "shell/aspect_fit.h"

enum FrameSkipMode : int32_t {
    kSkipNone = 0,     // draw, present and pace
    kSkipDraw = 1,     // queue nothing to the screen, no present
    kSkipDrawAndPace = 2,  // as kSkipDraw, and no pacing or sleep
};

struct FrameLoopState {
    int32_t continueFlag = 1;
    float frameTime = 0.016666668f;
    int32_t arcadeBefore = 0;
    int32_t arcadeAfter = 0;
    // While positive the scene block is skipped; counts down once per step.
    int32_t sceneDelay = 0;
    int32_t skipMode = kSkipNone;
    // The least every frame skips, kept from frame to frame: a run without
    // drawing (--no-draw) steps the same scenes but binds, draws and presents
    // nothing.
    int32_t skipAlways = kSkipNone;
    int32_t sleepMs = 1;
    // Key-guide glyph alternation: cycle start (ms clock) and counter 0-2.
    int64_t keyGuideCycleStart = 0;
    int32_t keyGuideCounter = 0;
};
extern FrameLoopState g_FrameLoop;

// What the frame step calls of the rest of the game, filled from the
// subsystems' hooks (shell/shell_hooks.h); an empty entry does nothing (a
// query answers no/0). The flush and the frame's releases, where several
// subsystems act in turn, are phases of the game's order instead.
struct FrameServices {
    void (*keyGuideUpdate)() = nullptr;
    void (*glyphSetUpdate)() = nullptr;
    // Key-guide queries: the two-player keyboard option and the pad whose
    // glyphs the guide shows (-1 none).
    int32_t (*twoPlayerKeyboardOption)() = nullptr;
    int32_t (*keyGuidePad)() = nullptr;
    bool (*deviceLost)() = nullptr;
    // True when rollback time sync asks to skip this battle frame.
    bool (*rollbackSkipFrame)() = nullptr;
    bool (*battleInputHold)() = nullptr;
    void (*networkPacing)() = nullptr;
    void (*networkServiceUpdate)() = nullptr;
    // Application bookkeeping: device polling and pad-join bookkeeping, the
    // card and credit input, the quit test and the Print Screen key.
    void (*pollInputDevices)(bool stepped) = nullptr;
    void (*creditInput)(bool stepped) = nullptr;
    bool (*quitRequested)() = nullptr;
    bool (*printScreenPressed)() = nullptr;
    void (*requestScreenshot)() = nullptr;
    // Whether a screenshot waits for the next picture drawn.
    bool (*screenshotRequested)() = nullptr;
    void (*resetDrawLists)() = nullptr;
    void (*padUpdate)(bool stepped) = nullptr;
    // The online room's session, once a frame whatever the scene, after the
    // pad update (so that a room lives on through the battle's scenes).
    void (*lobbyUpdate)() = nullptr;
    // Binds the screen target; clears it to opaque black when asked.
    void (*bindScreenTarget)(bool clear) = nullptr;
    void (*padJoinCheck)() = nullptr;
    void (*movieUpdate)() = nullptr;
    bool (*moviePlaying)() = nullptr;
    // Drawing, after the flush phase: the screenshot, the full-screen copy
    // and the credit overlay.
    void (*screenshot)() = nullptr;
    void (*fullScreenCopy)() = nullptr;
    void (*creditOverlay)() = nullptr;
    bool (*alwaysFilter)() = nullptr;
    void (*backBufferSize)(int32_t* width, int32_t* height) = nullptr;
    void (*present)(const ScreenPresentParams& params) = nullptr;
    // Presents the back buffer at once (after the pacer waited).
    void (*presentNow)() = nullptr;
    void (*sceneReleaseCountdown)() = nullptr;
};
extern FrameServices g_FrameServices;

// The key guide's glyph alternation, run once a frame: nothing until more
// than 4000 ms have passed since the cycle began; then the cycle restarts,
// the counter moves on (with the two-player keyboard option, 0 -> 1 -> 2 -> 0
// in the front-end menus, elsewhere between 0 and 2 while the guide follows
// pad 1 and between 0 and 1 otherwise; without it, between 0 and 1) and the
// glyph set is rebuilt.
void KeyGuide_Alternate();
// With `frames`, the alternation counts 60 calls (one a frame) a second
// instead of the wall clock, so that a run with a pinned seed shows the same
// glyphs on the same frame however fast the machine is.
void KeyGuide_CountFrames(bool frames);
// The front-end menus (title, main menu, options, gallery, customize, replay
// list), where both keyboard players may be at the keys.
bool KeyGuide_IsFrontEndScene(int32_t scene);

// Set by the battle when it bound the screen target itself this frame.
extern bool g_ScreenTargetBound;
// Set by the display code while a display change runs (nothing is drawn).
bool Frame_DisplayChangeInProgress();
void Frame_SetDisplayChangeInProgress(bool on);

int32_t GameFrameStep();
int32_t AppFrame_Update(int32_t stepped);
// Start values (process start; tests).
void FrameStep_Reset();
