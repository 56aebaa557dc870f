/*
 * Queues drawing commands by layer and plays them back later through the primitive batcher. A
 * command is taken from the list's pool, filled, then linked directly behind its layer's head; the
 * heads form one chain, so a walk from the first head meets the layers in rising order and, within
 * a layer, the newest command first. A flush draws the walk, then releases it, which returns
 * texture references and tells callbacks they are finished. The first head's drawn count bars a
 * second walk, so a list must be reset before it is filled for the next flush.
 */
#include "gfx/draw_list.h"

#include "gfx/dx_device.h"
#include "gfx/dx_effect.h"
#include "gfx/dx_prim.h"
#include "platform/gpu/gpu_objects.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace {
// One lock for every list: flushes and resets of the text-texture lists can
// run inside a callback of another flush, so it is re-entrant.
std::recursive_mutex& DrawListLock() {
    static std::recursive_mutex lock;
    return lock;
}

DxDrawList g_defaultList;
bool g_defaultBuilt = false;

bool g_scaleOn = false;
float g_scaleX = 0.0f;
float g_scaleY = 0.0f;

constexpr int32_t kVertexQuadLayer = 42;
constexpr int32_t kBarOutlineLayer = 1025;
constexpr int32_t kLineLayer = 100;

DxDrawList* ListOr(DxDrawList* list) { return list ? list : &g_defaultList; }
const DxDrawList* ListOr(const DxDrawList* list) { return list ? list : &g_defaultList; }

// LinkIntoHeads adds a texture reference by this test and DrawList_ReleaseWalk drops it by the
// same one. Changing a command's kind or texture after linking would unbalance the count.
bool HoldsTexture(uint8_t kind) { return kind >= 1 && kind <= 7; }

// The state block of a vertex command, wherever its kind keeps it.
DrawCmdState* StateOf(DxDrawCommand* command) {
    switch (command->kind) {
    case kDrawCmdQuad: return &command->quad.state;
    case kDrawCmdWorldQuad: return &command->worldQuad.state;
    case kDrawCmdLine: return &command->line.state;
    case kDrawCmdWorldLine: return &command->worldLine.state;
    default: return nullptr;
    }
}

void ScaleRect(int32_t& x, int32_t& y, int32_t& w, int32_t& h, int32_t scale) {
    if (!scale || !g_scaleOn) return;
    x = int32_t(float(x) * g_scaleX);
    w = int32_t(float(w) * g_scaleX);
    y = int32_t(float(y) * g_scaleY);
    h = int32_t(float(h) * g_scaleY);
}

// Needed for each use of a pooled command, which still holds its last contents: a stale linked
// flag would make linking refuse it. The blend mode, filter mode and effect tag are read here, so
// callers set them before taking the command, and later changes do not reach it.
void InitVertexCommand(DxDrawCommand* command, uint8_t kind) {
    command->kind = kind;
    command->next = nullptr;
    command->linked = false;
    DrawCmdState& state = *StateOf(command);
    state.texture = nullptr;
    state.blendMode = Dx_GetCurrentBlendMode();
    state.filterMode = Dx_GetCurrentFilterMode();
    state.effectTag = uint16_t(DxEffTag_CurrentIndex());
    state.reserved = 0;
}

// Writing a vertex also clears u and v, so DrawCmd_SetTexCoords has to come after it.
void SetScreenVertex(DxScreenVertex& v, float x, float y, float z, uint32_t diffuse, uint32_t specular) {
    v = {x, y, z, 1.0f, diffuse, specular, 0.0f, 0.0f};
}

// Corners in the order top-left, top-right, bottom-left, bottom-right.
void SetRectCorners(DxDrawCommand* command, int32_t x, int32_t y, int32_t w, int32_t h, const uint32_t diffuse[4],
                    uint32_t specular) {
    const float left = float(x), top = float(y), right = float(x + w), bottom = float(y + h);
    DxScreenVertex* v = command->quad.v;
    SetScreenVertex(v[0], left, top, 0.0f, diffuse[0], specular);
    SetScreenVertex(v[1], right, top, 0.0f, diffuse[1], specular);
    SetScreenVertex(v[2], left, bottom, 0.0f, diffuse[2], specular);
    SetScreenVertex(v[3], right, bottom, 0.0f, diffuse[3], specular);
}

void HandleVertices(DxDrawCommand* command) {
    const DxKindFormat format = DxPrim_KindFormat(command->kind);
    const DrawCmdState& state = *StateOf(command);
    DxBatchKey key;
    key.primitiveType = format.primitiveType;
    key.fvf = format.fvf;
    key.stride = format.stride;
    key.texture = state.texture;
    key.blendMode = state.blendMode;
    key.filterMode = state.filterMode;
    key.effectTag = state.effectTag;
    key.reserved = state.reserved;
    DxPrim_Prepare(key);
    switch (command->kind) {
    case kDrawCmdQuad: DxPrim_AddQuad(command->quad.v); break;
    case kDrawCmdWorldQuad: DxPrim_AddQuad(command->worldQuad.v); break;
    case kDrawCmdLine: DxPrim_AddLine(command->line.v); break;
    case kDrawCmdWorldLine: DxPrim_AddLine(command->worldLine.v); break;
    default: break;
    }
}

void HandleCommand(DxDrawCommand* command) {
    switch (command->kind) {
    case kDrawCmdQuad:
    case kDrawCmdWorldQuad:
    case kDrawCmdLine:
    case kDrawCmdWorldLine:
        HandleVertices(command);
        break;
    case kDrawCmdRenderState:
        // The vertices batched so far belong to the old state, so the batch is ended before the
        // state changes; the other state commands below do the same.
        DxPrim_EndBatch();
        DxDevice_SetRenderState(command->renderState.state, command->renderState.value);
        break;
    case kDrawCmdStageState:
        DxPrim_EndBatch();
        DxDevice_SetTextureStageState(command->stageState.stage, command->stageState.type, command->stageState.value);
        break;
    case kDrawCmdSamplerState:
        DxPrim_EndBatch();
        DxDevice_SetSamplerStateOn(command->stageState.stage, command->stageState.type, command->stageState.value);
        break;
    case kDrawCmdTransform:
        DxPrim_EndBatch();
        DxDevice_SetTransform(command->transform.state, command->transform.matrix);
        break;
    case kDrawCmdScissor:
        DxPrim_EndBatch();
        if (command->scissor.on)
            DxDevice_SetScissorRect(command->scissor.x, command->scissor.y, command->scissor.width,
                                    command->scissor.height);
        else
            DxDevice_LiftScissorRect();
        break;
    case kDrawCmdCallback: {
        DxPrim_EndBatch();
        if (!command->callback.function) break;
        // The argument 1 means draw; DrawList_ReleaseWalk calls the same function with 0.
        const int32_t result = command->callback.function(1, command->callback.userData);
        // Bit 0 of the answer asks for the batcher's state to be put back: 1 and 3 do, 0 and 2 do
        // not.
        if (result != 0 && (result & 1)) DxPrim_ReapplyState();
        break;
    }
    default:
        break;
    }
}

void SetDrawPresets() {
    Dx_ApplyBlendMode(1);
    DxPrim_SetFilterMode(2);
    DxDevice_ClearShaders();
}

// The flush after the lock: draws (when the device is usable) and releases.
int FlushHeads(DxDrawLayerHead* heads, int32_t count) {
    if (!heads || count <= 0) return 0;
    // With no usable device the commands are still released, so texture references and callback
    // data do not pile up, and the chain counts as drawn. The 0 tells DrawList_Flush to rewind the
    // pool.
    if (!DxDevice_Exists() || DxDevice_IsLost()) {
        DrawList_ReleaseWalk(heads);
        ++heads[0].drawn;
        return 0;
    }
    SetDrawPresets();
    // When the scene does not begin, drawn stays 0 and the commands stay linked; the answer is
    // still 1, and the next DrawList_ChainLayers releases them.
    if (DxDevice_BeginScene()) {
        // False for heads that were walked already. It is kept in a variable so that drawing and
        // releasing follow one decision, although callbacks run in between.
        const bool walk = heads[0].kind == kDrawCmdHead && heads[0].drawn == 0;
        if (walk) DrawList_DrawWalk(heads);
        DxDevice_EndScene();
        SetDrawPresets();
        if (walk) {
            // Comes after the walk has sent its last batch; earlier, it could free a texture still
            // waiting to be drawn.
            DrawList_ReleaseWalk(heads);
            ++heads[0].drawn;
        }
    }
    return 1;
}

int LinkIntoHeads(DxDrawLayerHead* heads, int32_t count, int32_t layer, DxDrawCommand* command) {
    if (!heads || !command || command->linked) return 0;
    if (layer < 0 || layer >= count) return 0;
    // The reference holds the texture from here to the release walk, so its owner may let go of it
    // after queuing. It is taken from the command as it stands, so the texture must be set before
    // linking.
    if (HoldsTexture(command->kind))
        if (GpuTexture* texture = StateOf(command) ? StateOf(command)->texture : nullptr) texture->AddRef();
    DxDrawLayerHead& head = heads[layer];
    // Pushing behind the head needs no search for the layer's end, and it turns the order round:
    // with A linked before B on one layer, the chain runs head, B, A, next head, so A is drawn
    // later and covers B.
    command->next = head.next;
    command->linked = true;
    head.next = command;
    return 1;
}

DxDrawCommand* TakeQuad(DxDrawList* list) {
    DxDrawCommand* command = DrawList_AllocCommand(list);
    if (command) DrawCmd_InitQuad(command);
    return command;
}

// The line is held as a start and an extent, the form ScaleRect takes; from 50 to 20 the extent is
// -30 and the end comes back to 20. The answer 1 says that a command was found, even if the layer
// then refused it; the other Add functions that ignore DrawList_LinkCommand's answer behave alike.
int QueueLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t startColour, uint32_t endColour,
              int32_t layer, int32_t scale) {
    DxDrawCommand* command = DrawList_AllocCommand(nullptr);
    if (!command) return 0;
    DrawCmd_InitLine(command);
    int32_t w = x2 - x1, h = y2 - y1;
    ScaleRect(x1, y1, w, h, scale);
    SetScreenVertex(command->line.v[0], float(x1), float(y1), 0.0f, startColour, 0);
    SetScreenVertex(command->line.v[1], float(x1 + w), float(y1 + h), 0.0f, endColour, 0);
    DrawList_LinkCommand(nullptr, layer, command);
    return 1;
}
}  // namespace

DxDrawList::~DxDrawList() {
    Release();
    DrawList_FreePool(this);
}

void DxDrawList::Release() {
    if (!pool.empty()) {
        // The reset comes first because its release walk still visits the layer heads and the
        // commands, which are freed on the next two lines.
        DrawList_Reset(this);
        delete[] layers;
        DrawList_FreePool(this);
    }
    layers = nullptr;
    layerCount = 0;
}

DxDrawList* DrawList_Default() { return &g_defaultList; }

void DrawList_InitDefault() {
    if (g_defaultBuilt) return;
    DrawList_Init(&g_defaultList, kDefaultDrawListLayers, kDefaultDrawListCommands);
    g_defaultBuilt = true;
}

void DrawList_FreeDefault() {
    DrawList_Free(&g_defaultList);
    g_defaultBuilt = false;
}

void DrawList_Init(DxDrawList* list, int32_t layerCount, int32_t commandCount) {
    list = ListOr(list);
    // A list that already has heads is left alone, whatever sizes are asked for.
    if (list->layers || layerCount <= 0) return;
    list->layers = new DxDrawLayerHead[size_t(layerCount)];
    list->layerCount = layerCount;
    DrawList_FreePool(list);
    list->pool.reserve(size_t(commandCount));
    for (int32_t i = 0; i < commandCount; ++i) list->pool.push_back(new DxDrawCommand);
    DrawList_Reset(list);
}

void DrawList_Reset(DxDrawList* list) {
    list = ListOr(list);
    std::lock_guard<std::recursive_mutex> lock(DrawListLock());
    // Has to run before the rewind: it releases commands that no flush has released, and must see
    // them before DrawList_AllocCommand hands them out again.
    if (list->layers) DrawList_ChainLayers(list->layers, list->layerCount);
    DrawList_RewindPool(list);
}

void DrawList_RewindPool(DxDrawList* list) { ListOr(list)->nextFree = 0; }

void DrawList_FreePool(DxDrawList* list) {
    list = ListOr(list);
    for (DxDrawCommand* command : list->pool) delete command;
    list->pool.clear();
    list->pool.shrink_to_fit();
    DrawList_RewindPool(list);
}

void DrawList_Free(DxDrawList* list) {
    list = ListOr(list);
    if (!list->pool.empty()) {
        DrawList_Reset(list);
        delete[] list->layers;
        // The layer count keeps its value; the null pointer is what makes DrawList_LinkCommand
        // refuse from here on.
        list->layers = nullptr;
        DrawList_FreePool(list);
    }
}

// The pool holds pointers, so growing it moves no command that is already linked. A failed
// allocation of a command ends the loop quietly, and DrawList_AllocCommand then checks whether
// anything was added.
void DrawList_ReservePool(DxDrawList* list, int32_t count) {
    list = ListOr(list);
    while (int32_t(list->pool.size()) < count) {
        DxDrawCommand* command = new (std::nothrow) DxDrawCommand;
        if (!command) return;
        list->pool.push_back(command);
    }
}

// Hands out commands in pool order by an index that goes back only with a rewind. The contents are
// from the last use, so a command has to be initialised before it is linked. With 1024 commands
// all taken, the pool grows to 2048 and index 1024 is given out; an empty pool grows to 1. Null
// when nothing could be added.
DxDrawCommand* DrawList_AllocCommand(DxDrawList* list) {
    list = ListOr(list);
    if (list->nextFree >= int32_t(list->pool.size())) {
        // The pool doubles, so a busy frame costs allocations only once.
        DrawList_ReservePool(list, std::max<int32_t>(1, int32_t(list->pool.size()) * 2));
        if (list->nextFree >= int32_t(list->pool.size())) return nullptr;
    }
    return list->pool[size_t(list->nextFree++)];
}

int DrawList_LinkCommand(DxDrawList* list, int32_t layer, DxDrawCommand* command) {
    list = ListOr(list);
    // Linking a command twice would overwrite its next pointer and break the chain it is in.
    if (!list->layers || !command || command->linked) return 0;
    // A layer the list does not have is refused: it would be written past the heads.
    if (layer < 0 || layer >= list->layerCount) {
        ++list->droppedCommands;
        return 0;
    }
    return LinkIntoHeads(list->layers, list->layerCount, layer, command);
}

int DrawList_LinkInto(DxDrawList* list, DxDrawCommand* command, int32_t layer) {
    return DrawList_LinkCommand(list, layer, command);
}

void DrawCmd_InitQuad(DxDrawCommand* command) { InitVertexCommand(command, kDrawCmdQuad); }
void DrawCmd_InitWorldQuad(DxDrawCommand* command) { InitVertexCommand(command, kDrawCmdWorldQuad); }
void DrawCmd_InitLine(DxDrawCommand* command) { InitVertexCommand(command, kDrawCmdLine); }
void DrawCmd_InitWorldLine(DxDrawCommand* command) { InitVertexCommand(command, kDrawCmdWorldLine); }

void DrawCmd_InitRenderState(DxDrawCommand* command) {
    command->kind = kDrawCmdRenderState;
    command->next = nullptr;
    command->linked = false;
    command->renderState = {0, 0};
}

void DrawCmd_InitCallback(DxDrawCommand* command) {
    command->kind = kDrawCmdCallback;
    command->next = nullptr;
    command->linked = false;
    command->callback = {nullptr, nullptr};
}

// Turns a source rectangle in texels into coordinates for the four corners and stores the texture.
// For a texture 256 wide with sx 8 and sw 8, left is 8.5 / 256 and right is 16 / 256. Without a
// texture the corners span 0 to 1 and the command's texture is cleared, so one set by hand has to
// come after this call.
void DrawCmd_SetTexCoords(DxDrawCommand* command, DxTexHandle texture, int32_t sx, int32_t sy, int32_t sw,
                          int32_t sh) {
    DxScreenVertex* v = command->quad.v;
    float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
    command->quad.state.texture = nullptr;
    if (texture) {
        const float width = float(DxTex_GetSurfaceWidth(texture));
        const float height = float(DxTex_GetSurfaceHeight(texture));
        // Only the top-left edges move in by half a texel.
        left = (float(sx) + 0.5f) / width;
        right = float(sx + sw) / width;
        top = (float(sy) + 0.5f) / height;
        bottom = float(sy + sh) / height;
        command->quad.state.texture = DxTex_GetTexture(texture);
    }
    v[0].u = left, v[0].v = top;
    v[1].u = right, v[1].v = top;
    v[2].u = left, v[2].v = bottom;
    v[3].u = right, v[3].v = bottom;
}

// Divides by w and keeps 1 / w as rhw: x 200 with w 2 becomes 100 with rhw 0.5. A w of 0 counts as
// 1 to avoid dividing by zero. Colours and texture coordinates are untouched.
void DrawCmd_ProjectVertices(DxDrawCommand* command, const DxVec4 points[4]) {
    for (int i = 0; i < 4; ++i) {
        const float w = points[i].w == 0.0f ? 1.0f : points[i].w;
        DxScreenVertex& v = command->quad.v[i];
        v.x = points[i].x / w;
        v.y = points[i].y / w;
        v.z = points[i].z / w;
        v.rhw = 1.0f / w;
    }
}

// The rhw fields must hold w on entry and leave holding 1 / w. The call is not repeatable: x 200
// with w 2 gives 100 and 0.5, and a second call would turn that back into 200 and 2.
void DxVec4_ProjectFour(DxDrawCommand* command) {
    for (DxScreenVertex& v : command->quad.v) {
        if (v.rhw == 0.0f) {
            v.rhw = 1.0f;
        } else if (v.rhw != 1.0f) {
            const float w = v.rhw;
            v.x /= w;
            v.y /= w;
            v.z /= w;
            v.rhw = 1.0f / w;
        }
    }
}

int DrawList_AddTexRect(DxDrawList* list, DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t diffuse, uint32_t specular,
                        int32_t layer, int32_t scale) {
    ScaleRect(x, y, w, h, scale);
    DrawDesc desc;
    desc.texture = texture;
    const float left = float(x), top = float(y), right = float(x + w), bottom = float(y + h);
    const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        desc.pos[i][0] = corners[i][0];
        desc.pos[i][1] = corners[i][1];
        desc.diffuse[i] = diffuse;
    }
    desc.srcX = sx, desc.srcY = sy, desc.srcW = sw, desc.srcH = sh;
    desc.specular = specular;
    desc.layer = layer;
    DrawList_AddDesc(list, desc);
    return 1;
}

int DrawList_AddTexRectTurned(DxDrawList* list, DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t diffuse, int32_t quarterTurns,
                              float du, float dv, int32_t layer, int32_t scale) {
    DxDrawCommand* command = TakeQuad(list);
    if (!command) return 0;
    ScaleRect(x, y, w, h, scale);
    const float corners[4][2] = {{float(x), float(y)}, {float(x + w), float(y)}, {float(x), float(y + h)},
                                 {float(x + w), float(y + h)}};
    for (int i = 0; i < 4; ++i) SetScreenVertex(command->quad.v[i], corners[i][0], corners[i][1], 0.0f, diffuse, 0);
    DrawCmd_SetTexCoords(command, texture, sx, sy, sw, sh);
    // Turning clockwise: each corner shows what the corner before it (going
    // round top-left, top-right, bottom-right, bottom-left) showed.
    constexpr int kRound[4] = {0, 1, 3, 2};
    float u[4], v[4];
    // Copied out first because the loop below overwrites the vertices it would be reading.
    for (int i = 0; i < 4; ++i) u[i] = command->quad.v[kRound[i]].u, v[i] = command->quad.v[kRound[i]].v;
    // Brings any count into 0 to 3, negative ones too: -1 % 4 is -1 in C++, which becomes 3.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    for (int i = 0; i < 4; ++i) {
        DxScreenVertex& corner = command->quad.v[kRound[i]];
        // For one turn the top-left corner, i = 0, takes index (0 - 1 + 4) % 4 = 3, the old
        // bottom-left, and the top-right takes the old top-left.
        corner.u = u[(i - turns + 4) % 4] + du;
        corner.v = v[(i - turns + 4) % 4] + dv;
    }
    DrawList_LinkCommand(list, layer, command);
    return 1;
}

int DrawList_AddDesc(DxDrawList* list, const DrawDesc& desc) {
    DxDrawCommand* command = TakeQuad(list);
    if (!command) return 0;
    for (int i = 0; i < 4; ++i)
        SetScreenVertex(command->quad.v[i], desc.pos[i][0], desc.pos[i][1], desc.pos[i][2], desc.diffuse[i],
                        desc.specular);
    DrawCmd_SetTexCoords(command, desc.texture, desc.srcX, desc.srcY, desc.srcW, desc.srcH);
    DrawList_LinkCommand(list, desc.layer, command);
    return 1;
}

int DrawList_AddColorRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t topLeft,
                          uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight, int32_t layer, int32_t scale) {
    DxDrawCommand* command = TakeQuad(list);
    if (!command) return 0;
    ScaleRect(x, y, w, h, scale);
    const uint32_t colours[4] = {topLeft, topRight, bottomLeft, bottomRight};
    SetRectCorners(command, x, y, w, h, colours, 0);
    DrawList_LinkCommand(list, layer, command);
    return 1;
}

int DrawList_AddSolidRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                          int32_t layer, int32_t scale) {
    return DrawList_AddColorRect(list, x, y, w, h, colour, colour, colour, colour, layer, scale);
}

// Trims the quad to the clip rectangle and takes the same number of texels off the source, which
// keeps the picture in place when source and target sizes are equal. With x 10, w 100 and clip
// edges 30 and 90, both cuts are 20, so the quad starts at 30, is 60 wide and reads from sx + 20.
int DrawList_AddTexRectClipped(DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                               int32_t sy, int32_t sw, int32_t sh, uint32_t colour, int32_t layer, int32_t clipLeft,
                               int32_t clipTop, int32_t clipRight, int32_t clipBottom) {
    const int32_t cutLeft = std::max(0, clipLeft - x);
    const int32_t cutRight = std::max(0, x + w - clipRight);
    const int32_t cutTop = std::max(0, clipTop - y);
    const int32_t cutBottom = std::max(0, y + h - clipBottom);
    const int32_t width = w - cutLeft - cutRight;
    const int32_t height = h - cutTop - cutBottom;
    // A negative size means the quad lies outside the clip, which counts as done: 1, with nothing
    // queued. One that just touches an edge comes out with size 0 and is still queued.
    if (width < 0 || height < 0) return 1;
    return DrawList_AddTexRect(nullptr, texture, x + cutLeft, y + cutTop, width, height, sx + cutLeft, sy + cutTop,
                               sw - cutLeft - cutRight, sh - cutTop - cutBottom, colour, 0, layer, 1);
}

int DrawList_AddTexRectUvAdjust(DxDrawList* list, DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t sx, int32_t sy, int32_t sw, int32_t sh, const float* adjust, uint32_t colour,
                                int32_t layer, int32_t scale) {
    DxDrawCommand* command = TakeQuad(list);
    if (!command) return 0;
    ScaleRect(x, y, w, h, scale);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    SetRectCorners(command, x, y, w, h, colours, 0);
    DrawCmd_SetTexCoords(command, texture, sx, sy, sw, sh);
    // The adjustments are in texture coordinates, not texels: the first two move the whole window,
    // the last two just its right and bottom edges. With 0.25 and 0.5 for u, the left edge goes up
    // by 0.25 and the right by 0.75.
    if (adjust) {
        DxScreenVertex* v = command->quad.v;
        v[0].u += adjust[0], v[2].u += adjust[0];
        v[1].u += adjust[0] + adjust[2], v[3].u += adjust[0] + adjust[2];
        v[0].v += adjust[1], v[1].v += adjust[1];
        v[2].v += adjust[1] + adjust[3], v[3].v += adjust[1] + adjust[3];
    }
    DrawList_LinkCommand(list, layer, command);
    return 1;
}

int DrawList_AddTexRectTransformed(DxTexHandle texture, const DxMatrix& matrix, int32_t w, int32_t h, float pivotX,
                                   float pivotY, int32_t sx, int32_t sw, int32_t sh, uint32_t colour, int32_t layer) {
    DxDrawCommand* command = TakeQuad(nullptr);
    if (!command) return 0;
    const DxMatrix transform =
        g_scaleOn ? DxMatrix_Multiply(matrix, DxMatrix_Scaling(g_scaleX, g_scaleY, 0.0f)) : matrix;
    // The corners are laid out around the pivot, so the matrix turns and scales about it: a width
    // of 100 with pivotX 50 runs from -50 to 50.
    const float right = float(w) - pivotX, bottom = float(h) - pivotY;
    const float corners[4][2] = {{-pivotX, -pivotY}, {right, -pivotY}, {-pivotX, bottom}, {right, bottom}};
    DxVec4 points[4];
    for (int i = 0; i < 4; ++i) points[i] = DxVec3_Transform({corners[i][0], corners[i][1], 0.0f}, transform);
    DrawCmd_ProjectVertices(command, points);
    for (DxScreenVertex& v : command->quad.v) {
        v.z = 0.0f;
        v.diffuse = colour;
        v.specular = 0;
    }
    DrawCmd_SetTexCoords(command, texture, sx, 0, sw, sh);
    DrawList_LinkCommand(nullptr, layer, command);
    return 1;
}

int DrawList_AddTexAtX(DxTexHandle texture, int32_t x, uint32_t colour, int32_t layer) {
    DxDrawCommand* command = TakeQuad(nullptr);
    if (!command) return 0;
    const int32_t w = DxTex_GetSurfaceWidth(texture), h = DxTex_GetSurfaceHeight(texture);
    const uint32_t colours[4] = {colour, colour, colour, colour};
    SetRectCorners(command, x, 0, w, h, colours, 0);
    // Called without a texture for its full 0 to 1 range, free of the half-texel shift; as that
    // clears the command's texture, the real one is set afterwards.
    DrawCmd_SetTexCoords(command, nullptr, 0, 0, 0, 0);
    command->quad.state.texture = DxTex_GetTexture(texture);
    DrawList_LinkCommand(nullptr, layer, command);
    return 1;
}

// Copies the vertices and the texture; blend mode, filter mode and effect tag are the ones current
// now, not those of the prepared command, which is not itself linked and can serve again.
int DrawList_AddQuad(DxDrawList* list, const DxDrawCommand& prepared, int32_t layer) {
    DxDrawCommand* command = TakeQuad(list);
    if (!command) return 0;
    for (int i = 0; i < 4; ++i) command->quad.v[i] = prepared.quad.v[i];
    command->quad.state.texture = prepared.quad.state.texture;
    DrawList_LinkCommand(list, layer, command);
    return 1;
}

int DrawList_AddWorldQuad(DxDrawList* list, const DxDrawCommand& prepared, int32_t layer) {
    DxDrawCommand* command = DrawList_AllocCommand(list);
    if (!command) return 0;
    DrawCmd_InitWorldQuad(command);
    for (int i = 0; i < 4; ++i) command->worldQuad.v[i] = prepared.worldQuad.v[i];
    command->worldQuad.state.texture = prepared.worldQuad.state.texture;
    DrawList_LinkCommand(list, layer, command);
    return 1;
}

// The caller has to fill the command and link it before the list is reset; a flush does not meet
// it otherwise. Null when the pool cannot grow.
DxDrawCommand* DrawList_NewQuad(DxDrawList* list) { return TakeQuad(list); }

DxDrawCommand* DrawList_NewWorldQuad(DxDrawList* list) {
    DxDrawCommand* command = DrawList_AllocCommand(list);
    if (command) DrawCmd_InitWorldQuad(command);
    return command;
}

int DrawList_AddVertexQuad(const DrawVertexInput* vertices, int32_t count) {
    if (!vertices || count < 4) return 0;
    DxDrawCommand* command = TakeQuad(nullptr);
    if (!command) return 0;
    for (int i = 0; i < 4; ++i) {
        const DrawVertexInput& in = vertices[i];
        command->quad.v[i] = {in.x, in.y, 0.0f, 1.0f, in.diffuse, in.specular, in.u, in.v};
    }
    DrawList_LinkCommand(nullptr, kVertexQuadLayer, command);
    return 1;
}

int DrawList_AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, int32_t, int32_t layer,
                     int32_t scale) {
    return QueueLine(x1, y1, x2, y2, colour, colour, layer, scale);
}

int DrawList_AddGradientLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t startColour,
                             uint32_t endColour, int32_t layer, int32_t scale) {
    return QueueLine(x1, y1, x2, y2, startColour, endColour, layer, scale);
}

// Four lines around the box from (139, 549) to (right, 556). The answers are joined with &, so 1
// means that each line got a command.
int DrawList_AddBarOutline(int32_t, int32_t right, uint32_t colour) {
    int result = QueueLine(139, 549, right, 549, colour, colour, kBarOutlineLayer, 1);
    result &= QueueLine(139, 549, 139, 556, colour, colour, kBarOutlineLayer, 1);
    result &= QueueLine(right, 549, right, 556, colour, colour, kBarOutlineLayer, 1);
    result &= QueueLine(139, 556, right, 556, colour, colour, kBarOutlineLayer, 1);
    return result;
}

// The state applies to what the walk meets after it: commands linked to the same layer before this
// call, then the higher layers, until something changes it again. With A linked, then this, then
// B, the walk runs B, the state, A.
int DrawList_AddAlphaTestState(DxDrawList* list, uint32_t value, int32_t layer) {
    DxDrawCommand* command = DrawList_AllocCommand(list);
    if (!command) return 0;
    DrawCmd_InitRenderState(command);
    command->renderState = {kDxRsAlphaTestEnable, value};
    DrawList_LinkCommand(list, layer, command);
    return 1;
}

int DrawList_AddCallback(DrawCallback function, void* userData, int32_t layer) {
    return DrawList_AddCallbackTo(nullptr, function, userData, layer);
}

// Once linked, the function is called with 1 when the walk reaches it and with 0 at the release,
// which also comes when the device was gone and nothing was drawn. So userData must stay valid
// until the call with 0.
int DrawList_AddCallbackTo(DxDrawList* list, DrawCallback function, void* userData, int32_t layer) {
    DxDrawCommand* command = DrawList_AllocCommand(list);
    if (!command) return 0;
    DrawCmd_InitCallback(command);
    command->callback = {function, userData};
    DrawList_LinkCommand(list, layer, command);
    return 1;
}

namespace {

// A layer is walked newest first, so to clip a group within one layer the lift is queued first,
// the group next and the scissor last. The answer is DrawList_LinkCommand's own, so a refused
// layer gives 0.
int QueueScissor(DxDrawList* list, int32_t x, int32_t y, int32_t width, int32_t height, bool on, int32_t layer) {
    DxDrawCommand* command = DrawList_AllocCommand(list);
    if (!command) return 0;
    command->kind = kDrawCmdScissor;
    command->next = nullptr;
    command->linked = false;
    command->scissor = {x, y, width, height, on};
    return DrawList_LinkCommand(list, layer, command);
}

}  // namespace

int DrawList_AddScissor(DxDrawList* list, int32_t x, int32_t y, int32_t width, int32_t height, int32_t layer) {
    return QueueScissor(list, x, y, width, height, true, layer);
}

int DrawList_AddScissorLift(DxDrawList* list, int32_t layer) { return QueueScissor(list, 0, 0, 0, 0, false, layer); }

// Reads the pool rather than the chain. A world command or a callback has no known screen extent,
// so it gives false with the bounds unwritten; without any vertices the answer is true with four
// zeros. A quad from x 10 to 20 gives 10 and 21, the right edge being exclusive.
bool DrawList_ScreenBounds(const DxDrawList* list, int32_t bounds[4]) {
    list = ListOr(list);
    float left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    const auto take = [&](const DxScreenVertex* v, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            // The first vertex seeds the extremes; starting from 0 would pull the origin into the
            // rectangle.
            if (!any) {
                left = right = v[i].x;
                top = bottom = v[i].y;
                any = true;
            }
            left = std::min(left, v[i].x);
            right = std::max(right, v[i].x);
            top = std::min(top, v[i].y);
            bottom = std::max(bottom, v[i].y);
        }
    };
    // Every command taken since the reset, linked or not: one the walk will
    // not meet only widens the rectangle.
    for (int32_t i = 0; i < list->nextFree; ++i) {
        const DxDrawCommand* command = list->pool[size_t(i)];
        switch (command->kind) {
        case kDrawCmdQuad: take(command->quad.v, 4); break;
        case kDrawCmdLine: take(command->line.v, 2); break;
        case kDrawCmdWorldQuad:
        case kDrawCmdWorldLine:
        case kDrawCmdCallback: return false;
        default: break;
        }
    }
    // A pixel is covered when its centre (on whole coordinates) lies inside.
    bounds[0] = any ? int32_t(std::floor(left)) : 0;
    bounds[1] = any ? int32_t(std::floor(top)) : 0;
    bounds[2] = any ? int32_t(std::ceil(right)) + 1 : 0;
    bounds[3] = any ? int32_t(std::ceil(bottom)) + 1 : 0;
    return true;
}

int DrawList_AddBlackScreen(int32_t layer) {
    return DrawList_AddSolidRect(nullptr, 0, 0, 1280, 720, 0xFF000000u, layer, 0);
}

int DrawList_AddTexRectUnscaled(DxDrawList* list, DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t diffuse, uint32_t specular,
                                int32_t layer) {
    return DrawList_AddTexRect(list, texture, x, y, w, h, sx, sy, sw, sh, diffuse, specular, layer, 0);
}

int DrawList_AddLineAt100(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    return QueueLine(x1, y1, x2, y2, colour, colour, kLineLayer, 0);
}

// After a flush that drew, the pool index stays where it is and the first head counts as drawn, so
// commands linked afterwards are not walked until DrawList_Reset. On 0 nothing was drawn and no
// command is needed any more, so the pool is rewound at once.
int DrawList_Flush(DxDrawList* list) {
    list = ListOr(list);
    std::lock_guard<std::recursive_mutex> lock(DrawListLock());
    if (!list->layers) {
        DrawList_RewindPool(list);
        return 0;
    }
    const int result = FlushHeads(list->layers, list->layerCount);
    if (result == 0) DrawList_RewindPool(list);
    return result;
}

void DrawList_DrawWalk(DxDrawLayerHead* first) {
    if (!first || first->drawn != 0) return;
    DxPrim_BeginWalk();
    bool scissored = false;
    for (DrawNode* node = first; node; node = node->next) {
        if (node->kind == kDrawCmdHead) continue;
        scissored = scissored || node->kind == kDrawCmdScissor;
        HandleCommand(static_cast<DxDrawCommand*>(node));
    }
    // Sends the last batch, which no later command would push out.
    DxPrim_FlushBatch();
    // A scissor rectangle left on would also clip what is drawn after this list.
    if (scissored) DxDevice_LiftScissorRect();
}

// Neither unlinks the commands nor changes drawn: the caller has to mark the head or rebuild the
// chain, or a second call would release the textures again.
void DrawList_ReleaseWalk(DxDrawLayerHead* first) {
    if (!first || first->drawn != 0) return;
    for (DrawNode* node = first; node; node = node->next) {
        if (node->kind == kDrawCmdHead) continue;
        DxDrawCommand* command = static_cast<DxDrawCommand*>(node);
        if (HoldsTexture(command->kind)) {
            DrawCmdState* state = StateOf(command);
            if (state && state->texture) state->texture->Release();
        } else if (command->kind == kDrawCmdCallback && command->callback.function) {
            command->callback.function(0, command->callback.userData);
        }
    }
}

// Goes round the lists and draws at once, untextured; of the command's state just the blend mode
// is used.
void DrawCmd_DrawWorldLineNow(const DxDrawCommand* command) {
    if (!command) return;
    DxDevice_SetTexture(nullptr);
    DxPrim_SetBlendMode(command->worldLine.state.blendMode);
    DxDevice_SetFVF(kDxFvfWorld);
    DxDevice_DrawUser(kDxPtLineList, kDxFvfWorld, command->worldLine.v, 1);
}

// For heads held outside a DxDrawList: it neither takes the lock nor rewinds a pool, so both are
// left to the caller.
int DrawList_FlushChain(DxDrawLayerHead* heads, int32_t count) { return FlushHeads(heads, count); }

int DrawList_LinkIntoChain(DxDrawLayerHead* heads, int32_t count, int32_t layer, DxDrawCommand* command) {
    return LinkIntoHeads(heads, count, layer, command);
}

void DrawList_ChainLayers(DxDrawLayerHead* heads, int32_t count) {
    if (!heads || count <= 0) return;
    // Commands of a chain that was not drawn still hold references, so they are released before
    // the links to them are overwritten; a chain marked as drawn is passed over.
    DrawList_ReleaseWalk(heads);
    for (int32_t i = 0; i < count; ++i) {
        heads[i].kind = kDrawCmdHead;
        // Three heads become 0, 1, 2, null, and a command later linked to layer 1 lands between
        // heads 1 and 2.
        heads[i].next = i + 1 < count ? &heads[i + 1] : nullptr;
    }
    // Cleared last, since the release above depends on the old value.
    heads[0].drawn = 0;
}

void DrawList_SetScreenScale(float x, float y) {
    g_scaleX = x;
    g_scaleY = y;
    g_scaleOn = false;
}

void DrawList_ScreenScaleOff() {
    g_scaleOn = false;
    g_scaleX = 0.0f;
    g_scaleY = 0.0f;
}
