// The operations of the per-side battle record
// (chara/state/battle_side_record.h): its resets, the stage table of a run,
// booking a finished battle, the streak and session counters, the score, the
// time list, the entry timer and the record's snapshot block.
//
// Snapshot block (1540 big-endian bytes per record; the 64-bit scores are
// swapped as whole 64-bit values):
//   0 side, teamFlag, memberSlot x3, activeMember, reserved, memberEnabled x3,
//     isHuman, chara, color, charaOption, comDataSet      60 selChara
//   64 totalScore   72 battleScore   80 stageScore x16
//   208 bonusPoints, reserved, continueCount   220 musicSet, musicNo
//   228 winStreak, bestStreak, bestStreakChara, cleared, sessionMatches,
//     sessionWins, sessionStreak, sessionBestStreak, singleMode, runStarted,
//     stageIndex
//   272 survivalWins, carryMeter, carryLife   284 battleFlags x4
//   300 battleFlags[3] again (the reader keeps this copy)   304 SP x256
//   1328 battleFlagTotal, reserved   1336 totalTime, battleTime
//   1344 stageTime x32   1472 entryTimer (48 bytes)
//   1520 dmgReduceDelay, dmgReduceRecover, dmgReduceFloor, dmgReduceTimer,
//     dmgReduce
// Not in the block: comDataNo, selColor, the plate, the stage table with its
// flag and count, the Survival history, roundBonus, roundStats and
// survivalKind: they change only between battles or are statistics.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/state/battle_side_record.h"

// The stage-entry reset: every field to its cleared value, "hidden" kept.
void BtlStageEntry_Reset(BtlStageEntry& entry);

// The record as the game starts: entry timer of 500 seconds, plate owned by
// side 0, damage-reduction defaults, members 0, 1, 2 enabled, then a full
// reset.
void BtlPcInfo_Construct(BTL_PLAYER_RECORD& r);
// A new mode: stage table, streaks, scores, times, identity, music and
// session counters cleared; mode 1 also drops the plate's textures.
void BtlPcInfo_Reset(BTL_PLAYER_RECORD& r, int32_t mode);
void BtlPcInfo_ResetForBattle(BTL_PLAYER_RECORD& r, int32_t clearStreak);
void BtlPcInfo_ResetRun(BTL_PLAYER_RECORD& r);
void BtlPcInfo_ResetScores(BTL_PLAYER_RECORD& r);
void BtlPcInfo_ResetMembers(BTL_PLAYER_RECORD& r);
void BtlPcInfo_SetSide(BTL_PLAYER_RECORD& r, int32_t side);
// Adds the first battle flag into the total, then clears the round
// statistics, the round bonus, the battle flags and the script values.
void BtlPcInfo_ResetRoundStats(BTL_PLAYER_RECORD& r);
void BtlPcInfo_ClearRoundStats(BTL_PLAYER_RECORD& r);
void BtlPcInfo_ClearStageTable(BTL_PLAYER_RECORD& r);
// The stage table cleared, then one default entry when the side has a
// character.
void BtlPcInfo_SetSingleStage(BTL_PLAYER_RECORD& r);
// Rotates the entries before the last so that entry i becomes entry
// (start + i) mod (count - 1); the last entry stays.
void BtlPcInfo_RotateStageTable(BTL_PLAYER_RECORD& r, int32_t start);
int32_t BtlPcInfo_IsLastStage(const BTL_PLAYER_RECORD& r);
int32_t BtlPcInfo_GetStageCount(const BTL_PLAYER_RECORD& r);
// On the mode's player side: 1 when `chara` was the opponent of a stage
// before the current one.
int32_t BtlPcInfo_HasMetOpponent(int32_t chara);
// Books the finished battle: score, stage time or Survival win, next
// stage. Returns the stage index.
int32_t BtlPcInfo_FinishBattle(BTL_PLAYER_RECORD& r, int32_t keepStage);
void BtlPcInfo_AddWin(BTL_PLAYER_RECORD& r, int32_t chara);
void BtlPcInfo_ClearWinStreak(BTL_PLAYER_RECORD& r);
// Counts a versus match of the session; returns the current streak.
int32_t BtlPcInfo_AddSessionResult(BTL_PLAYER_RECORD& r, int32_t won);
void BtlPcInfo_ClearSession(BTL_PLAYER_RECORD& r);
int32_t BtlPcInfo_AddBonusPoints(BTL_PLAYER_RECORD& r, int32_t n);

// The battle score plus n, held in 0..999,999,999.
void BtlScore_Add(BTL_PLAYER_RECORD& r, int32_t n);
// The run's score (0..999,999,999) x 100 plus the continues used (at most
// 99): a displayed total ends in the continue count.
uint64_t BtlScore_GetTotal(const BTL_PLAYER_RECORD& r);

// The time list: stage time i (0 outside the slots), storing the battle
// time as stage time i, moving the battle time into the total (returns it),
// and its 136-byte big-endian form (total, battle, 32 stage times).
int32_t BtlPcTime_GetStage(const BTL_PLAYER_RECORD& r, int32_t i);
void BtlPcTime_StoreStage(BTL_PLAYER_RECORD& r, int32_t i);
int32_t BtlPcTime_BookBattle(BTL_PLAYER_RECORD& r);
void BtlPcTime_ClearAll(BTL_PLAYER_RECORD& r);
constexpr size_t kBtlPcTimeBytes = 136;
size_t BtlPcTime_Serialize(const BTL_PLAYER_RECORD& r, uint8_t* out, size_t room);
size_t BtlPcTime_Deserialize(BTL_PLAYER_RECORD& r, const uint8_t* in, size_t size);

// Entry timer: limit and remaining time of `seconds`, hold cleared, the
// versus hold 1.
void BtlEntryTimer_Init(BtlEntryTimer& t, int32_t seconds);
void BtlEntryTimer_Reset(BtlEntryTimer& t);
// Remaining time of `seconds` (0 when negative), raising the limit to it;
// returns the limit.
int32_t BtlEntryTimer_SetRemaining(BtlEntryTimer& t, int32_t seconds);
void BtlEntryTimer_ClearHold(BtlEntryTimer& t);
constexpr size_t kBtlEntryTimerBytes = 48;
size_t BtlEntryTimer_Serialize(const BtlEntryTimer& t, uint8_t* out, size_t room);
size_t BtlEntryTimer_Deserialize(BtlEntryTimer& t, const uint8_t* in, size_t size);

// Snapshot block: 1540, or 0 with nothing written or read when the buffer
// is short.
constexpr size_t kBtlPcInfoSnapshotBytes = 1540;
size_t BtlPcInfo_SaveRecord(const BTL_PLAYER_RECORD& r, uint8_t* out, size_t room);
size_t BtlPcInfo_LoadRecord(BTL_PLAYER_RECORD& r, const uint8_t* in, size_t size);
// Both records, side 0 then side 1 (the battle state's block).
size_t BtlPcInfo_Save(uint8_t* out, size_t room);
size_t BtlPcInfo_Load(const uint8_t* in, size_t size);
