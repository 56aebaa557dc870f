// Two sessions of the two-ship sample playing each other over a MemoryPipe on
// virtual time: each side runs its frames at 60 a second of the fake clock,
// with scripted inputs that change every few frames (so predictions go
// wrong), the frame-stall schedule of its own and the pipe's faults in both
// directions. Once both have played their frames, they idle on until every
// input has arrived, so every frame compared is confirmed on both sides.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "memory_pipe.h"

struct ShipMatchOptions {
    PipeFaults faults;  // both directions
    int32_t frames = 3600;
    uint64_t seed = 1;
    // Side 0's game adds to a ship's score after this frame, every time it
    // runs it (rollbacks too): a simulation the other side does not share.
    int32_t desync_frame = -1;
};

struct ShipMatchSide {
    static constexpr int32_t kChecksumInterval = 60;
    static constexpr size_t kMaxDepth = 16;

    // Every 60th frame: the checksum and bytes of its last save.
    std::map<int32_t, uint32_t> checksums;
    std::map<int32_t, std::vector<uint8_t>> snapshots;
    // Rollbacks by frames rolled back (the last bucket holds 16 and more).
    std::array<uint64_t, kMaxDepth + 1> depths{};
    uint64_t rollbacks = 0;
    int32_t frames_run = 0;
    int32_t stalled_frames = 0;
    int32_t last_confirmed = -1;
    int32_t ping_ms = 0;
    int32_t kbps_sent = 0;
    uint32_t dropped_messages = 0;
    bool disconnected = false;  // a peer was dropped or interrupted

    // "depth:count" for every depth seen, or "none".
    std::string DepthHistogram() const;
};

struct ShipMatchResult {
    std::array<ShipMatchSide, 2> sides;
    bool finished = false;  // both sides played all frames in time
    std::vector<int32_t> mismatched_frames;  // checked frames whose checksums differ
    int32_t checked_frames = 0;
    bool snapshots_identical = false;
};

ShipMatchResult ShipMatch_Play(const ShipMatchOptions& options);
