/*
 * Gates volumes on two global flags and has the sound-effect mute re-applied whenever the scene
 * flag is set.
 */
#include "sound/sound_output.h"

#include "sound/sound_effect_manager.h"

int32_t DemoSceneFlag = 1;
int32_t DemoSound = 0;

bool Sound_IsOutputAllowed() { return DemoSound != 0 || DemoSceneFlag == 0; }

int32_t Sound_GateVolume(int32_t v) { return Sound_IsOutputAllowed() ? v : 0; }

void Sound_SetDemoSceneFlag(int32_t flag) {
    DemoSceneFlag = flag;
    SoundEffect_ApplyDemoMute();
}
