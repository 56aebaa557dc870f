/*
 * Builds the table of callbacks through which the shell runs graphics, and holds the backend
 * object they rely on. Start-up borrows the window's context, creates the backend and installs it,
 * starts Direct3D through the shell and then makes the screen resources; teardown undoes this in
 * reverse. In between, the frame callbacks bind and clear the screen target, present it and
 * release temporaries, while the display callbacks change settings and reset the device. The small
 * lambdas mostly turn the device layer's integer answers into bool.
 */
#include "gfx/gfx_shell_hooks.h"

#include "gfx/debug_text.h"
#include "gfx/display_info.h"
#include "gfx/draw_list.h"
#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_texture.h"
#include "gfx/screen_target.h"
#include "gfx/screenshot.h"
#include "gfx/shadow_layer.h"
#include "gfx/texture_format_table.h"
#include "platform/gpu/gl_backend.h"
#include "platform/gpu/window.h"
#include "shell/frame_step.h"

#include <memory>

namespace {
// Owns the backend from StartDevice to TeardownDevice. Gpu_SetBackend gets only the raw pointer,
// so it has to be set to null before this object is destroyed.
std::unique_ptr<GpuBackend> g_backend;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Copies the shell's words field by field, except the window, which comes from the GpuWindow layer
// and not from the request.
DxDeviceRequest ToDeviceRequest(const ShellDeviceRequest& shell) {
    DxDeviceRequest request;
    request.window = GpuWindow_Context();
    request.windowed = shell.windowed;
    request.unused = shell.thirdWord;
    request.width = shell.width;
    request.height = shell.height;
    request.colorDepth = shell.colorDepth;
    request.depthBuffer = shell.depthBuffer;
    request.vsync = shell.vsync;
    request.antialias = shell.antialias;
    request.brightness = shell.brightness;
    request.aspectRatio = shell.aspectRatio;
    return request;
}

bool CreateDevice(const ShellDeviceRequest& shell) {
    if (!DxDevice_Create(ToDeviceRequest(shell))) return false;
    // Reached only once the device exists, so the first picture starts from a cleared target.
    DxDevice_Clear(kDxClearTarget, 0);
    return true;
}

// Both sizes are in and out: they hold the wanted size on entry and stay as they were when no mode
// is found.
void NearestMode(int32_t* width, int32_t* height) {
    DxDisplayMode mode;
    if (!DxDisplay_FindNearestMode(*width, *height, &mode)) return;
    *width = mode.width;
    *height = mode.height;
}

void InitDefaultDrawList() {
    DrawList_ScreenScaleOff();
    DrawList_InitDefault();
}

// Runs on the main thread before the game thread exists: the context is
// borrowed for the start-up and handed on afterwards.
bool StartDevice() {
    // A failure here comes before the backend exists, so there is nothing to undo.
    if (!GpuWindow_MakeCurrent()) return false;
    g_backend = GpuGl_CreateBackend();
    Gpu_SetBackend(g_backend.get());
    const bool ok = Shell_StartDirect3D() == 1;
    // Screen resources need the created device. After a failed start the backend stays installed
    // until TeardownDevice.
    if (ok) {
        Gfx_CreateScreenResources();
        Gfx_RegisterDisplayInfo();
    }
    // Given up on failure as well as success, since another thread can take the context only when
    // this one has let it go.
    GpuWindow_ReleaseCurrent();
    return ok;
}

void FreeGraphicsTemps() {
    Dx_FreeFrameTemps();
    DrawList_FreeDefault();
}

// Main thread, after the game thread ended and gave the context back.
void TeardownDevice() {
    // The answer is kept because teardown goes on even without the context, and only a context
    // taken here is released at the end.
    const bool current = GpuWindow_MakeCurrent();
    // The order matters: screen resources go before their device, and the backend is detached
    // before it is destroyed. Its garbage is collected while it still exists and, where the call
    // above succeeded, with the context current.
    Gfx_ReleaseScreenResources();
    DxDevice_Terminate();
    DxLostRes_DeleteAll();
    Gpu_SetBackend(nullptr);
    if (g_backend) g_backend->CollectGarbage();
    g_backend.reset();
    if (current) GpuWindow_ReleaseCurrent();
}

// Scenes draw into the screen target; the back buffer only ever receives the
// fitted picture at the present.
void BindScreenTarget(bool clear) {
    // Bound first so that the clear falls on the screen target and not on whatever was bound
    // before.
    ScreenTarget_Bind();
    if (clear) DxDevice_Clear(kDxClearTarget, kOpaqueBlack);
}

void TakeScreenshot() { Screenshot_Save(ScreenTarget_Current()); }

void Present(const ScreenPresentParams& params) {
    // The list is selected before anything is drawn and flushed once the draw is done.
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
    // Effects are told of the loss before the reset and restored only after it succeeds; a failed
    // attempt leaves them lost, and the next call begins with the same step again.
    DxEffect_LostAll();
    if (!DxDevice_Reset()) return false;
    DxEffect_ResetAll();
    return true;
}

// A count above what the context supports takes the highest it does.
void SetAntialias(int32_t samples) {
    // A request below 2 means no antialiasing and skips the query. Asking for 8 where the device
    // answers 4 sets 4; an answer below 2 sets 0.
    const int32_t count = samples >= 2 ? DxDevice_MaxMultisample(0, samples) : 0;
    DxDevice_SetAntialias(count >= 2 ? count : 0, DxDevice_GetMultisampleLevels(0, count));
}
}  // namespace

void Gfx_CreateScreenResources() {
    ScreenTargetSet_CreateDefault();
    ShadowLayer_CreateDefault();
}

void Gfx_ReleaseScreenResources() {
    // The reverse of the order in which they were created.
    ShadowLayer_Release();
    ScreenTargetSet_Release();
}

ShellHooks Gfx_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "gfx";
    hooks.startDevice = StartDevice;
    // A run without drawing (--no-draw) flushes the lists into nothing.
    hooks.flushScreen = [] {
        if (g_FrameLoop.skipAlways == kSkipNone) Screen_DrawDefaultList();
    };
    hooks.frameReleases = FrameReleases;
    hooks.resetDevice = ResetDevice;
    hooks.freeGraphicsTemps = FreeGraphicsTemps;
    hooks.teardownDevice = TeardownDevice;

    Direct3DStartHooks& start = hooks.direct3D;
    start.initDeviceLayer = [] { return DxDevice_Init() != 0; };
    start.initDefaultDrawList = InitDefaultDrawList;
    start.nearestMode = NearestMode;
    // Creation is allowed only with the Direct3D object present and no device yet, which keeps a
    // second device from being made over the first.
    start.readyToCreate = [] { return DxDevice_Get()->direct3D && !DxDevice_Exists(); };
    start.createDevice = CreateDevice;
    start.terminateDevice = [] { DxDevice_Terminate(); };
    // The desktop runs 32 bits a pixel wherever the game runs.
    start.appendTextureFormats = [](std::string* text) { Launcher_AppendTextureFormats(kDxFmtX8R8G8B8, text); };
    start.probeDisplay = Gfx_ProbeDisplayInfo;

    FrameServices& frame = hooks.frame;
    frame.deviceLost = [] { return DxDevice_IsLost() != 0; };
    frame.resetDrawLists = [] {
        DrawList_Reset(nullptr);
        DrawList_Reset(DebugDrawList_Get());
    };
    frame.bindScreenTarget = BindScreenTarget;
    frame.screenshot = TakeScreenshot;
    frame.requestScreenshot = Screenshot_Request;
    frame.screenshotRequested = Screenshot_IsRequested;
    frame.fullScreenCopy = ScreenTargetSet_CopyToCopyTarget;
    frame.present = Present;
    frame.backBufferSize = BackBufferSize;
    frame.presentNow = [] { DxDevice_Present(0.0f); };

    DisplayHooks& display = hooks.display;
    display.deviceLost = [] { return DxDevice_IsLost() != 0; };
    display.deviceReadyForReset = [] { return DxDevice_CanReset() != 0; };
    display.setVSync = [](bool on) { DxDevice_SetVSync(on ? 1 : 0); };
    display.setBackBufferSize = DxDevice_SetBackBufferSize;
    display.setWindowed = [](bool windowed) { DxDevice_SetWindowed(windowed ? 1 : 0); };
    display.setAntialias = SetAntialias;
    return hooks;
}
