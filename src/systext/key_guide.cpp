/*
 * Decides which device's marks the button tags show. Each frame the settings are taken over first
 * and presses noted after; KeyGuide_Mode then picks between the last pressed device and the frame
 * loop's alternation counter. A changed setting restarts the cycle and calls the glyph-set hook,
 * while GlyphSet_UpdateFromDevice forces the counter to fit the setting.
 */
#include "systext/key_guide.h"

#include <algorithm>

#include "input/input_devices.h"
#include "platform/os/clock.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "systext/key_glyph.h"

KeyGuideGlyphState g_KeyGuideGlyphState;

int32_t KeyGuide_Mode() {
    const bool followsPlayer = g_SceneState.scene == kSceneOnlineMenu &&
                               g_KeyGuideGlyphState.setting == kKeyGuideSettingFree &&
                               g_KeyGuideGlyphState.pressedMode >= 0;
    return followsPlayer ? g_KeyGuideGlyphState.pressedMode : g_FrameLoop.keyGuideCounter;
}

void KeyGuide_NotePress(int32_t mode) {
    // A mode outside 0 to 2 is ignored and the last device stays.
    if (mode >= kKeyGuidePad && mode <= kKeyGuideKeyboard2) g_KeyGuideGlyphState.pressedMode = mode;
}

namespace {

bool HoldsKey(int32_t configuration, int32_t key) {
    const uint8_t* keys = g_KeyGuideSettings.configurations[configuration];
    return std::find(keys, keys + kKeyGuideConfigBytes, uint8_t(key)) != keys + kKeyGuideConfigBytes;
}

bool AnyPressed(const qox::InputDevice& device) {
    for (int32_t code = 0; code < qox::kInputCodeCount; ++code)
        if (device.IsPressed(code)) return true;
    return false;
}

}  // namespace

void KeyGuide_NoteDevicePresses() {
    const qox::InputDeviceManager& manager = Input_GetManager();
    if (!manager.IsInitialised()) return;
    // Pads are looked at first, so a pad button wins over a key pressed in the same frame.
    for (int32_t i = 0; i < manager.GetDeviceCount(); ++i)
        if (const qox::InputDevice* pad = manager.GetDevice(i); pad && AnyPressed(*pad))
            return KeyGuide_NotePress(kKeyGuidePad);
    const qox::KeyboardDevice* keyboard = manager.GetKeyboard();
    if (!keyboard) return;
    // Starts at 1 because 0 is what an empty configuration byte holds. The lowest pressed code
    // decides when several keys are down.
    for (int32_t key = 1; key < qox::kInputCodeCount; ++key) {
        if (!keyboard->IsPressed(key)) continue;
        // A key held by both configurations, or by neither, counts for keyboard 1.
        const bool secondOnly = !HoldsKey(0, key) && HoldsKey(1, key);
        return KeyGuide_NotePress(secondOnly ? kKeyGuideKeyboard2 : kKeyGuideKeyboard1);
    }
}

void KeyGuide_SetMode(int32_t setting) {
    // KeyGuide_FrameUpdate calls this every frame; without the early return the cycle would
    // restart each time and never move on.
    if (setting == g_KeyGuideGlyphState.setting) return;
    // Stored before the hook is called, so that a rebuild reading the setting sees the new one.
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
            // Lifts pad mode 0 to keyboard 1 but leaves a counter of 2 alone, so both keyboards
            // can still take turns.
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
    KeyGuide_NoteDevicePresses();
}

void KeyGuide_Reset() {
    // The stored setting returns to 0, so a nonzero one in the settings counts as a change at the
    // next frame update.
    g_KeyGuideGlyphState = KeyGuideGlyphState{};
    g_FrameLoop.keyGuideCounter = kKeyGuidePad;
    g_FrameLoop.keyGuideCycleStart = Os_MonotonicNs() / 1000000;
}
