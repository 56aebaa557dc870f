// The room screen's process frame by frame, with the room flow faked by its
// services and a scripted menu pad: it opens the room member screen, places
// the members of the room's lines, shows the plates and the VS only while
// both fighters are there and a burst when a fighter readies itself, lets a
// side's last win or lose word go when another member takes the side, takes no input in its first three frames unless
// opened settled, opens the member list on button 5 and the chat picker on
// button 0 (neither while the session is busy), shows a member's player
// data and the owner's removal question from the list, and ends in state 7
// or 9 with the result its owner left.
#include "../online_screens_fixture.h"

#include "flow/scene_fade.h"
#include "online/rooms/overlay_menu.h"
#include "online/screens/room/process/room_screen_process.h"
#include "online/ui/net_menu_bg.h"
#include "support/menu_pads.h"

namespace {
NetPlayerRef Player(uint64_t id) {
    NetPlayerRef player;
    player.present = true;
    player.idRef.present = true;
    player.idRef.accountId = id;
    return player;
}

class RoomScreenProcessTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        SceneFade_Reset();
        NetMenuBg_Reset();
        LoadRecord();
        NetMemberCursor::ActivateSet(&cursorPattern);
        for (int32_t i = 0; i < 3; ++i) {
            NetRoomLine& line = view.lines[size_t(i)];
            line.kind = kRoomLineMember;
            line.slot = i;
            line.chara = i;
            line.position = i;
            line.order = i;
            line.player = Player(uint64_t(i + 1));
        }
        view.fighters[0] = {1, 0, false};
        view.fighters[1] = {1, 1, false};
        NetRoomScreenServices services;
        services.view = [this]() -> const NetRoomView& { return view; };
        services.sessionBusy = [this] { return busy; };
        services.sendChat = [this](int32_t category, int32_t message) { sent.push_back({category, message}); };
        process.SetServices(std::move(services));
    }
    void TearDown() override {
        process.Reset();
        NetMemberCursor::ReleaseSet();
        SceneFade_Reset();
        NetMenuBg_Reset();
        OnlineScreensTest::TearDown();
    }
    void Frame(std::initializer_list<int32_t> pressed = {}, int32_t direction = 0) {
        pads.Set(pressed, direction);
        process.Update();
    }
    // Opened under the room's cover and run into the room.
    void Enter(uint8_t variant) {
        process.Open(1, variant);
        EXPECT_EQ(process.state, kRoomProcMusic);
        for (int32_t i = 0; i < 20 && process.state != kRoomProcInRoom; ++i) Frame();
        ASSERT_EQ(process.state, kRoomProcInRoom);
        ASSERT_EQ(process.visual.state, kRoomScreenShown);
    }

    CPaniData cursorPattern;
    NetRoomScreenProcess process;
    NetRoomView view;
    bool busy = false;
    std::vector<std::pair<int32_t, int32_t>> sent;
    MenuPads pads;
};

TEST_F(RoomScreenProcessTest, MembersArePlacedAndTheVsShowsWhileBothFightersAreThere) {
    Enter(1);
    Frame();
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(process.visual.rows[size_t(i)].used) << i;
        EXPECT_EQ(process.visual.rows[size_t(i)].position, i);
    }
    EXPECT_FALSE(process.visual.rows[3].used);
    EXPECT_TRUE(process.visual.panels[0].active);
    EXPECT_TRUE(process.visual.panels[1].active);
    EXPECT_TRUE(process.visual.vsShown);
    EXPECT_TRUE(process.visual.roomEffect.shown) << "the new pair's burst";
    for (int32_t i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(process.visual.roomEffect.shown) << "once, not again for the same pair";
    EXPECT_EQ(process.plates[0].shown.idRef.accountId, 1u);
    EXPECT_EQ(process.plates[1].shown.idRef.accountId, 2u);

    // Player 1 readies itself: its burst plays once.
    EXPECT_EQ(process.readyBursts[1].state, kNetReadyEffectWaiting);
    view.fighters[1].ready = true;
    Frame();
    EXPECT_EQ(process.readyBursts[1].state, kNetReadyEffectPlaying);
    EXPECT_EQ(process.readyBursts[0].state, kNetReadyEffectWaiting);
    for (int32_t i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(process.readyBursts[1].state, kNetReadyEffectWaiting) << "one run while the mark stays up";
    EXPECT_GT(process.visual.readyGlows[1], 0) << "a ready fighter stands in its glow";
    EXPECT_EQ(process.visual.readyGlows[0], 0);

    view.fighters[1].kind = 2;
    Frame();
    EXPECT_FALSE(process.bothPresent);
    EXPECT_FALSE(process.visual.vsShown);
    EXPECT_FALSE(process.visual.panels[1].active) << "no fighter on the side: an empty panel";
    EXPECT_EQ(process.visual.rows[1].playerSlot, -1) << "its member stands in the line again";
    view.fighters[1].kind = 1;
    view.modeKind = 7;
    Frame();
    EXPECT_FALSE(process.visual.vsShown) << "mode kinds 6-18 show no VS";

    // A member who arrives later walks in from the door.
    view.lines[4] = view.lines[2];
    view.lines[4].slot = 4;
    view.lines[4].chara = 5;
    view.lines[4].position = 3;
    view.lines[4].order = 4;
    Frame();
    EXPECT_EQ(process.visual.rows[4].walk, NetRoomMemberFigure::kWalking);
}

// After a battle the words stay over their sides while the same two fight
// on; when the loser makes way for the waiting member, the side it left
// lets its word go with it and the plate names the new fighter.
TEST_F(RoomScreenProcessTest, ASideWhoseFighterChangesLetsTheLastBattlesWordGo) {
    Enter(1);
    Frame();
    process.visual.ShowResult(0, kPopupLose);
    process.visual.ShowResult(1, kPopupWin);
    for (int32_t i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(process.visual.results[0].kind, kPopupLose) << "the same fighters keep their words";
    EXPECT_EQ(process.visual.results[1].kind, kPopupWin);

    view.fighters[0].slot = 2;
    Frame();
    EXPECT_EQ(process.visual.results[0].kind, kPopupNone) << "the loser's word left with it";
    EXPECT_EQ(process.visual.results[1].kind, kPopupWin) << "the winner stays and keeps its word";
    for (int32_t i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(process.plates[0].shown.idRef.accountId, 3u);
    EXPECT_EQ(process.plates[1].shown.idRef.accountId, 2u);
}

TEST_F(RoomScreenProcessTest, FirstThreeFramesTakeNoInputUnlessOpenedSettled) {
    struct Case {
        uint8_t variant;
        int32_t framesIgnored;
    } cases[] = {{0, 3}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int32_t(c.variant));
        Enter(c.variant);
        for (int32_t i = 0; i < c.framesIgnored; ++i) {
            process.RequestLeaveA();
            Frame({NetRoomScreenProcess::kMemberListButton});
            EXPECT_EQ(process.state, kRoomProcInRoom);
        }
        Frame({NetRoomScreenProcess::kMemberListButton});
        EXPECT_EQ(process.state, c.framesIgnored ? kRoomProcLeavingA : kRoomProcMemberList);
        process.Reset();
    }
}

TEST_F(RoomScreenProcessTest, ButtonFiveOpensTheMemberListAndItsCloseReturnsToTheRoom) {
    Enter(1);
    busy = true;
    Frame({NetRoomScreenProcess::kMemberListButton});
    EXPECT_EQ(process.state, kRoomProcInRoom) << "not while the session is busy";
    busy = false;
    Frame({NetRoomScreenProcess::kMemberListButton});
    EXPECT_EQ(process.state, kRoomProcMemberList);
    for (int32_t i = 0; i < 30 && process.visual.memberList.state != kMemberListBrowsing; ++i) Frame();
    ASSERT_EQ(process.visual.memberList.state, kMemberListBrowsing);
    Frame({pads.Cancel()});
    for (int32_t i = 0; i < 40 && process.state == kRoomProcMemberList; ++i) Frame();
    EXPECT_EQ(process.state, kRoomProcInRoom);
    EXPECT_EQ(process.settleCounter, NetRoomScreenProcess::kSettleFrames);
}

TEST_F(RoomScreenProcessTest, ButtonZeroOpensTheChatPickerAndCancelClosesIt) {
    Enter(1);
    busy = true;
    Frame({NetRoomScreenProcess::kPickerButton});
    EXPECT_FALSE(process.stampMenu.open) << "not while a window of the room is up";
    busy = false;
    Frame({NetRoomScreenProcess::kPickerButton});
    EXPECT_TRUE(process.stampMenu.open);
    for (int32_t i = 0; i < 40 && process.stampMenu.state != kStampRunning; ++i) Frame();
    ASSERT_EQ(process.stampMenu.state, kStampRunning);
    // Button 5 goes to the picker while it is open, not to the member list.
    Frame({NetRoomScreenProcess::kMemberListButton});
    EXPECT_EQ(process.state, kRoomProcInRoom);
    Frame({pads.Cancel()});
    for (int32_t i = 0; i < 40 && process.stampMenu.open; ++i) Frame();
    EXPECT_FALSE(process.stampMenu.open);
    EXPECT_TRUE(sent.empty()) << "closed without a choice";
}

TEST_F(RoomScreenProcessTest, LeaveRequestsEndInSevenOrNineWithThePendingResult) {
    struct Case {
        void (NetRoomScreenProcess::*request)();
        int32_t leaving, left;
    } cases[] = {
        {&NetRoomScreenProcess::RequestLeaveA, kRoomProcLeavingA, kRoomProcLeftA},
        {&NetRoomScreenProcess::RequestLeaveB, kRoomProcLeavingOther, kRoomProcLeftOther},
        {&NetRoomScreenProcess::RequestLeaveC, kRoomProcLeavingOther, kRoomProcLeftOther},
    };
    for (const Case& c : cases) {
        Enter(1);
        process.SetPendingResult(42);
        (process.*c.request)();
        Frame();
        EXPECT_EQ(process.state, c.leaving);
        for (int32_t i = 0; i < 40 && process.state == c.leaving; ++i) Frame();
        EXPECT_EQ(process.state, c.left);
        EXPECT_EQ(process.result, 42);
        process.Reset();
    }
}

TEST_F(RoomScreenProcessTest, MemberLinesDrawByKindWhileTheListIsOpen) {
    Enter(1);
    view.lines[5].kind = kRoomLineReserved;
    view.lines[5].slot = 5;
    view.lines[6].kind = kRoomLineBeyondLimit;
    view.lines[6].slot = 6;
    view.lines[7].kind = kRoomLineReserved;
    view.lines[7].slot = 40;  // from another machine: no such slot
    Frame();
    ForgetDefault();
    process.Draw();
    EXPECT_TRUE(TakeLayer(NetRoomScreenProcess::kReservedMarkLayer).empty()) << "the list is not open";
    Frame({NetRoomScreenProcess::kMemberListButton});
    for (int32_t i = 0; i < 30 && !process.visual.memberList.shown; ++i) Frame();
    ASSERT_TRUE(process.visual.memberList.shown);
    ForgetDefault();
    process.Draw();
    std::vector<QueuedPiece> marks;
    for (const QueuedPiece& piece : TakeLayer(NetRoomScreenProcess::kReservedMarkLayer))
        if (piece.sx == 464 && piece.sw == 48) marks.push_back(piece);
    ASSERT_EQ(marks.size(), 1u) << "the one reserved slot inside the room";
    EXPECT_EQ(marks[0].y, 5 * 60 + 120);
}
// The member list over the room menu's view of the room: decide on a member
// shows that member's player data over the room (and the room beneath reads
// no keys meanwhile); the owner's button 9 asks the room menu's removal
// question about that member, which cancel answers without a removal.
TEST_F(RoomScreenProcessTest, TheListsDecideShowsTheMembersDataAndButtonNineAsksToRemoveThem) {
    struct Opened {
        uint64_t account;
        int32_t platform;
    };
    std::vector<Opened> opened;
    std::vector<uint64_t> removed;
    bool cardShown = false;
    NetRoomScreenServices services;
    services.view = [this]() -> const NetRoomView& { return view; };
    services.members.order = [] {
        NetRoomMenuOrder order;
        order.count = 3;
        for (uint16_t p = 0; p < 3; ++p) order.ids[p] = p;
        return order;
    };
    services.members.member = [](uint16_t slot) {
        NetRoomMenuMember member;
        member.readable = true;
        member.local = slot == 0;
        member.serial = uint16_t(slot + 1);
        member.account = 100 + slot;
        member.profileState = kRoomMenuProfileComplete;
        member.platform = 1;
        member.name = "Member";
        return member;
    };
    services.members.isOwner = [] { return true; };
    services.members.openCard = [&](uint64_t account, int32_t platform) {
        opened.push_back({account, platform});
        return cardShown = true;
    };
    services.members.cardShown = [&] { return cardShown; };
    services.members.closeCard = [&] { cardShown = false; };
    services.members.removeMember = [&](const NetRoomMenuMember& member) {
        removed.push_back(member.account);
        return true;
    };
    process.SetServices(std::move(services));
    // Read before the question's own input level hides the pad from the helper.
    const int32_t cancel = pads.Cancel();
    Enter(1);
    ASSERT_TRUE(process.visual.memberList.removalAllowed) << "the owner's list";
    Frame({NetRoomScreenProcess::kMemberListButton});
    for (int32_t i = 0; i < 30 && process.visual.memberList.state != kMemberListBrowsing; ++i) Frame();
    ASSERT_EQ(process.visual.memberList.state, kMemberListBrowsing);
    EXPECT_TRUE(NetOverlayMenu_ScreenWindowOpen()) << "the room reads no keys under the list";
    Frame({}, 2);
    Frame();
    ASSERT_EQ(process.visual.memberList.list.row, 1);
    Frame({pads.Decide()});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].account, 101u);
    EXPECT_EQ(opened[0].platform, PlayerMatchMemberWindow::CardPlatform(1));
    EXPECT_EQ(process.MemberShown(), 101u);
    EXPECT_EQ(process.visual.memberList.state, kMemberListCard);
    cardShown = false;  // the data view closed
    Frame();
    Frame();
    EXPECT_EQ(process.MemberShown(), 0u);
    EXPECT_EQ(process.visual.memberList.state, kMemberListBrowsing);

    Frame({9});
    EXPECT_EQ(process.visual.memberList.state, kMemberListRemoval);
    for (int32_t i = 0; i < 20; ++i) Frame();
    Frame({cancel});
    for (int32_t i = 0; i < 40 && process.visual.memberList.state == kMemberListRemoval; ++i) Frame();
    EXPECT_EQ(process.visual.memberList.state, kMemberListBrowsing) << "the question answered";
    EXPECT_TRUE(removed.empty()) << "cancel removes nobody";
    process.Reset();
    EXPECT_FALSE(NetOverlayMenu_ScreenWindowOpen());
}

}  // namespace
