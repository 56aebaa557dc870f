// One frame of the online sub-screen host inside the online menus, on the
// recording backend (the CPU side only), the host's update (no key pressed)
// and its drawing, with the goal of 1 ms a frame:
// - online_subscreen_frame: a player-match room open over the online menus'
//   resources of the sample game (its avatars, patterns and pictures, as the
//   menus' full load leaves them), nine members in it, seven in the line and
//   the next match's two in their panels, one of them ready, the VS and the
//   floor reflection's capture;
// - online_subscreen_replay_list_frame: the replay list open, its backdrop,
//   caption, eight rows of two players each with their pictures, the cursor
//   and the scroll bar.
#include <benchmark/benchmark.h>

#include <string>

#include "files/lang_path.h"
#include "flow/scene_fade.h"
#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "online/res/component_steps.h"
#include "online/res/online_res_services.h"
#include "online/res/resource_record.h"
#include "online/res/room_member/floor_reflection.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/ui/net_float_cursors.h"
#include "online/ui/net_font.h"
#include "platform/os/folders.h"
#include "replay/list/replay_list_scene.h"
#include "replay_slot_samples.h"
#include "scene/sys_window.h"
#include "shell/pack_opener.h"

namespace {

// One frame of the host on a fresh draw list: its update, then its drawing.
void HostFrame() {
    DrawList_Reset(nullptr);
    NetSubScreen_Update();
    NetSubScreen_Draw();
}

// The frames of the run, with the commands of the last one.
void RunHostFrames(benchmark::State& state) {
    for (auto _ : state) {
        HostFrame();
        benchmark::DoNotOptimize(DrawList_Default()->nextFree);
    }
    state.counters["commands"] = double(DrawList_Default()->nextFree);
}

// Nine members in the room, in the order of play; the first two fight next,
// the second of them ready.
NetRoomView FullRoom() {
    NetRoomView view;
    NetRecord_SetText(view.title.name, "Bench Room");
    for (int32_t slot = 0; slot < kNetRoomMemberRows; ++slot) {
        NetRoomLine& line = view.lines[size_t(slot)];
        line.kind = kRoomLineMember;
        line.slot = slot;
        line.chara = slot % 3;
        line.position = slot;
        line.order = slot;
        line.player.present = 1;
        line.player.idRef.present = 1;
        line.player.idRef.accountId = uint64_t(slot + 1);
        line.status = slot % 4;
        line.statusLevel = slot % 5;
    }
    view.fighters[0] = {1, 0, false};
    view.fighters[1] = {1, 1, true};
    return view;
}

// The online menus' full load on the sample game's pack, handed over on
// this thread; false with the reason when the pack does not open.
bool LoadSampleMenus(std::string* problem) {
    Os_SetGameFolder(TALVORIN_GAME_DIR);
    if (!Shell_OpenPackIndex(problem)) return false;
    LangPath_StartUp();
    NetMenuResServices services;
    services.loadComponentStep = [](int32_t code) { NetMenuRes_LoadComponentStep(g_NetMenuRes, code); };
    services.releaseComponentStep = [](int32_t code) { NetMenuRes_ReleaseComponentStep(g_NetMenuRes, code); };
    services.releaseComponents = [](int32_t level, bool) { NetMenuRes_ReleaseComponents(g_NetMenuRes, level); };
    NetMenuRes_SetServices(services);
    NetMenuRes_SetFullSteps(g_NetMenuRes, false);
    g_NetMenuRes.LoadNow(false, true);
    g_NetMenuRes.PollLoaded();
    return true;
}

void BM_SubScreenRoomFrame(benchmark::State& state) {
    const BenchTextDevice device("talvorin-subscreen-room-bench");
    std::string problem;
    if (!LoadSampleMenus(&problem)) return state.SkipWithError(problem.c_str());
    NetFont_ResetState();
    SceneFade_Reset();
    CPaniData cursorPattern;
    NetMemberCursor::ActivateSet(&cursorPattern);
    static const NetRoomView view = FullRoom();
    NetSubScreen_Begin();
    NetRoomScreenServices services;
    services.view = []() -> const NetRoomView& { return view; };
    g_NetSubScreenHost.playerMatch.room.SetServices(std::move(services));
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestOwnRoom);
    // Into the room, past the members' walk to their places.
    for (int32_t frame = 0; frame < 120; ++frame) HostFrame();
    RunHostFrames(state);
    if (!NetSubScreen_IsInState(kNetSubQueryRoom) || g_NetSubScreenHost.playerMatch.room.state != kRoomProcInRoom)
        state.SkipWithError("the room left the host");
    NetSubScreen_ResetAll();
    g_NetSubScreenHost.playerMatch.room.SetServices({});
    g_NetMenuRes.Release(kNetReleaseAll);
    NetMenuRes_SetServices(NetMenuResServices{});
    NetFloorReflection_Release();
    NetMemberCursor::ReleaseSet();
    NetFont_ResetState();
    SceneFade_Reset();
}
BENCHMARK(BM_SubScreenRoomFrame)->Name("online_subscreen_frame")->Unit(benchmark::kMicrosecond);

constexpr const char* kTexts = "System/str_jp/SceneReplayText.csv";

void BM_SubScreenReplayListFrame(benchmark::State& state) {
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
    RunHostFrames(state);
    if (g_NetSubScreenHost.state != kNetSubReplayList) state.SkipWithError("the list left the host");
    NetSubScreen_ResetAll();
    ReplayList_Reset();
}
BENCHMARK(BM_SubScreenReplayListFrame)->Name("online_subscreen_replay_list_frame")->Unit(benchmark::kMicrosecond);

}  // namespace
