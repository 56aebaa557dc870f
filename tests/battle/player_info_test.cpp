// Who is playing: the record and time texts, the rank classes and their
// colours, the rank thresholds file and the system voice's choice.
#include <gtest/gtest.h>

#include <string>

#include "battle/hud/rank_text.h"
#include "battle/records/system_voice.h"
#include "chara/state/battle_flow_state.h"
#include "scene/sys_string.h"
#include "script/script_test_support.h"
#include "sound/se_list_script.h"

namespace {

// Sixty frames make a second. 3661 frames are one minute, one second and one frame, and that frame
// is 1 * 100 / 60 = 1 hundredth. The remaining time rounds up to whole seconds instead, so the
// same 3661 frames read 01:02, and a single frame still shows 00:01.
TEST(PlayerInfoTexts, TimeSplitsPacksAndShowsTheTimeLeft) {
    struct Case {
        int32_t frames;
        int32_t minutes, seconds, hundredths;
        // One byte each for minutes, seconds and hundredths, from the high end down. Zero frames
        // pack as the limit 99:59:99, while a negative time packs as 0. For 360001 frames the
        // parts stop at that limit, but the text does not and reads 100:01.
        int32_t packed;
        const char* left;
    } const cases[] = {
        {3661, 1, 1, 1, 0x010101, "Time 01:02"},
        {360001, 99, 59, 99, 0x633B63, "Time 100:01"},
        {0, 0, 0, 0, 0x633B63, "Time 00:00"},
        {1, 0, 0, 1, 0x000001, "Time 00:01"},
        {59, 0, 0, 98, 0x000062, "Time 00:01"},
        {-30, 0, 0, 0, 0, "Time 00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const BtlTimeParts parts = BtlTime_SplitFrames(c.frames);
        EXPECT_EQ(parts.minutes, c.minutes);
        EXPECT_EQ(parts.seconds, c.seconds);
        EXPECT_EQ(parts.hundredths, c.hundredths);
        EXPECT_EQ(BtlTime_Pack(c.frames), c.packed);
        EXPECT_EQ(BtlTime_FormatRemaining(c.frames), c.left);
    }
    // Each byte holds 127 here, beyond what its part allows, so unpacking has to limit the three
    // separately.
    const BtlTimeParts limited = BtlTime_Unpack(0x7F7F7F);
    EXPECT_EQ(limited.minutes, 99);
    EXPECT_EQ(limited.seconds, 59);
    EXPECT_EQ(limited.hundredths, 99);
}

TEST(PlayerInfoTexts, RecordTextWithItsRatio) {
    const TempFolder temp("talvorin-rank-text");
    // The words and brackets of the text come from entries 101 to 105 of this file, so the
    // expected strings below depend on it.
    const std::string path = temp.Write("sysstring.ini",
                                        "[SysString]\r\nNum = 110\r\n101 = Matches\r\n102 = Wins\r\n103 = Ratio\r\n"
                                        "104 = (\r\n105 = %)\r\n")
                                 .string();
    ASSERT_EQ(SysString_Load(path.c_str()), 1);
    struct Case {
        int32_t matches, wins;
        const char* text;
    } const cases[] = {
        {10, 7, "10 Matches 7 Wins(Ratio 70.0%)"},
        {0, 0, "0 Matches 0 Wins(Ratio 0.0%)"},
        {3, 3, "3 Matches 3 Wins(Ratio 100.0%)"},
        {3, 1, "3 Matches 1 Wins(Ratio 33.3%)"},
        {5, kRankWinsHidden, "5 Matches"},
        {-1, 0, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BtlRankText_Format(c.matches, c.wins), c.text) << c.matches << "/" << c.wins;
    SysString_Load("/nonexistent/sysstring.ini");
}

TEST(PlayerInfoTexts, RankClassesAndTheirColours) {
    struct ColourCase {
        int32_t rankClass;
        uint32_t colour;
    } const colours[] = {{0, 0x80123456u}, {1, 0x80C896FFu}, {5, 0x805096FFu},  {6, 0x80FF5050u},
                         {15, 0x80E18C00u}, {20, 0x80E1E100u}, {21, 0x80123456u}};
    // Classes 1 to 20 have colours of their own. Classes 0 and 21 lie just outside and give back
    // the colour that was passed in.
    for (const ColourCase& c : colours) EXPECT_EQ(BtlRankText_Color(c.rankClass, 0x80123456u), c.colour) << c.rankClass;
    // The class is the number of limits met, and equal counts as met. A score of 700 reaches 700,
    // 500, 300 and 100, so class 4. For times lower is better: 2400 is within 2400 and 3000, so
    // class 2. A time of 0 means no class and not the best one.
    const int32_t scores[5] = {900, 700, 500, 300, 100};
    const int32_t times[5] = {600, 1200, 1800, 2400, 3000};
    struct ClassCase {
        int32_t value, byScore, byTime;
    } const classes[] = {{1000, 5, 4}, {700, 4, 4}, {99, 0, 5}, {0, 0, 0}, {2400, 5, 2}, {5000, 5, 0}};
    for (const ClassCase& c : classes) {
        EXPECT_EQ(BtlRankText_ClassOf(scores, c.value), c.byScore) << c.value;
        EXPECT_EQ(BtlRankText_ClassOfTime(times, c.value), c.byTime) << c.value;
    }
}

// Puts back the voice services and the mode record, which the voice test writes to, before the
// base fixture takes down the game folder.
class PlayerInfoFiles : public ScriptHostTest {
protected:
    void TearDown() override {
        BtlSysVoice_SetServices(BtlSysVoiceServices{});
        g_BtlModeInfo = BtlModeInfo{};
        ScriptHostTest::TearDown();
    }
};

// A row that is missing, cut short or not a number reads as 0, so a bad line does not shift the
// rows after it.
TEST_F(PlayerInfoFiles, ThresholdsReadTheSecondCellOfTwentyRows) {
    WriteGameFile(kRankThresholdPath, "a,900\r\nb,700\r\nc\r\nd,x\r\ne,-5\r\n");
    ASSERT_TRUE(BtlRankText_LoadThresholds());
    const int32_t* t = BtlRankText_Thresholds();
    EXPECT_EQ(t[0], 900);
    EXPECT_EQ(t[1], 700);
    EXPECT_EQ(t[2], 0) << "a missing cell";
    EXPECT_EQ(t[3], 0) << "no number";
    EXPECT_EQ(t[4], -5);
    EXPECT_EQ(t[19], 0) << "a missing row";
    std::filesystem::remove(root / "game" / kRankThresholdPath);
    // The listings are forgotten after the removal, so that the second load looks at the disk
    // again. That load fails and also empties the table, where 900 stood before.
    DiskPath_ForgetListings();
    EXPECT_FALSE(BtlRankText_LoadThresholds());
    EXPECT_EQ(BtlRankText_Thresholds()[0], 0);
}

int32_t g_voiceSetting = 0;

// A setting is a row number of the table, and the row's second cell is its voice. Setting 2 is the
// third row, kesra with voice 1. The random setting goes through the pick instead: with keepPick
// at 0 the service writes 3, which is ombrel with voice 2.
TEST_F(PlayerInfoFiles, TheSystemVoiceOfTheSettingsOrTheRandomPick) {
    WriteGameFile(kSysVoiceTablePath, "system,0\r\nrandom,-1\r\nkesra,1\r\nombrel,2\r\nsilent,-1\r\n");
    ASSERT_TRUE(BtlSysVoice_LoadTable());
    ASSERT_EQ(BtlSysVoice_Table().size(), 5u);
    BtlSysVoiceServices services;
    services.setting = [] { return g_voiceSetting; };
    services.refreshPick = [](int32_t* pick) { *pick = 3; };
    BtlSysVoice_SetServices(services);
    struct Case {
        const char* name;
        int32_t setting;
        int32_t keepPick;
        int32_t voiceWord;
        const char* strParam;
    } const cases[] = {
        {"entry 2 by the settings", 2, 1, 1, "kesra"},
        {"random: the pick drawn anew", kSysVoiceRandomSetting, 0, 2, "ombrel"},
        {"an entry without a voice names none", 4, 1, -1, ""},
        {"a setting past the table", 9, 1, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_voiceSetting = c.setting;
        // Every case starts with the pick on row 0, so ombrel can come only from a fresh draw.
        BtlSysVoice_RandomPick() = 0;
        BtlSysVoice_Apply(c.keepPick);
        BtlSysVoice_GetCurrent();
        // The choice is seen in two places, the voice number in the mode record and the name in
        // the sound effects' text parameter. No voice gives -1 and an empty name.
        EXPECT_EQ(g_BtlModeInfo.ruleWord, c.voiceWord);
        EXPECT_STREQ(SoundEffect_GetStrParam(), c.strParam);
    }
    SoundEffect_SetStrParam(nullptr);
}

}  // namespace
