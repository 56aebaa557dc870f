#include "shell/frame_step.h"

#include "files/frame_pacer.h"
#include "platform/os/clock.h"
#include "platform/store/store.h"
#include "shell/app_options.h"
#include "shell/hook_call.h"
#include "shell/play_time.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "shell/settings_file.h"
#include "shell/shell_hooks.h"

#include <algorithm>
#include <atomic>

FrameLoopState g_FrameLoop;
FrameServices g_FrameServices;
bool g_ScreenTargetBound = false;

namespace {
std::atomic<bool> g_displayChanging{false};
constexpr int64_t kKeyGuideCycleMs = 4000;
// The key guide's clock counted in frames (pinned runs), and its count.
bool g_keyGuideCountsFrames = false;
int64_t g_keyGuideFrames = 0;

// The key guide alternates its glyphs every 4 s: between keyboard and pad
// glyphs, or through the two players' glyph sets in the front-end menus.
void AdvanceKeyGuideCounter() {
    int32_t& counter = g_FrameLoop.keyGuideCounter;
    if (Hook_Ask(g_FrameServices.twoPlayerKeyboardOption, 0) == 0) {
        counter = (counter == 1) ? 0 : 1;
    } else if (KeyGuide_IsFrontEndScene(g_SceneState.scene)) {
        counter = (counter + 1) % 3;
    } else if (Hook_Ask(g_FrameServices.keyGuidePad, -1) == 1) {
        counter = (counter == 2) ? 0 : 2;
    } else {
        counter = (counter == 1) ? 0 : 1;
    }
}

void BindScreenTarget(bool clear) { Hook_Call(g_FrameServices.bindScreenTarget, clear); }

void RunSceneBlock(bool draws) {
    if (draws && !g_ScreenTargetBound) BindScreenTarget(true);
    if (g_ToolMode) return;
    g_FrameLoop.arcadeBefore = AppOptions_ArcadeFlag();
    Hook_Call(g_FrameServices.padJoinCheck);
    g_ScreenTargetBound = false;
    if (SceneProc_Dispatch(g_FrameLoop.continueFlag) != 1) g_FrameLoop.continueFlag = 0;
    g_FrameLoop.arcadeAfter = AppOptions_ArcadeFlag();
    Hook_Call(g_FrameServices.movieUpdate);
    const bool arcadeNow = g_FrameLoop.arcadeAfter != 0;
    const bool arcadeBefore = g_FrameLoop.arcadeBefore != 0 && g_SceneState.scene != kSceneArcadeCreditSetup;
    if (!arcadeNow && !arcadeBefore) PlayTime_SaveCheck();
    if (draws && !g_ScreenTargetBound) BindScreenTarget(false);
}

void DrawFrame() {
    Shell_RunPhase(ShellPhase::FlushScreen);
    Hook_Call(g_FrameServices.screenshot);
    Hook_Call(g_FrameServices.fullScreenCopy);
    Hook_Call(g_FrameServices.creditOverlay);
}

void PresentFrame() {
    int32_t width = 1280, height = 720;
    Hook_Call(g_FrameServices.backBufferSize, &width, &height);
    const ScreenPresentParams params =
        ScreenPresent_BuildParams(width, height, g_DisplaySettings.AspectRatio, AppOptions_ArcadeFlag(),
                                  Hook_Ask(g_FrameServices.alwaysFilter, false));
    Hook_Call(g_FrameServices.present, params);
}
}  // namespace

bool KeyGuide_IsFrontEndScene(int32_t scene) {
    switch (scene) {
    case kSceneTitle:
    case kSceneMainMenu:
    case kSceneOptions:
    case kSceneGallery:
    case kSceneCustomize:
    case kSceneReplayList:
        return true;
    default:
        return false;
    }
}

void KeyGuide_CountFrames(bool frames) {
    g_keyGuideCountsFrames = frames;
    g_keyGuideFrames = 0;
}

void KeyGuide_Alternate() {
    const int64_t now = g_keyGuideCountsFrames ? ++g_keyGuideFrames * 1000 / 60 : Os_MonotonicNs() / 1000000;
    if (now - g_FrameLoop.keyGuideCycleStart <= kKeyGuideCycleMs) return;
    g_FrameLoop.keyGuideCycleStart = now;
    AdvanceKeyGuideCounter();
    Hook_Call(g_FrameServices.glyphSetUpdate);
}

bool Frame_DisplayChangeInProgress() { return g_displayChanging; }
void Frame_SetDisplayChangeInProgress(bool on) { g_displayChanging = on; }

int32_t AppFrame_Update(int32_t stepped) {
    Hook_Call(g_FrameServices.pollInputDevices, stepped != 0);
    Hook_Call(g_FrameServices.movieUpdate);
    if (AppOptions_ArcadeFlag()) g_SceneState.demoPlay = 1;
    if (Hook_Ask(g_FrameServices.quitRequested, false)) g_FrameLoop.continueFlag = 0;
    if (Hook_Ask(g_FrameServices.printScreenPressed, false)) Hook_Call(g_FrameServices.requestScreenshot);
    Hook_Call(g_FrameServices.creditInput, stepped != 0);
    return 1;
}

int32_t GameFrameStep() {
    Store_RunCallbacks();
    Hook_Call(g_FrameServices.keyGuideUpdate);
    KeyGuide_Alternate();

    const bool drawingAllowed = !Hook_Ask(g_FrameServices.deviceLost, false) && !Frame_DisplayChangeInProgress();
    bool stepped = true;
    bool sceneRun = g_FrameLoop.sceneDelay <= 0;
    if (g_FrameLoop.sceneDelay > 0) --g_FrameLoop.sceneDelay;

    if (g_SceneState.scene == kSceneBattle && Hook_Ask(g_FrameServices.rollbackSkipFrame, false)) {
        sceneRun = false;
        stepped = false;
    } else if (g_SceneState.scene == kSceneBattle && Hook_Ask(g_FrameServices.battleInputHold, false)) {
        stepped = false;
    }

    Hook_Call(g_FrameServices.networkPacing);
    Hook_Call(g_FrameServices.networkServiceUpdate);
    if (sceneRun) AppFrame_Update(stepped);
    Hook_Call(g_FrameServices.resetDrawLists);
    Hook_Call(g_FrameServices.padUpdate, stepped);
    Hook_Call(g_FrameServices.lobbyUpdate);
    // A run without drawing (--no-draw) draws the frame of a screenshot the
    // game asked for while it stepped (a room's shot of its character
    // select): the drawing left out is lifted for this frame, and the game
    // thread puts it back after the frame.
    if (g_FrameLoop.skipAlways != kSkipNone && Hook_Ask(g_FrameServices.screenshotRequested, false))
        g_FrameLoop.skipAlways = kSkipNone;
    // A frame already known to skip its drawing (the online battle decides
    // that in its network step, before the scene) neither binds nor clears
    // the screen target: nothing of it is shown.
    if (sceneRun) RunSceneBlock(std::max(g_FrameLoop.skipMode, g_FrameLoop.skipAlways) == kSkipNone);

    const int32_t skipMode = std::max(g_FrameLoop.skipMode, g_FrameLoop.skipAlways);
    const bool draws = skipMode == kSkipNone && drawingAllowed;
    if (skipMode != kSkipNone) Hook_Call(g_FrameServices.resetDrawLists);
    if (draws) {
        DrawFrame();
        PresentFrame();
    } else if (g_FrameLoop.skipAlways != kSkipNone) {
        // Some parts step in the flush as well (the save flow's dialogs), so
        // a run without drawing still runs it; the graphics part then draws
        // nothing.
        Shell_RunPhase(ShellPhase::FlushScreen);
    }
    if (skipMode != kSkipDrawAndPace) {
        if (FramePacer_Wait(g_FrameLoop.frameTime) != 0) Hook_Call(g_FrameServices.presentNow);
        Os_SleepMs(Hook_Ask(g_FrameServices.moviePlaying, false) ? 16 : g_FrameLoop.sleepMs);
    }
    g_FrameLoop.skipMode = kSkipNone;
    Shell_RunPhase(ShellPhase::FrameReleases);
    Hook_Call(g_FrameServices.sceneReleaseCountdown);
    return g_FrameLoop.continueFlag;
}

void FrameStep_Reset() {
    g_FrameLoop = FrameLoopState{};
    g_FrameServices = FrameServices{};
    g_ScreenTargetBound = false;
    g_displayChanging = false;
}
