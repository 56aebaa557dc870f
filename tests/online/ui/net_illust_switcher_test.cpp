// The fighter's illustration switcher over two fake entries that enter and
// leave in two frames each: the old picture stays until the new one has
// been read on the loader, then leaves and the new one enters; a first
// picture skips the leaving; with both entries busy nothing new is shown;
// requests are served one a frame while idle.
#include "online/ui/net_illust_switcher.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kStepFrames = 2;

class FakeEntries : public NetIllustEntries {
public:
    struct Entry {
        bool holding = false;
        int32_t pose = kNetIllustHidden;
        int32_t frames = 0;
        int32_t id = -1;
        int32_t readId = -1;
        bool returnPending = false;
        std::vector<const char*> requests;
    };

    bool Holding(int32_t e) const override { return entries[size_t(e)].holding; }
    bool Free(int32_t e) const override { return !entries[size_t(e)].holding; }
    int32_t Pose(int32_t e) const override { return entries[size_t(e)].pose; }
    bool ReturnPending(int32_t e) const override { return entries[size_t(e)].returnPending; }
    void Animate() override {
        for (Entry& entry : entries) {
            if (entry.pose != kNetIllustEntering && entry.pose != kNetIllustLeaving) continue;
            if (++entry.frames < kStepFrames) continue;
            entry.pose = entry.pose == kNetIllustEntering ? kNetIllustResting : kNetIllustHidden;
        }
    }
    void RequestEnter(int32_t e) override { Start(e, kNetIllustEntering, "enter"); }
    void RequestLeave(int32_t e) override { Start(e, kNetIllustLeaving, "leave"); }
    void RequestReturn(int32_t e) override {
        entries[size_t(e)].returnPending = true;
        entries[size_t(e)].requests.push_back("return");
    }
    void RequestHold(int32_t e) override { entries[size_t(e)].requests.push_back("hold"); }
    void SetPose(int32_t e, int32_t pose) override { entries[size_t(e)].pose = pose; }
    void Release(int32_t e) override { entries[size_t(e)] = Entry{}; }
    void Read(int32_t e, int32_t id) override {
        while (blockRead.load()) std::this_thread::yield();
        entries[size_t(e)].readId = id;
        reads.fetch_add(1);
    }
    void Install(int32_t e) override {
        Entry& entry = entries[size_t(e)];
        entry.holding = true;
        entry.id = entry.readId;
        entry.pose = kNetIllustHidden;
    }
    // The ids of the entries drawn (not hidden), -1 for none.
    std::array<int32_t, 2> Shown() const {
        std::array<int32_t, 2> shown{-1, -1};
        for (size_t e = 0; e < 2; ++e)
            if (entries[e].holding && entries[e].pose != kNetIllustHidden) shown[e] = entries[e].id;
        return shown;
    }

    std::array<Entry, 2> entries;
    std::atomic<bool> blockRead{false};
    std::atomic<int32_t> reads{0};

private:
    void Start(int32_t e, int32_t pose, const char* request) {
        entries[size_t(e)].pose = pose;
        entries[size_t(e)].frames = 0;
        entries[size_t(e)].requests.push_back(request);
    }
};

class NetIllustSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneResourceThread_SetWaitOnPoll(false);
        NetMenuIllust_ClearIds();
        switcher.Attach(&fake);
    }
    // Updates until idle again; the frames it took, or -1 when a minute
    // went by first (a busy machine may keep the loader thread waiting).
    int32_t RunToIdle() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (int32_t frame = 1; std::chrono::steady_clock::now() < giveUp; ++frame) {
            switcher.Update();
            if (switcher.state == kNetIllustIdle) return frame;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return -1;
    }
    void ShowFirst(int32_t id) {
        NetMenuIllust_SetNow(id);
        switcher.LoadNow();
        for (int32_t i = 0; i < kStepFrames; ++i) switcher.Update();
    }

    FakeEntries fake;
    NetMenuIllustSwitcher switcher;
};

TEST_F(NetIllustSwitcherTest, TheOldPictureStaysUntilTheNewOneIsReadThenLeavesForIt) {
    ShowFirst(3);
    ASSERT_EQ(fake.Shown(), (std::array<int32_t, 2>{3, -1}));
    EXPECT_EQ(fake.entries[0].pose, kNetIllustResting);

    fake.blockRead = true;
    NetMenuIllust_Request(7, false);
    switcher.Update();
    ASSERT_EQ(switcher.state, kNetIllustLoading);
    for (int32_t i = 0; i < 50; ++i) {
        switcher.Update();
        EXPECT_EQ(switcher.state, kNetIllustLoading);
        EXPECT_EQ(fake.Shown(), (std::array<int32_t, 2>{3, -1}));
    }
    fake.blockRead = false;
    while (switcher.state == kNetIllustLoading) switcher.Update();
    // Read and installed hidden; the old one now leaves, the new one waits.
    EXPECT_EQ(switcher.state, kNetIllustHidingOld);
    EXPECT_TRUE(fake.entries[1].holding);
    EXPECT_EQ(fake.entries[0].pose, kNetIllustLeaving);
    EXPECT_EQ(fake.Shown(), (std::array<int32_t, 2>{3, -1}));
    EXPECT_GT(RunToIdle(), 0);
    EXPECT_EQ(fake.Shown(), (std::array<int32_t, 2>{-1, 7}));
    EXPECT_FALSE(fake.entries[0].holding);
    EXPECT_EQ(NetMenuIllust_Ids().current, 7);
    EXPECT_FALSE(NetMenuIllust_Ids().pending);
}

TEST_F(NetIllustSwitcherTest, TheFirstPictureEntersWithoutWaitingForALeave) {
    NetMenuIllust_Request(4, false);
    switcher.Update();
    while (switcher.state == kNetIllustLoading) switcher.Update();
    EXPECT_EQ(switcher.state, kNetIllustHidingOld);
    switcher.Update();
    EXPECT_EQ(switcher.state, kNetIllustShowingNew);
    EXPECT_EQ(fake.entries[0].requests, (std::vector<const char*>{"enter"}));
    EXPECT_GT(RunToIdle(), 0);
    EXPECT_EQ(fake.entries[0].id, 4);
}

TEST_F(NetIllustSwitcherTest, WithBothEntriesBusyTheSwitchEndsWithNothingNewShown) {
    for (int32_t e = 0; e < 2; ++e) {
        fake.entries[size_t(e)].holding = true;
        fake.entries[size_t(e)].id = 10 + e;
        fake.entries[size_t(e)].pose = kNetIllustResting;
    }
    NetMenuIllust_SetNow(10);
    NetMenuIllust_Request(20, false);
    EXPECT_GT(RunToIdle(), 0);
    EXPECT_EQ(fake.reads.load(), 0);
    EXPECT_EQ(fake.Shown(), (std::array<int32_t, 2>{-1, 11}));
    EXPECT_EQ(fake.entries[1].requests.size(), 0u);
}

TEST_F(NetIllustSwitcherTest, RequestsAreServedOneAFrameAndAChangeWaitsForIdle) {
    ShowFirst(2);
    // The id shown, unforced, changes nothing; forced it is read again.
    NetMenuIllust_Request(2, false);
    EXPECT_FALSE(NetMenuIllust_Ids().pending);
    NetMenuIllust_Request(2, true);
    EXPECT_TRUE(NetMenuIllust_Ids().pending);
    NetMenuIllust_SetNow(2);

    switcher.RequestHold();
    switcher.RequestReturn();
    switcher.RequestTurn();
    switcher.Update();
    EXPECT_EQ(fake.entries[0].pose, kNetIllustTurned);
    switcher.Update();
    EXPECT_EQ(fake.entries[0].requests.back(), std::string("hold"));
    switcher.Update();
    EXPECT_EQ(fake.entries[0].requests.back(), std::string("return"));
    // A return pending keeps the picture from being rested.
    switcher.RestAll();
    EXPECT_EQ(fake.entries[0].pose, kNetIllustTurned);
    fake.entries[0].returnPending = false;
    switcher.RestAll(true);
    EXPECT_EQ(fake.entries[0].pose, kNetIllustTurned);
    switcher.RestAll();
    EXPECT_EQ(fake.entries[0].pose, kNetIllustResting);
    switcher.ForceHold();
    EXPECT_EQ(fake.entries[0].pose, kNetIllustHolding);

    // A change asked for during a switch is taken once the first has ended.
    NetMenuIllust_Request(5, false);
    switcher.Update();
    NetMenuIllust_Request(6, false);
    EXPECT_GT(RunToIdle(), 0);
    EXPECT_EQ(fake.Shown(), (std::array<int32_t, 2>{-1, 5}));
    switcher.Update();
    EXPECT_EQ(switcher.state, kNetIllustLoading);
    EXPECT_GT(RunToIdle(), 0);
    EXPECT_EQ(fake.Shown(), (std::array<int32_t, 2>{6, -1}));

    // Hide-all sends every shown picture away; a plain hide stops.
    switcher.RequestHideAll();
    switcher.Update();
    EXPECT_EQ(fake.entries[0].pose, kNetIllustLeaving);
    switcher.RequestHide();
    EXPECT_TRUE(switcher.Update());
    EXPECT_EQ(switcher.state, kNetIllustStopped);
    EXPECT_FALSE(switcher.Update());
}

}  // namespace
