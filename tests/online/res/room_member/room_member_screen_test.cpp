// The room member screen frame by frame on the recording device: the fades
// that open and close it (and the black cover the leaving requests keep),
// members placed and walking with the mends for rows, positions and orders
// from other players' messages, the next match's players taking state
// requests, and the rows drawn bottom-most last.
#include "../../screens/online_screens_fixture.h"

#include "flow/scene_fade.h"
#include "online/res/room_member/floor_reflection.h"
#include "online/res/room_member/room_member_screen.h"
#include "online/ui/net_menu_bg.h"

namespace {
using Rows = std::array<bool, kNetRoomMemberRows>;

// Drives one room member screen by calling its requests and counting calls of Update, because
// fades, walks and effects all advance by updates and not by time. A screen ignores placements
// until it is shown, so the tests open it and run the fades before they place members. Rows,
// panels and effects are then read straight from the screen's public fields, while Draw is called
// just where the queued pieces are counted. The fade, the room background, the menu resources and
// the floor capture are globals the screen works on, so state left by one test would reach the
// next without the resets around it.
class RoomMemberScreenTest : public OnlineScreensTest {
protected:
    // The base fixture is set up first, and the pattern file has to be in the folder before
    // LoadNow reads it. The load steps are cut down to the pattern step, so no other menu file is
    // needed; PollLoaded then completes the load before a test opens the screen.
    void SetUp() override {
        OnlineScreensTest::SetUp();
        SceneFade_Reset();
        NetMenuBg_Reset();
        folder.Write("grpdat/Network/new/network00.pat",
                     ScreensPatternFile({"network_ef_vs000", "network_ef_vs001", "network_ef_vs100", "room_line00",
                                         "room_info01", "room_floor_000", "room_memlist00"}));
        g_NetMenuRes.loadSteps = {kNetStepMenuPattern};
        g_NetMenuRes.LoadNow(false, true);
        g_NetMenuRes.PollLoaded();
    }
    // Takes things down in the reverse order: the screen resets while the fade, the background and
    // the base fixture it works with are still there.
    void TearDown() override {
        screen.Reset();
        SceneFade_Reset();
        NetMenuBg_Reset();
        OnlineScreensTest::TearDown();
    }
    // One Update is one frame. The room record and the occupied rows keep their default values in
    // all the tests here, so what changes between frames comes from the screen itself.
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) screen.Update(room, "Room", occupied);
    }
    // Opened and faded in: shown.
    void OpenShown(uint8_t roomFlag = 0) {
        // A nonzero flag opens under a cover, which leaves just the 12 frames of fading in.
        // Without it there are 12 frames out, 1 that starts the fade in and 12 in, 25 together, so
        // 26 leaves one spare. A failed ASSERT leaves this helper only; the calling test goes on.
        screen.Open(0, NetEntryState(), 0, 1, roomFlag);
        Frames(roomFlag ? 12 : 26);
        ASSERT_EQ(screen.state, kRoomScreenShown);
    }

    NetRoomMemberScreen screen;
    NetRoomInfoRecord room;
    // The braces matter: without them the bools would start with indeterminate values.
    Rows occupied{};
    NetMemberSlotParam colours;
};

TEST_F(RoomMemberScreenTest, OpeningFadesOutOnLayer600ThenIntoTheRoom) {
    screen.Open(0, NetEntryState(), 3, 1, 0);
    EXPECT_EQ(screen.state, kRoomScreenFadingOutToOpen);
    EXPECT_EQ(g_SceneFade.layer, NetRoomMemberScreen::kFadeLayer);
    EXPECT_EQ(g_SceneFade.startAlpha, 0);
    EXPECT_EQ(g_SceneFade.endAlpha, 255);
    EXPECT_EQ(screen.mode, 3);
    EXPECT_TRUE(screen.started);
    // Eleven updates must leave the fade one short, so the single update after them pins its
    // length to exactly 12.
    Frames(11);
    EXPECT_EQ(screen.state, kRoomScreenFadingOutToOpen);
    Frames(1);
    EXPECT_EQ(screen.state, kRoomScreenAboutToFadeIn);
    EXPECT_EQ(NetMenuBg_Get().state, kNetMenuBgRoom) << "the room background behind the cover";
    Frames(1);
    EXPECT_EQ(screen.state, kRoomScreenFadingIn);
    EXPECT_EQ(g_SceneFade.startAlpha, 255);
    Frames(12);
    EXPECT_EQ(screen.state, kRoomScreenShown);
}

TEST_F(RoomMemberScreenTest, OpeningUnderACoverOnlyFadesInWithin12Frames) {
    screen.Open(0, NetEntryState(), 0, 1, 1);
    EXPECT_EQ(screen.state, kRoomScreenFadingIn);
    EXPECT_EQ(g_SceneFade.startAlpha, 255);
    EXPECT_EQ(g_SceneFade.endAlpha, 0);
    Frames(12);
    EXPECT_EQ(screen.state, kRoomScreenShown);
}

TEST_F(RoomMemberScreenTest, EachCloseRequestEndsWhereItSays) {
    // One close request with the layer its fade runs on, the state it ends in and the updates it
    // gets after the one that starts the fade. Request 0 thus has 27 updates in all and the other
    // two have 14.
    struct Case {
        int32_t request;
        int32_t fadeLayer;
        int32_t endState;
        int32_t frames;
    } cases[] = {
        {0, NetRoomMemberScreen::kFadeLayer, kRoomScreenClosed, 26},
        {1, NetRoomMemberScreen::kCoverLayer, kRoomScreenCovered, 13},
        {2, NetRoomMemberScreen::kFadeLayer, kRoomScreenCovered, 13},
    };
    // The same screen serves all the cases, so the Reset at the end of the loop has to bring it
    // back to where it can be opened again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        OpenShown();
        EXPECT_TRUE(g_NetFloorReflection.created) << "the capture is made with the screen";
        screen.RequestClose(c.request);
        Frames(1);
        EXPECT_EQ(screen.state, kRoomScreenFadingOutToClose);
        EXPECT_EQ(g_SceneFade.layer, c.fadeLayer);
        Frames(c.frames);
        EXPECT_EQ(screen.state, c.endState);
        EXPECT_FALSE(g_NetFloorReflection.created) << "closed, the screen lets go of the capture";
        EXPECT_EQ(NetMenuBg_Get().state, c.request == 0 ? kNetMenuBgMain : kNetMenuBgRoom);
        Frames(30);
        EXPECT_EQ(screen.state, c.endState) << "stays until reset";
        ForgetDefault();
        screen.Draw(room);
        if (c.endState == kRoomScreenCovered) {
            // An ASSERT, since the next line reads the first piece and would index an empty list
            // otherwise.
            ASSERT_EQ(QueuedPieces().size(), 1u) << "the black cover and nothing else";
            EXPECT_EQ(QueuedPieces()[0].layer, NetRoomMemberScreen::kCoverLayer);
        } else {
            EXPECT_TRUE(QueuedPieces().empty());
            EXPECT_FALSE(screen.open);
        }
        screen.Reset();
    }
}

TEST_F(RoomMemberScreenTest, MembersArePlacedOnlyOnceShownAndOnlyInsideTheRoom) {
    screen.Open(0, NetEntryState(), 0, 1, 0);
    // This early placement must be dropped and not kept for later: row 2 is checked again after
    // the fades, together with all the other rows.
    screen.PlaceMember(3, colours, 2, -1, 0, false, 4);
    EXPECT_FALSE(screen.rows[2].used) << "not before the room is shown";
    Frames(26);
    // Rows and positions from other players' messages: the bad ones do nothing.
    const int32_t bad[][2] = {{-1, 3}, {9, 3}, {INT32_MIN, 3}, {2, -1}, {2, 11}, {2, INT32_MAX}};
    // The bad calls name player slot 0, so the inactive panel checked below shows that a refused
    // row or position stops the whole call, the panel's part included.
    for (const auto& b : bad) screen.PlaceMember(3, colours, b[0], 0, 0, false, b[1]);
    for (const NetRoomMemberFigure& row : screen.rows) EXPECT_FALSE(row.used);
    EXPECT_FALSE(screen.panels[0].active);

    screen.PlaceMember(3, colours, 2, -1, 0, false, 4);
    ASSERT_TRUE(screen.rows[2].used);
    EXPECT_EQ(screen.rows[2].x, float(kNetRoomPlaces[4].x));
    EXPECT_EQ(screen.rows[2].y, float(kNetRoomPlaces[4].y));
}

TEST_F(RoomMemberScreenTest, EnteringMembersWalkInFromTenMinusTheirOrderHeldToTheRoom) {
    // The place is 10 minus the order, held to 0-10: order 3 gives 7, order 11 gives -1 and so 0,
    // order -4 gives 14 and so 10. For INT32_MIN the difference does not fit 32 bits, so holding
    // only the result of a 32-bit subtraction would come too late.
    EXPECT_EQ(NetRoomMember_EntryPlace(0), 10);
    EXPECT_EQ(NetRoomMember_EntryPlace(3), 7);
    EXPECT_EQ(NetRoomMember_EntryPlace(10), 0);
    EXPECT_EQ(NetRoomMember_EntryPlace(11), 0);
    EXPECT_EQ(NetRoomMember_EntryPlace(-4), 10);
    EXPECT_EQ(NetRoomMember_EntryPlace(INT32_MIN), 10);
    EXPECT_EQ(NetRoomMember_EntryPlace(INT32_MAX), 0);

    OpenShown();
    // Row 0 filled first: members of a room seen for the first time stand
    // at their places at once.
    screen.PlaceMember(1, colours, 0, 0, 0, true, 0);
    EXPECT_EQ(screen.rows[0].walk, NetRoomMemberFigure::kStill);
    EXPECT_EQ(screen.rows[0].x, float(kNetRoomPlaces[0].x));

    // Filling row 0 a second time clears entryJumps. Until then a member placed as entering stands
    // at once, so the walk below could not be seen without this call.
    screen.PlaceMember(2, colours, 0, 0, 0, true, 0);  // row 0 again: the room was not empty
    EXPECT_FALSE(screen.entryJumps);
    // Order 40 gives 10 - 40 = -30, held to place 0, so the walk runs from place 0 to place 2.
    screen.PlaceMember(4, colours, 5, -1, 40, true, 2);
    NetRoomMemberFigure& walker = screen.rows[5];
    EXPECT_EQ(walker.walk, NetRoomMemberFigure::kWalking);
    EXPECT_EQ(walker.x, float(kNetRoomPlaces[0].x)) << "an order past 10 enters from place 0";
    Frames(9);
    EXPECT_EQ(walker.walk, NetRoomMemberFigure::kWalking);
    Frames(1);
    EXPECT_EQ(walker.walk, NetRoomMemberFigure::kStill) << "ten frames on the way";
    // Compared exactly: the last step has to land on the place itself, without the rounding left
    // by ten added tenths.
    EXPECT_EQ(walker.x, float(kNetRoomPlaces[2].x));
    EXPECT_EQ(walker.y, float(kNetRoomPlaces[2].y));
}

TEST_F(RoomMemberScreenTest, MoveMemberWalksStandsAndIgnoresBadRowsAndPlaces) {
    OpenShown();
    screen.PlaceMember(4, colours, 3, -1, 0, false, 6);
    // Rows just outside 0-8, then places just outside 0-10. Row 3 must stay still at place 6
    // through all four calls.
    screen.MoveMember(-1, 0, 0, 2, false);
    screen.MoveMember(9, 0, 0, 2, false);
    screen.MoveMember(3, 0, 0, 11, false);
    screen.MoveMember(3, 0, 0, -1, false);
    EXPECT_EQ(screen.rows[3].walk, NetRoomMemberFigure::kStill);
    EXPECT_EQ(screen.rows[3].position, 6);

    screen.MoveMember(3, 1, 0, 5, false);
    EXPECT_EQ(screen.rows[3].walk, NetRoomMemberFigure::kWalking);
    Frames(5);
    // Dividing by 2.0f keeps the half that a whole-number division would cut off.
    const float half = (kNetRoomPlaces[6].x + kNetRoomPlaces[5].x) / 2.0f;
    EXPECT_NEAR(screen.rows[3].x, half, 0.01f) << "a straight line, a tenth a frame";
    Frames(5);
    EXPECT_EQ(screen.rows[3].x, float(kNetRoomPlaces[5].x));

    // With the last argument true the member does not walk: it goes to the standing state in the
    // same call and keeps the value, 77.
    screen.MoveMember(3, 1, 77, 0, true);
    EXPECT_EQ(screen.rows[3].walk, NetRoomMemberFigure::kStanding);
    EXPECT_EQ(screen.rows[3].value, 77);
}

TEST_F(RoomMemberScreenTest, PlayerStateRequestsWaitForAnActivePanel) {
    OpenShown();
    // Slots 2 and -1 lie just outside the two panels. Both panels are checked, so a bad slot may
    // not be held to the nearest one either.
    screen.RequestPlayerState(2, 3);
    screen.RequestPlayerState(-1, 3);
    EXPECT_EQ(screen.panels[0].pending, 0);
    EXPECT_EQ(screen.panels[1].pending, 0);

    // An inactive panel keeps the request; applying it then drops it.
    screen.RequestPlayerState(1, 3);
    EXPECT_EQ(screen.panels[1].pending, 3);
    EXPECT_FALSE(screen.ApplyPendingRequest(1));
    EXPECT_EQ(screen.panels[1].pending, 0);

    // Placed as the next match's player, the panel takes the waiting request.
    screen.RequestPlayerState(0, 4);
    screen.PlaceMember(5, colours, 0, 0, 0, false, 0);
    EXPECT_TRUE(screen.panels[0].active);
    EXPECT_EQ(screen.panels[0].x, 784);
    EXPECT_EQ(screen.panels[0].y, 575);
    EXPECT_EQ(screen.panels[0].state, 4);
    EXPECT_EQ(screen.panels[0].pending, 0);

    // An active panel takes the request in the call itself, so nothing is left pending for a later
    // update.
    screen.RequestPlayerState(0, 2);
    EXPECT_EQ(screen.panels[0].state, 2);
    EXPECT_EQ(screen.panels[0].counter, -1);
    screen.RequestPlayerState(0, 9);
    EXPECT_EQ(screen.panels[0].state, 2) << "only states 1-4";
    screen.RequestPlayerState(0, 1);
    EXPECT_EQ(screen.panels[0].state, 1) << "a restart";

    // The same character in the same colours keeps the panel as it is.
    screen.RequestPlayerState(0, 3);
    screen.PlaceMember(5, colours, 0, 0, 0, false, 0);
    EXPECT_EQ(screen.panels[0].state, 3);
    screen.PlaceMember(6, colours, 0, 0, 0, false, 0);
    EXPECT_EQ(screen.panels[0].state, 1) << "another character restarts it";
    EXPECT_EQ(screen.panels[0].chara, 6);
}

TEST_F(RoomMemberScreenTest, RowsDrawByHeightOnLayers53To61AndTheFlagsFollowRowZero) {
    OpenShown(1);
    // Places 4 (y 458), 3 (402) and 7 (352), in rows 0, 1 and 2; row 3
    // stands level with row 2.
    screen.PlaceMember(1, colours, 1, -1, 0, false, 3);
    screen.PlaceMember(2, colours, 2, -1, 0, false, 7);
    screen.PlaceMember(3, colours, 3, -1, 0, false, 7);
    screen.PlaceMember(4, colours, 0, -1, 0, false, 4);
    // Sorted by rising y: 0 for rows 4-8, 352 for rows 2 and 3, 402 for row 1, 458 for row 0.
    // Equal heights keep their row order, so the sort has to be stable.
    const std::array<int32_t, kNetRoomMemberRows> order = screen.DrawOrder();
    // The empty rows stand at y 0, in row order, before them.
    EXPECT_EQ((std::vector<int32_t>(order.begin(), order.end())), (std::vector<int32_t>{4, 5, 6, 7, 8, 2, 3, 1, 0}));
    EXPECT_EQ(screen.flags, (std::array<bool, kNetRoomFlagBytes>{true, true, true, true, true, true, true, true}))
        << "opened under a cover: every flag set once";
    EXPECT_EQ(screen.roomFlag, 0);
    // The room flag was used up by the first placement in row 0, so this one sets the first four
    // flags and clears the last four.
    screen.PlaceMember(4, colours, 0, -1, 0, false, 4);
    EXPECT_EQ(screen.flags,
              (std::array<bool, kNetRoomFlagBytes>{true, true, true, true, false, false, false, false}));
}

TEST_F(RoomMemberScreenTest, EffectsShowOnLayer45AndTheRoomEffectHidesWhenDone) {
    OpenShown();
    screen.ShowVsEffect(true);
    screen.PlayRoomEffect();
    screen.PlayMemberEffect(4, 300, 400);
    // Row 9 is past the last row and must add nothing, which is why three pieces are expected
    // below and not four.
    screen.PlayMemberEffect(9, 300, 400);
    EXPECT_TRUE(screen.roomEffect.shown);
    EXPECT_EQ(screen.roomEffect.x, 960);
    EXPECT_EQ(screen.roomEffect.y, 540);
    ForgetDefault();
    screen.Draw(room);
    EXPECT_EQ(TakeLayer(NetRoomMemberScreen::kEffectLayer).size(), 3u) << "the VS, the member's and the room's";
    // Six frames of four updates are 24, so 40 is well past the end. The VS effect does not run
    // out: it is the one piece left until it is switched off.
    Frames(40);
    EXPECT_FALSE(screen.roomEffect.shown) << "six frames of four, then hidden";
    EXPECT_FALSE(screen.memberEffects[4].shown);
    ForgetDefault();
    screen.Draw(room);
    EXPECT_EQ(TakeLayer(NetRoomMemberScreen::kEffectLayer).size(), 1u);
    screen.ShowVsEffect(false);
    ForgetDefault();
    screen.Draw(room);
    EXPECT_TRUE(TakeLayer(NetRoomMemberScreen::kEffectLayer).empty());
}
}  // namespace
