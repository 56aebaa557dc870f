// The battle loop: how many passes of which kind a displayed frame runs, the
// round set-up on the first update after the scene was entered, the training
// state buffer and the online sync time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/camera/cut_in_blackout.h"
#include "battle/loop/battle_frame.h"
#include "battle/loop/battle_loop.h"
#include "battle/loop/battle_proc_services.h"
#include "battle/records/battle_rule.h"
#include "battle/records/mode_info.h"
#include "battle/records/net_session_state.h"
#include "rollback/btl_state.h"
#include "rollback/rollback_shell_hooks.h"
#include "battle_recorder.h"

namespace {
using namespace battle_test;

// The frames the round's set-up steps before its first drawn frame.
constexpr int kStartFrames = 6;

int Count(const char* name) { return int(std::count(g_calls.begin(), g_calls.end(), name)); }

BtlProcServices RecordingProcServices() {
    BtlProcServices s;
    s.roundInit = [] { Note("roundInit"); };
    s.trainingRestart = [](int32_t) { Note("trainingRestart"); };
    return s;
}

class BattleLoop : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBattle();
        BtlProc_SetServices(RecordingProcServices());
        Rollback_InstallServices();
        // The online install also fills the overlays' draw; the recorder
        // takes every frame hook back.
        BtlFrame_SetServices(RecordingFrameServices());
    }
    void TearDown() override { ResetBattle(); }
};

TEST_F(BattleLoop, ALocalFrameIsOneFullPassAndTheSetUpRunsOncePerEntry) {
    g_SceneEntered = kEnteredJust;
    g_BtlModeInfo.playKind = kPlayKindTutorial;  // its rule: one round
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(BtlProc_Loop(), 1);
    EXPECT_EQ(g_BtlModeInfo.ruleWords[kRuleRounds], 1);
    // One update, one draw and one present half per displayed frame.
    EXPECT_EQ(Count("stageUpdate"), 3);
    EXPECT_EQ(Count("tailDraw"), 3);
    EXPECT_EQ(Count("mustReturnToTitle"), 3);
    EXPECT_EQ(Count("roundInit"), 1);
    EXPECT_EQ(g_SceneEntered, 0);
    EXPECT_EQ(g_BtlProc.battleDrawn, 1);
    // The set-up comes before the first frame's steps: the round start, then
    // the start frames that settle the fighters, each refreshing their
    // records, then the first frame's own refresh.
    std::vector<std::string> head(g_calls.begin(), g_calls.begin() + 1 + kStartFrames + 2);
    std::vector<std::string> expected{"roundInit"};
    expected.insert(expected.end(), kStartFrames + 1, "refreshPlayerRecords");
    expected.push_back("stageUpdate");
    EXPECT_EQ(head, expected);

    // A new round enters the scene again; a draw-only pass does not set up.
    g_calls.clear();
    g_SceneEntered = kEnteredJust;
    BtlProc_Step(0, 1, 0);
    EXPECT_EQ(Count("roundInit"), 0);
    BtlProc_Step(1, 0, 0);
    EXPECT_EQ(Count("roundInit"), 1);
}

TEST_F(BattleLoop, TheFrameRunsItsHalvesInTheirFixedOrder) {
    BtlProc_Step(1, 1, 1);
    const std::vector<std::string> expected = {
        "refreshPlayerRecords", "stageUpdate", "tutorialUpdate", "tutorialDraw", "noticeUpdate(0)",
        "noticeUpdate(1)", "trainingOverlays", "replayOverlays(on)", "networkStatusDraw", "networkOverlaysDraw",
        "mustReturnToTitle", "tailDraw"};
    EXPECT_EQ(g_calls, expected);

    // The online passes split the same frame into its three halves.
    struct Case {
        uint8_t update, draw, present;
        std::vector<std::string> calls;
    } cases[] = {
        {0, 1, 0,
         {"tutorialDraw", "trainingOverlays", "replayOverlays(on)", "networkStatusDraw", "networkOverlaysDraw",
          "tailDraw"}},
        {0, 0, 1, {"mustReturnToTitle"}},
    };
    for (const Case& c : cases) {
        g_calls.clear();
        BtlProc_Step(c.update, c.draw, c.present);
        EXPECT_EQ(g_calls, c.calls) << int(c.draw);
    }
}

TEST_F(BattleLoop, ADrawPassLeavesTheBattleStateAsItWas) {
    g_BtlModeInfo.frameCounter = 41;
    g_BtlSlowMotion.entries.push_back({.side = 0, .frames = 9, .power = 5000});
    BtlProc_Step(1, 1, 1);
    std::vector<uint8_t> before(kBtlStateBufferBytes), after(kBtlStateBufferBytes);
    const size_t length = BtlState_Save(false, before.data(), before.size());
    ASSERT_GT(length, 0u);
    BtlProc_Step(0, 1, 0);
    BtlProc_Step(0, 0, 1);
    ASSERT_EQ(BtlState_Save(false, after.data(), after.size()), length);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + length, after.begin()));
}

TEST_F(BattleLoop, TrainingStateRequestsWaitForTheEndOfAPause) {
    g_BtlModeInfo.frameCounter = 7;
    // Asked during the pause menu: kept while pending, served once unpaused.
    g_pauseKind = 100;
    g_BtlProc.trainingRequest = kTrainingStateSave;
    g_BtlProc.trainingPending = 1;
    BtlProc_Loop();
    EXPECT_EQ(g_BtlProc.trainingSaved, 0);
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateSave);
    g_pauseKind = 0;
    BtlProc_ServeTrainingState();
    EXPECT_EQ(g_BtlProc.trainingSaved, 1);
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateNone);

    // A load restores the saved frame counter and restarts the round.
    g_BtlModeInfo.frameCounter = 500;
    g_BtlProc.trainingRequest = kTrainingStateLoad;
    BtlProc_ServeTrainingState();
    EXPECT_EQ(g_BtlModeInfo.frameCounter, 7);
    EXPECT_EQ(Count("trainingRestart"), 1);

    // Not pending while paused: dropped, yet a load still restarts.
    g_pauseKind = 100;
    g_BtlModeInfo.frameCounter = 9;
    g_BtlProc.trainingRequest = kTrainingStateLoad;
    g_BtlProc.trainingPending = 0;
    BtlProc_ServeTrainingState();
    EXPECT_EQ(g_BtlModeInfo.frameCounter, 9);
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateNone);
    EXPECT_EQ(Count("trainingRestart"), 2);
}

// A super's black-out queued as the battle ends is gone when the next one
// begins, and darkens nothing between them.
TEST_F(BattleLoop, ABlackOutQueuedWhenTheBattleEndsDoesNotOutliveIt) {
    BtlCutInRequest request;
    request.Init(0);
    request.Restart();
    BtlCutIn_Enqueue(request);
    BtlCutIn_Update();
    ASSERT_GT(BtlCutIn_GetDarkness(), 0.0f);
    BtlProc_EndBattle(0);
    EXPECT_TRUE(g_BtlCutInList.requests.empty());
    EXPECT_EQ(BtlCutIn_GetDarkness(), 0.0f);
}

// A save that does not fit its buffer fails without writing past it, and
// the save before it still loads, byte for byte.
TEST_F(BattleLoop, ASaveThatDoesNotFitKeepsThePreviousSaveLoadable) {
    g_BtlModeInfo.frameCounter = 7;
    g_BtlProc.trainingRequest = kTrainingStateSave;
    BtlProc_ServeTrainingState();
    ASSERT_EQ(g_BtlProc.trainingSaved, 1);
    std::vector<uint8_t> first(kBtlStateBufferBytes);
    const size_t firstLength = BtlState_Save(false, first.data(), first.size());
    ASSERT_GT(firstLength, 0u);

    // The same room is kept, but this save is made to need more than it.
    static size_t s_room = 0;
    BtlStateServices growing = BtlState_Services();
    growing.save = [](uint8_t* out, size_t room) {
        s_room = room;
        std::fill(out, out + room, uint8_t(0xEE));
        return size_t(0);
    };
    const BtlStateServices real = BtlState_Services();
    BtlState_SetServices(growing);
    g_BtlModeInfo.frameCounter = 500;
    g_BtlProc.trainingRequest = kTrainingStateSave;
    BtlProc_ServeTrainingState();
    EXPECT_EQ(s_room, size_t(1) << 20) << "the writer is given the buffer's room and no more";
    EXPECT_EQ(g_BtlProc.trainingSaved, 1);
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateNone);
    BtlState_SetServices(real);

    g_BtlProc.trainingRequest = kTrainingStateLoad;
    BtlProc_ServeTrainingState();
    EXPECT_EQ(g_BtlModeInfo.frameCounter, 7);
    std::vector<uint8_t> loaded(kBtlStateBufferBytes);
    ASSERT_EQ(BtlState_Save(false, loaded.data(), loaded.size()), firstLength);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + firstLength, loaded.begin()));
}

// With a buffer smaller than the battle's state (as a test build may set),
// the real snapshot writer refuses the save: nothing is stored.
TEST_F(BattleLoop, ATrainingBufferSmallerThanTheStateStoresNothing) {
    BtlProc_SetTrainingStateRoom(64);
    g_BtlProc.trainingRequest = kTrainingStateSave;
    BtlProc_ServeTrainingState();
    EXPECT_EQ(g_BtlProc.trainingSaved, 0);
    g_BtlProc.trainingRequest = kTrainingStateLoad;
    g_BtlModeInfo.frameCounter = 3;
    BtlProc_ServeTrainingState();
    EXPECT_EQ(g_BtlModeInfo.frameCounter, 3);
    BtlProc_SetTrainingStateRoom(0);
}

TEST_F(BattleLoop, ARefusedTrainingLoadKeepsTheBattleAsItWasAndDropsTheSnapshot) {
    g_BtlModeInfo.frameCounter = 7;
    g_BtlProc.trainingRequest = kTrainingStateSave;
    BtlProc_ServeTrainingState();
    ASSERT_EQ(g_BtlProc.trainingSaved, 1);

    BtlStateServices refusing;
    refusing.load = [](const uint8_t*, size_t) { return size_t(0); };
    BtlState_SetServices(refusing);
    g_BtlModeInfo.frameCounter = 500;
    g_BtlProc.trainingRequest = kTrainingStateLoad;
    BtlProc_ServeTrainingState();
    EXPECT_EQ(g_BtlModeInfo.frameCounter, 500);
    EXPECT_EQ(Count("trainingRestart"), 0) << "the round goes on";
    EXPECT_EQ(g_BtlProc.trainingSaved, 0);
    EXPECT_EQ(g_BtlProc.trainingRequest, kTrainingStateNone);
}

// A room battle's start sets the session's online HUD words through the
// entry the online install fills.
TEST_F(BattleLoop, TheOnlineInstallSetsARoomBattlesHudWords) {
    NetSession_ResetOffline();
    ASSERT_NE(BtlProc_Services().setOnlineHudValues, nullptr);
    BtlProc_Services().setOnlineHudValues();
    EXPECT_EQ(std::vector<int32_t>(g_NetSession.hudValues, g_NetSession.hudValues + 3),
              (std::vector<int32_t>{1106, 1116, 0}));
    NetSession_ResetOffline();
}

int32_t g_modeKind = 0, g_localSide = 0, g_timeouts = 0;

TEST_F(BattleLoop, AStalledPeerEndsTheSessionOnceAfterTheModesLimit) {
    BtlProcServices s = RecordingProcServices();
    s.onlinePath = [] { return true; };
    s.isOnlineBattle = [] { return true; };
    s.networkModeKind = [] { return g_modeKind; };
    s.localSide = [] { return g_localSide; };
    s.feedFrame = [] { return kFeedWaiting; };
    s.endSessionOnTimeout = [] { ++g_timeouts; };
    BtlProc_SetServices(s);

    struct Case {
        int32_t modeKind, localSide;
        uint8_t syncedOnce;
        uint32_t limit;
        int32_t endCode;
    } cases[] = {
        {1, 0, 0, 360, kNetEndCodeMode1}, {2, -1, 0, 600, kNetEndCodeMode2}, {2, 0, 0, 600, kNetEndCodeMode2},
        {2, 0, 1, 960, kNetEndCodeMode2}, {2, 1, 0, 960, kNetEndCodeMode2},
    };
    for (const Case& c : cases) {
        BtlProc_Reset();
        BtlProc_SetServices(s);
        g_modeKind = c.modeKind;
        g_localSide = c.localSide;
        g_BtlProc.syncedOnce = c.syncedOnce;
        g_timeouts = 0;
        for (uint32_t pass = 1; pass < c.limit; ++pass) ASSERT_EQ(BtlProc_Loop(), 1);
        EXPECT_EQ(g_BtlProc.netEndCode, 0) << c.limit;
        for (int pass = 0; pass < 50; ++pass) EXPECT_EQ(BtlProc_Loop(), 1);
        EXPECT_EQ(g_BtlProc.netEndCode, c.endCode) << c.limit;
        EXPECT_EQ(g_timeouts, 1) << c.limit;
    }
}

}  // namespace
