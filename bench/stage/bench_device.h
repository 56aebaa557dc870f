// The device the stage benchmarks draw on: started on a backend over the
// staged sample game, with the game's effects and the 3D scene effect
// loaded, so that pictures become textures as they load; stopped again in
// reverse order.
#pragma once
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "platform/gpu/recording_backend.h"
#include "platform/os/folders.h"
#include "sprite/chara_tech.h"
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
        CharaTech_LoadAll();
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
