#include "battle/loop/round_timer.h"

#include <algorithm>

#include "chara/state/battle_flow_state.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

BtlRoundTimer g_BtlRoundTimer;

namespace {
constexpr int32_t kSeconds[] = {45, 80, 99, 120};
constexpr int32_t kFramesPerSecond = 60;
constexpr int32_t kSecondsCap = 999;

// The snapshot's fields in block order, for the writer and the reader alike.
template <typename Timer, typename Word, typename Byte>
void VisitRoundTimer(Timer& t, Word word, Byte byte) {
    word(t.timeOver);
    word(t.setting);
    word(t.frames);
    byte(t.hold);
    word(t.holdCounter);
    word(t.baseSeconds);
}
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
    if (!out || room < kRoundTimerSnapshotBytes) return 0;
    ByteWriter writer(out, room);
    VisitRoundTimer(g_BtlRoundTimer, [&](int32_t v) { writer.BeI32(v); }, [&](uint8_t v) { writer.U8(v); });
    return writer.Size();
}

size_t BtlRoundTimer_Load(const uint8_t* in, size_t size) {
    if (!in || size < kRoundTimerSnapshotBytes) return 0;
    ByteReader reader(in, size);
    VisitRoundTimer(g_BtlRoundTimer, [&](int32_t& v) { v = reader.BeI32(); }, [&](uint8_t& v) { v = reader.U8(); });
    return kRoundTimerSnapshotBytes;
}
