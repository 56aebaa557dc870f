/*
 * Keeps one global round clock in frames and turns it into seconds for display. A kind chosen by
 * BtlRoundTimer_KindFor and stored by BtlRoundTimer_SetKind changes the frames left only at the
 * next BtlRoundTimer_Reset, so set the kind first. BtlRoundTimer_Step then counts down and latches
 * expiry until a reset or init.
 */
#include "battle/loop/round_timer.h"

#include <algorithm>

#include "chara/state/battle_flow_state.h"
#include "files/snapshot_archive.h"

BtlRoundTimer g_BtlRoundTimer;

namespace {
constexpr int32_t kRoundSeconds[] = {45, 80, 99, 120};
constexpr int32_t kClockFramesPerSecond = 60;
constexpr int32_t kSecondsCap = 999;

// The snapshot's fields in block order, for the writer and the reader alike.
constexpr auto kVisitRoundTimer = [](auto& ar, auto& t) {
    // This order is the block layout: five 4-byte words and two flag bytes make 22.
    ar.Int(t.expired);
    ar.Int(t.kind);
    ar.Flag(t.hold);
    ar.Int(t.framesLeft);
    ar.Flag(t.counting);
    ar.Int(t.elapsed);
    ar.Int(t.extra);
};
}  // namespace

// Leaves hold and extra as they were.
BtlRoundTimer& BtlRoundTimer_Init() {
    BtlRoundTimer& t = g_BtlRoundTimer;
    t.expired = 0;
    t.kind = 0;
    t.framesLeft = 0;
    t.counting = 1;
    t.elapsed = 0;
    return t;
}

void BtlRoundTimer_SetKind(int32_t kind) { g_BtlRoundTimer.kind = std::clamp(kind, kRoundTimeKeep, kRoundTimeNoLimit); }

void BtlRoundTimer_Reset() {
    BtlRoundTimer& t = g_BtlRoundTimer;
    t.expired = 0;
    t.counting = 1;
    t.elapsed = 0;
    if (t.kind == kRoundTimeNoLimit) t.framesLeft = -1;
    else if (t.kind >= 0 && t.kind < kRoundTimeNoLimit) t.framesLeft = kRoundSeconds[t.kind] * kClockFramesPerSecond - 1;
}

void BtlRoundTimer_Step(bool running) {
    BtlRoundTimer& t = g_BtlRoundTimer;
    if (t.kind != kRoundTimeKeep && !running) return;
    if (t.counting) ++t.elapsed;
    // Elapsed has already advanced, so it still counts without a limit or after expiry.
    if (t.kind == kRoundTimeNoLimit || t.expired) return;
    t.framesLeft = std::max(t.framesLeft - 1, 0);
    // A keep-kind clock that reaches 0 while not running expires on the next running frame.
    if (running && t.framesLeft == 0) t.expired = 1;
}

int32_t BtlRoundTimer_Seconds(bool cap) {
    const BtlRoundTimer& t = g_BtlRoundTimer;
    if (t.kind == kRoundTimeNoLimit) return -1;
    // Without this test, 0 frames would show as 1, like frames 1 to 59.
    if (t.framesLeft == 0) return 0;
    const int32_t seconds = std::max(t.framesLeft / kClockFramesPerSecond, 0) + 1;
    return cap ? std::min(seconds, kSecondsCap) : seconds;
}

int32_t BtlRoundTimer_KindFor(int32_t timeKind) {
    const BtlModeInfo& mode = g_BtlModeInfo;
    // Arcade training keeps the frames its remaining play time gave.
    if (mode.IsArcadeTraining()) return kRoundTimeKeep;
    if (mode.playKind == kPlayKindTraining || mode.IsLessonKind()) return kRoundTimeNoLimit;
    if (timeKind < 0) return kRoundTimeKeep;
    return std::min(timeKind, kRoundTimeNoLimit);
}

size_t BtlRoundTimer_Serialize(uint8_t* out, size_t room) {
    return Snap_Save(out, room, kVisitRoundTimer, g_BtlRoundTimer);
}

size_t BtlRoundTimer_Deserialize(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitRoundTimer, g_BtlRoundTimer);
}
