// The CPU as the practice modes use it: the training dummy's settings, its
// throw escape and guard conditions, the lesson override, and the gauge and
// jump fields of the status block.
#include <gtest/gtest.h>

#include <set>

#include "chara/cpu/cpu_com_dummy.h"
#include "chara/cpu/cpu_com_status.h"
#include "chara/natives/gauge_natives.h"
#include "chara/objects/update_list.h"
#include "cpu_com_fixture.h"
#include "files/rand_gen.h"

namespace {

// A single skill whose one move waits and presses nothing, so the reader is valid but any output
// seen in these tests comes from the practice code.
constexpr const char* kIdleSkill = R"({ skill_list = [ { tag = "idle", move_list = [ { wait = 99 } ] } ] })";

// Gives each test a CPU-controlled fighter in slot 0 with an idle script. The practice settings
// are globals, so they are reset both before and after a test. The reader is borrowed from the
// controller, so a test that loads or releases the slot again must fetch it anew.
class CpuDummyTest : public CpuComTest {
protected:
    void SetUp() override {
        CpuComTest::SetUp();
        BtlComPractice_Reset();
        controller = &Load(kIdleSkill);
        reader = controller->reader.get();
        fighter = &TestFighter(0, 0);
        fighter->isCpu = 1;
        reader->st.character = 0;
    }
    void TearDown() override {
        BtlComPractice_Reset();
        CpuComTest::TearDown();
    }
    // The settings are copied into the controller's block at this moment. A test has to change
    // g_BtlComTraining first and call this again after a later change.
    void Training() {
        g_BtlModeInfo.playKind = kPlayKindTraining;
        BtlCom_FillDummyBlock(*controller);
    }

    CBtlCom* controller = nullptr;
    CBtlComDat_Reader* reader = nullptr;
    PLAYER_DATA* fighter = nullptr;
};

TEST_F(CpuDummyTest, TheDummyBlockTakesTheTrainingSettingsOnlyInTraining) {
    g_BtlComTraining.stance = 2;
    g_BtlComTraining.guardMode = 1;
    g_BtlComTraining.throwEscape = 4;
    g_BtlComTraining.commonRecovery = 3;
    BtlCom_FillDummyBlock(*controller);
    // Outside training the settings are not taken over, and the whole block is zero.
    for (int32_t word : controller->dummy) EXPECT_EQ(word, 0);

    Training();
    // Word 1 is the stance, word 3 the guard mode and word 7 the throw escape. The common recovery
    // fills words 8 to 10.
    const int32_t expected[kComDummyWords] = {1, 2, 0, 1, 0, 0, 0, 4, 3, 3, 1};  // wake-up 3 becomes 1
    for (int32_t i = 0; i < kComDummyWords; ++i) EXPECT_EQ(controller->dummy[i], expected[i]) << i;
}

TEST_F(CpuDummyTest, RecoverySettingsDrawFromTheirOwnGenerator) {
    for (int32_t setting : {0, 1, 2, 3}) EXPECT_EQ(BtlCom_DummyRecoveryKind(setting), setting);
    // A setting outside the known range counts as 0.
    EXPECT_EQ(BtlCom_DummyRecoveryKind(9), 0);
    SyncRand_SeedOf(1, 77);
    // A copy from before the draws, so that its draw count can be compared with the battle
    // generator's afterwards.
    const SyncRand battle = SyncRand_Global();
    std::set<int32_t> random;
    std::set<int32_t> maybe;
    // Enough draws for each of the three or four possible results to turn up. The seed above is
    // fixed, so the outcome does not vary between runs.
    for (int32_t i = 0; i < 200; ++i) {
        random.insert(BtlCom_DummyRecoveryKind(4));
        maybe.insert(BtlCom_DummyRecoveryKind(5));
    }
    EXPECT_EQ(random, (std::set<int32_t>{1, 2, 3}));
    EXPECT_EQ(maybe, (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(SyncRand_Global().drawCount, battle.drawCount);  // the battle's generator is untouched

    g_BtlComTraining.airRecovery = 2;
    g_BtlComTraining.groundRecovery = 3;
    g_BtlComTraining.wakeRecovery = 1;
    Training();
    // Asks for a new roll, which is what makes the next call choose. Fixed settings pass through
    // unchanged, and the spare choice comes out equal to the ground setting.
    reader->rerollRequest = 1;
    reader->RollRecoveryChoices();
    EXPECT_EQ(reader->airChoice, 2);
    EXPECT_EQ(reader->airTimer, 1);
    EXPECT_EQ(reader->groundChoice, 3);
    EXPECT_EQ(reader->spareChoice, 3);
    EXPECT_EQ(reader->wakeChoice, 1);
}

// The aux generator seed whose first draw in 0..13 is `draw`.
int32_t SeedForFirstDraw(int32_t draw) {
    // The loop has no upper bound and ends when a seed fits, so the wanted draw must lie in 0..13.
    for (int32_t seed = 0;; ++seed) {
        // Drawing from a local copy leaves the shared generators where they were.
        SyncRand copy;
        SyncRand_Seed(copy, seed);
        if (RandGen_Next(copy, 14) == draw) return seed;
    }
}

TEST_F(CpuDummyTest, ThrowEscapeTypeThreePressesOnTheDrawnFrame) {
    g_BtlComTraining.throwEscape = 3;
    Training();
    // The escape draws its delay from this generator, so seeding it fixes the frame: a draw of 4
    // gives 1 + 4 = 5, and the buttons are expected on frame 5 and no other.
    SyncRand_SeedOf(1, SeedForFirstDraw(4));  // a delay of 1 + 4
    fighter->captureState = 1;
    std::vector<int32_t> pressed;
    for (int32_t frame = 1; frame <= 7; ++frame) {
        // The escape step counts the grabbed frames and comes before the dummy step, the same
        // order on each frame.
        reader->ThrowEscapeStep();
        reader->DummyStep();
        if (reader->buttons == 9) pressed.push_back(frame);
    }
    EXPECT_EQ(pressed, (std::vector<int32_t>{5}));
    fighter->captureState = 0;
    // Once the grab is over, the step sets the count back to 0, so the next grab starts afresh.
    reader->ThrowEscapeStep();
    EXPECT_EQ(reader->grabbedFrames, 0);
}

TEST_F(CpuDummyTest, GuardConditionsFollowTheTrackers) {
    g_BtlComTraining.guardMode = 2;
    struct Case {
        int32_t stance;
        int32_t condition;
        int32_t hitTracker;
        int32_t guardTracker;
        int32_t decision;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 2},  // always
        {0, 1, 0, 0, 0},  // only after a hit ...
        {0, 1, 2, 0, 2},  // ... while the hit tracker is in its after phase
        {0, 3, 0, 2, 0},  // stop once the guard ended
        {0, 3, 0, 0, 2},
        {4, 0, 0, 0, 7},  // stances 3-5: the guard settings are off
    };
    for (const Case& c : cases) {
        g_BtlComTraining.stance = c.stance;
        g_BtlComTraining.guardCondition = c.condition;
        // Refills the block for each case, because the dummy step works from the copy and not from
        // the settings changed above.
        Training();
        reader->hitTracker = c.hitTracker;
        reader->guardTracker = c.guardTracker;
        reader->hitTrackerFrames = reader->guardTrackerFrames = 0;
        // 7 is a mark that the step does not produce here. Finding it afterwards shows the
        // decision was left alone, while 0 shows it was cleared.
        reader->guardDecision = 7;
        reader->DummyStep();
        EXPECT_EQ(reader->guardDecision, c.decision) << c.stance << " " << c.condition;
    }
}

TEST_F(CpuDummyTest, TrackersHoldSixtyFramesAfterTheHit) {
    Training();
    fighter->boundPending.kind = 1;
    fighter->guardStatus = 1;
    reader->DummyStep();
    EXPECT_EQ(reader->hitTracker, 1);
    EXPECT_EQ(reader->guardTracker, 1);
    // The reaction ends but guardStatus stays 1. The guard tracker still runs out, so guardStatus
    // alone does not keep it going.
    fighter->boundPending.kind = kReactionNone;
    int32_t frames = 0;
    // The limit of 100 keeps a tracker that does not end from hanging the test.
    for (; reader->hitTracker != 0 && frames < 100; ++frames) reader->DummyStep();
    EXPECT_EQ(frames, 62);  // one frame to enter the after phase, then 61 to pass 60
    EXPECT_EQ(reader->guardTracker, 0);
}

TEST_F(CpuDummyTest, ALessonHoldsTheCpuToItsItem) {
    g_BtlModeInfo.playKind = kPlayKindTutorial;
    g_BtlComLesson.hasItem = true;
    g_BtlComLesson.item.stanceCommand = 1;
    g_BtlComLesson.item.guardKind = 2;
    reader->LessonStep();
    EXPECT_EQ(reader->stick, 8);
    EXPECT_EQ(reader->guardDecision, 1);

    g_BtlComLesson.item = BtlComLessonItem{};
    g_BtlComLesson.item.stanceCommand = 255;  // keeps the previous input
    // The stick is changed behind the lesson's back. The 8 expected next is the lesson's own
    // earlier output, so the command restores that and not whatever the reader holds. The guard
    // decision survives too, although the item was reset.
    reader->stick = 3;
    reader->LessonStep();
    EXPECT_EQ(reader->stick, 8);
    EXPECT_EQ(reader->guardDecision, 1);

    g_BtlComLesson.item.stanceCommand = 13;  // a dummy kind: outputs left alone
    reader->stick = 3;
    reader->LessonStep();
    EXPECT_EQ(reader->stick, 3);
    EXPECT_EQ(g_BtlComLesson.dummyKind, 2);

    struct GuardCase {
        int32_t guardKind;
        int32_t command;
        int32_t bits;
        int32_t guards;
    };
    // The columns are guard kind, stance command, attack bits and expected answer. With kind 2,
    // command 0 guards against bit 1 but not bit 4, command 2 guards against bit 4, and command 7
    // guards with no bits at all. Kind 0 guards in its row as well.
    for (const GuardCase c : {GuardCase{2, 0, 1, 1}, GuardCase{2, 0, 4, 0}, GuardCase{2, 2, 4, 1},
                              GuardCase{2, 7, 0, 1}, GuardCase{0, 0, 0, 1}}) {
        g_BtlComLesson.item.guardKind = c.guardKind;
        g_BtlComLesson.item.stanceCommand = c.command;
        EXPECT_EQ(reader->LessonGuardTest(*fighter, c.bits, 0), c.guards) << c.guardKind << " " << c.command;
    }
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    // The item is still the one from the last row, which answered 1. Outside the tutorial the same
    // question gets 0.
    EXPECT_EQ(reader->LessonGuardTest(*fighter, 1, 0), 0);
}

TEST_F(CpuDummyTest, TheImpactAsksWhetherTheCpuGuards) {
    struct Case {
        const char* move;
        int32_t decision;
        uint8_t latch;
        int32_t capture;
        int32_t guards;
    };
    // The first row is the one that guards. The others each break a condition: no decision to
    // guard, no move name, the first-hit latch set, or the fighter being captured. The latch row
    // also uses decision 2.
    for (const Case c : {Case{"Mv_Neutral", 1, 0, 0, 1}, Case{"Mv_Neutral", 0, 0, 0, 0}, Case{"", 1, 0, 0, 0},
                         Case{"Mv_Neutral", 2, 1, 0, 0}, Case{"Mv_Neutral", 1, 0, 1, 0}}) {
        fighter->move.mvName = c.move;
        fighter->firstHitLatch = c.latch;
        fighter->captureState = c.capture;
        reader->guardDecision = c.decision;
        EXPECT_EQ(reader->WantsGuard(*fighter), c.guards) << c.move << c.decision << int(c.latch) << c.capture;
    }
}

// One part in 300 is about 0.33 percent, which plain integer division would show as 0.
BtlSpGaugeFacts ThirdOfAPercent(const CHARA_DATA&) {
    BtlSpGaugeFacts facts;
    facts.value = 1;
    facts.maximum = 300;
    return facts;
}

TEST_F(CpuDummyTest, TheStatusBlockShowsGaugeAndJumpDistance) {
    PLAYER_DATA& enemy = TestFighter(1, 1);
    enemy.posX = 12800;
    // The list is built by hand so that it holds just these two fighters, which the status block
    // needs to find the opponent.
    BtlCharaUpdateList_Reset();
    BtlCharaUpdateList_Append(*fighter);
    BtlCharaUpdateList_Append(enemy);
    BtlGaugeNativeServices services;
    services.spGauge = ThirdOfAPercent;
    BtlGaugeNatives_SetServices(services);

    BtlCom_FillFighterStatus(reader->st, fighter);
    EXPECT_EQ(reader->st.exg, 1);  // a third of a percent still shows as 1
    // A liberated gauge reads 200, whatever it holds.
    services.spGauge = [](const CHARA_DATA& f) {
        BtlSpGaugeFacts facts = ThirdOfAPercent(f);
        facts.liberating = 1;
        return facts;
    };
    BtlGaugeNatives_SetServices(services);
    BtlCom_FillFighterStatus(reader->st, fighter);
    EXPECT_EQ(reader->st.exg, 200);
    // Puts empty services back, so no later test reads this one's gauge.
    BtlGaugeNatives_SetServices({});
    // These values are from the fill above, made while the enemy had no recovery flag: there is no
    // jump to time, and the length is 0.
    EXPECT_EQ(reader->st.jumpTime, -1);
    EXPECT_EQ(reader->st.jumpLength, 0);
    // With the flag set, a new fill reports the enemy's 12800 as the jump length.
    enemy.recoverMvFlags = 1;
    BtlCom_FillFighterStatus(reader->st, fighter);
    EXPECT_EQ(reader->st.jumpLength, 12800);
    BtlCharaUpdateList_Reset();
}

}  // namespace
