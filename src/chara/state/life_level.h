// How full a fighter's life bar is drawn, the pinch state that follows from
// it, and the fighter's reverse correction (a damage reduction that builds up
// and decays).
//
// The bar is drawn in up to four segments whose sizes and display weights come
// from the status record; the level follows those weights, not the plain
// ratio of life to maximum. It runs 0 to 1000 (tenths of a percent).
#pragma once
#include <cstdint>
#include <vector>

#include "chara/objects/battle_object.h"

constexpr int32_t kLifeLevelFull = 1000;
// At or below this level a fighter is in pinch.
constexpr int32_t kPinchLevel = 300;
constexpr int32_t kReverseCorrectMax = 10000;

// The drawn level of `life` for the status record's segments; 1 at least for
// any life above 0 that the segments hold.
int32_t BtlGauge_GetLevel(const CharaStatusData& status, int32_t life);

// For an object with an owner player that is not knocked out and has a
// status record: sets pinchFlag at or below the pinch level, clears it above
// only with allowClear. Returns the flag.
int32_t Chara_UpdatePinch(CHARA_DATA& object, bool allowClear);

// For its side's active fighter (sides 0 and 1): hands the level of its life
// to the side's life gauge as a fill of 0.0 to 1.0.
void Chara_UpdateGaugeDisplay(CHARA_DATA& object);

// Adds to the reverse correction (kept in 0..10000) and lengthens its delay
// to `delay` (never shortens it). Returns the delay before.
int32_t ReverseCorrect_Add(PLAYER_DATA& player, int32_t delta, int32_t delay);
// The damage `amount` after the reverse correction: at most 55 % is taken
// off, and at least 1 while the correction is set.
int32_t ReverseCorrect_Apply(const PLAYER_DATA& player, int32_t amount);

// The pair tables of the status record, each pair {num, value}.
// For "CP_VecMinus_Ground" and "CP_VecMinus_AirBound": 0 for a count of 0 or
// an empty table; else the value of the first pair but the last whose num is
// at most `count`, else the last pair's value.
int32_t StatusRecord_MinusForCount(const std::vector<CharaStatusPair>& table, int32_t count);
// For "CP_Time_Val": 0 for an empty table; else the value of the first pair
// but the last whose num is at least `time` when that value is 0 or more,
// else the last pair's value; negative values count as 0.
int32_t StatusRecord_ValueForTime(const std::vector<CharaStatusPair>& table, int32_t time);
