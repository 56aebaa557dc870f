// Queries about fighters and their boxes: the nearest enemy, enemies of an
// object, stage and camera bounds, box windows and unions, invulnerability,
// projectiles on their way, and the small shared helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_state_fixture.h"
#include "chara/motion/battle_inline.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/motion_services.h"
#include "chara/objects/object_boxes.h"
#include "chara/objects/update_list.h"
#include "pattern_fixture.h"

namespace {

class FighterQueriesTest : public BattleStepTest {
protected:
    void TearDown() override {
        // The services are shared by the whole program, so the lambdas a test installed must not
        // stay for the next one.
        CharaMotion_SetServices({});
        BattleStepTest::TearDown();
    }

    static PLAYER_DATA& At(int32_t index, uint8_t side, int32_t x, int32_t y = 0) {
        PLAYER_DATA& f = TestFighter(index, side);
        f.posX = x;
        f.posY = y;
        return f;
    }
};

TEST_F(FighterQueriesTest, TheNearestEnemyIsAnotherSidesActiveFighterInPlayAndInReach) {
    PLAYER_DATA& a = At(0, 0, -500);
    PLAYER_DATA& b = At(1, 1, 500, -5000);
    PL_EFFECT& neutral = TestEffect(0, a);
    // Side 2 differs from both fighters' sides, so both count as enemies of this effect.
    neutral.side = 2;
    // The search walks the update list, so the list is rebuilt once the objects have been set up.
    BtlCharaUpdateList_Rebuild();
    // Both at the same horizontal distance: the first in the update list.
    EXPECT_EQ(Chara_FindNearestEnemy(neutral, kDistanceHorizontal, 0), &a);
    // In a straight line the fighter up in the air is farther.
    EXPECT_EQ(Chara_FindNearestEnemy(neutral, kDistanceStraight, 0), &a);
    // The two stand 1000 apart along x. A reach of 0 means no limit, while 999 is one unit too
    // short.
    EXPECT_EQ(Chara_FindNearestEnemy(a, kDistanceHorizontal, 0), &b);
    EXPECT_EQ(Chara_FindNearestEnemy(a, kDistanceHorizontal, 999), nullptr);
    // Height counts here: 1000 across and 5000 up make about 5099, well past a reach of 1000.
    EXPECT_EQ(Chara_FindNearestEnemy(a, kDistanceStraight, 1000), nullptr);
    int32_t distance = -1;
    EXPECT_EQ(Chara_GetEnemyAndDistance(a, distance), &b);
    EXPECT_EQ(distance, 1000);
    // A fighter out of play, or off the field, is no enemy.
    b.outOfPlay = 1;
    EXPECT_EQ(Chara_FindNearestEnemy(a, kDistanceHorizontal, 0), nullptr);
    b.outOfPlay = 0;
    b.aliveFlag = {0, 0, 0, 10};
    EXPECT_FALSE(Chara_IsInPlay(b));
    b.aliveFlag = {1, 0, 0, 10};
    b.outOfPlay = 1;
    // This query goes by aliveFlag and ignores outOfPlay, unlike the enemy search above, which
    // turns the same fighter down.
    EXPECT_TRUE(Chara_IsInPlay(b));
    // The last hit names the enemy when it is set.
    PL_EFFECT& shot = TestEffect(1, b);
    // b is still out of play, so the plain search would not return it. The link leads from the
    // shot to its fighter b, and the distance is 2500 - 500 = 2000.
    a.lastHitLink = &shot;
    a.posX = 2500;
    EXPECT_EQ(Chara_GetEnemyAndDistance(a, distance), &b);
    EXPECT_EQ(distance, 2000);
}

TEST_F(FighterQueriesTest, EnemiesAreWalkedFightersFirstThenEffects) {
    PLAYER_DATA& a = At(0, 0, 0);
    PLAYER_DATA& b = At(1, 1, 0);
    TestEffect(0, a).side = 0;
    PL_EFFECT& shot = TestEffect(5, b);
    shot.side = 1;
    PL_EFFECT& gone = TestEffect(6, b);
    gone.side = 1;
    gone.outOfPlay = 1;
    BtlEnemyIter iter;
    BtlEnemyIter_Init(iter, a);
    std::vector<const CHARA_DATA*> seen;
    while (const CHARA_DATA* enemy = BtlEnemyIter_Next(iter)) seen.push_back(enemy);
    // The effect on a's own side and the one out of play are both skipped, and the walk ends when
    // the iterator returns null.
    EXPECT_EQ(seen, (std::vector<const CHARA_DATA*>{&b, &shot}));
}

TEST_F(FighterQueriesTest, StageAndCameraBoundsFollowTheStageWidthAndTheCamera) {
    CharaMotionServices services;
    services.stageWidth = [] { return 1000; };  // half width 64000
    // The view reaches past the stage on the left but stops short of it on the right, so each
    // bound below is decided by a different limit: -64000 by the stage, 50000 by the camera.
    services.cameraView = [](int32_t) { return BtlCameraView{{-80000, 50000}, 7, 300}; };
    CharaMotion_SetServices(services);
    struct Case {
        int32_t x, overflow, side;
    };
    // Side 0 is left, 1 is right and 2 is neither. The edges are not symmetric: -64000 still
    // counts as inside, while 64000 is already on the right side with an overflow of 0.
    const Case cases[] = {{-64001, -1, 0}, {-64000, 0, 2}, {63999, 0, 2}, {64000, 0, 1}, {64010, 10, 1}};
    PLAYER_DATA& f = TestFighter(0, 0);
    for (const Case& c : cases) {
        f.posX = c.x;
        EXPECT_EQ(Chara_GetStageOverflow(f), c.overflow) << c.x;
        EXPECT_EQ(Chara_GetStageSide(f), c.side) << c.x;
    }
    EXPECT_EQ(BtlCamera_GetBound(kCameraBoundLeft, 0), -64000);
    EXPECT_EQ(BtlCamera_GetBound(kCameraBoundRight, 0), 50000);
    EXPECT_EQ(BtlCamera_GetBound(kCameraBoundThird, 0), 7);
    // The floor is fixed at 0 and does not take the 300 from the view.
    EXPECT_EQ(BtlCamera_GetBound(kCameraBoundFloor, 0), 0);
}

TEST_F(FighterQueriesTest, TheCameraFollowsTheFreeFightersOnTheField) {
    // Static, because lambdas without captures can reach them only that way. Their contents
    // outlast the test, which is why updates is set to 0 before the call.
    static std::vector<std::pair<int32_t, int32_t>> targets;
    static int32_t updates;
    CharaMotionServices services;
    services.clearCameraTargets = [] { targets.clear(); };
    services.addCameraTarget = [](int32_t x, int32_t y) { targets.push_back({x, y}); };
    services.updateCamera = [] { ++updates; };
    CharaMotion_SetServices(services);
    PLAYER_DATA& a = At(0, 0, 100, -50);
    a.cameraShiftX = 10;
    // A captured fighter is left out, so the single target is a's at 100 + 10 = 110.
    At(1, 1, 900).captureState = 1;
    BtlCharaUpdateList_Rebuild();
    updates = 0;
    BtlCamera_UpdateTargets(false);
    EXPECT_EQ(targets, (std::vector<std::pair<int32_t, int32_t>>{{110, -50}}));
    EXPECT_EQ(updates, 1);
}

TEST_F(FighterQueriesTest, BoxWindowsPickTheirListAndLimitTheirCount) {
    TestPatterns patterns;
    Kdx6Frame& frame = patterns.AddFrame(0, 1);
    // Box i covers x from i to i + 1, so the extent of a union tells which slots went into it.
    for (size_t i = 0; i < 30; ++i) TestPatterns::AddBox(frame.hurtBoxes, i, {int16_t(i), 0, int16_t(i + 1), 1});
    TestPatterns::AddBox(frame.attackBoxes, 2, {10, -20, 30, -10});
    PLAYER_DATA& f = TestFighter(0, 0);
    f.motionList = patterns.List();
    f.posX = 1000;
    f.muki = 1;
    BoxQuery query;
    BoxQuery_InitFrom(query, f);
    BoxQuery_SetFrame(query, 0, 0);
    struct Case {
        int32_t index, count, kind;
        int32_t start, windowCount;
    };
    // Hurt windows start at index + 1 and end with slot 8, so index 6 with count 5 gets only slots
    // 7 and 8. Index 9 is out of range and falls back to all eight. Attack windows start at the
    // index itself, a count of 0 takes the rest of the list, and kind 0 ignores both arguments.
    const Case cases[] = {
        {2, 3, kBoxWindowHurt, 3, 3},   {6, 5, kBoxWindowHurt, 7, 2},   {9, 0, kBoxWindowHurt, 1, 8},
        {0, 0, kBoxWindowOther, 9, 16}, {1, 0, kBoxWindowAttack, 1, 7}, {4, 9, 0, 0, 1},
    };
    for (const Case& c : cases) {
        BoxQuery_SetWindow(query, c.index, c.count, c.kind);
        EXPECT_EQ(query.start, c.start) << c.index << " " << c.kind;
        EXPECT_EQ(query.count, c.windowCount) << c.index << " " << c.kind;
    }
    BoxQuery_SetWindow(query, 1, 0, kBoxWindowAttack);
    ContactRect box;
    EXPECT_EQ(BoxQuery_Get(query, 0, box, false), 0);  // attack box 1 is empty
    ASSERT_EQ(BoxQuery_GetScaled(query, 1, box, true), 1);
    // Facing 1 mirrors x, so 10 to 30 becomes -30 to -10. Left and right change places to keep
    // left the smaller, and each pixel is 128 units.
    EXPECT_EQ(box.left, -30 * 128);
    EXPECT_EQ(box.right, -10 * 128);
    BoxQuery_ToWorld(query, box);
    EXPECT_EQ(box.left, 1000 - 30 * 128);

    ContactRect body;
    EXPECT_EQ(Chara_GetHurtBoxUnion(f, body), 0);  // no frame record yet
    // The unions read the fighter's own frame record, which setting up the query did not fill in.
    Chara_LoadFrameRecords(f);
    ASSERT_EQ(Chara_GetHurtBoxUnion(f, body), 1);
    EXPECT_EQ(body.left, 1000 - 8 * 128);  // boxes 1-7 reach x 8, mirrored
    // Box 1 starts at x 1, yet the edge lies at the fighter's own x, because this union holds the
    // foot point too.
    EXPECT_EQ(body.right, 1000);
    ContactRect attack;
    ASSERT_EQ(Chara_GetAttackBoxUnion(f, attack), 1);
    EXPECT_EQ(attack.top, -20 * 128);
    EXPECT_EQ(attack.bottom, 0);  // the union holds the foot point
}

TEST_F(FighterQueriesTest, InvulnerabilityComesFromTheFrameAndTheTimers) {
    TestPatterns patterns;
    // Frames 0 to 3 get the kinds 0, 3, 4 and 5 in that order, and the rows below name them by
    // frame number.
    for (uint8_t kind : {0, 3, 4, 5}) patterns.AddFrame(0, 1).as->mv = kind;
    PLAYER_DATA& f = TestFighter(0, 0);
    f.motionList = patterns.List();
    struct Case {
        int32_t frame;
        uint8_t timers[4];  // strike, throw, strike X, throw X
        int32_t strike, throwing;
    };
    // Kind 3 guards against strikes, 4 against throws and 5 against both, each giving 10. The
    // first two timers give 1 and the strike X timer gives 10. A fighter without a frame record
    // counts as invulnerable to both.
    const Case cases[] = {
        {0, {0, 0, 0, 0}, 0, 0},  {1, {0, 0, 0, 0}, 10, 0}, {2, {0, 0, 0, 0}, 0, 10},
        {3, {0, 0, 0, 0}, 10, 10}, {0, {5, 5, 0, 0}, 1, 1},  {0, {0, 0, 5, 0}, 10, 0},
        {-1, {0, 0, 0, 0}, 10, 10},
    };
    for (const Case& c : cases) {
        f.frameRecord = c.frame < 0 ? nullptr : patterns.List()->patterns[0]->frames[size_t(c.frame)].get();
        // Both pointers change together, so the frame data of an earlier row cannot linger when
        // the record is null.
        f.frameData = f.frameRecord ? f.frameRecord->as.get() : nullptr;
        std::copy(std::begin(c.timers), std::end(c.timers), f.mutekiTimers);
        EXPECT_EQ(GetStrikeInvul(f), c.strike) << c.frame;
        EXPECT_EQ(GetThrowInvul(f), c.throwing) << c.frame;
    }
}

TEST_F(FighterQueriesTest, AProjectileFlyingAtAFighterIsSeenFramesAhead) {
    TestPatterns patterns;
    Kdx6Frame& body = patterns.AddFrame(0, 1);
    TestPatterns::AddBox(body.hurtBoxes, 1, {-20, -100, 20, 0});
    Kdx6Frame& ball = patterns.AddFrame(1, 1);
    TestPatterns::AddBox(ball.attackBoxes, 0, {-10, -60, 10, -40});
    PLAYER_DATA& f = At(0, 0, 0);
    PLAYER_DATA& b = At(1, 1, 100000);
    f.frameRecord = &body;
    PL_EFFECT& shot = TestEffect(0, b);
    shot.side = 1;
    shot.frameRecord = &ball;
    shot.posX = 20000;
    shot.muki = 1;
    shot.attackSerialTimer = 5;
    shot.speed.x = -1000;
    BtlCharaUpdateList_Rebuild();
    // The ball's front edge is 16160 units from the body: 17 frames at 1000
    // a frame.
    EXPECT_EQ(Chara_FramesUntilProjectileHit(f), 17);
    shot.speed.x = 80;  // too slow to count
    // 0 means that nothing is on its way, while -1 below means that no answer can be worked out.
    EXPECT_EQ(Chara_FramesUntilProjectileHit(f), 0);
    f.frameRecord = nullptr;
    EXPECT_EQ(Chara_FramesUntilProjectileHit(f), -1);
    ContactRect unplaced = {-50000, 0, 0, 10};
    EXPECT_EQ(shot.FramesUntilContact(unplaced, unplaced), -1);
}

TEST_F(FighterQueriesTest, SmallHelpersGiveTheirStatedAnswers) {
    PLAYER_DATA& f = TestFighter(0, 0);
    f.posX = 1000;
    f.muki = 1;
    ContactRect box = {-1, 0, 2, 1};
    f.ToWorldBox(box);
    // Mirrored, -1 to 2 becomes -2 to 1, which gives 1000 - 256 = 744 and 1000 + 128 = 1128.
    EXPECT_EQ(box.left, 744);
    EXPECT_EQ(box.right, 1128);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 128);
    ContactRect upside = {0, 2, 1, 1};
    f.ToWorldBox(upside);
    // Top and bottom came in swapped, and the result puts them in order.
    EXPECT_EQ(upside.top, 128);
    EXPECT_EQ(upside.bottom, 256);

    EXPECT_EQ(f.GetLifeMax(), 10000);
    f.statusRecord = std::make_unique<CharaStatusData>();
    f.statusRecord->HpDivValue[0] = 6000;
    f.statusRecord->HpDivValue[3] = 3000;
    // The maximum is the sum of the parts, 6000 + 3000. Without a status record it is 10000.
    EXPECT_EQ(f.GetLifeMax(), 9000);

    struct Score {
        int64_t score, bonus;
        int32_t sub;
        int64_t total;
    };
    // Score plus bonus is held between 0 and 999999999, multiplied by 100, and sub is added. A sub
    // above 99 or below 0 counts as 99, so -50 + 10 with -1 gives 99. The largest total needs 64
    // bits.
    const Score scores[] = {
        {999999990, 20, 5, 99999999905}, {999999990, 20, 250, 99999999999}, {-50, 10, -1, 99}, {1234, 0, 42, 123442},
    };
    for (const Score& s : scores) EXPECT_EQ(BtlScore_GetTotal(s.score, s.bonus, s.sub), s.total) << s.score;

    InputHistory history;
    // The history is a ring of 120, read backwards from the cursor: entries 1, 0, then 119. Runs
    // of 3, 2 and 5 frames cover ages 0-2, 3-4 and 5-9. A negative age reads as the newest entry,
    // and one past the recorded runs gives state 0.
    history.cursor = 1;
    history.entries[1] = {3, 0xA};
    history.entries[0] = {2, 0xB};
    history.entries[119] = {5, 0xC};
    struct Age {
        int32_t frames;
        uint32_t state;
    };
    for (const Age& a : {Age{-4, 0xA}, Age{2, 0xA}, Age{3, 0xB}, Age{4, 0xB}, Age{5, 0xC}, Age{500, 0}})
        EXPECT_EQ(InputHistory_EntryAt(history, a.frames).state, a.state) << a.frames;

    EXPECT_TRUE((BtlModeInfo{.playKind = kPlayKindSingle, .subMode = kSubModeTimeAttack}).IsTimeAttack());
    EXPECT_TRUE((BtlModeInfo{.playKind = kPlayKindVersusCpu, .subMode = 0}).IsVersus());
    // The sub mode alone does not decide; the play kind must fit as well.
    EXPECT_FALSE((BtlModeInfo{.playKind = kPlayKindTraining, .subMode = kSubModeSurvival}).IsSurvival());
}

}  // namespace
