/*
 * Draws a settings page from two tables, one giving each row's place and label, the other saying
 * where its value lives and how it may change. Each frame shows the information column and the
 * rows first, then applies the pad input, so a change appears on the next frame. Game and extra
 * values are edited in their save records and sound percentages in the live sound record. Files
 * are written apart from that, through WriteRecords. Entry has to gather the battle's settings
 * into the game record before the first row is drawn.
 */
#include "menu/testmode/settings_test_screen.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

#include "chara/motion/vector_table.h"
#include "battle/records/battle_info.h"
#include "boot/mode_start.h"
#include "boot/scene_requests.h"
#include "files/lang_path.h"
#include "gfx/debug_text.h"
#include "gfx/draw_list.h"
#include "gfx/screen_target.h"
#include "input/pad_state.h"
#include "menu/option_apply.h"
#include "replay/save/save_data_services.h"
#include "replay/save/save_record_rules.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "shell/hook_call.h"
#include "shell/play_time.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sound/bgm_player.h"
#include "sound/bgm_table.h"
#include "sound/sound_effect_element.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_settings.h"

// A row index into kSettingsTestItems, not a SettingsTestType. The input code indexes the table
// with it unchecked, so it must stay within 0 to 19.
int32_t settingsTestCursor = 0;
int32_t BgmTestNumber = 0;

namespace {

struct SettingsTestItem {
    // Steps are added to the position of the row before, so changing one moves each row below it.
    // Difficulty stands at y 88, CharaSelectTime at 178, and MasterVolume's 24 puts it at 202.
    int32_t xStep;
    int32_t yStep;
    int32_t type;
    const char* label;
};

const SettingsTestItem kSettingsTestItems[] = {
    {48, 88, kTestDifficulty, "Difficulty"},
    {0, 18, kTestDamageLevel, "DamageLevel"},
    {0, 18, kTestWinCount, "WinCount"},
    {0, 18, kTestWinCountVs, "WinCountVS"},
    {0, 18, kTestTimeSpeed, "TimeSpeed"},
    {0, 18, kTestCharaSelectTime, "CharaSelectTime"},
    {0, 24, kTestMasterVolume, "MasterVolume"},
    {0, 24, kTestBgmVolume, "BgmVolume"},
    {0, 18, kTestSeVolume, "SeVolume"},
    {0, 18, kTestVoiceVolume, "VoiceVolume"},
    {0, 24, kTestVsModeType, "VS MODE TYPE"},
    {0, 18, kTestDemoSound, "DemoSound"},
    {0, 24, kTestAcStartTime, "AcTraining Start Time"},
    {0, 18, kTestAcTimeBonus, "AcTraining Time Bonus"},
    {0, 24, kTestGameSpeed, "GameSpeed"},
    {0, 24, kTestScreenFilter, "ScreenFilter"},
    {0, 18, kTestAspectRatio, "Display AspectRatio"},
    {0, 24, kTestBgm, "BGM"},
    {0, 32, kTestDefault, "Default"},
    {0, 28, kTestExit, "Exit"},
};
// DrawRows and the cursor wrap both count with kSettingsTestRows. A longer count would read past
// the table, a shorter one would hide rows.
static_assert(std::size(kSettingsTestItems) == kSettingsTestRows);

// Where a type's value lives and how left and right change it.
enum ValueHome : int32_t { kHomeNone, kHomeGame, kHomeExtra, kHomeMaster, kHomeBgm, kHomeSe, kHomeVoice };
// A type without a rule has the value 0 and ignores left and right.
struct ValueRule {
    int32_t type;
    ValueHome home;
    uint32_t offset;  // in the game or extra record
    // Both bounds are inclusive, and stepping stops at them instead of wrapping.
    int32_t low, high, step;
    // Either direction flips the value between 0 and 1; the bounds and step are then not used.
    bool toggles;
};
constexpr uint32_t kExtraFirstValue = 8;
constexpr uint32_t kExtraStartTime = 12;
constexpr uint32_t kExtraTimeBonus = 16;
constexpr uint32_t kGameReservedWord = 48;
constexpr uint32_t kGameGameSpeed = 52;
constexpr uint32_t kGameScreenFilter = 56;
constexpr uint32_t kGameAspectRatio = 60;
// Counts from 1, like the stored values: 4 picks 600 seconds as start time and 30 seconds as time
// bonus.
constexpr int32_t kAcDefaultIndex = 4;
// The bounds must agree with the name and seconds tables below. The two AcTraining rows begin at 1
// because a stored 0 is taken as not set.
const ValueRule kValueRules[] = {
    {kTestDifficulty, kHomeGame, kGameSettingLevel, 0, 4, 1, false},
    {kTestDamageLevel, kHomeGame, kGameSettingDamageLevel, 0, 4, 1, false},
    {kTestWinCount, kHomeGame, kGameSettingRounds, 1, 3, 1, false},
    {kTestWinCountVs, kHomeGame, kGameSettingVsRounds, 1, 3, 1, false},
    {kTestTimeSpeed, kHomeGame, kGameSettingTimeKind, 0, 4, 1, false},
    {kTestCharaSelectTime, kHomeGame, kGameSettingSelectOption, 0, 5, 1, false},
    {kTestMasterVolume, kHomeMaster, 0, 0, 100, 1, false},
    {kTestBgmVolume, kHomeBgm, 0, 0, 100, 1, false},
    {kTestSeVolume, kHomeSe, 0, 0, 100, 10, false},
    {kTestVoiceVolume, kHomeVoice, 0, 0, 100, 10, false},
    {kTestVsModeType, kHomeGame, kGameSettingVsWinLimit, 0, 5, 1, false},
    {kTestDemoSound, kHomeGame, kGameSettingOnOff, 0, 1, 1, true},
    {kTestAcStartTime, kHomeExtra, kExtraStartTime, 1, 9, 1, false},
    {kTestAcTimeBonus, kHomeExtra, kExtraTimeBonus, 1, 9, 1, false},
    {kTestGameSpeed, kHomeGame, kGameGameSpeed, 0, 4, 1, false},
    {kTestScreenFilter, kHomeGame, kGameScreenFilter, 0, 1, 1, true},
    {kTestAspectRatio, kHomeGame, kGameAspectRatio, 0, 7, 1, false},
};

// Null for the BGM, Default and Exit rows, and for the -1 DrawRows gives when no row matches the
// cursor.
const ValueRule* RuleOf(int32_t type) {
    for (const ValueRule& rule : kValueRules)
        if (rule.type == type) return &rule;
    return nullptr;
}

// Points into the live sound record, so writing through it changes the percentage but not what is
// being heard. Null tells the callers that the value lives in a save record or nowhere.
int32_t* SoundPercent(ValueHome home) {
    SoundSettingRecord& sound = SoundSetting_Get();
    switch (home) {
    case kHomeMaster: return &sound.master;
    case kHomeBgm: return &sound.bgm;
    case kHomeSe: return &sound.se;
    case kHomeVoice: return &sound.voice;
    default: return nullptr;
    }
}

// The game record's words feed the battle's settings: they follow each
// change, or the next write would gather the old ones back.
void StoreValue(const ValueRule& rule, int32_t value) {
    // Setting the word alone is not enough for a game value: the publish must follow it. Extra and
    // sound values are only stored here.
    if (rule.home == kHomeGame) {
        SaveRecord_SetWord(kSaveRecordGameSetting, rule.offset, value);
        SaveRecord_Publish(kSaveRecordGameSetting);
    } else if (rule.home == kHomeExtra) {
        SaveRecord_SetWord(kSaveRecordGameSettingEx, rule.offset, value);
    } else if (int32_t* percent = SoundPercent(rule.home)) {
        *percent = value;
    }
}

// A negative value gives the first name and one past the end the last: a stored 9 in the eight
// aspect names shows DESKTOP. The count must be at least 1.
const char* Pick(const char* const* names, int32_t count, int32_t value) {
    return names[std::clamp(value, 0, count - 1)];
}

constexpr const char* kTimeSpeedNames[] = {"Infinity", "Slow", "Normal", "Fast", "Fastest"};
constexpr const char* kVsModeNames[] = {"OFF", "1 MATCH(EVENT MODE)", "Limit 3 Win", "Limit 5 Win", "Limit 8 Win",
                                        "Limit 10 Win"};
constexpr const char* kOnOffNames[] = {"OFF", "ON"};
constexpr const char* kAspectNames[] = {"AUTO", "STRETCH", "4:3", "16:9", "16:10", "5:4", "15:9", "DESKTOP"};
// Stored values 1 to 5 select these; 0 stands for no limit and has no entry.
constexpr int32_t kSelectSeconds[] = {15, 20, 30, 40, 60};
constexpr int32_t kAcStartSeconds[] = {240, 360, 480, 600, 720, 900, 1200, 1500, 1800};
constexpr int32_t kAcBonusSeconds[] = {0, 10, 15, 30, 45, 60, 90, 120, 240};

// The format must hold exactly one int conversion. Text beyond 31 characters is cut off.
std::string Format(const char* format, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

constexpr int32_t kSeCursor = 152;
constexpr int32_t kSeSample = 2;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int32_t kInfoLayer = 3;
constexpr int32_t kRowLayer = 10;
// Added to each text layer, giving 259 for the information column and 266 for the rows, well above
// the layers 0, 1 and 4 of the rectangles.
constexpr int32_t kDebugFontLayerBase = 256;
constexpr int32_t kInfoX = 650;
constexpr int32_t kValueColumn = 300;

void PlaySe(int32_t element) { SoundEffect_GetManager().Play("normal_se", element); }

void DrawText(int32_t x, int32_t y, const char* text, int32_t layer) {
    DebugText_Draw(nullptr, x, y, text, 1.0f, 1.0f, kWhite, layer + kDebugFontLayerBase);
}

// Reads the percentages from the sound record, so a new value must be stored before this is
// called.
void ApplyBgmVolume() {
    const SoundSettingRecord& sound = SoundSetting_Get();
    Bgm_SetVolume(SoundSetting_LinearVolume(sound.bgm, sound.master), 10000);
}

// The system save carries copies of these records and replaces them at the
// next start: marked changed, it is written with them by the next scene's
// auto-save, or what was saved here would come back at its old values.
void WriteRecords(std::initializer_list<SaveRecordId> ids) {
    for (SaveRecordId id : ids) SaveRecord_Write(id);
    g_SystemSave.dirty = true;
}

// Steps from the stored value and clamps the result: a sound effect volume of 95 goes right to
// 100, not 105. At a bound the value is still stored again and the cursor sound still plays.
void ChangeValue(int32_t type, int32_t direction) {
    const ValueRule* rule = RuleOf(type);
    if (!rule) return;
    const int32_t old = SettingsTest_Value(type);
    const int32_t value = rule->toggles ? (old == 0 ? 1 : 0)
                                        : std::clamp(old + direction * rule->step, rule->low, rule->high);
    // The new category volume is set before either sound plays, so the player hears the sample at
    // the level just chosen. It is worked out from the new value directly, as the record still
    // holds the old one.
    if (rule->home == kHomeSe || rule->home == kHomeVoice) {
        const SeVolumePair pair{rule->home == kHomeSe ? SeVolumeType_Effect : SeVolumeType_Voice,
                                SoundSetting_LinearVolume(value, SoundSetting_Get().master)};
        SoundEffect_SetCategoryVolumes(&pair, 1);
        PlaySe(kSeCursor);
        StoreValue(*rule, value);
        PlaySe(kSeSample);
        return;
    }
    StoreValue(*rule, value);
    if (rule->home == kHomeBgm) ApplyBgmVolume();
    if (type == kTestDemoSound) Option_ApplyDemoSound();
    PlaySe(kSeCursor);
    // These two rows write at once, so a later cancel does not keep them out of the files. The
    // whole records are written, so earlier edits to other game and extra rows go with them.
    if (type == kTestScreenFilter || type == kTestAspectRatio)
        WriteRecords({kSaveRecordGameSetting, kSaveRecordGameSettingEx});
}

// The indexes read differently on screen: difficulty 2 shows as 3, time speed 2 as Normal, and
// character select time 4 as 40 seconds.
void ResetValues() {
    for (const uint32_t offset : {kGameSettingLevel, kGameSettingRounds, kGameSettingVsRounds, kGameSettingTimeKind,
                                  kGameSettingDamageLevel})
        SaveRecord_SetWord(kSaveRecordGameSetting, offset, 2);
    SaveRecord_SetWord(kSaveRecordGameSetting, kGameSettingSelectOption, 4);
    SaveRecord_SetWord(kSaveRecordGameSetting, kGameSettingOnOff, 1);
    // The casts give the braced list a single element type, which the loop needs. The unlock mask
    // is among these words, so a reset also clears the SECRET number to zero.
    for (const uint32_t offset : {uint32_t(kGameSettingVsWinLimit), kGameReservedWord, kGameGameSpeed, kGameScreenFilter,
                                  kGameAspectRatio, uint32_t(kGameSettingUnlockMask)})
        SaveRecord_SetWord(kSaveRecordGameSetting, offset, 0);
    SaveRecord_Publish(kSaveRecordGameSetting);
    SaveRecord_SetWord(kSaveRecordGameSettingEx, kExtraFirstValue, 1);
    SaveRecord_SetWord(kSaveRecordGameSettingEx, kExtraStartTime, kAcDefaultIndex);
    SaveRecord_SetWord(kSaveRecordGameSettingEx, kExtraTimeBonus, kAcDefaultIndex);
    SoundSetting_RepairRecord(true);
    SaveRecord_Publish(kSaveRecordSoundSetting);
    WriteRecords({kSaveRecordGameSetting, kSaveRecordGameSettingEx, kSaveRecordSoundSetting});
    // The volumes and the demo sound are applied last, because they have to follow the values just
    // put back.
    ApplyBgmVolume();
    SoundSetting_ApplySeVolume();
    Option_ApplyDemoSound();
}

// The records are written before the two battle loads, and the leave code is handed up for the
// scene step to act on.
int32_t Exit() {
    WriteRecords({kSaveRecordGameSetting, kSaveRecordGameSettingEx, kSaveRecordSoundSetting});
    BtlVector_LoadTable();
    BtlInfo_Load();
    return kSettingsTestLeave;
}

// Rows with their values; answers the cursor row's type.
int32_t DrawRows() {
    // The position is a running sum, so the rows must be visited in table order and none skipped.
    int32_t x = 0, y = 0, cursorType = -1;
    for (int32_t row = 0; row < kSettingsTestRows; ++row) {
        const SettingsTestItem& item = kSettingsTestItems[row];
        x += item.xStep;
        y += item.yStep;
        if (row == settingsTestCursor) cursorType = item.type;
        DrawText(x, y, item.label, kRowLayer);
        if (row == settingsTestCursor) DrawList_AddSolidRect(nullptr, 0, y + 16, 640, 2, 0xFFEBEBEBu, 1, 1);
        const std::string value = SettingsTest_ValueText(item.type);
        // Empty text means a volume or an action row. The range test that picks out the volumes
        // relies on the four volume types having consecutive numbers, 7 to 10.
        if (!value.empty()) DrawText(x + kValueColumn, y, value.c_str(), kRowLayer);
        else if (item.type >= kTestMasterVolume && item.type <= kTestVoiceVolume)
            SettingsTest_DrawVolumeBar(x + kValueColumn, y, SettingsTest_Value(item.type));
    }
    return cursorType;
}

// Hours are not wrapped into days: 3725 seconds print as 0001h 02m 05s. The unsigned cast matches
// the format, so a negative total would show as a huge one.
void DrawDuration(int32_t y, const char* label, int32_t seconds) {
    const uint32_t s = uint32_t(seconds);
    char text[96];
    std::snprintf(text, sizeof text, "%s: %04uh %02um %02us", label, s / 3600, s / 60 % 60, s % 60);
    DrawText(kInfoX, y, text, kInfoLayer);
}

void DrawCount(int32_t y, const char* label, int32_t count) {
    char text[64];
    std::snprintf(text, sizeof text, "%s: %0u", label, uint32_t(count));
    DrawText(kInfoX, y, text, kInfoLayer);
}

// Expects the full year and a month counted from 1; the caller converts where its source counts
// otherwise.
void DrawClock(int32_t y, const char* label, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
               int32_t second) {
    char text[96];
    std::snprintf(text, sizeof text, "%s: %04u/%02u/%02u %02u:%02u:%02u", label, uint32_t(year), uint32_t(month),
                  uint32_t(day), uint32_t(hour), uint32_t(minute), uint32_t(second));
    DrawText(kInfoX, y, text, kInfoLayer);
}

int32_t SettingsTest_SceneStep() {
    if (g_SceneEntered != kEnteredNone) {
        settingsTestCursor = 0;
        // The rows show the record: the battle's live settings go into it first.
        SaveRecord_Gather(kSaveRecordGameSetting);
        // Cleared so that the setup runs once per visit; left set, it would put the cursor back to
        // the top every frame.
        g_SceneEntered = kEnteredNone;
    }
    const int32_t result = SceneProc_SettingsTest();
    // Tested before the screen's own result, so when this check takes over, no second request for
    // the title is made.
    if (SceneProc_ReturnToTitleCheck()) return 1;
    if (result == kSettingsTestLeave) SceneReq_Title(kEnteredJust);
    return 1;
}
}  // namespace

// Reading can change the record: an extra value of 0 is replaced in memory by the default index,
// and merely drawing the row is enough for that. No file is written here.
int32_t SettingsTest_Value(int32_t type) {
    const ValueRule* rule = RuleOf(type);
    if (!rule) return 0;
    if (const int32_t* percent = SoundPercent(rule->home)) return *percent;
    if (rule->home == kHomeGame) return SaveRecord_Word(kSaveRecordGameSetting, rule->offset);
    int32_t value = SaveRecord_Word(kSaveRecordGameSettingEx, rule->offset);
    if (value == 0) {
        value = kAcDefaultIndex;
        SaveRecord_SetWord(kSaveRecordGameSettingEx, rule->offset, value);
    }
    return value;
}

std::string SettingsTest_ValueText(int32_t type) {
    const int32_t v = SettingsTest_Value(type);
    switch (type) {
    case kTestDifficulty:
    case kTestDamageLevel:
    // Stored 0 to 4 is shown as 1 to 5.
    case kTestGameSpeed: return Format("%d", std::clamp(v, 0, 4) + 1);
    case kTestWinCount:
    case kTestWinCountVs: return Format("%d", std::clamp(v, 0, 3));
    case kTestTimeSpeed: return Pick(kTimeSpeedNames, int32_t(std::size(kTimeSpeedNames)), v);
    case kTestCharaSelectTime:
        // Values count from 1, so 4 reads entry 3, 40 seconds; anything above 5 shows the last
        // entry, 60.
        return v <= 0 ? "Infinity" : Format("%d", kSelectSeconds[std::min(v, int32_t(std::size(kSelectSeconds))) - 1]);
    case kTestVsModeType: return Pick(kVsModeNames, int32_t(std::size(kVsModeNames)), v);
    case kTestDemoSound:
    case kTestScreenFilter: return Pick(kOnOffNames, 2, v);
    case kTestAspectRatio: return Pick(kAspectNames, int32_t(std::size(kAspectNames)), v);
    // The clamp to 1 to 9 comes before the subtraction, which keeps the index within the nine
    // entries.
    case kTestAcStartTime: return Format("%d sec.", kAcStartSeconds[std::clamp(v, 1, 9) - 1]);
    case kTestAcTimeBonus: return Format("%d sec.", kAcBonusSeconds[std::clamp(v, 1, 9) - 1]);
    case kTestBgm: {
        const char* name = Bgm_GetFileName(BgmTestNumber);
        char text[96];
        // A number without a file name still shows, with nothing after it.
        std::snprintf(text, sizeof text, "No.%02d  %s", BgmTestNumber, name ? name : "");
        return text;
    }
    default: return {};
    }
}

// 100 percent is 256 pixels wide, so 50 gives 128 and 33 gives 84, rounded down. The black
// rectangle keeps its full width and reaches 2 pixels past a full bar on each side.
void SettingsTest_DrawVolumeBar(int32_t x, int32_t y, int32_t value) {
    const int32_t w = std::clamp(value * 256 / 100, 0, 256);
    DrawList_AddSolidRect(nullptr, x, y + 4, w, 8, 0xFFFFFF00u, 4, 1);
    DrawList_AddSolidRect(nullptr, x - 2, y + 2, 260, 12, 0xFF000000u, 4, 1);
}

void SettingsTest_DrawInfo() {
    if (g_SysTime.Update()) {
        const CSysTimeAccess& t = g_SysTime;
        DrawClock(100, "SYSTEM TIME   ", t.year, t.month, t.day, t.hour, t.minute, t.second);
    } else {
        DrawText(kInfoX, 100, "GetTime Error !!!", kInfoLayer);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The tm structure counts years from 1900 and months from 0, hence the two additions. If the
    // conversion fails, this line is left out.
    if (localtime_r(&now, &local))
        DrawClock(82, "WINDOWS TIME   ", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
    const PlayTimeStatistics* stats = Hook_Ask(g_PlayTimeSaveHooks.record, static_cast<PlayTimeStatistics*>(nullptr));
    // With no statistics to be had, a zeroed set stands in and the five lines still show.
    const PlayTimeStatistics play = stats ? *stats : PlayTimeStatistics{};
    DrawDuration(118, "TOTAL TIME    ", play.totalTime);
    DrawCount(136, "PLAY COUNT    ", play.playCount);
    DrawDuration(154, "PLAY TIME     ", play.playTime);
    DrawCount(172, "PLAY VS COUNT ", play.vsCount);
    DrawDuration(190, "PLAY VS TIME  ", play.vsTime);
}

int32_t SceneProc_SettingsTest() {
    SettingsTest_DrawInfo();
    char secret[32];
    std::snprintf(secret, sizeof secret, "SECRET : %08X",
                  uint32_t(SaveRecord_Word(kSaveRecordGameSetting, kGameSettingUnlockMask)));
    DrawText(kInfoX, 220, secret, kInfoLayer);
    PadState view;
    PadState_GetAnyPad(view);
    // Taken before the cursor moves: if up or down and decide arrive in one frame, decide acts on
    // the row that was drawn as selected.
    const int32_t type = DrawRows();
    int32_t result = 0;
    // Directions are numbered as on a numeric keypad: 4 left, 6 right, 8 up, 2 down. A new left or
    // right leaves decide and cancel unread for that frame.
    const int32_t direction = view.dir.newDir;
    if (direction == 6 || direction == 4) {
        ChangeValue(type, direction == 6 ? 1 : -1);
    } else {
        if (direction == 8 || direction == 2) {
            settingsTestCursor += direction == 8 ? -1 : 1;
            // Up from row 0 goes to row 19 and down from row 19 to row 0. The wrap must come
            // before the table lookup below, which would otherwise read outside the table.
            if (settingsTestCursor < 0) settingsTestCursor = kSettingsTestRows - 1;
            if (settingsTestCursor >= kSettingsTestRows) settingsTestCursor = 0;
            PlaySe(kSeCursor);
            if (kSettingsTestItems[settingsTestCursor].type == kTestSeVolume) PlaySe(kSeSample);
        }
        if (PadState_CheckDecide(view, kPadTestPressed)) {
            if (type == kTestDefault) ResetValues();
            else if (type == kTestExit) result = Exit();
        } else if (PadState_CheckCancel(view, kPadTestPressed)) {
            // Nothing is written or undone here, so edits not yet saved stay in the records in
            // memory.
            result = kSettingsTestLeave;
        }
    }
    // Layer 0 keeps this full-screen fill behind the rows although it is added last.
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenTargetWidth, kScreenTargetHeight, 0xFF003C3Cu, 0, 1);
    return result;
}

void SettingsTest_Register() { SceneProc_Register(kSceneTestScreen, SettingsTest_SceneStep); }
