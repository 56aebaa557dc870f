// The game-mode record's operations: what kind of battle this is (play kind and
// single-play sub-mode), its category, the resets the mode set-up and the
// battle use, and the record's 156-byte snapshot block. The record itself
// (g_BtlModeInfo, chara/state/battle_flow_state.h) sits with the character
// engine, which reads it everywhere; its player side is `side`, its start flag
// `modeSet`, its start arguments A and B `value` and `kind`.
#pragma once
#include <cstddef>
#include <cstdint>

#include "chara/state/battle_flow_state.h"

// Mode categories (the talk prefixes and the player plates read them).
enum GameModeCategory : int32_t {
    kCategoryInvalid = -1,
    kCategoryPlain = 0,
    kCategoryScoreAttack = 1,
    kCategoryTimeAttack = 2,
    kCategorySurvival = 4,
    kCategoryCsStory = 5,
    kCategoryCourseA = 6,
    kCategoryCourseB = 7,
};

// Every field to its start value (rank tables 12, rule words 2, sub-modes
// -1, course word 4, rule word -1, music 0); the spare word, start argument
// A and the training positions are kept. Returns the record.
BtlModeInfo& BtlModeInfo_Reset();
// A single-play mode asked for `chosen` (-1: none): play kind 0, no
// sub-mode yet, course flags and start arguments cleared, start flag set
// when a sub-mode was chosen. The default form asks for sub-mode 0.
void BtlModeInfo_StartSingle(int32_t chosen);
void BtlModeInfo_StartSingleDefault();
// Leaves the sub-mode: remembered as the chosen one when the start flag is
// set (and it is not -1), then -1.
void BtlModeInfo_SuspendSubMode();
void BtlModeInfo_SetPlayerSide(int32_t flag);

// Course flag A or B on top of sub-mode 0.
bool BtlModeInfo_IsNormalBattleEx(const BtlModeInfo& info);
// Sub-mode 1 of single play, or play kind 3, 4 or 5.
bool BtlModeInfo_IsSingleTrainingOrSpecial(const BtlModeInfo& info);
bool GameMode_IsCsStory(const BtlModeInfo& info);

// The category of a play kind and sub-mode with the record's course flags
// (-1 for a pair outside the table).
int32_t GameMode_GetCategory(int32_t playKind, int32_t subMode);
int32_t GameMode_GetCurrentCategory();
// The category's talk flag; with prefix given, also its talk file prefix
// ("" for most; a category outside 0-7 gives flag 0 and "").
int32_t GameMode_GetTalkPrefix(int32_t category, const char** prefix);
const char* GameMode_GetBattleTalkPrefix();

// Snapshot block: 39 big-endian words. The writer returns 156, or 0 with
// nothing written when room is short; the reader returns 156, or 0 with the
// record unchanged when the input is shorter. Rank entries 6-11, the start
// arguments and the title words are not in it.
constexpr size_t kBtlModeInfoSnapshotBytes = 156;
size_t BtlModeInfo_SaveRecord(const BtlModeInfo& info, uint8_t* out, size_t room);
size_t BtlModeInfo_LoadRecord(BtlModeInfo& info, const uint8_t* in, size_t size);
