// What the fighters' input reads of the replay recorder: whether a replay is
// being recorded or played back. The replay subsystem owns the record and
// will provide it in full; this header gives the fields read here.
#pragma once
#include <cstdint>

enum BtlReplayRecorderState : int32_t {
    kReplayRecorderOff = 0,
    kReplayRecorderRecording = 1,
};

struct BtlReplayState {
    int32_t recorderState = kReplayRecorderOff;
    int32_t playback = 0;  // nonzero while a replay plays back
    int32_t inputDisplay = 0;  // the viewer shows the input history during playback
    // Bit per side (1 side 0, 2 side 1) that a person took over from the
    // playback: its pad plays the side instead of the replay.
    int32_t padSides = 0;
};
extern BtlReplayState g_BtlReplayState;

// Start values (process start; tests).
void BtlReplayState_Reset();
