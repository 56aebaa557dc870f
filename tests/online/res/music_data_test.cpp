// The online menus' music list from a small bgmselect.txt and BGM table, the
// player's music choice (the visit's start, changes through the music
// loader, the random draw, the two forms of the remembered choice) heard
// through a pull-mode sound output, and the battle-activity table's rows and
// limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "files/code_page.h"
#include "online/res/battle_activity.h"
#include "online/res/online_music_fixture.h"
#include "scene/sys_string.h"
#include "shell/settings_file.h"

namespace {

// Names for the fixed head of the music list come from the system strings: 174 for the theme, 176
// for random, 177 for silence. They are loaded in SetUp because the tests compare them with the
// built entries.
class MusicDataTest : public OnlineMusicTest {
protected:
    void SetUp() override {
        OnlineMusicTest::SetUp();
        WriteGameFile("System/str_jp/sysstring.ini",
                      Bytes("[SysString]\r\nNum = 200\r\n174 = Theme\r\n176 = Any\r\n177 = None\r\n"));
        ASSERT_EQ(SysString_Load(), 1);
    }
    void TearDown() override {
        SysString_Load("missing.ini");
        OnlineMusicTest::TearDown();
    }

    // Starts the change in slot 0 and polls until nothing is pending, so the checks after it see
    // the finished state and not a load still under way.
    void Select(int32_t index) {
        NetMusic_SelectEntry(0, index);
        while (NetMusic_PollChange()) {
        }
    }
};

std::vector<int32_t> Numbers() {
    std::vector<int32_t> numbers;
    for (const NetBgmListEntry& entry : g_NetBgmList.entries) numbers.push_back(entry.number);
    return numbers;
}

TEST_F(MusicDataTest, TheListHoldsTheFixedEntriesThenTheFilesAcceptedPieces) {
    // Section 01 is absent and does not end the reading. Section 02 has no num and comes out as
    // piece 1, which with the long-named piece gives the two 1s at the end: index 4 is Default,
    // index 5 the long name.
    WriteList("[00]\r\nname = Five\r\nnum = 5\r\n[02]\r\nname = Default\r\n[03]\r\nname = Far\r\nnum = 300\r\n"
              "[04]\r\nname = " + std::string(300, 'n') + "\r\nnum = 1\r\n[05]\r\nname = Empty\r\nnum = 7\r\n");
    NetBgmList_Build();
    ASSERT_TRUE(g_NetBgmList.built);
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{41, -1, -2, 5, 1, 1})) << "300 and the empty 7 are left out";
    EXPECT_EQ(g_NetBgmList.entries[0].name, "Theme");
    EXPECT_EQ(g_NetBgmList.entries[1].name, "Any");
    EXPECT_EQ(g_NetBgmList.entries[2].name, "None");
    EXPECT_EQ(g_NetBgmList.entries[3].name, "Five");
    EXPECT_EQ(g_NetBgmList.entries[5].name, std::string(255, 'n')) << "a long name is cut";

    // Built once: a second build reads nothing and keeps the generator.
    NetMusic_RandomEntry();
    const SyncRand before = g_NetBgmList.random;
    WriteList("[00]\r\nname = Other\r\nnum = 1\r\n");
    NetBgmList_Build();
    EXPECT_EQ(g_NetBgmList.entries.size(), 6u);
    EXPECT_EQ(g_NetBgmList.random.drawCount, before.drawCount);
    EXPECT_EQ(g_NetBgmList.random.index, before.index);

    // Without the invalidation the next build would keep the old six entries. With it the build
    // runs again, and a missing file still counts as built, with the three fixed entries.
    NetBgmList_Invalidate();
    std::filesystem::remove(gameFolder / "grpdat/CSel/bgmselect.txt");
    NetBgmList_Build();
    EXPECT_TRUE(g_NetBgmList.built);
    EXPECT_EQ(Numbers(), (std::vector<int32_t>{41, -1, -2}));
}

TEST_F(MusicDataTest, TheRandomDrawSkipsRandomAndSilenceAndAnEmptyListDrawsNothing) {
    // No list is built yet: the call returns 0 and leaves the generator alone, so an early call
    // does not shift later draws.
    EXPECT_EQ(NetMusic_RandomEntry(), 0);
    EXPECT_EQ(g_NetBgmList.random.drawCount, 0);
    WriteList("");
    NetBgmList_Build();
    // An empty file leaves 41, -1 and -2. Draws landing on the last two are repeated, so 41 is the
    // only possible answer; twenty rounds give a stray -1 or -2 the chance to show.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(NetMusic_RandomEntry(), 41);
}

// The two forms of a choice: the list's (-1 random, -2 silence) and the
// saved one (-1 silence, -2 random).
TEST_F(MusicDataTest, TheRememberedFormSwapsRandomAndSilenceBothWays) {
    for (int32_t id : {41, 0, 5, kNetBgmRandom, kNetBgmSilence}) EXPECT_EQ(NetMusic_SwapForm(NetMusic_SwapForm(id)), id);
    EXPECT_EQ(NetMusic_SwapForm(kNetBgmRandom), -2);
    EXPECT_EQ(NetMusic_SwapForm(kNetBgmSilence), -1);
    EXPECT_EQ(NetMusic_SwapForm(41), 41);
}

TEST_F(MusicDataTest, AVisitStartsFromTheRememberedChoice) {
    BuildTwoPieces();
    struct Case {
        const char* what;
        int32_t set, remembered;
        int32_t choice, rememberedAfter;
        bool draws;
    };
    // The remembered numbers are in the saved form and the choice is in the list's, so random goes
    // from -2 to -1 and is saved as -2 again. A first visit ignores the saved 5; the unusable 300
    // and 7 are replaced by 41 in the save as well.
    for (const Case& c : {Case{"first visit", 0, 5, 41, 41, false}, Case{"a piece", 1, 5, 5, 5, false},
                          Case{"random", 1, -2, -1, -2, true}, Case{"silence", 1, -1, -2, -1, false},
                          Case{"past the table", 1, 300, 41, 41, false}, Case{"no table entry", 1, 7, 41, 41, false}}) {
        SCOPED_TRACE(c.what);
        g_NetSaveData.onlineMenuBgmSet = c.set;
        g_NetSaveData.onlineMenuBgm = c.remembered;
        g_NetMenuBgm.randomChosen = true;
        // What one random piece takes from the generator (a draw that lands
        // on random or silence draws again).
        SyncRand oneDraw = g_NetBgmList.random;
        // Only the copy advances here, by as many draws as the real start should take. In the
        // other cases it stays as copied, so the check below demands that no draw was made.
        if (c.draws) NetBgmList_DrawPiece(oneDraw);
        NetMusic_BeginSelection();
        EXPECT_EQ(g_NetMenuBgm.choice, c.choice);
        EXPECT_EQ(g_NetSaveData.onlineMenuBgm, c.rememberedAfter);
        EXPECT_EQ(g_NetSaveData.onlineMenuBgmSet, 1);
        EXPECT_EQ(g_NetBgmList.random.drawCount, oneDraw.drawCount);
        EXPECT_FALSE(g_NetMenuBgm.randomChosen);
        // Even a remembered random choice leaves this at -1; picking the random entry from the
        // list is what sets the slot, as the next test shows.
        EXPECT_EQ(g_NetMenuBgm.randomSlot, -1);
    }
}

TEST_F(MusicDataTest, ChoosingAPieceChangesTheMusicThroughTheLoader) {
    BuildTwoPieces();
    ASSERT_EQ(Bgm_Load(41), 1);
    Bgm_Play();

    // The piece that plays already: no loader, nothing to wait for.
    NetMusic_SelectEntry(0, 0);
    EXPECT_FALSE(g_NetMenuBgm.loadStarted);
    EXPECT_FALSE(NetMusic_PollChange());
    EXPECT_EQ(g_NetMenuBgm.choice, 41);

    Select(3);
    EXPECT_EQ(Bgm_GetPlayingNo(), 5);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgm, 5);
    const std::vector<int16_t> heard = PullLeft(4096);
    EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 1000) << "heard";

    Select(2);
    EXPECT_EQ(Bgm_GetCurrentNo(), -1) << "silence loads nothing";
    EXPECT_EQ(g_NetMenuBgm.choice, kNetBgmSilence);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgm, -1);

    Select(1);
    EXPECT_EQ(g_NetMenuBgm.choice, kNetBgmRandom);
    EXPECT_TRUE(g_NetMenuBgm.randomChosen);
    EXPECT_EQ(g_NetMenuBgm.randomSlot, 0);
    const int32_t playing = Bgm_GetPlayingNo();
    EXPECT_TRUE(playing == 41 || playing == 5 || playing == 1) << playing;
    EXPECT_EQ(g_NetSaveData.onlineMenuBgm, -2);

    // Another slot, an index past the list or a list not built: nothing.
    using Refused = std::tuple<int32_t, int32_t, bool>;
    // Each case breaks one condition. Index 5 is just past the five entries, and index 3 worked
    // above, so in the last case only the cleared built flag can refuse it. The choice must stay
    // at random from the step before.
    for (const auto& [slot, index, built] : {Refused{1, 3, true}, Refused{0, 5, true}, Refused{0, 3, false}}) {
        g_NetBgmList.built = built;
        NetMusic_SelectEntry(slot, index);
        EXPECT_FALSE(g_NetMenuBgm.loadStarted);
        EXPECT_EQ(g_NetMenuBgm.choice, kNetBgmRandom);
    }
}

TEST_F(MusicDataTest, TheLoaderForSilenceOnlyStopsAndReleasesTheMusic) {
    ASSERT_EQ(Bgm_Load(5), 1);
    Bgm_Play();
    // The number is set before the start because the loader takes its piece from it. The join
    // comes before the checks so that they do not read the music state while the loader changes
    // it.
    g_BgmLoadThread.number = kNetBgmSilence;
    ASSERT_EQ(SceneResourceThread_Start(&g_BgmLoadThread), 1);
    SceneResourceThread_Join(&g_BgmLoadThread);
    EXPECT_EQ(Bgm_GetCurrentNo(), -1);
    EXPECT_EQ(Bgm_GetStream(), nullptr);
}

// The code page is a global that decides where long texts are cut, so it is put back to English
// around each test. Load refills the one table member and returns a reference to it, so a
// reference kept from one load shows the contents of the next.
class BattleActivityTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        g_DisplaySettings.Language = CodePage_English;
    }
    void TearDown() override {
        g_DisplaySettings.Language = CodePage_English;
        FileLayerTest::TearDown();
    }
    const NetBattleActivityTable& Load(const std::string& text) {
        WriteDiskFile(gameFolder / kNetBattleActivityFile, text);
        NetBattleActivity_Load(table);
        return table;
    }
    static int32_t Used(const NetBattleActivityTable& t) {
        int32_t n = 0;
        for (const NetBattleActivityEntry& entry : t) n += entry.used;
        return n;
    }
    NetBattleActivityTable table;
};

TEST_F(BattleActivityTest, RowsFillTheTableUpToTheFirstEmptyLabelAndAtMostThirty) {
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "L" + std::to_string(i) + ",%NUM% x,alt\r\n";
    EXPECT_EQ(Used(Load(forty)), 30);
    EXPECT_STREQ(table[29].name, "L29");
    EXPECT_FALSE(table[30].used);

    const NetBattleActivityTable& t = Load("Wins,%NUM% wins,Victories\r\nRate,%NUM%%%\r\nLabel\r\nA,b,c\r\nB,c,d\r\n,x,y\r\nG,h,i\r\n");
    // The thirty rows of the load before must be gone for this to be 5. Rows 0 to 4 are kept, and
    // the complete G row after the blank label is not.
    EXPECT_EQ(Used(t), 5) << "row 5's blank label ends the table";
    EXPECT_STREQ(t[0].name, "Wins");
    EXPECT_STREQ(t[0].text, "%NUM% wins");
    EXPECT_STREQ(t[0].altText, "Victories");
    EXPECT_STREQ(t[1].text, "%NUM%%%");
    EXPECT_STREQ(t[1].altText, "");
    EXPECT_STREQ(t[2].text, "") << "a label-only row";
    EXPECT_STREQ(t[2].altText, "");
    EXPECT_FALSE(t[5].used);

    EXPECT_EQ(Used(Load("")), 0);
    std::filesystem::remove(gameFolder / kNetBattleActivityFile);
    // Called directly, because the Load helper would write the file again.
    NetBattleActivity_Load(table);
    EXPECT_EQ(Used(table), 0) << "a missing file leaves the table cleared";
}

TEST_F(BattleActivityTest, LongTextsAreCutAtSixtyThreeBytesOnACharacterBoundary) {
    const NetBattleActivityTable& t = Load(std::string(100, 'n') + "," + std::string(100, 't') + "\r\n");
    EXPECT_EQ(std::string(t[0].name), std::string(63, 'n'));
    EXPECT_EQ(std::string(t[0].text), std::string(63, 't'));
    // 40 two-byte characters in the Japanese code page: 31 whole ones fit.
    g_DisplaySettings.Language = CodePage_Japanese;
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "\x82\xa0";
    Load("x," + wide + "\r\n");
    // Forty characters make 80 bytes. A cut at 63 would keep half of the 32nd character, so the
    // text ends after 31 of them, at 62 bytes.
    EXPECT_EQ(std::string(table[0].text).size(), 62u);

    // The table does have a slot 30, so it is the limit of thirty rows that turns this away, not
    // the end of the array.
    NetBattleActivity_Set(table, 30, "late", "", "", CodePage_English);
    EXPECT_FALSE(table[30].used) << "indexes past 29 are ignored";
}

}  // namespace
