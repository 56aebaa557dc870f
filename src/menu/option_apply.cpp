#include "menu/option_apply.h"

#include <cstring>

#include "battle/records/game_settings.h"
#include "input/pad_config.h"
#include "input/pad_input.h"
#include "menu/system_setting_record.h"
#include "replay/save/save_record_rules.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_output.h"
#include "sound/sound_settings.h"
#include "talk/talk_services.h"

namespace {
constexpr int32_t kKeyGuideModes = 3;
constexpr int32_t kIconStyles = 2;
constexpr int32_t kExtraKeysPerPlayer = 2;

int32_t g_keyboardPlayer2 = 0;

int32_t InRangeOrZero(int32_t value, int32_t count) { return value >= 0 && value < count ? value : 0; }

void ApplyRuleOptions(const SystemSettingRecord& record) {
    CSaveData_GameSetting& rules = g_GameSetting;
    const int32_t level = record.Byte(kSetCpuLevel);
    rules.level = level > 0 ? level - 1 : 0;
    rules.rounds = record.Byte(kSetArcadeRounds);
    rules.vsRounds = record.Byte(kSetVersusRounds);
    rules.timeKind = record.Byte(kSetArcadeTime);
}

// The talk player follows the message options; in a headless run nobody
// reads along, and its pages keep going on by themselves.
void ApplyTalkOptions() {
    TalkMessageOptions& talk = g_TalkMessageOptions;
    if (!talk.unattended) talk.autoSetting = g_SystemSave.talkOptionA;
    talk.speed = g_SystemSave.talkOptionB;
}

// The sound setting record is rebuilt from the options each time, so a
// damaged one never outlives the next apply.
void ApplyVolumes(const SystemSettingRecord& record) {
    constexpr SaveRecordId id = kSaveRecordSoundSetting;
    SoundSetting_RepairRecord(true);
    SaveRecord_SetWord(id, kSoundSettingMaster, g_SystemSave.image[kSysMasterVolume]);
    SaveRecord_SetWord(id, kSoundSettingMusic, record.Byte(kSetBgmVolume));
    SaveRecord_SetWord(id, kSoundSettingGroups, record.Byte(kSetSeVolume));
    SaveRecord_SetWord(id, kSoundSettingGroups + 4, record.Byte(kSetVoiceVolume));
    SaveRecord_Publish(id);
    SoundSetting_ApplyBgmVolume();
    // Re-applying the effect volumes walks every loaded element; each frame
    // of the options it is done only when a volume changed (elements loaded
    // later take their type's volume as they load).
    const SoundSettingRecord& sound = SoundSetting_Get();
    const CSoundEffect_Manager& effects = SoundEffect_GetManager();
    if (effects.typeVolume[SeVolumeType_Effect] != SoundSetting_LinearVolume(sound.se, sound.master) ||
        effects.typeVolume[SeVolumeType_Voice] != SoundSetting_LinearVolume(sound.voice, sound.master))
        SoundSetting_ApplySeVolume();
}
}  // namespace

KeyGuideSettings Option_KeyGuideSettings() {
    const SystemSettingRecord record = SystemSetting_Live();
    KeyGuideSettings settings;
    for (int32_t player = 0; player < 2; ++player)
        std::memcpy(settings.configurations[player], record.MenuKeys(player), kKeyGuideConfigBytes);
    settings.twoPlayerKeyboard = uint8_t(g_keyboardPlayer2);
    settings.keyGuideMode = InRangeOrZero(record.Word(kSetKeyGuideMode), kKeyGuideModes);
    settings.glyphKind = InRangeOrZero(record.Word(kSetButtonIconStyle), kIconStyles);
    return settings;
}

const uint8_t* Option_PlayKeyRows() {
    static uint8_t rows[2 * kKeyGuideConfigBytes];
    const SystemSettingRecord record = SystemSetting_Live();
    const uint8_t* extra = g_SystemSave.image.data() + kSysOptionWord;
    for (int32_t player = 0; player < 2; ++player) {
        uint8_t* row = rows + kKeyGuideConfigBytes * player;
        std::memcpy(row, record.BattleKeys(player), kSettingBattleKeyBytes);
        std::memcpy(row + kSettingBattleKeyBytes, extra + kExtraKeysPerPlayer * player, kExtraKeysPerPlayer);
    }
    return rows;
}

void Option_ApplyDemoSound() {
    DemoSound = SaveRecord_Word(kSaveRecordGameSetting, kGameSettingOnOff) != 0 ? 1 : 0;
    SoundEffect_ApplyDemoMute();
}

void Option_ApplySettings() {
    const SystemSettingRecord record = SystemSetting_Live();
    Option_ApplyDemoSound();
    ApplyRuleOptions(record);
    ApplyVolumes(record);
    ApplyTalkOptions();
    PadConfig_ApplySettings();
    g_KeyGuideSettings = Option_KeyGuideSettings();
    // The keyboard playing player 2 makes pad slot 1 present, so character
    // select and the battle take a second player with one keyboard alone.
    const int32_t keyboardPlayer2 = record.Word(kSetKeyboardPlayer2);
    if (keyboardPlayer2 == 0 || keyboardPlayer2 == 1) g_keyboardPlayer2 = keyboardPlayer2;
    PadInput_SetKeyboardPads(keyboardPlayer2);
}

int32_t Option_KeyboardPlayer2() { return g_keyboardPlayer2; }

void Option_MarkSettingsChanged() { g_SystemSave.dirty = true; }
