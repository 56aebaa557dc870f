// The room's menu over the battle, with a stand-in for the room screens'
// menu: how long the button is held before it opens, the gauge meanwhile,
// a locked menu, and the leave item's link-loss reason.
#include <gtest/gtest.h>

#include <vector>

#include "battle/records/net_session_state.h"
#include "online/rooms/overlay_menu.h"
#include "fake_room_menu.h"

namespace {

struct Gauge {
    int32_t held, total;
    uint32_t alpha;
};

class OverlayMenu : public ::testing::Test {
protected:
    // The services capture this fixture, so the code under test reads and writes the fields below,
    // and a test steers it by setting pad, host or reason.
    void SetUp() override {
        NetOverlayMenu_SetMenu(&menu);
        NetOverlayMenuServices services;
        services.pad = [this] { return pad; };
        services.isHost = [this] { return host; };
        services.linkLoss = [this] { return reason; };
        services.setLinkLoss = [this](int32_t r) { reason = r; };
        // Account 77 is the one member the queue knows; another id counts as having left.
        services.inQueue = [](uint64_t account) { return account == 77; };
        services.cue = [this](int32_t cue) { cues.push_back(cue); };
        services.drawGauge = [this](int32_t held, int32_t total, uint32_t alpha) {
            gauges.push_back({held, total, alpha});
        };
        NetOverlayMenu_SetServices(services);
        NetOverlayMenu_Reset();
    }
    // The menu pointer and the lambdas refer to this fixture, so both must be replaced before it
    // is destroyed.
    void TearDown() override {
        NetOverlayMenu_SetMenu(nullptr);
        NetOverlayMenu_SetServices(NetOverlayMenuServices());
        NetOverlayMenu_Reset();
    }
    // Button 8 pressed on the first frame and held for `frames` frames.
    void Hold(int frames, int32_t holdLength) {
        // The press is an edge on the first frame alone, while held stays true throughout, as with
        // a real button.
        for (int f = 0; f < frames; ++f) {
            pad = NetOverlayPad();
            pad.pressed[0] = f == 0;
            pad.held[0] = true;
            NetOverlayMenu_Update(false, true, holdLength, true);
        }
        // No update follows, so the menu has not seen the release yet. A hold count read right
        // after Hold is therefore still the full one.
        pad = NetOverlayPad();
    }
    FakeMenu menu;
    NetOverlayPad pad;
    bool host = false;
    int32_t reason = 0;
    std::vector<int32_t> cues;
    std::vector<Gauge> gauges;
};

TEST_F(OverlayMenu, APressOpensWithHoldLengthOneAndTwentyHeldFramesWithTwenty) {
    Hold(1, 1);
    EXPECT_TRUE(menu.open);
    EXPECT_EQ(g_NetSession.roomOverlayOpen, 1) << "the pads answer the overlay now";
    EXPECT_EQ(cues, std::vector<int32_t>{156});
    EXPECT_TRUE(gauges.empty());
    // A new call gives a new press edge, which is what closes the open menu.
    Hold(1, 1);
    EXPECT_FALSE(menu.open) << "pressed again it closes";
    EXPECT_EQ(cues.back(), 143);
    EXPECT_EQ(g_NetSession.roomOverlayOpen, 0);

    // One frame short of the 20 needed.
    Hold(19, kOverlayHoldLong);
    EXPECT_FALSE(menu.open);
    EXPECT_EQ(NetOverlayMenu_State().holdFrames, 19);
    // The gauge from the fourth held frame, fading in as it fills.
    ASSERT_EQ(gauges.size(), 16u);
    // Held frames 4 to 19 draw the gauge once each, which makes the 16 calls.
    EXPECT_EQ(gauges.front().held, 4);
    // Integer arithmetic: -16 * 255 / 20 is -204, and adding 255 gives 51. By frame 19 the same
    // formula gives 243.
    EXPECT_EQ(gauges.front().alpha, uint32_t((4 - 20) * 255 / 20 + 255));
    EXPECT_EQ(gauges.back().held, 19);
    EXPECT_EQ(gauges.back().total, 20);
    // Let go before the end: the hold starts again.
    NetOverlayMenu_Update(false, true, kOverlayHoldLong, true);
    // The update above ran with an empty pad, so it is the one that sees the release.
    EXPECT_EQ(NetOverlayMenu_State().holdFrames, 0);
    Hold(20, kOverlayHoldLong);
    EXPECT_TRUE(menu.open);
    // Opening clears the count too, so the next hold starts from nothing.
    EXPECT_EQ(NetOverlayMenu_State().holdFrames, 0);
}

TEST_F(OverlayMenu, ALockedMenuIgnoresTheButtonAndAMemberWhoLeftLosesItsWindow) {
    Hold(1, 1);
    // Locked only after it opened, so the press that would otherwise close it has to be ignored.
    menu.locked = true;
    Hold(1, 1);
    EXPECT_TRUE(menu.open);
    menu.member = 77;
    NetOverlayMenu_Update(false, true, 1, true);
    EXPECT_EQ(menu.member, 77u) << "still in the queue";
    // 78 is not in the queue, so the next update closes that member's window while the menu itself
    // was left open.
    menu.member = 78;
    NetOverlayMenu_Update(false, true, 1, true);
    EXPECT_EQ(menu.member, 0u);
    EXPECT_GT(menu.steps, 0);
}

TEST_F(OverlayMenu, TheLeaveItemSetsReasonEightOrNineFromTheBattleAndNoneFromARoomScreen) {
    struct Case {
        bool fromRoomScreen, host;
        int32_t before, after;
    };
    // From the battle the reason depends on whether this machine is host. A room screen leaves it
    // at 0, and a reason already set, 17 here, is not overwritten.
    const Case cases[] = {{false, true, 0, kReasonHostLeftByMenu},
                          {false, false, 0, kReasonGuestLeftByMenu},
                          {true, true, 0, 0},
                          {false, false, 17, 17}};
    for (const Case& c : cases) {
        host = c.host;
        reason = c.before;
        menu.result = kOverlayResultLeave;
        // The leave result reaches the caller in all four cases; only the stored reason differs.
        EXPECT_EQ(NetOverlayMenu_Update(c.fromRoomScreen, true, 1, false), kOverlayResultLeave);
        EXPECT_EQ(reason, c.after) << c.fromRoomScreen << c.host;
    }
}

TEST_F(OverlayMenu, WithoutAMenuNothingOpens) {
    // The services stay in place, so a cue would still be recorded if the press opened something.
    NetOverlayMenu_SetMenu(nullptr);
    Hold(1, 1);
    EXPECT_TRUE(cues.empty());
    EXPECT_EQ(g_NetSession.roomOverlayOpen, 0);
}

}  // namespace
