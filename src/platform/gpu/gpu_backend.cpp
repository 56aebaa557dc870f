/*
 * Holds the process-wide pointer to the current backend, which it does not own, and the parts the
 * backends share: deleting released API names and giving byte sizes.
 */
#include "platform/gpu/gpu_backend.h"

#include <atomic>

namespace {
std::atomic<GpuBackend*> g_backend{nullptr};
}  // namespace

GpuBackend::~GpuBackend() {
    GpuObjects_ForgetOwner(this);
    GpuBackend* self = this;
    // Clears the global pointer only while it still names this backend, so a replacement that was
    // already set stays.
    g_backend.compare_exchange_strong(self, nullptr);
}

void GpuBackend::CollectGarbage() {
    std::vector<GpuPendingDelete> deletes;
    // The queue's lock is held only for this call, so other threads can queue names during the
    // deletions.
    GpuObjects_TakeDeletes(this, deletes);
    for (const GpuPendingDelete& item : deletes) DeleteName(item.kind, item.name);
}

GpuBackend* Gpu() { return g_backend.load(); }
void Gpu_SetBackend(GpuBackend* backend) { g_backend = backend; }

int32_t GpuVertexLayout_Stride(GpuVertexLayout layout) {
    switch (layout) {
    case GpuVertexLayout::Screen: return 32;
    case GpuVertexLayout::World: return 28;
    case GpuVertexLayout::Mesh: return 36;
    }
    return 0;
}

int32_t GpuUniformType_Bytes(GpuUniformType type) {
    switch (type) {
    case GpuUniformType::Float:
    case GpuUniformType::Int:
    case GpuUniformType::Sampler:
        return 4;
    case GpuUniformType::Vec2:
        return 8;
    case GpuUniformType::Vec3:
        return 12;
    case GpuUniformType::Vec4:
        return 16;
    case GpuUniformType::Mat4:
        return 64;
    }
    return 0;
}
