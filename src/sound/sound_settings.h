// The sound settings as percentages (0-100) and how they become the linear
// volumes (0-10000) of the BGM and of the two sound-effect volume types. The
// fades of sound/sound_fades.h scale the results further.
#pragma once
#include <cstdint>

// Master, BGM, sound-effect and voice percentages. The options screen owns
// the values; the sound system applies whatever they hold.
struct SoundSettingRecord {
    int32_t master = 100;
    int32_t bgm = 100;
    int32_t se = 100;
    int32_t voice = 100;
};

SoundSettingRecord& SoundSetting_Get();

// A percentage scaled by the master percentage, as a linear volume:
// clamp(trunc(percent x (master / 100)) x 100, 0, 10000), worked in single
// precision (90 and 70 give 6300).
int32_t SoundSetting_LinearVolume(int32_t percent, int32_t master);
// The BGM volume from the settings; the stream gets it scaled by the BGM
// fade (0 while output is not allowed), and the BGM's track volume becomes
// 10000.
void SoundSetting_ApplyBgmVolume();
// The sound-effect and voice volumes from the settings, re-applied to every
// element (and with them each type's fade).
void SoundSetting_ApplySeVolume();
void SoundSetting_ApplyAll();
