/*
 * Plays the pause's sound and zeroes one shared state, then turns counted frames into seconds at a
 * fixed 60 a second, so the length follows the number of Step calls, not real time.
 */
#include "scene/interlude.h"

#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"

InterludeState g_Interlude;

namespace {
constexpr float kFramesPerSecond = 60.0f;
}  // namespace

void Interlude_Start(int32_t mode) {
    g_Interlude.mode = mode;
    g_Interlude.counter = 0;
    g_Interlude.seconds = 0.0f;
    Bgm_Stop();
    SoundEffect_GetManager().Play("normal_se", mode == 0 ? kInterludeSeMode0 : kInterludeSeMode1);
    g_Interlude.waitWord = 1;
    g_Interlude.waitFrames = 0;
}

bool Interlude_Step() {
    if (g_Interlude.waitWord == 1) ++g_Interlude.waitFrames;
    ++g_Interlude.counter;
    g_Interlude.seconds = float(g_Interlude.counter) / kFramesPerSecond;
    // Strictly greater: frame 150 gives 2.5 and still waits.
    return g_Interlude.seconds > kInterludeSeconds;
}
