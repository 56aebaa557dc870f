/*
 * Turns backend calls into GpuEvent records instead of drawing. Setters whose state is tracked
 * store it in a member first; Stamp then copies those members into a fresh event, the caller adds
 * its own operands, and Record bumps a counter and appends the event if keepEvents is set. Because
 * tracked state travels inside each event, a draw can be checked without replaying the calls
 * before it. Count and Draws read the event list, so they find nothing new while keepEvents is
 * off, though the counters still run.
 */
#include "platform/gpu/recording_backend.h"

namespace {
// A null buffer gives 0, the same answer as a vertex buffer, so a draw without indices can still
// be recorded.
uint8_t IndexBits(const GpuBuffer* buffer) {
    if (!buffer) return 0;
    switch (buffer->Kind()) {
    case GpuBufferKind::Index: return 16;
    case GpuBufferKind::Index32: return 32;
    case GpuBufferKind::Vertex: return 0;
    }
    return 0;
}
}  // namespace

// Compiling is a plain text search, so "#error" inside a comment or an untaken #if branch also
// fails. Ids start at 1, which leaves 0 free to mean failure; a failed call uses up no id.
uint32_t GpuRecordingBackend::CreateProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                            std::string* log) {
    if (vertexSource.find("#error") != std::string::npos || fragmentSource.find("#error") != std::string::npos) {
        if (log) *log += "#error directive";
        return 0;
    }
    return nextProgram_++;
}

// Setters must update their member before calling this, or the event would carry the previous
// state. Fields not copied here keep their GpuEvent defaults.
GpuEvent GpuRecordingBackend::Stamp(GpuEventKind kind) const {
    GpuEvent event;
    event.kind = kind;
    event.program = program_;
    event.blend = blend_;
    event.sampler = sampler_;
    event.cull = cull_;
    event.texture = texture_;
    event.scissor = scissor_;
    return event;
}

void GpuRecordingBackend::Record(const GpuEvent& event) {
    switch (event.kind) {
    case GpuEventKind::DrawIndexed:
    case GpuEventKind::DrawUser:
        ++drawCalls;
        break;
    case GpuEventKind::WriteBuffer:
        ++bufferWrites;
        break;
    case GpuEventKind::UseProgram:
    case GpuEventKind::SetBlend:
    case GpuEventKind::SetDepth:
    case GpuEventKind::SetSampler:
    case GpuEventKind::SetCull:
    case GpuEventKind::BindTexture:
    case GpuEventKind::SetRenderTargets:
    case GpuEventKind::SetScissor:
        ++stateChanges;
        break;
    // SetUniform, SetViewport, Clear, CopySurface and Present are recorded but raise no counter.
    default:
        break;
    }
    if (keepEvents) events.push_back(event);
}

void GpuRecordingBackend::UseProgram(uint32_t program) {
    program_ = program;
    Record(Stamp(GpuEventKind::UseProgram));
}

void GpuRecordingBackend::SetUniform(int32_t location, GpuUniformType, int32_t, const void*) {
    GpuEvent event = Stamp(GpuEventKind::SetUniform);
    // A location of -1 is stored as 4294967295.
    event.a = uint32_t(location);
    Record(event);
}

void GpuRecordingBackend::SetBlend(const GpuBlendState& state) {
    blend_ = state;
    Record(Stamp(GpuEventKind::SetBlend));
}

void GpuRecordingBackend::SetDepth(const GpuDepthState&) { Record(Stamp(GpuEventKind::SetDepth)); }

void GpuRecordingBackend::SetSampler(int32_t unit, const GpuSamplerState& state) {
    // Only unit 0's sampler is tracked. For other units the event shows the unit number in a,
    // while event.sampler still holds unit 0's state.
    if (unit == 0) sampler_ = state;
    GpuEvent event = Stamp(GpuEventKind::SetSampler);
    event.a = uint32_t(unit);
    Record(event);
}

void GpuRecordingBackend::SetCull(GpuCull cull) {
    cull_ = cull;
    Record(Stamp(GpuEventKind::SetCull));
}

void GpuRecordingBackend::BindTexture(int32_t unit, GpuTexture* texture) {
    if (unit == 0) texture_ = texture ? texture->Id() : 0;
    if (texture) texture->TakeDirty();
    GpuEvent event = Stamp(GpuEventKind::BindTexture);
    event.a = uint32_t(unit);
    // b is the texture just bound, whereas event.texture stays unit 0's: binding id 7 to unit 2
    // while unit 0 holds id 3 records a=2, b=7, texture=3.
    event.b = texture ? texture->Id() : 0;
    Record(event);
}

void GpuRecordingBackend::SetRenderTargets(GpuSurface* const*, GpuSurface*) {
    Record(Stamp(GpuEventKind::SetRenderTargets));
}

void GpuRecordingBackend::SetViewport(int32_t, int32_t, int32_t, int32_t) { Record(Stamp(GpuEventKind::SetViewport)); }

void GpuRecordingBackend::SetScissor(const GpuScissor& scissor) {
    scissor_ = scissor;
    Record(Stamp(GpuEventKind::SetScissor));
}

void GpuRecordingBackend::Clear(uint32_t flags, uint32_t argb, float, uint32_t) {
    GpuEvent event = Stamp(GpuEventKind::Clear);
    event.a = flags;
    event.b = argb;
    Record(event);
}

void GpuRecordingBackend::WriteBuffer(GpuBuffer* buffer, uint32_t offset, const void*, uint32_t bytes,
                                      bool discard) {
    GpuEvent event = Stamp(GpuEventKind::WriteBuffer);
    event.a = offset;
    event.b = bytes;
    event.discard = discard;
    // The buffer is dereferenced here, so it must not be null. The written bytes themselves are
    // not kept, only their offset and count.
    event.indexBuffer = GpuBufferKind_IsIndex(buffer->Kind());
    event.indexBits = IndexBits(buffer);
    Record(event);
}

void GpuRecordingBackend::DrawIndexed(GpuPrimitive primitive, GpuVertexLayout layout, GpuBuffer*,
                                      uint32_t vertexOffset, GpuBuffer* indices, uint32_t firstIndex,
                                      uint32_t indexCount) {
    GpuEvent event = Stamp(GpuEventKind::DrawIndexed);
    event.indexBits = IndexBits(indices);
    event.primitive = primitive;
    event.layout = layout;
    event.a = vertexOffset;
    event.b = firstIndex;
    event.c = indexCount;
    Record(event);
}

void GpuRecordingBackend::DrawUser(GpuPrimitive primitive, GpuVertexLayout layout, const void*,
                                   uint32_t vertexCount) {
    GpuEvent event = Stamp(GpuEventKind::DrawUser);
    event.primitive = primitive;
    event.layout = layout;
    // The vertex count goes in c, where DrawIndexed puts its index count, so one loop over Draws
    // can total both; a and b stay 0.
    event.c = vertexCount;
    Record(event);
}

void GpuRecordingBackend::CopySurface(GpuSurface*, GpuSurface*) { Record(Stamp(GpuEventKind::CopySurface)); }

void GpuRecordingBackend::Present(GpuSurface*) { Record(Stamp(GpuEventKind::Present)); }

// Clears the record but not the tracked state or the program ids, so a draw after this still
// reports the program, blend and texture set before it.
void GpuRecordingBackend::Forget() {
    events.clear();
    drawCalls = stateChanges = bufferWrites = 0;
}

int32_t GpuRecordingBackend::Count(GpuEventKind kind) const {
    int32_t count = 0;
    for (const GpuEvent& event : events) count += event.kind == kind;
    return count;
}

// Returns copies, which stay valid after Forget empties the list.
std::vector<GpuEvent> GpuRecordingBackend::Draws() const {
    std::vector<GpuEvent> draws;
    for (const GpuEvent& event : events)
        if (event.kind == GpuEventKind::DrawIndexed || event.kind == GpuEventKind::DrawUser) draws.push_back(event);
    return draws;
}
