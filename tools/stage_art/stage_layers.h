// The depth layers of the sample stage's lantern court. A layer is one
// picture painted at one picture pixel per screen pixel with the camera at
// rest; it follows a share of the camera's movement (its scroll), so the sky
// barely moves, the far mountains and the courtyard's back wall move less
// than the fighters and the props at the stage ends move with them. The
// floor is in perspective: its back row meets the wall, its ground row lies
// under the fighters.
//
// The picture tool paints each picture from this table; the stage's scene
// description (data/scene/sample.txt) stands each picture up at the depth
// and size its share and rows give.
#pragma once
#include <cstdint>

// With the camera at rest the ground line lies on this screen row and the
// stage point x = 0 on the centre column.
constexpr int32_t kStageGroundScreenRow = 640;
constexpr int32_t kStageCentreColumn = 640;
// The screen row of the floor's vanishing point with the camera at rest: the
// eye height the floor is painted and scrolled for.
constexpr int32_t kStageHorizonRow = 400;
// The sky picture's top row, which the plain sky above it continues.
constexpr uint32_t kStageSkyTopColour = 0xFF141A3Cu;

struct BtlStageLayer {
    const char* picture;  // base name, the file layer tries its picture extensions
    float scroll;         // share of the camera's sideways movement at the ground row
    float topScroll;      // ... at the picture's top row (the floor's rows differ)
    float scrollY;        // share of its rising
    int32_t width;        // pixels
    int32_t height;
    int32_t groundRow;  // the picture row on the ground line with the camera at rest
    int32_t layer;      // the draw-list layer, under the fighters' and their shadows'
};

enum BtlStageLayerIndex : int32_t {
    kStageSky = 0,
    kStageFar = 1,
    kStageMid = 2,
    kStageFloor = 3,
    kStageNear = 4,
    kStageLayerCount = 5,
};

// The courtyard's back edge, the floor picture's top row, lies this many rows
// above the ground line. A plane seen from the horizon row scrolls by how far
// below that row it lies, so the edge, and the wall that stands on it, follow
// (640 - 130 - 400) / (640 - 400) of the camera.
constexpr int32_t kStageBackEdgeRows = 130;
constexpr float kStageBackEdgeScroll = float(kStageGroundScreenRow - kStageBackEdgeRows - kStageHorizonRow) /
                                       float(kStageGroundScreenRow - kStageHorizonRow);

// The layers' names in stage descriptions (stage_description.h), in the
// order of the table.
inline constexpr const char* kStageLayerNames[kStageLayerCount] = {"sky", "far", "mid", "floor", "near"};

// Back to front.
inline constexpr BtlStageLayer kStageLayers[kStageLayerCount] = {
    {"./bg/sample/stage_sky", 0.1f, 0.1f, 0.5f, 1440, 1000, 700, 246},
    {"./bg/sample/stage_far", 0.25f, 0.25f, 0.7f, 1760, 660, 540, 247},
    {"./bg/sample/stage_mid", kStageBackEdgeScroll, kStageBackEdgeScroll, 0.85f, 2000, 640, 600, 248},
    {"./bg/sample/stage_floor", 1.0f, kStageBackEdgeScroll, 1.0f, 3360, 300, kStageBackEdgeRows, 249},
    {"./bg/sample/stage_near", 1.0f, 1.0f, 1.0f, 2816, 512, 492, 250},
};
