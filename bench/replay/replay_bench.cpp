// What replays and the input history cost the frame: a stream's append and
// step over 1,000,000 frames (goal: under 5 ms each), a 3-round match of
// 99-second rounds written and read back (goal: under 0.3 ms), the input
// history's frame with its snapshot written and read, and the snapshot's
// 436-byte block alone saved and loaded as every rollback does, with both
// sides' rows full (goal: under 2 us each).
#include <benchmark/benchmark.h>

#include <vector>

#include "chara/objects/battle_object.h"
#include "replay/replay_file.h"
#include "replay_synthetic.h"
#include "training/input_history_display.h"

namespace {

constexpr int32_t kStreamFrames = 1000000;

// Inputs as a player gives them: held for a few frames, then changed.
uint8_t InputOfFrame(int32_t frame) { return uint8_t((frame / 7) % 13); }

// A million frames of inputs, made before the timing starts.
std::vector<uint8_t> MillionInputs() {
    std::vector<uint8_t> inputs(kStreamFrames);
    for (int32_t frame = 0; frame < kStreamFrames; ++frame) inputs[size_t(frame)] = InputOfFrame(frame);
    return inputs;
}

void BM_StreamAppend(benchmark::State& state) {
    const std::vector<uint8_t> inputs = MillionInputs();
    for (auto _ : state) {
        ReplayInputStream stream;
        for (uint8_t input : inputs) ReplayInputStream_Append(stream, input);
        benchmark::DoNotOptimize(stream.runs.data());
    }
}
BENCHMARK(BM_StreamAppend)->Unit(benchmark::kMillisecond);

void BM_StreamStep(benchmark::State& state) {
    ReplayInputStream recorded;
    for (uint8_t input : MillionInputs()) ReplayInputStream_Append(recorded, input);
    for (auto _ : state) {
        ReplayInputStream stream = recorded;
        stream.frames = 0;
        stream.runIndex = 0;
        uint32_t sum = 0;
        do sum += ReplayInputStream_Current(stream);
        while (ReplayInputStream_Step(stream));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StreamStep)->Unit(benchmark::kMillisecond);

void BM_WriteAndReadThreeRounds(benchmark::State& state) {
    ReplaySyntheticOptions options;
    options.rounds = 3;
    const CReplayFile replay = ReplaySynthetic_Make(options);
    CReplayFile read;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = replay.WriteAll();
        benchmark::DoNotOptimize(read.ReadAll(bytes.data(), bytes.size()));
    }
}
BENCHMARK(BM_WriteAndReadThreeRounds)->Unit(benchmark::kMicrosecond);

// A display showing both fighters' input history.
void ShowBothSides(BtlInputDisp& disp, PLAYER_DATA (&fighters)[2]) {
    BtlInputDisp_Init(disp, nullptr);
    for (int32_t side = 0; side < 2; ++side) {
        disp.sides[side].object = &fighters[side];
        disp.sides[side].mode = kInputDispOn;
    }
}

void BM_InputHistoryFrame(benchmark::State& state) {
    PLAYER_DATA fighters[2];
    BtlInputDisp disp;
    ShowBothSides(disp, fighters);
    uint8_t snapshot[kInputDispSnapshotBytes];
    int32_t frame = 0;
    for (auto _ : state) {
        fighters[0].keyState.current = uint32_t(InputOfFrame(frame++) % 10) << 24;
        BtlInputDisp_Update(disp);
        benchmark::DoNotOptimize(BtlInputDisp_Serialize(disp, snapshot, sizeof snapshot));
        benchmark::DoNotOptimize(BtlInputDisp_Deserialize(disp, snapshot, sizeof snapshot));
    }
}
BENCHMARK(BM_InputHistoryFrame)->Unit(benchmark::kNanosecond);

void BM_InputHistorySnapshotSaveAndLoad(benchmark::State& state) {
    PLAYER_DATA fighters[2];
    BtlInputDisp disp;
    ShowBothSides(disp, fighters);
    // Inputs changing every few frames fill every row of both sides.
    for (int32_t frame = 0; frame < 2000; ++frame) {
        for (int32_t side = 0; side < 2; ++side)
            fighters[side].keyState.current = uint32_t(InputOfFrame(frame + side * 3) % 10) << 24;
        BtlInputDisp_Update(disp);
    }
    for (const BtlInputDispSide& side : disp.sides)
        for (const BtlInputDispEntry& entry : side.entries)
            if (entry.frames == 0) return state.SkipWithError("a row of the display stayed empty");
    uint8_t snapshot[kInputDispSnapshotBytes];
    if (BtlInputDisp_Serialize(disp, snapshot, sizeof snapshot) != kInputDispSnapshotBytes)
        return state.SkipWithError("the display's block is not 436 bytes");
    for (auto _ : state) {
        benchmark::DoNotOptimize(BtlInputDisp_Serialize(disp, snapshot, sizeof snapshot));
        benchmark::ClobberMemory();
        benchmark::DoNotOptimize(BtlInputDisp_Deserialize(disp, snapshot, sizeof snapshot));
    }
}
BENCHMARK(BM_InputHistorySnapshotSaveAndLoad)->Unit(benchmark::kNanosecond);

}  // namespace
