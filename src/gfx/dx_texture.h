// Textures behind handles, and the lost-resource registry that rebuilds
// device-pool objects after a device reset while their holders keep the same
// handles. Also texture creation, locking, the format tables and two colour
// operations.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/dx_types.h"

class GpuSurface;
class GpuTexture;

class CDxTex {
public:
    CDxTex() = default;
    virtual ~CDxTex();
    CDxTex(const CDxTex&) = delete;
    CDxTex& operator=(const CDxTex&) = delete;

    // Takes over the texture (its reference); 0 for null or an unreadable one.
    int Attach(int32_t width, int32_t height, GpuTexture* texture);
    // Pixels of level 0 (null when the texture cannot be locked); the same
    // pointer again while locked. The pitch is then in LockedPitch().
    void* LockRect(const void* rect);
    void UnlockRect();
    // Drops the device objects (device loss), keeping size and description.
    void ReleaseDeviceObjects();

    int32_t logicalWidth = 0;
    int32_t logicalHeight = 0;
    GpuTexture* texture = nullptr;
    GpuSurface* surface = nullptr;
    DxSurfaceDesc desc;
    int32_t lockedPitch = 0;
    void* lockedBits = nullptr;
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    int32_t locked = 0;
};

// One heap cell holding the texture object, so the object can be rebuilt
// while every holder keeps the handle.
struct DxTexCell {
    CDxTex* tex = nullptr;
};
using DxTexHandle = DxTexCell*;

// Lost-resource registry.
class DxLostRes_Element {
public:
    explicit DxLostRes_Element(void* target = nullptr) : target_(target) {}
    virtual ~DxLostRes_Element() = default;
    virtual void SetTarget(void* target) { target_ = target; }
    virtual void* GetTarget() const { return target_; }
    virtual int NeedsRestore() const { return 0; }
    virtual int TypeId() const { return 0; }
    virtual DxLostRes_Element* Clone() const { return nullptr; }
    virtual void OnLost() {}
    virtual void OnRestore() {}
    virtual int Matches(const DxLostRes_Element&) const { return 0; }

protected:
    int MatchesSameKind(const DxLostRes_Element& other) const {
        return other.TypeId() == TypeId() && other.GetTarget() == GetTarget() ? 1 : 0;
    }

private:
    void* target_;
};

// Watches a texture handle: a device-pool texture is rebuilt empty after a reset.
class DxLostResEle_D3DTEX_ST final : public DxLostRes_Element {
public:
    explicit DxLostResEle_D3DTEX_ST(DxTexHandle handle) : DxLostRes_Element(handle) {}
    int NeedsRestore() const override;
    int TypeId() const override { return 1; }
    DxLostRes_Element* Clone() const override { return new DxLostResEle_D3DTEX_ST(*this); }
    void OnLost() override;
    void OnRestore() override;
    int Matches(const DxLostRes_Element& other) const override { return MatchesSameKind(other); }

private:
    DxTexHandle Handle() const { return static_cast<DxTexHandle>(GetTarget()); }
};

using DxLostResRegistry = std::vector<DxLostRes_Element*>;
DxLostResRegistry& DxLostRes_GetRegistry();
void DxLostRes_Register(DxLostResRegistry& registry, const DxLostRes_Element& element);
void DxLostRes_Unregister(DxLostResRegistry& registry, const DxLostRes_Element& key);
void DxLostRes_DeleteAll();
// The reset's two walks, in registry order.
void DxLostRes_LoseAll();
void DxLostRes_RestoreAll();

// Texture creation: null without a device or for a size or format the device
// cannot make. Format 0 means A8R8G8B8.
GpuTexture* DxTex_CreateD3DTexture(int32_t width, int32_t height, uint32_t usage, int32_t format, int32_t pool);
DxTexHandle DxTex_CreateRenderTarget(int32_t width, int32_t height, int32_t format);
DxTexHandle DxTex_CreateSystemMem(int32_t width, int32_t height, int32_t format);
DxTexHandle DxTex_CreateManaged(int32_t width, int32_t height, int32_t format);
// Wraps a texture (taking over its reference) into a new registered handle.
DxTexHandle DxTex_Wrap(GpuTexture* texture, int32_t width, int32_t height);
void DxTex_Release(DxTexHandle handle);
void DxDepth_EnsureSize(int32_t width, int32_t height);
int DxTex_FillTransparent(GpuTexture* texture);

// Through a handle; a null handle or object answers 0 or null.
void* DxTex_Lock(DxTexHandle handle);
void DxTex_Unlock(DxTexHandle handle);
GpuSurface* DxTex_GetSurface(DxTexHandle handle);
GpuTexture* DxTex_GetTexture(DxTexHandle handle);
int32_t DxTex_GetWidth(DxTexHandle handle);
int32_t DxTex_GetHeight(DxTexHandle handle);
int32_t DxTex_GetSurfaceWidth(DxTexHandle handle);
int32_t DxTex_GetSurfaceHeight(DxTexHandle handle);
int32_t DxTex_GetPitch(DxTexHandle handle);
int32_t DxTex_GetFormat(DxTexHandle handle);
int32_t DxTex_PreferredFormat();

int32_t DxFormat_BitsPerPixel(int32_t format);
// "D3DFMT_A8R8G8B8" and the like; "D3DFMT_UNKNOWN" for a number without a name.
const char* DxFormat_GetName(int32_t format);
// The number of a format named by four characters ("DXT1" ...).
constexpr uint32_t DxFormat_FourCC(const char (&code)[5]) {
    return uint32_t(uint8_t(code[0])) | uint32_t(uint8_t(code[1])) << 8 | uint32_t(uint8_t(code[2])) << 16 |
           uint32_t(uint8_t(code[3])) << 24;
}
uint32_t DxColor_ScaleRGB(uint32_t colour, float factor);
uint32_t DxColor_Modulate(uint32_t colour, uint32_t tint);
