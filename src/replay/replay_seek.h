// Seeking while a replay plays. Every battle frame of a playback the whole
// battle state is saved into a 1 MB work buffer; on frames that are a
// multiple of 300 (counted over the whole replay) the buffer is kept as a
// snapshot. A seek freezes the battle (pause kind 1) on the point where it
// began, and each step back or forward shows the stored snapshot of the
// 300-frame block before or after; resuming plays on from the shown point,
// returning goes back to where the seek began.
//
// A snapshot holds, beside the battle's bytes, where the replay stood: the
// round being played, the four input streams' read positions in that round
// and the controller's round bookkeeping. The controller leaves itself out
// of the battle-state bytes while the seek saves and loads (the busy flag),
// so without this a step back across a round's start would restore the
// earlier round's fight and feed it the later round's inputs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "replay/replay_input_stream.h"

constexpr int32_t kReplaySeekInterval = 300;
constexpr size_t kReplaySeekBufferBytes = size_t(1) << 20;

enum ReplaySeekStateCode : int32_t {
    kSeekNone = 0,
    kSeekRequested = 1,
    kSeekAtLive = 100,      // frozen where the seek began
    kSeekAtSnapshot = 101,  // frozen on a stored snapshot
};

// One stream's read position.
struct ReplayStreamCounters {
    int32_t frames = 0;
    int32_t totalFrames = 0;
    uint32_t runIndex = 0;
    int32_t runFrame = 0;
};

struct ReplaySnapshot {
    int32_t frame = 0;
    std::vector<uint8_t> bytes;
    // Where the replay stood: its current round, the controller's round
    // bookkeeping, and the streams of that round.
    uint32_t round = 0;
    int32_t battleRoundSeen = -1;
    int32_t hashedFrame = 0;
    int32_t roundFrame = 0;
    ReplayStreamCounters counters[kReplaySlots];
};

struct ReplaySeek {
    uint8_t seekShown = 0;  // the seek holds the battle this frame
    int32_t frame = 0;      // playback frames of the whole replay
    size_t lastSize = 0;
    std::vector<uint8_t> buffer;  // made at the first save
    uint8_t stopRequest = 0;
    int32_t state = kSeekNone;
    int32_t step = 0;
    std::vector<ReplaySnapshot> snapshots;  // in the order reached, one per multiple of 300
    ReplaySnapshot live;                    // where the running seek began
    int32_t shownFrame = 0;                 // the snapshot a running seek shows
    uint8_t busy = 0;
    uint8_t speedA = 0;  // half speed
    uint8_t speedB = 0;  // quarter speed
    uint8_t controlsAvailable = 1;
    // The battle skips its step this frame for a speed setting.
    uint8_t speedSkip = 0;
    // Fast play: passes run this frame, frames counted since it began.
    uint8_t fastPlay = 0;
    int32_t fastPlayFrames = 0;
    int32_t fastPlayPasses = 0;
};
extern ReplaySeek g_ReplaySeek;

// Everything to its start, the snapshots released.
void ReplaySeek_Reset();
void ReplaySeek_FreeAll();
// Once a battle pass while a replay plays: the state saved, a snapshot kept
// every 300 frames, a running seek served.
void ReplaySeek_Step();
// Its two halves: the save of the frame's state (and the snapshot of a
// multiple of 300), and the rest: the seek served, the frame counted.
void ReplaySeek_SaveFrame();
void ReplaySeek_Serve();
// A replay plays and its battle runs.
bool ReplaySeek_Active();
// Loads a snapshot (its battle state and where the replay stood); false
// when it holds nothing or the battle refused it.
bool ReplaySeek_Load(const ReplaySnapshot& snapshot);
// The replay's position into a snapshot and back.
void ReplaySeek_StoreCounters(ReplaySnapshot& snapshot);
void ReplaySeek_RestoreCounters(const ReplaySnapshot& snapshot);

// Requests: start a seek, or step a running one (-1 back, +1 forward).
void ReplaySeek_RequestSeek(int32_t step);
// Ends a running seek where it stands; whether one ran.
bool ReplaySeek_Resume();
// Goes back to where the running seek began.
void ReplaySeek_ReturnToLive();
bool ReplaySeek_Running();
// The frames the battle skips at quarter speed (three of four) and at half
// speed (every second one).
bool ReplaySeek_SpeedSkip();
// Whether the seek or a speed setting holds the battle this frame (pause kind 1).
bool ReplaySeek_HoldsBattle();
// The snapshot stored for a frame, or null.
const ReplaySnapshot* ReplaySeek_Find(int32_t frame);
// Fast play: whether the battle loop runs another pass this frame.
bool ReplaySeek_FastPass();
