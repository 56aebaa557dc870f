#include "battle/camera/stage_layers.h"

#include <cmath>

#include "battle/camera/battle_camera.h"

namespace {

// The stage span the zoom is read over: long, so that the truncation of the
// camera's screen points costs next to nothing.
constexpr int32_t kZoomProbePixels = 2048;

// Whole screen pixels, so that a layer at zoom 1 is drawn texel for pixel.
float WholePixel(float value) { return std::floor(value + 0.5f); }

}  // namespace

BtlStageQuad BtlStageLayer_Place(const BtlStageLayer& layer, const BtlStageView& view) {
    const float scale = 1.0f + (view.zoom - 1.0f) * layer.scroll;
    // The scroll changes linearly down the picture: topScroll at row 0,
    // scroll at the ground row.
    const float perRow = layer.groundRow > 0 ? (layer.scroll - layer.topScroll) / float(layer.groundRow) : 0.0f;
    const float bottomScroll = layer.topScroll + perRow * float(layer.height);
    const float left = -0.5f * float(layer.width);
    BtlStageQuad quad;
    quad.topLeft = WholePixel(float(kStageCentreColumn) + scale * (left - layer.topScroll * view.x));
    quad.bottomLeft = WholePixel(float(kStageCentreColumn) + scale * (left - bottomScroll * view.x));
    quad.top =
        WholePixel(float(kStageGroundScreenRow) + scale * (-float(layer.groundRow) - layer.scrollY * view.y));
    quad.width = scale * float(layer.width);
    quad.height = scale * float(layer.height);
    return quad;
}

BtlStageView BtlStageView_FromCamera() {
    BtlCameraPoint origin{0, 0};
    BtlCamera_WorldToScreen(origin);
    BtlCameraPoint probe{kZoomProbePixels * 128, 0};
    BtlCamera_WorldToScreen(probe);
    BtlStageView view;
    const float zoom = float(probe.x - origin.x) / float(kZoomProbePixels);
    view.zoom = zoom > 0.0f ? zoom : 1.0f;
    view.x = float(kStageCentreColumn - origin.x) / view.zoom;
    view.y = float(kStageGroundScreenRow - origin.y) / view.zoom;
    return view;
}
