// The round timer: the frames a round has left, its time setting and
// whether time ran out. The round initialisation sets it up from the battle
// rule; the round flow counts it down and holds it.
#pragma once
#include <cstddef>
#include <cstdint>

// Time settings: 0-3 are 45, 80, 99 and 120 seconds; no limit; -1 keeps the
// frames a caller set (arcade training's remaining play time).
constexpr int32_t kRoundTimeKeep = -1;
constexpr int32_t kRoundTimeNoLimit = 4;

struct BtlRoundTimer {
    int32_t timeOver = 0;
    int32_t setting = 2;
    int32_t frames = -1;  // -1 without a limit
    uint8_t hold = 0;     // the timer does not run while set
    int32_t holdCounter = 0;
    int32_t baseSeconds = 0;
};
extern BtlRoundTimer g_BtlRoundTimer;

// The round's setting from the battle rule's time kind under the current
// mode: no limit in training, the tutorial and skill training, the frames
// kept in arcade training; a kind below 0 keeps the frames, 5 or more has
// no limit.
int32_t BtlRoundTimer_SettingFor(int32_t timeKind);
// A new round: time not over, held, and the setting's frames (seconds x 60
// - 1; -1 without a limit; unchanged for kRoundTimeKeep).
void BtlRoundTimer_Reset(int32_t setting);
// Seconds left, rounded up; -1 without a limit; at most 999 when capped.
int32_t BtlRoundTimer_SecondsLeft(bool capped);

// The timer's snapshot block (big-endian, kRoundTimerSnapshotBytes): writer
// and reader answer the bytes used, 0 when the buffer is too short.
constexpr size_t kRoundTimerSnapshotBytes = 21;
size_t BtlRoundTimer_Save(uint8_t* out, size_t room);
size_t BtlRoundTimer_Load(const uint8_t* in, size_t size);
