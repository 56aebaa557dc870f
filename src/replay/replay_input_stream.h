// One round of a replay: the values that make the round's start come out the
// same (the random seeds and the round-start state of both sides and the four
// player slots) and the four run-length coded input streams, one input byte
// per player slot and battle frame. Recording appends a byte per frame to each
// slot's stream; playback reads the byte at each stream's read position and
// steps every stream one frame per battle frame. The replay file
// (replay_file.h) stores these records as they are.
#pragma once
#include <cstdint>
#include <vector>

// An input byte: bits 0-3 the numpad direction (0 neutral), bits 4-7 the four
// attack buttons. A run word: the input byte low, the run length (1-248) high.
constexpr int32_t kReplayRunMax = 0xF8;
constexpr int32_t kReplaySlots = 4;
constexpr int32_t kReplaySides = 2;
constexpr int32_t kReplaySeedWords = 11;
constexpr int32_t kReplayRoundWords = 32;  // seeds, then reserved zero words
constexpr uint32_t kReplayUnusedWord = 255;

inline uint8_t ReplayRun_Input(uint16_t run) { return uint8_t(run & 0xFF); }
inline int32_t ReplayRun_Length(uint16_t run) { return run >> 8; }

// The input byte of a battle input word (direction in bits 0-3, buttons A-D in
// bits 24-27) and back.
inline uint8_t ReplayInput_FromWord(uint32_t word) { return uint8_t(((word >> 24) & 0x0F) << 4 | (word & 0x0F)); }
inline uint32_t ReplayInput_ToWord(uint8_t input) { return uint32_t(input >> 4) << 24 | (input & 0x0Fu); }

struct ReplayInputStream {
    std::vector<uint16_t> runs;
    int32_t frames = 0;       // recording: appended; playback: consumed since the rewind
    int32_t totalFrames = 0;  // recording: appended; playback: cached run-length sum (0: not yet)
    uint32_t runIndex = 0;    // recording: the last run; playback: the run at the read position
    int32_t runFrame = 0;     // playback: frames consumed of the current run
};

void ReplayInputStream_Append(ReplayInputStream& stream, uint8_t input);
// Consumes one frame; 1 when one was consumed, 0 at the stream's end (no
// counter changes then). Inline: playback steps every stream every frame.
inline int32_t ReplayInputStream_Step(ReplayInputStream& stream) {
    if (stream.runIndex >= stream.runs.size()) return 0;
    if (++stream.runFrame >= ReplayRun_Length(stream.runs[stream.runIndex])) {
        stream.runFrame = 0;
        ++stream.runIndex;
    }
    ++stream.frames;
    return 1;
}
// The run word at the read position; 0 past the last run.
inline uint16_t ReplayInputStream_Current(const ReplayInputStream& stream) {
    return stream.runIndex < stream.runs.size() ? stream.runs[stream.runIndex] : 0;
}
// The cached total, summed over the runs first when it is 0.
int32_t ReplayInputStream_TotalFrames(ReplayInputStream& stream);

// What the round start restores during playback: per side the win marks, the
// mark-record flags and the side record's 256-word block; per player slot the
// carried value. The words the game never fills stay zero and are kept only
// for the file.
constexpr int32_t kReplayRoundStateBytes = 2960;
constexpr int32_t kReplaySideBlockBytes = 1204;
constexpr int32_t kReplaySlotBlockBytes = 136;
constexpr int32_t kReplayMarkKinds = 10;
constexpr int32_t kReplaySideSpareWords = 32;
constexpr int32_t kReplaySideRecordWords = 256;
constexpr int32_t kReplaySlotSpareWords = 32;
constexpr uint32_t kReplaySideFlagsValid = 0x80000000u;

struct ReplaySideBlock {
    uint32_t size = kReplaySideBlockBytes;
    uint32_t markCount = 0;
    uint32_t markKinds[kReplayMarkKinds] = {};
    uint32_t flags = kReplaySideFlagsValid;  // bit 31 valid, bit 0 flag word, bit 1 flag byte
    uint32_t spare[kReplaySideSpareWords] = {};
    uint32_t record[kReplaySideRecordWords] = {};
    bool operator==(const ReplaySideBlock&) const = default;
};

struct ReplaySlotBlock {
    uint32_t size = kReplaySlotBlockBytes;
    uint32_t carried = 0;
    uint32_t spare[kReplaySlotSpareWords] = {};
    bool operator==(const ReplaySlotBlock&) const = default;
};

struct ReplayRoundState {
    uint32_t size = kReplayRoundStateBytes;
    uint32_t roundFlag = 0;
    ReplaySideBlock sides[kReplaySides];
    ReplaySlotBlock slots[kReplaySlots];
    bool operator==(const ReplayRoundState&) const = default;
};

struct ReplayInputSet {
    uint32_t words[kReplayRoundWords] = {};  // 0-10 the seeds of the 11 battle generators
    uint32_t word32 = 0;
    uint32_t word33 = kReplayUnusedWord;
    uint32_t word34 = kReplayUnusedWord;
    ReplayRoundState state;
    ReplayInputStream streams[kReplaySlots];
    int32_t roundFrame = 0;  // playback frames run in this round; not in files
    // The recorded battle's state hashes of frames 60, 120, ... of the round,
    // for checking a playback against its recording; empty when none were kept.
    std::vector<uint64_t> stateHashes;
};

// A new record: zero seeds, words 33 and 34 255, the round state at its
// sizes and valid flags, four empty streams.
void ReplayInputSet_Init(ReplayInputSet& set);
// Round frame and word 32 to 0; every stream loses its runs and its total,
// and the round its state hashes, which belonged to those inputs.
void ReplayInputSet_ClearStreams(ReplayInputSet& set);
// Playback from the first frame again: the runs stay.
void ReplayInputSet_Rewind(ReplayInputSet& set);
// Steps every stream, then the round frame; whether any stream advanced.
bool ReplayInputSet_StepAll(ReplayInputSet& set);
// The largest frame counter of the four streams.
int32_t ReplayInputSet_Frames(const ReplayInputSet& set);
