#include "battle/camera/stage_backdrop.h"

#include "battle/camera/stage_layers.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "platform/os/log.h"

namespace {

constexpr uint32_t kPlainSkyBottom = 0xFF8A6A88u;
constexpr uint32_t kPlainFloor = 0xFF3A3040u;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;

struct Backdrop {
    DxTexHandle pictures[kStageLayerCount] = {};
    bool read = false;  // the pictures were looked for since the last release
};
Backdrop g_backdrop;

void ReadPictures() {
    g_backdrop.read = true;
    for (int32_t i = 0; i < kStageLayerCount; ++i) {
        g_backdrop.pictures[i] = DxTex_LoadFromFile(kStageLayers[i].picture);
        if (!g_backdrop.pictures[i]) Log_Line("stage: no picture %s, its layer is left out", kStageLayers[i].picture);
    }
}

// A textured parallelogram: the picture rows from sy, sh tall, between the
// given top and bottom edges.
void QueueQuad(DxDrawList* list, DxTexHandle picture, int32_t layer, const BtlStageQuad& quad, int32_t sy,
               int32_t sh) {
    const float bottom = quad.top + quad.height;
    const float corners[4][2] = {{quad.topLeft, quad.top},
                                 {quad.topLeft + quad.width, quad.top},
                                 {quad.bottomLeft, bottom},
                                 {quad.bottomLeft + quad.width, bottom}};
    DrawDesc desc;
    desc.texture = picture;
    for (int32_t i = 0; i < 4; ++i) {
        desc.pos[i][0] = corners[i][0];
        desc.pos[i][1] = corners[i][1];
        desc.diffuse[i] = 0xFFFFFFFFu;
    }
    desc.srcY = sy;
    desc.srcW = DxTex_GetWidth(picture);
    desc.srcH = sh;
    desc.layer = layer;
    DrawList_AddDesc(list, desc);
}

void QueueLayer(DxDrawList* list, const BtlStageLayer& layer, DxTexHandle picture, const BtlStageView& view) {
    const BtlStageQuad quad = BtlStageLayer_Place(layer, view);
    const int32_t height = DxTex_GetHeight(picture);
    QueueQuad(list, picture, layer.layer, quad, 0, height);
    // A layer that rises slower than the floor could show its foot above the
    // floor's back edge when a zoomed-in camera rises high: its bottom row,
    // opaque ground, is stretched down to the screen's bottom under it (read
    // between the last two rows, clear of the padding under the picture).
    const float bottom = quad.top + quad.height;
    if (layer.scrollY < 1.0f && height >= 2 && bottom < float(kScreenHeight)) {
        BtlStageQuad foot = quad;
        foot.topLeft = foot.bottomLeft;
        foot.top = bottom;
        foot.height = float(kScreenHeight) - bottom;
        QueueQuad(list, picture, layer.layer, foot, height - 2, 1);
    }
}

}  // namespace

void BtlBackdrop_Draw(DxDrawList* list) {
    if (!g_backdrop.read) ReadPictures();
    // Under the sky picture the fill keeps its top colour, so the camera
    // rising past the picture's top shows no edge.
    const bool painted = g_backdrop.pictures[kStageSky] != nullptr;
    const uint32_t fillBottom = painted ? kStageSkyTopColour : kPlainSkyBottom;
    DrawList_AddColorRect(list, 0, 0, kScreenWidth, kScreenHeight, kStageSkyTopColour, kStageSkyTopColour, fillBottom,
                          fillBottom, kBackdropFillLayer, 1);
    const BtlStageView view = BtlStageView_FromCamera();
    for (int32_t i = 0; i < kStageLayerCount; ++i)
        if (g_backdrop.pictures[i]) QueueLayer(list, kStageLayers[i], g_backdrop.pictures[i], view);
    if (!g_backdrop.pictures[kStageFloor]) {
        const float ground = float(kStageGroundScreenRow) - view.y * view.zoom;
        const int32_t top = ground < 0.0f ? 0 : ground > float(kScreenHeight) ? kScreenHeight : int32_t(ground);
        DrawList_AddSolidRect(list, 0, top, kScreenWidth, kScreenHeight - top, kPlainFloor,
                              kStageLayers[kStageFloor].layer, 1);
    }
}

void BtlBackdrop_Release() {
    for (DxTexHandle& picture : g_backdrop.pictures)
        if (picture) DxTex_Release(picture);
    g_backdrop = Backdrop{};
}
