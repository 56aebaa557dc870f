// The talk engine's frame step while it waits for the player's key: the talk
// keys read from the pad, the state machine's controls and its key-wait
// state, and the frame's pictures, sound channels, shake, animation objects
// and fades, with no interpreter pass. Goal: under 0.1 ms.
#include <benchmark/benchmark.h>

#include "input/input_lock.h"
#include "input/pad_input.h"
#include "talk/talk_engine.h"

namespace {
void BM_TalkEngineKeyWaitFrame(benchmark::State& state) {
    CPadInput pads;
    g_MenuPadInput = &pads;
    PadInputLock_Reset();
    TalkEngine engine;
    engine.state = kTalkKeyWait;
    engine.keysEnabled = true;
    engine.autoMode = false;
    for (auto _ : state) {
        engine.Update();
        benchmark::DoNotOptimize(engine.state);
    }
    if (engine.state != kTalkKeyWait) state.SkipWithError("the engine left its key wait");
    g_MenuPadInput = nullptr;
}
BENCHMARK(BM_TalkEngineKeyWaitFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
