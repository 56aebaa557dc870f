/*
 * Steps a training wait frame by frame through globals and checks what it shows, plays and asks
 * for. The fixture swaps the wait's services for lambdas that record calls or return values the
 * test sets, so no real search runs. A test starts the wait, sets the process globals the next
 * call will look at, then calls Resume, Suspend, Step or Notice and reads the result from
 * g_NetTrainWait. The order matters: the start process's stage and result have to be in place
 * before Resume.
 */
#include "net/rooms/train_wait.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The wait with every service recorded and a search the test steers.
struct TrainWait : ::testing::Test {
    // The table test also calls this by hand before each case. poll, padActive, paused and
    // menuRequest are not set back here; of these the table test changes only poll, and
    // SearchFailsWith returns that to 0 itself.
    void SetUp() override {
        g_NetAbortCode = 0;
        teardowns = 0;
        sounds.clear();
        g_NetTrainWaitProcesses = NetTrainWaitProcesses();
        NetTrainWait_Reset();
        g_NetTrainWait.idleCounter = 0;
        NetTrainWaitServices s;
        s.pollMatch = [this] { return poll; };
        s.resetLinks = [this] { ++teardowns; };
        s.playSe = [this](int32_t se) { sounds.push_back(se); };
        s.text = [](int32_t index) { return kTexts[index]; };
        s.padActive = [this] { return padActive; };
        s.battlePaused = [this] { return paused; };
        s.setTrainingMenuRequest = [this](int32_t value) { menuRequest = value; };
        s.setNoticeWord = [](int32_t) {};
        NetTrainWait_SetServices(std::move(s));
    }
    // The installed lambdas hold this fixture's address, so they are dropped before the fixture is
    // destroyed.
    void TearDown() override { NetTrainWait_SetServices({}); }
    // A wait in state 2 whose search then ends with the battle-start
    // process in state 3 with the code.
    void SearchFailsWith(int32_t code) {
        NetTrainWait_Start();
        // Stage 22 with result 2 is what lets Resume reach the searching state. With a fresh
        // process record the same call ends in kTrainWaitFailed, as the table test shows at its
        // end.
        g_NetTrainWaitProcesses.startStage = 22;
        g_NetTrainWaitProcesses.startResult = 2;
        NetTrainWait_Resume();
        ASSERT_EQ(g_NetTrainWait.state, kTrainWaitSearching);
        g_NetTrainWaitProcesses.startState = 3;
        g_NetTrainWaitProcesses.startError = code;
        // The search reports its end for this single step only; the 0 afterwards keeps later steps
        // from meeting the same end again.
        poll = -1;
        NetTrainWait_Step();
        poll = 0;
    }

    static constexpr const char* kTexts[7] = {"found", "second", "third", "fail19", "fail20", "fail24", "fail"};
    int32_t poll = 0;
    int teardowns = 0;
    std::vector<int32_t> sounds;
    bool padActive = false;
    bool paused = false;
    int32_t menuRequest = 0;
};

TEST_F(TrainWait, AFailureMessageShowsForThreeHundredFourFramesThenSlidesOut) {
    SearchFailsWith(19);
    EXPECT_STREQ(g_NetTrainWait.window.lines[0], "fail19");
    EXPECT_EQ(g_NetTrainWait.state, kTrainWaitRestarting);
    int frames = 0;
    // The cap of 1000 stops this loop if the window never leaves state 1, and the count below then
    // fails.
    while (g_NetTrainWait.window.state == 1 && frames < 1000) {
        NetTrainWait_Step();
        ++frames;
    }
    // The step that opened the window ran inside SearchFailsWith and is not part of the 304.
    EXPECT_EQ(frames, 304);
    while (g_NetTrainWait.window.state == 2) NetTrainWait_Step();
    EXPECT_EQ(g_NetTrainWait.window.slide, 8);
}

TEST_F(TrainWait, FailureCodesAndWhatTheyShow) {
    struct Case {
        int32_t code;
        const char* line;  // null: no message
        std::vector<int32_t> sounds;
    };
    // 19, 20 and 24 have texts of their own. 5 has none and gets the last of the seven, and 22
    // opens no window at all.
    const Case cases[] = {{22, nullptr, {}}, {20, "fail20", {143}}, {24, "fail24", {}}, {5, "fail", {}}};
    for (const Case& c : cases) {
        // Without this the teardown count and the sounds of earlier cases would add up, and the
        // second case would see 2 teardowns.
        SetUp();
        SearchFailsWith(c.code);
        EXPECT_EQ(g_NetTrainWait.state, kTrainWaitRestarting) << c.code << ": the search restarts";
        EXPECT_EQ(teardowns, 1);
        EXPECT_EQ(g_NetTrainWait.window.state, c.line ? 1 : 0) << c.code;
        if (c.line) {
            EXPECT_STREQ(g_NetTrainWait.window.lines[0], c.line);
        }
        EXPECT_EQ(g_NetTrainWait.shown, c.line ? 1 : 0);
        EXPECT_EQ(sounds, c.sounds) << c.code;
    }
    SetUp();
    NetTrainWait_Start();
    NetTrainWait_Resume();
    EXPECT_EQ(g_NetTrainWait.state, kTrainWaitFailed) << "a search that cannot restart fails the wait";
    EXPECT_EQ(g_NetTrainWait.failureCode, 23);
    EXPECT_EQ(g_NetAbortCode, 12);
}

TEST_F(TrainWait, PausingAndRestartingTearsTheSearchDownOnce) {
    NetTrainWait_Start();
    NetTrainWait_Suspend(false);
    EXPECT_EQ(g_NetTrainWait.state, kTrainWaitPaused);
    NetTrainWait_Suspend(true);
    EXPECT_EQ(g_NetTrainWait.state, kTrainWaitRestarting);
    EXPECT_EQ(teardowns, 1);
    EXPECT_EQ(g_NetTrainWaitProcesses.startStage, 18);
    // Asking again while the wait is already restarting must not tear the links down a second
    // time.
    NetTrainWait_Suspend(true);
    EXPECT_EQ(teardowns, 1);
}

TEST_F(TrainWait, IdleWatchIgnoresButtonEightAndAskesForTheMenu) {
    NetTrainWait_Start();
    g_NetTrainWait.idleStep = kTrainIdleWatch;
    // Button 8 alone: padActive stays false, so the count runs to the limit.
    for (int frame = 0; frame < 599; ++frame) NetTrainWait_Step();
    EXPECT_EQ(g_NetTrainWait.idleStep, kTrainIdleWatch);
    padActive = true;  // a direction held
    NetTrainWait_Step();
    EXPECT_EQ(g_NetTrainWait.idleCounter, 1) << "input sets the count back";
    padActive = false;
    // The count stands at 1 after the input, so 599 more steps bring it to 600 and the limit. The
    // first run went from 0 to 599 and stayed one short.
    for (int frame = 0; frame < 599; ++frame) NetTrainWait_Step();
    EXPECT_EQ(g_NetTrainWait.idleStep, kTrainIdleLimit);
    g_NetTrainWait.shown = 1;
    NetTrainWait_Step();
    EXPECT_EQ(menuRequest, 1);
    // The menu request stays up until the battle reports that it is paused; that step lowers it
    // and ends the idle watch.
    paused = true;
    NetTrainWait_Step();
    EXPECT_EQ(menuRequest, 0);
    EXPECT_EQ(g_NetTrainWait.idleStep, kTrainIdleDone);
}

TEST_F(TrainWait, ANoticeAcceptedEarlyEndsTheIdleWatch) {
    bool decide = false;
    NetTrainWaitServices s;
    // This table replaces the fixture's whole table, so the sound recorder has to be given again
    // beside the decide button.
    s.padDecide = [&] { return decide; };
    s.playSe = [this](int32_t se) { sounds.push_back(se); };
    NetTrainWait_SetServices(std::move(s));
    NetTrainWait_Start();
    EXPECT_FALSE(NetTrainWait_Notice());
    EXPECT_EQ(sounds, (std::vector<int32_t>{153, 275}));
    EXPECT_EQ(g_NetTrainWait.idleStep, kTrainIdleNoticeDelay);
    NetTrainWait_Step();
    g_NetTrainWait.modeByte = 1;
    decide = true;
    EXPECT_FALSE(NetTrainWait_Notice()) << "not while the mode byte is 1";
    g_NetTrainWait.modeByte = 0;
    EXPECT_TRUE(NetTrainWait_Notice());
    EXPECT_EQ(g_NetTrainWait.window.state, 2);
    // Accepting only starts the window's slide out; the idle watch moves to done on the step after
    // it.
    NetTrainWait_Step();
    EXPECT_EQ(g_NetTrainWait.idleStep, kTrainIdleDone);
}

}  // namespace
