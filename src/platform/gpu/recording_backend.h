// A backend that draws nothing and records what it was asked: state changes,
// buffer writes and draw calls. Tests and benchmarks of the layers above use
// it in place of OpenGL.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/gpu_backend.h"

enum class GpuEventKind : uint8_t {
    UseProgram,
    SetUniform,
    SetBlend,
    SetDepth,
    SetSampler,
    SetCull,
    BindTexture,
    SetRenderTargets,
    SetViewport,
    Clear,
    WriteBuffer,
    DrawIndexed,
    DrawUser,
    CopySurface,
    Present,
    SetScissor,
};

// One recorded call. Draw calls carry the state they drew with.
struct GpuEvent {
    GpuEventKind kind = GpuEventKind::DrawIndexed;
    uint32_t program = 0;
    GpuBlendState blend;
    // Unit 0's sampler.
    GpuSamplerState sampler;
    GpuCull cull = GpuCull::None;
    // Texture id on unit 0 (0 for none).
    uint32_t texture = 0;
    // The scissor set (SetScissor) or drawn with (draws).
    GpuScissor scissor;
    GpuPrimitive primitive = GpuPrimitive::TriangleList;
    GpuVertexLayout layout = GpuVertexLayout::Screen;
    // WriteBuffer: offset, bytes, discard, index buffer. Draws: vertex offset,
    // first index, index count. SetSampler/BindTexture: unit. SetUniform: location.
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    bool discard = false;
    bool indexBuffer = false;
    // WriteBuffer and DrawIndexed: bits per index of the index buffer (16 or
    // 32), 0 for a vertex buffer.
    uint8_t indexBits = 0;
};

class GpuRecordingBackend final : public GpuBackend {
public:
    bool OnDrawingThread() const override { return true; }
    int32_t MaxSamples() const override { return maxSamples; }

    // Programs compile unless a stage holds "#error", as a GL compiler would refuse it.
    uint32_t CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                           std::string* log) override;
    void DeleteProgram(uint32_t) override {}
    std::vector<GpuUniformInfo> ProgramUniforms(uint32_t) override { return {}; }
    void UseProgram(uint32_t program) override;
    void SetUniform(int32_t location, GpuUniformType type, int32_t count, const void* data) override;

    void SetBlend(const GpuBlendState& state) override;
    void SetDepth(const GpuDepthState& state) override;
    void SetSampler(int32_t unit, const GpuSamplerState& state) override;
    void SetCull(GpuCull cull) override;
    void BindTexture(int32_t unit, GpuTexture* texture) override;
    void UploadTexture(GpuTexture* texture) override { texture->TakeDirty(); }
    void SetRenderTargets(GpuSurface* const colors[3], GpuSurface* depth) override;
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetScissor(const GpuScissor& scissor) override;
    void Clear(uint32_t flags, uint32_t argb, float depth, uint32_t stencil) override;

    void WriteBuffer(GpuBuffer* buffer, uint32_t offset, const void* data, uint32_t bytes, bool discard) override;
    void DrawIndexed(GpuPrimitive primitive, GpuVertexLayout layout, GpuBuffer* vertices, uint32_t vertexOffset,
                     GpuBuffer* indices, uint32_t firstIndex, uint32_t indexCount) override;
    void DrawUser(GpuPrimitive primitive, GpuVertexLayout layout, const void* vertices, uint32_t vertexCount) override;

    void CopySurface(GpuSurface* from, GpuSurface* to) override;
    bool ReadPixels(GpuSurface*, int32_t, int32_t, int32_t, int32_t, uint32_t*) override { return false; }
    void Present(GpuSurface* backBuffer) override;

    // The sample count the recorded device offers (tests of the fallback
    // lower it).
    int32_t maxSamples = 4;
    // Off: only the counters run (benchmarks).
    bool keepEvents = true;
    std::vector<GpuEvent> events;
    int64_t drawCalls = 0;
    int64_t stateChanges = 0;
    int64_t bufferWrites = 0;

    void Forget();
    int32_t Count(GpuEventKind kind) const;
    // The draw calls recorded, in order.
    std::vector<GpuEvent> Draws() const;

protected:
    void DeleteName(GpuObjectKind, uint32_t) override {}

private:
    GpuEvent Stamp(GpuEventKind kind) const;
    void Record(const GpuEvent& event);

    uint32_t nextProgram_ = 1;
    uint32_t program_ = 0;
    GpuBlendState blend_;
    GpuSamplerState sampler_;
    GpuCull cull_ = GpuCull::None;
    uint32_t texture_ = 0;
    GpuScissor scissor_;
};
