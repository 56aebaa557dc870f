// The primitive batcher and the drawing modes every queued command carries.
//
// The batcher collects consecutive primitives that share one state (the batch
// key: primitive type, vertex format, texture, blend mode, filter mode, effect
// tag) in one vertex and one index buffer, written as rings, and draws each
// batch with one indexed draw, setting only the states that changed. World
// quads whose effect tags differ only in the quad's world matrix share a
// batch too (up to kDxPlacedQuadMax places, a place being a run of
// consecutive quads under one tag): the batch is drawn through the effect's
// placed passes, each place with its own matrix.
#pragma once
#include <cstdint>
#include <vector>

class GpuBuffer;
class GpuTexture;

// Current modes: stamped on every queued command (1 after the default states).
uint8_t Dx_SetCurrentBlendMode(uint8_t mode);
uint8_t Dx_GetCurrentBlendMode();
uint8_t Dx_SetCurrentFilterMode(uint8_t mode);
uint8_t Dx_GetCurrentFilterMode();

// Sets a blend preset on the device now (outside 1-8: the opaque copy row).
void Dx_ApplyBlendMode(int32_t mode);
void Dx_ApplyLinearFilter();
// The batcher's forms: a blend mode outside 1-8 changes nothing; filter mode
// 15 leaves the sampler alone.
void DxPrim_SetBlendMode(int32_t mode);
void DxPrim_SetFilterMode(int32_t mode);

// Vertex format, primitive type and stride by draw-command kind.
struct DxKindFormat {
    uint32_t fvf;
    int32_t primitiveType;
    int32_t stride;
};
DxKindFormat DxPrim_KindFormat(uint8_t kind);

struct DxBatchKey {
    int32_t primitiveType = 0;
    uint32_t fvf = 0;
    int32_t stride = 0;
    GpuTexture* texture = nullptr;
    uint8_t blendMode = 0;
    uint8_t filterMode = 0;
    uint16_t effectTag = 0;
    uint16_t reserved = 0;
    bool operator==(const DxBatchKey&) const = default;
};

struct DxPrimBuffers {
    GpuBuffer* vertexBuffer = nullptr;
    GpuBuffer* indexBuffer = nullptr;
    uint32_t vertexBufferSize = 704000;
    uint32_t vertexStart = 0;
    uint32_t vertexPosition = 0;
    uint32_t indexBufferSize = 73726;
    uint32_t indexStart = 0;
    uint32_t indexPosition = 0;
    uint32_t primitiveCount = 0;
    uint32_t indexCount = 0;
    uint32_t vertexCount = 0;
    int32_t stride = 88;
    // Memory copies of both rings: appends land here, each batch goes to the
    // device in one write when it is drawn.
    std::vector<uint8_t> vertexBytes;
    std::vector<uint8_t> indexBytes;
};

class CPrimList {
public:
    CPrimList();
    virtual ~CPrimList();
    DxPrimBuffers buffers;
    DxBatchKey batch;
    DxBatchKey pending;
    DxBatchKey applied;
    // The batch's places: the effect tag of each run of consecutive quads
    // under one tag and the number of its first quad, in order; the quads of
    // the batch, and whether the places' tags differ (a placed batch).
    std::vector<uint16_t> placeTags;
    std::vector<int32_t> placeFirstQuads;
    uint32_t quadCount = 0;
    bool placedQuads = false;
};

// The process's batcher (null without a device).
CPrimList* DxPrim_Get();
void DxPrim_Create();
void DxPrim_Destroy();
void DxPrim_ReleaseBuffers();
void DxPrim_CreateBuffers();

void DxPrim_BeginWalk();
void DxPrim_BeginBatch();
void DxPrim_SetPendingKey(const DxBatchKey& key);
// Ends the batch being collected: clears its key and flushes it, so a state
// change lands between the draws before and after it.
void DxPrim_EndBatch();
// Sets the pending key and flushes when the buffers lack room for ten more
// vertices and six indices or the key differs from the batch's.
void DxPrim_Prepare(const DxBatchKey& key);
void DxPrim_Append(const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                   uint32_t primitiveCount);
void DxPrim_AddQuad(const void* vertices);
void DxPrim_AddTriangle(const void* vertices);
void DxPrim_AddLine(const void* vertices);
void DxPrim_FlushBatch();
// Sets the applied vertex format, blend, filter and stage-0 texture on the
// device again (after a callback that may have changed them).
void DxPrim_ReapplyState();

// The per-frame temporary table: nothing in the game fills it.
void Dx_FreeFrameTemps();
