// The stage the battle stands on until stages are loaded from the stage
// list: the built-in default stage entry, drawn as the sample stage's depth
// layers (stage_layers.h) behind the fighters, each following its share of
// the battle camera. A plain sky fills the screen under them; without the
// floor picture a plain floor still shows where the fighters stand, so a
// missing or broken picture only leaves its layer out.
#pragma once
#include <cstdint>

class DxDrawList;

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

// The number the built-in stage goes by in courses and set-up records.
constexpr int32_t kBtlDefaultStageNumber = 1;
// Whether a stage exists and may be drawn at random for a course: while
// stages do not load from the stage list, only the built-in stage.
bool BtlBg_IsRandomStage(int32_t stage);

// The plain sky lies under every layer of the stage; the layers follow it
// up to 250, all under the objects (256 up) and their shadows.
constexpr int32_t kBackdropFillLayer = 245;

// Queues the stage into the list through the camera's matrices; the
// pictures are read on the first draw of a battle, and each one missing or
// unreadable is logged once.
void BtlBackdrop_Draw(DxDrawList* list);
// Drops the pictures; the next draw reads them again.
void BtlBackdrop_Release();
