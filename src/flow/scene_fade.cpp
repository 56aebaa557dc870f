/*
 * Steps and draws one global fade record, so starting a second fade replaces a running one. Update
 * rebuilds argb and Draw only reads it.
 */
#include "flow/scene_fade.h"

#include "gfx/draw_list.h"
#include "scene/sys_window.h"

SceneFade g_SceneFade;

namespace {
constexpr uint8_t kFadeOpaque = 255;

uint32_t Colour(const SceneFade& f, int32_t alpha) {
    return uint32_t(alpha & 0xFF) << 24 | uint32_t(f.red) << 16 | uint32_t(f.green) << 8 | f.blue;
}
}  // namespace

bool SceneFade_Update() {
    SceneFade& f = g_SceneFade;
    if (!f.active) return false;
    ++f.counter;
    // From 0 to 255 over 12 frames, step 1 gives 21 and step 6 gives 127. The count check avoids a
    // division by zero.
    const int32_t alpha =
        f.count > 0 ? int32_t(f.startAlpha + float(f.counter) / float(f.count) * float(f.endAlpha - f.startAlpha))
                    : f.endAlpha;
    f.argb = Colour(f, alpha);
    if (f.counter >= f.count) f.active = 0;
    return f.active != 0;
}

void SceneFade_Draw() {
    const SceneFade& f = g_SceneFade;
    if (!f.active) return;
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, f.argb, f.argb, f.argb, f.argb, f.layer, 0);
}

void SceneFade_Start(uint8_t startAlpha, uint8_t endAlpha, int32_t frames) {
    SceneFade& f = g_SceneFade;
    f.startAlpha = startAlpha;
    f.endAlpha = endAlpha;
    f.counter = 0;
    f.count = frames;
    // Built here so that a Draw before the first step shows the start alpha; the colour bytes must
    // therefore be set before this call.
    f.argb = Colour(f, startAlpha);
    f.active = 1;
}

void SceneFade_FadeOut(int32_t frames) { SceneFade_Start(0, kFadeOpaque, frames); }

void SceneFade_Reset() { g_SceneFade = SceneFade{}; }
