/*
 * Runs the tug-of-war gauge: two sides gain and lose cells on one shared track, and a clock judges
 * who leads at the end of each cycle. Each frame BtlTug_Step moves both sides first, then the
 * clock, so a judge sees that frame's gains and breaks. BtlTug_FeedSide supplies the parameters,
 * screen position and liberation that BtlTug_AddValue weighs amounts with. The two records and the
 * clock state are globals, and a gain on one side depends on the stock of the other.
 */
#include "battle/records/tug_judge.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/camera/battle_camera.h"
#include "battle/hud/battle_notice.h"
#include "battle/records/battle_info.h"
#include "battle/records/sp_gauge.h"
#include "chara/hits/combo_record.h"
#include "chara/loop/character_loop.h"
#include "chara/objects/object_pools.h"
#include "chara/state/side_queries.h"
#include "chara/timing/being_hit.h"
#include "chara/timing/stop_time.h"
#include "scene/sys_string.h"

namespace {

constexpr int32_t kTrackPoints = kTugCells * kTugCellPoints;
// Least rise per frame of the shown gauge, and also its fixed fall per frame.
constexpr int32_t kShownStepMin = 2000;
constexpr int32_t kCloseCallRange = 1000;
constexpr float kRatioAcceleration = 0.0005f;
constexpr int32_t kSurgeWord = 132;  // the system word a side's won judge shows

// A full track of 12 cells has no entry in the table, so it neither gains nor drains by time.
int32_t TimeGain(const BtlTugRecord& r, int32_t cells) {
    return cells >= 0 && cells < kTugCells ? r.params.AutoFramePlus[cells] : 0;
}

// Out of the judge: broken, locked or switched off by training.
bool IsOut(const BtlTugRecord& r) { return BtlTug_IsBroken(r) || r.lockCounter > 0 || r.disabled != 0; }

int32_t Points(const BtlTugRecord& r) { return r.cells * kTugCellPoints + r.fraction; }

// The combo time of the other side's running combo on `side` (0 when none).
int32_t ComboTimeOn(int32_t side) {
    const BtlCombo_Record* combo = BtlCombo_ForSide(1 - side);
    return combo && combo->view.active ? combo->view.info[2] : 0;
}

// The largest combo time among the sides' active fighters being hit now.
int32_t LongestComboOnHitSide() {
    int32_t longest = 0;
    // Only a fighter being hit at this moment counts, so a combo record still active after the
    // hits does not change the clock's rate.
    for (int32_t side = 0; side < 2; ++side) {
        const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
        if (fighter && fighter->IsLive() && Chara_IsBeingHit(*fighter)) longest = std::max(longest, ComboTimeOn(side));
    }
    return longest;
}

int32_t JudgeResultFor(const BtlTugRecord& r, bool even) {
    // Being out is tested first, so an even judge cannot rescue a broken or locked side.
    if (IsOut(r)) return kTugJudgeLost;
    if (even || r.share == 5000) return kTugJudgeEven;
    return r.share < 5000 ? kTugJudgeLost : kTugJudgeSurge;
}

// The shown ratio follows the real one with a speed that grows each frame.
void EaseShownRatio(BtlTugState& s) {
    if (s.ratio > s.shownRatio) {
        // A change of direction starts again from the base speed; the steps then run 0.0005,
        // 0.0010, 0.0015 and so on. Landing exactly on the real ratio when it is reached keeps the
        // bar from swinging past it.
        if (s.ratioDirection != 1) s.ratioSpeed = kRatioAcceleration;
        s.ratioDirection = 1;
        s.shownRatio += s.ratioSpeed;
        if (s.shownRatio >= s.ratio) {
            s.shownRatio = s.ratio;
            s.ratioDirection = 0;
        } else {
            s.ratioSpeed += kRatioAcceleration;
        }
    }
    if (s.ratio < s.shownRatio) {
        if (s.ratioDirection != -1) s.ratioSpeed = -kRatioAcceleration;
        s.ratioDirection = -1;
        s.shownRatio += s.ratioSpeed;
        if (s.shownRatio <= s.ratio) {
            s.shownRatio = s.ratio;
            s.ratioDirection = 0;
        } else {
            s.ratioSpeed -= kRatioAcceleration;
        }
    }
}

// Shares are ten-thousandths that add up to 10000, which is why 5000 means even.
void SetShares(BtlTugRecord& a, BtlTugRecord& b, int32_t shareA) {
    a.share = shareA;
    b.share = 10000 - shareA;
}

}  // namespace

int32_t BtlTug_GetStock(const BtlTugRecord& record) { return record.cells + (record.fraction != 0 ? 1 : 0); }

// A convert break is left out, so a side in that state keeps its time gain and stays in the judge.
bool BtlTug_IsBroken(const BtlTugRecord& record) {
    return record.breakState == kTugBroken || record.breakState == kTugBrokenTwice;
}

bool BtlTug_IsGainLocked(const BtlTugRecord& record) { return record.lockCounter > 0 || BtlTug_IsBroken(record); }

void BtlTug_AddToSide(int32_t side, int32_t amount, bool pressure) {
    if (BtlTugRecord* record = BtlTug_Side(side)) BtlTug_AddValue(*record, amount, pressure);
}

int32_t BtlTug_SideWord(int32_t side, int32_t BtlTugRecord::*word) {
    const BtlTugRecord* record = BtlTug_Side(side);
    return record ? record->*word : 0;
}

void BtlTug_AddValue(BtlTugRecord& r, int32_t amount, bool pressure) {
    // The lock stops drains as well as gains. A break is not tested here; callers that must
    // respect it ask BtlTug_IsGainLocked.
    if (r.lockCounter > 0) return;
    int64_t v = amount;
    if (pressure) {
        const int64_t back = r.params.PressureVal_Min, front = r.params.PressureVal_Max;
        // The weight runs in a straight line from the back value to the front value. With 50 and
        // 150 at position 25 it is 50 + 100 * 25 / 100 = 75, so an amount of 200 becomes 150.
        v = v * (back + (front - back) * r.positionPercent / 100) / 100;
    }
    // Only gains are scaled by liberation; drains keep their size.
    if (v > 0 && r.liberated) v = v * r.params.Liberate_AutoPlusVal / 100;
    // A gain larger than the whole track fills it all the same.
    v = std::clamp<int64_t>(v, -int64_t(kTrackPoints) * 2, int64_t(kTrackPoints) * 2);
    const BtlTugRecord* other = BtlTug_Side(1 - r.side);
    const int32_t otherCells = other ? BtlTug_GetStock(*other) : 0;
    r.fraction += int32_t(v);
    // Carries whole cells out of the fraction. Reaching the twelfth cell drops what is left over,
    // so a full gauge has fraction 0.
    while (r.fraction >= kTugCellPoints) {
        if (r.cells + 1 >= kTugCells) {
            r.cells = kTugCells;
            r.fraction = 0;
            break;
        }
        ++r.cells;
        r.fraction -= kTugCellPoints;
    }
    // A drain borrows from the cells; when none are left, both words stop at 0 instead of going
    // negative.
    while (r.fraction < 0) {
        --r.cells;
        r.fraction += kTugCellPoints;
        if (r.cells < 0) {
            r.cells = r.fraction = 0;
            break;
        }
    }
    // The shared track: a side's own gain is cut, the other side keeps its cells.
    int32_t excess = otherCells + BtlTug_GetStock(r) - kTugCells;
    if (excess > 0) {
        // The partial cell goes first because the stock counts it as a whole one. If the other
        // side's stock is 6 and this side has 6 cells and a part, the excess is 7 + 6 - 12 = 1,
        // and dropping the part alone settles it.
        if (r.fraction != 0) {
            r.fraction = 0;
            --excess;
        }
        r.cells = std::max(r.cells - excess, 0);
    }
    if (r.cells >= kTugCells) {
        r.cells = kTugCells;
        r.fraction = 0;
    }
    // Counts the weighted gain before the track cut it, so the total can exceed what the gauge
    // really rose by.
    if (v > 0) r.gainedThisCycle = int32_t(std::min<int64_t>(int64_t(r.gainedThisCycle) + v, INT32_MAX));
}

int32_t BtlTug_SetBreak(BtlTugRecord& r, int32_t firstTime, int32_t secondTime) {
    if (r.breakState == kTugBrokenTwice) return 0;
    // Any earlier break state counts, a convert break included, so a break on top of one is
    // already the second.
    const bool second = r.breakState != kTugBreakNone;
    // A break within the flash of the one before shows no second label.
    const bool flash = second && r.breakFlash != 0;
    r.breakFlash = 1;
    r.breakState = second ? kTugBrokenTwice : kTugBroken;
    // A side that holds a judge result loses it at once, without waiting for the cycle to end.
    if (r.judgeResult != kTugJudgeNone) r.judgeResult = kTugJudgeLost;
    int32_t duration = second ? secondTime : firstTime;
    if (duration < 0) duration = second ? r.params.OverBreakTime : r.params.BreakTime;
    r.breakTimer = r.breakDuration = duration;
    // Taken before the gauge is emptied or cut below, so it keeps the stock the side had when it
    // broke.
    r.cellsAtBreak = BtlTug_GetStock(r);
    if (second) r.cells = r.fraction = 0;
    // Passing 0 for both times breaks the side without a label.
    if ((firstTime != 0 || secondTime != 0) && !flash)
        BtlHitNotice_Start(g_BtlNotices[r.side & 1].hitLabel, kHitNoticeTugBreak);
    for (int32_t& mark : g_BtlTugState.breakMarks[r.side & 1]) mark = 1;
    if (r.cells > 5) {
        r.cells = 6;
        r.fraction = 0;
    }
    return 1;
}

void BtlTug_StepSide(BtlTugRecord& r) {
    bool timeGain = !BtlTug_IsBroken(r);
    const int32_t k = r.cells;
    const int32_t g = TimeGain(r, k);
    // A positive rate needs a fighter free to act, while a negative one drains regardless.
    if (timeGain && g > 0 && !BtlPlayer_IsFreeToAct(r.side)) timeGain = false;
    if (timeGain) {
        BtlTug_AddValue(r, g, true);
        const int32_t k2 = r.cells;
        // If the cell below gains while this one drains, the gauge would cross the boundary back
        // and forth. From exactly 4 cells with a drain, it drops into cell 3, finds a rate of 0 or
        // more there and is put back to 4 cells and no fraction. The mirrored case, rising into a
        // draining cell, stops at that cell's start.
        const int32_t g2 = TimeGain(r, k2);
        // At a cell boundary the gauge rests instead of flickering.
        if (k2 < k && g2 >= 0) {
            BtlTug_AddValue(r, g2, true);
            r.cells = k;
            r.fraction = 0;
        } else if (k2 > k && g2 < 0) {
            r.fraction = 0;
        }
    }
    r.breakFlash = std::max(r.breakFlash - 1, 0);
    if (BtlStopTime_IsFree()) {
        if (r.emptyTimer > 0 && --r.emptyTimer == 0) {
            // Taking away a whole track's worth of cells leaves 0, whatever the side held.
            r.cells = std::max(r.cells - kTugCells, 0);
            r.fraction = 0;
        }
        if (r.breakState != kTugBreakNone && r.breakTimer > 0 && --r.breakTimer <= 0) {
            r.breakTimer = 0;
            const BtlCombo_Record* combo = BtlCombo_ForSide(r.side);
            const bool comboRuns = combo && combo->view.active && combo->ComboCount() > 0;
            // A convert break outlasts its timer if the side's own combo is still running at that
            // moment; the other break states end with the timer.
            if (r.breakState != kTugConvertBreak || !comboRuns)
                r.breakState = r.breakDuration = r.breakFlash = r.savedResult = 0;
        }
    }
    const int32_t target = Points(r);
    // The shown gauge rises by a quarter of the gap, at least 2000, and falls by a flat 2000. A
    // gap of 20000 gives a step of 5000, a gap of 4000 one of 2000. The target bounds each step,
    // so it is never passed.
    int32_t shown = r.shownCells * kTugCellPoints + r.shownFraction;
    if (shown < target)
        shown = std::min(shown + std::max((target - shown) / 4, kShownStepMin), target);
    else if (shown > target)
        shown = std::max(shown - kShownStepMin, target);
    r.shownCells = shown / kTugCellPoints;
    r.shownFraction = shown % kTugCellPoints;
    ++r.frameCounter;
}

void BtlTug_Start() {
    // Speed 0 still runs the clock, since BtlTug_JudgeStep counts it as 1; only a negative speed
    // stops it.
    g_BtlTugState.judgeSpeed = 0;
    BtlPcGauge_InitBattle();
}

void BtlTug_SetJudgeProgress(int32_t progress) {
    BtlTugState& s = g_BtlTugState;
    // The highest value is one short of the cycle's length, so the cycle ends in BtlTug_JudgeStep
    // and not here. The inner maximum keeps the range valid when the length is 0.
    s.judgeProgress = std::clamp(progress, 0, std::max(s.cycleLength - 1, 0));
}

int32_t BtlTug_JudgeStep() {
    BtlTugState& s = g_BtlTugState;
    if (s.judgeSpeed < 0) return 1;
    BtlTugRecord& a = g_BtlTugSides[0];
    BtlTugRecord& b = g_BtlTugSides[1];
    // 100 is one normal frame, so a cycle length of 6000 lasts 60 frames. A running combo replaces
    // the rate from the table by its time, and the percentage then scales it: 100 at 50 percent
    // advances the clock by 50.
    int32_t rate = 100;
    if (const int32_t m = LongestComboOnHitSide(); m > 0) rate = BtlInfo_LookupRate(g_BtlInfo.boundTime.entries, m);
    if (s.timeRatePercent > 0 && s.timeRatePercent != 100) rate = int32_t(int64_t(rate) * s.timeRatePercent / 100);
    s.judgeProgress = int32_t(std::clamp<int64_t>(int64_t(s.judgeProgress) + int64_t(rate) * std::max(s.judgeSpeed, 1),
                                                  INT32_MIN, INT32_MAX));
    const int32_t v0 = IsOut(a) ? 0 : Points(a);
    int32_t w = IsOut(b) ? 0 : Points(b);
    // During a close call a gap of up to 1000 points is treated as a tie.
    if (a.closeCall > 0 && v0 != w && std::abs(w - v0) <= kCloseCallRange) w = v0;
    // Two empty gauges would divide by zero, so they count as half each. Otherwise 30000 against
    // 10000 gives 0.75, shares of 7500 and 2500.
    s.ratio = v0 + w == 0 ? 0.5f : float(v0) / float(v0 + w);
    if (v0 != w && s.evenFlag == 0)
        SetShares(a, b, int32_t(s.ratio * 10000.0f));
    else
        SetShares(a, b, 5000);
    // Overrides the shares above, because points alone do not show who is out: an empty side
    // facing a broken one would tie at 0 to 0, yet it gets the full 10000.
    if (IsOut(a) && IsOut(b))
        SetShares(a, b, 5000);
    else if (IsOut(a))
        SetShares(a, b, 0);
    else if (IsOut(b))
        SetShares(a, b, 10000);
    EaseShownRatio(s);
    int32_t result = 1;
    if (s.judgeProgress >= s.cycleLength) {
        // Results are set before BtlTug_EndCycle, which counts wins from them and lowers the lock
        // counters that decide who is out.
        for (BtlTugRecord& r : g_BtlTugSides) {
            r.gainedThisCycle = 0;
            r.judgeResult = JudgeResultFor(r, s.evenFlag != 0);
        }
        BtlTug_EndCycle();
        for (BtlTugRecord& r : g_BtlTugSides)
            if (r.judgeResult == kTugJudgeSurge)
                BtlNotice_AddText(g_BtlNotices[r.side & 1], SysString_Get(kSurgeWord), 2);
        result = kTugJudgeFrame;
    }
    for (BtlTugRecord& r : g_BtlTugSides)
        if (r.closeCall > 0) --r.closeCall;
    return result;
}

void BtlTug_EndCycle() {
    BtlTugState& s = g_BtlTugState;
    for (BtlTugRecord& r : g_BtlTugSides) {
        // Locks are counted in judge cycles, not frames, and an even judge counts as a win for
        // each side that gets it.
        if (r.lockCounter > 0) --r.lockCounter;
        if ((r.judgeResult == kTugJudgeSurge || r.judgeResult == kTugJudgeEven) && r.winsHold == 0) ++r.judgeWins;
    }
    s.judgeProgress = 0;
    if (s.cycleIndex == 0) {
        s.cycleLength = s.defaultCycleLength;
        s.cycleIndex = 1;
    } else {
        // The step may be negative, and the limit is then the shortest length. From 6000 with step
        // 600 and limit 7000, the next lengths are 6600 and 7000.
        const int64_t next = int64_t(s.cycleLength) + s.cycleLengthStep;
        if (s.cycleLengthStep > 0)
            s.cycleLength = int32_t(std::min<int64_t>(next, s.cycleLengthLimit));
        else if (s.cycleLengthStep < 0)
            s.cycleLength = int32_t(std::max<int64_t>(next, s.cycleLengthLimit));
        if (s.cycleIndex < INT32_MAX) ++s.cycleIndex;
    }
    // Makes the shown ratio start again from its base speed in the new cycle.
    s.ratioDirection = 0;
}

int32_t BtlTug_Step(bool force) {
    BtlTugState& s = g_BtlTugState;
    for (BtlTugRecord& r : g_BtlTugSides) {
        BtlTug_StepSide(r);
        if (!BtlTug_IsBroken(r))
            for (int32_t& mark : s.breakMarks[r.side & 1]) mark = 0;
    }
    // A break mark goes once the other side's cells cover its position.
    for (int32_t k = 0; k < kTugBreakMarks; ++k) {
        // The marks are tested against the other side's whole cells: mark 0 of side 0 goes at 12
        // cells, mark 1 at 11.
        if (g_BtlTugSides[1].cells >= kTugCells - k) s.breakMarks[0][k] = 0;
        if (g_BtlTugSides[0].cells >= kTugBreakMarks + k + 1) s.breakMarks[1][k] = 0;
    }
    int32_t result = 1;
    // Force lets the clock run through a time stop, but not when the judge is disabled.
    if ((BtlStopTime_IsFree() || force) && s.judgeDisabled == 0) result = BtlTug_JudgeStep();
    ++s.blinkCounter;
    // Raised last, so the scripts find the new results and the next cycle already set.
    if (result == kTugJudgeFrame) BtlTug_RaiseJudgeEvent();
    return result;
}

bool BtlTug_IsAstralSurge(int32_t side) {
    const BtlTugRecord* r = BtlTug_Side(side);
    // The result stands until the next judge or a break, so this can hold for the whole following
    // cycle.
    if (!r || r->judgeResult != kTugJudgeSurge) return false;
    const PLAYER_DATA* fighter = BtlSide_GetActiveFighter(side);
    if (!fighter) return false;
    const PLAYER_DATA* owner = fighter->GetOwnerPlayer();
    return !owner || owner->astralSurgeMode != 0;
}

void BtlTug_RaiseJudgeEvent() {
    // Each side's script gets an event of its own: a script may write into
    // the one it is handed.
    for (int32_t side = 0; side < kBtlSideCount; ++side) {
        BtlMvFunc::MvInterruptInfo info;
        info.type = kTugJudgeInterrupt;
        BtlChara_RaiseGeneralInterrupt(side, info);
    }
}

int32_t BtlTug_PositionPercent(int32_t x, bool facingRight, int32_t left, int32_t right) {
    const int64_t edge = facingRight ? int64_t(x) - left : int64_t(right) - x;
    // One percent of the width in whole units: over a range of 0 to 1000 it is 10, so x 250 facing
    // right gives 25 and facing left 75. A range narrower than 100 gives 0, and a fighter behind
    // its back edge counts as on it.
    const int64_t span = (int64_t(right) - left) / 100;
    if (span <= 0) return 0;
    return int32_t(std::min<int64_t>(std::max<int64_t>(edge, 0) / span, INT32_MAX));
}

void BtlTug_FeedSide(int32_t side, const PLAYER_DATA& fighter) {
    BtlTugRecord* r = BtlTug_Side(side);
    if (!r) return;
    // Without a status record the side keeps the parameters of the frame before.
    if (const CharaStatusData* status = fighter.statusRecord.get()) r->params = status->TUG;
    const ContactRect visible = BtlCamera_GetClippedRect(BtlCamera_Get().display);
    r->positionPercent = BtlTug_PositionPercent(EffVisibleX(fighter), fighter.muki == 0, visible.left, visible.right);
    const BtlSpGaugeRecord* gauge = BtlPcGauge_Of(&fighter);
    r->liberated = gauge && gauge->state == 1 ? 1 : 0;
    // The gauge pointer is read only when liberated is set, which implies that it is not null.
    r->liberationType = r->liberated ? gauge->liberationType : 0;
}
