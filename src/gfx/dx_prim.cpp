/*
 * Gathers primitives into batches that share one key and draws each batch with one indexed call,
 * or one per effect pass. DxPrim_Prepare comes before the vertices: it flushes when the key
 * changes or room runs short. The add calls then write into byte arrays that mirror two device
 * ring buffers. A flush sends the changed state, uploads the batch's bytes, draws, and opens the
 * next batch from the pending key. DxPrim_BeginWalk starts a run of batches and DxPrim_EndBatch
 * draws the last one. Quads that differ only in effect tag may share a batch, each tag run keeping
 * its own world matrix.
 */
#include "gfx/dx_prim.h"

#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "platform/gpu/gpu_backend.h"

#include <cstring>

namespace {
// Plain stored values: setting them sends nothing to the device, and batches are drawn by the
// modes in their key.
uint8_t g_currentBlend = 1;
uint8_t g_currentFilter = 1;
CPrimList* g_prim = nullptr;

// The room DxPrim_Prepare insists on before accepting more into a batch. Twelve index bytes are
// the six 16-bit indices of one quad; ten vertices are more than the four it needs.
constexpr uint32_t kRoomVertices = 10;
constexpr uint32_t kRoomIndexBytes = 12;
// Put in the key by DxPrim_BeginWalk so that the first real key differs from it and starts a
// batch.
constexpr int32_t kNoPrimitive = 0x7FFFFFFF;

struct BlendRow {
    uint32_t op, src, dest, srcAlpha, destAlpha;
};

// Modes 1-8: normal, additive, subtractive, inverting, opaque copy, erase
// alpha, write alpha only, clear to zero.
constexpr BlendRow kBlendRows[8] = {
    {kDxBlendOpAdd, kDxBlendSrcAlpha, kDxBlendInvSrcAlpha, kDxBlendSrcAlpha, kDxBlendOne},
    {kDxBlendOpAdd, kDxBlendSrcAlpha, kDxBlendOne, kDxBlendSrcAlpha, kDxBlendOne},
    {kDxBlendOpRevSubtract, kDxBlendSrcAlpha, kDxBlendOne, kDxBlendSrcAlpha, kDxBlendOne},
    {kDxBlendOpAdd, kDxBlendInvDestColor, kDxBlendZero, kDxBlendSrcAlpha, kDxBlendOne},
    {kDxBlendOpAdd, kDxBlendOne, kDxBlendZero, kDxBlendOne, kDxBlendZero},
    {kDxBlendOpAdd, kDxBlendZero, kDxBlendOne, kDxBlendZero, kDxBlendInvSrcAlpha},
    {kDxBlendOpAdd, kDxBlendZero, kDxBlendOne, kDxBlendOne, kDxBlendZero},
    {kDxBlendOpAdd, kDxBlendZero, kDxBlendZero, kDxBlendZero, kDxBlendZero},
};
constexpr int32_t kOpaqueCopy = 5;

void SetBlendRow(const BlendRow& row) {
    DxDevice_SetRenderState(kDxRsBlendOp, row.op);
    DxDevice_SetRenderState(kDxRsAlphaBlendEnable, 1);
    DxDevice_SetRenderState(kDxRsSrcBlend, row.src);
    DxDevice_SetRenderState(kDxRsDestBlend, row.dest);
    DxDevice_SetRenderState(kDxRsSeparateAlphaBlendEnable, 1);
    DxDevice_SetRenderState(kDxRsSrcBlendAlpha, row.srcAlpha);
    DxDevice_SetRenderState(kDxRsDestBlendAlpha, row.destAlpha);
    // Alpha is added in every mode, even where colour is subtracted. In mode 1 a source alpha of
    // 0.5 over a target alpha of 0 leaves 0.5 x 0.5 + 0 = 0.25.
    DxDevice_SetRenderState(kDxRsBlendOpAlpha, kDxBlendOpAdd);
}

void SetFilter(uint32_t filter) {
    DxDevice_SetSamplerState(kDxSampMinFilter, filter);
    DxDevice_SetSamplerState(kDxSampMagFilter, filter);
}

void Draw(const CPrimList& list) {
    const DxPrimBuffers& b = list.buffers;
    // The vertex start goes down in bytes but the index start in 16-bit indices, so byte 24
    // becomes index 12. Indices count from the batch's own first vertex.
    DxDevice_DrawIndexed(list.batch.primitiveType, list.batch.fvf, b.vertexBuffer, b.vertexStart, b.indexBuffer,
                         b.indexStart / 2, b.primitiveCount);
}

// Sends the batch's part of both rings to the device; a batch at the start
// of a ring lets the device drop what the ring held.
void UploadBatch(CPrimList& list) {
    DxPrimBuffers& b = list.buffers;
    GpuBackend* gpu = Gpu();
    if (!gpu || !b.vertexBuffer || !b.indexBuffer) return;
    // Only the bytes from start to position are sent, because earlier batches went up with their
    // own flush.
    if (b.vertexPosition > b.vertexStart)
        gpu->WriteBuffer(b.vertexBuffer, b.vertexStart, b.vertexBytes.data() + b.vertexStart,
                         b.vertexPosition - b.vertexStart, b.vertexStart == 0);
    if (b.indexPosition > b.indexStart)
        gpu->WriteBuffer(b.indexBuffer, b.indexStart, b.indexBytes.data() + b.indexStart,
                         b.indexPosition - b.indexStart, b.indexStart == 0);
}

void ResetBuffers(CPrimList& list) {
    DxPrimBuffers& b = list.buffers;
    // Creates only the buffers that are absent, so it serves both a new list and one whose device
    // buffers were released. Rewinding the positions discards whatever had been gathered but not
    // drawn.
    if (!b.vertexBuffer) b.vertexBuffer = GpuBuffer::Create(GpuBufferKind::Vertex, b.vertexBufferSize);
    if (!b.indexBuffer) b.indexBuffer = GpuBuffer::Create(GpuBufferKind::Index, b.indexBufferSize);
    b.vertexStart = b.vertexPosition = 0;
    b.indexStart = b.indexPosition = 0;
    b.primitiveCount = b.indexCount = b.vertexCount = 0;
}

// Sends only what differs from the previous batch's key. This relies on the device still holding
// that key's state; code that changes the state in between needs DxPrim_ReapplyState afterwards.
void ApplyKeyChanges(CPrimList& list) {
    const DxBatchKey& key = list.batch;
    DxBatchKey& applied = list.applied;
    if (key.fvf != applied.fvf) DxDevice_SetFVF(key.fvf);
    if (key.blendMode != applied.blendMode) DxPrim_SetBlendMode(key.blendMode);
    if (key.filterMode != applied.filterMode) DxPrim_SetFilterMode(key.filterMode);
    if (key.texture != applied.texture) DxDevice_SetTexture(key.texture);
}

// A batch whose quads carry more than one effect tag (all alike but for
// their world matrices).
bool IsPlaced(const CPrimList& list) { return list.placedQuads; }

// Whether a quad of the key starts a place of its own: its tag is not the
// last place's.
bool StartsPlace(const CPrimList& list, const DxBatchKey& key) {
    // Only the last place is compared, so quads tagged A, B, A take three places. Each place is
    // thus one unbroken run of quads, and drawing order is kept.
    return list.placeTags.empty() || list.placeTags.back() != key.effectTag;
}

// Whether a quad of the key may join the batch as a placed quad.
bool JoinsPlaced(const CPrimList& list, const DxBatchKey& key) {
    const DxBatchKey& batch = list.batch;
    if (key.effectTag == 0 || batch.effectTag == 0 || key.primitiveType != kDxPtTriangleList ||
        key.fvf != kDxFvfWorld)
        return false;
    // Borrowing the batch's tag makes the comparison below cover everything but the tag.
    DxBatchKey same = key;
    same.effectTag = batch.effectTag;
    const size_t places = list.placeTags.size();
    // Four vertices per quad proves that the batch holds nothing else: two quads and a triangle
    // give 11 vertices against 8. The placed passes find their quads by number, so a mixed batch
    // cannot be extended this way.
    if (!(same == batch) || places == 0 || list.buffers.vertexCount != 4 * list.quadCount) return false;
    // A further quad of the last place joined with it.
    if (!StartsPlace(list, key)) return true;
    // The new tag is checked against the tag the batch started with, not against that of the last
    // place.
    return places < size_t(kDxPlacedQuadMax) && DxEffTag_JoinsPlaced(batch.effectTag, key.effectTag);
}

// Draws the batch through its effect tag, once per pass; a placed batch
// through the placed passes with each place's world matrix.
void DrawWithTag(CPrimList& list) {
    const bool placed = IsPlaced(list);
    // Both arrays have room for kDxPlacedQuadMax places; DxPrim_Prepare ends the batch before
    // placeTags can outgrow them.
    DxMatrix worlds[kDxPlacedQuadMax];
    int32_t bandRows[kDxPlacedQuadMax] = {};
    if (placed)
        for (size_t i = 0; i < list.placeTags.size(); ++i) {
            DxEffTag_GetWorld(list.placeTags[i], &worlds[i]);
            bandRows[i] = DxEffTag_GetBandRow(list.placeTags[i]);
        }
    CDxEffTag* tag = DxEffTag_Apply(list.batch.effectTag);
    // When the tag cannot be applied the primitives are still drawn, without an effect. Clearing
    // the batch's tag also means the next batch records 0 as the tag last applied.
    if (!tag) {
        list.batch.effectTag = 0;
        if (list.buffers.primitiveCount) Draw(list);
        return;
    }
    // An empty batch has still applied its tag above, but it runs no technique.
    if (!list.buffers.primitiveCount) {
        list.batch.effectTag = 0;
        return;
    }
    DxEffectHolder* holder = tag->holder;
    DxEffect_SetTechnique(holder, tag->technique);
    const int32_t passes = DxEffect_Begin(holder);
    DxEffect_CommitChanges(holder);
    // Every pass draws the same vertices and indices again; they were uploaded once, before this
    // call.
    for (int32_t pass = 0; pass < passes; ++pass) {
        if (placed)
            DxEffect_BeginPlacedPass(holder, pass, worlds, bandRows, list.placeFirstQuads.data(),
                                     int32_t(list.placeTags.size()));
        else
            DxEffect_BeginPass(holder, pass);
        Draw(list);
        DxEffect_EndPass(holder);
    }
    DxEffect_End(holder);
    // The effect keeps the values the last quad's tag set, as when each
    // quad was drawn on its own.
    if (placed) DxEffTag_Apply(list.placeTags.back());
}
}  // namespace

// Answers the previous mode so that a caller can put it back afterwards.
uint8_t Dx_SetCurrentBlendMode(uint8_t mode) {
    const uint8_t previous = g_currentBlend;
    g_currentBlend = mode;
    return previous;
}
uint8_t Dx_GetCurrentBlendMode() { return g_currentBlend; }

uint8_t Dx_SetCurrentFilterMode(uint8_t mode) {
    const uint8_t previous = g_currentFilter;
    g_currentFilter = mode;
    return previous;
}
uint8_t Dx_GetCurrentFilterMode() { return g_currentFilter; }

// An unknown mode falls back to opaque copy here, whereas DxPrim_SetBlendMode ignores it. Mode 9,
// for example, uses the fifth row.
void Dx_ApplyBlendMode(int32_t mode) { SetBlendRow(kBlendRows[(mode >= 1 && mode <= 8 ? mode : kOpaqueCopy) - 1]); }

void Dx_ApplyLinearFilter() { SetFilter(kDxTexfLinear); }

void DxPrim_SetBlendMode(int32_t mode) {
    // Modes outside the table leave the device as it is, among them the 0xFF that DxPrim_BeginWalk
    // puts in its key.
    if (mode >= 1 && mode <= 8) SetBlendRow(kBlendRows[mode - 1]);
}

void DxPrim_SetFilterMode(int32_t mode) {
    switch (mode) {
    // Mode 15 keeps whatever filter is set. Values not listed, including 1 and 0xFF, end in point
    // sampling.
    case 15: return;
    case 2: SetFilter(kDxTexfLinear); return;
    case 3: SetFilter(kDxTexfAnisotropic); return;
    case 4: SetFilter(kDxTexfPyramidalQuad); return;
    case 5: SetFilter(kDxTexfGaussianQuad); return;
    default: SetFilter(kDxTexfPoint); return;
    }
}

// Kinds 5 to 7 repeat the formats of 1 to 3, so a caller that must tell them apart has to keep the
// kind itself. Kinds 8 and 9 are the line versions of 1 and 2.
DxKindFormat DxPrim_KindFormat(uint8_t kind) {
    switch (kind) {
    case 0: return {0, kDxPtPointList, 0};
    case 1: return {kDxFvfScreen, kDxPtTriangleList, 32};
    case 2: return {kDxFvfWorld, kDxPtTriangleList, 28};
    case 3: return {kDxFvfNormal, kDxPtTriangleList, 32};
    case 4: return {kDxFvfScreenTex8, kDxPtTriangleList, 88};
    case 5: return {kDxFvfScreen, kDxPtTriangleList, 32};
    case 6: return {kDxFvfWorld, kDxPtTriangleList, 28};
    case 7: return {kDxFvfNormal, kDxPtTriangleList, 32};
    case 8: return {kDxFvfScreen, kDxPtLineList, 32};
    case 9: return {kDxFvfWorld, kDxPtLineList, 28};
    default: return {0, kDxPtPointList, 32};
    }
}

CPrimList::CPrimList() {
    // Both arrays get their full size at once, so DxPrim_Append can write at any ring offset
    // without growing them.
    buffers.vertexBytes.assign(buffers.vertexBufferSize, 0);
    buffers.indexBytes.assign(buffers.indexBufferSize, 0);
    ResetBuffers(*this);
}

CPrimList::~CPrimList() {
    if (buffers.vertexBuffer) buffers.vertexBuffer->Release();
    if (buffers.indexBuffer) buffers.indexBuffer->Release();
}

CPrimList* DxPrim_Get() { return g_prim; }

void DxPrim_Create() {
    delete g_prim;
    g_prim = new CPrimList;
}

void DxPrim_Destroy() {
    delete g_prim;
    g_prim = nullptr;
}

// Lets go of the device's buffers only; the list, its keys and its byte arrays live on.
// DxPrim_CreateBuffers makes new buffers and starts both rings over.
void DxPrim_ReleaseBuffers() {
    if (!g_prim) return;
    DxPrimBuffers& b = g_prim->buffers;
    if (b.vertexBuffer) b.vertexBuffer->Release();
    if (b.indexBuffer) b.indexBuffer->Release();
    b.vertexBuffer = nullptr;
    b.indexBuffer = nullptr;
}

void DxPrim_CreateBuffers() {
    if (g_prim) ResetBuffers(*g_prim);
}

void DxPrim_BeginBatch() {
    if (!g_prim) return;
    CPrimList& list = *g_prim;
    // The finished batch's key has to be saved before the pending one replaces it, or the next
    // flush would find no differences to send.
    list.applied = list.batch;
    list.batch = list.pending;
    DxPrimBuffers& b = list.buffers;
    // The new batch starts where the last one ended, so batches lie one after another in the rings
    // until one is rewound.
    b.vertexStart = b.vertexPosition;
    b.indexStart = b.indexPosition;
    b.primitiveCount = b.indexCount = b.vertexCount = 0;
    b.stride = list.batch.stride;
    list.placeTags.clear();
    list.placeFirstQuads.clear();
    list.quadCount = 0;
    list.placedQuads = false;
}

void DxPrim_BeginWalk() {
    if (!g_prim) return;
    // Primitives gathered but not yet flushed are dropped here, not drawn.
    DxPrim_BeginBatch();
    CPrimList& list = *g_prim;
    DxBatchKey none;
    none.primitiveType = kNoPrimitive;
    // No mode in the tables has this value, so the first real batch sends its blend and filter
    // modes whatever the device held.
    none.blendMode = 0xFF;
    none.filterMode = 0xFF;
    list.batch = none;
    list.applied = none;
    list.pending = none;
    // A stride of 0 makes the first flush skip drawing and only open the batch for the first real
    // key.
    list.buffers.stride = 0;
    DxDevice_SetTexture(nullptr);
}

// Nothing is flushed here: the key takes effect when the next batch begins, though DxPrim_AddQuad
// already reads its effect tag.
void DxPrim_SetPendingKey(const DxBatchKey& key) {
    if (g_prim) g_prim->pending = key;
}

void DxPrim_EndBatch() {
    if (!g_prim) return;
    // Reset before the flush, because the flush takes the next batch's key from it.
    g_prim->pending = DxBatchKey{};
    DxPrim_FlushBatch();
}

void DxPrim_Prepare(const DxBatchKey& key) {
    if (!g_prim) return;
    CPrimList& list = *g_prim;
    DxPrimBuffers& b = list.buffers;
    // Set before any flush below, since the flush opens the new batch, stride included, from this
    // key.
    list.pending = key;
    // At a stride of 32 this asks for 320 bytes. The test is >=, so a batch stops short of filling
    // the ring to its last byte.
    const bool noVertexRoom = b.vertexPosition + kRoomVertices * uint32_t(key.stride) >= b.vertexBufferSize;
    const bool noIndexRoom = b.indexPosition + kRoomIndexBytes >= b.indexBufferSize;
    // A placed batch ends when its array of matrices is full and the quad
    // needs a place of its own.
    const bool placedFull =
        IsPlaced(list) && list.placeTags.size() >= size_t(kDxPlacedQuadMax) && StartsPlace(list, key);
    // The separate test for a full batch matters when the key equals the batch's own. With batch
    // tag A and last place B, a quad of A matches list.batch and yet needs a new place.
    if (!noVertexRoom && !noIndexRoom && !placedFull && (key == list.batch || JoinsPlaced(list, key))) return;
    // The batch so far is drawn first, then a full ring restarts at its
    // beginning under the new batch.
    DxPrim_FlushBatch();
    // Rewound only after the flush, which still uploads and draws from the old offsets. A start of
    // 0 also tells UploadBatch that the device may drop the old contents.
    if (noVertexRoom) b.vertexPosition = b.vertexStart = 0;
    if (noIndexRoom) b.indexPosition = b.indexStart = 0;
}

void DxPrim_Append(const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                   uint32_t primitiveCount) {
    if (!g_prim) return;
    DxPrimBuffers& b = g_prim->buffers;
    // Sizes follow the current batch's stride, so the vertices must have the layout of the key
    // last given to DxPrim_Prepare.
    const uint32_t vertexBytes = uint32_t(b.stride) * vertexCount;
    const uint32_t indexBytes = 2 * indexCount;
    if (b.vertexPosition + vertexBytes >= b.vertexBufferSize || b.indexPosition + indexBytes >= b.indexBufferSize) {
        // Never inside a batch that has primitives: they would be split
        // across the ring's end.
        if (b.primitiveCount) DxPrim_FlushBatch();
        if (b.vertexPosition + vertexBytes >= b.vertexBufferSize) b.vertexPosition = b.vertexStart = 0;
        if (b.indexPosition + indexBytes >= b.indexBufferSize) b.indexPosition = b.indexStart = 0;
    }
    std::memcpy(b.vertexBytes.data() + b.vertexPosition, vertices, vertexBytes);
    uint16_t* out = reinterpret_cast<uint16_t*>(b.indexBytes.data() + b.indexPosition);
    // Shifts the indices past the vertices already in the batch: for a second quad, 0 1 2 3 2 1
    // becomes 4 5 6 7 6 5.
    for (uint32_t i = 0; i < indexCount; ++i) out[i] = uint16_t(b.vertexCount + indices[i]);
    b.vertexCount += vertexCount;
    b.indexCount += indexCount;
    b.vertexPosition += vertexBytes;
    b.primitiveCount += primitiveCount;
    b.indexPosition += indexBytes;
}

void DxPrim_AddQuad(const void* vertices) {
    // Two triangles share the edge between vertices 1 and 2, so vertices 0 and 3 must be opposite
    // corners.
    static constexpr uint16_t kQuad[6] = {0, 1, 2, 3, 2, 1};
    DxPrim_Append(vertices, 4, kQuad, 6, 2);
    if (!g_prim) return;
    CPrimList& list = *g_prim;
    // Done after the append, because a flush inside it clears the place lists. Quads tagged A, A,
    // B give the tags A, B with first quads 0 and 2.
    if (StartsPlace(list, list.pending)) {
        list.placeTags.push_back(list.pending.effectTag);
        list.placeFirstQuads.push_back(int32_t(list.quadCount));
    }
    ++list.quadCount;
    // One tag other than the batch's own switches the whole batch to the placed passes.
    if (list.pending.effectTag != list.batch.effectTag) list.placedQuads = true;
}

// A placed batch holds quads only: other primitives start a batch of their own.
void DxPrim_AddTriangle(const void* vertices) {
    static constexpr uint16_t kTriangle[3] = {0, 1, 2};
    // The flush opens a batch under the pending key, so the triangle is drawn with its own tag and
    // not that of the earlier quads.
    if (g_prim && IsPlaced(*g_prim)) DxPrim_FlushBatch();
    DxPrim_Append(vertices, 3, kTriangle, 3, 1);
}

void DxPrim_AddLine(const void* vertices) {
    static constexpr uint16_t kLine[2] = {0, 1};
    if (g_prim && IsPlaced(*g_prim)) DxPrim_FlushBatch();
    DxPrim_Append(vertices, 2, kLine, 2, 1);
}

void DxPrim_FlushBatch() {
    if (!g_prim) return;
    CPrimList& list = *g_prim;
    // A stride of 0 marks a batch that never had a vertex format, so no state is sent and nothing
    // is drawn for it.
    if (list.buffers.stride != 0) {
        // State and bytes must both reach the device before the draw that uses them.
        ApplyKeyChanges(list);
        UploadBatch(list);
        if (list.batch.effectTag != 0) DrawWithTag(list);
        else if (list.buffers.primitiveCount) Draw(list);
    }
    DxPrim_BeginBatch();
}

// For use after other code has changed the device's state. It sends all four settings without
// comparing, from the key of the batch before the current one; ApplyKeyChanges takes that same key
// as its baseline.
void DxPrim_ReapplyState() {
    if (!g_prim) return;
    const DxBatchKey& applied = g_prim->applied;
    DxDevice_SetFVF(applied.fvf);
    DxPrim_SetBlendMode(applied.blendMode);
    DxPrim_SetFilterMode(applied.filterMode);
    DxDevice_SetTexture(applied.texture);
}

void Dx_FreeFrameTemps() {}
