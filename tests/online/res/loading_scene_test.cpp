// The online loading scene runs the record's own loader with the full list:
// the poll reports the end only once the loader's body is over, never joins
// it, and only then does the game thread make the textures (a loader makes
// none and calls nothing of the graphics device); a first entry resets the
// header and background animations.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "online/res/loading_scene.h"
#include "online_res_fixture.h"
#include "scene/now_loading.h"

namespace {

// Holds the loader at the first step it hands the components (step 19; the
// record builds the music list of step 0 itself) until the test opens it.
struct LoaderGate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = true;
    bool reached = false;
    std::thread::id loaderThread;
};
LoaderGate g_gate;

constexpr int32_t kGateStep = 19;

void WaitAtGate(int32_t code) {
    if (code != kGateStep) return;
    std::unique_lock<std::mutex> hold(g_gate.lock);
    g_gate.loaderThread = std::this_thread::get_id();
    g_gate.reached = true;
    g_gate.changed.notify_all();
    g_gate.changed.wait(hold, [] { return g_gate.open; });
}

class LoadingSceneTest : public OnlineResTest {
protected:
    void SetUp() override {
        OnlineResTest::SetUp();
        SceneResourceThread_SetWaitOnPoll(false);
        NetMenuResServices services = OnlineResFakeServices();
        services.loadComponentStep = WaitAtGate;
        NetMenuRes_SetServices(services);
        std::lock_guard<std::mutex> hold(g_gate.lock);
        g_gate.open = true;
        g_gate.reached = false;
        g_onlineResFakes.headerState = g_onlineResFakes.backgroundState = 5;
    }
    void TearDown() override {
        OpenGate();
        SceneResourceThread_Join(&record.loadThread);
        SceneResourceThread_SetWaitOnPoll(false);
        OnlineResTest::TearDown();
    }
    static void CloseGate() {
        std::lock_guard<std::mutex> hold(g_gate.lock);
        g_gate.open = false;
    }
    static void OpenGate() {
        std::lock_guard<std::mutex> hold(g_gate.lock);
        g_gate.open = true;
        g_gate.changed.notify_all();
    }
    static void WaitUntilReached() {
        std::unique_lock<std::mutex> hold(g_gate.lock);
        g_gate.changed.wait(hold, [] { return g_gate.reached; });
    }
    // Polls (a frame at a time) until the scene is done; false after ten
    // seconds.
    bool PollUntilDone() {
        for (int32_t frame = 0; frame < 10000 && !scene.done; ++frame) {
            scene.Poll();
            if (!scene.done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return scene.done;
    }

    CNowLoading screen;
    CNetworkMenuLoadingScene scene{record, screen};
};

TEST_F(LoadingSceneTest, StartRunsTheFullListOnTheLoaderBehindTheOnlineCover) {
    BuildFixture(OnlineResFixtureFiles());
    scene.Start(true);
    std::vector<int32_t> expected;
    for (int32_t code = 0; code < kNetLoadStepCount; ++code)
        if (code != kNetStepOtherEntry) expected.push_back(code);
    EXPECT_EQ(record.loadSteps, expected);
    EXPECT_EQ(screen.layer, kNowLoadingLayerOnline);
    ASSERT_TRUE(PollUntilDone());
    EXPECT_NE(record.texStageSample, nullptr);
    EXPECT_EQ(Cell(kNetKeyText, 90), "T90_0");
}

TEST_F(LoadingSceneTest, TheGameThreadTakesTheRecordBackOnlyOnceTheLoaderHasEnded) {
    BuildFixture(OnlineResFixtureFiles());
    const int32_t textures = LiveTextures();
    gpu.Forget();
    CloseGate();
    scene.Start(true);
    WaitUntilReached();
    EXPECT_NE(g_gate.loaderThread, std::this_thread::get_id());
    for (int32_t frame = 0; frame < 5; ++frame) {
        scene.Poll();
        EXPECT_FALSE(scene.done) << "frame " << frame;
    }
    OpenGate();
    // The body runs to its end without making a texture or calling the
    // device: that waits for the poll.
    while (!record.loadThread.done.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(LiveTextures(), textures);
    EXPECT_TRUE(gpu.events.empty());
    EXPECT_EQ(record.texStageSample, nullptr);
    EXPECT_EQ(g_onlineResFakes.headerState, 5);

    scene.Poll();
    EXPECT_TRUE(scene.done);
    EXPECT_NE(record.texStageSample, nullptr);
    EXPECT_GT(LiveTextures(), textures);
    EXPECT_EQ(g_onlineResFakes.headerState, 0);
    EXPECT_EQ(g_onlineResFakes.backgroundState, 0);
    // The poll left the thread for the next start to join.
    EXPECT_NE(record.loadThread.thread.handle, nullptr);
    scene.Reset();
    EXPECT_FALSE(scene.done);
}

// A load of a later entry leaves the animations as they were; with a pinned
// seed the loader is waited for, so it ends at the first poll.
TEST_F(LoadingSceneTest, ALaterEntryKeepsTheAnimationsAndAPinnedRunEndsAtTheFirstPoll) {
    BuildFixture(OnlineResFixtureFiles());
    SceneResourceThread_SetWaitOnPoll(true);
    scene.Start(false);
    scene.Poll();
    EXPECT_TRUE(scene.done);
    EXPECT_EQ(g_onlineResFakes.headerState, 5);
    EXPECT_EQ(g_onlineResFakes.backgroundState, 5);
}

TEST_F(LoadingSceneTest, PollingWithoutALoaderEverStartedEndsAtOnce) {
    scene.Poll();
    EXPECT_TRUE(scene.done);
    EXPECT_TRUE(record.loadFinished);
}

}  // namespace
