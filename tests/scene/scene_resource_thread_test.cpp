/*
 * Takes a loader through start, poll and join, and checks its run count, done flag, thread id and
 * the global mark of the current loader. The loader's body stops at a gate, so a test can look at
 * the running state for as long as it needs. A test must open the gate before it joins a started
 * loader, or the join waits forever.
 */
#include "scene/scene_resource_thread.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// A loader whose body waits until the test lets it finish, so every state is
// observed without depending on timing.
class GatedLoader : public CSceneResourceThread {
public:
    // Opens the gate first, since the join would hang on a waiting body. The join has to happen
    // here, before the mutex and condition the body uses are destroyed.
    ~GatedLoader() override {
        Release();
        SceneResourceThread_Join(this);
    }
    void Body() override {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        // The gate is never shut again: a Release before Start, or an earlier run, lets the body
        // pass straight through.
        changed_.wait(lock, [this] { return released_; });
        ++runs;
    }
    void WaitEntered() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    int runs = 0;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
};

TEST(SceneResourceThread, RunsPollsAndJoinsBeforeResultsAreRead) {
    GatedLoader loader;
    ASSERT_EQ(SceneResourceThread_Start(&loader), 1);
    EXPECT_EQ(SceneResourceThread_Current(), &loader);
    // From here until Release the body can't end, so the running checks can't race with it.
    loader.WaitEntered();
    EXPECT_TRUE(SceneResourceThread_IsRunning(&loader));
    EXPECT_EQ(loader.done, 0);
    EXPECT_NE(loader.thread.threadId, 0u);

    loader.Release();
    SceneResourceThread_Join(&loader);
    EXPECT_FALSE(SceneResourceThread_IsRunning(&loader));
    EXPECT_EQ(loader.done, 1);
    EXPECT_EQ(loader.runs, 1);
    EXPECT_EQ(loader.thread.threadId, 0u);
    EXPECT_EQ(SceneResourceThread_Current(), nullptr);
}

TEST(SceneResourceThread, JoinWithoutStartAndJoinTwiceAreHarmless) {
    GatedLoader loader;
    SceneResourceThread_Join(&loader);
    EXPECT_EQ(loader.done, 0);
    EXPECT_EQ(loader.status, 0);
    loader.Release();
    ASSERT_EQ(SceneResourceThread_Start(&loader), 1);
    SceneResourceThread_Join(&loader);
    SceneResourceThread_Join(&loader);
    EXPECT_EQ(loader.runs, 1);
}

TEST(SceneResourceThread, SecondStartJoinsTheFirstRun) {
    GatedLoader loader;
    // Needed before the second Start, which joins the first run and would wait forever at a shut
    // gate.
    loader.Release();
    ASSERT_EQ(SceneResourceThread_Start(&loader), 1);
    ASSERT_EQ(SceneResourceThread_Start(&loader), 1);
    // The first run has ended before the second began: both counted, the
    // second still owns the thread until joined.
    SceneResourceThread_Join(&loader);
    EXPECT_EQ(loader.runs, 2);
    EXPECT_EQ(loader.done, 1);
}

TEST(SceneResourceThread, JoiningAnotherLoaderKeepsTheCurrentMark) {
    GatedLoader first;
    GatedLoader second;
    first.Release();
    second.Release();
    ASSERT_EQ(SceneResourceThread_Start(&first), 1);
    ASSERT_EQ(SceneResourceThread_Start(&second), 1);
    // The second start has moved the mark to `second`, so joining `first` must not clear it.
    SceneResourceThread_Join(&first);
    EXPECT_EQ(SceneResourceThread_Current(), &second);
    SceneResourceThread_Join(&second);
    EXPECT_EQ(SceneResourceThread_Current(), nullptr);
}

}  // namespace
