/*
 * Keeps one settings record, shared by reference, and turns its percentages into linear volumes.
 * Writing to the record applies nothing by itself: a new value is handed on when the matching
 * apply function next runs.
 */
#include "sound/sound_settings.h"

#include <algorithm>

#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"

SoundSettingRecord& SoundSetting_Get() {
    static SoundSettingRecord record;
    return record;
}

int32_t SoundSetting_LinearVolume(int32_t percent, int32_t master) {
    // Clamped before the conversion, so settings out of range cannot overflow it.
    const float scaled = std::clamp(float(percent) * (float(master) / 100.0f), 0.0f, 100.0f);
    // Truncating before the multiplication keeps whole-percent steps: 55 and 55 scale to 30.25 and
    // give 3000.
    return int32_t(scaled) * 100;
}

void SoundSetting_ApplyBgmVolume() {
    const SoundSettingRecord& settings = SoundSetting_Get();
    Bgm_SetVolume(SoundSetting_LinearVolume(settings.bgm, settings.master), 10000);
}

void SoundSetting_ApplySeVolume() {
    const SoundSettingRecord& settings = SoundSetting_Get();
    const SeVolumePair pairs[] = {
        {SeVolumeType_Effect, SoundSetting_LinearVolume(settings.se, settings.master)},
        {SeVolumeType_Voice, SoundSetting_LinearVolume(settings.voice, settings.master)},
    };
    SoundEffect_SetCategoryVolumes(pairs, 2);
}

void SoundSetting_ApplyAll() {
    SoundSetting_ApplyBgmVolume();
    SoundSetting_ApplySeVolume();
}
