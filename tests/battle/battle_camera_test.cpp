// The battle camera: framing the fighters, easing and zoom delay, the stage
// walls, focus, clipping, quakes, the projection shift and the snapshot.
#include <gtest/gtest.h>

#include <vector>

#include "battle/camera/battle_camera.h"
#include "battle/camera/battle_camera_install.h"
#include "battle/camera/screen_anchor.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/motion_services.h"
#include "chara/moves/move_step_services.h"
#include "chara/natives/effect_family.h"
#include "chara/objects/object_pools.h"
#include "chara/objects/update_list.h"

namespace {

// Checks the battle camera by giving it target points, stepping it frame by frame and reading the
// view, the display and the matrices it arrives at. All tests work on the one camera that
// BtlCamera_Get returns, so it is constructed anew before and after each test to keep one test's
// state from the next. Targets replaces the whole set of points, and Run then gives the easing
// time to settle. Positions are in units of 128 to a pixel, with up being negative y.
class BattleCameraTest : public ::testing::Test {
protected:
    void SetUp() override { BtlCamera_Construct(); }
    void TearDown() override { BtlCamera_Construct(); }

    static BtlCamera& C() { return BtlCamera_Get(); }
    static void Targets(std::initializer_list<BtlCameraPoint> points) {
        BtlCamera_ClearTargetPoints();
        for (const BtlCameraPoint& p : points) BtlCamera_AddTargetPoint(p);
    }
    static void Run(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) BtlCamera_Update();
    }
};

TEST_F(BattleCameraTest, FollowsBothFightersAndZoomsOutWhenTheySpread) {
    // The view centres between the outermost points: (-20000 + 40000) / 2 = 10000. The 120 frames
    // let the display ease all the way there, so it can be compared exactly.
    Targets({{-20000, 0}, {40000, 0}});
    Run(120);
    EXPECT_EQ(C().view.x, 10000);
    EXPECT_EQ(C().display.x, 10000);
    EXPECT_FLOAT_EQ(C().display.zoom, 1.0f);

    Targets({{-89600, 0}, {89600, 0}});  // 1400 pixels apart
    BtlCamera_Update();
    // Read after a single update: the view takes its new zoom without easing.
    EXPECT_FLOAT_EQ(C().view.zoom, 0.77294683f);
    Targets({{-120000, 0}, {120000, 0}});  // wider still: no lower bound
    BtlCamera_Update();
    EXPECT_LT(C().view.zoom, 0.7f);

    // Without target points the framing stays and the flag timer waits.
    const CBtlCamera_Element framed = C().view;
    BtlCamera_SetUpdateFlag(1, 5);
    BtlCamera_ClearTargetPoints();
    Run(3);
    EXPECT_EQ(C().view.x, framed.x);
    EXPECT_EQ(C().updateFlagTimer, 5);
}

TEST_F(BattleCameraTest, RisesOnlyOnceAFighterIsHighEnough) {
    struct Case {
        int32_t pixelsUp;
        bool rises;
    };
    for (const Case c : {Case{341, false}, Case{342, true}}) {
        // Each height starts from a fresh camera, since a view already raised by an earlier case
        // would hide where the threshold lies, between 341 and 342 pixels.
        BtlCamera_Construct();
        Targets({{0, -128 * c.pixelsUp}});
        BtlCamera_Update();
        EXPECT_EQ(C().view.y < 0, c.rises) << c.pixelsUp;
    }
}

TEST_F(BattleCameraTest, ZoomingInWaitsFortyFramesZoomingOutDoesNot) {
    Targets({{-120000, 0}, {120000, 0}});
    BtlCamera_Update();
    EXPECT_LT(C().trueCam.zoom, 1.0f);  // out at once
    // The zoom out has to settle completely first. The loop below compares floats for equality, so
    // leftover easing would end the count early.
    Run(200);
    const float out = C().trueCam.zoom;
    Targets({{0, 0}});
    int32_t frames = 0;
    // Each pass counts one update, including the one that first changes the zoom. The limit of 100
    // only keeps a zoom that never moves from looping forever.
    for (; C().trueCam.zoom == out && frames < 100; ++frames) BtlCamera_Update();
    EXPECT_EQ(frames, 41);  // 40 frames of waiting, the zoom moves on the next
}

TEST_F(BattleCameraTest, WallsKeepTheViewAndTheFightersInsideTheStage) {
    Targets({{300000, 0}});
    Run(200);
    // Comes to 180224 - 81920 = 98304, well short of the target at 300000, so it is the wall that
    // stops the view.
    const int32_t limit = (1280 + 128) * 128 - 81920;  // 128 pixels past the end, half a screen in
    EXPECT_EQ(C().view.x, limit);
    EXPECT_EQ(C().display.x, limit);
    BtlViewRange range;
    BtlCamera_GetMoveRange(range.left, range.right);
    EXPECT_EQ(range.left, limit - 89600);
    // Unclamped, the right end would be 98304 + 89600 = 187904. The stage ends at 163840, so the
    // range is cut on this side only.
    EXPECT_EQ(range.right, 1280 * 128);  // the stage end, not 700 pixels out
    const ContactRect clipped = BtlCamera_GetClippedRect(C().display);
    // Half a screen right of the display centre is 98304 + 81920 = 180224, which the clipped
    // rectangle cuts back to the stage end at 163840. Its bottom stops at ground level, 0.
    EXPECT_EQ(clipped.right, 1280 * 128);
    EXPECT_EQ(clipped.bottom, 0);

    BtlCamera_SetClipping(0);
    Run(200);
    EXPECT_EQ(C().display.x, 300000);
}

TEST_F(BattleCameraTest, ClippingTurnedOnTwiceStartsOneTransition) {
    BtlCamera_SetClipping(0);
    Targets({{300000, 0}});
    Run(200);
    BtlCamera_SetClipping(1);
    EXPECT_EQ(C().clipFocus.state, kFocusStart);
    // One frame moves the transition on from its start, so a second request that restarted it
    // would show in the state or in t.
    BtlCamera_Update();
    const int32_t state = C().clipFocus.state;
    const float t = C().clipFocus.t;
    BtlCamera_SetClipping(1);
    EXPECT_EQ(C().clipFocus.state, state);
    EXPECT_FLOAT_EQ(C().clipFocus.t, t);
    // It eases from outside the wall back in over about 30 frames.
    EXPECT_GT(C().display.x, 98304);
    int32_t frames = 0;
    for (; C().clipFocus.state != kFocusIdle && frames < 40; ++frames) BtlCamera_Update();
    // The update made before the second request is not in this count, and the range leaves room
    // for the start and end frames around the easing.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_EQ(C().display.x, 98304);
}

TEST_F(BattleCameraTest, AFocusEasesInHoldsAndEasesOut) {
    BtlCameraFocusParams focus;
    // A negative zoom is an offset from the display's current zoom, resolved when the focus is
    // set: 1.0 + 0.5 = 1.5.
    focus.zoom = -0.5f;  // at display zoom 1.0: 1.5
    focus.x = 50000;
    focus.y = kFocusNoPosition;  // the display's
    focus.inFrames = 4;
    focus.keepFrames = 3;
    focus.outFrames = 2;
    BtlCamera_SetFocus(focus);
    EXPECT_FLOAT_EQ(C().focus[0].zoom, 1.5f);
    EXPECT_EQ(C().focus[0].y, 0);
    std::vector<int32_t> xs;
    for (int32_t i = 0; i < 12; ++i) {
        BtlCamera_Update();
        xs.push_back(C().display.x);
    }
    // Start, then a quarter at a time in, the hold, then out in halves.
    const std::vector<int32_t> expected = {0, 12500, 25000, 37500, 50000, 50000, 50000, 50000, 25000, 0, 0, 0};
    EXPECT_EQ(xs, expected);
    EXPECT_EQ(C().focus[0].state, kFocusIdle);
}

TEST_F(BattleCameraTest, QuakesTakeFreeSlotsAndShakeOneFrameLessThanAsked) {
    // Zero or negative lengths are refused with a result of 0 and take no slot.
    EXPECT_EQ(BtlCamera_SetRequestSlot(0, 1, 0), 0);
    EXPECT_EQ(BtlCamera_SetRequestSlot(-3, 1, 0), 0);
    for (const BtlQuakeSlot& q : C().quake) EXPECT_EQ(q.frames, 0);

    BtlCamera_SetRequestSlot(5, 1, 0);
    std::vector<int32_t> xs;
    for (int32_t i = 0; i < 6; ++i) {
        BtlCamera_Update();
        xs.push_back(C().display.x);
    }
    // Table entries 4, 3, 2, 1 at two pixels each, then still.
    EXPECT_EQ(xs, (std::vector<int32_t>{0, 1024, 0, -1024, 0, 0}));

    BtlCamera_SetRequestSlot(10, 1, 0);
    BtlCamera_SetRequestSlot(4, 1, 0);  // weaker, same type: a free slot of its own
    EXPECT_EQ(C().quake[1].frames, 10);
    EXPECT_EQ(C().quake[2].frames, 4);
    // Types 2 to 6 take five more slots. With the two requests above that makes seven, so type 9
    // finds none free and replaces nothing, although it asks for the longest shake.
    for (int32_t i = 0; i < 5; ++i) BtlCamera_SetRequestSlot(20, 2 + i, 0);
    BtlCamera_SetRequestSlot(30, 9, 0);  // seven slots busy: dropped
    for (const BtlQuakeSlot& q : C().quake) EXPECT_NE(q.type, 9);
    BtlCamera_ClearQuake();
    for (const BtlQuakeSlot& q : C().quake) EXPECT_EQ(q.frames, 0);
}

TEST_F(BattleCameraTest, AProjectionShiftIsPushedAndPopped) {
    const DxMatrix plain = C().matrices[kCamMatProjection];
    // Popping with nothing pushed reports false and leaves the projection alone.
    EXPECT_FALSE(BtlCamera_PopShift());
    EXPECT_EQ(C().matrices[kCamMatProjection].m[8], plain.m[8]);
    BtlCamera_PushShift(0.25f);
    // A push stores a copy of six matrices. The pop puts them back, which is why the projection
    // element can be compared for exact equality afterwards.
    EXPECT_EQ(C().savedMatrices.size(), 6u);
    EXPECT_NE(C().matrices[kCamMatProjection].m[8], plain.m[8]);
    EXPECT_TRUE(BtlCamera_PopShift());
    EXPECT_EQ(C().matrices[kCamMatProjection].m[8], plain.m[8]);
    EXPECT_TRUE(C().savedMatrices.empty());
}

TEST_F(BattleCameraTest, TheStageCentreAndGroundMapToTheScreen) {
    // At rest the camera point sits 80 pixels above the bottom edge.
    BtlCameraPoint ground{0, 0};
    BtlCamera_WorldToScreen(ground);
    EXPECT_EQ(ground.x, 640);
    EXPECT_NEAR(ground.y, 640, 1);
    // From the ground point at (640, 640), 320 pixels right and 280 up gives 640 + 320 = 960 and
    // 640 - 280 = 360. The conversion overwrites the point passed in.
    BtlCameraPoint right{128 * 320, -128 * 280};
    BtlCamera_WorldToScreen(right);
    EXPECT_NEAR(right.x, 960, 1);
    EXPECT_NEAR(right.y, 360, 1);
}

TEST_F(BattleCameraTest, AScreenAnchorKeepsItsPointWhenItChangesHands) {
    // Two fighters as the camera at rest sees them: the first at the stage
    // centre (screen 640, 640), the second 320 pixels right and 280 up
    // (screen 960, 360).
    PLAYER_DATA first, second;
    second.posX = 128 * 320;
    second.posY = -128 * 280;
    BtlAnchor anchor;
    Anchor_Set(anchor, "balloon", 7);
    EXPECT_EQ(anchor.name, "balloon");
    EXPECT_EQ(anchor.value, 7);
    Anchor_SetScreenPos(anchor, 100, 50);
    struct Step {
        CHARA_DATA* owner;
        int32_t offsetX, offsetY;  // kept so that the point stays at (100, 50)
    };
    // Each attach recomputes the offset as the screen point minus the owner's screen position,
    // such as 100 - 960 = -860 for the second fighter. Without an owner the offset is the screen
    // point itself. The steps cover taking an owner, swapping it and letting it go.
    const Step steps[] = {{&first, 100 - 640, 50 - 640}, {&second, 100 - 960, 50 - 360}, {nullptr, 100, 50}};
    for (const Step& step : steps) {
        Anchor_Attach(anchor, step.owner);
        EXPECT_EQ(anchor.attached, step.owner != nullptr);
        EXPECT_NEAR(anchor.x, step.offsetX, 1);
        EXPECT_NEAR(anchor.y, step.offsetY, 1);
        int32_t x = 0, y = 0;
        Anchor_GetScreenPos(anchor, x, y);
        EXPECT_NEAR(x, 100, 1);
        EXPECT_NEAR(y, 50, 1);
    }
    // An offset moved while attached is marked; a new name clears the mark.
    Anchor_SetOffset(anchor, 5, 5);
    // The last step left the anchor without an owner, so this move sets no mark.
    EXPECT_EQ(anchor.changed, 0);
    Anchor_Attach(anchor, &second);
    Anchor_SetOffset(anchor, 10, -20);
    EXPECT_EQ(anchor.changed, 1);
    int32_t x = 0, y = 0;
    Anchor_GetScreenPos(anchor, x, y);
    // The offset counts from the second fighter at (960, 360): 960 + 10 = 970 and 360 - 20 = 340.
    EXPECT_NEAR(x, 970, 1);
    EXPECT_NEAR(y, 340, 1);
    Anchor_Set(anchor, nullptr, 0);
    EXPECT_EQ(anchor.changed, 0);
    EXPECT_EQ(anchor.name, "");
}

// Everything the camera does over some frames, to compare runs.
std::vector<int32_t> Trace(int32_t frames) {
    std::vector<int32_t> trace;
    for (int32_t i = 0; i < frames; ++i) {
        BtlCamera_ClearTargetPoints();
        // The inputs depend only on i, so two runs can differ only through the camera's own state.
        // This point sweeps x from -150000 to 149999 and rises to just under 60000 units, forcing
        // pans, zooms and walls.
        BtlCamera_AddTargetPoint({(i * 977) % 300000 - 150000, -((i * 311) % 60000)});
        BtlCamera_AddTargetPoint({(i * 131) % 90000, 0});
        // Over 600 frames this starts seven quakes and the next line four focuses, so the snapshot
        // is tested against both running on top of the framing.
        if (i % 97 == 0) BtlCamera_SetRequestSlot(12, 2, 50);
        if (i % 151 == 0) BtlCamera_SetFocus({nullptr, 1, 1, 2, i * 100, -3000, 1.2f, 5, 10, 5});
        BtlCamera_Update();
        const BtlCamera& c = BtlCamera_Get();
        // Zoom is stored as an integer in steps of 0.00001, and smaller differences do not show.
        trace.insert(trace.end(), {c.display.x, c.display.y, int32_t(c.display.zoom * 100000), c.eyeUnits[0]});
    }
    return trace;
}

TEST_F(BattleCameraTest, ASavedCameraReplaysTheNextFramesExactly) {
    Trace(50);
    // Leaves a shift pushed, so that the snapshot must also carry the saved matrices.
    BtlCamera_PushShift(0.5f);
    std::vector<uint8_t> saved(4096);
    const size_t n = BtlCamera_Save(saved.data(), saved.size());
    // The size is a fixed part plus 8 bytes a target and 64 for each of the six saved matrices.
    // Two targets would give 1085 + 16 + 384 = 1485.
    ASSERT_EQ(n, 1085u + 8 * C().targets.size() + 64 * 6);
    saved.resize(n);
    const std::vector<int32_t> first = Trace(600);

    std::vector<uint8_t> shortBuffer(saved.begin(), saved.end() - 1);
    EXPECT_EQ(BtlCamera_Load(shortBuffer.data(), shortBuffer.size()), 0u);
    std::vector<uint8_t> tooSmall(n - 1, 0xAB);
    EXPECT_EQ(BtlCamera_Save(tooSmall.data(), tooSmall.size()), 0u);
    EXPECT_EQ(tooSmall, std::vector<uint8_t>(n - 1, 0xAB));  // nothing written
    ASSERT_EQ(BtlCamera_Load(saved.data(), saved.size()), n);
    std::vector<uint8_t> again(n);
    // Saved again before the next Trace moves the camera, so the bytes must match the first
    // snapshot exactly.
    ASSERT_EQ(BtlCamera_Save(again.data(), again.size()), n);
    EXPECT_EQ(again, saved);
    EXPECT_EQ(Trace(600), first);  // quake draws included
}

TEST_F(BattleCameraTest, TheBattleGivesItTheFightersAndAsksItsRange) {
    BtlCamera_InstallServices();
    BtlCharaUpdateList_Reset();
    for (int32_t i = 0; i < 2; ++i) {
        PLAYER_DATA& fighter = g_BtlPlayerPool[i];
        fighter.inUse = 1;
        fighter.objectType = kObjectTypeFighter;
        fighter.ownerPlayer = &fighter;
        fighter.side = uint8_t(i);
        fighter.posX = i == 0 ? -30000 : 50000;
        // UpdateTargets finds the fighters through this list, so they must be appended before the
        // first frame.
        BtlCharaUpdateList_Append(fighter);
    }
    // No separate BtlCamera_Update is called: this call both gathers the targets and advances the
    // camera, which settles midway between -30000 and 50000.
    for (int32_t frame = 0; frame < 120; ++frame) BtlCamera_UpdateTargets(true);
    EXPECT_EQ(C().display.x, 10000);
    const BtlViewRange range = CharaMoveSteps_Services().viewRange();
    EXPECT_EQ(range.left, 10000 - 89600);
    EXPECT_EQ(range.right, 10000 + 89600);
    const BtlCameraElement view = EffectFamily_Services().cameraElement(kCameraView);
    EXPECT_EQ(view.x, 10000);

    // The list, the pool and the services outlive the test, and TearDown rebuilds only the camera,
    // so they are cleared here to keep later tests from meeting these fighters or hooks.
    BtlCharaUpdateList_Reset();
    for (int32_t i = 0; i < 2; ++i) g_BtlPlayerPool[i].Reset(kObjectTypeFighter);
    CharaMoveSteps_SetServices({});
    CharaMotion_SetServices({});
    EffectFamily_SetServices({});
}

}  // namespace
