// The stage select's list over a small stage list of its own (the select
// order with the random position and with stages the list disables), its
// input and random pick, and the music pick of the stage's music list.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "charaselect/bg_select.h"
#include "charaselect/random_picks.h"
#include "input/numpad_direction.h"
#include "script/script_test_support.h"
#include "sound/bgm_table.h"
#include "stage/stage_list.h"

namespace {

// 2 cannot be selected, 4 not fought in versus, 5 not drawn at random; 6
// is listed but left out of the select order.
constexpr const char* kStages = R"(BgList <- {
    Bg_001 = {}, Bg_002 = { SelectDisable = 1 }, Bg_003 = {}, Bg_004 = { VsDisable = 1 },
    Bg_005 = { RandomDisable = 1 }, Bg_006 = {},
    BgSelectList = [3, 1, 2, 4, 5],
};)";

// The stage list that BtlBg_LoadStageList fills is global and outlives any CBgSelect, so the
// fixture frees it after each test, including the music test, which never loads one.
class BgSelectTest : public ScriptHostTest {
protected:
    // The stage list goes first, while the base class's script host is still up.
    void TearDown() override {
        BtlBg_FreeStageList();
        ScriptHostTest::TearDown();
    }
    // Reduces the entries to their stage numbers so one comparison covers both content and order;
    // the random position appears as 0.
    static std::vector<int32_t> Stages(const CBgSelect& select) {
        std::vector<int32_t> stages;
        for (const BgSelectEntry& entry : select.entries) stages.push_back(entry.stage);
        return stages;
    }
};

TEST_F(BgSelectTest, TheListFollowsTheSelectOrderAfterTheRandomPositionWithoutDisabledStages) {
    struct Case {
        const char* list;
        int32_t mode;
        std::vector<int32_t> expected;
        const char* why;
    };
    // In kStages the order 3, 1, 2, 4, 5 loses 2 and 4 in versus and only 2 in the full list.
    // Stage 5 stays in both, since RandomDisable bars it from the draw and not from the list, and
    // 6 is absent because a select order, where there is one, decides what is shown.
    const Case cases[] = {
        {kStages, kBgSelectModeVersus, {0, 3, 1, 5}, "versus leaves out the unselectable and the versus-disabled"},
        {kStages, kBgSelectModeFull, {0, 3, 1, 4, 5}, "the full list keeps stages versus may not use"},
        {"BgList <- { Bg_002 = {}, Bg_001 = { SelectDisable = 1 }, Bg_007 = {} };", kBgSelectModeVersus, {0, 2, 7},
         "without a select order, stage number order"},
        {"BgList <- {};", kBgSelectModeVersus, {0}, "no stages: the random position alone"},
    };
    // The previous case's list is freed before the next load so none of its stages can carry over.
    // An empty BgList still counts as a successful load.
    for (const Case& c : cases) {
        WriteGameFile("bg/BgList.txt", c.list);
        BtlBg_FreeStageList();
        ASSERT_EQ(BtlBg_LoadStageList(), 1);
        CBgSelect select;
        select.Open(c.mode, 1);
        EXPECT_EQ(Stages(select), c.expected) << c.why;
    }
}

TEST_F(BgSelectTest, DecidePicksTheStageUnderTheCursorRandomDrawsAListedOneAndCancelPicksNone) {
    WriteGameFile("bg/BgList.txt", kStages);
    ASSERT_EQ(BtlBg_LoadStageList(), 1);
    CBgSelect select;
    select.Open(kBgSelectModeVersus, 1);
    EXPECT_EQ(select.Step({kDirRight, true, false}), kBgSelectRunning) << "nothing before Start";

    // The versus list is 0, 3, 1, 5, so stage 1 sits at index 2. Two steps right go to 3 and then
    // wrap to 0. The next input holds left and decide together: the move applies first, back to
    // index 3, and the decide then takes stage 5.
    select.Start(select.IndexOfStage(1));
    EXPECT_EQ(select.cursor, 2);
    EXPECT_EQ(select.Step({kDirRight, false, false}), kBgSelectRunning);
    EXPECT_EQ(select.Step({kDirRight, false, false}), kBgSelectRunning);
    EXPECT_EQ(select.cursor, 0) << "round the end";
    EXPECT_EQ(select.Step({kDirLeft, true, false}), kBgSelectChosen);
    EXPECT_EQ(select.stage, 5);
    EXPECT_EQ(select.music, kBgSelectStageMusic);

    // Deciding on position 0 stores the drawn stage, never 0 itself. Of 3, 1 and 5 only the first
    // two may be drawn. Start is called each round because a select that has ended ignores input,
    // and the fixed seed makes the 60 draws repeatable.
    std::set<int32_t> drawn;
    CharaSel_SeedRandom(11);
    for (int i = 0; i < 60; ++i) {
        select.Start(0);
        ASSERT_EQ(select.Step({0, true, false}), kBgSelectChosen);
        drawn.insert(select.stage);
    }
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 3})) << "listed, and allowed at random";

    select.Start(1);
    EXPECT_EQ(select.Step({0, false, true}), kBgSelectCancelled);
    EXPECT_EQ(select.Step({0, true, false}), kBgSelectRunning) << "a closed select takes no input";
    select.Close();
    EXPECT_EQ(select.visible, 0);
}

TEST_F(BgSelectTest, TheMusicPickInMode10GivesAPieceForRandomAndEveryOtherEntryAsItStands) {
    WriteGameFile("Bgm/bgm.txt", "[BGM_001]\nFile = a\n[BGM_007]\nFile = b\n");
    WriteGameFile("BattleRes/talk/st_bgm/bgm.txt", "");
    ASSERT_EQ(Bgm_LoadTable(), 1);
    WriteGameFile(kMusicSelectPath, "[00]\nname = One\nnum = 1\n[01]\nname = Seven\nnum = 7\n");
    StageMusicSelectList list;
    list.Rebuild(3);
    // Three entries of the list's own (stage music, random, mute) come before the two read from
    // the file, so the pieces 1 and 7 sit at indexes 3 and 4.
    ASSERT_EQ(list.entries.size(), 5u);
    struct Case {
        int32_t cursor, mode, expected;
    };
    // Only the random entry depends on the mode: mode 0 hands back the random marker unchanged.
    // Cursor 99 is past the end and picks like entry 0, the stage's own music.
    const Case cases[] = {
        {0, kMusicPickConcrete, kBgSelectStageMusic}, {2, kMusicPickConcrete, kMusicSelectMute},
        {3, kMusicPickConcrete, 1},                   {4, kMusicPickConcrete, 7},
        {1, 0, kMusicSelectRandom},                   {99, kMusicPickConcrete, kBgSelectStageMusic},
    };
    for (const Case& c : cases) {
        list.SetCursor(c.cursor);
        EXPECT_EQ(list.Pick(c.mode), c.expected) << "cursor " << c.cursor << ", mode " << c.mode;
    }
    list.SetCursor(list.LastIndex());
    EXPECT_EQ(list.Pick(kMusicPickConcrete), 7) << "the last entry";
    // With the concrete mode the random entry is resolved at pick time, and the draw covers only
    // the file's pieces, so neither mute nor the marker itself can come out.
    list.SetCursor(1);
    CharaSel_SeedRandom(5);
    std::set<int32_t> drawn;
    for (int i = 0; i < 40; ++i) drawn.insert(list.Pick(kMusicPickConcrete));
    EXPECT_EQ(drawn, (std::set<int32_t>{1, 7})) << "random becomes one of the list's pieces";
}

}  // namespace
