// The game settings record: its factory bytes, the save's reset taking them,
// and what Option_ApplySettings makes of a record (rules, volumes, pad maps,
// the keyboard's second player), damaged records among them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/records/game_settings.h"
#include "input/input_services.h"
#include "input/pad_config.h"
#include "input/pad_input.h"
#include "menu/menu_shell_hooks.h"
#include "menu/option_apply.h"
#include "menu/system_setting_record.h"
#include "replay/save/save_record_rules.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "sound/bgm_player.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_output.h"
#include "sound/sound_settings.h"

namespace {

// Spells the factory record out as literal bytes, so a change to the defaults in the program fails
// the comparison instead of being followed. The pieces are appended in record order and their
// lengths fix the offsets: 19 leading bytes, 4 pad rows of 12 (to 67), two key rows of 14 (to 95)
// and two of 16 (to 127).
std::vector<uint8_t> GoldenDefaults() {
    std::vector<uint8_t> bytes = {0x01, 0x01, 0x00, 0x00, 0x01, 0x01, 0x03, 0x02, 0x02, 0x02,
                                  0x02, 0x00, 0x00, 0x02, 0x19, 0x19, 0x19, 0x01, 0x00};
    // All four pads start with the same row; 0xFF in it marks an entry with no assignment, which
    // the pad map shows as -1.
    for (int pad = 0; pad < 4; ++pad)
        bytes.insert(bytes.end(), {0x00, 0x01, 0x02, 0x03, 0x06, 0x05, 0x04, 0x07, 0xFF, 0x09, 0x0A, 0x0B});
    bytes.insert(bytes.end(), {0x57, 0x44, 0x53, 0x41, 0x55, 0x49, 0x4B, 0x4A, 0, 0, 0, 0, 0, 0});
    bytes.insert(bytes.end(), {0x26, 0x27, 0x28, 0x25, 0x64, 0x65, 0x66, 0x61, 0, 0, 0, 0, 0, 0});
    bytes.insert(bytes.end(), {0x57, 0x44, 0x53, 0x41, 0x4B, 0x4A, 0x55, 0x49, 0x4C, 0x4F, 0x0D, 0x08, 0xBB, 0x50, 0, 0});
    bytes.insert(bytes.end(), {0x26, 0x27, 0x28, 0x25, 0x66, 0x61, 0x64, 0x65, 0x62, 0x63, 0x67, 0x69, 0x60, 0x6E, 0, 0});
    // Everything from offset 127 on is zero by default, beginning with the key guide mode word.
    bytes.resize(kSettingRecordBytes, 0);
    return bytes;
}

// Puts the save and the game settings back to their defaults before each test. The tests then
// write into the live settings bytes and mostly call Option_ApplySettings to see what the rest of
// the program receives.
class SettingRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        Menu_InstallSettingServices();
        SaveDataFiles_Reset();
        SystemSave_Reset();
        g_GameSetting = CSaveData_GameSetting{};
    }
    // Returns a copy, so a snapshot taken before a call can be compared with the live bytes after
    // it.
    static std::vector<uint8_t> Live() {
        const uint8_t* bytes = SystemSave_Settings();
        return {bytes, bytes + kSettingRecordBytes};
    }
};

TEST_F(SettingRecordTest, TheSaveResetTakesTheFactoryBytes) {
    EXPECT_EQ(Live(), GoldenDefaults());
    uint8_t japanese[kSettingRecordBytes];
    SystemSettingRecord_Defaults(japanese, 0);
    EXPECT_EQ(japanese[kSetLanguage], 0);
    // 12 lies outside the language range 0 to 8, so the stored byte falls back to 0.
    SystemSettingRecord_Defaults(japanese, 12);
    EXPECT_EQ(japanese[kSetLanguage], 0) << "a language past the nine is stored as Japanese";
}

TEST_F(SettingRecordTest, TheSaveWritesBackWhatItReadExceptALanguagePastTheTables) {
    std::vector<uint8_t> image(kSystemSaveBytes);
    // Building from the current state first gives a well-formed image, in which only the settings
    // part is then overwritten.
    SystemSave_Build(image.data());
    // Neighbouring bytes differ and the pattern repeats only after 256 bytes (5, 42, 79, ...), so
    // a byte dropped or moved by one place shows up.
    for (size_t i = 0; i < kSettingRecordBytes; ++i) image[kSystemSettingsOffset + i] = uint8_t(i * 37 + 5);
    // 9 is the first value past the nine languages. It is the only byte expected to change; the
    // others come back as they were, even where the pattern makes no sensible setting.
    image[kSystemSettingsOffset + kSetLanguage] = 9;
    ASSERT_TRUE(SystemSave_Apply(image.data(), image.size()));
    std::vector<uint8_t> again(kSystemSaveBytes);
    SystemSave_Build(again.data());
    for (size_t i = 0; i < kSettingRecordBytes; ++i)
        EXPECT_EQ(again[kSystemSettingsOffset + i], i == size_t(kSetLanguage) ? 0 : uint8_t(i * 37 + 5)) << i;
    const SystemSettingRecord record = SystemSetting_Live();
    // The word starts at the odd offset 127 and is stored low byte first. The pattern gives 0x60,
    // 0x85, 0xAA, 0xCF there, so the word is 0xCFAA8560, which also covers the sign bit.
    EXPECT_EQ(record.Word(kSetKeyGuideMode), int32_t(Live()[127] | Live()[128] << 8 | Live()[129] << 16 | Live()[130] << 24));
}

TEST_F(SettingRecordTest, AShortSaveImageChangesNothing) {
    const std::vector<uint8_t> before = Live();
    // One byte too short. The filler 0x7F appears nowhere in the defaults, so even a partial copy
    // into the settings would be noticed.
    std::vector<uint8_t> image(kSystemSaveBytes - 1, 0x7F);
    EXPECT_FALSE(SystemSave_Apply(image.data(), image.size()));
    EXPECT_EQ(Live(), before);
}

TEST_F(SettingRecordTest, VolumesFollowTheMasterVolume) {
    struct Case {
        uint8_t master, percent;
        int32_t volume;
    } cases[] = {{100, 25, 2500}, {50, 25, 1200}, {0, 100, 0}, {0, 25, 0}, {100, 100, 10000}, {100, 255, 10000}};
    // The volume is master times percent in whole percents, then times 100: 50 x 25 gives 12.5,
    // cut to 12, hence 1200 and not 1250. A percent of 255 ends at the ceiling of 10000.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.master) << " x " << int(c.percent));
        g_SystemSave.image[kSysMasterVolume] = c.master;
        SystemSave_Settings()[kSetBgmVolume] = c.percent;
        SystemSave_Settings()[kSetSeVolume] = c.percent;
        SystemSave_Settings()[kSetVoiceVolume] = c.percent;
        Option_ApplySettings();
        EXPECT_EQ(Bgm_GetVolume(), c.volume);
        EXPECT_EQ(SoundEffect_GetManager().typeVolume[SeVolumeType_Effect], c.volume);
        EXPECT_EQ(SoundEffect_GetManager().typeVolume[SeVolumeType_Voice], c.volume);
        EXPECT_EQ(SaveRecord_Word(kSaveRecordSoundSetting, kSoundSettingMaster), c.master);
        EXPECT_EQ(SaveRecord_Word(kSaveRecordSoundSetting, kSoundSettingGroups + 8), 80) << "other groups repaired";
    }
}

// The game-setting record's DemoSound option decides whether the title and
// the attract demo are heard: sound effects muted there only while it is
// off, and the game's own scenes heard either way.
TEST_F(SettingRecordTest, TheDemoSoundOptionDecidesWhetherTheTitleIsHeard) {
    const struct {
        int32_t stored;
        int32_t demoScene;
        bool heard;
    } cases[] = {{1, 1, true}, {0, 1, false}, {0, 0, true}, {5, 1, true}};
    // Only a stored 0 with the demo scene flag set silences the output; the damaged value 5 counts
    // as on.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "DemoSound " << c.stored << ", demo scene " << c.demoScene);
        SaveRecord_SetWord(kSaveRecordGameSetting, kGameSettingOnOff, c.stored);
        Sound_SetDemoSceneFlag(c.demoScene);
        Option_ApplySettings();
        EXPECT_EQ(Sound_IsOutputAllowed(), c.heard);
        EXPECT_EQ(SoundEffect_GetManager().muted, c.heard ? 0 : 1);
    }
    // These globals outlive the test. With the demo scene flag at 0, the closing DemoSound = 0
    // leaves no mute behind for later tests.
    Sound_SetDemoSceneFlag(0);
    SaveRecord_SetDefaults(kSaveRecordGameSetting);
    Option_ApplySettings();
    EXPECT_EQ(DemoSound, 1) << "on by default";
    DemoSound = 0;
    SoundEffect_ApplyDemoMute();
}

TEST_F(SettingRecordTest, RuleOptionsTakeTheLevelLessOne) {
    // A stored 0 stays 0 instead of becoming -1; 3 becomes 2. Rounds and time are taken over
    // without the subtraction.
    for (const auto& [stored, level] : std::vector<std::pair<uint8_t, int32_t>>{{0, 0}, {1, 0}, {3, 2}, {5, 4}}) {
        SystemSave_Settings()[kSetCpuLevel] = stored;
        SystemSave_Settings()[kSetArcadeRounds] = 3;
        SystemSave_Settings()[kSetVersusRounds] = 1;
        SystemSave_Settings()[kSetArcadeTime] = 4;
        Option_ApplySettings();
        EXPECT_EQ(g_GameSetting.level, level) << int(stored);
        EXPECT_EQ(g_GameSetting.rounds, 3);
        EXPECT_EQ(g_GameSetting.vsRounds, 1);
        EXPECT_EQ(g_GameSetting.timeKind, 4);
    }
    // Set after the last apply on purpose: the versus time is read straight from the record and
    // needs no Option_ApplySettings.
    SystemSave_Settings()[kSetVersusTime] = 4;
    EXPECT_EQ(BtlSettings_VersusTimeKind(), 4);
}

TEST_F(SettingRecordTest, PadRowsBecomeTheButtonMaps) {
    SystemSave_Settings()[kSetPadRows + 12 * 2 + 0] = 0xFF;
    SystemSave_Settings()[kSetPadRows + 12 * 2 + 1] = 0x7F;
    // A marker in the field before the map, checked at the end to prove that applying writes the
    // assignments alone.
    for (int pad = 0; pad < 4; ++pad) PadConfig_GetRecord(pad)->lead = 77;
    Option_ApplySettings();
    const PadButtonConfig& pad2 = *PadConfig_GetRecord(2);
    EXPECT_EQ(pad2.assignment[0], -1);
    EXPECT_EQ(PadConfig_GetAssignment(pad2, 1), kUnassigned) << "a damaged entry counts as unassigned";
    EXPECT_EQ(pad2.assignment[4], 6);
    for (int pad = 0; pad < 4; ++pad) {
        // A stored row has only 12 entries, so the map's remaining rows have no source byte and
        // must read as unassigned.
        for (int row = 12; row < kGameButtonRows; ++row) EXPECT_EQ(PadConfig_GetRecord(pad)->assignment[row], -1);
        EXPECT_EQ(PadConfig_GetRecord(pad)->lead, 77) << "the word before the map is left alone";
    }
}

TEST_F(SettingRecordTest, TheKeyboardTakesPlayerTwoOnlyFromAValidWord) {
    SystemSettingRecord record = SystemSetting_Live();
    struct Case {
        int32_t word, expected;
    } cases[] = {{1, 1}, {0, 0}, {1, 1}, {7, 1}, {0, 0}, {-3, 0}};
    // The order matters: an invalid word keeps the last valid choice. 7 follows a 1 and leaves 1,
    // -3 follows a 0 and leaves 0, so a fixed fallback would fail one of them.
    for (const Case& c : cases) {
        record.SetWord(kSetKeyboardPlayer2, c.word);
        Option_ApplySettings();
        EXPECT_EQ(Input_Services().keyboardPlayer2(), c.expected) << c.word;
        // Pad slot 1 is there for the keyboard's second player, slot 0 always.
        EXPECT_EQ(g_PadKeyboardSlots[0], 1) << c.word;
        EXPECT_EQ(g_PadKeyboardSlots[1], c.expected) << c.word;
    }
}

TEST_F(SettingRecordTest, TheKeyGuideReadsDamagedModesAsZero) {
    // The record is a view of the live bytes, so each SetWord is seen by the next read without an
    // apply.
    SystemSettingRecord record = SystemSetting_Live();
    record.SetWord(kSetKeyGuideMode, 7);
    record.SetWord(kSetButtonIconStyle, 1);
    EXPECT_EQ(Option_KeyGuideSettings().keyGuideMode, 0);
    EXPECT_EQ(Option_KeyGuideSettings().glyphKind, 1);
    record.SetWord(kSetKeyGuideMode, 2);
    record.SetWord(kSetButtonIconStyle, 2);
    EXPECT_EQ(Option_KeyGuideSettings().keyGuideMode, 2);
    EXPECT_EQ(Option_KeyGuideSettings().glyphKind, 0);
    const uint8_t* rows = Input_Services().playKeyRows();
    EXPECT_EQ(0, std::memcmp(rows, record.BattleKeys(0), kSettingBattleKeyBytes));
    // The second row of battle keys begins 16 bytes after the first in the block handed to the
    // input code.
    EXPECT_EQ(0, std::memcmp(rows + 16, record.BattleKeys(1), kSettingBattleKeyBytes));
}

TEST_F(SettingRecordTest, ASecondApplyChangesNothing) {
    SystemSave_Settings()[kSetBgmVolume] = 60;
    Option_ApplySettings();
    // Taken after the first apply, which may itself repair the sound record; only the second has
    // to leave everything alone. A volume scaled again from its own result would show here.
    const std::vector<uint8_t> sound(SaveRecord_Block(kSaveRecordSoundSetting),
                                     SaveRecord_Block(kSaveRecordSoundSetting) + SaveRecord_BlockSize(kSaveRecordSoundSetting));
    const int32_t bgm = Bgm_GetVolume();
    const std::vector<uint8_t> record = Live();
    Option_ApplySettings();
    EXPECT_EQ(Bgm_GetVolume(), bgm);
    EXPECT_EQ(Live(), record);
    EXPECT_EQ(std::vector<uint8_t>(SaveRecord_Block(kSaveRecordSoundSetting),
                                   SaveRecord_Block(kSaveRecordSoundSetting) + SaveRecord_BlockSize(kSaveRecordSoundSetting)),
              sound);
}

}  // namespace
