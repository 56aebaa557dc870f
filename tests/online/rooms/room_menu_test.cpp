// The room menu over a player-match room and its windows, over a room of
// the test's own: the window frame's opening and closing, the rows the room
// hides and the cursor that skips them, the owner's rule change that only
// the owner sends, the watch request, the member window's cursor over one to
// nine members (and none), the owner's removal question, a member's player
// data opened from the card list, and the music window.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/dialog/net_common_dialog.h"
#include "online/rooms/room_menu/extra_menu_frame.h"
#include "online/rooms/room_menu/member_window.h"
#include "online/rooms/room_menu/room_extra_menu.h"
#include "online/rooms/room_menu/start_training_wait.h"
#include "online/screens/room_setting_list_window.h"
#include "support/menu_pads.h"

namespace {

// A room of up to nine members; slot 0 is the owner, `self` the local one.
struct TestRoom {
    int32_t members = 2;
    int32_t self = 0;
    int32_t phase = 0;
    int32_t modeKind = 2;
    std::vector<NetRoomSetting> settingsSent;
    int32_t watchRequests = 0;
    int32_t marks = 0;
    std::vector<uint64_t> removed;
    std::vector<uint16_t> kinds;
    bool sent = false, answered = false, pending = false;
    // The member whose profile has not come in whole.
    int32_t incomplete = -1;
    // The player data opened: account and platform index; whether it shows.
    std::vector<std::pair<uint64_t, int32_t>> cardsOpened;
    bool cardUp = false;
    int32_t cardSteps = 0;

    NetRoomMenuRoom Services() {
        NetRoomMenuRoom room;
        room.order = [this] {
            NetRoomMenuOrder order;
            order.count = members;
            for (int32_t i = 0; i < members; ++i) order.ids[size_t(i)] = uint16_t(i);
            return order;
        };
        room.member = [this](uint16_t slot) {
            NetRoomMenuMember m;
            if (slot >= members) return m;
            m.readable = true;
            m.local = slot == self;
            m.serial = uint16_t(slot + 1);
            m.account = 1000 + slot;
            m.memberState = kRoomMenuProfileComplete;
            m.profileState = slot == incomplete ? 1 : kRoomMenuProfileComplete;
            m.platform = 1;
            m.name = "Member";
            return m;
        };
        room.isOwner = [this] { return self == 0; };
        room.phase = [this] { return phase; };
        room.modeKind = [this] { return modeKind; };
        room.sendSetting = [this](const NetRoomSetting& s) {
            if (self != 0) return false;
            settingsSent.push_back(s);
            return true;
        };
        room.sendWatchRequest = [this] {
            ++watchRequests;
            return true;
        };
        room.markWatchRequest = [this] { ++marks; };
        room.removeMember = [this](const NetRoomMenuMember& m) {
            removed.push_back(m.account);
            return true;
        };
        room.sendEntryRequest = [this](uint8_t) {
            kinds.push_back(5);
            return true;
        };
        room.sendTrainingKind = [this](uint16_t kind) {
            kinds.push_back(kind);
            return true;
        };
        room.requestSent = [this] { return sent; };
        room.setRequestSent = [this](bool v) { sent = v; };
        room.answerArrived = [this] { return answered; };
        room.setAnswerArrived = [this](bool v) { answered = v; };
        room.requestPending = [this] { return pending; };
        room.openCard = [this](uint64_t account, int32_t platformIndex) {
            cardsOpened.emplace_back(account, platformIndex);
            cardUp = true;
            return true;
        };
        room.cardShown = [this] { return cardUp; };
        room.closeCard = [this] { cardUp = false; };
        room.stepCard = [this] { ++cardSteps; };
        return room;
    }
};

void StepUntilOpen(CPlayerMatchExtraMenuBase& frame) {
    for (int32_t i = 0; i < 30 && !frame.IsOpen(); ++i) frame.Step();
}

TEST(RoomMenuFrame, OpensInTenFramesAndClosesInElevenTurningBackFromWhereItIs) {
    CPlayerMatchExtraMenuBase frame;
    frame.Open();
    std::vector<int32_t> values;
    while (frame.state == kExtraFrameOpening) {
        frame.Step();
        values.push_back(frame.value);
    }
    EXPECT_EQ(values, (std::vector<int32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_FLOAT_EQ(frame.alpha, 1.0f);
    EXPECT_EQ(frame.Colour(), 0xFFFFFFFFu);
    frame.Open();  // only from closed
    EXPECT_EQ(frame.state, kExtraFrameOpen);
    frame.Close();
    int32_t frames = 0;
    while (frame.state != kExtraFrameClosed) {
        frame.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(frame.value, 0);
    // Closing while opening turns back from the value reached.
    frame.Open();
    frame.Step();
    frame.Step();
    frame.Close();
    frame.Step();
    EXPECT_EQ(frame.value, 10);
    EXPECT_EQ(frame.state, kExtraFrameClosing);
}

class RoomMenuTest : public ::testing::Test {
protected:
    void SetUp() override { NetCommonDlg_Close(); }
    void TearDown() override { NetCommonDlg_Close(); }
    void OpenFully() {
        menu.Open();
        for (int32_t i = 0; i < 20 && !menu.frame.IsOpen(); ++i) {
            pads.Set({});
            menu.Update();
        }
        ASSERT_TRUE(menu.frame.IsOpen());
    }
    void Press(std::initializer_list<int32_t> buttons, int32_t direction = 0) {
        pads.Set(buttons, direction);
        menu.Update();
        pads.Set({});
        menu.Update();
    }

    TestRoom room;
    MenuPads pads;
    PlayerMatchExtraMenu menu{room.Services()};
};

TEST_F(RoomMenuTest, HiddenRowsCloseUpTheWindowAndTheCursorNeverRestsOnOne) {
    menu.hidden[kRowMembers] = 1;
    menu.hidden[kRowCards] = 1;
    menu.hidden[kRowTraining] = 1;
    OpenFully();
    EXPECT_EQ(menu.frame.height, 9 * kRoomMenuRowPitch);
    EXPECT_EQ(menu.frame.top, 360 - 9 * kRoomMenuRowPitch / 2);
    EXPECT_EQ(menu.cursor.top + menu.cursor.row, kRowRules) << "settled on the first shown row";
    EXPECT_EQ(menu.ShownIndex(kRowRules), 0);
    // Up from the first shown row wraps to the last.
    Press({}, 8);
    EXPECT_EQ(menu.cursor.top + menu.cursor.row, kRowLeave);
    Press({}, 2);
    EXPECT_EQ(menu.cursor.top + menu.cursor.row, kRowRules);
    // Opening again while it is open changes nothing.
    const int32_t height = menu.frame.height;
    menu.hidden[kRowMembers] = 0;
    menu.Open();
    EXPECT_EQ(menu.frame.height, height);
}

TEST_F(RoomMenuTest, TheResultIsAnEntryKindOnlyOnceAnEntryCompleted) {
    OpenFully();
    EXPECT_EQ(menu.GetResult(), -1) << "running";
    // A sub-window only: still no result.
    menu.cursor.SetRow(kRowRules);
    Press({pads.Decide()});
    EXPECT_EQ(menu.selectedEntry, kRowRules);
    EXPECT_FALSE(menu.settingWindow.frame.IsClosed());
    EXPECT_EQ(menu.GetResult(), -1);
    for (const auto& [row, kind] : std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}, {2, 10}, {3, 6}, {4, 7},
                                                                             {5, 5}, {6, 2}, {7, 8}, {8, 9}, {9, 11},
                                                                             {10, 3}, {11, 4}})
        EXPECT_EQ(PlayerMatchExtraMenu::EntryKind(row), kind) << row;
    EXPECT_EQ(PlayerMatchExtraMenu::EntryKind(12), -1);
    // Cancel: result 2, still -1, and the menu closes.
    for (int32_t i = 0; i < 20 && !menu.settingWindow.frame.IsClosed(); ++i) Press({pads.Cancel()});
    Press({pads.Cancel()});
    EXPECT_EQ(menu.result, kRoomMenuCancelled);
    EXPECT_EQ(menu.GetResult(), -1);
    EXPECT_EQ(menu.frame.state, kExtraFrameClosing);
}

// Row 1: the card list; decide opens the chosen member's player data, which
// keeps the menu (its button and the list's keys are the data's) until it
// closes, and the list comes back; a member whose profile is not in whole
// opens nothing.
TEST_F(RoomMenuTest, RowOneOpensTheChosenMembersPlayerDataAndTheListComesBack) {
    room.members = 3;
    room.incomplete = 2;
    OpenFully();
    menu.cursor.SetRow(kRowCards);
    Press({pads.Decide()});
    ASSERT_EQ(menu.memberWindow.mode, kMemberWindowCards);
    for (int32_t i = 0; i < 20 && !menu.memberWindow.frame.IsOpen(); ++i) Press({});
    ASSERT_TRUE(menu.memberWindow.frame.IsOpen());
    Press({}, 2);
    ASSERT_EQ(menu.memberWindow.row, 1);
    Press({pads.Decide()});
    ASSERT_EQ(room.cardsOpened.size(), 1u);
    EXPECT_EQ(room.cardsOpened[0], (std::pair<uint64_t, int32_t>{1001, 2})) << "platform 1 is the card's index 2";
    EXPECT_EQ(menu.MemberShown(), 1001u);
    EXPECT_TRUE(menu.Locked()) << "the open button does not close the menu under the data";
    // The data takes the keys: cancel and moves leave the list alone.
    const int32_t steps = room.cardSteps;
    Press({pads.Cancel()}, 2);
    EXPECT_EQ(room.cardSteps, steps + 2) << "stepped every frame";
    EXPECT_EQ(menu.memberWindow.row, 1);
    EXPECT_TRUE(menu.memberWindow.frame.IsOpen());
    EXPECT_EQ(menu.result, kRoomMenuRunning);
    // The player closes the data: the list is back, on the same member.
    room.cardUp = false;
    Press({});
    EXPECT_EQ(menu.MemberShown(), 0u);
    EXPECT_TRUE(menu.memberWindow.frame.IsOpen());
    // The third member's profile is not in: nothing opens.
    Press({}, 2);
    ASSERT_EQ(menu.memberWindow.row, 2);
    Press({pads.Decide()});
    EXPECT_EQ(room.cardsOpened.size(), 1u);
    EXPECT_EQ(menu.MemberShown(), 0u);
    // Cancel closes the list; the menu takes its keys again.
    Press({pads.Cancel()});
    for (int32_t i = 0; i < 20 && !menu.memberWindow.frame.IsClosed(); ++i) Press({});
    EXPECT_TRUE(menu.memberWindow.frame.IsClosed());
    EXPECT_TRUE(menu.frame.IsOpen());
    EXPECT_FALSE(menu.Locked());
}

// Closing the menu under the data closes the data too.
TEST_F(RoomMenuTest, ClosingTheMenuClosesAMembersPlayerData) {
    OpenFully();
    menu.cursor.SetRow(kRowCards);
    Press({pads.Decide()});
    for (int32_t i = 0; i < 20 && !menu.memberWindow.frame.IsOpen(); ++i) Press({});
    Press({pads.Decide()});
    ASSERT_TRUE(room.cardUp);
    menu.CloseAll();
    EXPECT_FALSE(room.cardUp);
    EXPECT_EQ(menu.MemberShown(), 0u);
}

// Row 7: the music window opens over the room and keeps the menu until it
// has closed; closing the menu asks it to close.
TEST_F(RoomMenuTest, RowSevenOpensTheMusicWindowAndTheMenuWaitsForIt) {
    OpenFully();
    menu.cursor.SetRow(kRowSelect);
    Press({pads.Decide()});
    EXPECT_EQ(menu.selectedEntry, kRowSelect);
    EXPECT_NE(menu.selectWindow.state, kNetMusicWindowIdle);
    EXPECT_EQ(menu.selectWindow.owner, 1);
    EXPECT_TRUE(menu.Locked());
    for (int32_t i = 0; i < 30 && menu.selectWindow.state == kNetMusicWindowOpening; ++i) Press({});
    EXPECT_EQ(menu.selectWindow.state, kNetMusicWindowChoosing);
    // Cancel is the window's: the menu stays open.
    Press({pads.Cancel()});
    EXPECT_EQ(menu.result, kRoomMenuRunning);
    for (int32_t i = 0; i < 40 && menu.selectWindow.state != kNetMusicWindowClosed; ++i) Press({});
    EXPECT_EQ(menu.selectWindow.state, kNetMusicWindowClosed);
    EXPECT_FALSE(menu.Locked());
    EXPECT_TRUE(menu.frame.IsOpen());
    // Opened again, the menu's close asks it to close.
    Press({pads.Decide()});
    ASSERT_NE(menu.selectWindow.state, kNetMusicWindowClosed);
    menu.CloseAll();
    EXPECT_TRUE(menu.selectWindow.closeRequested);
}

// Row 4 for the owner and for a guest: the owner's finished change goes to
// every member once; a guest's row does nothing and no change leaves it.
TEST_F(RoomMenuTest, OnlyTheOwnerChangesTheRulesAndItsChangeIsSentOnce) {
    for (const int32_t self : {0, 1}) {
        room.self = self;
        room.settingsSent.clear();
        menu.Reset();
        OpenFully();
        menu.cursor.SetRow(kRowChangeRules);
        Press({pads.Decide()});
        EXPECT_EQ(menu.settingPending, self == 0) << self;
        // The dialog ends succeeded, as after the lobby's update.
        menu.settingPending = true;
        menu.settingDialog.state = kRoomSettingFinished;
        menu.settingDialog.succeeded = 1;
        menu.settingDialog.setting.rule1 = 1;
        pads.Set({});
        menu.Update();
        EXPECT_FALSE(menu.settingPending);
        ASSERT_EQ(room.settingsSent.size(), self == 0 ? 1u : 0u) << self;
        if (self == 0) EXPECT_EQ(room.settingsSent[0].rule1, 1);
        menu.Hide();
    }
}

TEST_F(RoomMenuTest, RowFourIsGreyAndSilentWhileAMemberIsBusyOrTheRoomIsInAnotherPhase) {
    room.phase = 5;
    OpenFully();
    EXPECT_TRUE(menu.RowGrey(kRowChangeRules));
    EXPECT_TRUE(menu.RowGrey(kRowTraining)) << "outside the training mode kind";
    menu.cursor.SetRow(kRowChangeRules);
    Press({pads.Decide()});
    EXPECT_FALSE(menu.settingPending);
    EXPECT_EQ(menu.selectedEntry, -1) << "no entry stored, no sound";
    room.phase = -1;
    EXPECT_FALSE(menu.RowGrey(kRowChangeRules));
}

TEST_F(RoomMenuTest, AConfirmedWatchRequestGoesToTheOwnerAndLeavesTheWatchersRows) {
    room.self = 1;
    OpenFully();
    menu.cursor.SetRow(kRowWatch);
    pads.Set({pads.Decide()});
    menu.Update();
    ASSERT_TRUE(menu.watchPending);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kRoomMenuRowWatch);
    // The dialog is answered yes.
    for (int32_t i = 0; i < 30 && menu.watchPending; ++i) {
        if (CSceneMessageDlg* dialog = NetCommonDlg_Scene()) {
            dialog->Close(1);
            dialog->result = kDlgResultAccepted;
        }
        pads.Set({});
        menu.Update();
    }
    EXPECT_FALSE(menu.watchPending);
    EXPECT_EQ(room.watchRequests, 1);
    EXPECT_EQ(room.marks, 1);
    const std::array<uint8_t, kRoomMenuRows> guest = {1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0};
    EXPECT_EQ(menu.hidden, guest) << "a guest loses the owner's rows too";
}

// Row 11 asks with row 73 for the owner and 74 for a guest; yes ends the
// menu with the leave entry (kind 4), taken once.
TEST_F(RoomMenuTest, AConfirmedLeaveEndsTheMenuWithTheLeaveEntry) {
    for (const auto& [self, row] : std::vector<std::pair<int32_t, int32_t>>{{0, kRoomMenuRowLeaveOwner},
                                                                            {1, kRoomMenuRowLeaveGuest}}) {
        room.self = self;
        menu.Reset();
        OpenFully();
        menu.cursor.SetRow(kRowLeave);
        pads.Set({pads.Decide()});
        menu.Update();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), row) << self;
        for (int32_t i = 0; i < 30 && menu.result == kRoomMenuRunning; ++i) {
            if (CSceneMessageDlg* dialog = NetCommonDlg_Scene()) {
                dialog->Close(1);
                dialog->result = kDlgResultAccepted;
            }
            pads.Set({});
            menu.Update();
        }
        EXPECT_EQ(menu.GetResult(), kOverlayResultLeave) << self;
        EXPECT_EQ(menu.TakeResult(), kOverlayResultLeave);
        EXPECT_EQ(menu.TakeResult(), -1) << "taken once";
        menu.Hide();
    }
}

// The member window with one to nine members, and none: the cursor goes
// over the listed members only, reaches the ninth, and its searches end.
TEST(RoomMemberWindow, TheCursorReachesEveryListedMemberAndStopsWithNone) {
    MenuPads pads;
    struct Case {
        int32_t members;
        int32_t from;
        int32_t direction;
        int32_t expected;
    };
    for (const Case& c : std::vector<Case>{{3, 2, 2, 0}, {3, 0, 8, 2}, {9, 7, 2, 8}, {9, 8, 2, 0}, {9, 0, 8, 8},
                                           {1, 0, 2, 0}, {0, 0, 2, 0}}) {
        TestRoom room;
        room.members = c.members;
        const NetRoomMenuRoom services = room.Services();
        PlayerMatchMemberWindow window(services);
        window.Open(kMemberWindowRemoval);
        StepUntilOpen(window.frame);
        window.row = c.from;
        pads.Set({}, c.direction);
        window.Update();
        EXPECT_EQ(window.row, c.expected) << c.members << " members from row " << c.from;
    }
}

TEST(RoomMemberWindow, AMemberWhoLeavesUnderTheQuestionIsNotRemovedAndAYesRemovesTheOneAsked) {
    MenuPads pads;
    TestRoom room;
    room.members = 3;
    const NetRoomMenuRoom services = room.Services();
    PlayerMatchKickProcess kick(services);
    kick.Start(2, 1126);
    ASSERT_EQ(kick.state, kKickAsking);
    EXPECT_EQ(kick.memberAccount, 1002u);
    room.members = 2;  // member 2 leaves
    for (int32_t i = 0; i < 40 && kick.Update(); ++i) {
    }
    EXPECT_EQ(kick.state, kKickFinished);
    EXPECT_FALSE(kick.removed);
    EXPECT_TRUE(room.removed.empty());

    room.members = 3;
    kick.Start(1, 1126);
    EXPECT_EQ(PadInputLock_Current(), 1126) << "the question takes the input";
    kick.dialog.result = kDlgResultAccepted;
    kick.Update();
    EXPECT_TRUE(kick.removed);
    EXPECT_EQ(room.removed, std::vector<uint64_t>{1001});
    kick.Reset();
    EXPECT_LE(PadInputLock_Current(), 0) << "and gives it back once done";
    // Choosing oneself shows row 76 and removes nobody.
    kick.Start(0, 1126);
    EXPECT_EQ(kick.state, kKickSelfChoice);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kKickRowSelf);
    kick.Close(true);
    EXPECT_EQ(room.removed.size(), 1u);
    NetCommonDlg_Close();
}

TEST(RoomMemberWindow, TheQuestionNamesTheMemberWithTwentyCharactersAtMost) {
    const std::string question = PlayerMatchKickProcess::Question("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_NE(question.find("ABCDEFGHIJKLMNOPQRST"), std::string::npos);
    EXPECT_EQ(question.find("U"), std::string::npos);
    // A name of multi-byte characters is cut between characters.
    std::string wide;
    for (int32_t i = 0; i < 25; ++i) wide += "\xE3\x81\x82";
    EXPECT_EQ(PlayerMatchKickProcess::Question(wide).size(), PlayerMatchKickProcess::Question("").size() + 60);
}

// The list's rows against the room's rule words: loaded, and read back as
// the dialog maps them.
TEST(RoomSettingList, RowsLoadFromTheRoomWordsAndFallBackOutsideTheirRange) {
    NetRoomSetting s;
    s.rule3 = 12;
    s.rule15 = 2;
    s.rule7 = 4;
    s.rule13 = 3;
    s.rule10 = 11;
    EXPECT_EQ(NetSettingListWindow::LoadRow(2, s), 0) << "word 12 leaves row 2 at option 0";
    EXPECT_EQ(NetSettingListWindow::LoadRow(6, s), 1);
    EXPECT_EQ(NetSettingListWindow::RowWord(6, 1), 2);
    EXPECT_EQ(NetSettingListWindow::LoadRow(1, s), 1);
    EXPECT_EQ(NetSettingListWindow::RowWord(1, 1), 4);
    s.rule7 = 0;
    EXPECT_EQ(NetSettingListWindow::LoadRow(1, s), 0);
    EXPECT_EQ(NetSettingListWindow::RowWord(1, 0), 0);
    EXPECT_EQ(NetSettingListWindow::LoadRow(8, s), 2);
    EXPECT_EQ(NetSettingListWindow::RowWord(8, 2), 3);
    EXPECT_EQ(NetSettingListWindow::LoadRow(11, s), 4) << "outside 0-8: the initial option";
}

// What the list loads, the change dialog writes back unchanged: a room whose
// owner applies the list untouched keeps every rule the list shows (the
// rounds among them, whose word counts down).
TEST(RoomSettingList, AnUntouchedListGivesBackTheRulesItLoaded) {
    struct Rules {
        int32_t rule1, rule3, memberLimit, rule7, rule8, rule9, rule10, rule11, rule12, rule13, rule14, rule15;
    };
    for (const Rules& r : std::vector<Rules>{{0, 0, 9, 0, 0, 0, 4, 0, 0, 2, 2, 2},
                                             {1, 3, 5, 1, 10, 1, 8, 4, 9, 1, 0, 1},
                                             {0, 9, 9, 4, 5, 0, 0, 2, 3, 3, 3, 3},
                                             {1, 2, 2, 3, 1, 1, 6, 1, 10, 2, 1, 2}}) {
        NetRoomSetting s;
        s.rule1 = r.rule1, s.rule3 = r.rule3, s.memberLimit = r.memberLimit, s.rule7 = r.rule7, s.rule8 = r.rule8;
        s.rule9 = r.rule9, s.rule10 = r.rule10, s.rule11 = r.rule11, s.rule12 = r.rule12, s.rule13 = r.rule13;
        s.rule14 = r.rule14, s.rule15 = r.rule15;
        NetSettingListWindow list;
        list.OpenWith(s, 1116);
        NetRoomSetting out;
        NetRoomSearchCond entry;
        NetRoomSettingChange_Build(&list, s, NetRoomSearchCond(), &out, &entry);
        const Rules back{out.rule1,  out.rule3,  out.memberLimit, out.rule7,  out.rule8,  out.rule9,
                         out.rule10, out.rule11, out.rule12,      out.rule13, out.rule14, out.rule15};
        EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0)
            << "rounds " << r.rule7 << " -> " << out.rule7 << ", round time " << r.rule8 << " -> " << out.rule8;
    }
}

TEST(RoomSettingList, TheLowerBoundNeverPassesTheUpperAndTheCloseRequestEndsWithoutAResult) {
    MenuPads pads;
    NetRoomSetting s;
    s.rule3 = 5;
    s.memberLimit = 3;
    s.option1 = 1;
    s.rule12 = 10;
    NetSettingListWindow list;
    list.OpenWith(s, 1116);
    EXPECT_EQ(list.Item(2), 3) << "row 2 lowered to row 3";
    pads.Set({});
    list.Update();
    EXPECT_EQ(list.Item(7), 9) << "hidden word A holds row 7 at 9";
    for (int32_t i = 0; i < 200 && list.state == kSettingListOpening; ++i) list.Update();
    ASSERT_EQ(list.state, kSettingListInput);
    list.RequestClose();
    int32_t answer = 0;
    for (int32_t i = 0; i < 200 && answer == 0; ++i) answer = list.Update();
    EXPECT_EQ(list.state, kSettingListClosed);
    EXPECT_EQ(list.result, kSettingListNone);
}

TEST(StartTrainingWait, TheOwnersMessagesGoOutInOrderAndACancelInTheQuestionEndsIt) {
    TestRoom room;
    const NetRoomMenuRoom services = room.Services();
    CPlayerMatchStartTrainingWait wait(services);
    wait.Start(kTrainingLeave);
    EXPECT_TRUE(wait.Update());
    EXPECT_TRUE(wait.Update());
    EXPECT_EQ(room.kinds, (std::vector<uint16_t>{5, kMsgTrainingLeave}));
    EXPECT_TRUE(room.sent);
    room.answered = true;
    EXPECT_FALSE(wait.Update());
    EXPECT_TRUE(wait.succeeded);
    // A second start while the sent flag stands waits in state 1.
    wait.Start(kTrainingAsk);
    wait.Update();
    EXPECT_EQ(wait.state, kTrainingWaitStart);
    room.sent = false;
    wait.Update();
    EXPECT_EQ(wait.state, kTrainingWaitConfirm);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kTrainingRowConfirm);
    wait.Cancel();
    EXPECT_FALSE(wait.Update());
    EXPECT_FALSE(wait.succeeded);
    EXPECT_FALSE(NetCommonDlg_IsOpen());
}

}  // namespace
