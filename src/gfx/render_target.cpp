/*
 * Creates surfaces from records, makes them again after a device loss, and saves and rebinds the
 * bound targets. Both create functions end in Created, which stores the surface and lets
 * DxSurface_Describe read its actual size, format and kind back into the record. That kind decides
 * whether the record is registered for device loss, and later which create function
 * DxSurface_Recreate calls.
 */
#include "gfx/render_target.h"

#include "gfx/dx_device.h"
#include "platform/gpu/gpu_objects.h"

namespace {
constexpr int32_t kFormatD24S8 = 75;
constexpr int32_t kFormatX8R8G8B8 = 22;

void Register(DxSurfaceRecord* record) {
    DxLostRes_Register(DxLostRes_GetRegistry(), DxLostResEle_d3dSurface(record));
}

void DropSurface(DxSurfaceRecord* record) {
    if (record->surface) record->surface->Release();
    // Null marks the record as lost: it lets DxSurface_Recreate go ahead and makes a second drop
    // harmless.
    record->surface = nullptr;
}

int Created(DxSurfaceRecord* record, GpuSurface* surface, int noRegister) {
    record->surface = surface;
    if (!surface) return 0;
    DxSurface_Describe(record, noRegister);
    return 1;
}
}  // namespace

int DxLostResEle_d3dSurface::NeedsRestore() const {
    const DxSurfaceRecord* record = Record();
    return record && (record->kind == kDxSurfaceDepthStencil || record->kind == kDxSurfaceRenderTarget) ? 1 : 0;
}

void DxLostResEle_d3dSurface::OnLost() {
    if (Record()) DropSurface(Record());
}

void DxLostResEle_d3dSurface::OnRestore() {
    if (Record()) DxSurface_Recreate(Record());
}

int DxSurface_CreateRenderTarget(DxSurfaceRecord* record, int noRegister) {
    const int32_t format = record->format ? record->format : kFormatX8R8G8B8;
    return Created(record, DxDevice_CreateRenderTargetSurface(record->width, record->height, format, record->samples),
                   noRegister);
}

int DxSurface_CreateDepthStencil(DxSurfaceRecord* record, int noRegister) {
    const int32_t format = record->format ? record->format : kFormatD24S8;
    return Created(record, DxDevice_CreateDepthSurface(record->width, record->height, format, record->samples),
                   noRegister);
}

void DxSurface_Describe(DxSurfaceRecord* record, int noRegister) {
    DxSurfaceDesc desc;
    if (!DxSurface_GetDesc(record->surface, &desc)) return;
    record->width = int32_t(desc.width);
    record->height = int32_t(desc.height);
    record->format = desc.format;
    // The later tests win, so a render target in system memory ends as kDxSurfaceSystemMem and is
    // not registered. The sample count is not read back and stays as the caller set it.
    record->kind = kDxSurfaceOther;
    if (desc.usage & kDxUsageRenderTarget) record->kind = kDxSurfaceRenderTarget;
    if (desc.usage & kDxUsageDepthStencil) record->kind = kDxSurfaceDepthStencil;
    if (desc.pool == kDxPoolSystemMem) record->kind = kDxSurfaceSystemMem;
    if (!noRegister && (record->kind == kDxSurfaceDepthStencil || record->kind == kDxSurfaceRenderTarget))
        Register(record);
}

void DxSurface_Recreate(DxSurfaceRecord* record) {
    // A live surface is left alone, because Created would overwrite its pointer without releasing
    // it.
    if (record->surface) return;
    // Registration is skipped here because a restored record already has its element in the
    // registry.
    if (record->kind == kDxSurfaceDepthStencil) DxSurface_CreateDepthStencil(record, 1);
    if (record->kind == kDxSurfaceRenderTarget) DxSurface_CreateRenderTarget(record, 1);
}

void DxSurface_Release(DxSurfaceRecord* record) {
    DropSurface(record);
    DxLostRes_Unregister(DxLostRes_GetRegistry(), DxLostResEle_d3dSurface(record));
}

void CDxTargetArray::ReleaseAll() {
    for (GpuSurface* surface : targets)
        if (surface) surface->Release();
    targets.clear();
    if (depth) depth->Release();
    depth = nullptr;
}

void DxRenderTargets_Save(int32_t count, CDxTargetArray* array, int withDepth) {
    // Appends after whatever the array holds, so it must start empty for an index in targets to
    // match its device slot.
    for (int32_t slot = 0; slot < count; ++slot) array->targets.push_back(DxDevice_GetRenderTarget(slot));
    if (withDepth) array->depth = DxDevice_GetDepthStencil();
}

void DxRenderTargets_Restore(const CDxTargetArray* array, int withDepth) {
    // Only binds: the array still holds its references afterwards, and the caller ends with
    // ReleaseAll.
    for (size_t slot = 0; slot < array->targets.size(); ++slot)
        DxDevice_SetRenderTarget(int32_t(slot), array->targets[slot]);
    if (withDepth) DxDevice_SetDepthStencil(array->depth);
}
