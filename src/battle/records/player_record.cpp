/*
 * Maintains the per-side battle records: their resets of different depth, the booking of scores,
 * times, streaks and stage progress, the entry timer, and the snapshot blocks. During a battle,
 * points and time gather in battleScore and battleTime; BtlPcInfo_FinishBattle moves them into the
 * totals and the stage slots and then advances the stage. The resets build on shared helpers, and
 * the order of those calls matters because BtlPcInfo_ResetRoundStats adds to a total before it
 * clears. Each snapshot part has one visitor that serves both writing and reading.
 */
#include "battle/records/player_record.h"

#include <algorithm>
#include <vector>

#include "battle/records/chara_table.h"
#include "battle/records/stage_course.h"
#include "chara/state/battle_flow_state.h"
#include "files/snapshot_archive.h"
#include "sound/sync_rand.h"

namespace {

constexpr int32_t kEntryTimerSeconds = 500;
constexpr int32_t kMaxContinuesShown = 99;

template <typename T, size_t N>
void ZeroAll(T (&values)[N]) {
    std::fill(std::begin(values), std::end(values), T{});
}

void InstallDefaultStage(BTL_PLAYER_RECORD& r) {
    BtlStageEntry_Reset(r.stageTable[0]);
    r.stageCount = 1;
    r.stageTableLoaded = 1;
}

// Empties the parts and the loaded flag but leaves the plate's owner as it is.
void ReleasePlate(BTL_PLAYER_RECORD& r) {
    for (BtlPlatePart& part : r.plate.parts) part = BtlPlatePart{};
    r.plate.plateLoaded = 0;
}

// A Survival win: the opponent just met joins the history (while there is
// room), and entry 0 is refilled with another opponent.
void BookSurvivalWin(BTL_PLAYER_RECORD& r) {
    const BTL_PLAYER_RECORD& main = g_BtlPlayerRecords[g_BtlModeInfo.side != 0 ? 1 : 0];
    const bool hasEntry = main.stageTableLoaded && main.stageIndex >= 0 && main.stageIndex < main.stageCount &&
                          main.stageIndex < kBtlStageTableSize;
    // Once the history is full, survivalWins stops counting too, since it is also the index of the
    // next free slot.
    if (r.survivalWins >= 0 && r.survivalWins < kBtlSurvivalHistorySize) {
        r.survivalHistory[r.survivalWins] = hasEntry ? main.stageTable[main.stageIndex].opponent : -1;
        ++r.survivalWins;
    }
    // Comes after the history entry is written, because the refill replaces the opponent in entry
    // 0 that the lookup above may have to read.
    BtlStageTable_RefillFirstOpponent(r, true);
}

// The snapshot block's fields in order (the fourth battle flag twice: the
// reader keeps the copy).
template <typename Ar, typename Record>
void VisitSnapshot(Ar& ar, Record& r) {
    ar.Fields(r.side, r.teamFlag, r.memberSlot[0], r.memberSlot[1], r.memberSlot[2], r.activeMember, r.reserved0,
              r.memberEnabled[0], r.memberEnabled[1], r.memberEnabled[2], r.isHuman, r.chara, r.color, r.charaOption,
              r.comDataSet, r.selChara);
    ar.Wide(r.totalScore);
    ar.Wide(r.battleScore);
    for (auto& score : r.stageScore) ar.Wide(score);
    ar.Fields(r.bonusPoints, r.reserved1, r.continueCount, r.musicSet, r.musicNo, r.winStreak, r.bestStreak,
              r.bestStreakChara, r.cleared, r.sessionMatches, r.sessionWins, r.sessionStreak, r.sessionBestStreak,
              r.singleMode, r.runStarted, r.stageIndex, r.survivalWins, r.carryMeter, r.carryLife);
    ar.Ints(r.battleFlags);
    ar.Int(r.battleFlags[3]);
    ar.Ints(r.SP);
    ar.Fields(r.battleFlagTotal, r.reserved2);
}

// Takes the three time fields separately instead of a record, so the same visitor serves the
// stand-alone time block and the time part of the full record.
constexpr auto kVisitTimes = [](auto& ar, auto& totalTime, auto& battleTime, auto& stageTime) {
    ar.Int(totalTime);
    ar.Int(battleTime);
    for (auto& time : stageTime) ar.Int(time);
};

constexpr auto kVisitEntryTimer = [](auto& ar, auto& t) {
    ar.Fields(t.side, t.remainFrames, t.limitFrames, t.holdFrames, t.speedLevel, t.entryChara, t.entryColor,
              t.entryWords[0], t.entryWords[1], t.homeChara, t.homeColor, t.vsHold);
};

// The stage table with its count and loaded flag, the survival history, the round stats and
// bonuses, the selected colour and the plate are not visited, so a load leaves them as they were.
// Adding or moving a field here changes the block's layout for the writer and the reader alike.
constexpr auto kVisitPcInfo = [](auto& ar, auto& r) {
    VisitSnapshot(ar, r);
    kVisitTimes(ar, r.totalTime, r.battleTime, r.stageTime);
    kVisitEntryTimer(ar, r.entryTimer);
    ar.Fields(r.dmgReduceDelay, r.dmgReduceRecover, r.dmgReduceFloor, r.dmgReduceTimer, r.dmgReduce);
};

constexpr auto kVisitPcInfos = [](auto& ar, auto& records) {
    for (auto& r : records) kVisitPcInfo(ar, r);
};

}  // namespace

void BtlStageEntry_Reset(BtlStageEntry& entry) {
    // The hidden mark outlives the reset, so it has to be read before the whole entry is
    // overwritten.
    const int32_t hidden = entry.hidden;
    entry = BtlStageEntry{0, 0, -1, 0, 0, 0, hidden, 0, -1, -1, -1, 0, 0};
}

void BtlPcInfo_Construct(BTL_PLAYER_RECORD& r) {
    // BtlEntryTimer_Init does not set the side, so it is given its value here.
    r.entryTimer.side = 0;
    BtlEntryTimer_Init(r.entryTimer, kEntryTimerSeconds);
    r.plate = BtlPlayerPlate{};
    r.plate.owner = 0;
    // Unlike BtlStageEntry_Reset, this also drops the hidden marks.
    for (BtlStageEntry& entry : r.stageTable) entry = BtlStageEntry{};
    r.stageTableLoaded = 0;
    ZeroAll(r.roundBonus);
    r.dmgReduceDelay = 60;
    r.dmgReduceRecover = 100;
    r.dmgReduceFloor = 10;
    r.dmgReduceTimer = r.dmgReduce = 0;
    r.side = 0;
    BtlPcInfo_ResetMembers(r);
    // Does not set selChara or selColor; those get their start values from BtlPcInfo_SetSide.
    BtlPcInfo_Reset(r, 1);
}

// Clears the stage course, scores, streaks and session counts, and with mode 1 the plate as well.
// The side, the selected character, the members, the entry timer and the per-stage times are kept.
void BtlPcInfo_Reset(BTL_PLAYER_RECORD& r, int32_t mode) {
    BtlPcInfo_ClearStageTable(r);
    r.winStreak = 0;
    BtlPcInfo_ResetRoundStats(r);
    // Must follow BtlPcInfo_ResetRoundStats, which adds battleFlags[0] to this total; zeroed
    // earlier, the total would start with the last round's value.
    r.battleFlagTotal = r.reserved2 = 0;
    r.isHuman = 0;
    r.chara = -1;
    r.color = r.charaOption = r.comDataSet = 0;
    r.bestStreak = r.bestStreakChara = 0;
    r.totalScore = r.battleScore = 0;
    ZeroAll(r.stageScore);
    r.bonusPoints = r.reserved1 = r.continueCount = 0;
    r.cleared = 0;
    r.singleMode = -1;
    r.totalTime = r.battleTime = 0;
    if (mode == 1) ReleasePlate(r);
    r.musicSet = r.musicNo = 0;
    BtlPcInfo_ClearSession(r);
    r.survivalKind = 0;
}

// Drops the stage course and round values but keeps the character, scores, times and session
// counts; the win streak survives when clearStreak is 0.
void BtlPcInfo_ResetForBattle(BTL_PLAYER_RECORD& r, int32_t clearStreak) {
    BtlPcInfo_ClearStageTable(r);
    if (clearStreak != 0) r.winStreak = 0;
    BtlPcInfo_ResetRoundStats(r);
    r.battleFlagTotal = r.reserved2 = 0;
}

void BtlPcInfo_ResetRun(BTL_PLAYER_RECORD& r) {
    // Only the index goes back to 0. The stage table stays loaded with its count, so the run can
    // begin again on the same course.
    r.winStreak = r.bestStreakChara = r.bestStreak = r.stageIndex = 0;
    BtlPcInfo_ResetRoundStats(r);
    r.battleFlagTotal = 0;
    r.totalScore = r.battleScore = 0;
    ZeroAll(r.stageScore);
    r.bonusPoints = r.reserved1 = r.continueCount = r.cleared = 0;
    BtlPcTime_ClearAll(r);
    ReleasePlate(r);
    r.musicSet = r.musicNo = 0;
}

// Per-stage times, bonus points and the continue count are kept, unlike in BtlPcInfo_ResetRun.
void BtlPcInfo_ResetScores(BTL_PLAYER_RECORD& r) {
    r.battleFlagTotal = r.reserved2 = 0;
    r.totalScore = r.battleScore = 0;
    ZeroAll(r.stageScore);
    r.totalTime = r.battleTime = 0;
}

void BtlPcInfo_ResetMembers(BTL_PLAYER_RECORD& r) {
    r.activeMember = r.reserved0 = 0;
    for (int32_t i = 0; i < kBtlSideMemberMax; ++i) {
        r.memberSlot[i] = i;
        r.memberEnabled[i] = 1;
    }
}

void BtlPcInfo_SetSide(BTL_PLAYER_RECORD& r, int32_t side) {
    r.side = side;
    r.selChara = -1;
    r.selColor = 0;
    r.entryTimer.side = side;
}

void BtlPcInfo_ResetRoundStats(BTL_PLAYER_RECORD& r) {
    // The round's first flag is added to the total before the flags are zeroed: a total of 3 and a
    // flag of 1 give 4. A second call in a row adds 0.
    r.battleFlagTotal += r.battleFlags[0];
    BtlPcInfo_ClearRoundStats(r);
    ZeroAll(r.roundBonus);
    ZeroAll(r.battleFlags);
    ZeroAll(r.SP);
}

// The lighter clear: battle flags, round bonuses and SP stay, and nothing is added to the flag
// total.
void BtlPcInfo_ClearRoundStats(BTL_PLAYER_RECORD& r) {
    ZeroAll(r.roundStats);
    r.dmgReduceTimer = r.dmgReduce = 0;
}

void BtlPcInfo_ClearStageTable(BTL_PLAYER_RECORD& r) {
    // The entries themselves are not erased; readers must test the loaded flag and the count
    // before using them.
    r.stageTableLoaded = r.stageCount = r.stageIndex = 0;
    r.survivalWins = r.carryMeter = r.carryLife = 0;
    ZeroAll(r.survivalHistory);
    r.runStarted = 0;
}

void BtlPcInfo_SetSingleStage(BTL_PLAYER_RECORD& r) {
    BtlPcInfo_ClearStageTable(r);
    // Without a character the table stays unloaded, which BtlPcInfo_IsLastStage reports as the
    // last stage and BtlPcInfo_GetStageCount as 0.
    if (r.chara >= 0) InstallDefaultStage(r);
}

void BtlPcInfo_RotateStageTable(BTL_PLAYER_RECORD& r, int32_t start) {
    if (r.stageTableLoaded) BtlStageTable_Rotate(r, start);
}

int32_t BtlPcInfo_IsLastStage(const BTL_PLAYER_RECORD& r) {
    // With 8 stages, index 6 gives 0 and index 7 gives 1; an unloaded table also gives 1.
    return r.stageTableLoaded && r.stageIndex + 1 < r.stageCount ? 0 : 1;
}

int32_t BtlPcInfo_GetStageCount(const BTL_PLAYER_RECORD& r) { return r.stageTableLoaded ? r.stageCount : 0; }

int32_t BtlPcInfo_HasMetOpponent(int32_t chara) {
    const BTL_PLAYER_RECORD& r = g_BtlPlayerRecords[g_BtlModeInfo.side != 0 ? 1 : 0];
    if (!r.stageTableLoaded) return 0;
    // Covers only the stages before the current one: at index 3, entries 0 to 2 are compared. The
    // count and the array size bound the loop.
    const int32_t before = std::min({r.stageIndex, r.stageCount, kBtlStageTableSize});
    for (int32_t i = 0; i < before; ++i)
        if (r.stageTable[i].opponent == chara) return 1;
    return 0;
}

// Books the battle just played and returns the stage index that follows. With keepStage set the
// score still counts, but the stage does not advance and the battle's time is dropped instead of
// joining the total.
int32_t BtlPcInfo_FinishBattle(BTL_PLAYER_RECORD& r, int32_t keepStage) {
    r.totalScore += r.battleScore;
    // Uses the index before it advances: at stage 2, a total of 500 and a battle score of 120
    // become 620, with 120 in slot 2. An index without a slot adds to the total only.
    if (r.stageIndex >= 0 && r.stageIndex < kBtlStageScoreSlots) r.stageScore[r.stageIndex] = r.battleScore;
    r.battleScore = 0;
    if (keepStage == 0) {
        if (r.singleMode == kSubModeSurvival) {
            BookSurvivalWin(r);
        } else {
            // The stage time is stored before the index moves on and while battleTime still holds
            // it. Survival takes the other branch, so its index stays put and no stage time is
            // kept.
            BtlPcTime_StoreStage(r, r.stageIndex);
            // On the last stage the index stays, so it does not run past the table.
            if (r.stageTableLoaded && r.stageIndex + 1 < r.stageCount) ++r.stageIndex;
        }
        r.totalTime += r.battleTime;
    }
    r.battleTime = 0;
    return r.stageIndex;
}

void BtlPcInfo_AddWin(BTL_PLAYER_RECORD& r, int32_t chara) {
    ++r.winStreak;
    // An equal streak also counts as the best, so the character shown becomes the latest one to
    // reach it. A negative chara falls back to the record's own.
    if (r.winStreak >= r.bestStreak) {
        r.bestStreak = r.winStreak;
        r.bestStreakChara = chara >= 0 ? chara : r.chara;
    }
}

void BtlPcInfo_ClearWinStreak(BTL_PLAYER_RECORD& r) { r.winStreak = 0; }

int32_t BtlPcInfo_AddSessionResult(BTL_PLAYER_RECORD& r, int32_t won) {
    ++r.sessionMatches;
    if (won != 0) {
        ++r.sessionWins;
        ++r.sessionStreak;
    } else {
        r.sessionStreak = 0;
    }
    // A loss leaves the best untouched. Win, win, loss, win ends with 4 matches, 3 wins, streak 1
    // and best 2.
    r.sessionBestStreak = std::max(r.sessionBestStreak, r.sessionStreak);
    return r.sessionStreak;
}

void BtlPcInfo_ClearSession(BTL_PLAYER_RECORD& r) {
    r.sessionMatches = r.sessionWins = r.sessionStreak = r.sessionBestStreak = 0;
}

int32_t BtlPcInfo_AddBonusPoints(BTL_PLAYER_RECORD& r, int32_t n) {
    r.bonusPoints += n;
    return r.bonusPoints;
}

void BtlScore_Add(BTL_PLAYER_RECORD& r, int32_t n) { r.battleScore = BtlScore_Add(r.battleScore, n); }

uint64_t BtlScore_GetTotal(const BTL_PLAYER_RECORD& r) {
    const int64_t score = std::clamp<int64_t>(r.totalScore + r.battleScore, 0, kBtlScoreMax);
    // The last two decimal digits carry the continues, held to 99 so they cannot spill into the
    // score: 1200 booked, 34 in the running battle and 2 continues give 123402.
    return uint64_t(score) * 100 + uint64_t(std::clamp(r.continueCount, 0, kMaxContinuesShown));
}

int32_t BtlPcTime_GetStage(const BTL_PLAYER_RECORD& r, int32_t i) {
    return i >= 0 && i < kBtlStageTimeSlots ? r.stageTime[i] : 0;
}

void BtlPcTime_StoreStage(BTL_PLAYER_RECORD& r, int32_t i) {
    // An index outside the slots is ignored. battleTime is not cleared here; the caller does that
    // once the total has been updated.
    if (i >= 0 && i < kBtlStageTimeSlots) r.stageTime[i] = r.battleTime;
}

// Adds the battle's time to the total without filling a stage slot. Clearing it afterwards means a
// second call adds and returns 0.
int32_t BtlPcTime_BookBattle(BTL_PLAYER_RECORD& r) {
    const int32_t added = r.battleTime;
    r.totalTime += added;
    r.battleTime = 0;
    return added;
}

void BtlPcTime_ClearAll(BTL_PLAYER_RECORD& r) {
    r.totalTime = r.battleTime = 0;
    ZeroAll(r.stageTime);
}

size_t BtlPcTime_Serialize(const BTL_PLAYER_RECORD& r, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitTimes, r.totalTime, r.battleTime, r.stageTime);
}

size_t BtlPcTime_Deserialize(BTL_PLAYER_RECORD& r, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitTimes, r.totalTime, r.battleTime, r.stageTime);
}

void BtlEntryTimer_Init(BtlEntryTimer& t, int32_t seconds) {
    // Converts at 60 frames a second, so the default 500 seconds become 30000 frames.
    t.limitFrames = t.remainFrames = seconds * 60;
    t.holdFrames = t.speedLevel = t.entryChara = t.entryColor = 0;
    t.entryWords[0] = t.entryWords[1] = t.homeChara = t.homeColor = 0;
    t.vsHold = 1;
}

void BtlEntryTimer_Reset(BtlEntryTimer& t) {
    // The timer goes back to side 0 whichever side held it; BtlPcInfo_SetSide assigns the owner
    // again.
    t.side = 0;
    BtlEntryTimer_Init(t, kEntryTimerSeconds);
}

int32_t BtlEntryTimer_SetRemaining(BtlEntryTimer& t, int32_t seconds) {
    // Multiplied in 64 bits and then clamped, so 40000000 seconds end at INT32_MAX instead of
    // overflowing; negative input becomes 0.
    t.remainFrames = std::max(int32_t(std::clamp<int64_t>(int64_t(seconds) * 60, INT32_MIN, INT32_MAX)), 0);
    // The limit only grows: from 30000, setting 600 seconds raises it to 36000, while 100 seconds
    // leaves it and sets only the remaining 6000 frames.
    t.limitFrames = std::max(t.limitFrames, t.remainFrames);
    return t.limitFrames;
}

void BtlEntryTimer_ClearHold(BtlEntryTimer& t) { t.holdFrames = t.speedLevel = 0; }

size_t BtlEntryTimer_Serialize(const BtlEntryTimer& t, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitEntryTimer, t);
}

size_t BtlEntryTimer_Deserialize(BtlEntryTimer& t, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitEntryTimer, t);
}

size_t BtlPcInfo_SaveRecord(const BTL_PLAYER_RECORD& r, uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitPcInfo, r);
}

size_t BtlPcInfo_LoadRecord(BTL_PLAYER_RECORD& r, const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitPcInfo, r);
}

// Writes the records of both sides back to back, each in the layout of BtlPcInfo_SaveRecord.
size_t BtlPcInfo_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitPcInfos, g_BtlPlayerRecords); }

size_t BtlPcInfo_Load(const uint8_t* in, size_t size) { return Snap_Load(in, size, kVisitPcInfos, g_BtlPlayerRecords); }
