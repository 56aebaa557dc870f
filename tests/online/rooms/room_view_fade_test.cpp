// The room view's fade over the room's overlays, popup and player card, and
// the slot results that pose the fighters and raise their win and lose
// words after a room battle.
#include <gtest/gtest.h>

#include "online/res/room_member/room_member_screen.h"
#include "online/rooms/room_member_lines.h"
#include "online/rooms/room_view_fade.h"

namespace {

// Drives the view fade and the slot results by hand, one step at a time, and checks what each step
// leaves behind. The fade tests step with an input of flags, then read the state, the value
// between 0 and 255 and the events raised. The result tests put win and lose requests into a
// shared table; each member's slot result takes its own request, finds its position in the play
// order and writes pose and word there.
NetRoomViewFadeInput Ready() {
    NetRoomViewFadeInput input;
    input.viewReady = true;
    return input;
}

// Steps until the mover has run out; the fade's value then.
int32_t Settle(NetRoomViewFade& fade, const NetRoomViewFadeInput& input) {
    // The same input is held throughout, so a state change on the first step still leaves the
    // mover a full run to either end.
    for (int32_t i = 0; i < 2 * NetRoomViewFade::kFadeSteps; ++i) fade.Step(input);
    return fade.Value();
}

TEST(RoomViewFade, ThePopupHidesTheViewAndACardOverItKeepsItHiddenUntilBothHaveGone) {
    NetRoomViewFade fade;
    fade.Wait();
    fade.Step(NetRoomViewFadeInput());
    EXPECT_EQ(fade.State(), kViewFadeWaiting) << "the room has not taken its view";
    fade.Step(Ready());
    EXPECT_EQ(fade.State(), kViewFadeShown);
    EXPECT_TRUE(fade.TakeEvents().shown);
    EXPECT_EQ(Settle(fade, Ready()), 255);
    EXPECT_EQ(g_NetRoomViewFade, 255);

    NetRoomViewFadeInput popup = Ready();
    // The popup flag is added to viewReady. The step raises popupOpened but not hidden, though the
    // value then runs down to 0.
    popup.popupShown = true;
    fade.Step(popup);
    NetRoomViewEvents events = fade.TakeEvents();
    EXPECT_TRUE(events.popupOpened);
    EXPECT_FALSE(events.hidden);
    EXPECT_EQ(Settle(fade, popup), 0);
    EXPECT_EQ(g_NetRoomViewFade, 0) << "the room screen's veil follows the fade";

    NetRoomViewFadeInput card = popup;
    card.cardShown = true;
    fade.Step(card);
    EXPECT_EQ(fade.State(), kViewFadeCard);
    EXPECT_TRUE(fade.TakeEvents().hidden);
    // Only the card goes, so the popup flag, still set, decides the state. The shown event comes
    // all the same, while the value stays at 0.
    fade.Step(popup);
    EXPECT_EQ(fade.State(), kViewFadePopup);
    EXPECT_TRUE(fade.TakeEvents().shown);
    EXPECT_EQ(Settle(fade, popup), 0) << "back to the popup without fading in";

    fade.Step(Ready());
    events = fade.TakeEvents();
    EXPECT_TRUE(events.popupClosed);
    EXPECT_EQ(fade.State(), kViewFadeShown);
    EXPECT_EQ(Settle(fade, Ready()), 255);
}

TEST(RoomViewFade, AnOverlayHidesTheViewHalfWayInAndItTurnsBackFromWhereItWas) {
    NetRoomViewFade fade;
    fade.Wait();
    fade.Step(Ready());
    for (int32_t i = 0; i < 3; ++i) fade.Step(Ready());
    const int32_t halfWay = fade.Value();
    // The four steps so far must leave the value strictly between its ends, or the comparisons
    // below could not show a fade turning back part way.
    ASSERT_GT(halfWay, 0);
    ASSERT_LT(halfWay, 255);
    NetRoomViewFadeInput overlay = Ready();
    overlay.hidesView = true;
    fade.Step(overlay);
    EXPECT_EQ(fade.State(), kViewFadeHidden);
    EXPECT_TRUE(fade.TakeEvents().hidden);
    const int32_t turned = fade.Value();
    fade.Step(overlay);
    EXPECT_LT(fade.Value(), turned) << "the fade goes back at once";
    fade.Step(overlay);
    EXPECT_LT(fade.Value(), halfWay);
    EXPECT_EQ(Settle(fade, overlay), 0);
    fade.Step(Ready());
    EXPECT_TRUE(fade.TakeEvents().shown);
    EXPECT_EQ(Settle(fade, Ready()), 255);
}

// Two numberings meet here: slots, requests and shown are indexed by member, while panels, results
// and resultsRunning are indexed by position in the play order.
struct ResultRig {
    NetRoomMemberScreen screen;
    NetRoomResultRequests results;
    NetRoomLinesSource order;
    std::array<NetRoomSlotResult, kNetRoomMembers> slots;

    // Members 3 and 5 fight (positions 0 and 1), member 7 waits behind them.
    ResultRig() {
        order.members.resize(kNetRoomMembers);
        for (NetRoomLineMember& member : order.members) member.present = true;
        order.order[0] = 3;
        order.order[1] = 5;
        order.order[2] = 7;
        order.orderLength = 3;
        for (int32_t slot = 0; slot < kNetRoomMembers; ++slot) slots[size_t(slot)].Start(slot);
    }
    void Step() {
        for (NetRoomSlotResult& slot : slots) slot.Step(results, order, &screen);
    }
};

TEST(RoomSlotResult, TheWinnerAndTheLoserArePosedAndShowTheirWordsUntilTheWordsHaveRisen) {
    ResultRig rig;
    const int32_t fighters[2] = {5, 3};  // the battle's side 0 was member 5
    // The second argument is an index into fighters, not a member: 0 picks member 5 as the winner
    // and leaves member 3 the loser.
    rig.results.SetBattle(fighters, 0);
    rig.Step();
    // Member 3 stands at position 0 and lost; member 5 at position 1 won.
    EXPECT_EQ(rig.screen.results[0].kind, kPopupLose);
    EXPECT_EQ(rig.screen.results[1].kind, kPopupWin);
    EXPECT_EQ(rig.screen.panels[0].pending, NetRoomSlotResult::kLoserPose);
    EXPECT_EQ(rig.screen.panels[1].pending, NetRoomSlotResult::kWinnerPose);
    EXPECT_EQ(rig.results.requests[3], NetRoomResultRequests::kNone) << "the request is taken";
    EXPECT_EQ(rig.slots[3].State(), kSlotResultShowing);

    // Index 1 is a position, held by member 5, whose slot result stays in Showing while this flag
    // is set.
    rig.screen.resultsRunning[1] = true;
    rig.Step();
    EXPECT_EQ(rig.slots[5].State(), kSlotResultShowing) << "the win word still rises";
    rig.screen.resultsRunning[1] = false;
    rig.Step();
    EXPECT_EQ(rig.slots[5].State(), kSlotResultDone);
    rig.Step();
    EXPECT_EQ(rig.results.shown[3], 1);
    EXPECT_EQ(rig.results.shown[5], 1);
    EXPECT_EQ(rig.results.shown[7], 0) << "a member without a result shows none";
    EXPECT_EQ(rig.slots[5].State(), kSlotResultWaiting);
}

TEST(RoomSlotResult, AMemberNoLongerFightingShowsNoWordAndAnUndecidedBattleNoResult) {
    ResultRig rig;
    const int32_t fighters[2] = {3, 7};
    rig.results.SetBattle(fighters, 1);  // member 7, now at position 2, won
    rig.Step();
    EXPECT_EQ(rig.screen.results[0].kind, kPopupLose);
    EXPECT_EQ(rig.screen.results[1].kind, kPopupNone) << "position 1 is member 5, who did not fight";
    EXPECT_EQ(rig.screen.panels[1].pending, 0);
    // Position 2 has no fighter's word to wait for, so three steps in all are enough to mark
    // member 7 as shown.
    rig.Step();
    rig.Step();
    EXPECT_EQ(rig.results.shown[7], 1) << "shown at once, with nothing to show";

    NetRoomResultRequests drawn;
    // Side -1 names no winner, so neither member 3 nor member 7 gets a request.
    drawn.SetBattle(fighters, -1);
    for (int32_t request : drawn.requests) EXPECT_EQ(request, NetRoomResultRequests::kNone);
    const int32_t outside[2] = {-1, 12};
    // Side 0 is a valid winner here, but -1 and 12 name no member, so the table stays empty.
    drawn.SetBattle(outside, 0);
    for (int32_t request : drawn.requests) EXPECT_EQ(request, NetRoomResultRequests::kNone);
}

}  // namespace
