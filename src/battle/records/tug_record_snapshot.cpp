/*
 * Saves and restores the TUG gauge as one flat block. kVisitTug names the fields once, and
 * BtlTug_Save and BtlTug_Load both walk it over the same two globals, so the order of its calls is
 * the block's layout. Moving, adding or dropping a call there changes saving and loading together,
 * and blocks written before the change no longer match.
 */
#include "battle/records/tug_record.h"

#include <initializer_list>

#include "files/snapshot_archive.h"

namespace {

template <typename Ar, typename Params>
void VisitTugParams(Ar& ar, Params& p) {
    ar.Ints(p.AutoFramePlus);
    for (auto& bound : p.BoundTimePlus) {
        ar.Int(bound.time);
        ar.Int(bound.val);
    }
    ar.Fields(p.ShieldFramePlus, p.JustShieldPlus, p.PassiveMovePlus, p.PressureVal_Min, p.PressureVal_Max,
              p.MaxKeepTime, p.BreakTime, p.OverBreakTime, p.JustShieldMinus, p.FaildGuardMinus, p.Liberate_AutoPlusVal,
              p.ReduceSuccessPlus, p.JudgeWin_ExgPlusVal, p.JudgeWin_AttackPlusVal, p.JudgeAstralWin_AttackPlusVal,
              p.JudgeBreak_ExgPlusVal, p.EnemyTUGBreak_AttackPlusVal);
}

template <typename Ar, typename Side>
void VisitTugSide(Ar& ar, Side& s) {
    VisitTugParams(ar, s.params);
    // Follows the declaration order of BtlTugRecord, the unused words included. A member added to
    // the record but not listed here would keep its current value through a load.
    ar.Fields(s.side, s.posX, s.posY, s.shownCells, s.shownFraction, s.cells, s.fraction, s.emptyTimer, s.unusedWord,
              s.breakState, s.cellsAtBreak, s.breakTimer, s.breakDuration, s.breakFlash, s.positionPercent, s.liberated,
              s.liberationType, s.gainedThisCycle, s.share, s.judgeResult, s.judgeWins, s.winsHold, s.savedResult,
              s.unusedWord2, s.frameCounter, s.lockCounter, s.disabled, s.closeCall);
}

constexpr auto kVisitTug = [](auto& ar, auto& sides, auto& s) {
    for (auto& side : sides) VisitTugSide(ar, side);
    for (auto& marks : s.breakMarks) ar.Ints(marks);
    ar.Fields(s.frameCounter, s.blinkCounter, s.judgeProgress, s.cycleIndex, s.cycleLength, s.firstCycleLength,
              s.defaultCycleLength, s.cycleLengthLimit, s.cycleLengthStep, s.timeRatePercent, s.judgeDisabled,
              s.judgeSpeed);
    // The floats lie between integer words, so the calls are split here to keep the members in
    // declaration order.
    ar.Float(s.ratio);
    ar.Float(s.shownRatio);
    ar.Int(s.ratioDirection);
    ar.Float(s.ratioSpeed);
    ar.Int(s.evenFlag);
    ar.Int(s.yOffset);
};

}  // namespace

size_t BtlTug_Save(uint8_t* out, size_t room) { return Snap_Save(out, room, kVisitTug, g_BtlTugSides, g_BtlTugState); }
size_t BtlTug_Load(const uint8_t* in, size_t size) { return Snap_Load(in, size, kVisitTug, g_BtlTugSides, g_BtlTugState); }
