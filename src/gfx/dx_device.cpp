// The device record: start-up, present parameters, present, loss and reset.
#include "gfx/dx_device.h"

#include "gfx/debug_font.h"
#include "gfx/dx_device_state.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "gfx/dx_texture.h"
#include "platform/gpu/display.h"
#include "platform/gpu/gpu_backend.h"
#include "platform/gpu/window.h"
#include "shell/settings_file.h"

#include <cstdlib>
#include <cstring>

DxSampleOffsets g_DxSampleOffsets;

namespace {
// Made by DxDevice_Init and freed by DxDevice_Terminate. The record can exist while its created
// flag is still false, so code that needs surfaces tests DxDevice_Exists and code that only edits
// parameters tests the pointer.
DxDevice* g_device = nullptr;
// Kept outside the record, so it survives a DxDevice_Terminate.
DxRestoredCallback g_restoredCallback = nullptr;

constexpr uint32_t kAtiVendorId = 0x1002;

double SecondsSinceLastPresent(const DxDevice& device) {
    return double(device.presentTimer.GetCounter() - device.lastPresent) / double(device.presentTimer.Frequency());
}

// In Direct3D 9 terms, a windowed device takes the desktop's format (unknown) and has no refresh
// rate of its own; full screen names its format.
void SetBackBufferFormat(DxPresentParams& params, int32_t windowed, int32_t vsync, int32_t format32) {
    if (windowed) {
        params.backBufferCount = 0;
        params.backBufferFormat = kDxFmtUnknown;
        params.fullScreenRefreshRate = 0;
    } else {
        params.backBufferCount = 1;
        params.backBufferFormat = format32;
        params.fullScreenRefreshRate = vsync ? 60 : 0;
    }
}

// The back buffer and the automatic depth buffer for the kept parameters.
bool CreateSurfaces(DxDevice& device) {
    // The multisample type is used as a plain sample count. Both surfaces get the same one, since
    // OpenGL needs equal counts within a framebuffer.
    const int32_t samples = device.params.multiSampleType;
    device.backBuffer = GpuSurface::Create(GpuSurfaceKind::BackBuffer, device.params.backBufferWidth,
                                           device.params.backBufferHeight, GpuFormat::Bgrx8, samples);
    if (!device.backBuffer) return false;
    if (device.params.enableAutoDepthStencil)
        device.depthStencil = GpuSurface::Create(GpuSurfaceKind::Depth, device.params.backBufferWidth,
                                                 device.params.backBufferHeight,
                                                 DxFormat_ToGpu(device.params.autoDepthStencilFormat), samples);
    return true;
}

// The state layer holds its own references to the targets and the depth surface, so its bindings
// go first; the two Releases then give up the references from Create. Nulling the pointers lets
// the function run again on the same record, as it does when a reset fails.
void ReleaseSurfaces(DxDevice& device) {
    DxDeviceState_ReleaseBindings();
    if (device.backBuffer) device.backBuffer->Release();
    if (device.depthStencil) device.depthStencil->Release();
    device.backBuffer = nullptr;
    device.depthStencil = nullptr;
}

// The default states bind a null depth surface, so the new one has to be bound after them. The
// state setters refuse to work until the device counts as created, so that flag must be set before
// this runs.
void AfterSurfacesMade(DxDevice& device) {
    DxDeviceState_ApplyDefaultStates(device.params.multiSampleType != 0);
    DxDevice_SetDepthStencil(device.depthStencil);
    device.swapIntervalPending = true;
}
}  // namespace

DxDevice* DxDevice_Get() { return g_device; }
bool DxDevice_Exists() { return g_device && g_device->created; }

// Keeps an existing record on a second call. Without a backend the record still exists but the
// answer is 0, and DxDevice_Create will refuse. The last-present time starts here, so the first
// DxDevice_Present measures its wait from start-up.
int DxDevice_Init() {
    if (!g_device) g_device = new DxDevice;
    g_device->direct3D = Gpu() != nullptr;
    if (g_device->direct3D) DxDevice_QueryAdapter();
    g_device->lastPresent = g_device->presentTimer.GetCounter();
    if (!g_device->direct3D) return 0;
    DxEffect_InitTables();
    return 1;
}

void DxDevice_QueryAdapter() {
    DxDevice& device = *g_device;
    const GpuDisplayMode desktop = Gpu_DesktopMode();
    device.desktopMode = {desktop.width, desktop.height, 60, kDxFmtX8R8G8B8};
    std::strncpy(device.identifier.description, "OpenGL 3.3 core", sizeof device.identifier.description - 1);
    if (device.identifier.vendorId == kAtiVendorId) g_DxSampleOffsets = {0.0f, -0.0002f, 0.000195f, 0.0f};
    // Every format the layer converts is available on any GL 3.3 device.
    device.windowedFormat = device.desktopMode.format;
    device.format32 = kDxFmtX8R8G8B8;
    device.format16 = kDxFmtX1R5G5B5;
    device.modes.clear();
    for (const GpuDisplayMode& mode : Gpu_DisplayModes())
        device.modes.push_back({mode.width, mode.height, mode.refreshRate, device.format32});
}

DxPresentParams DxDevice_MakePresentParams(const DxDeviceRequest& request) {
    DxPresentParams params;
    params.backBufferWidth = request.width;
    params.backBufferHeight = request.height;
    params.deviceWindow = request.window;
    params.windowed = request.windowed;
    params.swapEffect = kDxSwapEffectDiscard;
    if (request.depthBuffer) {
        params.enableAutoDepthStencil = 1;
        params.autoDepthStencilFormat = kDxFmtD24X8;
    }
    const int32_t format32 = g_device ? g_device->format32 : kDxFmtX8R8G8B8;
    const int32_t format16 = g_device ? g_device->format16 : kDxFmtX1R5G5B5;
    params.backBufferFormat = request.colorDepth == 16 ? format16 : format32;
    // Windowed mode overrides the format picked above with unknown. Full screen skips the helper,
    // which would replace a 16-bit choice with the 32-bit format.
    if (request.windowed) SetBackBufferFormat(params, 1, request.vsync, format32);
    else {
        params.backBufferCount = 1;
        params.fullScreenRefreshRate = request.vsync ? 60 : 0;
    }
    params.presentationInterval = request.vsync ? kDxPresentIntervalOne : kDxPresentIntervalImmediate;
    const int32_t samples = request.antialias == 1 ? 2 : request.antialias == 2 ? 4 : 0;
    params.multiSampleType = samples;
    // Quality counts from 0, so one level gives quality 0. No support gives 0 as well; the sample
    // type itself is kept as asked.
    const int32_t levels = DxDevice_GetMultisampleLevels(0, samples);
    params.multiSampleQuality = levels > 0 ? levels - 1 : 0;
    return params;
}

// Works once per record: DxDevice_Init must have found a backend and no device may exist yet.
// After a failure the created flag stays false, so the call can be repeated with another request.
int DxDevice_Create(const DxDeviceRequest& request) {
    if (!g_device || !g_device->direct3D || g_device->created) return 0;
    DxDevice& device = *g_device;
    device.params = DxDevice_MakePresentParams(request);
    device.vsync = request.vsync;
    device.window = request.window;
    if (!CreateSurfaces(device)) {
        ReleaseSurfaces(device);
        return 0;
    }
    device.created = true;
    AfterSurfacesMade(device);
    DxDebugFont_Create();
    DxPrim_Create();
    return 1;
}

// Fonts, effects and drawing buffers go while the record still exists; the state layer then drops
// its references and built-in programs, and the surfaces and the record go last.
void DxDevice_Terminate() {
    if (!g_device) return;
    DxDebugFont_Release();
    Dx_FreeFrameTemps();
    DxEffect_ReleaseAll();
    DxPrim_Destroy();
    DxDeviceState_Shutdown();
    ReleaseSurfaces(*g_device);
    delete g_device;
    g_device = nullptr;
}

int DxDevice_Present(float minSeconds) {
    if (!DxDevice_Exists()) return 0;
    DxDevice& device = *g_device;
    // Spins without sleeping until the interval since the last successful present is over: with
    // 0.016 asked and 0.010 gone it loops for about 6 ms. A lost or minimized device waits too,
    // before the refusal below.
    if (minSeconds != 0.0f) {
        while (SecondsSinceLastPresent(device) < double(minSeconds)) {
        }
    }
    if (device.lost || GpuWindow_IsMinimized()) return 0;
    if (device.swapIntervalPending) {
        GpuWindow_SetVSync(device.params.presentationInterval == kDxPresentIntervalOne);
        device.swapIntervalPending = false;
    }
    if (GpuBackend* gpu = Gpu()) {
        gpu->Present(device.backBuffer);
        gpu->CollectGarbage();
    }
    device.lastPresent = device.presentTimer.GetCounter();
    return 1;
}

int DxDevice_IsLost() { return DxDevice_Exists() ? g_device->lost : 0; }
int DxDevice_CanReset() { return DxDevice_Exists() && g_device->lost ? 1 : 0; }

void DxDevice_SimulateLost() {
    if (DxDevice_Exists()) g_device->lost = 1;
}

// Does not ask whether the device is lost, so it also serves to apply changed parameters.
// Registered resources and buffers are let go before the surfaces; afterwards surfaces, default
// states, effects, resources and buffers come back in that order, and the callback runs last. A
// failure returns early with the lost flag as it was.
int DxDevice_Reset() {
    DxLostRes_LoseAll();
    DxPrim_ReleaseBuffers();
    if (!DxDevice_Exists()) return 0;
    DxDevice& device = *g_device;
    ReleaseSurfaces(device);
    if (!CreateSurfaces(device)) {
        ReleaseSurfaces(device);
        return 0;
    }
    AfterSurfacesMade(device);
    device.lost = 0;
    DxEffTag_ResetDeviceAll();
    DxEffect_ResetAll();
    DxLostRes_RestoreAll();
    DxPrim_CreateBuffers();
    DxDevice_CallRestoredCallback();
    return 1;
}

void DxDevice_SetRestoredCallback(DxRestoredCallback callback) { g_restoredCallback = callback; }

bool DxDevice_CallRestoredCallback() {
    if (!g_restoredCallback) return false;
    g_restoredCallback();
    return true;
}

// Only the kept parameters change; CreateSurfaces reads the type at the next reset. Callers pass
// the number of quality levels, not the quality: 1 level is stored as quality 0.
void DxDevice_SetAntialias(int32_t type, int32_t qualityLevels) {
    if (!g_device) return;
    g_device->params.multiSampleType = type;
    g_device->params.multiSampleQuality = qualityLevels > 0 ? qualityLevels - 1 : 0;
}

void DxDevice_SetVSync(int32_t on) {
    if (!g_device) return;
    DxPresentParams& params = g_device->params;
    g_device->vsync = on;
    if (!params.windowed) params.fullScreenRefreshRate = on ? 60 : 0;
    // DxDevice_Present reads this only while swapIntervalPending is set, which a creation or a
    // reset does.
    params.presentationInterval = on ? kDxPresentIntervalOne : kDxPresentIntervalImmediate;
    params.swapEffect = kDxSwapEffectDiscard;
}

void DxDevice_SetWindowed(int32_t on) {
    if (!g_device) return;
    g_device->params.windowed = on;
    // Uses the remembered vsync choice, so a return to full screen asks for 60 Hz again when vsync
    // is on.
    SetBackBufferFormat(g_device->params, on, g_device->vsync, g_device->format32);
}

void DxDevice_SetBackBufferSize(int32_t width, int32_t height) {
    if (!g_device) return;
    g_device->params.backBufferWidth = width;
    g_device->params.backBufferHeight = height;
}

int32_t DxDevice_GetBackBufferWidth() { return g_device ? g_device->params.backBufferWidth : 0; }
int32_t DxDevice_GetBackBufferHeight() { return g_device ? g_device->params.backBufferHeight : 0; }
int32_t DxDevice_GetBackBufferFormat() { return g_device ? g_device->params.backBufferFormat : 0; }

int DxDisplay_FindNearestMode(int32_t width, int32_t height, DxDisplayMode* out) {
    if (!g_device || !out) return 0;
    // Without a mode list the wanted size comes back as it is.
    *out = g_device->modes.empty() ? g_device->desktopMode : g_device->modes.front();
    out->width = width;
    out->height = height;
    int32_t best = 1000000;
    for (const DxDisplayMode& mode : g_device->modes) {
        // Measures how far a mode is from 16:9, plus its distance in width; the wanted height
        // plays no part. For 1280 wide, 1280 x 720 scores 0, 1360 x 768 scores 3 + 80 = 83 and
        // 1280 x 1024 scores 304. The division comes first, so the width is rounded down to a
        // multiple of 16 for the aspect part.
        const int32_t aspectError = std::abs((mode.width / 16) * 9 - mode.height);
        const int32_t distance = aspectError + std::abs(width - mode.width);
        if (distance < best) {
            best = distance;
            out->width = mode.width;
            out->height = mode.height;
        }
    }
    return 1;
}

int32_t DxDisplay_GetFormat() { return g_device && g_device->direct3D ? kDxFmtX8R8G8B8 : 0; }

// Answers the number of quality levels, 1 or 0; fewer than two samples count as no multisampling.
int32_t DxDevice_GetMultisampleLevels(int32_t, int32_t samples) {
    GpuBackend* gpu = Gpu();
    if (!gpu || samples < 2) return 0;
    // The backend can say only from the drawing thread; 4 samples are a GL 3.3 minimum.
    const int32_t most = gpu->OnDrawingThread() ? gpu->MaxSamples() : 4;
    return samples <= most ? 1 : 0;
}

// Counts down to the first supported number: 8 wanted with a limit of 4 tries 8, 7, 6 and 5, then
// answers 4. One sample always passes; below 1 the answer is 0.
int32_t DxDevice_MaxMultisample(int32_t format, int32_t samples) {
    for (int32_t count = samples; count >= 1; --count) {
        if (count == 1 || DxDevice_GetMultisampleLevels(format, count) > 0) return count;
    }
    return 0;
}

int32_t DxMultisample_FromCount(int32_t count) { return count >= 1 && count <= 16 ? count : 0; }

// What this layer can make of a format is the same on every OpenGL 3.3
// driver, so the answers need no device (the launcher asks before one exists).
int DxDevice_CheckFullScreenFormat(int32_t format) {
    return format == kDxFmtX8R8G8B8 || format == kDxFmtA8R8G8B8 || format == kDxFmtX1R5G5B5 ||
                   format == kDxFmtR5G6B5
               ? 1
               : 0;
}

int DxDevice_CheckTextureFormat(int32_t, int32_t format) {
    const GpuFormat gpuFormat = DxFormat_ToGpu(format);
    return gpuFormat != GpuFormat::None && !GpuFormat_IsDepth(gpuFormat) ? 1 : 0;
}

// Every colour format the layer maps is colour-renderable in OpenGL 3.3.
int DxDevice_CheckRenderTargetTextureFormat(int32_t displayFormat, int32_t format) {
    return DxDevice_CheckTextureFormat(displayFormat, format);
}

int DxDevice_CheckDepthFormat(int32_t, int32_t format) { return GpuFormat_IsDepth(DxFormat_ToGpu(format)) ? 1 : 0; }

void DxScreen_GetOutputSize(int32_t* width, int32_t* height) {
    // Full screen reports the size chosen in the settings, not the window's. Both pointers must be
    // valid.
    if (g_DisplaySettings.FullScreen == 1) {
        const ResolutionSize size = Settings_ResolutionSize(g_DisplaySettings.ResolutionType);
        *width = size.width;
        *height = size.height;
        return;
    }
    GpuWindow_DrawableSize(width, height);
}

// Lent without a reference, unlike DxDevice_GetRenderTarget, and replaced by a reset.
GpuSurface* DxDevice_GetBackBuffer() { return g_device ? g_device->backBuffer : nullptr; }
void* DxDevice_GetWindow() { return g_device ? g_device->window : nullptr; }

GpuFormat DxFormat_ToGpu(int32_t format) {
    switch (format) {
    case kDxFmtR8G8B8: return GpuFormat::Bgr8;
    case kDxFmtA8R8G8B8: return GpuFormat::Bgra8;
    case kDxFmtX8R8G8B8: return GpuFormat::Bgrx8;
    case kDxFmtR5G6B5: return GpuFormat::Rgb565;
    case kDxFmtX1R5G5B5: return GpuFormat::Bgrx5551;
    case kDxFmtA1R5G5B5: return GpuFormat::Bgra5551;
    case kDxFmtA4R4G4B4: return GpuFormat::Bgra4444;
    case kDxFmtA8: return GpuFormat::Alpha8;
    case kDxFmtD24S8: return GpuFormat::Depth24S8;
    case kDxFmtD24X8: return GpuFormat::Depth24X8;
    case kDxFmtD16: return GpuFormat::Depth16;
    default: return GpuFormat::None;
    }
}

// Not a full inverse of DxFormat_ToGpu: both alpha formats give A8, which converts back to Alpha8
// only.
int32_t DxFormat_FromGpu(GpuFormat format) {
    switch (format) {
    case GpuFormat::Bgr8: return kDxFmtR8G8B8;
    case GpuFormat::Bgra8: return kDxFmtA8R8G8B8;
    case GpuFormat::Bgrx8: return kDxFmtX8R8G8B8;
    case GpuFormat::Rgb565: return kDxFmtR5G6B5;
    case GpuFormat::Bgrx5551: return kDxFmtX1R5G5B5;
    case GpuFormat::Bgra5551: return kDxFmtA1R5G5B5;
    case GpuFormat::Bgra4444: return kDxFmtA4R4G4B4;
    case GpuFormat::Alpha8: return kDxFmtA8;
    // Laid out as A8; only the colour it reads differs.
    case GpuFormat::WhiteAlpha8: return kDxFmtA8;
    case GpuFormat::Depth24S8: return kDxFmtD24S8;
    case GpuFormat::Depth24X8: return kDxFmtD24X8;
    case GpuFormat::Depth16: return kDxFmtD16;
    case GpuFormat::None: break;
    }
    return kDxFmtUnknown;
}
