// The per-frame command check of one fighter: a dozen compiled commands of
// the usual kinds tried against a full 120-entry input history of busy
// stick and button play, each walking back as far as its windows allow. One
// iteration is one fighter's check of a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "input/input_history.h"
#include "script/command_matcher.h"
#include "script/command_notation.h"

namespace {

const char* const kCommands[] = {
    "236A", "236B", "214A", "623C", "41236C", "@C,<,40@6B", "@C,v,40@8C", "A+B", "B+C", "@R,1@A", "_236_5:A", "2+A+B",
};

// A history of stick wiggles and single presses.
InputHistory BusyHistory() {
    InputHistory history;
    const uint8_t sticks[] = {5, 2, 5, 6, 5, 4, 8, 5};
    for (int32_t frame = 0; frame < 400; ++frame)
        InputHistory_Add(history, InputHistory_Word(sticks[(frame / 3) % 8], frame % 7 == 0 ? 0x8 : 0));
    return history;
}

void BM_CommandCheckOfAFrame(benchmark::State& state) {
    std::vector<CmdCommand> commands(std::size(kCommands));
    for (size_t i = 0; i < commands.size(); ++i) CommandNotation_Compile(kCommands[i], commands[i]);
    const InputHistory history = BusyHistory();
    const CmdMatcher matcher;
    const CmdMatchContext context{0, 0, 1, 0, 255};
    for (auto _ : state) {
        int32_t matched = 0;
        for (const CmdCommand& command : commands) {
            CmdCursor cursor = CmdCursor::AtNewest(history);
            matched += matcher.MatchSteps(command.steps, cursor, context);
        }
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_CommandCheckOfAFrame);

}  // namespace
