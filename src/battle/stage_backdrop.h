// The stage the battle stands on until stages are loaded from the stage
// list: the built-in default stage entry, drawn as one backdrop picture
// behind the fighters that moves with the battle camera, over a plain sky
// gradient, with a floor line where the fighters stand. Without the picture
// the gradient and the floor line still draw.
#pragma once
#include <cstdint>

class DxDrawList;

// The backdrop picture of the default stage, by base name (the file layer
// tries its picture extensions).
inline constexpr const char* kStageBackdropPicture = "./bg/sample/stage";

// The fields of a stage-list entry the battle reads while no stage is
// current.
struct BgListEntry {
    int32_t stageWidth = 2560;  // pixels
    float fov = 45.0f;          // degrees
    int32_t shadowLightCount = 0;
    float shadowAlpha = 0.7f;
};
const BgListEntry& BtlBg_DefaultEntry();
int32_t BtlBg_GetShadowLightCount();

// Layers of the stage in the frame's draw list, all under the objects.
enum BtlBackdropLayer : int32_t {
    kBackdropSkyLayer = 248,
    kBackdropPictureLayer = 249,
    kBackdropFloorLayer = 250,
};

// The picture spans the stage's width and these heights above and below
// the ground (pixels), so that it fills the screen wherever the camera
// looks at zoom 1.
constexpr int32_t kBackdropTop = -1120;
constexpr int32_t kBackdropBottom = 160;

// Queues the stage into the list through the camera's matrices; the
// picture is read on the first draw of a battle.
void BtlBackdrop_Draw(DxDrawList* list);
// Drops the picture; the next draw reads it again.
void BtlBackdrop_Release();
