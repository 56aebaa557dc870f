// Whether sound may be heard: output is allowed when the DemoSound setting
// is on or no demonstration scene runs. The scenes set DemoSceneFlag (1 at
// start-up and while the title and demonstration scenes run, 0 in the game
// modes) through Sound_SetDemoSceneFlag and the settings set DemoSound; the
// sound system only reads them.
#pragma once
#include <cstdint>

extern int32_t DemoSceneFlag;
extern int32_t DemoSound;

bool Sound_IsOutputAllowed();
// v when output is allowed, else 0.
int32_t Sound_GateVolume(int32_t v);

// Sets DemoSceneFlag, and the sound-effect manager's mute follows it at once:
// an effect asked for in the first frame of play is heard, not only after the
// next change of the effect volumes.
void Sound_SetDemoSceneFlag(int32_t flag);
