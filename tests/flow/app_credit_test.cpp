// The arcade credit object: entries in free play, the continue countdown and
// its hand-over with the continue scene, the holds after a win demo, the end
// of play, and what the boot's scenes reach of it through their seams.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/loop/battle_proc_services.h"
#include "boot/boot_services.h"
#include "chara/state/battle_side_record.h"
#include "chara/natives/move_table_services.h"
#include "charaselect/select_pads.h"
#include "flow/app_credit.h"
#include "flow/credit_frame.h"
#include "flow/flow_shell_hooks.h"
#include "flow/play_records.h"
#include "flow/points_notice.h"

namespace {

// Counts the calls of the continue handler. It is a global so that the handler can be a lambda
// without captures.
int g_continues = 0;

class AppCreditTest : public ::testing::Test {
protected:
    // The credit, frame, record and notice states are shared by the whole program, so each is
    // reset here. The handler is set after the credit's reset, so that the reset cannot undo it.
    void SetUp() override {
        AppCredit_Reset();
        CreditFrame_Reset();
        PlayRecords_Reset();
        PointsNotice_Reset();
        g_continues = 0;
        AppCredit().continueHandler = [] { ++g_continues; };
    }
    void TearDown() override {
        AppCredit_Reset();
        // Puts empty boot services back, because one test installs the real ones.
        Boot_SetServices(BootServices{});
    }

    // One stepped frame of the credit, with pad `pad` pressing decide (or
    // nobody for -1).
    void Frame(int32_t pad = -1) {
        // The press is set before the step and cleared after it, so it lasts exactly one frame and
        // the next frame sees no held button.
        if (pad >= 0) pads.Press(pad, 0, pads.Decide());
        else pads.Clear();
        AppCredit().InputStep(true);
        pads.Clear();
    }
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) Frame();
    }
    int32_t State(int32_t side) const { return AppCredit().EntryState(side); }

    ScriptedMenuPads pads;
};

// Each case presses pad 1 for one frame and expects side 1 to enter or stay idle depending on the
// display mode.
TEST_F(AppCreditTest, DecideEntersASideOnlyOnTheTitleAndInTheAttractDemo) {
    const struct {
        int32_t displayMode;
        int32_t hidden;
        int32_t state;
    } cases[] = {
        {kCreditDisplayTitle, 0, kCreditEntered},
        {kCreditDisplayAttract, 0, kCreditEntered},
        {kCreditDisplayAttract, 1, kCreditEntered},  // hiding the display keeps entries open
        {kCreditDisplayGame, 0, kCreditIdle},
        {kCreditDisplayBoot, 0, kCreditIdle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "display mode " << c.displayMode << ", hidden " << c.hidden);
        AppCredit_Reset();
        AppCredit().SetDisplayMode(c.displayMode);
        AppCredit().SetHidden(c.hidden);
        Frame(1);
        EXPECT_EQ(State(1), c.state);
        EXPECT_EQ(State(0), kCreditIdle) << "the other side stays out";
        const bool entered = c.state == kCreditEntered;
        EXPECT_EQ(AppCredit().AnyInputPending(), entered);
        EXPECT_FALSE(AppCredit().SideInputPending()) << "the side query is side 0's";
        // A second frame without a press separates the two kinds of state: the pending flag goes
        // away while the entry itself remains.
        Frame();
        EXPECT_FALSE(AppCredit().AnyInputPending()) << "an entry press is news for one frame";
        EXPECT_EQ(State(1), c.state);
    }
}

TEST_F(AppCreditTest, AFrameThatIsNotSteppedChangesNothing) {
    AppCredit().SetDisplayMode(kCreditDisplayTitle);
    AppCredit().ContinueStart(1);
    pads.Press(0, 0, pads.Decide());
    // A press and a running countdown are both waiting, and neither may move: side 0 stays idle
    // and side 1 keeps its full count.
    AppCredit().InputStep(false);
    EXPECT_EQ(State(0), kCreditIdle);
    EXPECT_EQ(AppCredit().Countdown(1)->counter2, kCreditCountFrames);
    EXPECT_EQ(AppCredit().frameCounter, 0);
}

// The countdown as the continue scene sees it: the frames left, the state,
// and whether the continue handler was told, after each step of a script.
TEST_F(AppCreditTest, TheContinueCountdownRunsOutOrHandsTheSideBackToPlay) {
    // What a script does to the credit. The first three actions each run a frame, while locking
    // and unlocking only change the flag and let no time pass.
    enum Action { kWait, kPress, kSceneDone, kLock, kUnlock };
    struct Step {
        Action action;
        // How many times the action is repeated, which for the first three equals the number of
        // frames.
        int32_t frames;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
        // Continues are those the credit has booked on the side; handler calls are those it has
        // announced. The two differ between the press and the moment the scene confirms.
        int32_t state, counter2, continues, handlerCalls;
    } cases[] = {
        {"ten seconds pass", {{kWait, kCreditCountFrames - 1}}, kCreditCounting, 1, 0, 0},
        {"the count runs out", {{kWait, kCreditCountFrames}}, kCreditIdle, 0, 0, 0},
        {"decide continues and the count stops", {{kWait, 100}, {kPress, 1}, {kWait, 50}}, kCreditCounting, 500, 0, 1},
        {"a second decide is not a second continue", {{kPress, 1}, {kPress, 1}}, kCreditCounting, 600, 0, 1},
        {"the scene takes the continue: back in play",
         {{kWait, 100}, {kPress, 1}, {kSceneDone, 1}},
         kCreditEntered,
         0,
         1,
         1},
        {"the scene ends the count by itself", {{kWait, 100}, {kSceneDone, 1}}, kCreditIdle, 0, 0, 0},
        {"the entry lock holds the count", {{kWait, 10}, {kLock, 1}, {kWait, 900}}, kCreditCounting, 590, 0, 0},
        {"and lets it go on", {{kLock, 1}, {kWait, 900}, {kUnlock, 1}, {kWait, 600}}, kCreditIdle, 0, 0, 0},
    };
    // The full count is 600 frames. After 100 waits 500 are left, and a press freezes that value:
    // 50 more waits change nothing. The side stays in the counting state until the scene sets its
    // done flag. Done after a press means back in play with one continue booked; done without a
    // press means idle.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand because the fixture runs it once for the whole test, while each case
        // needs a fresh credit and a zero handler count.
        SetUp();
        AppCredit().ContinueStart(0);
        for (const Step& step : c.steps) {
            for (int32_t i = 0; i < step.frames; ++i) {
                switch (step.action) {
                case kWait: Frame(); break;
                case kPress: Frame(0); break;
                case kSceneDone:
                    // Stands in for the continue scene, which reports through this flag; the
                    // credit acts on it in the next stepped frame.
                    AppCredit().Countdown(0)->doneFlag = 1;
                    Frame();
                    break;
                case kLock: g_ArcadePlayState.entryLock = 1; break;
                case kUnlock: g_ArcadePlayState.entryLock = 0; break;
                }
            }
        }
        EXPECT_EQ(State(0), c.state);
        EXPECT_EQ(AppCredit().Countdown(0)->counter2, c.counter2);
        EXPECT_EQ(AppCredit().entries[0].continues, c.continues);
        EXPECT_EQ(g_continues, c.handlerCalls);
        EXPECT_EQ(State(1), kCreditIdle) << "side 1 has no part in it";
        // One case ends with the lock still on. Clearing it here keeps it from holding the count
        // of a later case or test.
        g_ArcadePlayState.entryLock = 0;
    }
}

TEST_F(AppCreditTest, ContinueStartRefillsTheCountAndClearsItsFlags) {
    CreditCountdown& countdown = *AppCredit().Countdown(1);
    // Non-zero values in all the fields make sure the start really sets each of them. The
    // reference points into the credit object, so the checks below see its live state.
    countdown = CreditCountdown{3, 4, 1, 1};
    AppCredit().ContinueStart(1);
    EXPECT_EQ(State(1), kCreditCounting);
    EXPECT_EQ(countdown.counter1, kCreditCountFrames);
    EXPECT_EQ(countdown.counter2, kCreditCountFrames);
    EXPECT_EQ(countdown.restartFlag, 0);
    EXPECT_EQ(countdown.doneFlag, 0);
    // Sides other than 0 and 1 are tolerated: starting does nothing, the countdown is null and the
    // state reads as idle.
    for (int32_t side : {-1, 2}) {
        AppCredit().ContinueStart(side);
        EXPECT_EQ(AppCredit().Countdown(side), nullptr);
        EXPECT_EQ(AppCredit().EntryState(side), kCreditIdle);
    }
}

TEST_F(AppCreditTest, AfterAWinDemoTheSideHoldsUntilItsTimeIsUp) {
    const struct {
        const char* name;
        bool clamp;
        int32_t frames;
        int32_t state;
    } cases[] = {
        {"held", false, kCreditRestartFrames - 1, kCreditRestarted},
        {"then idle", false, kCreditRestartFrames, kCreditIdle},
        {"clamped to one frame", true, 1, kCreditIdle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one credit without a reset, so each restart must refill the hold that
        // the previous case used up; the next check confirms it.
        AppCredit().RestartContinue(0);
        EXPECT_EQ(AppCredit().Countdown(0)->counter1, kCreditRestartFrames);
        // Clamping cuts the remaining hold to a single frame, so one step is enough to make the
        // side idle.
        if (c.clamp) AppCredit().ClampContinues(0);
        Frames(c.frames);
        EXPECT_EQ(State(0), c.state);
    }
    // A press during the hold is no continue.
    AppCredit().RestartContinue(1);
    // The hold has its own state apart from the continue countdown, so decide neither calls the
    // handler nor ends the hold.
    Frame(1);
    EXPECT_EQ(g_continues, 0);
    EXPECT_EQ(State(1), kCreditRestarted);
}

TEST_F(AppCreditTest, AModeStartPutsBothSidesInPlayAndTheEndOfTheMatchTakesThemOut) {
    AppCredit().entries[0].name = "PLAYER";
    AppCredit().entries[0].continues = 2;
    AppCredit().ClearPlayerEntry(0);
    EXPECT_TRUE(AppCredit().entries[0].name.empty());
    EXPECT_EQ(AppCredit().entries[0].continues, 0);
    // Entry mode 1 puts both sides in play at once, without any press.
    AppCredit().SetEntryMode(1);
    EXPECT_EQ(State(0), kCreditEntered);
    EXPECT_EQ(State(1), kCreditEntered);
    AppCredit().ContinueStart(1);
    AppCredit().EndPlay(0);
    EXPECT_EQ(State(0), kCreditIdle);
    EXPECT_EQ(State(1), kCreditCounting) << "a running countdown outlives the match's end";
    // Mode 0 is stronger than the end of play: it also takes out the side whose countdown is still
    // running.
    AppCredit().SetEntryMode(0);
    EXPECT_EQ(State(1), kCreditIdle);
    AppCredit().MarkEntered(1);
    EXPECT_EQ(State(1), kCreditEntered);
    // Marking a side as entered leaves no hold time behind.
    EXPECT_EQ(AppCredit().Countdown(1)->counter1, 0);
}

TEST_F(AppCreditTest, WhatAPlayLeavesGoesToTheRecordsAndTheNotice) {
    // The battle records are global, so the one used here is cleared before its fields are set.
    g_BtlPlayerRecords[1] = BTL_PLAYER_RECORD{};
    g_BtlPlayerRecords[1].chara = 3;
    g_BtlPlayerRecords[1].totalScore = 123456;
    g_BtlPlayerRecords[1].totalTime = 5400;
    g_BtlPlayerRecords[1].survivalWins = 7;
    AppCredit().ReportSingleResult(1, kSingleResultScore);
    AppCredit().ReportSingleResult(1, kSingleResultTime);
    AppCredit().ReportSingleResult(1, kSingleResultSurvival);
    // Results are filed under the character number, 3 here, with a separate table for score, time
    // and survival wins.
    EXPECT_EQ(g_SinglePlayRecords.a[3], 123456u);
    EXPECT_EQ(g_SinglePlayRecords.c[3], 5400u);
    EXPECT_EQ(g_SinglePlayRecords.b[3], 7u);
    // The side remembers the kind reported last, not the first or the best.
    EXPECT_EQ(AppCredit().entries[1].singleResult, kSingleResultSurvival);

    PointsGained_Add(100);
    EXPECT_EQ(AppCredit().PointsGain(), 0) << "no display yet";
    // Starting the display takes the present total as its base. The 100 added before it do not
    // count, so 250 is shown and not 350.
    AppCredit().StartPoints();
    PointsGained_Add(250);
    EXPECT_EQ(AppCredit().PointsGain(), 250) << "only what this battle gained";
    AppCredit().EndPlay(0);
    EXPECT_EQ(AppCredit().PointsGain(), 0);

    AppCredit().Advance();
    AppCredit().Advance();
    EXPECT_EQ(g_ArcadePlayState.route, 2);

    for (const int32_t kind : {1, 3, 5}) {
        CreditContinueRecord record;
        record.kind = kind;
        // Each pass stores a fresh record, so nothing adds up between kinds. Carrying it raises
        // the first counter to 1 for kinds 1 and 3 and leaves it at 0 for kind 5.
        record.timer = 180;
        AppCredit().SetContinueRecord(0, record);
        AppCredit().CarryContinueRecord(0);
        EXPECT_EQ(AppCredit().entries[0].continueRecord.counters[0], kind == 5 ? 0 : 1) << "kind " << kind;
    }
    // The play-state reset clears both the route, which two advances had raised to 2, and the
    // stored continue record.
    AppCredit_ResetPlayState();
    EXPECT_EQ(g_ArcadePlayState.route, 0);
    EXPECT_EQ(AppCredit().entries[0].continueRecord.kind, 0);
}

TEST_F(AppCreditTest, TheBootSeamsReachTheCreditObject) {
    // Installing fills the service table that the boot's scenes call. The checks then act through
    // one side and read through the other, to show that both reach the same object.
    Flow_InstallCreditServices();
    const BootCreditServices& seams = g_BootServices.credit;
    // Set to another mode first, so that the change made through the seam is visible.
    AppCredit().SetDisplayMode(kCreditDisplayTitle);
    seams.setDisplayMode(kCreditDisplayGame);
    EXPECT_EQ(AppCredit().displayMode, kCreditDisplayGame);
    seams.setEntryMode(1);
    EXPECT_EQ(seams.entryState(1), kCreditEntered);
    seams.continueStart(0);
    EXPECT_EQ(seams.entryState(0), kCreditCounting);
    // The seam hands out the credit's own countdown and not a copy, so a flag set through it
    // reaches the credit.
    EXPECT_EQ(seams.countdown(0), AppCredit().Countdown(0));
    seams.clearPlayerEntry(0);
    seams.restartContinue(1);
    seams.clampContinues(1);
    EXPECT_EQ(AppCredit().Countdown(1)->counter1, 1);
    seams.markEntered(0);
    EXPECT_EQ(seams.entryState(0), kCreditEntered);
    // Entering a side by call is no button press, so nothing is pending yet; the press on the
    // title further down is.
    EXPECT_FALSE(seams.inputPending());
    seams.resetPlayState();
    EXPECT_EQ(seams.entryState(0), kCreditIdle);
    seams.setDisplayMode(kCreditDisplayTitle);
    Frame(0);
    EXPECT_TRUE(seams.inputPending());
    EXPECT_NE(g_BootServices.flow.loadIpPlusText, nullptr);
}

// The battle's scripts raise play counters, and an entry during the attract
// demo interrupts it.
TEST_F(AppCreditTest, TheBattleReachesThePlayCountersAndTheEntryQuery) {
    // Copies of both service tables are kept because the fixture's tear-down does not restore
    // them. The checks use EXPECT, which lets the test run on to the restoring calls at the end
    // even after a failure.
    const BtlProcServices procBefore = BtlProc_Services();
    const MoveTableServices movesBefore = MoveTable_Services();
    Flow_InstallBattleServices();
    MoveTable_Services().incrementPlayCounter(15);
    MoveTable_Services().incrementPlayCounter(15);
    // The total of 2 relies on the records reset in the set-up, since the counters outlive a
    // single test.
    EXPECT_EQ(PlayCounter_Get(15), 2);
    AppCredit().SetDisplayMode(kCreditDisplayAttract);
    EXPECT_FALSE(BtlProc_Services().demoEntryAsked());
    Frame(1);
    // Pad 1 enters during the attract demo, and the battle's query sees it although it entered
    // side 1.
    EXPECT_TRUE(BtlProc_Services().demoEntryAsked());
    BtlProc_SetServices(procBefore);
    MoveTable_SetServices(movesBefore);
}

// One stepped frame lowers the countdown by 1, after capping it at 300: 1000 becomes 299, and 0
// stays 0. A waiting request makes the reader busy. Blocking stops the request and the frame
// counter, but the countdown and the ticks go on, so 10 still becomes 9.
TEST_F(AppCreditTest, TheCardReaderTicksUnlessBlocked) {
    const struct {
        int32_t blocked, requests, countdown;
        int32_t busy, counters, countdownAfter;
    } cases[] = {
        {0, 0, 300, 0, 1, 299},
        {0, 1, 5, 1, 1, 4},
        {0, 0, 1000, 0, 1, 299},
        {0, 0, 0, 0, 1, 0},
        {1, 1, 10, 0, 0, 9},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset, so the tick count of 1 belongs to this case alone.
        CreditFrame_Reset();
        g_CardNoticeState.blockFlag = c.blocked;
        g_CardReaderEmu.requests[1] = c.requests;
        g_CardReaderEmu.countdown = c.countdown;
        CreditFrame_Input(true);
        EXPECT_EQ((std::vector<int32_t>{g_CardReaderEmu.busy, g_CardReaderEmu.frameCounters[3],
                                        g_CardReaderEmu.countdown, g_CardReaderEmu.ticks}),
                  (std::vector<int32_t>{c.busy, c.counters, c.countdownAfter, 1}))
            << "blocked " << c.blocked << ", countdown " << c.countdown;
        CreditFrame_Input(false);
        EXPECT_EQ(g_CardReaderEmu.ticks, 1) << "a frame that is not stepped leaves it";
    }
    EXPECT_NE(CardNotice_Text(5), nullptr);
    EXPECT_NE(CardNotice_Text(6), nullptr);
    // A number without a text gives null, so callers have to check before they use it.
    EXPECT_EQ(CardNotice_Text(7), nullptr);
}

}  // namespace
