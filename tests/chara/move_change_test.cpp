/*
 * Runs move changes on a scripted fighter and checks the order of the callbacks, the state carried
 * over and the state cleared. A request waits in the nextMove slot until a run of changes takes
 * it; the old move is then kept in changeMove and the new one becomes move. Scripts note their
 * callbacks in a list that the tests read back as one string. Hooks in the service tables stand in
 * for the engine's steps, so a test can count deletions, collect messages or choose a step's
 * answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chara/loop/object_update.h"
#include "chara/objects/timed_slots.h"
#include "chara/timing/loop_guard.h"
#include "move_script_fixture.h"
#include "script/chara_status_data.h"
#include "sprite/kdx6_pattern.h"

namespace {

// Mv_Loop asks for itself in every Update and so never settles. Mv_Finish asks for its end from
// FrameUpdate and notes the finalize code followed by the FromFinalize value. Mv_Chain posts its
// request from Init, where it is lost.
const char* const kMoves = R"(
loops <- 0;
T_MoveTable <- {
    Mv_Neutral = LoggingMove(),
    Mv_Next = LoggingMove(),
    Mv_Loop = { function Update() { ::loops += 1; ::BMvTbl.SetNextMoveTable("Mv_Loop"); } },
    Mv_Finish = {
        function FrameUpdate() { ::Note("FrameUpdate"); ::BMvTbl.SetFinalize(4); }
        function Finalize() { ::Note("Finalize" + ::BMvTbl.GetFinalizeCode() + ::BMvTbl.FromFinalize()); }
    },
    Mv_Chain = { function Init() { ::Note("Init"); ::BMvTbl.SetNextMoveTable("Mv_Next"); } },
};
)";

// These are globals because the service hooks are lambdas without captures. SetUp must empty them,
// or counts would carry over from test to test.
int g_deleted = 0;
std::vector<std::string> g_messages;

class MoveChangeTest : public MoveScriptTest {
protected:
    void SetUp() override {
        // The base class installs the engine's steps, so the two hooks have to be set after it to
        // stay in place.
        MoveScriptTest::SetUp();
        g_deleted = 0;
        g_messages.clear();
        g_BtlLoopServices.deleteObject = [](CHARA_DATA&) { ++g_deleted; };
        g_BtlLoopServices.debugMessage = [](const char* text) { g_messages.push_back(text); };
    }

    PLAYER_DATA& Fighter() { return ScriptedFighter(0, 0, kMoves, "Mv_Neutral"); }
};

TEST_F(MoveChangeTest, OneChangeRunsLastUpdateOfTheOldMoveThenInitAndUpdateOfTheNewInTheSameRun) {
    PLAYER_DATA& fighter = Fighter();
    EXPECT_EQ(Chara_RequestMove(fighter, "Mv_Next", 0), 1);
    EXPECT_EQ(Chara_RunMoveChanges(fighter, true), 1);
    EXPECT_EQ(Calls(), "Mv_Neutral.LastUpdate;Mv_Next.Init;Mv_Next.Update;");
    EXPECT_EQ(fighter.move.mvName, "Mv_Next");
    // The old move stays readable here after the change, which is how scripts of the new move can
    // ask where they came from.
    EXPECT_EQ(fighter.changeMove.mvName, "Mv_Neutral");
    EXPECT_FALSE(fighter.nextMove.HasName());
    EXPECT_EQ(fighter.stateWords[kStateWordMoveId], 1);

    // Without a request the run is one "Update".
    ClearCalls();
    EXPECT_EQ(Chara_RunMoveChanges(fighter, true), 0);
    EXPECT_EQ(Calls(), "Mv_Next.Update;");

    // The change ends by clearing the request slot, so a request that
    // "Init" posts is dropped; "Update" is where moves chain.
    Chara_RequestMove(fighter, "Mv_Chain", 0);
    ClearCalls();
    // With false the run stops after Init, so no Update of Mv_Chain is noted.
    EXPECT_EQ(Chara_RunMoveChanges(fighter, false), 1);
    EXPECT_EQ(Calls(), "Mv_Next.LastUpdate;Mv_Chain.Init;");
    EXPECT_EQ(fighter.move.mvName, "Mv_Chain");
    EXPECT_FALSE(fighter.nextMove.HasName());
    // Each script call pushes its object on this stack; a depth of 0 shows that the pushes were
    // all taken back.
    EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
}

TEST_F(MoveChangeTest, EngineRequestsGiveWayToHigherPrioritiesWhileScriptRequestsAlwaysWin) {
    PLAYER_DATA& fighter = Fighter();
    struct Step {
        const char* name;
        int32_t priority;
        int32_t taken;
        const char* pending;
    };
    // A request is refused only when its priority is lower than the waiting one: 5 loses to 10, an
    // equal 10 replaces it, and 11 replaces that.
    const Step steps[] = {
        {"Mv_A", 10, 1, "Mv_A"}, {"Mv_B", 5, 0, "Mv_A"}, {"Mv_C", 10, 1, "Mv_C"}, {"Mv_D", 11, 1, "Mv_D"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Chara_RequestMove(fighter, step.name, step.priority), step.taken) << step.name;
        EXPECT_EQ(fighter.nextMove.mvName, step.pending) << step.name;
    }
    {
        // The natives act on the object on top of this stack. The block ends the entry's life
        // before the engine requests below.
        CBtlStatusStack_Auto current(g_BtlStatusStack, {BtlObj_GetHandle(&fighter), 0});
        // Mv_Script replaces Mv_D although that waits with priority 11. The second call passes a
        // number, not a name, and leaves the slot alone.
        RunAndRead(Vm(), "::BMvTbl.SetNextMoveTable(\"Mv_Script\"); ::BMvTbl.SetNextMoveTable(5);");
    }
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_Script");
    EXPECT_EQ(fighter.nextMove.priority, 0);
    // The script's request was stored with priority 0, so an engine request of 0 ties with it and
    // wins.
    EXPECT_EQ(Chara_RequestMove(fighter, "Mv_Engine", 0), 1);
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_Engine");
    // A null name empties the slot and still counts as taken.
    EXPECT_EQ(Chara_RequestMove(fighter, nullptr, 0), 1);
    EXPECT_FALSE(fighter.nextMove.HasName());
}

TEST_F(MoveChangeTest, AnUpdateThatAlwaysRequestsAMoveIsStoppedByTheFrameGuardAndTheFighterGoesNeutral) {
    PLAYER_DATA& fighter = Fighter();
    Chara_RequestMove(fighter, "Mv_Loop", 0);
    EXPECT_EQ(Chara_FrameUpdate(fighter), 1);
    ASSERT_EQ(g_messages.size(), 1u);
    // Only the outer guard reports. The inner one also stops its run in each pass, but posts no
    // message of its own.
    EXPECT_EQ(g_messages[0], kLoopGuardTextOuter);
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_Neutral");
    EXPECT_EQ(fighter.nextMove.priority, 0);
    // Each of the 32 passes of the frame update ran 32 changes, each with
    // its "Update"; the frame update still counts once.
    EXPECT_EQ(RunAndRead(Vm(), "result <- ::loops;"), kCharaLoopGuard * kCharaLoopGuard);
    EXPECT_EQ(fighter.stateWords[kStateWordFrameUpdates], 1);

    // The guard only posted the request for Mv_Neutral; this run carries it out and ends the loop.
    Chara_RunMoveChanges(fighter, true);
    EXPECT_EQ(fighter.move.mvName, "Mv_Neutral");
    EXPECT_FALSE(fighter.nextMove.HasName());
}

// A move whose script fails, by an error or by running past its budget, ends:
// the fighter stands again and the failure is logged once, with the file,
// line and function.
TEST_F(MoveChangeTest, AMoveWhoseScriptFailsOrNeverEndsEndsAndIsLoggedOnce) {
    struct Case {
        const char* name;
        const char* move;
        const char* logged;
    };
    const Case cases[] = {
        {"frame update loops", "{ function FrameUpdate() { while (true) {} } }",
         "talvorin: ./data/t/t_mv_0.txt: Mv_Broken.FrameUpdate failed: ./data/t/t_mv_0.txt line 16: instruction limit "
         "exceeded in FrameUpdate(); the move ends\n"},
        {"frame update throws", "{ function FrameUpdate() { throw \"out of range\"; } }",
         "talvorin: ./data/t/t_mv_0.txt: Mv_Broken.FrameUpdate failed: ./data/t/t_mv_0.txt line 16: out of range in "
         "FrameUpdate(); the move ends\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLAYER_DATA& fighter = ScriptedFighter(
            0, 0, std::string("T_MoveTable <- {\n    Mv_Neutral = LoggingMove(),\n    Mv_Broken = ") + c.move + "\n};\n",
            "Mv_Neutral");
        Chara_RequestMove(fighter, "Mv_Broken", 0);
        testing::internal::CaptureStderr();
        // The first frame starts Mv_Broken and fails. The later frames give the fighter time to
        // stand again, and would log a second time if the broken move still ran.
        RunMoveFrames(fighter, 3);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_EQ(logged, c.logged);
        EXPECT_EQ(fighter.move.mvName, "Mv_Neutral");
    }
}

TEST_F(MoveChangeTest, AFinalizeAskedForInFrameUpdateRunsFinalizeAtOnceAndStopsFurtherFrameUpdates) {
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, kMoves, "Mv_Finish");
    CharaMoveStepServices steps;
    steps.animStep = [](CHARA_DATA&, CharaAnimEvents&) { return true; };
    CharaMoveSteps_SetServices(steps);
    bool stop = false;
    CharaAnimEvents events;
    EXPECT_TRUE(Chara_CallFrameUpdate(fighter, events, stop));
    EXPECT_TRUE(stop);
    EXPECT_EQ(fighter.move.finalizeState, kFinalizeDone);
    // These calls add neither a note nor a count, so Finalize cannot run twice for one request.
    for (int i = 0; i < 2; ++i) Chara_CallFrameUpdate(fighter, events, stop);
    // The note ends in 40 because the code 4 is followed by a FromFinalize value of 0.
    EXPECT_EQ(Calls(), "Mv_Finish.FrameUpdate;Mv_Finish.Finalize40;");
    EXPECT_EQ(fighter.updateCallCount, 1);

    // A finalize asked for by an object without a move ends the object.
    fighter.move.mvName.clear();
    fighter.move.finalizeState = kFinalizeRequested;
    EXPECT_EQ(Chara_CheckFinalize(fighter), 1);
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(MoveChangeTest, AThreeDotRequestEndsTheObjectInsteadOfStartingAMove) {
    PLAYER_DATA& fighter = Fighter();
    PL_EFFECT& effect = TestEffect(5, fighter);
    effect.move.mvName = "Mv_Neutral";
    // The name "..." is a marker, not a move in the table. The old move still gets its LastUpdate,
    // but no Init or Update follows.
    Chara_RequestMove(effect, "...", 0);
    EXPECT_EQ(Chara_RunMoveChanges(effect, true), 1);
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(effect.move.deleteFlag, 1);
    EXPECT_EQ(Calls(), "Mv_Neutral.LastUpdate;");
}

TEST_F(MoveChangeTest, AChangeLatchesTheOldMoveAndStartsTheNewOneClean) {
    PLAYER_DATA& fighter = Fighter();
    Kdx6AsRecord cancelFrame;  // the old move's frame allows a cancel
    cancelFrame.cs = 1;
    fighter.frameData = &cancelFrame;
    CharaMoveStepServices steps;
    // Multiplying the bits by ten makes each latch show which bits were asked for: 10, 20, 40, 80
    // and 60 come from 1, 2, 4, 8 and 6. The first latch, 255, is odd and so cannot come from this
    // hook.
    steps.checkCancel = [](CHARA_DATA&, int32_t bits) { return uint8_t(bits * 10); };
    CharaMoveSteps_SetServices(steps);
    fighter.move.mvAction = 6;
    fighter.move.moveCodeEx[2] = 22;
    fighter.move.finalizeCode = 3;
    fighter.skillLv = 2;
    fighter.stateWords[0] = fighter.stateWords[1] = fighter.stateWords[2] = 9;
    // Both slots have time left, but only the one set to end on a move change may stop here; the
    // other waits for a landing.
    fighter.asFlag = {1, 0, kTimedEventMoveChange, 40};
    fighter.invAtkFlag = {1, 0, kTimedEventLanding, 40};
    MvChangeRequest request;
    request.mvName = "Mv_Next";
    request.changeWord = 77;
    request.moveCodeEx[1] = 5;
    // The slot is filled directly because Chara_RequestMove takes just a name and a priority,
    // while this request also carries a change word and a move code.
    fighter.nextMove.Assign(request, 1);

    Chara_RunMoveChanges(fighter, true);
    EXPECT_EQ(fighter.changeMove.mvAction, 6);
    EXPECT_EQ(fighter.changeMove.moveCodeEx[2], 22);
    const std::vector<uint8_t> latches(fighter.attrBytes, fighter.attrBytes + 6);
    EXPECT_EQ(latches, (std::vector<uint8_t>{255, 10, 20, 40, 80, 60}));
    // The new move starts from the request's values: what the request left out is zero, and its
    // own code 5 arrives.
    EXPECT_EQ(fighter.move.finalizeCode, 0);
    EXPECT_EQ(fighter.move.mvAction, 0);
    EXPECT_EQ(fighter.move.moveCodeEx[1], 5);
    EXPECT_EQ(fighter.skillLv, 0);
    EXPECT_EQ(fighter.spUseReserved, 77);
    EXPECT_EQ(fighter.stateWords[0] + fighter.stateWords[1] + fighter.stateWords[2], 0);
    EXPECT_FALSE(fighter.asFlag.Runs());
    EXPECT_TRUE(fighter.invAtkFlag.Runs());
}

TEST_F(MoveChangeTest, TheReactionEndResetRunsOnceWhenAChangeEndsAHitReaction) {
    PLAYER_DATA& fighter = Fighter();
    CharaMoveStepServices steps;
    // The new move's start ends the reaction, as the bound natives do.
    steps.checkCancel = [](CHARA_DATA& object, int32_t) {
        // The reset needs a reaction that was there before the change and is gone after it, so the
        // kind has to drop while the change is running.
        object.boundPending.kind = kReactionNone;
        return uint8_t(0);
    };
    CharaMoveSteps_SetServices(steps);
    // Life with no segments is always in a pinch: the reset's pinch update
    // shows in the flag.
    fighter.statusRecord = std::make_unique<CharaStatusData>();
    fighter.pinchFlag = 0;
    fighter.boundPending.kind = kReactionNamedStep;
    fighter.wallCount = 3;
    fighter.statusMask = 0x80000000u;
    fighter.startCorrect[2] = fighter.startCorrect[3] = 4;
    fighter.gauge.boundLimit = fighter.gauge.boundLimitTime = fighter.gauge.boundLimitLatch = 7;
    fighter.skillPatSets.Add({1, 2});
    fighter.burstLock = 1;

    Chara_RequestMove(fighter, "Mv_Next", 0);
    Chara_RunMoveChanges(fighter, true);
    EXPECT_EQ(fighter.pinchFlag, 1);
    EXPECT_EQ(fighter.wallCount, 0);
    EXPECT_EQ(fighter.statusMask, 0u);
    EXPECT_EQ(fighter.startCorrect[3], 0);
    EXPECT_EQ(fighter.gauge.boundLimit + fighter.gauge.boundLimitTime + fighter.gauge.boundLimitLatch, 0);
    EXPECT_EQ(fighter.skillPatSets.Count(), 0u);
    EXPECT_EQ(fighter.burstLock, 0);

    // No reaction ended: nothing is reset again.
    fighter.wallCount = 2;
    fighter.pinchFlag = 0;
    Chara_RequestMove(fighter, "Mv_Neutral", 0);
    Chara_RunMoveChanges(fighter, true);
    EXPECT_EQ(fighter.pinchFlag, 0);
    EXPECT_EQ(fighter.wallCount, 2);
}

TEST_F(MoveChangeTest, TheMoveSerialSkipsZeroWhenItWraps) {
    PLAYER_DATA& fighter = Fighter();
    // The first change counts up to UINT32_MAX, which reads as -1 in a signed word. The next would
    // be 0, which stands for a move without an id, so it goes on to 1.
    g_BtlMoveSerial = UINT32_MAX - 1;
    const int32_t expected[] = {-1, 1, 2};
    for (int32_t id : expected) {
        Chara_RequestMove(fighter, "Mv_Next", 0);
        Chara_RunMoveChanges(fighter, true);
        EXPECT_EQ(fighter.stateWords[kStateWordMoveId], id);
    }
}

TEST_F(MoveChangeTest, AMoveThatLandedAHitGoesIntoTheSkillLogWhenItRanLongEnough) {
    PLAYER_DATA& fighter = Fighter();
    struct Case {
        int32_t hits;
        int32_t frameUpdates;
        int32_t objectType;
        int32_t logOn;
        size_t logged;
    };
    // A fighter needs a hit and more than three frame updates, while the sub-character type is
    // logged even with none. The side's switch turns the log off for good measure of both.
    const Case cases[] = {
        {1, 4, kObjectTypeFighter, 1, 1}, {0, 4, kObjectTypeFighter, 1, 0}, {1, 3, kObjectTypeFighter, 1, 0},
        {1, 0, kObjectTypeSubCharaFirst, 1, 1}, {1, 4, kObjectTypeFighter, 0, 0},
    };
    for (const Case& c : cases) {
        fighter.skillNames.Clear();
        fighter.objectType = c.objectType;
        g_BtlSideSkillLog[0] = c.logOn;
        fighter.stateWords[kStateWordHits] = c.hits;
        fighter.stateWords[kStateWordFrameUpdates] = c.frameUpdates;
        // The change in the case before left Mv_Next here, so the old move's name has to be put
        // back.
        fighter.move.mvName = "Mv_Neutral";
        Chara_RequestMove(fighter, "Mv_Next", 0);
        // The counters must be read before the change clears them for the new move, so they are
        // set just ahead of it.
        Chara_ApplyMoveChange(fighter, true);
        ASSERT_EQ(fighter.skillNames.Count(), c.logged) << c.hits << " " << c.frameUpdates << " " << c.objectType;
        if (c.logged) {
            EXPECT_EQ(fighter.skillNames.At(0), "Mv_Neutral");
        }
    }
}

TEST_F(MoveChangeTest, AnArmedStartCorrectionLowersTheSidesComboCorrectionAtTheNextChange) {
    PLAYER_DATA& fighter = Fighter();
    struct Case {
        int16_t mode;
        int16_t timing;
        int32_t current;
        int16_t modeAfter;
        int16_t timingAfter;
        int32_t currentAfter;
        int32_t lastTiming;
    };
    // Mode -3 only steps to -2. At -2 the timing becomes the correction if it is lower (30 under
    // 50) or if none is set yet; 200 leaves 80 alone but is still recorded. A timing of 0, or mode
    // -1, disarms without any effect.
    const Case cases[] = {
        {-3, 5, 50, -2, 5, 50, 0},  {-2, 30, 50, 0, 0, 30, 30},  {-2, 30, 0, 0, 0, 30, 30},
        {-2, 0, 50, 0, 0, 50, 0},   {-2, 200, 80, 0, 0, 80, 200}, {-1, 5, 50, 0, 0, 50, 0},
    };
    for (const Case& c : cases) {
        g_BtlComboCorrection[0] = {c.current, 0};
        fighter.startCorrect[0] = c.timing;
        fighter.startCorrect[1] = c.mode;
        Chara_RequestMove(fighter, "Mv_Next", 0);
        Chara_ApplyMoveChange(fighter, true);
        EXPECT_EQ(fighter.startCorrect[1], c.modeAfter) << c.mode << " " << c.timing;
        EXPECT_EQ(fighter.startCorrect[0], c.timingAfter) << c.mode << " " << c.timing;
        EXPECT_EQ(g_BtlComboCorrection[0].current, c.currentAfter) << c.mode << " " << c.timing;
        EXPECT_EQ(g_BtlComboCorrection[0].lastTiming, c.lastTiming) << c.mode << " " << c.timing;
    }
}

TEST_F(MoveChangeTest, ChangesAreAppliedForUnknownMovesAndFightersWithoutScripts) {
    PLAYER_DATA& fighter = Fighter();
    Chara_RequestMove(fighter, "Mv_Unknown", 0);
    // With false the call only tells that a request is waiting: the name stays, and no LastUpdate
    // is noted until the run below.
    EXPECT_EQ(Chara_ApplyMoveChange(fighter, false), 1);
    EXPECT_EQ(fighter.move.mvName, "Mv_Neutral");
    EXPECT_EQ(Chara_RunMoveChanges(fighter, true), 1);
    EXPECT_EQ(fighter.move.mvName, "Mv_Unknown");
    // The unknown move has no table, so it becomes the current move without an Init or an Update.
    EXPECT_EQ(Calls(), "Mv_Neutral.LastUpdate;");
    EXPECT_EQ(Chara_ApplyMoveChange(fighter, false), 0);

    PLAYER_DATA& bare = TestFighter(1, 1);
    Chara_RequestMove(bare, "Mv_Next", 0);
    // This fighter has no move list at all, yet its move name still changes; only the callbacks
    // are left out.
    EXPECT_EQ(Chara_RunMoveChanges(bare, true), 1);
    EXPECT_EQ(bare.move.mvName, "Mv_Next");
    EXPECT_EQ(Chara_CallUpdate(bare), 0);
}

TEST_F(MoveChangeTest, HitStopHoldsChangesBackExceptInItsShakingFrames) {
    PLAYER_DATA& fighter = Fighter();
    struct Case {
        uint16_t hitStop;
        int16_t shake;
        bool mayChange;
    };
    // Any shake value other than 0 lets a change through during hit stop, a negative one included.
    const Case cases[] = {{0, 0, true}, {3, 0, false}, {3, 2, true}, {3, -1, true}};
    for (const Case& c : cases) {
        fighter.hitStop = c.hitStop;
        fighter.hitStopByte = c.shake;
        EXPECT_EQ(Chara_MayChangeMove(fighter), c.mayChange) << c.hitStop << " " << c.shake;
    }
    fighter.hitStop = 3;
    fighter.hitStopByte = 0;
    Chara_RequestMove(fighter, "Mv_Next", 0);
    ClearCalls();
    EXPECT_EQ(Chara_RunMoveChanges(fighter, true), 0);
    EXPECT_EQ(fighter.move.mvName, "Mv_Neutral");
    // Hit stop holds back the change but not the run: the old move still gets its Update.
    EXPECT_EQ(Calls(), "Mv_Neutral.Update;");
    EXPECT_EQ(Chara_CallHitInterrupt(fighter), 1);
}

}  // namespace
