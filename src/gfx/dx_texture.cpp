/*
 * Keeps device textures behind small heap cells, so a texture can be dropped and rebuilt while its
 * holders keep the same handle. The creation functions make a texture, wrap it in a cell and, if
 * it sits in the default pool, put a watcher for the handle in the registry. Around a device
 * reset, the lose walk releases the device objects of the watched textures and the restore walk
 * makes empty ones from the stored size and format. Handle getters read through the cell and
 * tolerate a null handle or an emptied object. The rest is format lookup, depth buffer growth and
 * colour arithmetic.
 */
#include "gfx/dx_texture.h"

#include "gfx/dx_device.h"
#include "platform/gpu/gpu_objects.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr int32_t kRegistryRoom = 1024;

int32_t PoolOf(GpuTextureUse use) {
    switch (use) {
    case GpuTextureUse::RenderTarget: return kDxPoolDefault;
    case GpuTextureUse::Managed: return kDxPoolManaged;
    case GpuTextureUse::System: return kDxPoolSystemMem;
    }
    return kDxPoolManaged;
}

// The requested size becomes the logical size, whatever size the texture reports. A failed
// creation gives a null handle and registers nothing.
DxTexHandle CreateWrapped(int32_t width, int32_t height, uint32_t usage, int32_t format, int32_t pool) {
    GpuTexture* texture = DxTex_CreateD3DTexture(width, height, usage, format, pool);
    return texture ? DxTex_Wrap(texture, width, height) : nullptr;
}

CDxTex* TexOf(DxTexHandle handle) { return handle ? handle->tex : nullptr; }

struct FormatName {
    uint32_t format;
    const char* name;
};

constexpr FormatName kFormatNames[] = {
    {20, "D3DFMT_R8G8B8"},       {21, "D3DFMT_A8R8G8B8"},      {22, "D3DFMT_X8R8G8B8"},
    {23, "D3DFMT_R5G6B5"},       {24, "D3DFMT_X1R5G5B5"},      {25, "D3DFMT_A1R5G5B5"},
    {26, "D3DFMT_A4R4G4B4"},     {27, "D3DFMT_R3G3B2"},        {28, "D3DFMT_A8"},
    {29, "D3DFMT_A8R3G3B2"},     {30, "D3DFMT_X4R4G4B4"},      {31, "D3DFMT_A2B10G10R10"},
    {34, "D3DFMT_G16R16"},       {40, "D3DFMT_A8P8"},          {41, "D3DFMT_P8"},
    {50, "D3DFMT_L8"},           {51, "D3DFMT_A8L8"},          {52, "D3DFMT_A4L4"},
    {60, "D3DFMT_V8U8"},         {61, "D3DFMT_L6V5U5"},        {62, "D3DFMT_X8L8V8U8"},
    {63, "D3DFMT_Q8W8V8U8"},     {64, "D3DFMT_V16U16"},        {67, "D3DFMT_A2W10V10U10"},
    {70, "D3DFMT_D16_LOCKABLE"}, {71, "D3DFMT_D32"},           {73, "D3DFMT_D15S1"},
    {75, "D3DFMT_D24S8"},        {77, "D3DFMT_D24X8"},         {79, "D3DFMT_D24X4S4"},
    {80, "D3DFMT_D16"},          {81, "D3DFMT_L16"},           {82, "D3DFMT_D32F_LOCKABLE"},
    {83, "D3DFMT_D24FS8"},       {100, "D3DFMT_VERTEXDATA"},   {101, "D3DFMT_INDEX16"},
    {102, "D3DFMT_INDEX32"},     {110, "D3DFMT_Q16W16V16U16"}, {111, "D3DFMT_R16F"},
    {112, "D3DFMT_G16R16F"},     {113, "D3DFMT_A16B16G16R16F"}, {114, "D3DFMT_R32F"},
    {115, "D3DFMT_G32R32F"},     {116, "D3DFMT_A32B32G32R32F"}, {117, "D3DFMT_CxV8U8"},
    {DxFormat_FourCC("MET1"), "D3DFMT_MULTI2_ARGB8"},
    {DxFormat_FourCC("DXT1"), "D3DFMT_DXT1"},
    {DxFormat_FourCC("DXT2"), "D3DFMT_DXT2"},
    {DxFormat_FourCC("DXT3"), "D3DFMT_DXT3"},
    {DxFormat_FourCC("DXT4"), "D3DFMT_DXT4"},
    {DxFormat_FourCC("DXT5"), "D3DFMT_DXT5"},
    {DxFormat_FourCC("YUY2"), "D3DFMT_YUY2"},
    {DxFormat_FourCC("UYVY"), "D3DFMT_UYVY"},
    {DxFormat_FourCC("GRGB"), "D3DFMT_G8R8_G8B8"},
    {DxFormat_FourCC("RGBG"), "D3DFMT_R8G8_B8G8"},
};
}  // namespace

CDxTex::~CDxTex() { ReleaseDeviceObjects(); }

// Unlocks first, because UnlockRect needs the texture pointer to mark it dirty. The description
// and logical size stay, since NeedsRestore and OnRestore read them after the loss. Nulling both
// pointers makes a second call harmless, as when the destructor runs after a loss.
void CDxTex::ReleaseDeviceObjects() {
    UnlockRect();
    if (surface) surface->Release();
    if (texture) texture->Release();
    surface = nullptr;
    texture = nullptr;
}

// Takes no reference of its own: the caller's passes to this object, and ReleaseDeviceObjects
// gives it back. A null texture still drops the old one and returns 0, leaving the old description
// in place.
int CDxTex::Attach(int32_t width, int32_t height, GpuTexture* newTexture) {
    ReleaseDeviceObjects();
    texture = newTexture;
    if (!texture) return 0;
    desc = DxSurfaceDesc{};
    desc.format = DxFormat_FromGpu(texture->Format());
    desc.usage = texture->Use() == GpuTextureUse::RenderTarget ? kDxUsageRenderTarget : 0;
    desc.pool = PoolOf(texture->Use());
    desc.width = uint32_t(texture->Width());
    desc.height = uint32_t(texture->Height());
    surface = GpuSurface::OfTexture(texture);
    // A size of zero or less falls back to the texture's own. Texel sizes come from the real
    // texture: a logical width of 100 on a 128-wide texture still gives 1/128.
    logicalWidth = width > 0 ? width : texture->Width();
    logicalHeight = height > 0 ? height : texture->Height();
    texelWidth = 1.0f / float(texture->Width());
    texelHeight = 1.0f / float(texture->Height());
    return 1;
}

// The rectangle is ignored and the whole level is handed out. Locks do not nest: locked is a flag,
// so one UnlockRect ends any number of LockRect calls.
void* CDxTex::LockRect(const void*) {
    if (locked) return lockedBits;
    // Only textures with a memory copy can be locked, as only managed and
    // system-memory textures could be.
    if (!texture || !texture->Pixels()) return nullptr;
    lockedBits = texture->Pixels();
    lockedPitch = texture->Pitch();
    locked = 1;
    return lockedBits;
}

// Marks the texture dirty even if the holder wrote nothing. The pitch returns to 0, so it has to
// be read between lock and unlock.
void CDxTex::UnlockRect() {
    if (!locked) return;
    if (texture) texture->MarkDirty();
    locked = 0;
    lockedBits = nullptr;
    lockedPitch = 0;
}

int DxLostResEle_D3DTEX_ST::NeedsRestore() const {
    CDxTex* tex = TexOf(Handle());
    return tex && tex->desc.pool == kDxPoolDefault ? 1 : 0;
}

void DxLostResEle_D3DTEX_ST::OnLost() {
    if (CDxTex* tex = TexOf(Handle())) tex->ReleaseDeviceObjects();
}

// Makes the new texture at the logical size with the format saved in the description. If creation
// fails, the object stays empty but keeps both, so a later restore can try again.
void DxLostResEle_D3DTEX_ST::OnRestore() {
    CDxTex* tex = TexOf(Handle());
    if (!tex) return;
    GpuTexture* texture = DxTex_CreateD3DTexture(tex->logicalWidth, tex->logicalHeight, kDxUsageRenderTarget,
                                                 tex->desc.format, kDxPoolDefault);
    const int32_t width = tex->logicalWidth, height = tex->logicalHeight;
    if (texture) tex->Attach(width, height, texture);
}

// The vector is built on first use and not destroyed at exit, so handles released during static
// destruction still find it.
DxLostResRegistry& DxLostRes_GetRegistry() {
    static DxLostResRegistry* registry = [] {
        auto* made = new DxLostResRegistry;
        made->reserve(kRegistryRoom);
        return made;
    }();
    return *registry;
}

// Stores a heap clone, because callers such as DxTex_Wrap pass a temporary. Elements that need no
// restore, like managed and system-memory textures, are left out.
void DxLostRes_Register(DxLostResRegistry& registry, const DxLostRes_Element& element) {
    if (!element.NeedsRestore()) return;
    if (DxLostRes_Element* clone = element.Clone()) registry.push_back(clone);
}

// The key must still answer NeedsRestore as it did at registration, or its entry stays behind. The
// predicate deletes as it matches, which works because remove_if tests each element exactly once.
void DxLostRes_Unregister(DxLostResRegistry& registry, const DxLostRes_Element& key) {
    if (!key.NeedsRestore()) return;
    auto matches = [&key](DxLostRes_Element* element) {
        if (!element->Matches(key)) return false;
        delete element;
        return true;
    };
    registry.erase(std::remove_if(registry.begin(), registry.end(), matches), registry.end());
}

// Deletes the watchers, not the handles or textures they point at.
void DxLostRes_DeleteAll() {
    DxLostResRegistry& registry = DxLostRes_GetRegistry();
    for (DxLostRes_Element* element : registry) delete element;
    registry.clear();
    registry.shrink_to_fit();
}

void DxLostRes_LoseAll() {
    for (DxLostRes_Element* element : DxLostRes_GetRegistry()) element->OnLost();
}

// The loop holds iterators into the registry, so OnRestore must not register or unregister. The
// texture watcher keeps to this by calling DxTex_CreateD3DTexture and Attach instead of
// DxTex_Wrap.
void DxLostRes_RestoreAll() {
    for (DxLostRes_Element* element : DxLostRes_GetRegistry()) element->OnRestore();
}

// The render target flag decides the use first, and the pool only separates system memory from
// managed. The default pool without that flag therefore gives a managed texture, which is not
// registered for restoring.
GpuTexture* DxTex_CreateD3DTexture(int32_t width, int32_t height, uint32_t usage, int32_t format, int32_t pool) {
    if (!DxDevice_Exists()) return nullptr;
    if (format == 0) format = kDxFmtA8R8G8B8;
    const GpuFormat gpuFormat = DxFormat_ToGpu(format);
    GpuTextureUse use = GpuTextureUse::Managed;
    if (usage & kDxUsageRenderTarget) use = GpuTextureUse::RenderTarget;
    else if (pool == kDxPoolSystemMem) use = GpuTextureUse::System;
    // Render targets live in the device pool only, as Direct3D requires.
    if (use == GpuTextureUse::RenderTarget && pool != kDxPoolDefault) return nullptr;
    GpuTexture* texture = GpuTexture::Create(width, height, gpuFormat, use);
    // The depth buffer has to cover the target it is used with, so it grows as soon as a larger
    // target exists.
    if (texture && use == GpuTextureUse::RenderTarget) DxDepth_EnsureSize(width, height);
    return texture;
}

DxTexHandle DxTex_CreateRenderTarget(int32_t width, int32_t height, int32_t format) {
    return CreateWrapped(width, height, kDxUsageRenderTarget, format, kDxPoolDefault);
}

DxTexHandle DxTex_CreateSystemMem(int32_t width, int32_t height, int32_t format) {
    return CreateWrapped(width, height, 0, format, kDxPoolSystemMem);
}

DxTexHandle DxTex_CreateManaged(int32_t width, int32_t height, int32_t format) {
    return CreateWrapped(width, height, 0, format, kDxPoolManaged);
}

// The texture's reference is consumed even when the cell cannot be allocated, so the caller must
// not release it afterwards. Registration comes after Attach because NeedsRestore reads the pool
// that Attach fills in.
DxTexHandle DxTex_Wrap(GpuTexture* texture, int32_t width, int32_t height) {
    if (!texture) return nullptr;
    DxTexHandle handle = new (std::nothrow) DxTexCell;
    if (!handle) {
        texture->Release();
        return nullptr;
    }
    handle->tex = new CDxTex;
    handle->tex->Attach(width, height, texture);
    DxLostRes_Register(DxLostRes_GetRegistry(), DxLostResEle_D3DTEX_ST(handle));
    return handle;
}

// Unregisters before deleting: the watcher looks through the cell to read the pool, and an entry
// left behind would point at freed memory in the next walk.
void DxTex_Release(DxTexHandle handle) {
    if (!handle) return;
    DxLostRes_Unregister(DxLostRes_GetRegistry(), DxLostResEle_D3DTEX_ST(handle));
    delete handle->tex;
    delete handle;
}

// A 640x480 buffer asked to serve a 256x1024 target becomes 640x1024. Both surfaces obtained here
// are released before returning. If the larger one cannot be made, the old one stays set.
void DxDepth_EnsureSize(int32_t width, int32_t height) {
    GpuSurface* depth = DxDevice_GetDepthStencil();
    if (!depth) return;
    if (depth->Width() < width || depth->Height() < height) {
        // Grow each side only: the buffer must still cover every target it served.
        GpuSurface* bigger = GpuSurface::Create(GpuSurfaceKind::Depth, std::max(width, depth->Width()),
                                                std::max(height, depth->Height()), depth->Format(), 0);
        if (bigger) {
            DxDevice_SetDepthStencil(bigger);
            bigger->Release();
        }
    }
    depth->Release();
}

// Clears whole rows including any padding, as the byte count is pitch times height, widened before
// multiplying. Returns 0 for a texture without a memory copy, such as one that cannot be locked.
int DxTex_FillTransparent(GpuTexture* texture) {
    if (!texture || !texture->Pixels()) return 0;
    std::memset(texture->Pixels(), 0, size_t(texture->Pitch()) * size_t(texture->Height()));
    texture->MarkDirty();
    return 1;
}

void* DxTex_Lock(DxTexHandle handle) {
    CDxTex* tex = TexOf(handle);
    return tex ? tex->LockRect(nullptr) : nullptr;
}

void DxTex_Unlock(DxTexHandle handle) {
    if (CDxTex* tex = TexOf(handle)) tex->UnlockRect();
}

// Lends the object's own surface without adding a reference. The pointer goes stale once the
// texture is lost, reattached or released.
GpuSurface* DxTex_GetSurface(DxTexHandle handle) {
    CDxTex* tex = TexOf(handle);
    return tex ? tex->surface : nullptr;
}

GpuTexture* DxTex_GetTexture(DxTexHandle handle) {
    CDxTex* tex = TexOf(handle);
    return tex ? tex->texture : nullptr;
}

int32_t DxTex_GetWidth(DxTexHandle handle) {
    CDxTex* tex = TexOf(handle);
    return tex ? tex->logicalWidth : 0;
}

int32_t DxTex_GetHeight(DxTexHandle handle) {
    CDxTex* tex = TexOf(handle);
    return tex ? tex->logicalHeight : 0;
}

// The real texture size from the description, which can differ from the logical size. It keeps its
// last value while the texture is lost.
int32_t DxTex_GetSurfaceWidth(DxTexHandle handle) {
    CDxTex* tex = TexOf(handle);
    return tex ? int32_t(tex->desc.width) : 0;
}

int32_t DxTex_GetSurfaceHeight(DxTexHandle handle) {
    CDxTex* tex = TexOf(handle);
    return tex ? int32_t(tex->desc.height) : 0;
}

int32_t DxTex_GetPitch(DxTexHandle handle) {
    CDxTex* tex = TexOf(handle);
    return tex ? tex->lockedPitch : 0;
}

int32_t DxTex_GetFormat(DxTexHandle handle) {
    CDxTex* tex = TexOf(handle);
    return tex ? tex->desc.format : 0;
}

// Format 23 counts 16 bits and so picks A4R4G4B4. Without a device the format is 0, which counts 0
// bits and picks A8R8G8B8.
int32_t DxTex_PreferredFormat() {
    DxDevice* device = DxDevice_Get();
    const int32_t windowed = device ? device->windowedFormat : 0;
    return DxFormat_BitsPerPixel(windowed) == 16 ? kDxFmtA4R4G4B4 : kDxFmtA8R8G8B8;
}

// Returns 0 for formats not listed, including ones that have a name in the table, such as 75.
// Callers must treat 0 as unknown before dividing by it.
int32_t DxFormat_BitsPerPixel(int32_t format) {
    switch (format) {
    case 20: return 24;
    case 21: case 22: case 71: return 32;
    case 23: case 24: case 25: case 26: case 80: return 16;
    case 28: case 41: return 8;
    default: return 0;
    }
}

const char* DxFormat_GetName(int32_t format) {
    for (const FormatName& entry : kFormatNames)
        if (entry.format == uint32_t(format)) return entry.name;
    return "D3DFMT_UNKNOWN";
}

// Alpha passes through unscaled: 0xFF804020 at 0.5 gives 0xFF402010.
uint32_t DxColor_ScaleRGB(uint32_t colour, float factor) {
    if (factor == 1.0f) return colour;
    auto scale = [factor](uint32_t channel) { return uint32_t(float(channel) * factor) & 0xFF; };
    return (colour & 0xFF000000u) | scale((colour >> 16) & 0xFF) << 16 | scale((colour >> 8) & 0xFF) << 8 |
           scale(colour & 0xFF);
}

// Scales all four channels, alpha included, and drops the fraction: 200 under a tint of 128 is
// 100.39, so 100.
uint32_t DxColor_Modulate(uint32_t colour, uint32_t tint) {
    if (tint == 0xFFFFFFFFu) return colour;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float value = float((tint >> shift) & 0xFF) / 255.0f * float((colour >> shift) & 0xFF);
        const int32_t channel = std::clamp(int32_t(value), 0, 255);
        result |= uint32_t(channel) << shift;
    }
    return result;
}

// A null handle passes a null surface on to the device, while a handle whose texture is lost
// returns 0 and leaves the current target alone.
int DxDevice_SetRenderTargetTexture(DxTexHandle texture) {
    if (!texture) return DxDevice_SetRenderTarget(0, nullptr);
    GpuSurface* surface = DxTex_GetSurface(texture);
    return surface ? DxDevice_SetRenderTarget(0, surface) : 0;
}

int DxDevice_SetRenderTargetTextureAlways(DxTexHandle texture) {
    DxDevice_SetRenderTargetTexture(texture);
    return 1;
}

// Passes on the reference from GpuSurface::OfTexture, which CDxTex treats as owned and releases,
// unlike the borrowed pointer from DxTex_GetSurface.
GpuSurface* DxTexture_GetLevel0(GpuTexture* texture) { return GpuSurface::OfTexture(texture); }
