// The menu sounds the settings and select screens share: elements of the
// "normal_se" list, queued for the sound manager's next update.
#pragma once
#include <cstdint>

#include "sound/sound_effect_manager.h"

enum MenuSound : int32_t {
    kMenuSoundBack = 143,
    kMenuSoundMove = 150,
    kMenuSoundConfirm = 156,
};

inline void MenuSound_Play(MenuSound sound) { SoundEffect_GetManager().Play("normal_se", sound); }
