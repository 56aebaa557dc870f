// What the customize category lists cost on the sample game, on the
// recording backend (the CPU side only): one frame of the character list,
// its Update and its Draw queued into the draw list (goal: under 50 us), and
// a sub-menu's Load as its loader thread runs it, the list's pictures,
// cards and pattern files read and decoded (goal: under 0.3 s); and a
// title word table of 8192 rows read and sorted into its categories (goal:
// under 10 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "files/lang_path.h"
#include "gfx/bench_text_device.h"
#include "gfx/draw_list.h"
#include "platform/os/folders.h"
#include "playercard/card/board_tables.h"
#include "playercard/card/info_rows.h"
#include "playercard/customize/customize_texts.h"
#include "playercard/customize/item_lists.h"
#include "playercard/customize/item_tables.h"
#include "playercard/customize/title_word_table.h"
#include "shell/pack_opener.h"

namespace {
constexpr int32_t kEnglish = 1;

// The recording device on the sample game in English, with the tables the
// wake-up loads; all let go when it ends.
struct SampleGame : BenchTextDevice {
    SampleGame() : BenchTextDevice("talvorin-customize-bench") {
        Os_SetGameFolder(TALVORIN_GAME_DIR);
        std::string problem;
        ready = Shell_OpenPackIndex(&problem);
        if (!ready) return;
        LangPath_StartUp();
        LangPath_SelectLanguage(kEnglish);
        PlayerBoardTables_LoadAll();
        PlayerInfoItems_Load();
        CustomizeItemTables_LoadAll();
        CustomizeText_Load();
    }
    ~SampleGame() {
        CustomizeText_Release();
        CustomizeItemTables_ReleaseAll();
        PlayerInfoItems_Release();
        PlayerBoardTables_ReleaseAll();
    }
    bool ready = false;
};

void BM_CharacterListFrame(benchmark::State& state) {
    SampleGame game;
    if (!game.ready) return state.SkipWithError("the sample game's pack does not open");
    CCustomizeItemList list(kCustomizeCharas);
    list.Load();
    list.Finish();
    if (list.Rows().empty()) return state.SkipWithError("the sample game has no characters to list");
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        benchmark::DoNotOptimize(list.Update());
        list.Draw(0xFFFFFFFFu, 4);
    }
}
BENCHMARK(BM_CharacterListFrame)->Unit(benchmark::kMicrosecond);

void BM_SubMenuLoad(benchmark::State& state) {
    SampleGame game;
    if (!game.ready) return state.SkipWithError("the sample game's pack does not open");
    for (auto _ : state) {
        auto list = std::make_unique<CCustomizeItemList>(kCustomizeCharas);
        list->Load();
        benchmark::DoNotOptimize(list->loaded.load());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SubMenuLoad)->Unit(benchmark::kMillisecond);

void BM_TitleWordTableRead(benchmark::State& state) {
    static constexpr const char* kReadings[] = {"aa", "ka", "sa", "ta", "na", "ha", "ma", "ya", "ra", "wa", "b", "number"};
    std::string text = "id,word,note,kind,reading,,,,,,,,,,,,plate\r\n";
    for (int32_t id = 0; id < kTitleWordSlots; ++id)
        text += std::to_string(id) + ",Word " + std::to_string(id) + ",,normal," + kReadings[id % 12] + ",,,,,,,,,,,,,-1\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(TitleWordTable_Read(text.data(), text.size()));
    TitleWordTable_Release();
}
BENCHMARK(BM_TitleWordTableRead)->Unit(benchmark::kMillisecond);
}  // namespace
