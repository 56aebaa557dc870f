// The TUG gauge's rules: gains and drains on the shared 12-cell track,
// breaks, and the judge clock that names a surge side at the end of every
// cycle. Everything here changes battle state, so it runs in update passes
// only: the cockpit feed steps the module once a frame (BtlTug_Step), the
// scripts change it through the TUG natives. The records themselves are
// battle/records/tug_record.h; the drawing is battle/hud/tug_gauge_draw.h.
#pragma once
#include <cstdint>

#include "battle/records/tug_record.h"

class PLAYER_DATA;

// The gain rule: nothing while the side is locked; with pressure the amount
// is weighted by where the side stands on screen; a liberated side's gains
// are scaled by its liberation percent; the side never takes cells held by
// the other side (the track holds 12 cells in all).
void BtlTug_AddValue(BtlTugRecord& record, int32_t amount, bool pressure);
// A break: the side loses its judge and, for a second break, its whole
// gauge; more than 6 cells are cut to 6. Negative times take the record's
// own break times. A side already broken twice is left alone (returns 0).
int32_t BtlTug_SetBreak(BtlTugRecord& record, int32_t firstTime, int32_t secondTime);
// The side's cells, counting a partial cell as a whole one.
int32_t BtlTug_GetStock(const BtlTugRecord& record);
bool BtlTug_IsBroken(const BtlTugRecord& record);
// A side gains nothing from the forward-pressure meter while its lock
// counter runs or while it is broken (a convert break is not a break here).
bool BtlTug_IsGainLocked(const BtlTugRecord& record);
// The gauge is the side's bar meter: the forward-pressure meter, the
// scripts and the lessons add to it by side number (nothing outside 0, 1).
void BtlTug_AddToSide(int32_t side, int32_t amount, bool pressure);
// A word of the side's record, as the meter's readers ask by side number
// (0 outside sides 0 and 1).
int32_t BtlTug_SideWord(int32_t side, int32_t BtlTugRecord::*word);

// A battle's start: the judge switched back on (a lesson may have switched
// it off), then the clock and both records as BtlPcGauge_InitBattle sets them.
void BtlTug_Start();
// Puts the judge clock at `progress`, kept inside the running cycle.
void BtlTug_SetJudgeProgress(int32_t progress);

// One side's frame: time gain (not while broken), the flash, the empty and
// break timers on free frames, and the shown value easing to the real one.
void BtlTug_StepSide(BtlTugRecord& record);
// One judge-clock frame; 2 on the frame a cycle ends, else 1 (also while
// the judge is switched off).
int32_t BtlTug_JudgeStep();
// The end of a cycle: locks count down, judge wins count, the next cycle's
// length (the default after the first, then growing by the step up to the
// limit).
void BtlTug_EndCycle();
// The module's frame: both sides, the break marks the other side covered,
// and the judge clock on free frames (or with force). 2 on a judge frame.
int32_t BtlTug_Step(bool force);
constexpr int32_t kTugJudgeFrame = 2;
// Tells every side's active fighter that a judge was made: the script event
// "GeneralInterrupt" of kind 2.
constexpr int32_t kTugJudgeInterrupt = 2;
void BtlTug_RaiseJudgeEvent();
// A side that won the last judge while its active fighter's owner is in
// astral surge mode (a fighter without an owner counts as in it).
bool BtlTug_IsAstralSurge(int32_t side);

// What the cockpit feed hands the side's record each frame: the active
// fighter's TUG parameters, its place on screen and its liberation.
void BtlTug_FeedSide(int32_t side, const PLAYER_DATA& fighter);
// The side's place across the visible screen: 0 at its back edge, 100 at
// its front edge, from the fighter's x and the visible range [left, right].
int32_t BtlTug_PositionPercent(int32_t x, bool facingRight, int32_t left, int32_t right);
