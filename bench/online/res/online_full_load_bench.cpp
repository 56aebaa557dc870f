// The full online load on the sample game's pack, CPU side, as the online
// menus' worker runs it on entry: the release that lets the last visit go,
// then the 31 steps (the normal entry's), files read and cut, pictures
// decoded; the game thread's hand-over at the end is left out (it makes the
// textures). Each step is also timed alone. Goal: the full list at most 1 s.
#include <benchmark/benchmark.h>

#include <string>

#include "files/lang_path.h"
#include "online/res/component_steps.h"
#include "online/res/online_res_services.h"
#include "online/res/resource_record.h"
#include "online/ui/net_illust_switcher.h"
#include "platform/os/folders.h"
#include "shell/pack_opener.h"

namespace {

// The pack opened once, and the component steps the online flow hands the
// record.
bool OpenSamplePack(benchmark::State& state) {
    static std::string problem;
    static const bool opened = [] {
        Os_SetGameFolder(TALVORIN_GAME_DIR);
        if (!Shell_OpenPackIndex(&problem)) return false;
        LangPath_StartUp();
        NetMenuResServices services;
        services.loadComponentStep = [](int32_t code) { NetMenuRes_LoadComponentStep(g_NetMenuRes, code); };
        services.releaseComponentStep = [](int32_t code) { NetMenuRes_ReleaseComponentStep(g_NetMenuRes, code); };
        services.releaseComponents = [](int32_t level, bool) { NetMenuRes_ReleaseComponents(g_NetMenuRes, level); };
        NetMenuRes_SetServices(services);
        // A player whose fighter is the first sample fighter.
        NetMenuIllust_SetNow(0);
        return true;
    }();
    if (!opened) state.SkipWithError(problem.c_str());
    return opened;
}

void RunLoad(benchmark::State& state) {
    for (auto _ : state) {
        g_NetMenuRes.LoadNow(false, true);
        state.PauseTiming();
        g_NetMenuRes.PollLoaded();
        state.ResumeTiming();
    }
    g_NetMenuRes.Release(kNetReleaseAll);
}

void BM_OnlineFullLoad(benchmark::State& state) {
    if (!OpenSamplePack(state)) return;
    NetMenuRes_SetFullSteps(g_NetMenuRes, false);
    RunLoad(state);
}
BENCHMARK(BM_OnlineFullLoad)->Name("online_full_load")->Unit(benchmark::kMillisecond);

void BM_OnlineLoadStep(benchmark::State& state) {
    if (!OpenSamplePack(state)) return;
    g_NetMenuRes.loadSteps.assign(1, int32_t(state.range(0)));
    RunLoad(state);
}
BENCHMARK(BM_OnlineLoadStep)->Name("online_full_load/step")->DenseRange(0, kNetLoadStepCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace
