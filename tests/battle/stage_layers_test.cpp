// The sample stage's layers against camera positions: each follows its share
// of the camera (the far ones less than the near ones, the near ones with the
// fighters), the floor's rows in perspective, and no camera position the
// battle camera can reach shows past a layer's edges.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/camera/battle_camera.h"
#include "battle/camera/stage_layers.h"

namespace {

constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;

// The battle camera keeps its view inside the stage plus 128 pixels at each
// end, and rises at most 800 pixels, less what zooming out shows above it and
// more when zoomed in.
constexpr float kStageHalfWithMargin = 1280.0f + 128.0f;
constexpr float kHighestRise = 800.0f;

// The screen column of a layer's left edge at a screen row of its quad.
float LeftAt(const BtlStageQuad& quad, float row) {
    const float share = quad.height > 0.0f ? (row - quad.top) / quad.height : 0.0f;
    return quad.topLeft + (quad.bottomLeft - quad.topLeft) * share;
}

// The screen column of a layer's stage point x = 0 at its ground row.
float CentreOnGroundRow(const BtlStageLayer& layer, const BtlStageView& view) {
    const BtlStageQuad quad = BtlStageLayer_Place(layer, view);
    const float row = quad.top + quad.height * float(layer.groundRow) / float(layer.height);
    return LeftAt(quad, row) + quad.width / 2.0f;
}

void PlaceCamera(float x, float y, float zoom) {
    BtlCamera_Construct();
    BtlCamera& camera = BtlCamera_Get();
    camera.display.x = int32_t(x * 128.0f);
    camera.display.y = int32_t(y * 128.0f);
    camera.display.zoom = zoom;
    BtlCamera_ComputeMatrices();
}

TEST(StageLayers, TheViewIsReadBackFromTheCamera) {
    const struct {
        float x, y, zoom;
    } cases[] = {{0.0f, 0.0f, 1.0f}, {600.0f, 0.0f, 1.0f}, {-480.0f, -240.0f, 1.0f}, {300.0f, -100.0f, 0.8f}};
    for (const auto& c : cases) {
        PlaceCamera(c.x, c.y, c.zoom);
        const BtlStageView view = BtlStageView_FromCamera();
        EXPECT_NEAR(view.x, c.x, 1.5f) << c.x << "," << c.y << " zoom " << c.zoom;
        EXPECT_NEAR(view.y, c.y, 1.5f) << c.x << "," << c.y << " zoom " << c.zoom;
        EXPECT_NEAR(view.zoom, c.zoom, 0.002f) << c.x << "," << c.y << " zoom " << c.zoom;
    }
    BtlCamera_Construct();
}

TEST(StageLayers, EachLayerFollowsItsShareOfTheCameraAndTheNearOnesMoveWithTheFighters) {
    for (const float zoom : {1.0f, 0.8f}) {
        PlaceCamera(0.0f, 0.0f, zoom);
        const BtlStageView rest = BtlStageView_FromCamera();
        PlaceCamera(400.0f, -200.0f, zoom);
        const BtlStageView moved = BtlStageView_FromCamera();
        BtlCameraPoint fighter{0, 0};
        BtlCamera_WorldToScreen(fighter);
        const float fighterShift = float(fighter.x) - float(kStageCentreColumn);

        float previous = 0.0f;
        for (const BtlStageLayer& layer : kStageLayers) {
            const float shift = CentreOnGroundRow(layer, moved) - CentreOnGroundRow(layer, rest);
            EXPECT_LT(shift, 0.0f) << layer.picture << " moves against the camera";
            EXPECT_LE(shift, previous) << layer.picture << " moves no less than the layer behind it";
            previous = shift;
            const float scale = 1.0f + (zoom - 1.0f) * layer.scroll;
            EXPECT_NEAR(shift, -400.0f * layer.scroll * scale, 2.0f) << layer.picture << " zoom " << zoom;
            const float rise = BtlStageLayer_Place(layer, moved).top - BtlStageLayer_Place(layer, rest).top;
            EXPECT_NEAR(rise, 200.0f * layer.scrollY * scale, 2.0f) << layer.picture << " zoom " << zoom;
        }
        EXPECT_LT(CentreOnGroundRow(kStageLayers[kStageSky], moved) - CentreOnGroundRow(kStageLayers[kStageSky], rest),
                  0.0f);
        for (const int32_t near : {kStageFloor, kStageNear})
            EXPECT_NEAR(CentreOnGroundRow(kStageLayers[near], moved), float(fighter.x), 2.0f)
                << kStageLayers[near].picture << " stands where the fighters stand (shift " << fighterShift << ")";
    }
    BtlCamera_Construct();
}

TEST(StageLayers, TheFloorsBackRowScrollsWithTheWallItMeetsAndItsFrontRowsFaster) {
    const BtlStageLayer& floor = kStageLayers[kStageFloor];
    const BtlStageView rest{0.0f, 0.0f, 1.0f};
    const BtlStageView moved{500.0f, 0.0f, 1.0f};
    const BtlStageQuad before = BtlStageLayer_Place(floor, rest);
    const BtlStageQuad after = BtlStageLayer_Place(floor, moved);
    const float backShift = after.topLeft - before.topLeft;
    const float wallShift = BtlStageLayer_Place(kStageLayers[kStageMid], moved).topLeft -
                            BtlStageLayer_Place(kStageLayers[kStageMid], rest).topLeft;
    EXPECT_NEAR(backShift, wallShift, 1.0f);
    EXPECT_LT(after.bottomLeft - before.bottomLeft, -500.0f) << "the rows in front of the fighters move faster";
}

TEST(StageLayers, NoReachableCameraPositionShowsPastALayersEdges) {
    for (const float zoom : {0.5f, 0.65f, 0.77f, 0.9f, 1.0f, 1.25f, 2.0f}) {
        const float reachX = std::max(0.0f, kStageHalfWithMargin - 640.0f / zoom);
        const float reachY = kHighestRise + 640.0f - 640.0f / zoom;
        for (const float x : {-reachX, -reachX / 2.0f, 0.0f, reachX / 3.0f, reachX})
            for (const float y : {0.0f, -reachY / 4.0f, -reachY}) {
                const BtlStageView view{x, y, zoom};
                const BtlStageQuad floor = BtlStageLayer_Place(kStageLayers[kStageFloor], view);
                for (const BtlStageLayer& layer : kStageLayers) {
                    const BtlStageQuad quad = BtlStageLayer_Place(layer, view);
                    // The rows of the layer on the screen (none when the
                    // camera rose so far that it lies under the screen).
                    const float top = std::max(quad.top, 0.0f);
                    const float bottom = std::min(quad.top + quad.height, kScreenHeight);
                    for (const float row : {top, bottom}) {
                        if (top >= bottom) break;
                        EXPECT_LE(LeftAt(quad, row), 0.0f) << layer.picture << " at " << x << "," << y << " zoom "
                                                           << zoom;
                        EXPECT_GE(LeftAt(quad, row) + quad.width, kScreenWidth)
                            << layer.picture << " at " << x << "," << y << " zoom " << zoom;
                    }
                    // The floor is opaque: what lies behind it reaches down
                    // under its back edge. (Zoomed in, the backdrop stretches
                    // the foot rows of the layers that rise slower.)
                    if (&layer != &kStageLayers[kStageFloor] && zoom <= 1.0f) {
                        EXPECT_GE(quad.top + quad.height, floor.top)
                            << layer.picture << " at " << x << "," << y << " zoom " << zoom;
                    }
                }
                EXPECT_GE(floor.top + floor.height, kScreenHeight) << "at " << x << "," << y << " zoom " << zoom;
            }
    }
}

}  // namespace
