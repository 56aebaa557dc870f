// The scenes' asynchronous one-shot voice player (sound/se_async_player.h):
// a line a scene speaks without stalling the frame plays here. The interlude
// steps it every frame; a mode start, the wake-up load, the interlude's start
// and the game's release stop it, so a line never talks over what follows.
#pragma once

#include "sound/se_async_player.h"

SeAsyncPlayer& VoicePlayer_Get();
