// A casual or rank match room's next match, started outside the online
// scene over fake session services: the room pairs its two players again
// without its panel or its room list, each from the side it took; the
// pairing's answers end it with the battle or with the message, and giving
// up the wait ends it as a left panel without opening the panel. A visit
// taken up from training straight into its pairing trains again (the
// rematch) when that pairing does not go ahead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/dialog/net_common_dialog.h"
#include "net/net_manager.h"
#include "online/matching/matching_dialog.h"
#include "online/rooms/room_entry_process.h"
#include "online/screens/boards/board_windows.h"
#include "scene/scene_resource_thread.h"
#include "shell/scene_state.h"
#include "support/menu_pads.h"

namespace room_next_match {

struct FakeRoom {
    NetRoomConnectPoll connect;
    int32_t busyFrames = 2;
    bool cancel = false;
    int32_t peerAnswer = kNetRoomAnswerNone;
    std::vector<std::string> calls;
};
FakeRoom g_room;

// Every session step answers from the fake room; the panel's and the
// list's steps are never asked for.
NetRoomProcessServices FakeServices() {
    NetRoomProcessServices services;
    services.beginHosting = [] { g_room.calls.push_back("host"); };
    services.beginJoin = [](int32_t) { g_room.calls.push_back("join"); };
    services.beginConnect = [](int32_t side) { g_room.calls.push_back("connect " + std::to_string(side)); };
    services.pollConnect = [] { return g_room.connect; };
    services.resetSession = [] { g_room.calls.push_back("reset"); };
    services.sessionIdle = [] {
        if (g_room.busyFrames == 0) return true;
        --g_room.busyFrames;
        return false;
    };
    services.cancelPressed = [] { return g_room.cancel; };
    services.sendAnswer = [](int32_t answer) { g_room.calls.push_back("told " + std::to_string(answer)); };
    services.peerAnswer = [] { return g_room.peerAnswer; };
    return services;
}

class RoomNextMatch : public ::testing::Test {
protected:
    void SetUp() override {
        g_SceneState.scene = kSceneWinDemo;
        NetQuickFadeWindow_ClaimManager();
        NetCommonDlg_CloseAndReset();
        g_room = FakeRoom();
        entry.room.SetServices(FakeServices());
        // A fresh visit's music load ends at its first poll, as in a
        // pinned-seed run.
        SceneResourceThread_SetWaitOnPoll(true);
    }
    void TearDown() override {
        entry.Reset();
        SceneResourceThread_SetWaitOnPoll(false);
        NetMatchingDialog_Reset();
        NetCommonDlg_CloseAndReset();
        NetQuickFadeWindow_ReleaseManager();
        g_SceneState.scene = 0;
    }
    void Frame(std::initializer_list<int32_t> pressed = {}) {
        pads.Set(pressed);
        entry.Update();
    }
    // Frames while the entry runs and `more` holds (at most 300).
    template <typename More>
    void While(More more) {
        for (int32_t frame = 0; frame < 300 && entry.state != kNetEntryFinished && more(); ++frame) {
            if (entry.room.state == kNetRoomProcEndMessage && NetCommonDlg_IsShown()) NetCommonDlg_RequestClose();
            Frame();
        }
    }

    NetRoomEntryProcess entry;
    MenuPads pads;
};

TEST_F(RoomNextMatch, EachSideWaitsInTheRoomAgainAndTheAnswersEndIt) {
    const struct {
        const char* what;
        int32_t side;
        int32_t peerAnswer;
        int32_t result;
        int32_t row;  // the ending's message, 0 none
    } cases[] = {
        {"the owner, both accept", 0, kNetRoomAnswerAccepted, kNetEntryResultBattle, 0},
        {"the other player, both accept", 1, kNetRoomAnswerAccepted, kNetEntryResultBattle, 0},
        {"the opponent declines", 0, kNetRoomAnswerDeclined, kNetEntryResultAfterMessage, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Its messages stand on the layer it is given (over the match).
        constexpr int32_t kMessageLayer = 1034;
        entry.StartForNextMatch(c.side, kNetRoomMatchRank, kMessageLayer);
        EXPECT_EQ(entry.result, kNetEntryResultRunning);
        EXPECT_TRUE(entry.IsRanked()) << "the visit's kind is kept";
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowLooking) << "the wait's message shows at once";
        ASSERT_NE(NetCommonDlg_Scene(), nullptr);
        EXPECT_EQ(NetCommonDlg_Scene()->layer, kMessageLayer);
        // The room waits again once the session has settled.
        While([&] { return entry.room.state != kNetRoomProcConnecting; });
        ASSERT_EQ(entry.room.state, kNetRoomProcConnecting);
        EXPECT_EQ(g_room.calls, std::vector<std::string>{"connect " + std::to_string(c.side)})
            << "neither a new room nor the room list";
        // Connected: the pairing's matching dialog; this player accepts.
        g_room.connect.phase = kNetInMatch;
        const NetMatchingDialog& dialog = g_NetMatchingDialog;
        While([&] { return dialog.state != kNetMatchingChoosing || dialog.confirm.state != 2; });
        ASSERT_EQ(dialog.state, kNetMatchingChoosing);
        EXPECT_EQ(dialog.localSide, c.side);
        Frame({pads.Decide()});
        g_room.peerAnswer = c.peerAnswer;
        if (c.row) {
            While([&] { return entry.room.state != kNetRoomProcEndMessage; });
            EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row);
            ASSERT_NE(NetCommonDlg_Scene(), nullptr);
            EXPECT_EQ(NetCommonDlg_Scene()->layer, kMessageLayer) << "the ending's message too";
        }
        While([] { return true; });
        EXPECT_EQ(entry.state, kNetEntryFinished);
        EXPECT_EQ(entry.result, c.result);
        EXPECT_EQ(entry.room.panel.host.panel.state, 0) << "the panel never opened";
        TearDown();
    }
}

// The player gives up the wait: the room is left, and the visit ends as a
// left panel at once, without the panel (it has nothing to go back to
// outside the online menus).
TEST_F(RoomNextMatch, GivingUpTheWaitLeavesTheRoomAndEndsWithoutThePanel) {
    entry.StartForNextMatch(0, kNetRoomMatchCasual);
    While([&] { return entry.room.state != kNetRoomProcConnecting; });
    ASSERT_EQ(entry.room.state, kNetRoomProcConnecting);
    EXPECT_FALSE(entry.IsRanked());
    g_room.cancel = true;
    Frame();
    g_room.cancel = false;
    EXPECT_EQ(g_room.calls.back(), "reset") << "the room is left";
    While([] { return true; });
    EXPECT_EQ(entry.state, kNetEntryFinished);
    EXPECT_EQ(entry.result, kNetEntryResultPanelLeft);
    EXPECT_FALSE(NetCommonDlg_IsOpen()) << "the leaving message does not stay over the winner demo";
    EXPECT_EQ(entry.room.panel.host.panel.state, 0) << "the panel never opened";
}

// Back from training connected to a room's owner, the visit pairs at once:
// both accepting lets the battle go ahead; a pairing that does not go ahead
// (the opponent declines, or is lost) ends after its message as the
// rematch, where any other visit ends after its message.
TEST_F(RoomNextMatch, APairingTakenUpFromTrainingThatFailsEndsAsTheRematch) {
    const NetRoomConnectPoll connected{kNetInMatch, 0, 0}, lost{0, 0, -1};
    const struct {
        const char* what;
        int32_t peerAnswer;
        NetRoomConnectPoll connect;
        int32_t result;
    } cases[] = {
        {"both accept", kNetRoomAnswerAccepted, connected, kNetEntryResultBattle},
        {"the opponent declines", kNetRoomAnswerDeclined, connected, kNetEntryResultRematch},
        {"the opponent is lost", kNetRoomAnswerNone, lost, kNetEntryResultRematch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        g_room.connect = connected;
        entry.StartForKind(1, nullptr, nullptr);
        entry.ResumeFromTraining();
        const NetMatchingDialog& dialog = g_NetMatchingDialog;
        While([&] { return dialog.state != kNetMatchingChoosing || dialog.confirm.state != 2; });
        ASSERT_EQ(dialog.state, kNetMatchingChoosing);
        Frame({pads.Decide()});
        g_room.peerAnswer = c.peerAnswer;
        g_room.connect = c.connect;
        While([] { return true; });
        EXPECT_EQ(entry.state, kNetEntryFinished);
        EXPECT_EQ(entry.result, c.result);
        // Neither a new room nor a join: the room was joined during training.
        for (const std::string& call : g_room.calls) EXPECT_TRUE(call == "reset" || call.rfind("told ", 0) == 0) << call;
        TearDown();
    }
}

}  // namespace room_next_match
