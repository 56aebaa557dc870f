// The device the stage benchmarks draw on: started on a backend over the
// staged sample game as the game's start-up starts it (language folders,
// the game's effects and the 3D scene effect, the cut-image texture cache),
// so that pictures become textures as they load and a picture drawn every
// frame is built once; stopped again in reverse order.
#pragma once
#include <cstdlib>

#include "files/lang_path.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "platform/gpu/recording_backend.h"
#include "platform/gpu/window.h"
#include "platform/os/folders.h"
#include "sprite/chara_tech.h"
#include "sprite/kdx6_cell_cache.h"
#include "stage/fbx_shader_record.h"

struct BenchDevice {
    explicit BenchDevice(GpuBackend* backend) {
        Gpu_SetBackend(backend);
        DxDevice_Init();
        DxDeviceRequest request;
        request.width = 1280;
        request.height = 720;
        request.depthBuffer = 1;
        DxDevice_Create(request);
        DrawList_InitDefault();
        Os_SetGameFolder(TALVORIN_STAGE_GAME);
        LangPath_StartUp();
        CharaTech_LoadAll();
        Kdx6Draw_CacheEnable();
        FbxShader_Setup();
    }
    ~BenchDevice() {
        FbxShader_Release();
        CharaTech_ReleaseAll();
        DrawList_FreeDefault();
        DxDevice_Terminate();
        DxLostRes_DeleteAll();
        Gpu_SetBackend(nullptr);
    }
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;
};

// An OpenGL 3.3 context on an off-screen window for the benchmarks that time
// the drawing itself; Open is false without one (the benchmark skips).
struct BenchGlContext {
    bool Open() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        open = GpuVideo_Init(true) && GpuWindow_Create("bench", 1280, 720) && GpuWindow_MakeCurrent();
        return open;
    }
    ~BenchGlContext() {
        if (!open) return;
        GpuWindow_ReleaseCurrent();
        GpuWindow_Destroy();
        GpuVideo_Shutdown();
    }
    bool open = false;
};
