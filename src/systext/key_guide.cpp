#include "systext/key_guide.h"

#include "platform/os/clock.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "systext/key_glyph.h"

KeyGuideGlyphState g_KeyGuideGlyphState;

namespace {
int64_t NowMs() { return Os_MonotonicNs() / 1000000; }

// The front-end menus, where both keyboard players may be at the keys.
bool IsFrontEndScene(int32_t scene) {
    return scene == kSceneTitle || scene == kSceneMainMenu || scene == kSceneOptions || scene == kSceneGallery ||
           scene == kSceneCustomize || scene == kSceneReplayList;
}

// Alternates between pad marks and one keyboard configuration.
int32_t Toggle(int32_t mode, int32_t keyboard) { return mode == keyboard ? kKeyGuidePad : keyboard; }

int32_t NextMode(int32_t mode) {
    if (g_KeyGuideSettings.twoPlayerKeyboard == 0) return Toggle(mode, kKeyGuideKeyboard1);
    if (IsFrontEndScene(g_SceneState.scene)) return (mode + 1) % 3;
    if (Hook_Ask(g_FrameServices.keyGuidePad, -1) == 1) return Toggle(mode, kKeyGuideKeyboard2);
    return Toggle(mode, kKeyGuideKeyboard1);
}

int32_t TwoPlayerKeyboardOption() { return g_KeyGuideSettings.twoPlayerKeyboard; }
}  // namespace

int32_t KeyGuide_Mode() { return g_KeyGuideGlyphState.mode; }

void KeyGuide_SetMode(int32_t setting) {
    KeyGuideGlyphState& state = g_KeyGuideGlyphState;
    if (setting == state.setting) return;
    state.setting = setting;
    state.intervalStartMs = NowMs();
    Hook_Call(g_FrameServices.glyphSetUpdate);
}

void KeyGuide_Alternate() {
    KeyGuideGlyphState& state = g_KeyGuideGlyphState;
    const int64_t now = NowMs();
    if (now - state.intervalStartMs <= kKeyGuideIntervalMs) return;
    state.intervalStartMs = now;
    state.mode = NextMode(state.mode);
    Hook_Call(g_FrameServices.glyphSetUpdate);
}

void KeyGuide_Reset() { g_KeyGuideGlyphState = KeyGuideGlyphState{}; }

void KeyGuide_RegisterFrameHooks() {
    g_FrameServices.keyGuideUpdate = KeyGuide_Alternate;
    g_FrameServices.twoPlayerKeyboardOption = TwoPlayerKeyboardOption;
}
