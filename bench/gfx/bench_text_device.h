// The device of the text benchmarks: the recording backend keeping no
// events (the CPU side of drawing only), the default draw list, and the
// bench font in slot 0, from a game folder of its own; all let go again
// when it ends.
#pragma once
#include "gfx/bench_font.h"
#include "gfx/bm_font.h"
#include "gfx/bm_font_file.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "platform/gpu/recording_backend.h"
#include "platform/os/folders.h"
#include "support/temp_folder.h"

struct BenchTextDevice {
    explicit BenchTextDevice(const char* name) : folder(name) {
        folder.Write("bench.fnt", BMFontFile_Write(BenchFontData()));
        Os_SetGameFolder(folder.Path().string());
        gpu.keepEvents = false;
        Gpu_SetBackend(&gpu);
        DxDevice_Init();
        DxDevice_Create(DxDeviceRequest{});
        DrawList_InitDefault();
        auto* font = new CBMFont;
        font->kind = 1;
        font->Load("bench.fnt");
        BMFontSlots[0] = font;
    }
    ~BenchTextDevice() {
        BMFont_ReleaseAll();
        DrawList_FreeDefault();
        DxDevice_Terminate();
        Gpu_SetBackend(nullptr);
    }
    BenchTextDevice(const BenchTextDevice&) = delete;
    BenchTextDevice& operator=(const BenchTextDevice&) = delete;

    TempFolder folder;
    GpuRecordingBackend gpu;
};
