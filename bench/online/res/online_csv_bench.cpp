// Step 20 of the online resource record on the sample game's pack, as the
// replay list's load runs it: the eighteen tables, the six menu-info tables
// and the version read and cut into cells, after the release that frees the
// last load's texts. Goal: at most 2 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "files/lang_path.h"
#include "online/res/resource_record.h"
#include "platform/os/folders.h"
#include "shell/pack_opener.h"

namespace {
void BM_OnlineCsvStep20(benchmark::State& state) {
    Os_SetGameFolder(TALVORIN_GAME_DIR);
    std::string problem;
    if (!Shell_OpenPackIndex(&problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    // The game's search folders: the store's language (English) first.
    LangPath_StartUp();
    CNetworkMenuResourceData record;
    record.loadSteps = {kNetStepCsvTables};
    for (auto _ : state) {
        record.LoadNow(false, true);
        record.PollLoaded();
        benchmark::DoNotOptimize(record.Text(kNetKeyText, 90));
    }
    if (!record.Text(kNetKeyText, 90)) state.SkipWithError("the sample pack has no online tables");
}
BENCHMARK(BM_OnlineCsvStep20)->Name("online_csv_step20")->Unit(benchmark::kMicrosecond);
}  // namespace
