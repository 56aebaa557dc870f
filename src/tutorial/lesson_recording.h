// Lesson recordings: per-frame input words in up to eight alternative
// tracks. A lesson's demonstration ("mvp.dat") and its opponent's inputs
// ("mvc.dat") are recordings of the lesson data set; the lesson run keeps
// one more, TutorialDummy_Recording, that it records into live or restores
// from a lesson. A TutorialDummyPlayer walks one track frame by frame.
//
// These are the tutorial's own recordings; the training dummy's buffer is a
// different thing and shares nothing with them.
//
// One input word is one frame: the stick direction in the high byte, the
// button bits in the low byte.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

constexpr int32_t kTutorialDummyTracks = 8;
// The most words a track takes through the append and set operations.
constexpr int32_t kTutorialDummyTrackMax = 1800;

struct TutorialDummyTrack {
    int32_t count = 0;
    std::vector<uint16_t> words;
};

struct TutorialDummyData {
    int32_t current = 0;
    std::array<TutorialDummyTrack, kTutorialDummyTracks> tracks;
};

void TutorialDummyData_Delete(TutorialDummyData* data);

void TutorialDummyTrack_Clear(TutorialDummyTrack& track);
// Stores word at position (the track grows to position + 1 words when
// needed) and counts it, while the count is below 1800.
void TutorialDummyTrack_Set(TutorialDummyTrack& track, int32_t position, uint16_t word);
void TutorialDummyTrack_CopyFrom(TutorialDummyTrack& track, int32_t count, const uint16_t* words);

// The run's own recording, alive for the whole program.
extern TutorialDummyData TutorialDummy_Recording;
void TutorialDummy_AppendWord(int32_t position, uint16_t word);
void TutorialDummy_ClearTrack(int32_t index);
void TutorialDummy_ClearAll();
// Empties the run's recording and copies the source's current index and
// every track into it.
void TutorialDummy_Restore(const TutorialDummyData& source);

// A playback cursor over a recording it does not own.
struct TutorialDummyPlayer {
    int32_t reserved = 0;
    int32_t finished = 0;
    int32_t position = 0;
    int32_t length = 0;
    TutorialDummyData* data = nullptr;

    // With pick set, one draw from the battle's synchronised generator
    // chooses among the non-empty tracks (in index order); then the cursor
    // starts over on the current track.
    void Restart(bool pick);
    uint16_t CurrentWord() const;
    // Moves on one word; the cursor stays on the last word and sets finished.
    void Step();
    int32_t CheckEnd();
    void Clear();
};
