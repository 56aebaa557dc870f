// The fade records that scale output by a percentage: one for the BGM and
// one for each of the two sound-effect volume types (0 sound effects, 1
// voices). Here they are reset and read; starting, stepping and saving them
// with the battle state belongs to the fade processes.
#pragma once
#include <cstdint>

struct CSoundProc_Fade {
    int32_t remaining = 0;
    int32_t total = 0;
    int32_t target = 100;
    int32_t start = 100;
    int32_t current = 100;  // percent now; 100 leaves the volume alone

    void Reset();
};

constexpr int kSoundEffectFadeTypes = 2;

CSoundProc_Fade& BgmFade_Get();
// Resets the BGM fade and applies the BGM volume again.
void BgmFade_Reset();
// The fade of a sound-effect volume type; null for types without one.
CSoundProc_Fade* SoundEffectFade_Get(int volumeType);
void SoundEffectFade_ResetAll();
