// What the character loop reads and counts of the pause and training tools:
// the training setting, their global countdowns and the training recorder.
// The training subsystem owns these records and will provide them in full;
// this header gives the fields the loop touches.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kTrainingCountdownCount = 5;
// A recording stops growing once a track holds 30 minutes.
constexpr int32_t kTrainingRecordMaxFrames = 108000;

struct BtlTrainingSettings {
    int32_t setting = 0;     // the training menu's setting
    int32_t frameValue = 0;  // the setting as this frame uses it
    int32_t countdowns[kTrainingCountdownCount] = {};
};
extern BtlTrainingSettings g_BtlTrainingSettings;

// One run-length entry of a recorded track: a value held for `run` frames.
struct BtlRunEntry {
    uint8_t value = 0;
    uint8_t run = 0;
};

struct BtlTrainingTrack {
    std::vector<BtlRunEntry> entries;
    int32_t cursor = 0;      // entry being played
    int32_t runCounter = 0;  // frames played of that entry
    int32_t frameCount = 0;
};

struct BtlTrainingRecording {
    std::vector<BtlTrainingTrack> tracks;
    int32_t frameCount = 0;
};

enum BtlRecorderState : int32_t {
    kRecorderOff = 0,
    kRecorderRecording = 1,
    kRecorderPlaying = 2,
};

struct BtlTrainingRecorder {
    int32_t state = kRecorderOff;
    int32_t paused = 0;
    int32_t recordingTime = 0;
    std::vector<BtlTrainingRecording> recordings;
    int32_t current = -1;  // index of the current recording, -1 none
    int32_t side = 0;
    int32_t mergeFlag = 0;
    // Which tracks a pause holds back: with the pause flag set and the hold
    // flag clear, the tracks of the paused parity, or every track with the
    // all-tracks flag.
    int32_t pauseHold = 0;
    int32_t pausedParity = 0;
    int32_t pauseAllTracks = 0;

    BtlTrainingRecording* Current() {
        return current >= 0 && current < int32_t(recordings.size()) ? &recordings[current] : nullptr;
    }
};
extern BtlTrainingRecorder g_BtlTrainingRecorder;

// The recorded-replay pick of the tutorial modes: the answer the CPU side
// gives to a move-code pick, taken once (mode 1 a record's first answer,
// mode 2 its second).
struct BtlReplayPickRecord {
    int32_t answers[2] = {};
};
struct BtlReplayPick {
    int32_t mode = 0;
    std::vector<BtlReplayPickRecord> records;
    int32_t current = 0;
};
extern BtlReplayPick g_BtlReplayPick;

// The recorder's per-frame bookkeeping while a round runs: a recording ends
// its time once a track is full; a playback advances every track that has
// entries left by one frame.
void BtlTrainingRecorder_CountFrame(BtlTrainingRecorder& recorder);

// Start values (process start; tests).
void BtlTrainingState_Reset();

// The snapshot block of the training state (training_state_snapshot.cpp):
// the settings with their countdowns, then the lesson pick. The recorder is
// not in it: it is a practice tool, so a training position reload keeps what
// was recorded, and no replay, rollback or online battle runs with it.
size_t BtlTrainingState_Save(uint8_t* out, size_t room);
size_t BtlTrainingState_Load(const uint8_t* in, size_t size);
