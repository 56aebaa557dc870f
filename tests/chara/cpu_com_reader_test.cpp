// The CPU opponent's decisions: difficulty tables, lotteries, the move end
// checks, the natives and the battle-state block.
#include <gtest/gtest.h>

#include <vector>

#include "cpu_com_fixture.h"
#include "files/rand_gen.h"

namespace {

constexpr const char* kIdleOnly = R"({ skill_list = [ { tag = "idle", move_list = [ { wait = 99 } ] } ] })";

// Skill 1 interrupts, skill 2 never is, skill 3 weighs what ::weight3 says.
constexpr const char* kThreeSkills = R"({
    guardavg = 30,
    skill_list = [
        { tag = "idle", move_list = [ { wait = 5 } ] },
        { tag = "poke", flags = _eComSkillType_Interrupt, checkfunc = function() { return ::weight1; },
          move_list = [ { tag = "a", button = 1, wait = 4 }, { tag = "b", button = 2, wait = 4 } ] },
        { tag = "lock", flags = _eComSkillType_NoInterrupt, checkfunc = function() { return ::weight2; },
          move_list = [ { stick = 6, wait = 30 } ] },
        { tag = "far", checkfunc = function() { return ::weight3; }, lotwait = 50,
          updatefunc = function() { if (::BCom.GetStatus().GetMoveTime() == 2) ::BCom.Move_End("poke"); },
          move_list = [ { sp_skill = 3, wait = 8 } ] }
    ]
})";

class CpuReaderTest : public CpuComTest {
protected:
    void SetWeights(int32_t w1, int32_t w2, int32_t w3) {
        RunAndRead(Vm(), "weight1 <- " + std::to_string(w1) + "; weight2 <- " + std::to_string(w2) +
                             "; weight3 <- " + std::to_string(w3) + ";");
    }
    CBtlComDat_Reader& Reader(CBtlCom& controller) { return *controller.reader; }
};

// The next draw of the battle generator, without taking it.
int32_t PeekDraw(int32_t range) {
    SyncRand copy = SyncRand_Global();
    return RandGen_Next(copy, range);
}

TEST(CpuDifficultyTables, RampTenAndAboveAlikeAndNoneAddsNothing) {
    for (int32_t ramp : {10, 12, 50}) {
        SCOPED_TRACE(ramp);
        EXPECT_EQ(BtlCom_GuardChance(30, 2, ramp), 40);
        EXPECT_EQ(BtlCom_RejectAddition(2, ramp), 10);
        EXPECT_EQ(BtlCom_ContinuationChance(2, ramp), 80);
        EXPECT_EQ(BtlCom_ScaledCooldown(100, 2, ramp), 100);
    }
    EXPECT_EQ(BtlCom_GuardChance(30, 0, -1), 15);
    EXPECT_EQ(BtlCom_GuardChance(30, 7, -1), 30);   // unknown levels do not scale
    EXPECT_EQ(BtlCom_GuardChance(30, 2, 0), 5);
    EXPECT_EQ(BtlCom_ScaledCooldown(100, 0, 0), 300);
    EXPECT_EQ(BtlCom_ScaledCooldown(-10, 0, -1), 0);  // a negative product gives 0
    EXPECT_EQ(BtlCom_ContinuationChance(0, 0), 60);   // never below 60
    EXPECT_EQ(BtlCom_RejectAddition(4, 3), -2);
}

TEST_F(CpuReaderTest, IdleSkillWaitFollowsTheLevel) {
    CBtlComDat_Reader& reader = Reader(Load(kIdleOnly));
    const CBtlComDat_Move& idle = *reader.skillSet->skills[0]->moves[0];
    reader.level = 2;
    reader.StartMove(idle);
    EXPECT_EQ(reader.wait, 0);
    reader.level = 0;
    for (int32_t i = 0; i < 50; ++i) {
        reader.StartMove(idle);
        EXPECT_GE(reader.wait, 20);
        EXPECT_LE(reader.wait, 39);
    }
    reader.noAdjust = 1;
    reader.StartMove(idle);
    EXPECT_EQ(reader.wait, 10);
}

TEST_F(CpuReaderTest, MoveWaitsAndOutputsComeFromTheMove) {
    CBtlComDat_Reader& reader = Reader(Load(R"({ skill_list = [ { move_list = [ {} ] }, { move_list = [
        { stick = 6, button = 3, sp_skill = 2, wait = [12, 6] }, { wait = 12 }, { stick = -65536, button = -65536 } ] } ] })"));
    const auto& moves = reader.skillSet->skills[1]->moves;
    reader.skillIndex = 1;
    for (int32_t i = 0; i < 40; ++i) {
        reader.StartMove(*moves[0]);
        EXPECT_GE(reader.wait, 12);
        EXPECT_LE(reader.wait, 17);
    }
    EXPECT_EQ(reader.stick, 6);
    EXPECT_EQ(reader.buttons, 3);
    EXPECT_EQ(reader.spSkill, 2);
    reader.StartMove(*moves[2]);  // -65536 keeps both
    EXPECT_EQ(reader.stick, 6);
    EXPECT_EQ(reader.buttons, 3);
    EXPECT_EQ(reader.spSkill, -1);
    reader.StartMove(*moves[1]);  // absent stick releases it
    EXPECT_EQ(reader.wait, 12);
    EXPECT_EQ(reader.stick, 0);
    EXPECT_EQ(reader.buttons, 0);
}

TEST_F(CpuReaderTest, GuardLotteryChanceGrowsWithEveryLoss) {
    CBtlComDat_Reader& reader = Reader(Load(R"({ guardavg = 30, skill_list = [ { move_list = [ {} ] } ] })"));
    reader.level = 2;
    int32_t longestStreak = 0;
    for (int32_t i = 0; i < 400; ++i) {
        const int32_t failures = reader.guardFailures;
        const bool guards = PeekDraw(100) < 30 + failures;
        reader.guardRequest = 1;
        reader.GuardLottery();
        ASSERT_EQ(reader.guardDecision, guards ? 1 : 0) << "after " << failures << " losses";
        EXPECT_EQ(reader.guardFailures, guards ? 0 : failures + 1);
        longestStreak = std::max(longestStreak, reader.guardFailures);
    }
    EXPECT_GE(longestStreak, 5);

    struct Case {
        int32_t guardavg;
        int32_t decision;
    };
    for (const Case c : {Case{100, 1}, Case{150, 1}, Case{0, 0}, Case{-5, 0}}) {
        const_cast<CBtlComDat_SkillSet*>(reader.skillSet)->guardavg = c.guardavg;
        for (int32_t level : {0, 4}) {
            reader.level = level;
            for (int32_t i = 0; i < 30; ++i) {
                reader.guardRequest = 2;
                reader.GuardLottery();
                ASSERT_EQ(reader.guardDecision, c.decision) << c.guardavg;
            }
        }
    }
}

TEST_F(CpuReaderTest, MoveEndChecksLaterTestsWin) {
    CBtlComDat_Reader& reader = Reader(Load(kIdleOnly));
    CBtlComDat_Move move;
    move.waitBase = 99;
    reader.wait = 99;
    reader.skillIndex = reader.moveIndex = 0;
    reader.st.posBit = 1;  // standing

    struct Case {
        uint32_t flags;
        int32_t hitFlags;
        int32_t pendingMove;
        int32_t endRequest;
    };
    const Case cases[] = {
        {kComGroundEnd | kComHitNext, 2, 1, 0},  // the hit test comes later and wins
        {kComGroundEnd, 0, 0, 1},
        {kComHitNext | kComThroughEnd, 2, 1, 0},
        {kComAirNext, 0, -1, 0},
        {kComHitEnd, 1, 0, 1},
        {kComDamageEnd, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        move.flags = c.flags;
        reader.hitFlags = c.hitFlags;
        reader.moveTime = 0;
        reader.CheckMoveEnd(move);
        EXPECT_EQ(reader.pendingMove, c.pendingMove);
        EXPECT_EQ(reader.endRequest, c.endRequest);
    }
    // The wait runs out: next, or the end with MoveEnd, or with ThroughEnd
    // and no hit.
    reader.moveTime = 99;
    reader.hitFlags = 0;
    move.flags = 0;
    reader.CheckMoveEnd(move);
    EXPECT_EQ(reader.pendingMove, 1);
    move.flags = kComThroughEnd;
    reader.CheckMoveEnd(move);
    EXPECT_EQ(reader.endRequest, 1);
    reader.hitFlags = 2;
    reader.CheckMoveEnd(move);
    EXPECT_EQ(reader.pendingMove, 1);
    move.flags = kComMoveEnd;
    reader.CheckMoveEnd(move);
    EXPECT_EQ(reader.endRequest, 1);
}

TEST_F(CpuReaderTest, InterruptLotteryHonoursTheSkillFlags) {
    CBtlComDat_Reader& reader = Reader(Load(kThreeSkills));
    SetWeights(0, 10, 10);
    reader.skillIndex = 0;
    EXPECT_EQ(reader.Lottery(1), -1);  // only skills with the interrupt flag take part
    SetWeights(10, 10, 10);
    EXPECT_EQ(reader.Lottery(1), 1);
    reader.skillIndex = 2;
    EXPECT_EQ(reader.Lottery(1), -1);  // the running skill forbids interrupts
    SetWeights(0, 0, 0);
    EXPECT_EQ(reader.Lottery(0), 0);  // nothing qualifies: the idle skill
    reader.status[3].cooldown = 5;
    SetWeights(0, 0, 7);
    EXPECT_EQ(reader.Lottery(0), 0);  // cooling down
}

// A check or update function that runs past the scripts' instruction limit
// switches its skill off for the rest of the battle: it is not called again
// (each call would spend the whole budget, frame after frame), a new round
// keeps it off, and the battle state's block carries it. An ordinary script
// error only passes the skill over at that lottery.
TEST_F(CpuReaderTest, AFunctionThatRunsPastTheLimitIsOffForTheRestOfTheBattle) {
    CBtlComDat_Reader& reader = Reader(Load(R"({ skill_list = [
        { tag = "idle", move_list = [ { wait = 5 } ] },
        { tag = "spin", checkfunc = function() { ::spins++; while (true) {} }, move_list = [ {} ] },
        { tag = "broken", checkfunc = function() { ::breaks++; return ::missing; }, move_list = [ {} ] },
        { tag = "stuck", checkfunc = function() { return ::stuckWeight; },
          updatefunc = function() { ::updates++; while (true) {} }, move_list = [ { wait = 30 } ] }
    ] })"));
    auto count = [&](const char* name) { return RunAndRead(Vm(), "", name); };
    RunAndRead(Vm(), "spins <- 0; breaks <- 0; updates <- 0; stuckWeight <- 0;");
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(reader.Lottery(0), 0);
    EXPECT_EQ(count("spins"), 1);
    EXPECT_EQ(count("breaks"), 3);
    EXPECT_EQ(reader.status[1].cooldown, kComSkillSwitchedOff);
    EXPECT_EQ(reader.status[2].cooldown, 0);

    // A new round, frames of cooldown and a snapshot round trip keep it off.
    reader.Reset();
    for (int32_t i = 0; i < 3; ++i) reader.Update();
    std::vector<uint8_t> state(4096);
    const size_t size = BtlCpuControllers_Save(state.data(), state.size());
    reader.status[1].cooldown = 0;
    ASSERT_EQ(BtlCpuControllers_Load(state.data(), size), size);
    EXPECT_EQ(reader.status[1].cooldown, kComSkillSwitchedOff);
    reader.Lottery(0);
    EXPECT_EQ(count("spins"), 1);

    // The update function of a running skill: the skill ends at once and is
    // not drawn again.
    RunAndRead(Vm(), "stuckWeight <- 1;");
    reader.level = 2;
    reader.Reset();  // a new round: the first update draws a skill
    ASSERT_EQ(reader.Update(), 1);
    for (int32_t i = 0; i < 60; ++i) reader.Update();
    EXPECT_EQ(count("updates"), 1);
    EXPECT_EQ(reader.status[3].cooldown, kComSkillSwitchedOff);
    EXPECT_NE(reader.skillIndex, 3);
    EXPECT_EQ(count("spins"), 1);
}

TEST_F(CpuReaderTest, HugeWeightsDrawWithoutOverflow) {
    CBtlComDat_Reader& reader = Reader(Load(kThreeSkills));
    SetWeights(2000000000, 2000000000, 2000000000);
    std::vector<int32_t> seen(4);
    for (int32_t i = 0; i < 200; ++i) ++seen[size_t(reader.Lottery(0))];
    EXPECT_EQ(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);  // the sum is held at the generator's range, so the third is never reached
}

TEST_F(CpuReaderTest, SkillsRunTheirMovesAndScriptsRequestChanges) {
    CBtlCom& controller = Load(kThreeSkills);
    CBtlComDat_Reader& reader = Reader(controller);
    reader.level = 2;
    SetWeights(0, 0, 1);
    // The first update draws skill 3 ("far"), whose updatefunc hands over to
    // "poke" on its third frame.
    ASSERT_EQ(reader.Update(), 1);
    EXPECT_EQ(reader.skillIndex, 3);
    EXPECT_EQ(reader.spSkill, 3);
    reader.Update();
    EXPECT_EQ(reader.spSkill, -1);  // a command is entered on the move's first frame only
    reader.Update();
    EXPECT_EQ(reader.pendingSkill, 1);
    SetWeights(0, 0, 0);
    reader.Update();
    EXPECT_EQ(reader.skillIndex, 1);
    EXPECT_EQ(reader.buttons, 1);
    EXPECT_GT(reader.status[3].cooldown, 0);  // the skill left gets its cooldown
}

TEST_F(CpuReaderTest, NativesOutsideACpuScriptChangeNothing) {
    Load(kThreeSkills);
    EXPECT_EQ(RunAndRead(Vm(), "result <- ::BCom.Move_Next() + ::BCom.Move_End(1) + ::BCom.SetReversalID(5);"), 0);
    EXPECT_EQ(RunAndRead(Vm(), "result <- ::BCom.GetMoveTag() == \"\" ? 1 : 0;"), 1);
    EXPECT_EQ(RunAndRead(Vm(), "result <- ::BCom.GetStatus().GetHPP();"), 100);
    EXPECT_EQ(RunAndRead(Vm(), "result <- _eCMF_CancelNext == 0xC0000 && _eComMoveFlag_ButtonHold == 0x80000000 ? 1 : 0;"), 1);
    EXPECT_EQ(CBtlCom_Get(0)->reader->pendingMove, 0);
}

TEST_F(CpuReaderTest, ImpactsRequestLotteriesAndSetHitFlags) {
    CBtlComDat_Reader& reader = Reader(Load(kThreeSkills));
    PLAYER_DATA& fighter = TestFighter(0, 0);
    reader.guardRequest = reader.rerollRequest = 0;
    BtlCom_NoteDefended(fighter, true, false);
    EXPECT_EQ(reader.guardRequest, 0);  // not CPU-controlled
    fighter.isCpu = 1;
    struct Case {
        bool hit, alreadyHit;
        int32_t guardRequest;
    };
    for (const Case c : {Case{true, false, 2}, Case{false, false, 1}, Case{true, true, 0}}) {
        reader.guardRequest = reader.rerollRequest = 0;
        BtlCom_NoteDefended(fighter, c.hit, c.alreadyHit);
        EXPECT_EQ(reader.guardRequest, c.guardRequest);
        EXPECT_EQ(reader.rerollRequest, 1);
    }
    reader.hitFlags = 0;
    BtlCom_NoteAttackResult(fighter, false, false);
    BtlCom_NoteAttackResult(fighter, true, true);
    EXPECT_EQ(reader.hitFlags, 0x21);
}

TEST_F(CpuReaderTest, ALyingCpuGetsUpWhenItsWakeUpChoiceIsDue) {
    CBtlComDat_Reader& reader = Reader(Load(kIdleOnly));
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.isCpu = 1;
    fighter.boundPending.kind = 1;
    fighter.anim.action = 291;
    reader.st.character = 0;
    struct Case {
        int32_t choice;
        int32_t buttons;
        int32_t stick;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 1, 4}}) {
        reader.wakeChoice = c.choice;
        reader.wakeTimer = 0;
        reader.buttons = reader.stick = 0;
        fighter.SetPairValue({9, 9});
        reader.WakeUpStep();
        EXPECT_EQ(reader.buttons, c.buttons);
        EXPECT_EQ(reader.stick, c.stick);
        EXPECT_EQ(fighter.GetPairValue().b, c.choice ? c.stick : 9);
    }
    fighter.anim.action = 10;  // standing: nothing to get up from
    reader.buttons = 0;
    reader.WakeUpStep();
    EXPECT_EQ(reader.buttons, 0);
}

// Runs the slot-0 reader for `frames` frames and lists its outputs.
std::vector<int32_t> RunFrames(CBtlComDat_Reader& reader, int32_t frames) {
    std::vector<int32_t> outputs;
    for (int32_t i = 0; i < frames; ++i) {
        reader.Update();
        outputs.push_back(reader.stick << 16 | reader.buttons << 8 | (reader.spSkill & 0xFF));
        outputs.push_back(reader.skillIndex << 8 | reader.moveIndex);
    }
    return outputs;
}

TEST_F(CpuReaderTest, SameSeedSameDecisionsAndSnapshotsReplayThem) {
    CBtlCom& controller = Load(kThreeSkills);
    CBtlComDat_Reader& reader = Reader(controller);
    reader.level = 1;
    SetWeights(3, 2, 1);

    SyncRand_SeedGlobal(77);
    reader.Reset();
    const std::vector<int32_t> first = RunFrames(reader, 600);
    SyncRand_SeedGlobal(77);
    reader.Reset();
    EXPECT_EQ(RunFrames(reader, 600), first);
    SyncRand_SeedGlobal(78);
    reader.Reset();
    EXPECT_NE(RunFrames(reader, 600), first);

    // Save, run, load, run again: the same frames.
    std::vector<uint8_t> state(4096), rand(512);
    const size_t size = BtlCpuControllers_Save(state.data(), state.size());
    EXPECT_EQ(size, 11 + 14 + 175 + 12 * 4);  // eleven unloaded slots of one byte
    EXPECT_EQ(reader.SnapshotSize(), 175u + 12 * 4);
    const size_t randSize = SyncRandGenerators_Save(rand.data(), rand.size());
    const std::vector<int32_t> ahead = RunFrames(reader, 600);
    ASSERT_EQ(BtlCpuControllers_Load(state.data(), size), size);
    ASSERT_EQ(SyncRandGenerators_Load(rand.data(), randSize), randSize);
    EXPECT_EQ(RunFrames(reader, 600), ahead);

    // Byte for byte, and cut short it is refused.
    std::vector<uint8_t> again(4096);
    ASSERT_EQ(BtlCpuControllers_Load(state.data(), size), size);
    ASSERT_EQ(BtlCpuControllers_Save(again.data(), again.size()), size);
    EXPECT_TRUE(std::equal(state.begin(), state.begin() + long(size), again.begin()));
    EXPECT_EQ(BtlCpuControllers_Load(state.data(), size - 1), 0u);
    EXPECT_EQ(BtlCpuControllers_Save(again.data(), size - 1), 0u);

    // A status entry naming a skill the set does not hold is refused, so the
    // lottery never weighs it.
    for (const int32_t index : {-1, 4, 0x7FFFFFFF}) {
        std::vector<uint8_t> damaged(state.begin(), state.begin() + long(size));
        const size_t at = 14 + 175;  // slot 0: the first status entry's index
        for (int32_t b = 0; b < 4; ++b) damaged[at + size_t(b)] = uint8_t(uint32_t(index) >> (24 - 8 * b));
        EXPECT_EQ(BtlCpuControllers_Load(damaged.data(), size), 0u) << index;
        EXPECT_EQ(BtlCpuControllers_Save(again.data(), again.size()), size);
        EXPECT_TRUE(std::equal(state.begin(), state.begin() + long(size), again.begin())) << index;
    }
}

}  // namespace
