/*
 * Owns the one talk engine and lets scenes start, step, draw and end a talk with plain function
 * calls. A start unloads and resets the engine, sets the kind of talk, offers it script paths in
 * order and begins on the first it accepts; if it accepts none, the engine is destroyed again.
 * What the battle side knows or has to do is reached through the hooks of Talk_Services(), with a
 * fallback value where an answer is needed. The overlay colour and the mark for the VS screen are
 * kept outside the engine, so both can be set while no talk exists.
 */
#include "talk/talk_entry.h"

#include <memory>
#include <string>

#include "gfx/draw_list.h"
#include "shell/file_use_hooks.h"
#include "shell/hook_call.h"
#include "scene/now_loading.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "talk/talk_engine.h"
#include "talk/talk_script_file.h"
#include "talk/talk_services.h"

namespace {
constexpr int32_t kCategoryWithoutPaths = 5;
constexpr int32_t kOverlayLayer = 999;
constexpr uint32_t kBackdropColour = 0xff000000u;
constexpr int32_t kFirstActorSlot = 4;
constexpr int32_t kLastActorSlot = 10;

std::unique_ptr<TalkEngine> g_talkEngine;
// Talk_Start leaves this alone, so a colour set before the start still covers the picture
// afterwards. Talk_Release zeroes it, also when a start fails for want of a script.
uint32_t g_overlayColour = 0;

void DrawFullScreen(uint32_t colour, int32_t layer) {
    DrawList_AddSolidRect(nullptr, 0, 0, 1280, 720, colour, layer, 0);
}

// A script to try: number, with value (-1: the form without one).
struct TalkTry {
    int32_t number;
    int32_t value;
};

// The engine after Talk_Start: the kind, then the first script that exists.
int32_t StartArcadeWith(int32_t kindCode, const TalkTry* tries, int32_t count) {
    // Talk_Start must have run just before, because the engine is used here without a test for
    // null.
    TalkEngine& engine = *g_talkEngine;
    engine.SetTalkKind("", kindCode);
    char path[kTalkPathCapacity];
    for (int32_t i = 0; i < count; ++i) {
        if (!Talk_BuildArcadePath(tries[i].number, tries[i].value, path, sizeof path) ||
            !engine.SetScriptFile(path))
            continue;
        engine.Begin();
        return 1;
    }
    // This destroys the object behind the engine reference, so nothing may use that reference
    // afterwards. The failed start has still stopped the music.
    Talk_Release();
    return 0;
}

int32_t StartArcade(int32_t sceneKind, int32_t kindCode, const TalkTry* tries, int32_t count) {
    Talk_Start(sceneKind);
    return StartArcadeWith(kindCode, tries, count);
}

int32_t StagePosition() { return Hook_Ask(Talk_Services().stagePosition, 0); }
// A route that is not valid has no talk value: -1, the form without one.
int32_t StageTalkValue() { return Hook_Ask(Talk_Services().stageTalkValue, -1); }
// The stage a VS screen reached from a talk belongs to (-1: none).
int32_t g_talkVsHandOverStage = -1;
// The battle's view without a talk's shake.
void CentreTalkCamera() { Hook_Call(Talk_Services().setCameraOffset, 0, 0); }
}  // namespace

TalkEngine* Talk_Engine() { return g_talkEngine.get(); }

bool Talk_BuildArcadePath(int32_t number, int32_t value, char* out, size_t capacity) {
    const TalkServices& services = Talk_Services();
    const int32_t category = Hook_Ask(services.category, -1);
    if (category == kCategoryWithoutPaths) return false;
    const std::string name = Hook_Ask(services.characterName, std::string());
    const int32_t variant = Hook_Ask(services.routeVariant, -1);
    // StageTalkValue answers -1 for a route without a talk value, so that try falls through to
    // this form by itself.
    if (value == -1) return BuildTalkScriptPath(category, name.c_str(), number, variant, out, capacity);
    return BuildTalkScriptPathSub(category, name.c_str(), number, value, variant, out, capacity);
}

void Talk_Start(int32_t sceneKind) {
    Bgm_Stop();
    // An engine that is already there is kept, so a pointer from Talk_Engine() stays good across
    // starts until the release.
    if (!g_talkEngine) g_talkEngine = std::make_unique<TalkEngine>();
    g_talkEngine->Unload();
    CentreTalkCamera();
    TalkActor_ReleaseAll();
    g_talkEngine->Reset();
    // Stored after Reset, so the reset cannot overwrite it.
    g_talkEngine->sceneKind = sceneKind;
}

void Talk_Release() {
    // Cleared ahead of the null test, so a release without an engine still takes the cover away.
    g_overlayColour = 0;
    if (!g_talkEngine) return;
    g_talkEngine->Unload();
    CentreTalkCamera();
    TalkActor_ReleaseAll();
    // A talk that hid the battle's characters gives them back: the fight
    // after it, or the next scene, shows them.
    if (auto* show = Talk_Services().showCharacters) show(true);
    g_talkEngine.reset();
}

int32_t Talk_Update() {
    if (!g_talkEngine) return 0;
    g_talkEngine->Update();
    // The actors step after the engine and so see what it changed this frame. The hook must not
    // release the talk, as the engine's state is read right after it.
    Hook_Call(Talk_Services().stepActors);
    // A load error answers 0 here as well, so a caller has to ask Talk_IsLoadError too or it would
    // wait without end.
    return g_talkEngine->state == kTalkFinished ? 1 : 0;
}

void Talk_Draw() {
    if (!g_talkEngine || FileUse_RecorderExists() || g_talkEngine->state == kTalkIdle) return;
    // A talk that could not load shows plain black and nothing else, not even the overlay.
    if (g_talkEngine->state == kTalkLoadError) {
        DrawFullScreen(kBackdropColour, 0);
        return;
    }
    if (g_talkEngine->resourceMode != kTalkResourceNone)
        if (CNowLoading* screen = Hook_Ask(Talk_Services().loadingScreen, static_cast<CNowLoading*>(nullptr)))
            screen->Draw();
    g_talkEngine->Render();
    // A stage that is chosen but still pending is left out until the engine clears the flag.
    if (g_talkEngine->stage >= 0 && !g_talkEngine->stagePending) Hook_Call(Talk_Services().drawStage);
    Hook_Call(Talk_Services().drawActors);
    if (g_talkEngine->kindFlags & kTalkBackdropKinds) DrawFullScreen(kBackdropColour, 0);
    if (g_overlayColour != 0) DrawFullScreen(g_overlayColour, kOverlayLayer);
}

int32_t Talk_IsLoadError() { return g_talkEngine && g_talkEngine->state == kTalkLoadError ? 1 : 0; }

int32_t Talk_StartArcadeTalk00(int32_t sceneKind) {
    const TalkTry tries[] = {{0, -1}};
    return StartArcade(sceneKind, 0, tries, 1);
}

int32_t Talk_StartArcadeTalk40(int32_t sceneKind) {
    // With stage position 2 and talk value 5 this tries script 40 with value 3, then script 41
    // with value 5.
    const TalkTry tries[] = {{40, StagePosition() + 1}, {41, StageTalkValue()}};
    return StartArcade(sceneKind, 1, tries, 2);
}

void Talk_MarkVsReachedFromTalk() { g_talkVsHandOverStage = StagePosition(); }

bool Talk_TakeVsReachedFromTalk() {
    // The test for a negative mark keeps the unmarked -1 from matching a position of -1. A mark
    // made at stage 2 and taken at stage 3 answers false and is gone all the same.
    const bool marked = g_talkVsHandOverStage >= 0 && g_talkVsHandOverStage == StagePosition();
    g_talkVsHandOverStage = -1;
    return marked;
}

int32_t Talk_StartArcadeTalk60(int32_t sceneKind, int32_t stageOffset) {
    const TalkTry tries[] = {{60, StagePosition() + stageOffset}, {61, StageTalkValue()}};
    return StartArcade(sceneKind, 3, tries, 2);
}

int32_t Talk_StartArcadeTalk90(int32_t sceneKind) {
    const int32_t category = Hook_Ask(Talk_Services().category, -1);
    const int32_t kindCode = category == 6 || category == 7 ? 7 : 5;
    const TalkTry tries[] = {{90, -1}};
    // The ending's information goes first: the kind's ending mode and the
    // staff roll's card depend on it.
    Talk_Start(sceneKind);
    // This has to fall between the reset in Talk_Start and the SetTalkKind in StartArcadeWith,
    // which is why StartArcade is not used here.
    g_talkEngine->SetEndingInfo(category, 1, Hook_Ask(Talk_Services().character, -1));
    return StartArcadeWith(kindCode, tries, 1);
}

int32_t Talk_ApplyEndingChoice() {
    // The choice is read from the engine, so this must be called before Talk_Release.
    if (!g_talkEngine || !g_talkEngine->endedFromMenu) return 0;
    const int32_t mode = g_talkEngine->endingMode;
    if (mode != kTalkEndingMenuCharaSelect && mode != kTalkEndingMenuMainMenu) return 0;
    Scene_Change(kSceneTitle, mode == kTalkEndingMenuCharaSelect ? kTalkEnteredCharaSelect : kEnteredJust);
    return 1;
}

int32_t Talk_StartScript(int32_t sceneKind, const char* path) {
    Talk_Start(sceneKind);
    g_talkEngine->SetTalkKind(path, 9);
    if (!g_talkEngine->SetScriptFile(path)) {
        Talk_Release();
        return 0;
    }
    g_talkEngine->Begin();
    return 1;
}

void TalkActor_ReleaseAll() {
    const TalkServices& services = Talk_Services();
    if (!services.releaseActor) return;
    // Both ends are included, which makes seven calls, with no test here whether a slot holds an
    // actor.
    for (int32_t slot = kFirstActorSlot; slot <= kLastActorSlot; ++slot) services.releaseActor(slot);
}

void Talk_SetOverlay(uint32_t colour) { g_overlayColour = colour; }

void Talk_ClearOverlay() { g_overlayColour = 0; }

uint32_t Talk_Overlay() { return g_overlayColour; }

// Contrary to the name, a nonzero low byte shows the characters. Only that byte counts: 1 shows
// them, while 0 and 256 hide them.
void Talk_SetCharaHidden(int32_t v) { Hook_Call(Talk_Services().showCharacters, (v & 0xFF) != 0); }

// Level 64 gives 0x80000000, alpha 128, and level 127 gives alpha 254, so full black is not
// reached. Level 128 wraps round to fully clear.
void Talk_DrawDarkScreen(int32_t layer, int32_t level) { DrawFullScreen(Talk_DarkScreenColour(level), layer); }
