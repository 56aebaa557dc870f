// Hit reactions played from the vector table: the reaction moves, stepping
// through a set, applying a step (speed and recovery time), air and ground
// recovery, and the wall bounce.
#include <gtest/gtest.h>

#include <string>

#include "chara/loop/object_update.h"
#include "chara/motion/chara_motion_install.h"
#include "chara/motion/fighter_queries.h"
#include "chara/motion/hit_reactions.h"
#include "chara/motion/motion_services.h"
#include "chara/motion/recovery.h"
#include "chara/motion/vector_table.h"
#include "chara/motion/wall_bound.h"
#include "chara/moves/move_step_services.h"
#include "move_script_fixture.h"

namespace {

// Set numbers of the table the tests play.
enum : int32_t {
    kSetTwoSteps = 12,    // 5 frames, then a knock-down step of 8
    kSetKeepsGoing = 3,   // one step that never sets the end mark
    kSetWall = 4,         // bounces off walls; the script picks the bounce
    kSetWallFixed = 5,    // bounces off walls into kSetBounce
    kSetBounce = 6,       // the bounce: no bounce counted
    kSetRecovery = 7,     // recovery times and ground recovery
};

// Sets only the fields that most steps here need and leaves the rest at their defaults. vectorNum
// is an index into the table's vectors, where 0 is the default value and 1 is the push.
BtlVectorStep Step(int32_t vectorNum, int32_t time, uint32_t flags, int32_t hitPattern = 0) {
    BtlVectorStep step;
    step.vectorNum = vectorNum;
    step.vectorTime = time;
    step.flags = flags;
    step.hitPatternNumber = hitPattern;
    return step;
}

// A set is stored at the index equal to its number, so the 13 slots reach exactly up to
// kSetTwoSteps, and numbers without a set stay cleared.
std::unique_ptr<BtlVectorTable> ReactionTable() {
    auto table = std::make_unique<BtlVectorTable>();
    table->loaded = 1;
    BtlVectorValue push;
    push.x = -600;
    push.xAdd = 40;
    push.y = -900;
    push.yAdd = 64;
    table->set.vectors = {BtlVectorValue{}, push};
    table->set.sets.assign(13, BtlVectorStatus_Cleared());
    // Returns a reference so that a caller can fill one more field of the set it has just added.
    // The references stay valid because the vector is not resized after the assign above.
    auto set = [&](int32_t number, std::vector<BtlVectorStep> steps) -> BTLVECTORSTATUS& {
        BTLVECTORSTATUS& s = table->set.sets[size_t(number)];
        s.number = number;
        s.steps = std::move(steps);
        return s;
    };
    set(kSetTwoSteps, {Step(1, 5, 0), Step(0, 8, kVecStep_Down, 4)}).hitFlagSet = 5;
    set(kSetKeepsGoing, {Step(0, 5, kVecStep_NextNoDown)});
    set(kSetWall, {Step(1, 20, kVecStep_BoundWall)});
    set(kSetWallFixed, {Step(1, 20, kVecStep_BoundWall | kVecStep_BoundWallStageSide)}).wallBoundVector = kSetBounce;
    set(kSetBounce, {Step(1, 10, kVecStep_NoBoundMutekiPlus, 7)});
    BtlVectorStep ground = Step(0, 30, kVecStep_Down);
    ground.groundUkemiNum = 2;
    set(kSetRecovery, {ground});
    return table;
}

class HitReactionsTest : public MoveScriptTest {
protected:
    // The services and the table are global, so they are installed for each test and taken away
    // again in TearDown.
    void SetUp() override {
        MoveScriptTest::SetUp();
        CharaMotion_InstallServices();
        BtlVectorTable_SetCurrent(ReactionTable());
    }

    void TearDown() override {
        BtlVector_FreeTable();
        // Drops the services a test may have installed, so that its CPU answers do not reach the
        // next test.
        CharaMotion_SetServices({});
        MoveScriptTest::TearDown();
    }

    // Writes the pending record directly instead of landing a hit. The record starts from its
    // defaults, so a test that needs frames left, a flip or hit flags sets them after this call.
    static void Play(CHARA_DATA& object, int32_t set, int32_t step, int32_t kind = kReactionNamedStep) {
        object.boundPending = ReactionRecord{};
        object.boundPending.vectorSet = set;
        object.boundPending.step = step;
        object.boundPending.kind = kind;
    }
};

constexpr const char* kReactionMoves = R"(
T_MoveTable <- { Mv_Neutral = LoggingMove(), Mv_Bound = LoggingMove(), Mv_Bound_0012 = LoggingMove() };
)";

TEST_F(HitReactionsTest, TheReactionMoveFollowsTheGuardTheCaptureAndTheSetsOwnMove) {
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, kReactionMoves, "Mv_Neutral");
    struct Case {
        int32_t set, motion, guard;
        const char* move;
    };
    // Set 12 becomes the four-digit suffix 0012, which the move table has. Set 4 would need 0004,
    // which it lacks, so the plain bound move is requested. A motion of -1 selects the capture
    // move even though set 12 has its own, and the guard reaction turns that into the guard move.
    const Case cases[] = {
        {kSetTwoSteps, 4, 0, "Mv_Bound_0012"},
        {kSetWall, 4, 0, "Mv_Bound"},  // the move list has no "Mv_Bound_0004"
        {kSetTwoSteps, -1, 0, "Mv_Bound_Capture"},
        {kSetTwoSteps, -1, 1, "Mv_Guard"},
    };
    for (const Case& c : cases) {
        // Clears the earlier request, so the name checked below can only come from this call.
        fighter.nextMove.Clear();
        fighter.boundNext.vectorSet = c.set;
        fighter.boundNext.motion = c.motion;
        fighter.boundNext.guardReaction = c.guard;
        Chara_PlayReactionMotion(fighter);
        EXPECT_EQ(fighter.nextMove.mvName, c.move);
        EXPECT_EQ(fighter.nextMove.priority, kReactionMovePriority);
    }
}

TEST_F(HitReactionsTest, StepsFollowEachOtherAndTheLastOneSetsTheEndMark) {
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, kReactionMoves, "Mv_Neutral");
    Play(fighter, kSetTwoSteps, 0);
    // A result of 1 means that a following step was prepared. It goes into boundNext, while
    // boundPending still describes the step being played.
    ASSERT_EQ(Chara_NextReactionStep(fighter), 1);
    const ReactionRecord& next = fighter.boundNext;
    EXPECT_EQ(next.step, 1);
    EXPECT_EQ(next.framesLeft, 8);
    EXPECT_EQ(next.stepFrames, 8);
    EXPECT_EQ(next.motion, 4);
    EXPECT_NE(next.endMark, 0);  // a knock-down step
    EXPECT_EQ(fighter.boundPending.endMark, 1);  // the prepared step is the set's last
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_Bound_0012");

    struct Case {
        int32_t set, step, endMark;
    };
    // The last step of a set gives 0 and normally sets the end mark. The one step of
    // kSetKeepsGoing carries kVecStep_NextNoDown, which leaves the mark at 0.
    const Case ends[] = {{kSetTwoSteps, 1, 1}, {kSetKeepsGoing, 0, 0}};
    for (const Case& c : ends) {
        Play(fighter, c.set, c.step);
        EXPECT_EQ(Chara_NextReactionStep(fighter), 0);
        EXPECT_EQ(fighter.boundPending.endMark, c.endMark) << c.set;
    }

    // Landing in a reaction: the push stops and a bounce is counted unless
    // the step says otherwise; a set without a next step turns plain.
    Play(fighter, kSetKeepsGoing, 0);
    // A push left over from the hit, which has to be gone once the landing reaction starts.
    fighter.pushVector.x = 300;
    EXPECT_EQ(Chara_StartReaction(fighter), 1);
    EXPECT_EQ(fighter.pushVector.x, 0);
    EXPECT_EQ(fighter.boundPending.kind, kReactionPlain);
    EXPECT_EQ(fighter.wallCount, 1);
}

TEST_F(HitReactionsTest, TheReactionStepCountsFramesOutsideHitStopAndFinalizesAtTheSetsEnd) {
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, kReactionMoves, "Mv_Neutral");
    Play(fighter, kSetTwoSteps, 1);
    // Play leaves the frames at their default, so the countdown is set by hand: two counted calls
    // bring it to 0 on the last step of the set.
    fighter.boundPending.framesLeft = 2;
    // The first call falls into hit stop and must not count, so three calls give only 2 frames in
    // the reaction and 2 on the state timer.
    fighter.hitStop = 3;
    Chara_ReactionStep(fighter);
    EXPECT_EQ(fighter.boundPending.framesInStep, 0);
    fighter.hitStop = 0;
    Chara_ReactionStep(fighter);
    EXPECT_EQ(fighter.boundPending.framesLeft, 1);
    EXPECT_EQ(fighter.move.finalizeState, 0);
    Chara_ReactionStep(fighter);
    EXPECT_EQ(fighter.boundPending.framesInReaction, 2);
    EXPECT_EQ(fighter.stateTimer, 2);
    EXPECT_EQ(fighter.move.finalizeState, kFinalizeRequested);
}

TEST_F(HitReactionsTest, ApplyingAStepSetsItsSpeedAndItsRecoveryTime) {
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, kReactionMoves, "Mv_Neutral");
    struct SpeedCase {
        int32_t flip, hitFlags, x, xAdd, y;
    };
    // The flip mirrors both the speed and its change per frame, -600 and 40 becoming 600 and -40,
    // and leaves the vertical speed alone. Hit flag 0x2 keeps the direction despite the flip. Flag
    // 0x1 gives no speed at all, and it has to clear the -600 left by the row before.
    const SpeedCase speeds[] = {
        {0, 0, -600, 40, -900},
        {1, 0, 600, -40, -900},  // off the right wall
        {1, 0x2, -600, 40, -900},
        {0, 0x1, 0, 0, 0},
    };
    for (const SpeedCase& c : speeds) {
        Play(fighter, kSetTwoSteps, 0, kReactionPlain);
        fighter.boundPending.flip = c.flip;
        fighter.boundPending.hitFlags = c.hitFlags;
        // A limit from earlier movement, which applying the step has to reset to 0.
        fighter.speedLimitX = 300;
        Chara_ApplyReactionStep(fighter);
        EXPECT_EQ(fighter.speed.x, c.x) << c.flip << " " << c.hitFlags;
        EXPECT_EQ(fighter.speed.xAdd, c.xAdd);
        EXPECT_EQ(fighter.speed.y, c.y);
        EXPECT_EQ(fighter.speedLimitX, 0);
    }
    // The set's hitFlagSet of 5 is a bit number, and applying the set marks that bit on the
    // fighter.
    EXPECT_EQ(fighter.vecHitFlags, 1u << 5);

    struct RecoveryCase {
        const char* what;
        int32_t stepTime;
        int16_t before, before2;
        uint8_t scaling;
        int32_t hitFlags;
        int16_t after;
        uint8_t recoverySet;
    };
    // A time of 0 before the step means that none is set, so the step's 20 is taken, while 12
    // stays. With scaling on, a step time of 2 comes out as 4, the lower bound, and ukemiTime2
    // raises 20 to 30. A step time of -1 turns recovery off. Values below -1000 add their excess,
    // so -1005 turns 10 into 15. Neither negative form sets stateByte.
    const RecoveryCase recoveries[] = {
        {"the step's time", 20, 0, 0, 0, 0, 20, 1},
        {"a time already set wins", 20, 12, 0, 0, 0, 12, 1},
        {"scaled: at least half", 20, 0, 0, 1, 0, 20, 1},
        {"scaled: at least 4", 2, 0, 0, 1, 0, 4, 1},
        {"raised to the floor", 20, 0, 30, 0, 0, 30, 1},
        {"turned off", -1, 12, 0, 0, 0, -1, 0},
        {"lengthened", -1005, 10, 0, 0, 0, 15, 0},
    };
    for (const RecoveryCase& c : recoveries) {
        // Each case works on a copy of the current table, changes one step and installs the
        // result. The copy has to be made before the call, because the new table replaces the one
        // it came from.
        BtlVectorTable table = *BtlVectorTable_Current();
        table.set.sets[size_t(kSetTwoSteps)].steps[0].ukemiTime = c.stepTime;
        BtlVectorTable_SetCurrent(std::make_unique<BtlVectorTable>(table));
        Play(fighter, kSetTwoSteps, 0);
        fighter.boundPending.hitFlags = c.hitFlags;
        fighter.ukemiTime = c.before;
        fighter.ukemiTime2 = c.before2;
        fighter.stateBytes2[0] = c.scaling;
        fighter.stateBytes2[1] = 1;
        // Cleared before the step is applied, so a 1 afterwards shows that this step set the
        // recovery time.
        fighter.stateByte = 0;
        Chara_ApplyReactionStep(fighter);
        EXPECT_EQ(fighter.ukemiTime, c.after) << c.what;
        EXPECT_EQ(fighter.stateByte, c.recoverySet) << c.what;
    }
}

TEST_F(HitReactionsTest, RecoveryNeedsItsTimeAHeightOrABounceAndAPress) {
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, kReactionMoves, "Mv_Neutral");
    struct Case {
        const char* what;
        uint8_t allowed, guard, wallCount;
        int32_t posY, stateTimer;
        int32_t result;
    };
    // Up is negative, and at 128 units a pixel -4096 is 32 pixels above the ground, while -100 is
    // less than one. A bounce makes up for the missing height. The timer has to reach the recovery
    // time, so 10 passes and 9 does not.
    const Case cases[] = {
        {"high enough", 1, 0, 0, -4096, 10, 2},
        {"bounced near the ground", 1, 0, 1, -100, 10, 2},
        {"near the ground", 1, 0, 0, -100, 10, 0},
        {"too early", 1, 0, 0, -4096, 9, 0},
        {"not allowed", 0, 0, 0, -4096, 10, 0},
        {"guarding", 1, 1, 0, -4096, 10, 0},
    };
    for (const Case& c : cases) {
        fighter.stateBytes2[1] = c.allowed;
        fighter.guardStatus = c.guard;
        fighter.wallCount = c.wallCount;
        fighter.posY = c.posY;
        fighter.stateTimer = c.stateTimer;
        fighter.ukemiTime = 10;
        fighter.asPosStatusFlag = {1, 0, 0, 99};
        fighter.hitStatusByte = 0;
        EXPECT_EQ(Chara_CanRecover(fighter, true), c.result) << c.what;
        EXPECT_EQ(fighter.hitStatusByte, 0) << c.what;  // a dry run marks nothing
    }

    // A CPU fighter recovers when its CPU says so, towards the way it chose.
    CharaMotionServices services;
    // With isCpu set below, these answers decide about the recovery instead of the buttons.
    services.cpuRecoverNow = [](CHARA_DATA&) { return true; };
    services.cpuRecoverDirection = [](CHARA_DATA&) { return 3; };
    services.cpuGroundRecover = [](CHARA_DATA&) { return 2; };
    CharaMotion_SetServices(services);
    fighter.isCpu = 1;
    fighter.stateBytes2[1] = 1;
    // The last case above left the fighter guarding, which would refuse the recovery.
    fighter.guardStatus = 0;
    fighter.wallCount = 0;
    fighter.posY = -4096;
    fighter.stateTimer = 10;
    Play(fighter, kSetTwoSteps, 0);
    fighter.nextMove.Clear();
    // Unlike the dry run above, this call requests the move and marks hitStatusByte.
    EXPECT_EQ(Chara_TryRecover(fighter), 1);
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_Recover");
    EXPECT_EQ(fighter.GetPairValue().a, 1);  // forward while facing the wanted way
    EXPECT_EQ(fighter.GetPairValue().b, 6);
    EXPECT_EQ(fighter.hitStatusByte & 0x3, 0x3);

    // On landing only a step that allows ground recovery takes it.
    fighter.nextMove.Clear();
    // The CPU agrees to recover, but the step of kSetTwoSteps has no groundUkemiNum, so the
    // refusal comes from the step.
    EXPECT_EQ(Chara_TryGroundRecover(fighter), 0);
    Play(fighter, kSetRecovery, 0);
    EXPECT_EQ(Chara_TryGroundRecover(fighter), 1);
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_GroundRecover");
    EXPECT_EQ(fighter.GetPairValue().a, 2);
    EXPECT_EQ(fighter.GetPairValue().b, 4);
}

// The landing of a frame update: the step after it starts the landing's
// reaction, unless a ground recovery took its place.
TEST_F(HitReactionsTest, AGroundRecoveryOnLandingTakesThePlaceOfTheReactionStart) {
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, kReactionMoves, "Mv_Neutral");
    CharaMotionServices services;
    services.cpuGroundRecover = [](CHARA_DATA&) { return 2; };
    CharaMotion_SetServices(services);
    // One animation step a frame update: the landing frame.
    static int steps = 0;
    // Starts from the services already in place and replaces only the animation step, so the rest
    // of the frame update runs as usual.
    CharaMoveStepServices moveSteps = CharaMoveSteps_Services();
    moveSteps.animStep = [](CHARA_DATA&, CharaAnimEvents& events) {
        events.frameChanged = 1;
        return steps++ % 2 == 0;
    };
    CharaMoveSteps_SetServices(moveSteps);
    fighter.isCpu = 1;
    struct Case {
        int32_t set, step;
        int32_t reactionsStarted;
        uint8_t landedAfter;
        const char* move;
    };
    const Case cases[] = {
        {kSetRecovery, 0, 0, 1, "Mv_GroundRecover"},
        {kSetTwoSteps, 1, 1, 0, "Mv_Neutral"},  // a knock-down step without ground recovery
    };
    for (const Case& c : cases) {
        steps = 0;
        Play(fighter, c.set, c.step);
        // The case before may have left the fighter in its recovery move.
        fighter.move.mvName = "Mv_Neutral";
        fighter.nextMove.Clear();
        fighter.wallCount = 0;
        fighter.landedFlag = fighter.landRecoverFlag = 1;
        Chara_FrameUpdate(fighter);
        // Starting a landing reaction counts a bounce, so wallCount shows whether one was started.
        // With the ground recovery it stays 0 and the landed flag stays set; without it the
        // reaction starts, the flag is cleared and the move does not change.
        EXPECT_EQ(fighter.wallCount, c.reactionsStarted) << c.set;
        EXPECT_EQ(fighter.landedFlag, c.landedAfter) << c.set;
        EXPECT_EQ(fighter.move.mvName, c.move) << c.set;
    }
}

TEST_F(HitReactionsTest, AFighterKnockedIntoAWallBouncesIntoTheSetTheTableOrTheScriptGives) {
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, kReactionMoves, "Mv_Neutral");
    // Puts the fighter at posX in the first step of the set, moving right at 100. It clears the
    // hit stop, the bounce count, the requested move and the prepared reaction, so what is read
    // afterwards comes from this one wall check.
    auto knockIntoWall = [&](int32_t set, int32_t posX) {
        Play(fighter, set, 0);
        fighter.posX = posX;
        fighter.speed.x = 100;
        fighter.hitStop = 0;
        fighter.wallCount = 0;
        fighter.nextMove.Clear();
        fighter.boundNext = ReactionRecord{};
        Chara_CheckWallBound(fighter);
    };
    const int32_t rightWall = BtlStage_HalfWidth();

    // Without "Battle_Std" the request stays and nothing is prepared.
    knockIntoWall(kSetWall, rightWall);
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_Bound");
    EXPECT_EQ(fighter.boundNext.kind, kReactionNone);

    RunAndRead(Vm(), "Battle_Std <- { function GetWallBoundVector() { return 6; } };");
    // One set asks the script, which returns 6, and the other has kSetBounce in the table. Both
    // numbers name the same set, so the same results are expected.
    for (int32_t set : {kSetWall, kSetWallFixed}) {
        knockIntoWall(set, rightWall);
        EXPECT_EQ(fighter.nextMove.mvName, "Mv_Bound");
        EXPECT_EQ(fighter.boundNext.vectorSet, kSetBounce) << set;
        // The right wall flips the reaction, so the bounce's speed is turned round when its step
        // is applied.
        EXPECT_EQ(fighter.boundNext.flip, 1);
        EXPECT_EQ(fighter.boundNext.motion, 7);
        EXPECT_EQ(fighter.boundNext.kind, kReactionNamedStep);
        EXPECT_EQ(fighter.wallCount, 0);  // the bounce set counts no bounce
        EXPECT_EQ(fighter.hitStop, 10);
        // 64 units are half a pixel, so the fighter ends just inside the wall.
        EXPECT_EQ(fighter.posX, rightWall - 64);
    }

    // Between the walls nothing happens; the stage's walls lie beyond the
    // camera's.
    for (const auto& [set, posX] : {std::pair{kSetWall, 0}, std::pair{kSetWallFixed, 100000}}) {
        // The fixed set carries kVecStep_BoundWallStageSide and is measured against the stage's
        // walls, which a position of 100000, about 781 pixels, does not reach.
        knockIntoWall(set, posX);
        EXPECT_EQ(fighter.nextMove.mvName, "") << set;
        EXPECT_EQ(fighter.hitStop, 0);
    }
}

}  // namespace
