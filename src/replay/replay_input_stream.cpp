/*
 * Records inputs as run-length words and rewinds, steps and measures the streams of a round.
 * Append builds runs and counts; playback starts with a rewind, then steps all streams together.
 */
#include "replay/replay_input_stream.h"

#include <algorithm>

void ReplayInputStream_Append(ReplayInputStream& stream, uint8_t input) {
    // While recording the run index is always the last run: a new run moves it.
    std::vector<uint16_t>& runs = stream.runs;
    // Comparing the whole word works because the length is the high byte. Input 5 twice gives
    // 0x0105, then 0x0205; a full run starts a new one.
    if (!runs.empty() && ReplayRun_Input(runs.back()) == input && runs.back() < (kReplayRunMax << 8)) {
        runs.back() = uint16_t(runs.back() + 0x100);
    } else {
        runs.push_back(uint16_t(0x100 | input));
        stream.runIndex = uint32_t(runs.size() - 1);
    }
    ++stream.frames;
    ++stream.totalFrames;
}

int32_t ReplayInputStream_TotalFrames(ReplayInputStream& stream) {
    // Summed once and kept; zero means not yet counted.
    if (stream.totalFrames == 0)
        for (uint16_t run : stream.runs) stream.totalFrames += ReplayRun_Length(run);
    return stream.totalFrames;
}

void ReplayInputSet_Init(ReplayInputSet& set) { set = ReplayInputSet{}; }

void ReplayInputSet_ClearStreams(ReplayInputSet& set) {
    set.roundFrame = 0;
    set.word32 = 0;
    for (ReplayInputStream& stream : set.streams) {
        stream.runs = {};
        stream.totalFrames = 0;
    }
    set.stateHashes = {};
}

// Runs and totalFrames survive, so the recording can be played again.
void ReplayInputSet_Rewind(ReplayInputSet& set) {
    set.roundFrame = 0;
    for (ReplayInputStream& stream : set.streams) {
        stream.frames = 0;
        stream.runIndex = 0;
        stream.runFrame = 0;
    }
}

bool ReplayInputSet_StepAll(ReplayInputSet& set) {
    bool advanced = false;
    // |= does not short-circuit, so every stream steps.
    for (ReplayInputStream& stream : set.streams) advanced |= ReplayInputStream_Step(stream) != 0;
    ++set.roundFrame;
    return advanced;
}

int32_t ReplayInputSet_Frames(const ReplayInputSet& set) {
    int32_t frames = 0;
    for (const ReplayInputStream& stream : set.streams) frames = std::max(frames, stream.frames);
    return frames;
}
