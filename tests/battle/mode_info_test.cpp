// The game-mode record: its categories, resets and snapshot block.
#include <gtest/gtest.h>

#include <vector>

#include "battle/records/mode_info.h"

namespace {

// Checks the global game-mode record: how play kind, sub mode and course flags give a category,
// which words a reset touches, and what the snapshot block carries. The tests write fields of
// g_BtlModeInfo directly and then call the functions that read, reset or save it. Because that
// record is shared, the flow state is reset before and after every test.
class ModeInfo : public ::testing::Test {
protected:
    void SetUp() override { BtlFlowState_Reset(); }
    void TearDown() override { BtlFlowState_Reset(); }
};

TEST_F(ModeInfo, CategoriesCoverEveryPlayKindAndSubMode) {
    struct Case {
        // For play kind 0 the sub mode decides the category, while the rows of kinds 1, 2 and 5
        // all give 0. The course flags matter in the sub mode 0 rows: flag A equal to 1 gives 6
        // even when B is also set, B alone gives 7, and A equal to 2 does not count. Unmatched
        // pairs give -1.
        int32_t playKind, subMode, flagA, flagB, category;
    } cases[] = {
        {0, 8, 0, 0, -1},  {2, 8, 0, 0, 0},  {1, -1, 0, 0, 0}, {5, 3, 0, 0, 0},  {0, -1, 0, 0, 0},
        {0, 0, 0, 0, 0},   {0, 0, 1, 1, 6},  {0, 0, 0, 1, 7},  {0, 0, 2, 0, 0},  {0, 1, 0, 0, -1},
        {0, 2, 0, 0, 1},   {0, 3, 0, 0, 2},  {0, 4, 0, 0, 4},  {0, 5, 0, 0, 5},  {0, 6, 0, 0, -1},
        {0, -2, 0, 0, -1}, {6, 0, 0, 0, -1}, {-1, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        g_BtlModeInfo.courseFlagA = c.flagA;
        g_BtlModeInfo.courseFlagB = c.flagB;
        EXPECT_EQ(GameMode_GetCategory(c.playKind, c.subMode), c.category)
            << c.playKind << "/" << c.subMode << " flags " << c.flagA << c.flagB;
    }
    const char* prefix = nullptr;
    EXPECT_EQ(GameMode_GetTalkPrefix(5, &prefix), 0);
    EXPECT_STREQ(prefix, "cs_st_");
    EXPECT_EQ(GameMode_GetTalkPrefix(6, &prefix), 1);
    EXPECT_STREQ(prefix, "br_");
    // An unknown category still writes the prefix, as an empty string, so the pointer does not
    // keep the "br_" of the call before.
    EXPECT_EQ(GameMode_GetTalkPrefix(9, &prefix), 0);
    EXPECT_STREQ(prefix, "");
}

TEST_F(ModeInfo, ResetAndSubModeSuspension) {
    BtlModeInfo& m = g_BtlModeInfo;
    // The spare word and the training positions are outside the reset, so 77 and 5 must survive
    // it, while the frame counter goes back to 0.
    m.spareWord = 77;
    m.trainingPositions[2] = 5;
    m.frameCounter = 9;
    BtlModeInfo_Reset();
    EXPECT_EQ((std::vector<int32_t>{m.frameCounter, m.subMode, m.chosenSubMode, m.courseWord, m.ruleWord,
                                    m.ruleWords[3], m.rankTable[11], m.spareWord, m.trainingPositions[2]}),
              (std::vector<int32_t>{0, -1, -1, 4, -1, 2, 12, 77, 5}));

    BtlModeInfo_StartSingle(3);
    EXPECT_EQ(m.modeSet, 1);
    m.subMode = 3;
    // Suspending clears the running sub mode and, while modeSet is 1, keeps it in chosenSubMode.
    // After StartSingle(-1) modeSet is 0, and the same step leaves -1 there instead of 2.
    BtlModeInfo_SuspendSubMode();
    EXPECT_EQ((std::vector<int32_t>{m.subMode, m.chosenSubMode}), (std::vector<int32_t>{-1, 3}));
    BtlModeInfo_StartSingle(-1);
    m.subMode = 2;
    BtlModeInfo_SuspendSubMode();
    EXPECT_EQ((std::vector<int32_t>{m.modeSet, m.subMode, m.chosenSubMode}), (std::vector<int32_t>{0, -1, -1}));
}

TEST_F(ModeInfo, TheSnapshotKeepsTheModeAndRuleButNotTheLaterRanks) {
    BtlModeInfo& m = g_BtlModeInfo;
    BtlModeInfo_Reset();
    m.playKind = kPlayKindVersusCpu;
    m.subMode = kSubModeCpuBattle;
    m.ruleWords[0] = 3;
    m.ruleWords[2] = 1;
    m.rankTable[5] = 4;
    // Rank 5 comes back as saved, but rank 6 and the base rank are not carried: they load as 12,
    // not as the 3 and 1 set here.
    m.rankTable[6] = 3;
    m.baseRankTable[11] = 1;
    m.fightFrameCounter = 1234;
    std::vector<uint8_t> saved(kBtlModeInfoSnapshotBytes);
    ASSERT_EQ(BtlModeInfo_SaveRecord(m, saved.data(), saved.size()), kBtlModeInfoSnapshotBytes);
    // Big-endian words at the documented places: the play kind at 88.
    EXPECT_EQ((std::vector<uint8_t>(saved.begin() + 88, saved.begin() + 92)), (std::vector<uint8_t>{0, 0, 0, 2}));

    BtlModeInfo loaded;
    ASSERT_EQ(BtlModeInfo_LoadRecord(loaded, saved.data(), saved.size()), kBtlModeInfoSnapshotBytes);
    EXPECT_EQ((std::vector<int32_t>{loaded.playKind, loaded.subMode, loaded.ruleWords[0], loaded.ruleWords[2],
                                    loaded.rankTable[5], loaded.rankTable[6], loaded.baseRankTable[11],
                                    loaded.fightFrameCounter}),
              (std::vector<int32_t>{2, 8, 3, 1, 4, 12, 12, 1234}));
    // Saving the loaded record must give the same bytes, which shows that the words lost on the
    // way are not part of the block.
    std::vector<uint8_t> again(kBtlModeInfoSnapshotBytes);
    BtlModeInfo_SaveRecord(loaded, again.data(), again.size());
    EXPECT_EQ(again, saved);

    // Short buffers: nothing written, nothing read.
    EXPECT_EQ(BtlModeInfo_SaveRecord(m, saved.data(), kBtlModeInfoSnapshotBytes - 1), 0u);
    // The block holds play kind 2, so a 9 that is still there afterwards proves the short load
    // changed nothing.
    loaded.playKind = 9;
    EXPECT_EQ(BtlModeInfo_LoadRecord(loaded, saved.data(), kBtlModeInfoSnapshotBytes - 1), 0u);
    EXPECT_EQ(loaded.playKind, 9);
}

}  // namespace
