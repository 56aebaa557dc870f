// Surfaces that must be made again after a device reset, and the saving and
// restoring of the bound render targets around off-screen drawing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/dx_texture.h"

class GpuSurface;

enum DxSurfaceKind : int32_t {
    kDxSurfaceSystemMem = 0,
    kDxSurfaceDepthStencil = 1,
    kDxSurfaceRenderTarget = 2,
    kDxSurfaceOther = 3,
};

// A surface with what is needed to create it again.
struct DxSurfaceRecord {
    GpuSurface* surface = nullptr;  // owned reference; null while lost
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    int32_t kind = kDxSurfaceOther;
    int32_t samples = 0;
};

// Watches a depth-stencil or render-target record: its surface is dropped on
// device loss and made again (same size and format) on restore.
class DxLostResEle_d3dSurface final : public DxLostRes_Element {
public:
    explicit DxLostResEle_d3dSurface(DxSurfaceRecord* record) : DxLostRes_Element(record) {}
    int NeedsRestore() const override;
    int TypeId() const override { return 2; }
    DxLostRes_Element* Clone() const override { return new DxLostResEle_d3dSurface(*this); }
    void OnLost() override;
    void OnRestore() override;
    int Matches(const DxLostRes_Element& other) const override { return MatchesSameKind(other); }

private:
    DxSurfaceRecord* Record() const { return static_cast<DxSurfaceRecord*>(GetTarget()); }
};

// Create the record's surface from its width, height, format (0: X8R8G8B8,
// respectively D24S8) and sample count; 0 and a null surface on failure.
// Unless noRegister, a created record is registered for device loss.
int DxSurface_CreateRenderTarget(DxSurfaceRecord* record, int noRegister);
int DxSurface_CreateDepthStencil(DxSurfaceRecord* record, int noRegister);
// Reads size, format and kind from the surface; registers kinds 1 and 2 unless noRegister.
void DxSurface_Describe(DxSurfaceRecord* record, int noRegister);
// Makes a lost kind-1 or kind-2 surface again, without registering.
void DxSurface_Recreate(DxSurfaceRecord* record);
void DxSurface_Release(DxSurfaceRecord* record);

// Render targets saved by DxRenderTargets_Save; slots may be null.
class CDxTargetArray {
public:
    explicit CDxTargetArray(int32_t count = 0) : targets(size_t(count), nullptr) {}
    virtual ~CDxTargetArray() = default;
    CDxTargetArray(const CDxTargetArray&) = delete;
    CDxTargetArray& operator=(const CDxTargetArray&) = delete;
    // Gives back every held surface and the depth surface; empties the array.
    void ReleaseAll();

    std::vector<GpuSurface*> targets;
    GpuSurface* depth = nullptr;
};

// Appends targets 0..count-1 (null when a slot cannot be read) and, with
// withDepth, the depth-stencil surface.
void DxRenderTargets_Save(int32_t count, CDxTargetArray* array, int withDepth);
// Binds every saved slot again: an empty slot 0 means the back buffer, an
// empty later slot unbinds it.
void DxRenderTargets_Restore(const CDxTargetArray* array, int withDepth);
