/*
 * Connects the shell's start-up, frame and display hooks to the graphics code.
 * Gfx_RegisterShellHooks only stores functions; the device comes up when the shell calls
 * StartDevice, which installs the backend, then makes the device, the default draw list and the
 * screen resources. TeardownDevice takes these down from the screen resources to the backend. Both
 * borrow the window's context and give it back at the end, and g_backend owns the backend in
 * between.
 */
#include "gfx/shell_hooks.h"

#include "gfx/display_info.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_texture.h"
#include "gfx/screen_target.h"
#include "gfx/screenshot.h"
#include "gfx/shadow_layer.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/window.h"
#include "platform/os/message_box.h"
#include "shell/frame_step.h"
#include "shell/main_loop.h"
#include "shell/settings_file.h"
#include "shell/startup.h"

#include <memory>

namespace {
std::unique_ptr<GpuBackend> g_backend;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

DxDeviceRequest RequestFromSettings() {
    const DisplaySettings& settings = g_DisplaySettings;
    const ResolutionSize size = Settings_WindowSize();
    DxDeviceRequest request;
    request.window = GpuWindow_Context();
    // Only a FullScreen value of exactly 1 asks for full screen; any other value gives a window.
    request.windowed = settings.FullScreen != 1;
    request.width = size.width;
    request.height = size.height;
    request.vsync = settings.UseVSync;
    request.antialias = settings.Antialias;
    request.brightness = settings.Brightness;
    request.aspectRatio = settings.AspectRatio;
    return request;
}

// Runs on the main thread before the game thread exists: the context is
// borrowed for the start-up and handed on afterwards.
bool StartDevice() {
    if (!GpuWindow_MakeCurrent()) return false;
    g_backend = GpuGl_CreateBackend();
    // Passes a plain pointer while g_backend keeps ownership. It is installed before
    // DxDevice_Init, so the device code has a backend from its first call.
    Gpu_SetBackend(g_backend.get());
    bool ok = DxDevice_Init() != 0;
    if (!ok) Os_ShowMessage("", "The graphics device could not be started.");
    if (ok && !DxDevice_Create(RequestFromSettings())) {
        Os_ShowMessage("", "The graphics device could not be created.");
        // Undoes DxDevice_Init, which has succeeded by this point; a failed init skips this
        // branch.
        DxDevice_Terminate();
        ok = false;
    }
    if (ok) {
        DrawList_ScreenScaleOff();
        DrawList_InitDefault();
        // Needs the created device, since the render targets and the shadow depth surface are made
        // on it.
        Gfx_CreateScreenResources();
        Gfx_RegisterDisplayInfo();
        Window_ApplyPlacement(Settings_PosX(), Settings_PosY());
    }
    // Reached on success and on failure alike, so the context does not stay bound to this thread.
    GpuWindow_ReleaseCurrent();
    return ok;
}

void FreeGraphicsTemps() {
    Dx_FreeFrameTemps();
    DrawList_FreeDefault();
}

// Main thread, after the game thread ended and gave the context back.
void TeardownDevice() {
    // Teardown goes on even when the context cannot be made current; the result only decides
    // whether there is a context to give back.
    const bool current = GpuWindow_MakeCurrent();
    // The screen resources go while the device and the loss registry still exist, because
    // releasing the shadow layer unregisters its depth record.
    Gfx_ReleaseScreenResources();
    DxDevice_Terminate();
    DxLostRes_DeleteAll();
    // The installed pointer is cleared before g_backend destroys the object it refers to. Garbage
    // is collected in between, once the releases above have run.
    Gpu_SetBackend(nullptr);
    if (g_backend) g_backend->CollectGarbage();
    g_backend.reset();
    if (current) GpuWindow_ReleaseCurrent();
}

// Scenes draw into the screen target; the back buffer only ever receives the
// fitted picture at the present.
void BindScreenTarget(bool clear) {
    ScreenTarget_Bind();
    if (clear) DxDevice_Clear(kDxClearTarget, kOpaqueBlack);
}

// Takes the picture before the present's scaling and brightness. When the screen target is
// missing, the null handle makes Screenshot_Save read the back buffer.
void TakeScreenshot() { Screenshot_Save(ScreenTarget_Current()); }

void Present(const ScreenPresentParams& params) {
    // Selecting comes first because it sets up the list that the draw fills and the flush sends
    // out.
    ScreenPresent_SelectList();
    ScreenPresent_Draw(params);
    ScreenPresent_Flush();
}

void BackBufferSize(int32_t* width, int32_t* height) {
    *width = DxDevice_GetBackBufferWidth();
    *height = DxDevice_GetBackBufferHeight();
}

void FrameReleases() {
    Dx_FreeFrameTemps();
    DxEffTag_ResetAll();
}

bool ResetDevice() {
    // Effects let go before the reset and come back only after it succeeds. After a failed reset
    // they stay lost, and the next attempt calls DxEffect_LostAll again.
    DxEffect_LostAll();
    if (!DxDevice_Reset()) return false;
    DxEffect_ResetAll();
    return true;
}

void SetAntialias(int32_t samples) { DxDevice_SetAntialias(samples, DxDevice_GetMultisampleLevels(0, samples)); }
}  // namespace

void Gfx_CreateScreenResources() {
    ScreenTargetSet_CreateDefault();
    ShadowLayer_CreateDefault();
}

void Gfx_ReleaseScreenResources() {
    // Reverse order of Gfx_CreateScreenResources.
    ShadowLayer_Release();
    ScreenTargetSet_Release();
}

void Gfx_RegisterShellHooks() {
    g_StartupHooks.startDirect3D = StartDevice;
    g_StartupHooks.freeGraphicsTemps = FreeGraphicsTemps;
    g_StartupHooks.teardownDevice = TeardownDevice;

    // The small lambdas here and below turn the device's int results and arguments into the bool
    // that the hooks use.
    g_FrameServices.deviceLost = [] { return DxDevice_IsLost() != 0; };
    g_FrameServices.resetDrawLists = [] { DrawList_Reset(nullptr); };
    g_FrameServices.bindScreenTarget = BindScreenTarget;
    g_FrameServices.flushScreen = Screen_DrawDefaultList;
    g_FrameServices.screenshot = TakeScreenshot;
    g_FrameServices.requestScreenshot = Screenshot_Request;
    // Resets the default list, so it belongs after flushScreen has drawn the scene into the screen
    // target.
    g_FrameServices.fullScreenCopy = ScreenTargetSet_CopyToCopyTarget;
    g_FrameServices.present = Present;
    g_FrameServices.backBufferSize = BackBufferSize;
    g_FrameServices.presentNow = [] { DxDevice_Present(0.0f); };
    g_FrameServices.frameReleases = FrameReleases;

    g_DisplayHooks.deviceLost = [] { return DxDevice_IsLost() != 0; };
    g_DisplayHooks.deviceReadyForReset = [] { return DxDevice_CanReset() != 0; };
    // Covers the effects as well as the device, so a reset through this hook needs no separate
    // effect calls.
    g_DisplayHooks.resetDevice = ResetDevice;
    g_DisplayHooks.setVSync = [](bool on) { DxDevice_SetVSync(on ? 1 : 0); };
    g_DisplayHooks.setBackBufferSize = DxDevice_SetBackBufferSize;
    g_DisplayHooks.setWindowed = [](bool windowed) { DxDevice_SetWindowed(windowed ? 1 : 0); };
    g_DisplayHooks.setAntialias = SetAntialias;
}
