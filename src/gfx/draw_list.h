// The 2D draw list: screens queue quads, lines, state changes and callbacks
// into numbered layers while they update; once a frame the list is flushed
// (layers from the lowest number up, each command through the handler of its
// kind into the primitive batcher) and then reset to empty.
//
// Inside one layer the walk meets the newest command first, so a command
// queued later lies underneath the earlier ones; a higher layer lies on top.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/dx_math.h"
#include "gfx/dx_texture.h"

class GpuTexture;

struct DxScreenVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    uint32_t specular;
    float u, v;
};
static_assert(sizeof(DxScreenVertex) == 32);

struct DxWorldVertex {
    float x, y, z;
    uint32_t diffuse;
    uint32_t specular;
    float u, v;
};
static_assert(sizeof(DxWorldVertex) == 28);

enum DrawCmdKind : uint8_t {
    kDrawCmdHead = 0,
    kDrawCmdQuad = 1,
    kDrawCmdWorldQuad = 2,
    kDrawCmdLine = 8,
    kDrawCmdWorldLine = 9,
    kDrawCmdStageState = 11,
    kDrawCmdSamplerState = 12,
    kDrawCmdRenderState = 13,
    kDrawCmdTransform = 14,
    kDrawCmdCallback = 15,
    kDrawCmdScissor = 16,
};

// Stamped from the current drawing state when a vertex command is made.
struct DrawCmdState {
    GpuTexture* texture = nullptr;
    uint8_t blendMode = 0;
    uint8_t filterMode = 0;
    uint16_t effectTag = 0;
    uint16_t reserved = 0;
};

// Called with (1, user data) when drawn and (0, user data) at release; a
// result with bit 0 set makes the batcher set its states again.
using DrawCallback = int32_t (*)(int32_t phase, void* userData);

// A node of the walk chain that threads every layer: layer heads and commands.
struct DrawNode {
    DrawNode* next = nullptr;
    uint8_t kind = kDrawCmdHead;
    // A command in a chain (its next link alone cannot tell: the last
    // command of the last layer links to nothing).
    bool linked = false;
};

struct DxDrawCommand : DrawNode {
    union {
        struct {
            DxScreenVertex v[4];
            DrawCmdState state;
        } quad;
        struct {
            DxWorldVertex v[4];
            DrawCmdState state;
        } worldQuad;
        struct {
            DxScreenVertex v[2];
            DrawCmdState state;
        } line;
        struct {
            DxWorldVertex v[2];
            DrawCmdState state;
        } worldLine;
        struct {
            int32_t state;
            uint32_t value;
        } renderState;
        struct {
            int32_t stage;
            int32_t type;
            uint32_t value;
        } stageState;
        struct {
            int32_t state;
            DxMatrix matrix;
        } transform;
        struct {
            DrawCallback function;
            void* userData;
        } callback;
        // The device's scissor rectangle, or (on false) lifting it.
        struct {
            int32_t x, y, width, height;
            bool on;
        } scissor;
    };
    DxDrawCommand() : quad{} {}
};

// A layer head: a node of the walk chain of kind 0.
struct DxDrawLayerHead : DrawNode {
    // Meaningful in the first head: raised by each flush, 0 after a reset.
    int32_t drawn = 0;
};

class DxDrawList {
public:
    DxDrawList() = default;
    ~DxDrawList();
    DxDrawList(const DxDrawList&) = delete;
    DxDrawList& operator=(const DxDrawList&) = delete;
    void Release();

    DxDrawLayerHead* layers = nullptr;
    int32_t layerCount = 0;
    std::vector<DxDrawCommand*> pool;
    int32_t nextFree = 0;
    // Commands refused because their layer does not exist.
    int32_t droppedCommands = 0;
};

// What a textured rectangle is drawn from.
struct DrawDesc {
    DxTexHandle texture = nullptr;
    float pos[4][3] = {};  // top-left, top-right, bottom-left, bottom-right
    int32_t srcX = 0, srcY = 0, srcW = 0, srcH = 0;
    uint32_t diffuse[4] = {};
    uint32_t specular = 0;
    int32_t layer = 0;
};

// The default list: 1600 layers, 12000 pooled commands.
constexpr int32_t kDefaultDrawListLayers = 1600;
constexpr int32_t kDefaultDrawListCommands = 12000;
DxDrawList* DrawList_Default();
void DrawList_InitDefault();
void DrawList_FreeDefault();

// Life cycle. Every operation that takes a list takes null as the default list.
void DrawList_Init(DxDrawList* list, int32_t layerCount, int32_t commandCount);
void DrawList_Reset(DxDrawList* list);
void DrawList_RewindPool(DxDrawList* list);
void DrawList_FreePool(DxDrawList* list);
void DrawList_Free(DxDrawList* list);
void DrawList_ReservePool(DxDrawList* list, int32_t count);

DxDrawCommand* DrawList_AllocCommand(DxDrawList* list);
// 1 when linked; 0 for a list without layers, a layer outside the list or a
// command already linked.
int DrawList_LinkCommand(DxDrawList* list, int32_t layer, DxDrawCommand* command);
int DrawList_LinkInto(DxDrawList* list, DxDrawCommand* command, int32_t layer);

void DrawCmd_InitQuad(DxDrawCommand* command);
void DrawCmd_InitWorldQuad(DxDrawCommand* command);
void DrawCmd_InitLine(DxDrawCommand* command);
void DrawCmd_InitWorldLine(DxDrawCommand* command);
void DrawCmd_InitRenderState(DxDrawCommand* command);
void DrawCmd_InitCallback(DxDrawCommand* command);
void DrawCmd_SetTexCoords(DxDrawCommand* command, DxTexHandle texture, int32_t sx, int32_t sy, int32_t sw,
                          int32_t sh);
void DrawCmd_ProjectVertices(DxDrawCommand* command, const DxVec4 points[4]);
void DxVec4_ProjectFour(DxDrawCommand* command);

// Queueing: 1 when queued, 0 when no command could be taken.
int DrawList_AddTexRect(DxDrawList* list, DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h,
                        int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t diffuse, uint32_t specular,
                        int32_t layer, int32_t scale);
// A rectangle whose source shows turned clockwise by quarterTurns x 90
// degrees, its texture coordinates then moved by (du, dv): the quarters of a
// pie drawn from one sheet of frames. Opaque corners of one colour.
int DrawList_AddTexRectTurned(DxDrawList* list, DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h,
                              int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t diffuse, int32_t quarterTurns,
                              float du, float dv, int32_t layer, int32_t scale);
int DrawList_AddDesc(DxDrawList* list, const DrawDesc& desc);
int DrawList_AddColorRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t topLeft,
                          uint32_t topRight, uint32_t bottomLeft, uint32_t bottomRight, int32_t layer, int32_t scale);
int DrawList_AddSolidRect(DxDrawList* list, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
                          int32_t layer, int32_t scale);
int DrawList_AddTexRectClipped(DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx,
                               int32_t sy, int32_t sw, int32_t sh, uint32_t colour, int32_t layer, int32_t clipLeft,
                               int32_t clipTop, int32_t clipRight, int32_t clipBottom);
int DrawList_AddTexRectUvAdjust(DxDrawList* list, DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t sx, int32_t sy, int32_t sw, int32_t sh, const float* adjust, uint32_t colour,
                                int32_t layer, int32_t scale);
int DrawList_AddTexRectTransformed(DxTexHandle texture, const DxMatrix& matrix, int32_t w, int32_t h, float pivotX,
                                   float pivotY, int32_t sx, int32_t sw, int32_t sh, uint32_t colour, int32_t layer);
int DrawList_AddTexAtX(DxTexHandle texture, int32_t x, uint32_t colour, int32_t layer);
int DrawList_AddQuad(DxDrawList* list, const DxDrawCommand& prepared, int32_t layer);
int DrawList_AddWorldQuad(DxDrawList* list, const DxDrawCommand& prepared, int32_t layer);
DxDrawCommand* DrawList_NewQuad(DxDrawList* list);
DxDrawCommand* DrawList_NewWorldQuad(DxDrawList* list);
struct DrawVertexInput {
    float x, y, u, v;
    uint32_t diffuse, specular;
};
int DrawList_AddVertexQuad(const DrawVertexInput* vertices, int32_t count);
int DrawList_AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, int32_t ignored, int32_t layer,
                     int32_t scale);
int DrawList_AddGradientLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t startColour,
                             uint32_t endColour, int32_t layer, int32_t scale);
int DrawList_AddBarOutline(int32_t ignored, int32_t right, uint32_t colour);
int DrawList_AddAlphaTestState(DxDrawList* list, uint32_t value, int32_t layer);
int DrawList_AddCallback(DrawCallback function, void* userData, int32_t layer);
int DrawList_AddCallbackTo(DxDrawList* list, DrawCallback function, void* userData, int32_t layer);
// The draws the walk meets after it, up to a lift or the walk's end, are
// limited to the rectangle (DxDevice_SetScissorRect); a walk never leaves a
// scissor behind. Inside a layer the walk meets the newest command first:
// queue the lift, the draws, then the rectangle.
int DrawList_AddScissor(DxDrawList* list, int32_t x, int32_t y, int32_t width, int32_t height, int32_t layer);
int DrawList_AddScissorLift(DxDrawList* list, int32_t layer);
// The screen rectangle every screen-space quad and line queued since the
// last reset lies in, as whole pixels {left, top, right, bottom} (right and
// bottom past the last pixel; all 0 for an empty list). False when that
// cannot be told: a world-space draw or a callback, which draw anywhere.
bool DrawList_ScreenBounds(const DxDrawList* list, int32_t bounds[4]);
// Thin wrappers of the default list.
int DrawList_AddBlackScreen(int32_t layer);
int DrawList_AddTexRectUnscaled(DxDrawList* list, DxTexHandle texture, int32_t x, int32_t y, int32_t w, int32_t h,
                                int32_t sx, int32_t sy, int32_t sw, int32_t sh, uint32_t diffuse, uint32_t specular,
                                int32_t layer);
int DrawList_AddLineAt100(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

// Drawing.
int DrawList_Flush(DxDrawList* list);
void DrawList_DrawWalk(DxDrawLayerHead* first);
void DrawList_ReleaseWalk(DxDrawLayerHead* first);
void DrawCmd_DrawWorldLineNow(const DxDrawCommand* command);
int DrawList_FlushChain(DxDrawLayerHead* heads, int32_t count);
int DrawList_LinkIntoChain(DxDrawLayerHead* heads, int32_t count, int32_t layer, DxDrawCommand* command);
void DrawList_ChainLayers(DxDrawLayerHead* heads, int32_t count);

// Screen scale (off in the game).
void DrawList_SetScreenScale(float x, float y);
void DrawList_ScreenScaleOff();
