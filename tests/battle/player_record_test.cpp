/*
 * Checks the battle record kept for each side: how it goes into a fixed block of bytes and back,
 * how scores, times and streaks add up, and how the list of opponents is rotated, refilled and
 * worked through. The byte tests use a record from NumberedRecord, and the others mostly work on
 * side 0's global record after LoadTable has given it a short list. BtlPcInfo_FinishBattle ties
 * these parts together: it books the battle, then moves to the next stage or, in survival, draws
 * another opponent. Drawing needs a filled character table and a seeded random source, so the
 * tests that draw set up both first.
 */
#include "battle/records/player_record.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/records/chara_table.h"
#include "battle/records/stage_course.h"
#include "battle_mode_fixture.h"
#include "files/byte_order.h"
#include "sound/sync_rand.h"

// Stops the build when a change to the record alters its size, before any test runs.
static_assert(sizeof(BTL_PLAYER_RECORD) == 10888);

namespace {

using PlayerRecordTest = BattleModeTest;

// Every field of the snapshot block gets a value of its own.
BTL_PLAYER_RECORD NumberedRecord() {
    BTL_PLAYER_RECORD r;
    int32_t next = 1;
    // Multiples of 7 in the order of filling: 7 for side, 14 for teamFlag and so on. Two fields
    // swapped between writing and reading therefore show up as different values.
    auto fill = [&next](auto& field) { field = next++ * 7; };
    for (auto* w : {&r.side, &r.teamFlag, &r.memberSlot[0], &r.memberSlot[1], &r.memberSlot[2], &r.activeMember,
                    &r.reserved0, &r.memberEnabled[0], &r.memberEnabled[1], &r.memberEnabled[2], &r.isHuman,
                    &r.chara, &r.color, &r.charaOption, &r.comDataSet, &r.selChara, &r.bonusPoints, &r.reserved1,
                    &r.continueCount, &r.musicSet, &r.musicNo, &r.winStreak, &r.bestStreak, &r.bestStreakChara,
                    &r.cleared, &r.sessionMatches, &r.sessionWins, &r.sessionStreak, &r.sessionBestStreak,
                    &r.singleMode, &r.runStarted, &r.stageIndex, &r.survivalWins, &r.carryMeter, &r.carryLife,
                    &r.battleFlagTotal, &r.reserved2, &r.totalTime, &r.battleTime, &r.dmgReduceDelay,
                    &r.dmgReduceRecover, &r.dmgReduceFloor, &r.dmgReduceTimer, &r.dmgReduce})
        fill(*w);
    for (auto& v : r.battleFlags) fill(v);
    for (auto& v : r.SP) fill(v);
    for (auto& v : r.stageTime) fill(v);
    // Shifted by 33 bits, so the low 32 bits are all zero and a score cut down to 32 bits would
    // come back as 0.
    for (auto& v : r.stageScore) v = int64_t(next++) << 33;
    // Eight different bytes show the byte order, and the negative battle score below shows whether
    // the sign survives.
    r.totalScore = 0x0102030405060708;
    r.battleScore = -5;
    for (auto* w : {&r.entryTimer.side, &r.entryTimer.remainFrames, &r.entryTimer.limitFrames,
                    &r.entryTimer.holdFrames, &r.entryTimer.speedLevel, &r.entryTimer.entryChara,
                    &r.entryTimer.entryColor, &r.entryTimer.entryWords[0], &r.entryTimer.entryWords[1],
                    &r.entryTimer.homeChara, &r.entryTimer.homeColor, &r.entryTimer.vsHold})
        fill(*w);
    return r;
}

// Some words are checked at their exact place in the block, high byte first. Loading and saving
// again then has to give the same bytes, which covers the other fields without naming them.
TEST_F(PlayerRecordTest, SnapshotBlockIsExactly1540BytesAndRestoresEveryListedField) {
    const BTL_PLAYER_RECORD source = NumberedRecord();
    std::vector<uint8_t> bytes(kBtlPcInfoSnapshotBytes);
    ASSERT_EQ(BtlPcInfo_SaveRecord(source, bytes.data(), bytes.size()), kBtlPcInfoSnapshotBytes);
    EXPECT_EQ(Be_ReadU32(&bytes[60]), uint32_t(source.selChara));
    EXPECT_EQ(Be_ReadU64(&bytes[64]), 0x0102030405060708u);
    EXPECT_EQ(Be_ReadU32(&bytes[208]), uint32_t(source.bonusPoints));
    EXPECT_EQ(Be_ReadU32(&bytes[296]), uint32_t(source.battleFlags[3]));
    // The fourth battle flag is written twice, at 296 and again at 300. Both places have to be
    // filled, and the reader takes the second.
    EXPECT_EQ(Be_ReadU32(&bytes[300]), uint32_t(source.battleFlags[3]));
    EXPECT_EQ(Be_ReadU32(&bytes[1336]), uint32_t(source.totalTime));
    EXPECT_EQ(Be_ReadU32(&bytes[1472]), uint32_t(source.entryTimer.side));
    EXPECT_EQ(Be_ReadU32(&bytes[1536]), uint32_t(source.dmgReduce));

    BTL_PLAYER_RECORD restored;
    restored.comDataNo = 44;  // not in the block: kept
    // Byte 303 is the lowest byte of that second copy, so flipping its lowest bit changes the
    // loaded flag by exactly that bit, while the first copy at 296 keeps the old value.
    bytes[300 + 3] ^= 1;      // the reader keeps the copy of the fourth battle flag
    ASSERT_EQ(BtlPcInfo_LoadRecord(restored, bytes.data(), bytes.size()), kBtlPcInfoSnapshotBytes);
    EXPECT_EQ(restored.battleFlags[3], source.battleFlags[3] ^ 1);
    EXPECT_EQ(restored.comDataNo, 44);
    // The byte and the loaded flag are both put back, since the comparison of the whole blocks
    // below would otherwise fail on this change.
    bytes[300 + 3] ^= 1;
    restored.battleFlags[3] = source.battleFlags[3];
    std::vector<uint8_t> again(kBtlPcInfoSnapshotBytes);
    ASSERT_EQ(BtlPcInfo_SaveRecord(restored, again.data(), again.size()), kBtlPcInfoSnapshotBytes);
    EXPECT_EQ(again, bytes);

    // A buffer one byte too small is refused with 0 in both directions instead of being partly
    // used.
    EXPECT_EQ(BtlPcInfo_SaveRecord(source, bytes.data(), kBtlPcInfoSnapshotBytes - 1), 0u);
    EXPECT_EQ(BtlPcInfo_LoadRecord(restored, bytes.data(), kBtlPcInfoSnapshotBytes - 1), 0u);
    // The form without a record argument handles both sides at once, so it needs twice 1540, or
    // 3080 bytes.
    std::vector<uint8_t> both(2 * kBtlPcInfoSnapshotBytes);
    EXPECT_EQ(BtlPcInfo_Save(both.data(), both.size() - 1), 0u);
    EXPECT_EQ(BtlPcInfo_Save(both.data(), both.size()), both.size());
    EXPECT_EQ(BtlPcInfo_Load(both.data(), both.size()), both.size());
}

// The times and the entry timer can also be stored on their own, apart from the large block. Both
// forms give their fixed size on success, and a timer buffer that is a byte short is refused.
TEST_F(PlayerRecordTest, TimeListAndEntryTimerFormsRoundTrip) {
    const BTL_PLAYER_RECORD source = NumberedRecord();
    uint8_t times[kBtlPcTimeBytes];
    ASSERT_EQ(BtlPcTime_Serialize(source, times, sizeof times), kBtlPcTimeBytes);
    BTL_PLAYER_RECORD restored;
    ASSERT_EQ(BtlPcTime_Deserialize(restored, times, sizeof times), kBtlPcTimeBytes);
    EXPECT_EQ(restored.totalTime, source.totalTime);
    EXPECT_EQ(restored.stageTime[31], source.stageTime[31]);
    uint8_t timer[kBtlEntryTimerBytes];
    ASSERT_EQ(BtlEntryTimer_Serialize(source.entryTimer, timer, sizeof timer), kBtlEntryTimerBytes);
    ASSERT_EQ(BtlEntryTimer_Deserialize(restored.entryTimer, timer, sizeof timer), kBtlEntryTimerBytes);
    EXPECT_EQ(restored.entryTimer.vsHold, source.entryTimer.vsHold);
    EXPECT_EQ(BtlEntryTimer_Deserialize(restored.entryTimer, timer, sizeof timer - 1), 0u);
}

TEST_F(PlayerRecordTest, ScoresHoldTheirLimitsAndTheTotalEndsInTheContinues) {
    BTL_PLAYER_RECORD& r = g_BtlPlayerRecords[0];
    r.totalScore = 1000000000;
    r.continueCount = 120;
    // The score stops at 999999999 and the continues at 99. The continues take the last two
    // digits: 999999999 * 100 + 99 is 99999999999.
    EXPECT_EQ(BtlScore_GetTotal(r), 99999999999u);
    r.totalScore = 1234;
    r.continueCount = 7;
    BtlScore_Add(r, 66);
    // The total takes in the battle still running: 1234 + 66 is 1300, and with 7 continues behind
    // it 130007.
    EXPECT_EQ(BtlScore_GetTotal(r), 130007u);
    // A deduction larger than the 66 points held stops at 0, and the additions below stop at the
    // upper limit.
    BtlScore_Add(r, -1000);
    EXPECT_EQ(r.battleScore, 0);
    BtlScore_Add(r, 999999999);
    BtlScore_Add(r, 5);
    EXPECT_EQ(r.battleScore, 999999999);
}

// Sets the opponents, the count and the loaded flag and nothing else. The stage index and the
// other words of an entry keep their values, so a test that needs them at a start value sets them
// itself. An empty list gives a loaded table with no stages.
void LoadTable(BTL_PLAYER_RECORD& r, std::initializer_list<int32_t> opponents) {
    r.stageTableLoaded = 1;
    r.stageCount = int32_t(opponents.size());
    int32_t i = 0;
    for (int32_t opponent : opponents) r.stageTable[i++].opponent = opponent;
}

// All entries but the last are turned left by the start value. With five entries and start 1 the
// first four become 11, 12, 13, 10 and 14 stays at the end. With three entries two take part, so
// start 2 is a full turn and changes nothing; with two entries there is nothing to turn.
TEST_F(PlayerRecordTest, RotatingKeepsTheLastEntryInPlace) {
    struct Case {
        std::initializer_list<int32_t> table;
        int32_t start;
        std::vector<int32_t> expected;
    } const cases[] = {
        {{10, 11, 12}, 1, {11, 10, 12}},
        {{10, 11, 12}, 2, {10, 11, 12}},
        {{10, 11, 12, 13, 14}, 1, {11, 12, 13, 10, 14}},
        {{10, 11}, 1, {10, 11}},
    };
    for (const Case& c : cases) {
        BTL_PLAYER_RECORD& r = g_BtlPlayerRecords[0];
        LoadTable(r, c.table);
        BtlPcInfo_RotateStageTable(r, c.start);
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(r.stageTable[i].opponent, c.expected[i]) << i;
        // The table's own form rotates a table that is not loaded too; the
        // record's form leaves that one alone.
        LoadTable(r, c.table);
        r.stageTableLoaded = 0;
        BtlPcInfo_RotateStageTable(r, c.start);
        for (size_t i = 0; i < c.table.size(); ++i) EXPECT_EQ(r.stageTable[i].opponent, c.table.begin()[i]) << i;
        BtlStageTable_Rotate(r, c.start);
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(r.stageTable[i].opponent, c.expected[i]) << i;
    }
}

// The first entry refilled: reset (its other words back to their start
// values), with a random opponent that may be drawn, other than the last
// one only when asked; 0 when nothing qualifies, nothing for an empty table.
TEST_F(PlayerRecordTest, RefillingTheFirstEntryDrawsAnotherOpponent) {
    // Two characters, both allowed to be drawn, so barring the last opponent leaves exactly one
    // candidate.
    g_BtlCharaTable.entries.assign(2, BtlCharaEntry{});
    for (BtlCharaEntry& entry : g_BtlCharaTable.entries) entry.live = 1;
    SyncRand_SeedGlobal(9);
    BTL_PLAYER_RECORD& r = g_BtlPlayerRecords[0];
    // Repeated because a single draw could give the right opponent by luck.
    for (int32_t draw = 0; draw < 8; ++draw) {
        LoadTable(r, {1, 0});
        // Values other than the start values, so that the reset of the entry can be seen.
        r.stageTable[0].boss = 1;
        r.stageTable[0].background = 7;
        BtlStageTable_RefillFirstOpponent(r, true);
        EXPECT_EQ(r.stageTable[0].opponent, 0) << "the only other candidate";
        EXPECT_EQ(r.stageTable[0].boss, 0);
        EXPECT_EQ(r.stageTable[0].background, 0);
        EXPECT_EQ(r.stageTable[1].opponent, 0) << "later entries stay";
    }
    bool sawSame = false;
    // The fixed seed makes these 32 draws the same on each run, so finding the old opponent among
    // them does not depend on chance.
    for (int32_t draw = 0; draw < 32; ++draw) {
        LoadTable(r, {1});
        BtlStageTable_RefillFirstOpponent(r, false);
        sawSame = sawSame || r.stageTable[0].opponent == 1;
    }
    EXPECT_TRUE(sawSame) << "without the flag the last opponent may come again";
    // Character 0 can no longer be drawn. Coming from 0 leaves 1 as the answer; coming from 1
    // leaves nobody, because the last opponent is barred.
    g_BtlCharaTable.entries[0].live = 0;
    LoadTable(r, {0});
    BtlStageTable_RefillFirstOpponent(r, true);
    EXPECT_EQ(r.stageTable[0].opponent, 1);
    LoadTable(r, {1});
    BtlStageTable_RefillFirstOpponent(r, true);
    EXPECT_EQ(r.stageTable[0].opponent, 0) << "nobody qualifies";
    LoadTable(r, {});
    // Written by hand behind a count of 0, so that a refill that ignored the count would be seen
    // to overwrite it.
    r.stageTable[0].opponent = 5;
    BtlStageTable_RefillFirstOpponent(r, true);
    EXPECT_EQ(r.stageTable[0].opponent, 5) << "an empty table is left alone";
    g_BtlCharaTable.entries.clear();
}

// The first finish books 500 points and 90 frames to stage 0, adds them to the totals and moves on
// to stage 1. An opponent counts as met once that stage is behind the player, so 3 is met and 4,
// still to be fought, is not.
TEST_F(PlayerRecordTest, FinishingABattleBooksItAndMovesToTheNextStage) {
    BTL_PLAYER_RECORD& r = g_BtlPlayerRecords[0];
    EXPECT_EQ(BtlPcInfo_IsLastStage(r), 1);  // no table
    LoadTable(r, {3, 4});
    r.battleScore = 500;
    r.battleTime = 90;
    EXPECT_EQ(BtlPcInfo_IsLastStage(r), 0);
    EXPECT_EQ(BtlPcInfo_FinishBattle(r, 0), 1);
    EXPECT_EQ(r.stageScore[0], 500);
    EXPECT_EQ(r.stageTime[0], 90);
    EXPECT_EQ(r.totalScore, 500);
    EXPECT_EQ(r.totalTime, 90);
    EXPECT_EQ(r.battleTime, 0);
    EXPECT_EQ(BtlPcInfo_IsLastStage(r), 1);
    EXPECT_EQ(BtlPcInfo_HasMetOpponent(3), 1);
    EXPECT_EQ(BtlPcInfo_HasMetOpponent(4), 0);
    r.battleTime = 10;
    EXPECT_EQ(BtlPcInfo_FinishBattle(r, 0), 1);  // the last stage stays
    EXPECT_EQ(r.stageTime[1], 10);
    // The totals stand at 90 + 10 = 100 by now. With the second argument at 1 these 10 frames are
    // not added.
    r.battleTime = 10;
    EXPECT_EQ(BtlPcInfo_FinishBattle(r, 1), 1);  // kept: no time booked
    EXPECT_EQ(r.totalTime, 100);
}

// In survival the list has a single stage, and a win writes the beaten opponent to the history and
// draws a different one in its place.
TEST_F(PlayerRecordTest, ASurvivalWinRecordsTheOpponentAndRefillsTheStage) {
    g_BtlCharaTable.entries.assign(3, BtlCharaEntry{});
    for (BtlCharaEntry& entry : g_BtlCharaTable.entries) entry.live = 1;
    SyncRand_SeedGlobal(5);
    BTL_PLAYER_RECORD& r = g_BtlPlayerRecords[0];
    r.singleMode = kSubModeSurvival;
    for (int32_t win = 0; win < 6; ++win) {
        LoadTable(r, {win % 3});
        // LoadTable leaves the stage index alone, so it is set back to the single stage before
        // each win.
        r.stageIndex = 0;
        BtlPcInfo_FinishBattle(r, 0);
        EXPECT_EQ(r.survivalHistory[win], win % 3);
        EXPECT_NE(r.stageTable[0].opponent, win % 3);
    }
    EXPECT_EQ(r.survivalWins, 6);
    // A full history takes no more entries.
    r.survivalWins = kBtlSurvivalHistorySize;
    BtlPcInfo_FinishBattle(r, 0);
    EXPECT_EQ(r.survivalWins, kBtlSurvivalHistorySize);
    g_BtlCharaTable.entries.clear();
}

// The calls build on each other on one record, so their order matters: streaks first, then session
// results, the round reset, and at the end the return to a newly built record.
TEST_F(PlayerRecordTest, StreaksSessionsAndResets) {
    BTL_PLAYER_RECORD& r = g_BtlPlayerRecords[0];
    r.chara = 6;
    BtlPcInfo_AddWin(r, -1);
    BtlPcInfo_AddWin(r, 2);
    EXPECT_EQ(r.bestStreak, 2);
    EXPECT_EQ(r.bestStreakChara, 2);
    BtlPcInfo_ClearWinStreak(r);
    // After the streak is cleared this win makes a streak of 1, which does not beat the best of 2,
    // so the character noted for the best stays 2.
    BtlPcInfo_AddWin(r, 9);
    EXPECT_EQ(r.bestStreakChara, 2);
    // The answer is the current session streak: 1, then 2, then 0 after the loss. The best streak
    // keeps the 2, and all three matches are counted.
    EXPECT_EQ(BtlPcInfo_AddSessionResult(r, 1), 1);
    EXPECT_EQ(BtlPcInfo_AddSessionResult(r, 1), 2);
    EXPECT_EQ(BtlPcInfo_AddSessionResult(r, 0), 0);
    EXPECT_EQ(r.sessionBestStreak, 2);
    EXPECT_EQ(r.sessionMatches, 3);

    // The round's flags are added to the battle total before they are cleared, which is how the 3
    // survives the reset.
    r.battleFlags[0] = 3;
    r.SP[255] = 8;
    r.dmgReduce = 400;
    BtlPcInfo_ResetRoundStats(r);
    EXPECT_EQ(r.battleFlagTotal, 3);
    EXPECT_EQ(r.SP[255], 0);
    EXPECT_EQ(r.dmgReduce, 0);
    // The single stage needs a chosen character. With 6 chosen there is one stage; after the
    // rebuild the character is -1 and the same call adds none.
    BtlPcInfo_SetSingleStage(r);
    EXPECT_EQ(BtlPcInfo_GetStageCount(r), 1);
    BtlPcInfo_Construct(r);
    EXPECT_EQ(r.chara, -1);
    EXPECT_EQ(r.singleMode, -1);
    EXPECT_EQ(r.entryTimer.remainFrames, 30000);
    EXPECT_EQ(BtlPcInfo_GetStageCount(r), 0);
    BtlPcInfo_SetSingleStage(r);  // no character: no stage
    EXPECT_EQ(BtlPcInfo_GetStageCount(r), 0);
    // The time is given in seconds and kept in frames, so 600 becomes 600 * 60 = 36000. The answer
    // is not simply the time left: after -4 it is still 36000, while the remaining frames stop at
    // 0.
    EXPECT_EQ(BtlEntryTimer_SetRemaining(r.entryTimer, 600), 36000);
    EXPECT_EQ(BtlEntryTimer_SetRemaining(r.entryTimer, -4), 36000);
    EXPECT_EQ(r.entryTimer.remainFrames, 0);
}

}  // namespace
