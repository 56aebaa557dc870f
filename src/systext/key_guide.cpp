#include "systext/key_guide.h"

#include <algorithm>

#include "platform/os/clock.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "systext/key_glyph.h"

KeyGuideGlyphState g_KeyGuideGlyphState;

int32_t KeyGuide_Mode() { return g_FrameLoop.keyGuideCounter; }

void KeyGuide_SetMode(int32_t setting) {
    if (setting == g_KeyGuideGlyphState.setting) return;
    g_KeyGuideGlyphState.setting = setting;
    g_FrameLoop.keyGuideCycleStart = Os_MonotonicNs() / 1000000;
    Hook_Call(g_FrameServices.glyphSetUpdate);
}

void GlyphSet_UpdateFromDevice() {
    int32_t& counter = g_FrameLoop.keyGuideCounter;
    switch (g_KeyGuideGlyphState.setting) {
        case kKeyGuideSettingPad:
            counter = kKeyGuidePad;
            break;
        case kKeyGuideSettingKeyboard:
            counter = std::max<int32_t>(counter, kKeyGuideKeyboard1);
            if (Hook_Ask(g_FrameServices.keyGuidePad, -1) == 1 && !KeyGuide_IsFrontEndScene(g_SceneState.scene))
                counter = kKeyGuideKeyboard2;
            break;
        default:
            break;
    }
}

void KeyGuide_FrameUpdate() {
    KeyGuide_SetMode(g_KeyGuideSettings.keyGuideMode);
    g_KeyGuideGlyphState.glyphKind = g_KeyGuideSettings.glyphKind;
}

void KeyGuide_Reset() {
    g_KeyGuideGlyphState = KeyGuideGlyphState{};
    g_FrameLoop.keyGuideCounter = kKeyGuidePad;
    g_FrameLoop.keyGuideCycleStart = Os_MonotonicNs() / 1000000;
}
