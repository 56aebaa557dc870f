// The talk message configuration: the eight-slot cache of ini files by path
// and the values read from its current file, with the layout each value
// falls back to without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/fonts/font_test_support.h"
#include "talk/talk_ini_cache.h"
#include "talk/talk_message_config.h"

namespace {
// The cache is a global that outlives a test, so it is cleared on both sides of each one. Tests
// write numbered files into a temporary game folder, load them by path and read values back
// through the TalkConfig functions, which answer from the current slot.
class TalkMessageConfigTest : public ::testing::Test {
protected:
    void SetUp() override { g_TalkIniCache.Clear(); }
    void TearDown() override { g_TalkIniCache.Clear(); }

    // The same relative path names the file on disk and serves as the key for Load, Select, Find
    // and Release.
    static std::string Path(int n) { return "BattleRes/talk/script/config" + std::to_string(n) + ".ini"; }
    // Only the line correction differs between files, so the message line height tells which one
    // is current: correction 7 gives 30 + 12 + 7 = 49. NORMAL_FONT_H appears in two sections with
    // different values, 30 and 22, to show that the section matters.
    void WriteConfig(int n, int lineCorrection) const {
        const std::string text = "[CHARACTER]\r\nTALK_CHARA_IN_DEF_OFFSET_POS_X = 300\r\n"
                              "TALK_CHARA_OUT_DEF_OFFSET_POS_X = 200\r\nTALK_CHARA_BACK_OFFSET_POS_X = 60\r\n"
                              "TALK_CHARA_FRONT_OFFSET_POS_X = 40\r\nDEF_YURE_SIZE_H = 16\r\n"
                              "[NAME]\r\nTALK_CHARA_NAME_LR_SPACE_W = 100\r\nTALK_CHARA_NAME_DEF_POS_Y_BASE = 450\r\n"
                              "[MESSAGE]\r\nNORMAL_FONT_H = 30\r\nRUBY_FONT_H = 12\r\nCORRECT_ADD_LINE_H = " +
                                  std::to_string(lineCorrection) + "\r\n[BACKLOG]\r\nNORMAL_FONT_H = 22\r\n";
        folder.Write(Path(n), std::vector<uint8_t>(text.begin(), text.end()));
    }

    TempGameFolder folder;
};

TEST_F(TalkMessageConfigTest, EightFilesLoadIntoEightSlotsAndANinthFails) {
    for (int n = 0; n < 9; ++n) WriteConfig(n, n);
    // File n lands in slot n and carries correction n, so slot numbers and line heights can be
    // checked against each other.
    for (int n = 0; n < 8; ++n) EXPECT_EQ(g_TalkIniCache.Load(Path(n).c_str()), n);
    EXPECT_EQ(g_TalkIniCache.Load(Path(8).c_str()), -1);
    EXPECT_EQ(g_TalkIniCache.Current(), 7) << "the failed load changes nothing";
    EXPECT_EQ(TalkConfig_MessageLineHeight(), 30 + 12 + 7);
    EXPECT_EQ(g_TalkIniCache.Select(Path(2).c_str()), 2);
    EXPECT_EQ(TalkConfig_MessageLineHeight(), 30 + 12 + 2);
    // Selecting a path that holds no slot returns -1 and leaves the current slot at 2.
    EXPECT_EQ(g_TalkIniCache.Select(Path(8).c_str()), -1);
    EXPECT_EQ(g_TalkIniCache.Current(), 2);
    char name[256];
    ASSERT_TRUE(g_TalkIniCache.CurrentName(name, sizeof name));
    EXPECT_EQ(name, Path(2));

    // With the other seven slots still taken, slot 3 is the only place the ninth file can go.
    g_TalkIniCache.Release(Path(3).c_str());
    EXPECT_EQ(g_TalkIniCache.Load(Path(8).c_str()), 3) << "a released slot is free again";
}

// Files 0 and 1 take slots 0 and 1, and releasing file 0 frees slot 0. Loading file 1 again gives
// up slot 1 and settles in slot 0, so a slot number kept from an earlier load can go stale.
TEST_F(TalkMessageConfigTest, ReloadingAPathTakesTheFirstFreeSlot) {
    for (int n = 0; n < 3; ++n) WriteConfig(n, n);
    g_TalkIniCache.Load(Path(0).c_str());
    g_TalkIniCache.Load(Path(1).c_str());
    g_TalkIniCache.Release(Path(0).c_str());
    EXPECT_EQ(g_TalkIniCache.Load(Path(1).c_str()), 0) << "its old slot is dropped, the first free one taken";
    EXPECT_EQ(g_TalkIniCache.Find(Path(1).c_str()), 0);
    EXPECT_EQ(g_TalkIniCache.Load("BattleRes/talk/script/missing.ini"), -1);
    EXPECT_EQ(g_TalkIniCache.Current(), 0) << "a file that cannot be read leaves the current slot";
}

// Find still returns slot 0 after Forget and after ReleaseAll, so finding a path is no proof that
// its values can be read; they come back as 0.
TEST_F(TalkMessageConfigTest, AfterForgetOrReleaseAllTheNamesStayButNoValueIsRead) {
    WriteConfig(0, 5);
    g_TalkIniCache.Load(Path(0).c_str());
    EXPECT_EQ(TalkConfig_Value(kTalkConfigBackLog, kTalkBackLogNormalFontH), 22);
    g_TalkIniCache.Forget();
    for (int32_t key = 0; key < kTalkConfigKeyCount; ++key) EXPECT_EQ(TalkConfig_Value(key), 0) << key;
    EXPECT_EQ(g_TalkIniCache.Find(Path(0).c_str()), 0);
    g_TalkIniCache.Select(Path(0).c_str());
    g_TalkIniCache.ReleaseAll();
    EXPECT_EQ(g_TalkIniCache.Find(Path(0).c_str()), 0);
    EXPECT_EQ(TalkConfig_MessageLineHeight(), 0) << "the slot's reader is empty";
}

// With offsets in 300, out 200, back 60 and front 40, right in is 1280 - 300 = 980, right front
// 980 - 40 = 940 and right back 980 + 60 = 1040. Both out-back positions lie 60 to the left of
// their out positions: 1480 gives 1420 and -200 gives -260.
TEST_F(TalkMessageConfigTest, DerivedPositionsFollowTheCharacterOffsetsOrTheirDefaults) {
    const struct {
        TalkCharaPos pos;
        int32_t configured, fallback;
    } cases[] = {
        {kTalkPosCentre, 640, 640},         {kTalkPosRightIn, 980, 1280},      {kTalkPosLeftIn, 300, 0},
        {kTalkPosRightOut, 1480, 1280},     {kTalkPosLeftOut, -200, 0},        {kTalkPosRightFront, 940, 1280},
        {kTalkPosLeftFront, 340, 0},        {kTalkPosRightBack, 1040, 1280},   {kTalkPosLeftBack, 240, 0},
        {kTalkPosRightOutBack, 1420, 1280}, {kTalkPosLeftOutBack, -260, 0},    {kTalkPosCentreRight, 700, 640},
        {kTalkPosCentreLeft, 580, 640},
    };
    // The fallbacks have to be checked before the first load, while the cache is still empty.
    for (const auto& c : cases) EXPECT_EQ(TalkConfig_CharaX(c.pos), c.fallback) << c.pos;
    EXPECT_EQ(TalkConfig_CharaY(), 720);
    EXPECT_EQ(TalkConfig_NamePlateBaseY(8), 8);
    EXPECT_EQ(TalkConfig_NamePlateRightLimit(), 1280);
    EXPECT_EQ(TalkConfig_NamePlateLeftLimit(), 0);
    EXPECT_EQ(TalkConfig_MessageLineHeight(), 0);

    WriteConfig(0, 4);
    g_TalkIniCache.Load(Path(0).c_str());
    for (const auto& c : cases) EXPECT_EQ(TalkConfig_CharaX(c.pos), c.configured) << c.pos;
    // The character line is 720 + 16, the name plate base 450 + 8, and the side limits stand 100
    // in from each screen edge.
    EXPECT_EQ(TalkConfig_CharaY(), 736);
    EXPECT_EQ(TalkConfig_NamePlateBaseY(8), 458);
    EXPECT_EQ(TalkConfig_NamePlateRightLimit(), 1180);
    EXPECT_EQ(TalkConfig_NamePlateLeftLimit(), 100);
    EXPECT_EQ(TalkConfig_Value(kTalkConfigMessage, kTalkNameNormalFontH), 30)
        << "a key is looked up by name in the section asked for";
    // A section or key one past the end reads as 0 even with a file loaded, so this 0 does not
    // come from an empty cache.
    EXPECT_EQ(TalkConfig_Value(kTalkConfigSectionCount, 0), 0);
    EXPECT_EQ(TalkConfig_Value(0, kTalkConfigKeyCount), 0);
}
}  // namespace
