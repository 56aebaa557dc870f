// One frame of the online sub-screen host with the replay list open inside
// the online menus, on the recording backend (the CPU side only): the host's
// update (the list's step with no key pressed) and its drawing (the list's
// backdrop, caption, eight rows of two players each with their pictures,
// the cursor and the scroll bar). The goal is 1 ms a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "online/res/subscreen/subscreen_host.h"
#include "replay/list/replay_list_scene.h"
#include "replay_slot_samples.h"
#include "scene/sys_window.h"

namespace {

constexpr const char* kTexts = "System/str_jp/SceneReplayText.csv";

void BM_SubScreenFrame(benchmark::State& state) {
    const BenchTextDevice device("talvorin-subscreen-bench");
    std::string texts;
    for (int32_t row = 0; row < kRepListTextRows; ++row) texts += "Text " + std::to_string(row) + "\r\n";
    device.folder.Write(kTexts, texts);
    // The list's lettering is in the system window's font.
    auto* font = new CBMFont;
    font->kind = 1;
    font->Load("bench.fnt");
    BMFontSlots[kSysWinFontSlot] = font;
    ReplayList_Reset();
    NetSubScreen_Begin();
    ReplayListScene& list = ReplayList_OpenEmbedded();
    ReplaySlotSampleOptions options;
    options.used = 20;
    options.onlineKinds = true;
    ReplaySlotSample_Fill(ReplayList_Slots(), options);
    list.texts.Load(kTexts);
    list.loaderStarted = true;
    list.viewCount = ReplayList_BuildView(0, list.view);
    list.listShown = true;
    list.captionShown = true;
    list.state = kRepListInput;
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestReplayList);
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        NetSubScreen_Update();
        NetSubScreen_Draw();
        benchmark::DoNotOptimize(DrawList_Default()->nextFree);
    }
    state.counters["commands"] = double(DrawList_Default()->nextFree);
    if (g_NetSubScreenHost.state != kNetSubReplayList) state.SkipWithError("the list left the host");
    NetSubScreen_ResetAll();
    ReplayList_Reset();
}
BENCHMARK(BM_SubScreenFrame)->Name("online_subscreen_frame")->Unit(benchmark::kMicrosecond);

}  // namespace
