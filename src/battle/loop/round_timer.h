// The round clock: a time kind from the battle rule gives the round's
// length, the round flow counts it down a frame at a time, the cockpit shows
// whole seconds, and the clock is part of the battle-state snapshot.
#pragma once
#include <cstddef>
#include <cstdint>

// Kinds 0-3 are 45, 80, 99 and 120 seconds; 4 has no limit; -1 keeps the
// frames a caller set (arcade training's remaining play time) and runs
// even while the round does not.
constexpr int32_t kRoundTimeKeep = -1;
constexpr int32_t kRoundTimeNoLimit = 4;

struct BtlRoundTimer {
    int32_t expired = 0;   // 1 once the clock ran out while running
    int32_t kind = 0;
    uint8_t hold = 0;      // the battle flow stops the clock while set
    int32_t framesLeft = 0;  // -1 without a limit
    uint8_t counting = 1;  // the elapsed counter runs while set
    int32_t elapsed = 0;   // frames since the last reset
    int32_t extra = 0;     // the battle set-up's word (arcade training's seconds)
};
extern BtlRoundTimer g_BtlRoundTimer;

// Back to the start values: not expired, kind 0, no frames, counting.
BtlRoundTimer& BtlRoundTimer_Init();
// The kind, limited to -1..4.
void BtlRoundTimer_SetKind(int32_t kind);
// A new round: not expired, counting from 0, and the kind's frames
// (seconds x 60 - 1; -1 without a limit; unchanged for kRoundTimeKeep).
void BtlRoundTimer_Reset();
// One frame. `running` is the battle's time-free test of the frame: false
// while paused, halted, frozen by stop time or held. Only the keep kind
// counts while it is false; the clock expires only while running.
void BtlRoundTimer_Step(bool running);
// What the cockpit shows: -1 without a limit, 0 at the end, else the whole
// seconds left plus one; with `cap`, at most 999.
int32_t BtlRoundTimer_Seconds(bool cap);

// The round's kind from the battle rule's time kind under the current
// mode: no limit in training, the tutorial and skill training, the frames
// kept in arcade training; a kind below 0 keeps the frames, 5 or more has
// no limit.
int32_t BtlRoundTimer_KindFor(int32_t timeKind);

// The clock's snapshot block (big-endian, kRoundTimerSnapshotBytes): the
// two flag bytes as 0 or 1 between the words. Writer and reader answer the
// bytes used, 0 when the buffer is too short.
constexpr size_t kRoundTimerSnapshotBytes = 22;
size_t BtlRoundTimer_Serialize(uint8_t* out, size_t room);
size_t BtlRoundTimer_Deserialize(const uint8_t* in, size_t size);
