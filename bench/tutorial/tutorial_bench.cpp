// The tutorial data's costs:
// - BM_TutorialTextWrapped: 1,000 bytes of lesson text with colour escapes,
//   numbers and a highlighted word, wrapped at the menu's width of 816 and
//   queued on the recording backend; goal under 100 microseconds.
// - BM_LessonSetBuild: the sample tutorial set read from the staged game and
//   built (definition script, lesson file with its talks and hints); a load
//   time, not a goal.
// - BM_TalkParse: a lesson talk of 24 commands parsed; a load time.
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
#include "tutorial/lesson_data_set.h"
#include "tutorial/tutorial_talk.h"
#include "tutorial/tutorial_text.h"
#include "tutorial/tutorial_test_font.h"

namespace {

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
    CBMFont* saved = BMFontSlots[g_BMFontDefaultSlot];
    BMFontSlots[g_BMFontDefaultSlot] = font.get();
    const std::string text = LessonText(1000);
    int32_t height = 0;
    for (auto _ : state) {
        const TutorialTextSize size = TutorialMenu_Draw(100, 100, 816, text.c_str(), 0xFFFFFFFF, 0xFF000000, 255, 10, &height);
        benchmark::DoNotOptimize(size);
        DrawList_Reset(nullptr);
    }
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
    DxFile_SetSearchPath(1, "en/");
    const std::string folder = std::string(kTutorialRoot) + "_tutorial/";
    CTutorialChara set;
    for (auto _ : state) {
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
        const std::unique_ptr<CTutorialTalk> owned(parsed);
        items = owned->items.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = double(items);
}
BENCHMARK(BM_TalkParse)->Unit(benchmark::kMicrosecond);

}  // namespace
