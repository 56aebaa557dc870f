// Two sample fighters per game step: stepping their cursors, converting the
// fighter's cut pages (what a cold start pays before any cell is drawn), and
// a whole character frame (step, draw both fighters through the palette
// techniques, flush on the recording backend) with the cell cache warm, and
// cold (cleared every frame, so every cell texture is built again).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "chara_description.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "platform/gpu/recording_backend.h"
#include "platform/os/folders.h"
#include "sprite/bmp_cut_pages.h"
#include "sprite/chara_tech.h"
#include "sprite/kdx6_cell_cache.h"
#include "sprite/kdx6_draw.h"
#include "sprite/kdx6_step.h"

namespace {

CharaBuild& Sample() {
    static CharaBuild build = [] {
        std::ifstream file(TALVORIN_CHARA_SOURCES "/sample.txt");
        std::stringstream text;
        text << file.rdbuf();
        CharaBuild b;
        std::string error;
        CharaDescription_Build(text.str(), &b, &error);
        return b;
    }();
    return build;
}

void BM_StepTwoFighters(benchmark::State& state) {
    Kdx6AnimCursor fighters[2];
    fighters[0].data = fighters[1].data = Sample().patterns.get();
    fighters[0].pendingPattern = 1;
    fighters[1].pendingPattern = 3;
    for (auto _ : state) {
        for (Kdx6AnimCursor& cursor : fighters) {
            Kdx6StepEvents events;
            KDX6_FrameStep(&cursor, &events);
            // Keep both busy: the punch returns to standing, so ask again.
            if (cursor.pattern == 0) cursor.pendingPattern = 3;
        }
        benchmark::DoNotOptimize(fighters);
    }
}
BENCHMARK(BM_StepTwoFighters);

void BM_BuildPagesTwoFighters(benchmark::State& state) {
    BmpCutPalette colours[2] = {Sample().palettes.palettes[0], Sample().palettes.palettes[1]};
    for (auto _ : state) {
        for (BmpCutPalette& colour : colours) {
            BmpCutImageSet set = Sample().cuts;
            BmpCutPalette* palettes[1] = {&colour};
            PAni_BuildPagePixels(&set, palettes, 1, false);
            benchmark::DoNotOptimize(set.pages.data());
        }
    }
}
BENCHMARK(BM_BuildPagesTwoFighters);

// The device on the recording backend with the character techniques, the
// fighter's set as the game loads it (index pages) and one palette texture
// per colour.
struct FighterScene {
    GpuRecordingBackend gpu;
    std::unique_ptr<BmpCutImageSet> cuts;
    PaletteTexture colours[2];
    Kdx6AnimCursor cursors[2];
    DxDrawList list;

    FighterScene() {
        gpu.keepEvents = false;
        Gpu_SetBackend(&gpu);
        DxDevice_Init();
        DxDevice_Create(DxDeviceRequest{});
        Os_SetGameFolder(TALVORIN_SHADER_ROOT);
        CharaTech_LoadAll();
        DrawList_Init(&list, 8, 256);
        Kdx6Draw_CacheEnable();
        const std::vector<uint8_t> file = BmpCut_Write(Sample().cuts);
        cuts = BmpCut_Convert(file.data(), file.size());
        for (int c = 0; c < 2; ++c) {
            BmpCutPalette palette = Sample().palettes.palettes[size_t(c)];
            BmpCutPalette* palettes[1] = {&palette};
            if (c == 0) PAni_BuildPagePixels(cuts.get(), palettes, 1, true);
            PAni_MakePaletteTexturePixels(palettes, 1, &colours[c]);
            cursors[c].data = Sample().patterns.get();
            cursors[c].pendingPattern = c == 0 ? 1 : 3;
        }
    }
    ~FighterScene() {
        Kdx6Draw_CacheClear();
        for (PaletteTexture& colour : colours) colour.ReleaseTexture();
        list.Release();
        DxEffTag_ResetAll();
        CharaTech_ReleaseAll();
        DxDevice_Terminate();
        DxLostRes_DeleteAll();
        Gpu_SetBackend(nullptr);
    }

    void Frame() {
        DrawList_Reset(&list);
        for (int c = 0; c < 2; ++c) {
            Kdx6AnimCursor& cursor = cursors[c];
            Kdx6StepEvents events;
            KDX6_FrameStep(&cursor, &events);
            if (cursor.pattern == 0) cursor.pendingPattern = c == 0 ? 1 : 3;
            const Kdx6FrameView view = Kdx6FrameView_FromCursor(cursor);
            const DxMatrix place = DxMatrix_Translation(400.0f + 480.0f * float(c), 600.0f, 0.0f);
            Kdx6DrawRequest request;
            request.drawList = &list;
            request.layerNumbers.fill(2);
            request.view = &view;
            request.flat = &place;
            request.data = cursor.data;
            request.cuts = cuts.get();
            request.paletteTexture = colours[c].Texture();
            request.cacheKeyBase = uint32_t(c) << 16;
            KDX6_DrawFrame(&request);
        }
        DrawList_Flush(&list);
        DxEffTag_ResetAll();
        Kdx6Draw_CacheTick();
    }
};

void BM_StepAndDrawTwoFightersWarmCache(benchmark::State& state) {
    FighterScene scene;
    for (int i = 0; i < 200; ++i) scene.Frame();
    for (auto _ : state) scene.Frame();
    state.counters["cached"] = double(Kdx6Draw_CacheCount());
}
BENCHMARK(BM_StepAndDrawTwoFightersWarmCache);

void BM_StepAndDrawTwoFightersColdCache(benchmark::State& state) {
    FighterScene scene;
    for (auto _ : state) {
        Kdx6Draw_CacheClear();
        scene.Frame();
    }
}
BENCHMARK(BM_StepAndDrawTwoFightersColdCache);

}  // namespace
