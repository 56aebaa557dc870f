#include "demo/demo_picture.h"

#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/screen_target.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/startup.h"

namespace {
DxTexHandle g_picture = nullptr;
// A picture that failed to load is not looked for again every frame.
bool g_loadTried = false;

void (*g_flushScreen)() = nullptr;
void (*g_teardownDevice)() = nullptr;

void FlushWithPicture() {
    Demo_QueuePictureIfIdle();
    Hook_Call(g_flushScreen);
}

void TeardownWithPicture() {
    Demo_ReleasePicture();
    Hook_Call(g_teardownDevice);
}
}  // namespace

bool Demo_QueuePictureIfIdle() {
    if (DrawList_Default()->nextFree != 0) return false;
    if (!g_loadTried) {
        g_loadTried = true;
        g_picture = DxTex_LoadFromFile(kDemoPictureName);
    }
    if (!g_picture) return false;
    return DrawList_AddTexRect(nullptr, g_picture, 0, 0, kScreenTargetWidth, kScreenTargetHeight, 0, 0,
                               DxTex_GetWidth(g_picture), DxTex_GetHeight(g_picture), 0xFFFFFFFFu, 0, 0, 0) == 1;
}

void Demo_ReleasePicture() {
    DxTex_Release(g_picture);
    g_picture = nullptr;
    g_loadTried = false;
}

void Demo_Register() {
    g_flushScreen = g_FrameServices.flushScreen;
    g_FrameServices.flushScreen = FlushWithPicture;
    g_teardownDevice = g_StartupHooks.teardownDevice;
    g_StartupHooks.teardownDevice = TeardownWithPicture;
}
