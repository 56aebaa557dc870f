// A HUD's worth of pattern animations: each frame every animation is updated
// and queued (ten image parts per pattern, eased blends between frames) into
// a draw list, and the whole manager is saved to and loaded from a snapshot.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/draw_list.h"
#include "sprite/pani_anime.h"
#include "sprite/pat_writer.h"

namespace {

constexpr int32_t kPartsPerPattern = 10;

// Four patterns of ten parts each, on one page (no texture: the benchmark
// measures the CPU side only).
PAniDataRecord* MakeRecord() {
    PatFileDesc desc;
    PatPageDesc page;
    page.name = "hud";
    page.width = page.height = 1;
    page.bgra = {255, 255, 255, 255};
    desc.pages.push_back(page);
    PAniPart part;
    part.width = part.height = 16;
    part.size[0] = part.size[1] = 16;
    part.centreX = part.centreY = 8;
    desc.parts.push_back({1, part, 0});
    for (int32_t n = 0; n < 4; ++n) {
        PatPatternDesc pattern{n, "frame" + std::to_string(n), {}};
        for (int32_t slot = 0; slot < kPartsPerPattern; ++slot) {
            PAniPartRef ref;
            ref.partNumber = 1;
            ref.x = slot * 20 + n * 4;
            ref.y = n * 3;
            ref.priority = kPartsPerPattern - slot;
            ref.rotation = 0.01f * float(n * slot);
            ref.colour = 0xFFFFFFFF - uint32_t(slot);
            pattern.refs.push_back({slot, ref});
        }
        desc.patterns.push_back(pattern);
    }
    std::vector<uint8_t> bytes = PatFile_Write(desc);
    return PAniData_ParseMemory(bytes.data(), bytes.size(), false);
}

struct Hud {
    explicit Hud(int32_t count) {
        data.Adopt(MakeRecord());
        DrawList_Init(&list, 64, count * kPartsPerPattern + 64);
        data.drawList = &list;
        for (int32_t i = 0; i < count; ++i) {
            CPaniData_Anime* anime = manager.AddAnime(&data, "hud");
            anime->priority = i % 60;
            anime->offsetX = (i % 20) * 60;
            anime->offsetY = (i / 20) * 40;
            for (int32_t n = 0; n < 4; ++n)
                anime->AddFrameEx(("frame" + std::to_string(n)).c_str(), 0.05f + 0.01f * float(i % 5), n % 7);
            anime->AddJumpToIndex(0);
        }
    }
    ~Hud() { list.Release(); }

    CPaniData data;
    DxDrawList list;
    CPaniData_AnimeManager manager;
};

void BM_UpdateAndQueue(benchmark::State& state) {
    Hud hud(int32_t(state.range(0)));
    for (auto _ : state) {
        DrawList_Reset(&hud.list);
        hud.manager.Update();
        hud.manager.Draw();
    }
    state.counters["quads/frame"] = double(hud.list.nextFree);
}
BENCHMARK(BM_UpdateAndQueue)->Arg(200)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_SnapshotSaveLoad(benchmark::State& state) {
    Hud hud(int32_t(state.range(0)));
    for (int i = 0; i < 20; ++i) hud.manager.Update();
    std::vector<uint8_t> buffer(1 << 20);
    CPaniData_AnimeManager restored;
    size_t size = 0;
    for (auto _ : state) {
        size = hud.manager.SaveState(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(restored.LoadState(buffer.data(), size));
    }
    state.counters["bytes"] = double(size);
}
BENCHMARK(BM_SnapshotSaveLoad)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
