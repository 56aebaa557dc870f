// The tutorial data's costs:
// - BM_TutorialTextWrapped: 1,000 bytes of lesson text with colour escapes,
//   numbers and a highlighted word, wrapped at the menu's width of 816 and
//   queued on the recording backend; goal under 100 microseconds.
// - BM_LessonSetBuild: the sample tutorial set read from the staged game and
//   built (definition script, lesson file with its talks and hints); a load
//   time, not a goal.
// - BM_TalkParse: a lesson talk of 24 commands parsed; a load time.
// - BM_TutorialManagerFrame: one judged battle frame of a lesson of 100
//   ordered steps of 8 move names each, against a fighter with 8 recent
//   move names, with the life and gauge rules on; goal under 20
//   microseconds and no heap allocation a frame.
// - BM_CountLessons: the start-up lesson totals over the staged sample
//   sets; a load time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "files/code_page.h"
#include "files/dx_file.h"
#include "files/pack_index.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "platform/gpu/recording_backend.h"
#include "platform/os/folders.h"
#include "script/scene_vm.h"
#include "battle/records/chara_table.h"
#include "chara/state/battle_flow_state.h"
#include "support/heap_count.h"
#include "tutorial/lesson_data_set.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_talk.h"
#include "tutorial/tutorial_text.h"
#include "tutorial/tutorial_test_font.h"

namespace {

// Sizes both each step's name list and the fighter's recent moves, so testing one step against the
// fighter covers at most 8 by 8 = 64 name pairs.
constexpr int32_t kSkillMoveNameBench = 8;

// Gives exactly the asked number of bytes: whole copies of the piece while they fit, then a run of
// 'a'. For 1000 bytes the 138-byte piece goes in 7 times (966) and 34 letters fill the rest, so no
// escape is ever cut in half; the run has no space to wrap at.
std::string LessonText(size_t bytes) {
    const std::string piece =
        "Hold \\cFFD040forward\\cX to walk and \\cFFD040back\\cX to keep away; \\wguard\\w when the "
        "opponent swings, then answer with \\@123@ quick jabs. ";
    std::string text;
    while (text.size() + piece.size() <= bytes) text += piece;
    return text + std::string(bytes - text.size(), 'a');
}

void BM_TutorialTextWrapped(benchmark::State& state) {
    GpuRecordingBackend gpu;
    Gpu_SetBackend(&gpu);
    DxDevice_Init();
    DxDevice_Create(DxDeviceRequest{});
    DrawList_InitDefault();
    std::unique_ptr<CBMFont> font = TutorialTestFont();
    // The slot holds a plain pointer to a font this function owns, so the old one has to be put
    // back before the function returns and frees it.
    CBMFont* saved = BMFontSlots[g_BMFontDefaultSlot];
    BMFontSlots[g_BMFontDefaultSlot] = font.get();
    const std::string text = LessonText(1000);
    int32_t height = 0;
    for (auto _ : state) {
        const TutorialTextSize size = TutorialMenu_Draw(100, 100, 816, text.c_str(), 0xFFFFFFFF, 0xFF000000, 255, 10, &height);
        benchmark::DoNotOptimize(size);
        // The reset is inside the timed loop, so its cost is part of the figure.
        DrawList_Reset(nullptr);
    }
    // The height left by the last pass, in whole lines by integer division; the added 1 makes a
    // height of 0 count as one line.
    state.counters["lines"] = double(height / kTutorialLineHeightDefault + 1);
    BMFontSlots[g_BMFontDefaultSlot] = saved;
    DrawList_FreeDefault();
    DxDevice_Terminate();
    Gpu_SetBackend(nullptr);
}
BENCHMARK(BM_TutorialTextWrapped)->Unit(benchmark::kMicrosecond);

void BM_LessonSetBuild(benchmark::State& state) {
    PackIndex_Clear();
    Os_SetGameFolder(TALVORIN_STAGED_GAME);
    // The search path outlives this function, so it is set again after the loop for the benchmarks
    // that follow.
    DxFile_SetSearchPath(1, "en/");
    const std::string folder = std::string(kTutorialRoot) + "_tutorial/";
    CTutorialChara set;
    for (auto _ : state) {
        // The same set is loaded and built again with no release between, so each pass after the
        // first starts from an already filled set. The count of 6 checked after the loop therefore
        // also shows that lessons do not add up over rebuilds.
        set.LoadFiles(kTutorialRoot, folder, false);
        set.Build();
        benchmark::DoNotOptimize(set.GetLessonCount());
    }
    if (set.GetLessonCount() != 6) state.SkipWithError("the sample tutorial set did not build");
    set.Release(1);
    SceneVm_Release();
    DxFile_SetSearchPath(1, "");
}
BENCHMARK(BM_LessonSetBuild)->Unit(benchmark::kMicrosecond);

void BM_TalkParse(benchmark::State& state) {
    std::string talk;
    for (int i = 0; i < 4; ++i) {
        talk += "\\\\@VOICE_PLAY@<0, tuto_voice00, 0>\\\\@MESSAGE@\r\nLet's start with walking. Hold \\cFFD040forward\\cX"
                " to close in\r\nand \\cFFD040back\\cX to keep away.\\k// a comment\r\n\\\\@BOXVIEW@<1, 0, 440, 560, 400, 120>"
                "\\\\@WAIT@<30>\\\\@BOXVIEW@<0>\\\\@TALK@Then guard.\\k\\\\@MESSAGE_OUT@<1>";
    }
    size_t items = 0;
    for (auto _ : state) {
        CTutorialTalk* parsed = nullptr;
        CTutorialTalk_Parse(talk.c_str(), &parsed, CodePage_Japanese);
        // The parse hands over an object the caller must free. Owning it here frees it at the end
        // of each pass, so the timing includes the freeing.
        const std::unique_ptr<CTutorialTalk> owned(parsed);
        items = owned->items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = double(items);
}
BENCHMARK(BM_TalkParse)->Unit(benchmark::kMicrosecond);

// The fighter's eight recent moves, none of them a step's.
const char* const kRecentMoves[kSkillMoveNameBench] = {"Mv_Stand", "Mv_Walk", "Mv_WalkBack", "Mv_Crouch",
                                                       "Mv_Jump",  "Mv_Land", "Mv_Guard",    "Mv_Idle"};

// Answers the same for any arguments. The names are a static array, so the pointer handed out
// stays valid after the return.
bool BenchFighter(int32_t, int32_t, LessonFighterState& out) {
    out = LessonFighterState{};
    out.subject.moveNames = kRecentMoves;
    out.subject.moveNameCount = kSkillMoveNameBench;
    return true;
}

void BM_TutorialManagerFrame(benchmark::State& state) {
    CTutorialChara set;
    set.Info = std::make_unique<CTutorialInfo>();
    auto lesson = std::make_unique<CTutorialInfo_Item>();
    lesson->hptype = 1;
    lesson->exstype = 1;
    lesson->tugtype = 3;
    // Not among the recent moves, so the list has an entry to test but never fails the lesson.
    lesson->failed_mv = {"Mv_Taunt"};
    for (int32_t step = 0; step < kTutorialSkillMax; ++step) {
        auto check = std::make_unique<CTutoInfoSI_MvCheck>();
        // Names such as "Mv_Step_50_3" differ from step to step and match no recent move, so no
        // step is ever fulfilled.
        for (int32_t name = 0; name < kSkillMoveNameBench; ++name)
            check->mvnames.push_back("Mv_Step_" + std::to_string(step) + "_" + std::to_string(name));
        check->time = 3;
        check->reset = 2;
        check->text = "step";
        lesson->skills.push_back(std::move(check));
    }
    set.Info->items.push_back(std::move(lesson));
    set.PlayerDummy.resize(1);
    set.EnemyDummy.resize(1);
    TutorialBattleServices services;
    services.fighter = BenchFighter;
    services.gauges.maxLife = [](int32_t) { return 10000; };
    // Life reads as a constant 5000 of 10000 and the setters discard what they get, so the rules
    // see the same gauges on each frame.
    services.gauges.life = [](int32_t) { return 5000; };
    services.gauges.setLife = [](int32_t, int32_t life) { benchmark::DoNotOptimize(life); };
    services.gauges.gaugeMax = [](int32_t) { return 30000; };
    services.gauges.addGauge = [](int32_t, int32_t amount) { benchmark::DoNotOptimize(amount); };
    services.gauges.addMeter = [](int32_t, int32_t amount) { benchmark::DoNotOptimize(amount); };
    services.gauges.sharedMax = [] { return 30000; };
    TutorialManager_SetServices(services);
    g_BtlModeInfo.playKind = kPlayKindTutorial;
    CTutorialManager manager;
    manager.Setup(&set);
    manager.SetLesson(0, 0);
    manager.RoundStart();
    manager.SetStep(kTutorialSkillMax / 2);
    // One untimed frame on the middle step, so that first-frame work is done before the allocation
    // count is read.
    manager.Update();
    // The count covers the whole process but only allocations through operator new; direct malloc
    // calls do not show.
    const int64_t allocationsBefore = HeapCount_Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        manager.Update();
        ++frames;
    }
    state.counters["allocations_per_frame"] = double(HeapCount_Allocations() - allocationsBefore) / double(frames);
    // The figure stands only if the lesson neither ended nor changed step, as the frames would
    // otherwise not be alike.
    if (manager.result != 0 || manager.stepIndex != uint32_t(kTutorialSkillMax / 2))
        state.SkipWithError("the lesson moved on");
    manager.Setup(nullptr);
    // Services and mode are globals, and are reset so that later benchmarks do not inherit this
    // lesson's.
    TutorialManager_SetServices({});
    g_BtlModeInfo = BtlModeInfo{};
}
BENCHMARK(BM_TutorialManagerFrame)->Unit(benchmark::kMicrosecond);

void BM_CountLessons(benchmark::State& state) {
    PackIndex_Clear();
    Os_SetGameFolder(TALVORIN_STAGED_GAME);
    DxFile_SetSearchPath(1, "en/");
    // The table is loaded once, outside the timing. SkipWithError does not return: the loop then
    // makes no pass and the clean-up below still runs.
    if (!BtlCharaTbl_LoadAll()) state.SkipWithError("no character table");
    CTutorialManager manager;
    for (auto _ : state) {
        manager.CountLessons();
        benchmark::DoNotOptimize(manager.missionLessonTotal);
    }
    // One manager counts on every pass, so a total still at 6 shows that each count starts afresh.
    if (manager.tutorialLessonTotal != 6) state.SkipWithError("the sample sets were not counted");
    SceneVm_Release();
    DxFile_SetSearchPath(1, "");
}
BENCHMARK(BM_CountLessons)->Unit(benchmark::kMillisecond);

}  // namespace
