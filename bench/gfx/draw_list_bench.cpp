// Queue and flush of the default draw list on the recording backend: the CPU
// cost of a frame's 2D drawing and how many draw calls it turns into.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_texture.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/recording_backend.h"
#include "platform/gpu/window.h"
#include "support/heap_count.h"

namespace {
constexpr int32_t kTextures = 8;
constexpr uint8_t kBlendModes[3] = {1, 2, 3};

struct BenchDevice {
    GpuRecordingBackend gpu;
    std::vector<DxTexHandle> textures;

    // On the recording backend, or on the given one (OpenGL).
    explicit BenchDevice(GpuBackend* backend = nullptr) {
        gpu.keepEvents = false;
        Gpu_SetBackend(backend ? backend : &gpu);
        DxDevice_Init();
        DxDevice_Create(DxDeviceRequest{});
        DrawList_InitDefault();
        for (int32_t i = 0; i < kTextures; ++i) textures.push_back(DxTex_CreateManaged(256, 256, kDxFmtA8R8G8B8));
    }
    ~BenchDevice() {
        for (DxTexHandle texture : textures) DxTex_Release(texture);
        DrawList_FreeDefault();
        DxDevice_Terminate();
        DxLostRes_DeleteAll();
        Gpu_SetBackend(nullptr);
    }
};

// A battle-like frame: each used layer holds one kind of picture (a sprite
// sheet, the HUD atlas, an additive effect sheet), so runs of equal state
// form inside the layers, and layers alternate textures and blend modes.
void QueueFrame(const BenchDevice& device, int32_t commands, int32_t layersUsed) {
    DrawList_Reset(nullptr);
    for (int32_t i = 0; i < commands; ++i) {
        const int32_t slot = i % layersUsed;
        const int32_t layer = 100 + slot * 10;
        Dx_SetCurrentBlendMode(kBlendModes[slot % 3]);
        DxTexHandle texture = device.textures[size_t(slot % kTextures)];
        const int32_t x = (i * 37) % 1200, y = (i * 53) % 680;
        DrawList_AddTexRect(nullptr, texture, x, y, 64, 64, (i % 4) * 64, (i / 4 % 4) * 64, 64, 64, 0xFFFFFFFFu, 0,
                            layer, 0);
    }
    Dx_SetCurrentBlendMode(1);
}

void BM_QueueAndFlush(benchmark::State& state) {
    BenchDevice device;
    const int32_t commands = int32_t(state.range(0));
    const int32_t layersUsed = int32_t(state.range(1));
    // One frame first, so the pool has grown to what the frame needs.
    QueueFrame(device, commands, layersUsed);
    DrawList_Flush(nullptr);
    int64_t draws = 0, frames = 0;
    const int64_t allocationsBefore = HeapCount_Allocations();
    for (auto _ : state) {
        QueueFrame(device, commands, layersUsed);
        const int64_t before = device.gpu.drawCalls;
        DrawList_Flush(nullptr);
        draws += device.gpu.drawCalls - before;
        ++frames;
    }
    state.SetItemsProcessed(state.iterations() * commands);
    state.counters["commands_per_frame"] = double(commands);
    state.counters["draws_per_frame"] = double(draws) / double(frames);
    state.counters["allocations_per_frame"] = double(HeapCount_Allocations() - allocationsBefore) / double(frames);
}
// A typical battle frame (a few thousand commands), and the heavy one of
// 10000 quads over 100 layers.
BENCHMARK(BM_QueueAndFlush)->Args({3000, 40})->Args({10000, 100})->Unit(benchmark::kMicrosecond);

// The worst order for the batcher: every command changes texture or blend.
void BM_QueueAndFlushNoRuns(benchmark::State& state) {
    BenchDevice device;
    const int32_t commands = int32_t(state.range(0));
    int64_t draws = 0, frames = 0;
    for (auto _ : state) {
        DrawList_Reset(nullptr);
        for (int32_t i = 0; i < commands; ++i) {
            Dx_SetCurrentBlendMode(kBlendModes[i % 3]);
            DrawList_AddTexRect(nullptr, device.textures[size_t(i % kTextures)], 0, 0, 64, 64, 0, 0, 64, 64,
                                0xFFFFFFFFu, 0, 100, 0);
        }
        const int64_t before = device.gpu.drawCalls;
        DrawList_Flush(nullptr);
        draws += device.gpu.drawCalls - before;
        ++frames;
    }
    state.SetItemsProcessed(state.iterations() * commands);
    state.counters["draws_per_frame"] = double(draws) / double(frames);
}
BENCHMARK(BM_QueueAndFlushNoRuns)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The battle-like frame drawn for real by OpenGL on a hidden offscreen window
// (Mesa's software rasteriser when there is no GPU), 1280 x 720, read back
// one pixel per frame so the time includes the drawing itself.
void BM_QueueAndFlushOpenGl(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!GpuVideo_Init(true) || !GpuWindow_Create("bench", 1280, 720) || !GpuWindow_MakeCurrent()) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    {
        std::unique_ptr<GpuBackend> gl = GpuGl_CreateBackend();
        BenchDevice device(gl.get());
        const int32_t commands = int32_t(state.range(0));
        uint32_t pixel = 0;
        for (auto _ : state) {
            QueueFrame(device, commands, 40);
            DxDevice_SetRenderTarget(0, nullptr);
            DrawList_Flush(nullptr);
            DxDevice_ReadPixels(nullptr, 0, 0, 1, 1, &pixel);
        }
        state.SetItemsProcessed(state.iterations() * commands);
    }
    GpuWindow_ReleaseCurrent();
    GpuWindow_Destroy();
    GpuVideo_Shutdown();
}
BENCHMARK(BM_QueueAndFlushOpenGl)->Arg(3000)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
