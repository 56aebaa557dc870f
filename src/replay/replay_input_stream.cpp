#include "replay/replay_input_stream.h"

#include <algorithm>

void ReplayInputStream_Append(ReplayInputStream& stream, uint8_t input) {
    std::vector<uint16_t>& runs = stream.runs;
    const bool extends = !runs.empty() && stream.runIndex < runs.size() &&
                         ReplayRun_Input(runs[stream.runIndex]) == input &&
                         ReplayRun_Length(runs[stream.runIndex]) < kReplayRunMax;
    if (extends) {
        runs[stream.runIndex] = uint16_t(runs[stream.runIndex] + 0x100);
    } else {
        runs.push_back(uint16_t(0x100 | input));
        stream.runIndex = uint32_t(runs.size() - 1);
    }
    ++stream.frames;
    ++stream.totalFrames;
}

int32_t ReplayInputStream_Step(ReplayInputStream& stream) {
    if (stream.runIndex >= stream.runs.size()) return 0;
    if (++stream.runFrame >= ReplayRun_Length(stream.runs[stream.runIndex])) {
        stream.runFrame = 0;
        ++stream.runIndex;
    }
    ++stream.frames;
    return 1;
}

uint16_t ReplayInputStream_Current(const ReplayInputStream& stream) {
    return stream.runIndex < stream.runs.size() ? stream.runs[stream.runIndex] : 0;
}

int32_t ReplayInputStream_TotalFrames(ReplayInputStream& stream) {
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
    for (ReplayInputStream& stream : set.streams) advanced |= ReplayInputStream_Step(stream) != 0;
    ++set.roundFrame;
    return advanced;
}

int32_t ReplayInputSet_Frames(const ReplayInputSet& set) {
    int32_t frames = 0;
    for (const ReplayInputStream& stream : set.streams) frames = std::max(frames, stream.frames);
    return frames;
}
