/*
 * Draws the stage in three layers: a sky gradient fixed to the screen, a picture placed by the
 * camera, and a floor line at ground height. Stage corners go through the camera first, and the
 * picture and the floor line share the resulting width. The picture is loaded on first use and
 * kept until the release.
 */
#include "battle/stage_backdrop.h"

#include "battle/battle_camera.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "platform/os/log.h"

namespace {

constexpr uint32_t kSkyTop = 0xFF1A2A58u;
constexpr uint32_t kSkyBottom = 0xFF8AA4C8u;
constexpr uint32_t kFloorColour = 0xFF3A3020u;
constexpr int32_t kFloorThickness = 3;
constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;

struct Backdrop {
    DxTexHandle picture = nullptr;
    bool read = false;  // the picture was looked for since the last release
};
Backdrop g_backdrop;

const BgListEntry kDefaultEntry;

// A stage point in pixels (y down) on the reference screen.
BtlCameraPoint ScreenPoint(int32_t x, int32_t y) {
    // The camera works in 1/128 pixel, so x 1280 goes in as 163840; the call overwrites point.
    BtlCameraPoint point{x * 128, y * 128};
    BtlCamera_WorldToScreen(point);
    return point;
}

DxTexHandle Picture() {
    if (!g_backdrop.read) {
        // Set before the load, so a missing picture is logged once and not looked for again each
        // frame.
        g_backdrop.read = true;
        g_backdrop.picture = DxTex_LoadFromFile(kStageBackdropPicture);
        if (!g_backdrop.picture) Log_Line("stage: no backdrop picture %s, drawing the plain sky", kStageBackdropPicture);
    }
    return g_backdrop.picture;
}

}  // namespace

const BgListEntry& BtlBg_DefaultEntry() { return kDefaultEntry; }

int32_t BtlBg_GetShadowLightCount() { return BtlBg_DefaultEntry().shadowLightCount; }

void BtlBackdrop_Draw(DxDrawList* list) {
    DrawList_AddColorRect(list, 0, 0, kScreenWidth, kScreenHeight, kSkyTop, kSkyTop, kSkyBottom, kSkyBottom,
                          kBackdropSkyLayer, 1);
    const int32_t half = BtlBg_DefaultEntry().stageWidth / 2;
    const BtlCameraPoint topLeft = ScreenPoint(-half, kBackdropTop);
    const BtlCameraPoint bottomRight = ScreenPoint(half, kBackdropBottom);
    if (const DxTexHandle picture = Picture())
        DrawList_AddTexRect(list, picture, topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y,
                            0, 0, DxTex_GetWidth(picture), DxTex_GetHeight(picture), 0xFFFFFFFFu, 0,
                            kBackdropPictureLayer, 1);
    const BtlCameraPoint floor = ScreenPoint(0, 0);
    // 3 / 2 is 1 in integers, so the line covers the row above floor.y, that row and the one
    // below.
    DrawList_AddColorRect(list, topLeft.x, floor.y - kFloorThickness / 2, bottomRight.x - topLeft.x, kFloorThickness,
                          kFloorColour, kFloorColour, kFloorColour, kFloorColour, kBackdropFloorLayer, 1);
}

void BtlBackdrop_Release() {
    if (g_backdrop.picture) DxTex_Release(g_backdrop.picture);
    g_backdrop = Backdrop{};
}
