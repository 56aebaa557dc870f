#include "battle/records/tug_record.h"

#include <algorithm>
#include <limits>

#include "battle/records/battle_info.h"

namespace {
constexpr int32_t kTugGaugeY = 628;
constexpr int32_t kTugGaugeX[2] = {400, 880};

// A side's empty record, knowing its side and place from the start.
BtlTugRecord EmptySide(int32_t side) {
    BtlTugRecord r;
    r.side = side;
    r.posX = kTugGaugeX[side];
    r.posY = kTugGaugeY;
    return r;
}

// Judge times are in frames; the clock counts 100 points per frame at rate
// 100. A file value too large for the clock is held at the largest one.
int32_t JudgePoints(int32_t frames) {
    return int32_t(std::clamp<int64_t>(int64_t(frames) * 100, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}
}  // namespace

BtlTugRecord g_BtlTugSides[2] = {EmptySide(0), EmptySide(1)};
BtlTugState g_BtlTugState;

BtlTugRecord* BtlTug_Side(int32_t side) { return side == 0 || side == 1 ? &g_BtlTugSides[side] : nullptr; }

void BtlPcGauge_InitBattle() {
    BtlTugState& state = g_BtlTugState;
    state.firstCycleLength = state.cycleLength = JudgePoints(g_BtlInfo.judgeFirstTime);
    state.defaultCycleLength = JudgePoints(g_BtlInfo.judgeDefaultTime);
    state.cycleLengthStep = JudgePoints(g_BtlInfo.judgeAdd);
    state.cycleLengthLimit = JudgePoints(g_BtlInfo.judgeLimit);
    state.judgeProgress = state.cycleIndex = state.judgeDisabled = 0;
    state.ratio = state.shownRatio = 0.5f;
    state.ratioDirection = 0;
    state.ratioSpeed = 0.0f;
    state.frameCounter = state.blinkCounter = 0;
    state.evenFlag = 0;
    for (int32_t side = 0; side < 2; ++side) {
        BtlTugRecord fresh = EmptySide(side);
        fresh.params = g_BtlTugSides[side].params;
        g_BtlTugSides[side] = fresh;
    }
}
