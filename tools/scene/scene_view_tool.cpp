// talvorin-scene-view: shows a converted 3D scene in a window, drawn by the
// game's own scene renderer and effect, and keeps a picture of it.
//
//   talvorin-scene-view GAMEDIR MODEL OUT.png [FRAMES]
//
// GAMEDIR is an unpacked game folder (the build's data/stage) holding
// shader/fbxshader.txt; MODEL is the scene's model path in it (the file read
// is MODEL.bin), e.g. bg/sample3d/bg.fbx. The scene plays FRAMES frames
// (default 120) at 60 a second in a 1280 x 720 window, two frames of
// animation per key blended, and the last one is written to OUT.png.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gfx/dx_device.h"
#include "gfx/image_pixels.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/gpu_backend.h"
#include "platform/gpu/window.h"
#include "platform/os/folders.h"
#include "stage/fbx_scene_render.h"
#include "stage/fbx_scene_view.h"
#include "stage/fbx_shader_record.h"
#include "tool_main.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr float kFieldOfView = 0.9f;

void DrawFrame(GpuSurface* const* backBuffer, GpuSurface* const* depth) {
    g_FbxExpView.targetCell = backBuffer;
    g_FbxExpView.depthCell = depth;
    FbxExpView_SetSize(float(kWidth), float(kHeight), kFieldOfView);
    FbxExp_SetTargetCell(backBuffer);
    FbxExp_SetDepthCell(depth);
    FbxExp_DrawStageScene(false, true);
    DxDevice_Present(1.0f / 60.0f);
}

int Run(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: talvorin-scene-view GAMEDIR MODEL OUT.png [FRAMES]\n");
        return 2;
    }
    Tool_RequireFolder(argv[1]);
    const int frames = argc == 5 ? std::max(1, std::atoi(argv[4])) : 120;
    if (!GpuVideo_Init(false) || !GpuWindow_Create("talvorin-scene-view", kWidth, kHeight))
        throw ToolError("cannot open a window", "");
    GpuWindow_Place(GpuWindowMode::Windowed, 0, 0, kWidth, kHeight);
    GpuWindow_MakeCurrent();
    std::unique_ptr<GpuBackend> backend = GpuGl_CreateBackend();
    if (!backend) throw ToolError("no OpenGL 3.3 context", "");
    Gpu_SetBackend(backend.get());
    DxDevice_Init();
    DxDeviceRequest request;
    request.width = kWidth;
    request.height = kHeight;
    if (!DxDevice_Create(request)) throw ToolError("cannot start the device", "");
    Os_SetGameFolder(fs::absolute(argv[1]).string());
    if (!FbxShader_Setup()) throw ToolError("the scene effect does not compile", fs::path(argv[1]) / "shader");
    FbxExp_LoadScene(argv[2]);
    FbxExpView_SetAnimMode(2, 40);
    FbxExp_ResetCamera(kFieldOfView);
    const DxVec3 eye{0.0f, 5.0f, -19.0f}, at{0.0f, 3.2f, 0.0f};
    FbxExp_GetCamera().SetView(&eye, &at);
    GpuSurface* backBuffer = nullptr;
    GpuSurface* depth = DxDevice_Get()->depthStencil;
    for (int frame = 0; frame < frames; ++frame) {
        WindowEvent event;
        while (GpuWindow_PollEvent(&event))
            if (event.kind == WindowEventKind::Quit) frame = frames - 1;
        DrawFrame(&backBuffer, &depth);
    }
    ImagePixels picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.argb.resize(size_t(kWidth) * kHeight);
    DxDevice_ReadPixels(nullptr, 0, 0, kWidth, kHeight, picture.argb.data());
    std::vector<uint8_t> png;
    if (!Png_Encode(picture, &png)) throw ToolError("cannot encode", argv[3]);
    Tool_WriteFile(argv[3], png);
    FbxExp_ReleaseScene();
    FbxShader_Release();
    DxDevice_Terminate();
    Gpu_SetBackend(nullptr);
    backend.reset();
    GpuWindow_ReleaseCurrent();
    GpuWindow_Destroy();
    GpuVideo_Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return Tool_Main("talvorin-scene-view", argc, argv, Run); }
