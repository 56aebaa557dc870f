// Throws from scripts: capture, posing and placing the held character,
// joints, hand-overs and the release; and the invulnerability, bound and
// recovery timers.
#include <gtest/gtest.h>

#include <string>

#include "effect_natives_fixture.h"
#include "pattern_fixture.h"

namespace {

// Fixture for the throw tests: fighter 0 stands at x 10000 and fighter 1 at x 20000. The victim
// starts at y -640, not 0, so that a placement that resets y can be told from one that keeps it.
class ThrowNativesTest : public EffectNativesTest {
protected:
    void SetUp() override {
        EffectNativesTest::SetUp();
        thrower = &TestFighter(0, 0);
        victim = &TestFighter(1, 1);
        thrower->posX = 10000;
        victim->posX = 20000;
        victim->posY = -640;
    }
    // The thrower holds the victim.
    void Capture() {
        // The target comes from the running fighter's own enemy query. The tests that capture
        // rebuild the update list before they call this, since the script looks its target up
        // among the live objects.
        RunAs(*thrower, "result <- ::BMvEff.CapturePlayer({ target = ::BMvCore.GetNearEnemyCharaData() });");
    }
    PLAYER_DATA* thrower = nullptr;
    PLAYER_DATA* victim = nullptr;
};

TEST_F(ThrowNativesTest, ACaptureHoldsTheTargetWhereItStands) {
    BtlCharaUpdateList_Rebuild();
    // An empty character handle is a refused target: the native answers 0 and nobody becomes held,
    // which the ThrowParam call after it relies on.
    EXPECT_EQ(RunAs(*thrower, "result <- ::BMvEff.CapturePlayer({ target = ::BMvCore.CCharaData() });"), 0);
    EXPECT_EQ(RunAs(*thrower, "result <- ::BMvEff.ThrowParam({});"), 0);  // nobody held yet
    // Both values are non-zero before the capture so that the test can see them taken away: the
    // wall count moves to captureCount and the throw timer is cleared.
    victim->wallCount = 3;
    victim->mutekiTimers[1] = 5;
    Capture();
    EXPECT_EQ(thrower->captureLink, victim);
    EXPECT_EQ(thrower->jointFlag, 1);
    EXPECT_EQ(victim->captureState, 9);  // held while throw-invulnerable
    // While held, a character's place is originX + posX. The capture takes the thrower's x as
    // origin, so posX turns from 20000 into 20000 - 10000 = 10000 and the victim does not jump.
    EXPECT_EQ(victim->originX + victim->posX, 20000);
    EXPECT_EQ(victim->originX, 10000);
    EXPECT_EQ(victim->captureCount, 3);
    EXPECT_EQ(victim->wallCount, 0);
    EXPECT_EQ(victim->mutekiTimers[1], 0);
    EXPECT_EQ(victim->boundNext.motion, -1);
    EXPECT_EQ(victim->boundNext.active, 1);

    // An effect of the thrower acts on what its fighter holds.
    PL_EFFECT& effect = TestEffect(0, *thrower);
    // The camera switch is the single bit 0x20 of captureState: it is added to the 9 and taken out
    // again without touching the other bits. The effect holds nobody itself, so the call has to
    // reach the victim through its fighter.
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.ThrowChara_SetCamera(1);"), 1);
    EXPECT_EQ(victim->captureState, 9 | 0x20);
    RunAs(effect, "::BMvEff.ThrowChara_SetCamera(0);");
    EXPECT_EQ(victim->captureState, 9);
}

TEST_F(ThrowNativesTest, ThrowParamPlacesTheHeldCharacterBesideTheHolder) {
    TestPatterns patterns;
    // Pattern 3 gets two frames, so frame 1 exists as a fallback and can be told from the default
    // 0. Only the second one has the box that the last row measures.
    patterns.AddFrame(3, 5).display.frameId = 0;
    TestPatterns::AddBox(patterns.AddFrame(3, 5).hurtBoxes, 1, {-2, -10, 2, 0});
    // The pattern is looked up in the held character's motion list, not in the holder's.
    victim->motionList = patterns.List();
    BtlCharaUpdateList_Rebuild();
    Capture();
    struct Case {
        const char* args;
        uint8_t holderMuki;
        int32_t x, y;  // the held character's position relative to the holder
        int32_t action, frame;
    };
    // Script units are 128 position units each, and x runs towards the holder's front: x = 10
    // gives 1280 facing right and -1280 facing left. An omitted y gives 0, not the old -640, while
    // y = -5 gives -640. In the last row the box corner, not the character's own position, lands
    // on the target: the victim faces left, so the corner's x of -2 counts as +2 and posX is 1280
    // - 256 = 1024, and y is 0 + 10 * 128 = 1280.
    const Case cases[] = {
        {"flags = 0, x = 10", 1, -1280, 0, 0, 0},
        {"flags = 0, x = 10, y = -5", 0, 1280, -640, 0, 0},
        // A frame id the pattern lacks falls back to "frame".
        {"x = 10, pattern = 3, frameID = 99, frame = 1", 0, 1280, 0, 3, 1},
        // The rotation centre is box 0's top left: (-2, -10).
        {"x = 10, pattern = 3, frame = 1, kordex_rect = [\"Kurai\", 0, 1]", 0, 1280 - 256, 1280, 3, 1},
    };
    // The rows share one capture and run in order. Each call places the victim anew from the
    // holder, so no offset adds up from row to row.
    for (const Case& c : cases) {
        thrower->muki = c.holderMuki;
        EXPECT_EQ(RunAs(*thrower, std::string("result <- ::BMvEff.ThrowParam({ ") + c.args + " });"), 1) << c.args;
        EXPECT_EQ(victim->originX, thrower->posX) << c.args;
        EXPECT_EQ(victim->posX, c.x) << c.args;
        EXPECT_EQ(victim->posY, c.y) << c.args;
        // The held character is turned to face its holder, so its muki is the other of the two
        // values in every row.
        EXPECT_EQ(victim->muki, 1 - c.holderMuki) << c.args;
        EXPECT_EQ(victim->anim.action, c.action) << c.args;
        EXPECT_EQ(victim->anim.frame, c.frame) << c.args;
    }
    // The rotation centre is stored as read from the box, without the factor 128 and without
    // mirroring.
    EXPECT_EQ(victim->rotCenterX, -2);
    EXPECT_EQ(victim->rotCenterY, -10);

    // Moving the holder leaves the held character where it is.
    thrower->muki = 0;
    // After the last row this is 10000 + 1024 = 11024. With flags = 1 the offset is taken from the
    // victim instead, so the thrower goes to 11024 - 512 = 10512 and the victim's origin and
    // offset must change together to keep their sum.
    const int32_t heldX = victim->originX + victim->posX;
    RunAs(*thrower, "::BMvEff.ThrowParam({ flags = 1, x = 4 });");
    EXPECT_EQ(thrower->posX, heldX - 4 * 128);  // the victim faces left, so its front is to the left
    EXPECT_EQ(victim->originX + victim->posX, heldX);
}

TEST_F(ThrowNativesTest, JointsHandOversAndTheRelease) {
    BtlCharaUpdateList_Rebuild();
    Capture();
    // An argument of -1 only asks: it answers 1 for the joint the capture made and leaves it
    // standing, as the next call shows by dissolving it.
    EXPECT_EQ(RunAs(*thrower, "result <- ::BMvEff.ThrowChara_SetJoint(-1);"), 1);
    EXPECT_EQ(RunAs(*thrower, "result <- ::BMvEff.ThrowChara_SetJoint(0);"), 0);
    // Dissolving the joint folds the origin back into the position: 10000 + 10000 becomes posX
    // 20000 with origin 0, so the victim stays in place.
    EXPECT_EQ(victim->originX, 0);
    EXPECT_EQ(victim->posX, 20000);
    RunAs(*thrower, "::BMvEff.ThrowChara_SetJoint(1);");

    // The thrower's effect takes the victim over.
    PL_EFFECT& effect = TestEffect(0, *thrower);
    // The effect stands at another x than the thrower, so the origin shows which of the two holds
    // the victim after the hand-over.
    effect.posX = 15000;
    // An empty handle is refused here too, and the victim stays with the thrower for the next call
    // to find.
    EXPECT_EQ(
        RunAs(effect, "result <- ::BMvEff.ThrowChara_Transfer({ datatype = 2, target = ::BMvCore.CCharaData() });"), 0);
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.ThrowChara_Transfer({ target = ::BMvCore.GetCaptureCharaData() });"),
              1);
    EXPECT_EQ(effect.captureLink, victim);
    EXPECT_EQ(effect.jointFlag, 1);
    EXPECT_EQ(victim->captureState, 2);
    // The origin is now the effect's x, so posX must be 20000 - 15000 = 5000 for the victim to
    // stay where it was.
    EXPECT_EQ(victim->originX, 15000);
    EXPECT_EQ(victim->originX + victim->posX, 20000);
    EXPECT_EQ(victim->lastDamageLink, &effect);

    // An unknown vector name and a negative number both answer 0 and leave the victim held;
    // otherwise the valid release further down would have nobody to let go.
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.ThrowRelease({ type = \"NoSuchVector\" });"), 0);
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.ThrowRelease({ type = -1 });"), 0);
    EffectFamilyServices services;
    // The script gives only type and flags, so airRecover -1 and posCheck 1 are the defaults the
    // native fills in.
    services.throwRelease = [](CHARA_DATA&, CHARA_DATA&, const BtlThrowReleaseRecord& record, int32_t posCheck) {
        EXPECT_EQ(record.vectorId, 12);
        EXPECT_EQ(record.airRecover, -1);
        EXPECT_EQ(record.flags, 16);
        EXPECT_EQ(posCheck, 1);
    };
    EffectFamily_SetServices(services);
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.ThrowRelease({ type = 12, flags = 16 });"), 1);
    // The replaced service only checks its arguments, so the cleared state, the position and the
    // queued reaction are the work of the code around it. The origin folds back as for a dissolved
    // joint: 15000 + 5000 = 20000, with y still -640.
    EXPECT_EQ(victim->captureState, 0);
    EXPECT_EQ(victim->originX, 0);
    EXPECT_EQ(victim->posX, 20000);
    EXPECT_EQ(victim->posY, -640);
    EXPECT_EQ(victim->boundNext.active, 1);
    EXPECT_EQ(victim->boundNext.vectorSet, 12);
    // The release has to clear the link of the first holder as well as the effect's, or the
    // thrower would go on pointing at a character it no longer holds.
    EXPECT_EQ(thrower->captureLink, nullptr);
    EXPECT_EQ(effect.captureLink, nullptr);
    // With nobody held, a release that was valid a moment ago answers 0.
    EXPECT_EQ(RunAs(effect, "result <- ::BMvEff.ThrowRelease({ type = 12 });"), 0);
}

TEST_F(ThrowNativesTest, TimersAndFlagsOfThePlayer) {
    struct Case {
        const char* script;
        int32_t result;
    };
    victim->mutekiTimers[1] = 20;
    // SetBoundSt and SetUkemiTime act only in a named reaction step with bound time left, so both
    // must be in place before the rows run.
    victim->boundPending.kind = kReactionNamedStep;
    victim->ukemiTime = 3;
    victim->boundPending.framesLeft = 4;
    victim->boundPending.stepFrames = 6;
    victim->vecHitFlags = 0x5;
    // The rows build on each other. Mode 1 keeps the longer time, so 10 does not replace 20, while
    // no mode overwrites it. A timer holds one byte: 300 - 256 = 44. Both recovery and bound time
    // stop at 1 from below: 3 - 5 gives 1, and 9 - 20 gives 1. VecHitFlag_Set answers the flags
    // from before its change: 5 while it sets bit 1, then 7 while it clears bit 0, then 6; bit -1
    // only reads, and bit 31 answers 0 and changes nothing.
    const Case cases[] = {
        {"::BMvEff.SetPlayerTimer({ mode = 1, muteki_nage = 10 }); result <- ::BMvEff.GetPlayerMutekiTimer(1);", 20},
        {"::BMvEff.SetPlayerTimer({ muteki_nage = 10 }); result <- ::BMvEff.GetPlayerMutekiTimer(1);", 10},
        {"::BMvEff.SetPlayerTimer({ muteki_dageX = 300 }); result <- ::BMvEff.GetPlayerMutekiTimer(0);", 44},
        {"::BMvEff.SetPlayerTimer({ mode = 2, muteki_dage = 99 }); result <- ::BMvEff.GetPlayerMutekiTimer(0);", 44},
        {"result <- ::BMvEff.GetPlayerMutekiTimer(2);", 0},
        {"result <- ::BMvEff.SetUkemiTime({ addtime = -5 });", 1},
        {"result <- ::BMvEff.SetUkemiTime({ settime = 30 });", 30},
        {"result <- ::BMvEff.SetUkemiTime({ addtime = 2 });", 32},
        {"result <- ::BMvEff.SetBoundSt({ addtime = 5 });", 9},
        {"result <- ::BMvEff.SetBoundSt({});", 9},
        {"result <- ::BMvEff.SetBoundSt({ addtime = -20 });", 1},
        {"result <- ::BMvEff.SetBoundSt({ settime = 2 });", 2},
        {"result <- ::BMvEff.VecHitFlag_Set(31, 1);", 0},
        {"result <- ::BMvEff.VecHitFlag_Set(1, 1);", 5},
        {"result <- ::BMvEff.VecHitFlag_Set(-1, 0);", 7},
        {"result <- ::BMvEff.VecHitFlag_Set(0, 0);", 7},
        {"result <- ::BMvEff.VecHitFlag_Set(-1, 0);", 6},
    };
    for (const Case& c : cases) EXPECT_EQ(RunAs(*victim, c.script), c.result) << c.script;
    // The step's length follows the bound time set last, from 6 down to 2.
    EXPECT_EQ(victim->boundPending.stepFrames, 2);

    // Without a running bound time, and outside a named reaction step,
    // nothing changes.
    victim->boundPending = ReactionRecord{};
    EXPECT_EQ(RunAs(*victim, "result <- ::BMvEff.SetBoundSt({ settime = 10 });"), 0);
    EXPECT_EQ(RunAs(*victim, "result <- ::BMvEff.SetUkemiTime({ settime = 10 });"), 0);
    // Still the 32 left by the rows above, so the refused call did not write its 10.
    EXPECT_EQ(victim->ukemiTime, 32);
}

TEST_F(ThrowNativesTest, InvulnerabilityAndReactionAngles) {
    struct Case {
        int32_t x, y;
        uint8_t muki;
        float angle;
    };
    // Angles are in whole turns from straight up through the character's front: 0.25 is ahead, 0.5
    // down, 0.75 behind. Facing left mirrors the result as 1 - angle, so 0.25 becomes 0.75, and a
    // zero vector gives 0 facing right but 1 facing left.
    const Case cases[] = {
        {0, 100, 0, 0.5f}, {0, 100, 1, 0.5f}, {100, 0, 0, 0.25f}, {100, 0, 1, 0.75f},
        {0, 0, 0, 0.0f},   {0, 0, 1, 1.0f},   {0, -100, 0, 0.0f}, {-100, 0, 0, 0.75f},
    };
    victim->boundPending.kind = kReactionPlain;
    for (const Case& c : cases) {
        victim->pushVector.x = c.x;
        victim->pushVector.y = c.y;
        victim->muki = c.muki;
        RunAs(*victim, "result <- ::BMvEff.GetBoundVectorAngle(-1);");
        EXPECT_FLOAT_EQ(Float(), c.angle) << c.x << "," << c.y << " muki " << int(c.muki);
    }
    // A diagonal down and to the right lies between right and down.
    victim->muki = 0;
    // Equal parts right and down give the middle of 0.25 and 0.5. The result is rounded, hence the
    // tolerance.
    victim->pushVector = {100, 0, 100, 0, 0, 0};
    RunAs(*victim, "result <- ::BMvEff.GetBoundVectorAngle(-1);");
    EXPECT_NEAR(Float(), 0.375f, 1e-4f);

    // Out of play, too often bounced, without hurt boxes, then the frame.
    victim->outOfPlay = 1;
    EXPECT_EQ(RunAs(*victim, "result <- ::BMvEff.GetPlayerMuteki(0);"), 0);
    victim->outOfPlay = 0;
    victim->wallCount = 3;
    EXPECT_EQ(RunAs(*victim, "result <- ::BMvEff.GetPlayerMuteki(0);"), 10);
    // The wall count is still 3. With hitLimitCancel set it no longer gives 10, so the checks
    // behind it can be reached.
    victim->hitLimitCancel = 1;
    victim->existFlags = 0x200;
    EXPECT_EQ(RunAs(*victim, "result <- ::BMvEff.GetPlayerMuteki(1);"), 0);
    victim->existFlags = 0;
    EXPECT_EQ(RunAs(*victim, "result <- ::BMvEff.GetPlayerMuteki(1);"), 10);  // no frame
    RunAs(*victim, "::BMvEff.SetHitLimitCancel(0);");
    EXPECT_EQ(victim->hitLimitCancel, 0);
}

TEST_F(ThrowNativesTest, AStandardCallHandsOverItsRecord) {
    // Static, so that the lambda can write to it without a capture.
    static BtlStdCallRecord seen;
    EffectFamilyServices services;
    services.standardCall = [](CHARA_DATA&, const BtlStdCallRecord& record) { seen = record; };
    EffectFamily_SetServices(services);
    // A call without a type is refused.
    EXPECT_EQ(RunAs(*thrower, "result <- ::BMvEff.StdCall({ no = 2 });"), 0);
    EXPECT_EQ(RunAs(*thrower,
                    "result <- ::BMvEff.StdCall({ type = 5, no = 1, param = [7, \"x\", 9, 1.5, 0, 0, 0, 0, "
                    "0, 0, 0, 12, 13] });"),
              1);
    EXPECT_EQ(seen.type, 5);
    EXPECT_EQ(seen.no, 1);
    // The record takes twelve parameters, so the thirteenth value, 13, is dropped and 12 is the
    // last. The string and the 1.5 are not integers and arrive as 0 without shifting the values
    // after them.
    const int32_t expected[12] = {7, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 12};
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(seen.param[i], expected[i]) << i;
}

}  // namespace
