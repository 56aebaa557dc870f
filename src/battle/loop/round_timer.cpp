#include "battle/loop/round_timer.h"

#include <algorithm>

#include "chara/state/battle_flow_state.h"
#include "files/snapshot_archive.h"

BtlRoundTimer g_BtlRoundTimer;

namespace {
constexpr int32_t kSeconds[] = {45, 80, 99, 120};
constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kSecondsCap = 999;

// The snapshot's fields in block order, for the writer and the reader alike.
constexpr auto kVisitRoundTimer = [](auto& ar, auto& t) {
    ar.Int(t.timeOver);
    ar.Int(t.setting);
    ar.Int(t.frames);
    ar.Int(t.hold);
    ar.Int(t.holdCounter);
    ar.Int(t.baseSeconds);
};
}  // namespace

int32_t BtlRoundTimer_SettingFor(int32_t timeKind) {
    const BtlModeInfo& mode = g_BtlModeInfo;
    // Arcade training keeps the frames its remaining play time gave.
    if (mode.IsArcadeTraining()) return kRoundTimeKeep;
    if (mode.playKind == kPlayKindTraining || mode.IsLessonKind()) return kRoundTimeNoLimit;
    if (timeKind < 0) return kRoundTimeKeep;
    return std::min(timeKind, kRoundTimeNoLimit);
}

void BtlRoundTimer_Reset(int32_t setting) {
    BtlRoundTimer& t = g_BtlRoundTimer;
    t.setting = setting;
    t.timeOver = 0;
    t.hold = 1;
    t.holdCounter = 0;
    if (setting == kRoundTimeKeep) return;
    t.frames = setting >= 0 && setting < kRoundTimeNoLimit ? kSeconds[setting] * kFramesPerSecond - 1 : -1;
}

int32_t BtlRoundTimer_SecondsLeft(bool capped) {
    const int32_t frames = g_BtlRoundTimer.frames;
    if (frames < 0) return -1;
    const int32_t seconds = int32_t((int64_t(frames) + kFramesPerSecond - 1) / kFramesPerSecond);
    return capped ? std::min(seconds, kSecondsCap) : seconds;
}

size_t BtlRoundTimer_Save(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitRoundTimer, g_BtlRoundTimer);
}

size_t BtlRoundTimer_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitRoundTimer, g_BtlRoundTimer);
}
