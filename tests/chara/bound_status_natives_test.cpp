/*
 * Runs the ::BtlMvStd script calls that start, finish, clear and describe a fighter's hit or guard
 * reaction, against a small vector table built here. A test fills a reaction record (boundNext for
 * one that still waits, boundPending for the current one), makes the call with the fighter as the
 * current object, then reads fighter fields or the script's result. The record's vectorSet picks
 * the table set, so the table must be installed before a call and is freed after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "chara/motion/vector_table.h"
#include "chara/natives/bound_status_natives.h"
#include "move_table_natives_fixture.h"

namespace {

// Set 0 finalizes into named moves; set 1 names none. Each has two steps.
std::unique_ptr<BtlVectorTable> BoundTable() {
    auto table = std::make_unique<BtlVectorTable>();
    table->loaded = 1;
    for (int32_t number = 0; number < 2; ++number) {
        BTLVECTORSTATUS set;
        set.number = number;
        set.name = number == 0 ? "Light" : "Plain";
        // Powers 30 and 31 differ so that a view's power tells which set it came from.
        set.power = 30 + number;
        if (number == 0) {
            set.finalizeHit = "Mv_HitEnd";
            set.finalizeGuard = "Mv_GuardEnd";
        }
        BtlVectorStep step;
        step.vectorTime = 12;
        step.ukemiTime = 7;
        step.groundUkemiNum = 2;
        set.steps = {step, step};
        set.tblCount = 2;
        table->set.sets.push_back(set);
    }
    return table;
}

class BoundStatusNativesTest : public MoveTableNativesTest {
protected:
    // The base fixture comes up first and goes down last; the table is handed over as the current
    // one and freed in between.
    void SetUp() override {
        MoveTableNativesTest::SetUp();
        BtlVectorTable_SetCurrent(BoundTable());
    }
    void TearDown() override {
        BtlVector_FreeTable();
        MoveTableNativesTest::TearDown();
    }

    // The prefix goes on the first call only, so an expression with several calls has to spell out
    // ::BtlMvStd. for the later ones.
    int32_t CallStd(CHARA_DATA& object, const std::string& call) {
        return RunAs(object, "result <- ::BtlMvStd." + call + ";");
    }
};

// A reaction part-way through a step, with 5 of 12 frames left. The set number is stored
// unchecked, so cases can pass one that no set has.
ReactionRecord Reaction(int32_t kind, int32_t set) {
    ReactionRecord record;
    record.active = 1;
    record.kind = kind;
    record.vectorSet = set;
    record.framesLeft = 5;
    record.stepFrames = 12;
    return record;
}

TEST_F(BoundStatusNativesTest, PreparedStepsStartAsBoundsOrGuards) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Case {
        const char* call;
        uint8_t captureState;
        bool applied;  // the step was applied (its speed taken)
        uint8_t guardStatus;
    };
    // The waiting record moves into boundPending in each case. Capture state 0x10 only keeps the
    // step from being applied, and only the guard call raises guardStatus.
    const Case cases[] = {
        {"SetBoundStatus()", 0, true, 0},
        {"SetBoundStatus()", 0x10, false, 0},
        {"SetGuardStatus()", 0, true, 1},
    };
    for (const Case& c : cases) {
        fighter.boundPending = ReactionRecord{};
        fighter.boundNext = Reaction(kReactionPlain, 1);
        fighter.captureState = c.captureState;
        fighter.guardStatus = 0;
        // 99 is a marker: an applied step overwrites the speed, so finding 99 afterwards means the
        // step was skipped.
        fighter.speed.x = 99;
        EXPECT_EQ(CallStd(fighter, c.call), 0) << c.call;
        EXPECT_EQ(fighter.boundPending.vectorSet, 1) << c.call;
        EXPECT_EQ(fighter.boundNext.kind, kReactionNone) << c.call;
        EXPECT_EQ(fighter.speed.x == 99, !c.applied) << c.call;
        EXPECT_EQ(fighter.guardStatus, c.guardStatus) << c.call;
    }
}

TEST_F(BoundStatusNativesTest, FinalizeRequestsTheSetsMoveOrNeutral) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Case {
        int32_t kind, set;
        const char* call;
        const char* requested;  // "" for none
    };
    // Set 0 gives each call its own move; set 1 names none and falls back to Mv_Neutral. With no
    // reaction, or a number that finds no set, nothing is requested, not even the neutral move.
    const Case cases[] = {
        {kReactionPlain, 0, "SetBoundFinalize()", "Mv_HitEnd"},
        {kReactionPlain, 0, "SetGuardFinalize()", "Mv_GuardEnd"},
        {kReactionNamedStep, 1, "SetGuardFinalize()", "Mv_Neutral"},
        {kReactionNone, 1, "SetGuardFinalize()", ""},
        {kReactionPlain, kBtlVectorNone, "SetBoundFinalize()", ""},
        {kReactionPlain, 7, "SetBoundFinalize()", ""},
        {kReactionPlain, -1, "SetBoundFinalize()", ""},
    };
    for (const Case& c : cases) {
        fighter.boundPending = Reaction(c.kind, c.set);
        // Otherwise the request of the previous case would still be there when a case expects
        // none.
        fighter.nextMove.Clear();
        CallStd(fighter, c.call);
        EXPECT_EQ(fighter.nextMove.mvName, c.requested) << c.call << " set " << c.set;
    }
}

TEST_F(BoundStatusNativesTest, ViewsOfTheReactionAndOfTheVectorTable) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    // A reaction that only waits is not a bound yet, so the script view reads 0 and nextWaits
    // alone tells of it.
    fighter.boundNext = Reaction(kReactionPlain, 0);
    EXPECT_EQ(CallStd(fighter, "GetBoundStatus().isDone"), 0);
    EXPECT_EQ(CallStd(fighter, "GetBoundStatus().IsBound()"), 0);
    EXPECT_EQ(Chara_GetBoundStatus(fighter).nextWaits, 1);

    fighter.boundPending = Reaction(kReactionPlain, 0);
    fighter.guardStatus = 1;
    fighter.ukemiTime = 4;
    fighter.stateTimer = 4;
    fighter.pushVector.x = -300;
    fighter.captureState = 0x18;
    EXPECT_EQ(CallStd(fighter, "GetBoundStatus().IsBound() * 1000 + ::BtlMvStd.GetBoundStatus().isCapture * 10 + "
                               "::BtlMvStd.GetBoundStatus().AirUkemi"),
              2071);
    // Power 30 of set 0 plus the push of -300 gives -270.
    EXPECT_EQ(CallStd(fighter, "GetBoundStatus().GetPower() + ::BtlMvStd.GetBoundStatus().GetVecX()"), -270);
    Run("result <- ::BtlMvStd.GetBoundStatus().Name;");
    EXPECT_EQ(Text(), "");  // not run as the current object: the zero view
    RunAs(fighter, "result <- ::BtlMvStd.GetBoundStatus().Name;");
    EXPECT_EQ(Text(), "Light");

    struct Case {
        int32_t entry, row;
        int32_t view;  // IsDone * 10000 + vector time * 100 + power
    };
    // Entry 0, row 1 reads 1 * 10000 + 12 * 100 + 30 = 11230. An index of -1 or 2 in either place
    // gives a view that reads 0 throughout, with IsDone telling the two apart.
    const Case cases[] = {
        {0, 1, 11230}, {1, 0, 11231}, {-1, 0, 0}, {0, -1, 0}, {2, 0, 0}, {0, 2, 0}, {kBtlVectorNone, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string view = "::BtlMvStd.GetBoundVectorStatus(" + std::to_string(c.entry) + ", " +
                                 std::to_string(c.row) + ")";
        EXPECT_EQ(Run("result <- " + view + ".IsDone() * 10000 + " + view + ".GetVectime() * 100 + " + view +
                      ".GetPower();"),
                  c.view)
            << c.entry << " " << c.row;
    }

    // An airborne guard keeps its push as speed.
    fighter.asPosStatusFlag = {1, 0, 0, 5};
    // 10 + (-300) = -290. The push is zeroed once it is added, so it cannot count twice, and the
    // reaction ends with it.
    fighter.speed.x = 10;
    CallStd(fighter, "ClearGuard()");
    EXPECT_EQ(fighter.speed.x, -290);
    EXPECT_EQ(fighter.pushVector.x, 0);
    EXPECT_EQ(fighter.guardStatus, 0);
    EXPECT_EQ(fighter.boundPending.kind, kReactionNone);
}

}  // namespace
