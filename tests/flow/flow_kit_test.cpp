// The flow's small kit the menus share: the screen fade, the linear mover,
// the menu cells and their cursor, play counters and records, the
// post-match record's bytes, the points notice, card parts won by play, the
// course entry, the message-script text's start values, the result panels'
// slide and the tutorial voice's loads.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/select_records.h"
#include "files/disk_path.h"
#include "files/dx_file.h"
#include "files/pack_index.h"
#include "flow/arcade_course.h"
#include "flow/customize_unlock.h"
#include "flow/ending_scene.h"
#include "boot/scene_requests.h"
#include "gfx/draw_list.h"
#include "shell/scene_state.h"
#include "flow/menu_item_list.h"
#include "flow/message_script_text.h"
#include "flow/play_records.h"
#include "flow/points_notice.h"
#include "flow/scene_fade.h"
#include "flow/tutorial_voice.h"
#include "scene/ui_lerp_mover.h"
#include "flow/vs_result_panel.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"
#include "support/unlock_store_fake.h"

namespace {

// Each expected alpha is the whole interpolated value cut to an integer, not the start plus a cut
// step: fading 255 to 0 over 12, the first step gives 255 x 11 / 12 = 233.75, so 233, where
// cutting the step first would give 255 - 21 = 234.
TEST(SceneFade, AlphaMovesFromStartToEndAndTheFadeStopsOnItsLastFrame) {
    const struct {
        const char* name;
        uint8_t start, end;
        int32_t count;
        std::vector<int32_t> alphas;  // after each step
        std::vector<bool> running;
    } cases[] = {
        {"fade in over 12", 255, 0, 12, {233, 212, 191, 170, 148, 127, 106, 85, 63, 42, 21, 0},
         {true, true, true, true, true, true, true, true, true, true, true, false}},
        {"fade out over 4", 0, 255, 4, {63, 127, 191, 255}, {true, true, true, false}},
        {"no frames: ends on the first step", 0, 255, 0, {255}, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneFade_Reset();
        g_SceneFade.red = 0x10;
        g_SceneFade.green = 0x20;
        g_SceneFade.blue = 0x30;
        SceneFade_Start(c.start, c.end, c.count);
        std::vector<int32_t> alphas;
        std::vector<bool> running;
        for (size_t i = 0; i < c.alphas.size(); ++i) {
            // The answer tells whether the fade still runs after this step. The step that reaches
            // the end alpha already answers false, so a caller waiting on it sees the final alpha
            // in that same frame.
            running.push_back(SceneFade_Update());
            // Alpha is the top byte of the packed colour. The lower three bytes hold red, green
            // and blue, which a fade must leave as they were set.
            alphas.push_back(int32_t(g_SceneFade.argb >> 24));
            EXPECT_EQ(g_SceneFade.argb & 0xFFFFFFu, 0x102030u) << "the colour stays";
        }
        EXPECT_EQ(alphas, c.alphas);
        EXPECT_EQ(running, c.running);
        EXPECT_FALSE(SceneFade_Update()) << "a stopped fade stays stopped";
        // The extra update just above must not advance the counter, so it still equals the fade's
        // length. A fade of no frames also uses one step to land on its end, hence 1 and not 0.
        EXPECT_EQ(g_SceneFade.counter, c.count > 0 ? c.count : 1);
    }
    // Fading out runs from alpha 0 to 255, so the overlay ends opaque; fading in is the reverse,
    // as in the first case of the table.
    SceneFade_FadeOut(12);
    EXPECT_EQ(g_SceneFade.startAlpha, 0);
    EXPECT_EQ(g_SceneFade.endAlpha, 255);
    EXPECT_EQ(g_SceneFade.count, 12);
    EXPECT_TRUE(g_SceneFade.active);
}

// The mover cuts the distance covered, not the position: x from 100 to 0 in 3 steps goes 100 - 33
// = 67, 100 - 66 = 34, then 0. Working from the start each time keeps rounding errors from adding
// up, so the last step lands exactly on the target.
TEST(UiLerpMover, GlidesLinearlyAndLandsOnTheEnd) {
    // The owner's variables start at -1, a value the glide never passes through, so a step that
    // failed to copy the position out to them would show.
    int32_t ownerX = -1, ownerY = -1;
    UiLerpMover mover;
    mover.x = 100;
    mover.y = 10;
    mover.targetX = &ownerX;
    mover.targetY = &ownerY;
    mover.SetTarget(0, 17, 3);
    std::vector<std::vector<int32_t>> seen;
    // Four steps for a glide of three: the third arrives and drops active to 0, and the fourth
    // shows that a mover at rest keeps its position.
    for (int32_t i = 0; i < 4; ++i) {
        mover.Step();
        seen.push_back({mover.x, mover.y, mover.active, ownerX, ownerY});
    }
    // -100 x 1 / 3 truncates to -33; 7 x 2 / 3 to 4.
    EXPECT_EQ(seen, (std::vector<std::vector<int32_t>>{
                        {67, 12, 1, 67, 12}, {34, 14, 1, 34, 14}, {0, 17, 0, 0, 17}, {0, 17, 0, 0, 17}}));
    // A new target starts from where it stands; no frames arrive at once.
    mover.SetTarget(50, 50, 0);
    // No Step runs after this SetTarget, so with zero frames SetTarget itself has to place the
    // mover and leave it inactive.
    EXPECT_EQ((std::vector<int32_t>{mover.x, mover.y, mover.active}), (std::vector<int32_t>{50, 50, 0}));
}

// A 3 x 3 grid with its centre inactive, and one cell alone in a fourth row:
//   0 1 2
//   3 . 5
//   6 7 8
//       9
TEST(MenuItemList, MovesToTheNearestCellAndWrapsPastTheLast) {
    MenuItemList list;
    // Ten is the list's capacity. Add answers the new cell's index, or -1 once ten cells are in,
    // which the eleventh Add below relies on.
    list.Create(10);
    // Columns lie 100 apart and rows 50 apart, so cell 5 is at (200, 50). Cell 4, the centre, is
    // added inactive: it takes up an index but the cursor must pass over it.
    for (int32_t i = 0; i < 9; ++i) ASSERT_EQ(list.Add(100 * (i % 3), 50 * (i / 3), i != 4, i), i);
    ASSERT_EQ(list.Add(200, 150, 1, 9), 9);
    EXPECT_EQ(list.Add(0, 0, 1, 10), -1) << "the list is full";
    // Moves stay in the cursor's own row or column. Down from 7 at (100, 100) therefore wraps to 1
    // at the top of its column instead of going to 9, which is lower but at x 200; from 8, which
    // shares that x, down does reach 9.
    const struct {
        int32_t from, direction, to;
    } cases[] = {
        {0, kMenuMoveRight, 1}, {2, kMenuMoveRight, 0},  // wraps to the far left
        {0, kMenuMoveLeft, 2},  {1, kMenuMoveDown, 7},   // over the inactive centre
        {7, kMenuMoveDown, 1},  {1, kMenuMoveUp, 7},     {3, kMenuMoveRight, 5},
        {2, kMenuMoveDown, 5},  {8, kMenuMoveDown, 9},   {9, kMenuMoveDown, 2},
        {9, kMenuMoveLeft, 9},  // alone in its row: stays
        {0, 0, 0},              {0, 5, 0},               // not a direction
    };
    for (const auto& c : cases) {
        list.selected = c.from;
        // The -1 makes it visible whether Move wrote previous: it has to record the cell left
        // behind on a real move and stay untouched when the cursor has nowhere to go.
        list.previous = -1;
        const bool moved = list.Move(c.direction);
        EXPECT_EQ(list.selected, c.to) << "from " << c.from << " direction " << c.direction;
        EXPECT_EQ(moved, c.to != c.from);
        EXPECT_EQ(list.previous, moved ? c.from : -1);
    }
    list.Reset();
    EXPECT_TRUE(list.items.empty());
    EXPECT_FALSE(list.Move(kMenuMoveDown)) << "an empty list has nowhere to go";
}

// Counters are numbered 0 to 255 and hold 16 bits, so one more than 65535 is 0. Numbers outside
// are ignored on writing and read as 0.
TEST(PlayRecords, CountersTakeOnlyTheirNumbersAndWrapAt16Bits) {
    PlayRecords_Reset();
    PlayCounter_Increment(10);
    PlayCounter_Increment(10);
    PlayCounter_Set(21, 65535);
    PlayCounter_Increment(21);
    PlayCounter_Set(255, 7);
    // These numbers must be dropped, not clamped to the nearest counter. Clamping -1 to 0 or 256
    // to 255 would change the values that counters 0 and 255 are checked for at the end.
    for (int32_t outside : {-1, 256, 1000}) {
        PlayCounter_Set(outside, 5);
        PlayCounter_Increment(outside);
        EXPECT_EQ(PlayCounter_Get(outside), 0);
    }
    EXPECT_EQ(PlayCounter_Get(10), 2);
    EXPECT_EQ(PlayCounter_Get(21), 0);
    EXPECT_EQ(PlayCounter_Get(255), 7);
    EXPECT_EQ(PlayCounter_Get(0), 0);
}

// Scores and survival counts keep the highest offer, times the lowest. A time of 0 means that none
// is set, so it is neither stored as a record nor counted as the fastest.
TEST(PlayRecords, EachTableKeepsItsBestAndTheSlotsShowTheBestOfAll) {
    PlayRecords_Reset();
    EXPECT_EQ(SinglePlayRecords_BestTime(), 0u) << "no time yet";
    const struct {
        int32_t kind, chara;
        uint32_t value;
    } offers[] = {
        {kSingleResultScore, 0, 500},   {kSingleResultScore, 0, 300},   {kSingleResultScore, 27, 900},
        {kSingleResultTime, 1, 4000},   {kSingleResultTime, 1, 3000},   {kSingleResultTime, 1, 5000},
        {kSingleResultTime, 2, 0},      {kSingleResultTime, 5, 3500},   {kSingleResultSurvival, 4, 3},
        {kSingleResultSurvival, 4, 12}, {kSingleResultScore, 28, 9999}, {kSingleResultScore, -1, 9999},
        {3, 0, 9999},
    };
    // Character 27 is accepted while 28 and -1 are refused, as is the unknown kind 3. If any of
    // those offers of 9999 got through, the best score below would not be 900.
    for (const auto& o : offers) SinglePlayRecords_Offer(o.kind, o.chara, o.value);
    EXPECT_EQ(g_SinglePlayRecords.a[0], 500u);
    EXPECT_EQ(g_SinglePlayRecords.c[1], 3000u);
    EXPECT_EQ(g_SinglePlayRecords.c[2], 0u);
    EXPECT_EQ(SinglePlayRecords_BestScore(), 900u);
    // Character 1's 3000 beats character 5's 3500, and the many characters still at 0 are passed
    // over; a plain minimum would answer 0.
    EXPECT_EQ(SinglePlayRecords_BestTime(), 3000u);
    EXPECT_EQ(SinglePlayRecords_BestSurvival(), 12u);
}

// The first index runs from 0 to 799 and the second from 0 to 63, one bit for each pair. The
// lowest bit of the first byte is the first flag and the top bit of the last byte is the last.
TEST(PlayRecords, WinDemoFlagsSetOnlyInsideTheTable) {
    PlayRecords_Reset();
    WinDemoFlag_Set(0, 0);
    WinDemoFlag_Set(799, 63);
    WinDemoFlag_Set(800, 0);
    WinDemoFlag_Set(3, 64);
    WinDemoFlag_Set(-1, 5);
    EXPECT_TRUE(WinDemoFlag_Get(0, 0));
    EXPECT_TRUE(WinDemoFlag_Get(799, 63));
    EXPECT_FALSE(WinDemoFlag_Get(0, 1));
    EXPECT_FALSE(WinDemoFlag_Get(800, 0));
    EXPECT_EQ(WinDemoFlagTable[0], 0x01);
    EXPECT_EQ(WinDemoFlagTable[kWinDemoFlagBytes - 1], 0x80);
    // Counting every set bit in the table proves that the three refused calls left no stray flag
    // anywhere, such as one spilling over into a neighbouring row.
    int32_t set = 0;
    for (uint8_t byte : WinDemoFlagTable) set += __builtin_popcount(byte);
    EXPECT_EQ(set, 2);
}

// The byte layout is fixed: multi-byte numbers are stored highest byte first, whatever the
// machine's own order. Stage -2 becomes FF FF FF FE, and the winner takes four bytes although it
// is only 1. In all that is 1 + 4 + 3 + 4 + 2 + 4 + 4 = 22 bytes.
TEST(PlayRecords, ThePostMatchRecordRoundTripsThroughItsTwentyTwoBytes) {
    WinDemoState state;
    state.active = 1;
    state.winner = 1;
    state.nextStage = 2;
    state.player = 3;
    state.stageBackground = 4;
    state.stage = -2;
    state.demoKind = 5;
    state.pending = 6;
    state.demoNumber = 0x01020304;
    state.nextScene = 12;
    // The buffer is larger than the record on purpose: Serialize must answer the bytes it wrote,
    // not the room it was given.
    uint8_t bytes[32] = {};
    ASSERT_EQ(WinDemoState_Serialize(state, bytes, sizeof bytes), kWinDemoStateBytes);
    const std::vector<uint8_t> expected = {1, 0, 0, 0, 1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFE,
                                           5, 6, 1, 2, 3, 4, 0, 0, 0, 12};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + kWinDemoStateBytes), expected);
    // Writing the record that was read back and comparing bytes checks all its stored fields at
    // once, without comparing them one by one.
    WinDemoState back;
    ASSERT_EQ(WinDemoState_Deserialize(back, bytes, kWinDemoStateBytes), kWinDemoStateBytes);
    uint8_t again[kWinDemoStateBytes] = {};
    ASSERT_EQ(WinDemoState_Serialize(back, again, sizeof again), kWinDemoStateBytes);
    EXPECT_EQ(std::vector<uint8_t>(again, again + kWinDemoStateBytes), expected);

    // With one byte too few, Serialize refuses the whole record and answers 0, so a caller never
    // finds half a record in its buffer.
    uint8_t shortRoom[kWinDemoStateBytes - 1] = {};
    EXPECT_EQ(WinDemoState_Serialize(state, shortRoom, sizeof shortRoom), 0u);
    EXPECT_EQ(std::vector<uint8_t>(shortRoom, shortRoom + sizeof shortRoom),
              std::vector<uint8_t>(sizeof shortRoom, 0))
        << "nothing written when room is short";
    // Reading from too few bytes must leave the target as constructed, with winner at -1, and a
    // null source is refused even when the stated length would be enough.
    WinDemoState untouched;
    EXPECT_EQ(WinDemoState_Deserialize(untouched, bytes, kWinDemoStateBytes - 1), 0u);
    EXPECT_EQ(untouched.winner, -1);
    EXPECT_EQ(WinDemoState_Deserialize(untouched, nullptr, 64), 0u);
}

// The gained points, the pack index and the remembered folder listings are global. Clearing them
// around each test keeps one test's points, or its temporary game folder, from reaching the next.
class PointsNoticeTest : public ::testing::Test {
protected:
    void SetUp() override { PointsNotice_Reset(); }
    void TearDown() override {
        PointsNotice_Reset();
        PackIndex_Clear();
        DiskPath_ForgetListings();
    }
};

TEST_F(PointsNoticeTest, TheNoticeShowsTheGainedAmountWithSeparatorsAndClearsIt) {
    // The amount shown is held between 0 and 999,999,999, so 5,000,000,000 prints as the upper
    // limit and -3 as 0. The separators come in from 1,000 on.
    const struct {
        int64_t points;
        const char* text;
    } cases[] = {
        {1234567, "Gained 1,234,567."},
        {999, "Gained 999."},
        {1000, "Gained 1,000."},
        {5000000000, "Gained 999,999,999."},
        {-3, "Gained 0."},
    };
    for (const auto& c : cases) {
        char text[64];
        PointsNotice_FormatText(c.points, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
    EXPECT_FALSE(PointsNotice_Open()) << "nothing gained, nothing to tell";
    EXPECT_EQ(SystemMessageDlg().visible, 0);
    // Gains add up until they are told: 1,200,000 + 34,567 = 1,234,567. Opening the notice takes
    // the whole sum and leaves 0, which is why the second Open has nothing to show.
    PointsGained_Add(1200000);
    PointsGained_Add(34567);
    ASSERT_TRUE(PointsNotice_Open());
    EXPECT_EQ(PointsGained_Get(), 0);
    ASSERT_EQ(SystemMessageDlg().lines.size(), 1u);
    EXPECT_EQ(SystemMessageDlg().lines[0], "Gained 1,234,567.");
    EXPECT_EQ(SystemMessageDlg().ButtonCount(), 1);
    EXPECT_FALSE(PointsNotice_Open()) << "told once";
}

TEST_F(PointsNoticeTest, TheTextTableGivesTheWordsAroundTheNumber) {
    const TempFolder game("talvorin-points");
    // The first line of the table goes before the number and the second after it, without their
    // line ends, so 2500 reads +2,500IP. The game folder has to be set before the load, since the
    // table is looked up there.
    game.Write(kIpPlusDialogPath, "+\r\nIP\r\n");
    Os_SetGameFolder(game.Path().string());
    ASSERT_TRUE(IpPlusDialogText_Load());
    char text[64];
    PointsNotice_FormatText(2500, text, sizeof text);
    EXPECT_STREQ(text, "+2,500IP");
    std::filesystem::remove(game / kIpPlusDialogPath);
    // The folder's listing is remembered, so the deleted file would still seem to be there until
    // the listings are forgotten. The failed load then brings back the built-in words.
    DiskPath_ForgetListings();
    EXPECT_FALSE(IpPlusDialogText_Load()) << "loading again drops the old table";
    PointsNotice_FormatText(2500, text, sizeof text);
    EXPECT_STREQ(text, "Gained 2,500.");
}

TEST(PostBattleAward, TheModeChoosesTheAwards) {
    // The list is static so that the service lambdas can reach it without capturing anything.
    static std::vector<std::string> called;
    PostBattleAwardServices services;
    services.versus = [](const PostBattleResult&) { called.push_back("versus"); return 500; };
    services.arcade = [](const PostBattleResult&) { called.push_back("arcade"); return 300; };
    services.byScore = [](uint32_t score) { called.push_back("score " + std::to_string(score)); return 400; };
    services.byTime = [](uint32_t frames) { called.push_back("time " + std::to_string(frames)); return 600; };
    services.stages = [](const PostBattleResult&) { called.push_back("stages"); return 210; };
    // A single-player battle pays the arcade and stage awards, and the attack modes add one of
    // their own: score attack pays 300 + 400 + 210 = 910 and time attack 300 + 600 + 210 = 1110.
    // The order of the calls is checked too.
    const struct {
        int32_t playKind, subMode;
        std::vector<std::string> calls;
        int32_t awarded;
    } cases[] = {
        {kPlayKindVersusPlayers, 0, {"versus"}, 500},
        {kPlayKindVersusCpu, 0, {"versus"}, 500},
        {kPlayKindSingle, kSubModeNormal, {"arcade", "stages"}, 510},
        {kPlayKindSingle, kSubModeScoreAttack, {"arcade", "score 26000000", "stages"}, 910},
        {kPlayKindSingle, kSubModeTimeAttack, {"arcade", "time 3600", "stages"}, 1110},
        {kPlayKindTraining, 0, {}, 0},
    };
    g_BtlPlayerRecords[1] = BTL_PLAYER_RECORD{};
    // The score and time awards are worked out from the record of the side passed to AwardStep,
    // here side 1, and not from the result passed with it.
    g_BtlPlayerRecords[1].totalScore = 26000000;
    g_BtlPlayerRecords[1].totalTime = 3600;
    for (const auto& c : cases) {
        PostBattle_SetAwardServices(services);
        called.clear();
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        EXPECT_EQ(PostBattle_AwardStep(1, PostBattleResult{}), c.awarded);
        EXPECT_EQ(called, c.calls);
    }
    EXPECT_EQ(PostBattle_AwardStep(2, PostBattleResult{}), 0);
    PostBattle_SetAwardServices(PostBattleAwardServices{});
    // The last case left the mode at training, which pays 0 anyway. Going back to single play
    // makes the 0 below come from the absent services.
    g_BtlModeInfo.playKind = kPlayKindSingle;
    EXPECT_EQ(PostBattle_AwardStep(0, PostBattleResult{}), 0) << "without the player card nothing is paid";
    g_BtlModeInfo = BtlModeInfo{};
}

TEST(CustomizeUnlock, AGrantSetsTheFlagAndAddsTheItemOnce) {
    // This has to run before the fake store is installed, as it checks a grant with no store at
    // all.
    EXPECT_FALSE(CustomizeUnlock_Grant(kCardPartPanel, 2, 5)) << "without a store a grant does nothing";
    FakeUnlockStore_Install();
    FakeUnlockPart& panel = g_FakeUnlockParts[kCardPartPanel];
    // Each row is an item number, its group and its key, so a grant for group 2, key 5 finds item
    // 101.
    panel.rows = {{100, 0, -1}, {101, 2, 5}, {102, 2, 6}, {103, 3, 5}, {104, 3, 6}};
    panel.owned = {102};
    const struct {
        int32_t part, group, key;
        bool granted;
    } cases[] = {
        {kCardPartPanel, 2, 5, true},      {kCardPartPanel, 2, 5, false},  // the flag is set now
        {kCardPartPanel, 2, 6, false},                                       // owned already
        {kCardPartPanel, 4, 0, false},                                       // no such row
        {kCardPartFrame, 2, 5, false},                                       // another part's rows
        {kCardPartCount, 2, 5, false},     {kCardPartPanel, 28, 0, false}, {kCardPartPanel, 0, 16, false},
        {kCardPartPanel, -1, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CustomizeUnlock_Grant(c.part, c.group, c.key), c.granted)
            << "part " << c.part << " group " << c.group << " key " << c.key;
    // New items go to the end of the owned list, so 101 follows 102, and the repeated grant did
    // not add it twice.
    EXPECT_EQ(panel.owned, (std::vector<int32_t>{102, 101}));
    EXPECT_EQ(panel.grid[2 * kUnlockKeysPerGroup + 5], 1);
    // Item 102 was owned beforehand, so its grant answered false but still set the flag. A pair
    // with no row, such as group 4, key 0, sets none.
    EXPECT_EQ(panel.grid[2 * kUnlockKeysPerGroup + 6], 1);
    EXPECT_EQ(panel.grid[4 * kUnlockKeysPerGroup], 0);
    // A full owned list takes nothing more; the win is still marked.
    panel.ownedMax = panel.owned.size();
    EXPECT_FALSE(CustomizeUnlock_Grant(kCardPartPanel, 3, 5));
    EXPECT_EQ(panel.owned.size(), 2u);
    EXPECT_EQ(panel.grid[3 * kUnlockKeysPerGroup + 5], 1);
    FakeUnlockStore_Uninstall();
}

// An entry is found only in the single-player modes with a course, with a loaded table and an
// index from 0 to count - 1. Index 4 of 4 is already outside. Survival ignores the index and uses
// entry 0.
TEST(ArcadeCourse, TheCurrentEntryIsThePlayerSidesWhileItLiesInTheTable) {
    const struct {
        const char* name;
        int32_t playKind, subMode, side, loaded, index, count;
        int32_t opponent;  // of the entry found, -1 none
    } cases[] = {
        {"arcade, side 1", kPlayKindSingle, kSubModeNormal, 1, 1, 2, 4, 12},
        {"survival takes entry 0", kPlayKindSingle, kSubModeSurvival, 0, 1, 3, 4, 10},
        {"index at the count", kPlayKindSingle, kSubModeNormal, 0, 1, 4, 4, -1},
        {"negative index", kPlayKindSingle, kSubModeNormal, 0, 1, -1, 4, -1},
        {"no table", kPlayKindSingle, kSubModeNormal, 0, 0, 0, 4, -1},
        {"arcade training", kPlayKindSingle, kSubModeArcadeTraining, 0, 1, 0, 4, -1},
        {"versus", kPlayKindVersusCpu, kSubModeNormal, 0, 1, 0, 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo = BtlModeInfo{};
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.side = c.side;
        // The record filled is the one of the mode's side, so the first case shows that the lookup
        // follows that side instead of always reading side 0.
        BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[c.side];
        record = BTL_PLAYER_RECORD{};
        record.stageTableLoaded = c.loaded;
        record.stageIndex = c.index;
        record.stageCount = c.count;
        // Opponents are numbered 10 to 13 so that the result names the entry it came from: index 2
        // gives 12, and survival at index 3 gives 10.
        for (int32_t i = 0; i < 4; ++i) record.stageTable[i].opponent = 10 + i;
        const BtlStageEntry* entry = BtlCourse_GetCurrentEntry();
        EXPECT_EQ(entry ? entry->opponent : -1, c.opponent);
    }
    g_BtlModeInfo = BtlModeInfo{};
}

TEST(ArcadeCourse, AStageMusicOfAnEmptyEntryIsZero) {
    BtlCharaTbl_Reset();
    // Three entries make 0 to 2 the valid numbers, so 3 below is the first one past the end.
    g_BtlCharaTable.entries.resize(3);
    g_BtlCharaTable.entries[1].live = 1;
    g_BtlCharaTable.entries[1].music = 42;
    EXPECT_EQ(CharaTable_GetAttribute132(1), 42);
    EXPECT_EQ(CharaTable_GetAttribute132(0), 0) << "an empty entry";
    EXPECT_EQ(CharaTable_GetAttribute132(3), 0);
    EXPECT_EQ(CharaTable_GetAttribute132(-1), 0);
    BtlCharaTbl_Reset();
}

// After a won fight the course's next entry goes to the opponent side: its
// selection slot and its battle record both name the new opponent, so the
// VS screen that follows never pairs the player with the last one.
TEST(ArcadeCourse, TheNextFightsOpponentReachesTheSlotAndTheRecordTogether) {
    g_BtlModeInfo = BtlModeInfo{};
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.side = 0;
    BTL_PLAYER_RECORD& player = g_BtlPlayerRecords[0];
    BTL_PLAYER_RECORD& opponent = g_BtlPlayerRecords[1];
    player = BTL_PLAYER_RECORD{};
    opponent = BTL_PLAYER_RECORD{};
    player.chara = 0;
    player.stageTableLoaded = 1;
    player.stageCount = 4;
    // The opponent changes on the second and third fights, which would expose a slot or record
    // left over from the fight before. The 0 is also the player's own character, so a mirror match
    // is covered.
    const int32_t course[4] = {1, 0, 1, 1};
    for (int32_t i = 0; i < 4; ++i) player.stageTable[i].opponent = course[i];
    for (int32_t fight = 0; fight < 4; ++fight) {
        SCOPED_TRACE(fight);
        player.stageIndex = fight;
        ASSERT_TRUE(ArcadeCourse_SetOpponent());
        EXPECT_EQ(g_BtlSelectSlots[1].chara, course[fight]);
        EXPECT_EQ(opponent.chara, course[fight]) << "the record still names the opponent of the fight before";
        // The colour has to agree as well as the character, since slot and record describe the
        // same fighter.
        EXPECT_EQ(opponent.color, g_BtlSelectSlots[1].color);
        EXPECT_EQ(g_BtlSelectSlots[1].control, 1) << "the CPU plays the course's opponents";
    }
    player = BTL_PLAYER_RECORD{};
    opponent = BTL_PLAYER_RECORD{};
    g_BtlModeInfo = BtlModeInfo{};
}

TEST(MessageScriptText, StartsAndResetsToTheSameValues) {
    // The holder is filled with leftovers first, so Construct has to overwrite or empty every
    // field and cannot count on fresh memory.
    MessageScriptText holder;
    holder.text = "old";
    holder.lines = {"a", "b"};
    holder.layer = 9;
    MessageScriptText_Construct(holder);
    const auto check = [](const MessageScriptText& h) {
        EXPECT_EQ(h.fontName, "MS Gothic");
        EXPECT_EQ((std::vector<int32_t>(h.sizes, h.sizes + 5)), (std::vector<int32_t>{32, 32, 32, 0, 32}));
        EXPECT_EQ(h.textColour, 0xFFFFFFFFu);
        EXPECT_EQ(h.edgeColour, 0xFF000000u);
        EXPECT_EQ((std::vector<int32_t>{h.fontKind, h.fontWeight, h.x, h.y, h.layer, h.flags, h.displayCount}),
                  std::vector<int32_t>(7, 0));
        EXPECT_TRUE(h.lines.empty());
        EXPECT_TRUE(h.tags.empty());
        EXPECT_TRUE(h.text.empty());
    };
    check(holder);
    // The fourth size is the only one that starts at 0, so changing it catches a Reset that fills
    // all five with 32 or skips this one.
    holder.sizes[3] = 5;
    holder.edgeColour = 1;
    holder.tags = {"t"};
    MessageScriptText_Reset(holder);
    check(holder);
    MessageScriptText_Destroy(holder);
    EXPECT_TRUE(holder.fontName.empty());
}

// The offset falls with the square of the frames left, so the panel starts fast and settles
// gently: 500 x 15 x 15 / 900 = 125 at frame 15 and 500 x 3 x 3 / 900 = 5 at frame 27. Frames
// before 0 or after 30 hold the end values.
TEST(VsResultPanel, APanelSlidesInOverThirtyFrames) {
    const struct {
        int32_t frame, offset;
    } cases[] = {{-5, 500}, {0, 500}, {15, 125}, {27, 5}, {30, 0}, {90, 0}};
    for (const auto& c : cases) EXPECT_EQ(VsResultPanel_SlideOffset(c.frame), c.offset) << "frame " << c.frame;
}

}  // namespace

namespace {

// Updates until the loader has handed its file over (or 2000 frames).
void UpdateUntilLoaded(TutorialVoicePlayer& player) {
    // The first update sees the new name and starts the loader thread; a later one joins it and
    // takes over the file. The loader stops being joinable only then, so the loop must go on
    // updating, and the short sleep gives the thread time to read.
    TutorialVoice_Update(player);
    for (int32_t frame = 0; frame < 2000 && player.loader.joinable(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        TutorialVoice_Update(player);
    }
}

TEST(TutorialVoice, ANewNameLoadsItsFileAndTheSameNameLoadsNothing) {
    const TempFolder game("talvorin-voice");
    // The request leaves out the extension, which the player adds itself. The text is 15 bytes
    // long, the size checked below, and is no valid sound, so loading can be told apart from
    // playing.
    game.Write("voice/first.wav", "not a wave file");
    Os_SetGameFolder(game.Path().string());
    TutorialVoicePlayer player;
    player.requested = "voice/first";
    UpdateUntilLoaded(player);
    EXPECT_EQ(player.playing, "voice/first");
    EXPECT_EQ(player.image.Size(), 15u) << "the file was read on the loader";
    ASSERT_NE(player.voice, nullptr);
    EXPECT_FALSE(player.voice->IsPlaying()) << "a file that is no sound plays nothing";

    TutorialVoice_Update(player);
    EXPECT_FALSE(player.loader.joinable()) << "the same name again starts no load";

    // A missing file still becomes the current name, so it is not looked for again on every
    // update. The voice of the file before it is dropped.
    player.requested = "voice/missing";
    UpdateUntilLoaded(player);
    EXPECT_EQ(player.playing, "voice/missing");
    EXPECT_EQ(player.voice, nullptr) << "a missing file plays nothing";

    player.requested = "voice/first";
    // One update starts the load and Stop follows at once, so the loader may still be reading.
    // Stop has to join it before clearing the voice and both names.
    TutorialVoice_Update(player);
    TutorialVoice_Stop(player);
    EXPECT_FALSE(player.loader.joinable()) << "stopping waits for the load";
    EXPECT_EQ(player.voice, nullptr);
    EXPECT_TRUE(player.playing.empty());
    EXPECT_TRUE(player.requested.empty());
    DiskPath_ForgetListings();
}

}  // namespace

// The ending fades in, holds and fades out, then goes where its request
// asked: game clear with the run's fighter, or the title.
TEST(EndingScene, AfterItsFadesTheEndingGoesToGameClearWhenAskedElseToTheTitle) {
    // The ending draws on each step, so the draw list must exist first, and resetting it after
    // every step keeps the frames from piling up in it.
    DrawList_InitDefault();
    const struct {
        bool gameClear;
        int32_t scene;
        int32_t entered;
    } cases[] = {{true, kSceneGameClear, kEnteredJust}, {false, kSceneTitle, kEnteredTitleReturn}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameClear ? "game clear" : "title");
        Ending_Reset();
        g_SceneStartWords = SceneStartWords{};
        SceneReq_Ending(c.gameClear);
        int32_t frames = 0;
        // The request itself must have made the ending the current scene, or the loop would not
        // run at all. The limit of 1000 ends the test if the scene never leaves.
        for (; frames < 1000 && g_SceneState.scene == kSceneEnding; ++frames) {
            Ending_Step();
            DrawList_Reset(nullptr);
        }
        // The step that changes the scene is counted too, so the total is exactly the fade in, the
        // hold and the fade out, with no extra frame between them.
        EXPECT_EQ(frames, kEndingFadeFrames * 2 + kEndingHoldFrames);
        EXPECT_EQ(g_SceneState.scene, c.scene);
        EXPECT_EQ(g_SceneEntered, c.entered);
        EXPECT_EQ(g_SceneStartWords.afterEnding, 0) << "the request is used once";
    }
}
