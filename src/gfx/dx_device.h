// The one drawing device of the process: its start-up in two steps, the
// present parameters kept for resets, presenting, loss and reset, and thin
// wrappers over render states, targets and textures.
//
// The device sits on the drawing backend of platform/gpu. OpenGL never loses
// its device, so DxDevice_SimulateLost marks it lost: the reset path (the
// lost-resource registry, effect reset, rebuilt buffers) then runs as it does
// after a real loss. Every wrapper does nothing and answers 0 (or null) when
// there is no device.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/dx_math.h"
#include "gfx/dx_types.h"
#include "platform/os/dx_timer.h"

class GpuSurface;
class GpuTexture;
struct DxTexCell;

struct DxDisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
    int32_t format = 0;
};

struct DxAdapterIdentifier {
    char description[512] = {};
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
};

constexpr uint32_t kDxPresentIntervalOne = 1;
constexpr uint32_t kDxPresentIntervalImmediate = 0x80000000u;
constexpr int32_t kDxSwapEffectDiscard = 1;

struct DxPresentParams {
    int32_t backBufferWidth = 0;
    int32_t backBufferHeight = 0;
    int32_t backBufferFormat = 0;
    int32_t backBufferCount = 0;
    int32_t multiSampleType = 0;
    int32_t multiSampleQuality = 0;
    int32_t swapEffect = 0;
    void* deviceWindow = nullptr;
    int32_t windowed = 0;
    int32_t enableAutoDepthStencil = 0;
    int32_t autoDepthStencilFormat = 0;
    int32_t flags = 0;
    int32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = 0;
};

// Filled by the start-up code from the settings.
struct DxDeviceRequest {
    void* window = nullptr;
    int32_t windowed = 1;
    int32_t unused = 0;
    int32_t width = 1280;
    int32_t height = 720;
    int32_t colorDepth = 32;
    int32_t depthBuffer = 1;
    int32_t vsync = 1;
    int32_t antialias = 0;  // 1 two samples, 2 four, else none
    int32_t brightness = 0;
    int32_t aspectRatio = 0;
};

// Added to the corners of a sprite quad by the pattern renderer.
struct DxSampleOffsets {
    float leftU = 0.0002f;
    float rightU = 0.0f;
    float topV = 0.000195f;
    float bottomV = 0.0f;
};
extern DxSampleOffsets g_DxSampleOffsets;

struct DxDevice {
    // The "Direct3D object": set by DxDevice_Init when a drawing backend exists.
    bool direct3D = false;
    bool created = false;
    GpuSurface* backBuffer = nullptr;
    GpuSurface* depthStencil = nullptr;
    void* window = nullptr;
    int32_t adapter = 0;
    DxDisplayMode desktopMode;
    std::vector<DxDisplayMode> modes;
    DxAdapterIdentifier identifier;
    int32_t windowedFormat = 0;
    int32_t format16 = 0;
    int32_t format32 = 0;
    DxPresentParams params;
    CDxTimer presentTimer;
    // Counter value of the last present.
    int64_t lastPresent = 0;
    int32_t vsync = 0;
    int32_t lost = 0;
    // The swap interval follows the kept parameters at the next present, on
    // the thread that draws (a reset runs on the main thread).
    bool swapIntervalPending = false;
};

// Start-up and shutdown.
int DxDevice_Init();
void DxDevice_QueryAdapter();
DxPresentParams DxDevice_MakePresentParams(const DxDeviceRequest& request);
int DxDevice_Create(const DxDeviceRequest& request);
void DxDevice_Terminate();
DxDevice* DxDevice_Get();
bool DxDevice_Exists();

// Frame and loss.
int DxDevice_Present(float minSeconds);
int DxDevice_IsLost();
int DxDevice_CanReset();
int DxDevice_Reset();
// Marks the device lost as a failed present would (no-op without a device).
void DxDevice_SimulateLost();
using DxRestoredCallback = void (*)();
void DxDevice_SetRestoredCallback(DxRestoredCallback callback);
bool DxDevice_CallRestoredCallback();

// Present parameters for the next reset.
void DxDevice_SetAntialias(int32_t type, int32_t qualityLevels);
void DxDevice_SetVSync(int32_t on);
void DxDevice_SetWindowed(int32_t on);
void DxDevice_SetBackBufferSize(int32_t width, int32_t height);
int32_t DxDevice_GetBackBufferWidth();
int32_t DxDevice_GetBackBufferHeight();
int32_t DxDevice_GetBackBufferFormat();

// Display and format queries.
int DxDisplay_FindNearestMode(int32_t width, int32_t height, DxDisplayMode* out);
int32_t DxDisplay_GetFormat();
int32_t DxDevice_GetMultisampleLevels(int32_t format, int32_t samples);
int32_t DxDevice_MaxMultisample(int32_t format, int32_t samples);
int32_t DxMultisample_FromCount(int32_t count);
int DxDevice_CheckFullScreenFormat(int32_t format);
int DxDevice_CheckTextureFormat(int32_t displayFormat, int32_t format);
int DxDevice_CheckRenderTargetTextureFormat(int32_t displayFormat, int32_t format);
int DxDevice_CheckDepthFormat(int32_t displayFormat, int32_t format);
void DxScreen_GetOutputSize(int32_t* width, int32_t* height);
GpuSurface* DxDevice_GetBackBuffer();
void* DxDevice_GetWindow();

// Thin wrappers (device state; applied to the backend before each draw).
int DxDevice_SetRenderState(int32_t state, uint32_t value);
uint32_t DxDevice_GetRenderState(int32_t state);
int DxDevice_SetSamplerState(int32_t type, uint32_t value);
int DxDevice_SetSamplerStateOn(int32_t sampler, int32_t type, uint32_t value);
int DxDevice_SetTextureStageState(int32_t stage, int32_t type, uint32_t value);
int DxDevice_SetTransform(int32_t state, const DxMatrix& matrix);
int DxDevice_SetFVF(uint32_t fvf);
uint32_t DxDevice_GetFVF();
int DxDevice_ClearShaders();
int DxDevice_EvictManagedResources();
// Surfaces handed out carry a reference the caller releases.
GpuSurface* DxDevice_GetDepthStencil();
int DxDevice_SetDepthStencil(GpuSurface* surface);
GpuSurface* DxDevice_GetRenderTarget(int32_t index);
int DxDevice_SetRenderTarget(int32_t index, GpuSurface* surface);
// Limits the draws that follow to a rectangle of target 0 (in its pixels,
// top row first) until it is lifted or target 0 changes; clears and copies
// always cover the whole target. A rectangle of no area draws nothing.
int DxDevice_SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height);
int DxDevice_LiftScissorRect();
// Target 0 becomes the texture's top level, or the back buffer for null.
// The first form answers the call's success, the second always 1.
int DxDevice_SetRenderTargetTexture(DxTexCell* texture);
int DxDevice_SetRenderTargetTextureAlways(DxTexCell* texture);
// The top level of a texture as a surface (a reference for the caller).
GpuSurface* DxTexture_GetLevel0(GpuTexture* texture);
int DxDevice_SetTexture(GpuTexture* texture);
int DxDevice_SetTextureOn(int32_t stage, GpuTexture* texture);
GpuTexture* DxDevice_GetTexture(int32_t stage);
int DxDevice_Clear(uint32_t flags, uint32_t colour);
int DxDevice_BeginScene();
int DxDevice_EndScene();
GpuSurface* DxDevice_CreateRenderTargetSurface(int32_t width, int32_t height, int32_t format, int32_t samples);
GpuSurface* DxDevice_CreateDepthSurface(int32_t width, int32_t height, int32_t format, int32_t samples);
int DxSurface_GetDesc(GpuSurface* surface, DxSurfaceDesc* desc);
int DxDevice_Set2DDepthStates();
// Copies a whole colour surface into one of the same size, resolving a
// multisampled one; 0 without a device or a surface.
int DxDevice_StretchRect(GpuSurface* from, GpuSurface* to);
// ARGB words of a rectangle of a surface (the back buffer for null), top row first.
int DxDevice_ReadPixels(GpuSurface* surface, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* out);

// Drawing: applies the device state for vertices of the format and draws.
int DxDevice_DrawIndexed(int32_t primitiveType, uint32_t fvf, class GpuBuffer* vertices, uint32_t vertexOffset,
                         class GpuBuffer* indices, uint32_t firstIndex, uint32_t primitiveCount);
int DxDevice_DrawUser(int32_t primitiveType, uint32_t fvf, const void* vertices, uint32_t primitiveCount);

// The program the next draws use: 0 for the built-in fixed-function one.
// Effects select their pass programs through this.
struct DxProgramSlot;
void DxDevice_UseProgramSlot(DxProgramSlot* slot);
// Selects the slot and puts its program in use at once (uniforms follow).
void DxDevice_BindProgramSlot(DxProgramSlot* slot);
// A slot for a linked program of the backend (uniform locations looked up).
DxProgramSlot* DxProgramSlot_Create(uint32_t program);
void DxProgramSlot_Destroy(DxProgramSlot* slot);
uint32_t DxProgramSlot_Program(const DxProgramSlot* slot);
// Shader texts wrapped around effect code: version, inputs and the helpers
// that place vertices and apply the alpha test as Direct3D does. The
// untested fragment prelude leaves the alpha test out, for programs that
// draw only while the test lets every pixel through: the software renderer
// keeps its fast paths for a program that cannot discard.
const char* DxShader_VertexPrelude();
const char* DxShader_FragmentPrelude();
const char* DxShader_UntestedFragmentPrelude();
// The current alpha test lets every pixel through (off, or ALWAYS).
bool DxDevice_AlphaTestPassesAll();

// Drawing-format converters between the layer's formats and the backend's.
enum class GpuFormat : uint8_t;
GpuFormat DxFormat_ToGpu(int32_t format);
int32_t DxFormat_FromGpu(GpuFormat format);
