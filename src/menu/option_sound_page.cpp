/*
 * Lets the player set four volumes in percent and hear the result while choosing. On each frame
 * the page stays, Update takes the input, stores the choices, and only then steps the effect and
 * voice samples. The voice sample depends on how the cursor and the stored volume differ from the
 * frame before. The page also changes the pad repeat settings while it exists; its destructor
 * resets them and stops both sounds.
 */
#include "menu/option_sound_page.h"

#include <cstdio>
#include <string>

#include "battle/records/system_voice.h"
#include "files/dx_file.h"
#include "input/pad_input.h"
#include "menu/system_setting_record.h"
#include "replay/save/system_save.h"
#include "scene/option_text.h"
#include "sound/sound_device.h"
#include "sound/sound_effect_element.h"
#include "sound/sound_effect_manager.h"

namespace {
// The volume rows have a cell count of 0 because their choices are percentages added by
// BuildItems, not cells of the text table.
constexpr OptionRowSpec kSoundRows[] = {
    {23, 0, 0, 0, 12},   {24, 0, 0, 32, 13},  {25, 0, 0, 64, 14},
    {26, 0, 0, 96, 15},  {kOptionRowReset, 0, 0, 160, 17}, {kOptionRowBack, 0, 0, 192, 18},
};
constexpr int32_t kSoundBackItem = 5;
constexpr int32_t kSoundBackHelpAlt = 48;
constexpr int32_t kSoundTitleRow = 41;
constexpr int32_t kSoundHeadingY = 128;
constexpr int32_t kSoundWindowHeight = 384;
constexpr int32_t kSoundDefaults[kSoundPageVolumes] = {100, 25, 25, 25};
constexpr const char* kSoundVoicePath = "./se/mainmenu_se/%s/sys_010_s_0600";
// The game's own system voice, whose sample always ships.
constexpr const char* kSoundFallbackVoice = "system";
constexpr const char* kSoundNormalSe = "normal_se";

// Where each volume lives: the master volume beside the record, the other
// three in it.
uint8_t& SoundVolumeByte(int32_t item) {
    static constexpr SettingField kSoundFields[] = {kSetBgmVolume, kSetSeVolume, kSetVoiceVolume};
    if (item == 0) return g_SystemSave.image[kSysMasterVolume];
    // Item 0 has no entry in the array, hence the minus one: item 2 takes index 1, the effect
    // volume. The item must be 0 to 3.
    return SystemSetting_Live().Data()[kSoundFields[item - 1]];
}

void SoundLoadVoiceSample(CSoundEffect_Element& sample) {
    char path[160];
    const BtlSysVoiceEntry* voice = BtlSysVoice_Selected();
    if (voice && !voice->name.empty()) {
        std::snprintf(path, sizeof path, kSoundVoicePath, voice->name.c_str());
        // A voice without a sample of its own asks for nothing.
        std::string file = path;
        // The existence test uses the name with its extension, while Load is given the path
        // without it, so the two are kept apart.
        Sound_AppendKindExtension(SoundKind_Wave, file);
        if (DxFile_Exists(file.c_str()) && sample.Load(path)) return;
    }
    std::snprintf(path, sizeof path, kSoundVoicePath, kSoundFallbackVoice);
    sample.Load(path);
}
}  // namespace

COptionSound::COptionSound(int32_t mode) {
    inputMode = mode;
    PadRepeat_Set(0, 20, 1);
    PadRepeat_Set(1, 60, 4);
    PadRepeat_Set(2, 0, 2);
}

COptionSound::~COptionSound() {
    PadRepeat_InitAll();
    StopVoiceSample();
    voiceSample.reset();
    SoundEffect_GetManager().StopListByName(kSoundNormalSe, kSoundPageSampleEffect, 0);
}

int32_t COptionSound::DefaultChoice(int32_t item) const {
    return item >= 0 && item < kSoundPageVolumes ? kSoundDefaults[item] : kOptionNoDefault;
}

void COptionSound::BuildItems() {
    for (int32_t p = 0; p < kSoundPagePercents; ++p) std::snprintf(percentTexts[p], sizeof percentTexts[p], "%d%s", p, "%");
    BuildRows(kSoundRows, int32_t(std::size(kSoundRows)), kSoundTitleRow, kSoundHeadingY, kSoundWindowHeight);
    // Runs after BuildRows, which sets up the items, and before ReadSettings, which selects among
    // these choices.
    for (int32_t item = 0; item < kSoundPageVolumes; ++item)
        for (int32_t p = 0; p < kSoundPagePercents; ++p) AddChoice(item, percentTexts[p], p);
    if (inputMode == kOptionInputAnyAlt) SetItem(kSoundBackItem, OptionText_Get(kOptionRowBack), OptionHelp_Get(kSoundBackHelpAlt));
    ReadSettings();
    voiceSample = CSoundEffect_Element::Create(&SoundEffect_GetManager());
    if (voiceSample) SoundLoadVoiceSample(*voiceSample);
    // Starts the comparison at the stored volume, so that opening the page does not count as a
    // volume change.
    lastVoiceVolume = SystemSetting_Live().Byte(kSetVoiceVolume);
}

// A damaged save may hold more than 100: the choice is held to the last
// percentage, and the next write stores that.
void COptionSound::ReadSettings() {
    for (int32_t item = 0; item < kSoundPageVolumes; ++item) SetChoice(item, SoundVolumeByte(item));
}

void COptionSound::WriteSettings() {
    for (int32_t item = 0; item < kSoundPageVolumes; ++item) SoundVolumeByte(item) = uint8_t(GetChoice(item));
}

void COptionSound::ResetToDefaults() {
    ApplyDefaults();
    WriteSettings();
}

void COptionSound::StepEffectSample() {
    if (cursor != kSoundPageEffectItem) {
        SoundEffect_GetManager().StopListByName(kSoundNormalSe, kSoundPageSampleEffect, 0);
        // With the timer at 0 the sample plays at once when the cursor returns; after that it
        // repeats every kSoundPageEffectPeriod frames.
        effectTimer = 0;
        return;
    }
    if (effectTimer == 0) SoundEffect_GetManager().Play(kSoundNormalSe, kSoundPageSampleEffect);
    effectTimer = (effectTimer + 1) % kSoundPageEffectPeriod;
}

void COptionSound::StopVoiceSample() {
    if (voiceSample) voiceSample->StopNow();
    voicePlaying = false;
}

void COptionSound::StepVoiceSample() {
    if (cursor != kSoundPageVoiceItem) {
        StopVoiceSample();
        return;
    }
    if (!voiceSample) return;
    voiceSample->volumeType = SeVolumeType_Voice;
    // Set on each frame spent on this item, so a sample that is already playing follows the volume
    // as it changes.
    voiceSample->SetVolume(SoundEffect_GetTypeVolume(SeVolumeType_Voice));
    voicePlaying = voicePlaying && voiceSample->IsPlaying();
    if (voicePlaying) return;
    const int32_t voiceVolume = SystemSetting_Live().Byte(kSetVoiceVolume);
    // An idle sample starts when the cursor has just arrived or the volume has just changed. A
    // change from 25 to 26 while it plays does not restart it, then or afterwards, since Update
    // has moved lastVoiceVolume on to 26.
    if (lastCursor != cursor || voiceVolume != lastVoiceVolume) {
        voiceSample->PlayAtVoiceVolume();
        voicePlaying = true;
    }
}

int32_t COptionSound::Update() {
    const int32_t result = UpdateInput();
    if (result != kOptionPageStay) return result;
    WriteSettings();
    StepEffectSample();
    StepVoiceSample();
    // Recorded after StepVoiceSample; any earlier and its comparisons would find no difference.
    lastCursor = cursor;
    lastVoiceVolume = SystemSetting_Live().Byte(kSetVoiceVolume);
    return kOptionPageStay;
}
