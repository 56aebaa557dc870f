// The online screens' backgrounds: the room background record, the random
// menu background's draw, and the stage background switcher's change
// through black on its loader thread, over two fake slots.
#include "online/ui/net_menu_bg.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "net/rooms/versus_tally.h"
#include "online/ui/net_menu_bg_switcher.h"
#include "online/ui/net_network_bg.h"
#include "sound/sync_rand.h"
#include "sprite/pani_anime.h"

namespace {

TEST(NetMenuBg, RoomBackgroundComesAndGoesOnlyAsTheRecordAllows) {
    NetMenuBg bg;
    // Not loaded: nothing moves, whatever the record says.
    bg.EnterRoom();
    NetMenuBg_Update(bg);
    EXPECT_EQ(bg.state, kNetMenuBgRoom);

    ASSERT_TRUE(NetMenuBg_Load(nullptr));
    ASSERT_TRUE(NetNetworkBg_Build(nullptr));
    const CPaniData_Anime& room = *NetMenuBg_RoomSet().animations.at(0);
    EXPECT_EQ(room.priority, kNetRoomBgLayer);

    // A leave request while the room background was never shown is lost.
    NetMenuBg never;
    never.state = kNetMenuBgRoom;
    never.RequestLeave();
    NetMenuBg_Update(never);
    EXPECT_EQ(never.state, kNetMenuBgRoom);
    EXPECT_EQ(never.leaveRequested, 0);

    // Shown, the request takes it back to the main background on the next
    // update, both flags cleared.
    bg.RequestLeave();
    EXPECT_EQ(bg.state, kNetMenuBgRoom);
    NetMenuBg_Update(bg);
    EXPECT_EQ(bg.state, kNetMenuBgMain);
    EXPECT_EQ(bg.roomShown, 0);
    EXPECT_EQ(bg.leaveRequested, 0);

    // The main background is the network background: the record steps it
    // a picture a 240 frames and round again after 2880.
    const CPaniData_Anime& main = *NetNetworkBg_Set().animations.at(0);
    for (int32_t i = 0; i < 245; ++i) NetMenuBg_Update(bg);
    EXPECT_EQ(main.tagIndex, 1);
    for (int32_t i = 0; i < 2880; ++i) NetMenuBg_Update(bg);
    EXPECT_EQ(main.tagIndex, 1);

    // Clear only while main leaves a room record alone.
    bg.EnterRoom();
    bg.Clear(true);
    EXPECT_EQ(bg.state, kNetMenuBgRoom);
    bg.Clear();
    EXPECT_EQ(bg.state, kNetMenuBgMain);
    EXPECT_EQ(bg.roomShown, 0);

    NetMenuBg_Release();
    NetNetworkBg_Release();
    EXPECT_FALSE(NetMenuBg_Loaded());
}

TEST(NetRandomMenuBg, DrawsItsNumberFromGeneratorFiveAndBuildsAStillWithoutItsFile) {
    SyncRand_SeedOf(kNetRandomMenuBgRand, 77);
    for (int32_t build = 0; build < 20; ++build) {
        SyncRand expected = *SyncRand_Of(kNetRandomMenuBgRand);
        const int32_t number = RandGen_Raw(expected) % 9 + 1;
        ASSERT_TRUE(NetRandomMenuBg_Build());
        EXPECT_EQ(NetRandomMenuBg_Number(), number);
        EXPECT_GE(number, 1);
        EXPECT_LE(number, 9);
        EXPECT_EQ(SyncRand_Of(kNetRandomMenuBgRand)->drawCount, expected.drawCount);
    }
    EXPECT_TRUE(NetRandomMenuBg_Active());
    NetRandomMenuBg_Update();
    NetRandomMenuBg_Release();
    EXPECT_FALSE(NetRandomMenuBg_Active());
}

// Two slots as the online resources keep them: free, or ready with a
// number, shown or not.
struct FakeSlot {
    bool ready = false;
    bool shown = false;
    int32_t number = -1;
};
std::array<FakeSlot, 2> g_fake;
std::thread::id g_readOn;

NetMenuBgSlotOps FakeOps() {
    NetMenuBgSlotOps ops;
    ops.updateAll = [] {};
    ops.drawAll = [] {};
    ops.firstReady = [] {
        for (int32_t s = 0; s < 2; ++s)
            if (g_fake[size_t(s)].ready) return s;
        return -1;
    };
    ops.firstFree = [] {
        for (int32_t s = 0; s < 2; ++s)
            if (!g_fake[size_t(s)].ready) return s;
        return -1;
    };
    ops.reset = [](int32_t s) { g_fake[size_t(s)] = FakeSlot{}; };
    ops.show = [](int32_t s) { g_fake[size_t(s)].shown = true; };
    ops.readFile = [](int32_t number) {
        g_readOn = std::this_thread::get_id();
        return std::vector<uint8_t>{uint8_t(number)};
    };
    ops.install = [](int32_t s, int32_t number, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(bytes, std::vector<uint8_t>{uint8_t(number)});
        g_fake[size_t(s)] = FakeSlot{true, false, number};
    };
    return ops;
}

class NetMenuBgSwitcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_fake = {};
        SceneResourceThread_SetWaitOnPoll(false);
        NetMenuBgSwitcher_SetSlots(FakeOps());
        NetStageBg_SetCurrent(1);
        NetStageBg_LoadNow();
        switcher.Init();
    }
    void TearDown() override { NetMenuBgSwitcher_SetSlots({}); }

    // Updates until the switcher leaves the loading state (the loader runs
    // on its own thread); false when it never does.
    // Frames until the loader thread has read the picture: as many as it
    // takes, within a minute, since a busy machine may keep the thread
    // waiting long.
    bool WaitOutLoad() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (switcher.state == kNetBgSwitchLoading && std::chrono::steady_clock::now() < giveUp) {
            switcher.Update();
            if (switcher.state == kNetBgSwitchLoading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return switcher.state == kNetBgSwitchFadingOut;
    }
    // Frames spent in the given state, up to the limit.
    int32_t FramesIn(int32_t state, int32_t limit = 100) {
        int32_t frames = 0;
        while (switcher.state == state && frames < limit) {
            switcher.Update();
            ++frames;
        }
        return frames;
    }

    NetMenuBgSwitcher switcher;
};

TEST_F(NetMenuBgSwitcherTest, ANewStageFadesToBlackSwapsAndFadesBack) {
    EXPECT_TRUE(g_fake[0].ready && g_fake[0].shown);
    EXPECT_EQ(g_fake[0].number, 1);
    EXPECT_EQ(switcher.FadeAlpha(), 0);
    // Nothing asked for: the switcher waits with the veil off.
    for (int32_t i = 0; i < 30; ++i) EXPECT_TRUE(switcher.Update());
    EXPECT_EQ(switcher.state, kNetBgSwitchWaiting);
    NetStageBg_Request(1);
    switcher.Update();
    EXPECT_EQ(switcher.state, kNetBgSwitchWaiting);

    NetStageBg_Request(4);
    switcher.Update();
    EXPECT_EQ(switcher.state, kNetBgSwitchLoading);
    EXPECT_EQ(g_NetMenuBgRequest.shownStage, 4);
    ASSERT_TRUE(WaitOutLoad());
    EXPECT_NE(g_readOn, std::this_thread::get_id());
    // The old picture stays up, the new one waits hidden until the screen
    // is black.
    int32_t lastAlpha = 0, frames = 0;
    while (switcher.state == kNetBgSwitchFadingOut && frames < 100) {
        EXPECT_TRUE(g_fake[0].shown);
        EXPECT_FALSE(g_fake[1].shown);
        switcher.Update();
        EXPECT_GE(switcher.FadeAlpha(), lastAlpha);
        lastAlpha = switcher.FadeAlpha();
        ++frames;
    }
    EXPECT_EQ(frames, kNetBgSwitchFadeFrames);
    EXPECT_EQ(lastAlpha, 255);
    EXPECT_FALSE(g_fake[0].ready);
    EXPECT_TRUE(g_fake[1].ready && g_fake[1].shown);
    EXPECT_EQ(g_fake[1].number, 4);
    EXPECT_EQ(FramesIn(kNetBgSwitchFadingIn), kNetBgSwitchFadeFrames);
    EXPECT_EQ(switcher.FadeAlpha(), 0);
    EXPECT_EQ(switcher.state, kNetBgSwitchWaiting);
}

TEST_F(NetMenuBgSwitcherTest, RequestsDuringASwitchWaitAndOnlyTheLastIsServed) {
    NetStageBg_Request(2);
    switcher.Update();
    NetStageBg_Request(3);
    NetStageBg_Request(5);
    ASSERT_TRUE(WaitOutLoad());
    FramesIn(kNetBgSwitchFadingOut);
    FramesIn(kNetBgSwitchFadingIn);
    EXPECT_EQ(g_fake[1].number, 2);
    switcher.Update();
    ASSERT_EQ(switcher.state, kNetBgSwitchLoading);
    ASSERT_TRUE(WaitOutLoad());
    FramesIn(kNetBgSwitchFadingOut);
    EXPECT_EQ(g_fake[0].number, 5);
    EXPECT_TRUE(g_fake[0].shown);
    EXPECT_FALSE(g_fake[1].ready);
}

TEST_F(NetMenuBgSwitcherTest, AStopLetsARunningSwitchFinishFirst) {
    NetStageBg_Request(6);
    switcher.Update();
    switcher.Stop();
    ASSERT_TRUE(WaitOutLoad());
    FramesIn(kNetBgSwitchFadingOut);
    FramesIn(kNetBgSwitchFadingIn);
    EXPECT_EQ(g_fake[1].number, 6);
    // Back to waiting: the stop takes it, this update still reports true.
    EXPECT_TRUE(switcher.Update());
    EXPECT_EQ(switcher.state, kNetBgSwitchStopped);
    EXPECT_FALSE(switcher.Update());
}

}  // namespace
