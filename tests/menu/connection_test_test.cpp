// The options' connection test through the message sequence: the kinds it
// shows in order over real loopback sockets, for a player who goes ahead,
// one who declines and one who cancels while the answer is awaited.
#include "menu/connection_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "battle/messages/msg_flow.h"
#include "scene/scene_message_dlg.h"

namespace {

struct ConnectionTestPlay {
    std::vector<int32_t> kinds;  // each kind as it first shows
    int32_t framesInWaiting = 0;
};

// Steps the test until its sequence ends (at most 20 s of frames); the
// player answers the question with `answer`, presses OK on a closing
// message, and cancels on the first frame of the answer wait when asked.
ConnectionTestPlay PlayConnectionTest(int32_t answer, bool cancel) {
    ConnectionTestPlay run;
    ConnectionTest_Start();
    for (int32_t frame = 0; frame < 1200 && ConnectionTest_Running(); ++frame) {
        const int32_t kind = g_MsgFlow.currentKind;
        const bool fresh = run.kinds.empty() || run.kinds.back() != kind;
        if (fresh) run.kinds.push_back(kind);
        // The answer travels through the sockets' own thread: a frame of
        // the wait lasts a few milliseconds, as the game's frames do.
        if (kind == kConnTestWaiting) {
            ++run.framesInWaiting;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        CSceneMessageDlg& dialog = *g_MsgFlow.dialog;
        const bool answering = dialog.phase == kDlgPhaseInput;
        if (kind == kConnTestAsk && answering) dialog.result = answer;
        if ((kind == kConnTestSucceeded || kind == kConnTestFailed || kind == kConnTestCancelled) && answering)
            dialog.result = kDlgResultAccepted;
        ConnectionTest_Step(cancel && kind == kConnTestWaiting && fresh);
    }
    return run;
}

class ConnectionTestRun : public ::testing::Test {
protected:
    void SetUp() override {
        MsgFlow_Init();
        g_MsgFlow.messages.assign(kMsgFlowEntries, "text");
    }
    void TearDown() override {
        ConnectionTest_Stop();
        MsgFlow_Release();
    }
};

TEST_F(ConnectionTestRun, ShowsEachStepOfTheTestInTurn) {
    struct Case {
        const char* name;
        int32_t answer;
        bool cancel;
        std::vector<int32_t> kinds;
    } const cases[] = {
        {"the test runs and its answer comes back",
         kDlgResultAccepted,
         false,
         {kConnTestAsk, kConnTestConnecting, kConnTestWaiting, kConnTestChecking, kConnTestSucceeded}},
        {"the player declines", kDlgResultDeclined, false, {kConnTestAsk}},
        {"the player cancels the wait",
         kDlgResultAccepted,
         true,
         {kConnTestAsk, kConnTestConnecting, kConnTestWaiting, kConnTestCancelled}},
    };
    for (const Case& c : cases) {
        const ConnectionTestPlay run = PlayConnectionTest(c.answer, c.cancel);
        EXPECT_EQ(run.kinds, c.kinds) << c.name;
        EXPECT_FALSE(ConnectionTest_Running()) << c.name << ": the sequence ended";
    }
}

TEST_F(ConnectionTestRun, EachWaitMessageStaysLongEnoughToRead) {
    const ConnectionTestPlay run = PlayConnectionTest(kDlgResultAccepted, false);
    EXPECT_GE(run.framesInWaiting, kConnTestWaitShownFrames);
    EXPECT_LT(run.framesInWaiting, kConnTestAnswerFrames) << "the answer came back before the wait gave up";
}

TEST_F(ConnectionTestRun, AStartWhileASequenceRunsLeavesItAlone) {
    ConnectionTest_Start();
    g_MsgFlow.currentKind = kConnTestCancelled;
    ConnectionTest_Start();
    EXPECT_EQ(g_MsgFlow.currentKind, kConnTestCancelled);
    ConnectionTest_Stop();
    EXPECT_FALSE(ConnectionTest_Running());
}

}  // namespace
