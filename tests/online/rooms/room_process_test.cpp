// A visit to a casual or rank match room (the rooms the rank setting panel
// hosts or lists, not the player-match rooms) over fake session services,
// scripted search results and line measurements and scripted menu pads, and
// the room entry process around it: the panel's ways out, the hosting and
// the wait for an opponent, every connect step outcome with its message row
// and result, the matching dialog once connected (both accept, either
// declines, the opponent is lost), the cancel that leaves the room and
// opens the panel again, a network lost while the panel shows; the room
// list of the joining side:
// no room yet, a room picked and joined, every refusal with its row, a
// failed join, the list's button that hosts a room instead and the list's
// menu; the panel's item that hosts, lists or trains.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "boot/global_resources.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_manager.h"
#include "net/net_online_data.h"
#include "net/rooms/room_setting.h"
#include "online/matching/fade_item.h"
#include "online/res/music_choice.h"
#include "online/res/music_list.h"
#include "online/res/status_caption.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/session_steps.h"
#include "online/screens/boards/board_windows.h"
#include "online/ui/net_header_anim.h"
#include "replay/save/net_save_block.h"
#include "scene/scene_resource_thread.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sync_rand.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"
#include "scripted_managers.h"

namespace {

// The session as the fakes play it: the operation answers after a few
// frames, the connect step reports what the case says.
struct FakeSession {
    int32_t operationFrames = 3;
    int32_t operationStatus = kNetRoomOpDone;
    NetRoomConnectPoll connect;
    int32_t busyFrames = 0;
    bool cancel = false;
    bool alternative = false;
    bool menu = false;
    bool training = false;
    int32_t network = 0;
    int32_t searchFrames = 2;
    int32_t searchStatus = kNetRoomOpDone;
    NetOnlineData own;
    int32_t published = -1;
    std::vector<std::string> calls;
    std::vector<int32_t> cues;
    // The pairing: the opponent's answer, and the answers told to it.
    int32_t peerAnswer = kNetRoomAnswerNone;
    std::vector<int32_t> told;
};
FakeSession g_session;

// Each measurement answers at once with the value set for its owner (none:
// it fails).
class FixedLineMeasure final : public NetLineMeasure {
public:
    void Start(uint64_t owner) override { current = owner; }
    bool Running() override { return false; }
    bool Result(int32_t* value) override {
        const auto found = values.find(current);
        if (found == values.end()) return false;
        *value = found->second;
        return true;
    }
    std::map<uint64_t, int32_t> values;
    uint64_t current = 0;
};

ScriptedManagers* g_managers = nullptr;

NetRoomListServices FakeListServices() {
    NetRoomListServices services;
    services.beginSearch = [] {
        g_session.calls.push_back("search");
        g_session.searchFrames = 2;
    };
    services.stepSearch = [] {
        if (g_session.searchFrames > 0) {
            --g_session.searchFrames;
            return int32_t(kNetRoomOpRunning);
        }
        return g_session.searchStatus;
    };
    services.rules = [](int32_t index) {
        const GameSessionRecord& room = g_managers->rooms[size_t(index)];
        return NetRoomJoinRules_Decode(room.customData1.data(), room.customData1Size);
    };
    services.owner = [](int32_t index) { return g_managers->rooms[size_t(index)].owner; };
    services.ownRecord = [] { return g_session.own; };
    services.ownAccount = [] { return g_managers->ownId; };
    services.cancelPressed = [] { return g_session.cancel; };
    services.alternativePressed = [] { return g_session.alternative; };
    services.menuPressed = [] { return g_session.menu; };
    services.trainingPressed = [] { return g_session.training; };
    services.cue = [](int32_t cue) { g_session.cues.push_back(cue); };
    return services;
}

NetRoomProcessServices FakeServices() {
    NetRoomProcessServices services;
    services.publishSettings = [](int32_t limit) { g_session.published = limit; };
    services.beginJoin = [](int32_t index) { g_session.calls.push_back("join " + std::to_string(index)); };
    services.list = FakeListServices();
    services.beginHosting = [] { g_session.calls.push_back("host"); };
    services.stepOperation = [] {
        if (g_session.operationFrames > 0) {
            --g_session.operationFrames;
            return int32_t(kNetRoomOpRunning);
        }
        return g_session.operationStatus;
    };
    services.beginConnect = [](int32_t side) { g_session.calls.push_back("connect " + std::to_string(side)); };
    services.pollConnect = [] { return g_session.connect; };
    services.resetSession = [] {
        g_session.calls.push_back("reset");
        g_session.busyFrames = 2;
    };
    services.sessionIdle = [] {
        if (g_session.busyFrames == 0) return true;
        --g_session.busyFrames;
        return false;
    };
    services.cancelPressed = [] { return g_session.cancel; };
    services.trainingPressed = [] { return g_session.training; };
    services.cue = [](int32_t cue) { g_session.cues.push_back(cue); };
    services.player = [](int32_t side) {
        NetMatchingPlayer player;
        player.accountId = uint64_t(side + 1);
        return player;
    };
    services.sendAnswer = [](int32_t answer) { g_session.told.push_back(answer); };
    services.peerAnswer = [] { return g_session.peerAnswer; };
    return services;
}

class CasualRoomVisit : public ::testing::Test {
protected:
    void SetUp() override {
        g_SceneState.scene = kSceneOnlineMenu;
        NetSaveData_Reset();
        NetQuickFadeWindow_ClaimManager();
        NetHeaderAnim::Instance().state = 0;
        NetCommonDlg_CloseAndReset();
        g_session = FakeSession();
        g_managers = &managers;
        managers.searchCode = 1;
        managers.rooms.clear();
        measure.values.clear();
        entry.room.SetServices(FakeServices());
        entry.networkState = [] { return g_session.network; };
        // The visit's music load ends at its first poll, as in a pinned-seed
        // run, so the visit opens on the same frame every time.
        SceneResourceThread_SetWaitOnPoll(true);
    }
    void TearDown() override {
        entry.Reset();
        SceneResourceThread_SetWaitOnPoll(false);
        g_NetBgmList = NetBgmList{};
        g_NetMenuBgm = NetMenuBgmState{};
        NetMatchingDialog_Reset();
        NetCommonDlg_CloseAndReset();
        NetQuickFadeWindow_ReleaseManager();
        NetSaveData_Reset();
        g_SceneState.scene = 0;
    }
    void Frame(std::initializer_list<int32_t> pressed = {}) {
        pads.Set(pressed);
        entry.Update();
    }
    // Frames until the panel takes input.
    void UntilPanelInput() {
        for (int32_t frame = 0; frame < 150 && entry.room.panel.host.panel.state != 4; ++frame) Frame();
        ASSERT_EQ(entry.room.state, kNetRoomProcPanel);
        ASSERT_EQ(entry.room.panel.host.panel.state, 4);
    }
    // The panel started, frames until the room waits for an opponent.
    void UntilWaiting() {
        UntilPanelInput();
        Frame({kNetRoomPanelStartButton});
        for (int32_t frame = 0; frame < 150 && entry.room.state != kNetRoomProcConnecting; ++frame) Frame();
        ASSERT_EQ(entry.room.state, kNetRoomProcConnecting);
    }
    // Frames until the entry has finished; its result.
    int32_t UntilFinished() {
        for (int32_t frame = 0; frame < 300 && entry.state != kNetEntryFinished; ++frame) {
            // Messages are answered as a player would.
            if (entry.room.state == kNetRoomProcEndMessage && NetCommonDlg_IsShown()) NetCommonDlg_RequestClose();
            Frame();
        }
        EXPECT_FALSE(entry.Update());
        return entry.state == kNetEntryFinished ? entry.result : -1;
    }
    // Connected: frames until the matching dialog offers its choice.
    void UntilMatchingChoice() {
        g_session.connect.phase = kNetInMatch;
        const NetMatchingDialog& d = g_NetMatchingDialog;
        for (int32_t frame = 0; frame < 300 && (d.state != kNetMatchingChoosing || d.confirm.state != 2); ++frame)
            Frame();
        ASSERT_EQ(d.state, kNetMatchingChoosing);
        ASSERT_EQ(d.confirm.state, 2) << "the choice takes input";
        EXPECT_EQ(entry.room.state, kNetRoomProcConnecting);
    }

    ScriptedManagers managers;
    FixedLineMeasure measure;
    NetRoomEntryProcess entry{measure};
    MenuPads pads;
    MenuCueRecorder cues;
};

bool SameGenerator(const SyncRand& a, const SyncRand& b) {
    return a.index == b.index && a.drawCount == b.drawCount &&
           std::equal(std::begin(a.table), std::end(a.table), std::begin(b.table));
}

// A fresh visit loads its music first: it waits while the loader's thread
// runs (held here at the music player's lock), is still the loader's in the
// frame the load ends, then clears the loader, puts the now-loading cover
// back on the menus' layer and opens the panel after the now-loading step.
TEST_F(CasualRoomVisit, AFreshVisitWaitsForItsMusicThenOpensThePanel) {
    SceneResourceThread_SetWaitOnPoll(false);
    {
        std::lock_guard hold(Bgm_Lock());
        entry.StartForKind(0, nullptr, nullptr);
        for (int32_t frame = 0; frame < 5; ++frame) {
            Frame();
            ASSERT_EQ(entry.room.state, kNetRoomProcMusic);
        }
        EXPECT_EQ(entry.room.music.state, kNetBgmLoaderLoading);
    }
    SceneResourceThread_Join(&entry.room.music.thread);
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcMusic);
    EXPECT_EQ(entry.room.music.state, kNetBgmLoaderFinished);
    EXPECT_EQ(g_NetSaveData.onlineMenuBgmSet, 1) << "the first visit's theme marks the setting";
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcLoading);
    EXPECT_EQ(entry.room.music.state, kNetBgmLoaderIdle);
    EXPECT_EQ(g_NowLoading.layer, kNetStatusAnimeLayer);
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel);
    EXPECT_TRUE(g_session.calls.empty());
}

// With the player's setting at random the piece is drawn with the visit's
// own generator, seeded at every reset: neither the music list's generator
// nor the battle's moves.
TEST_F(CasualRoomVisit, TheVisitsRandomPieceIsDrawnWithItsOwnGenerator) {
    g_NetBgmList.entries = {{kNetBgmTheme, "theme"}, {kNetBgmRandom, "random"}, {kNetBgmSilence, "silence"},
                            {5, "five"}, {1, "one"}};
    SyncRand_Seed(g_NetBgmList.random, 7);
    const SyncRand listBefore = g_NetBgmList.random;
    const SyncRand battleBefore = SyncRand_Global();
    g_NetSaveData.onlineMenuBgmSet = 1;
    g_NetSaveData.onlineMenuBgm = NetMusic_SwapForm(kNetBgmRandom);
    entry.StartForKind(1, nullptr, nullptr);
    SyncRand expected = entry.room.random;
    EXPECT_EQ(expected.drawCount, 0) << "seeded afresh by the start's reset";
    NetBgmList_DrawPiece(expected);
    Frame();
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcLoading);
    EXPECT_EQ(g_NetMenuBgm.choice, kNetBgmRandom);
    EXPECT_TRUE(g_NetMenuBgm.randomChosen);
    EXPECT_TRUE(SameGenerator(entry.room.random, expected)) << "the draw moved the visit's generator";
    EXPECT_TRUE(SameGenerator(g_NetBgmList.random, listBefore)) << "the list's stays";
    EXPECT_TRUE(SameGenerator(SyncRand_Global(), battleBefore)) << "the battle's stays";
    entry.Reset();
    EXPECT_EQ(entry.room.random.drawCount, 0) << "a reset seeds it again";
}

TEST_F(CasualRoomVisit, TheHostsPanelStartMakesTheRoomAndItWaitsForAnOpponent) {
    entry.StartForKind(0, nullptr, nullptr);
    EXPECT_EQ(entry.room.side, 0);
    EXPECT_EQ(entry.result, kNetEntryResultRunning);
    UntilWaiting();
    EXPECT_EQ(g_session.calls, (std::vector<std::string>{"host", "connect 0"}));
    EXPECT_EQ(g_session.published, 0) << "the room asks any line of its players";
    EXPECT_EQ(entry.room.connection.state, kNetConnectWaiting);
    // While the connect step runs, the room waits.
    for (int32_t frame = 0; frame < 100; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcConnecting);
    EXPECT_EQ(entry.state, kNetEntryRunning);
    // The opponent connected: the matching dialog; both accept and the
    // battle goes ahead, without a message.
    UntilMatchingChoice();
    EXPECT_EQ(g_NetMatchingDialog.localSide, 0);
    Frame({pads.Decide()});
    g_session.peerAnswer = kNetRoomAnswerAccepted;
    EXPECT_EQ(UntilFinished(), kNetEntryResultBattle);
    EXPECT_EQ(g_session.told, std::vector<int32_t>{kNetRoomAnswerAccepted});
    EXPECT_EQ(entry.room.endKind, kNetRoomEndBattle);
    EXPECT_FALSE(entry.HasEndReason());
    EXPECT_EQ(g_NetMatchingDialog.state, kNetMatchingIdle) << "the dialog let go of";
}

// The matching dialog once connected: each way it ends the visit, with the
// answers told to the opponent.
TEST_F(CasualRoomVisit, TheMatchingDialogsAnswersEndTheVisit) {
    const struct {
        const char* what;
        bool declines;          // this player picks the second choice
        int32_t peerAnswer;     // what the opponent answers
        int32_t lostSubResult;  // the connect step ends with it (0: it goes on)
        std::vector<int32_t> told;
        int32_t row;  // 0: the battle goes ahead
    } cases[] = {
        {"both accept", false, kNetRoomAnswerAccepted, 0, {kNetRoomAnswerAccepted}, 0},
        {"the opponent declines", false, kNetRoomAnswerDeclined, 0, {kNetRoomAnswerAccepted}, 19},
        {"this player declines", true, kNetRoomAnswerNone, 0, {kNetRoomAnswerDeclined}, 19},
        {"the opponent is lost", false, kNetRoomAnswerNone, 6, {kNetRoomAnswerAccepted}, 21},
        {"both accept and the opponent goes on first", false, kNetRoomAnswerAccepted, 6, {kNetRoomAnswerAccepted}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        entry.StartForKind(0, nullptr, nullptr);
        UntilWaiting();
        UntilMatchingChoice();
        if (c.declines) {
            pads.Set({}, 2);
            entry.Update();
            Frame();
        }
        Frame({pads.Decide()});
        for (int32_t frame = 0; frame < 20; ++frame) Frame();
        if (!c.declines) EXPECT_EQ(entry.room.state, kNetRoomProcConnecting) << "an accept waits for the opponent";
        g_session.peerAnswer = c.peerAnswer;
        if (c.lostSubResult) g_session.connect = {kNetEnded, c.lostSubResult, 0};
        for (int32_t frame = 0; frame < 60 && entry.room.state == kNetRoomProcConnecting; ++frame) Frame();
        EXPECT_EQ(g_session.told, c.told);
        if (c.row == 0) {
            EXPECT_EQ(UntilFinished(), kNetEntryResultBattle);
        } else {
            ASSERT_EQ(entry.room.state, kNetRoomProcEndMessage);
            EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row);
            EXPECT_EQ(UntilFinished(), kNetEntryResultAfterMessage);
        }
        TearDown();
    }
}

// The frame the connect step has the players connected opens the pairing:
// the dialog opened and stepped once, the pairing's cues unless the player
// waited in training (its notice played them), and the opponent as the
// partner; the accept makes it the room's partner.
TEST_F(CasualRoomVisit, TheConnectedFrameOpensThePairingWithItsCuesAndItsPartner) {
    for (const bool trainingWait : {false, true}) {
        SCOPED_TRACE(trainingWait ? "waiting in training" : "waiting in the room");
        SetUp();
        g_NetOnlineLocal.partnerId = 0;
        g_NetRoomInfo.Reset();
        NetRoomProcessServices services = FakeServices();
        services.trainingWait = [trainingWait] { return trainingWait; };
        entry.room.SetServices(services);
        entry.StartForKind(0, nullptr, nullptr);
        UntilWaiting();
        g_session.cues.clear();
        g_session.connect.phase = kNetInMatch;
        Frame();
        EXPECT_TRUE(entry.room.PairingOpen());
        EXPECT_EQ(g_NetMatchingDialog.state, kNetMatchingStartBoth);
        const std::vector<int32_t> paired = {153, 275};
        EXPECT_EQ(g_session.cues, trainingWait ? std::vector<int32_t>() : paired);
        EXPECT_EQ(g_NetOnlineLocal.partnerId, 2u) << "side 1's account";
        UntilMatchingChoice();
        EXPECT_FALSE(g_NetRoomInfo.partner.valid) << "not before the accept";
        Frame({pads.Decide()});
        for (int32_t frame = 0; frame < 20; ++frame) Frame();
        ASSERT_EQ(g_session.told, std::vector<int32_t>{kNetRoomAnswerAccepted});
        EXPECT_TRUE(g_NetRoomInfo.partner.valid);
        EXPECT_EQ(g_NetRoomInfo.partner.account_id, 2u);
        EXPECT_STREQ(g_NetRoomInfo.partner.text, "2");
        TearDown();
    }
}

// How each end of the connect step ends the host's visit: its message row
// and the entry's result.
struct ConnectCase {
    const char* name;
    int32_t phase;
    int32_t subResult;
    int32_t errorCode;
    int32_t row;     // -1: no message
    int32_t result;
};

TEST_F(CasualRoomVisit, EachFailedConnectionEndsWithItsRowAndResult) {
    const ConnectCase cases[] = {
        {"no match record", kNetEnded, 2, 0, 188, kNetEntryResultAfterMessage},
        {"the room vanished", kNetEnded, 3, 0, 189, kNetEntryResultAfterMessage},
        {"declined", kNetEnded, 4, 0, 19, kNetEntryResultAfterMessage},
        {"the set-up timed out", kNetEnded, 5, 0, 20, kNetEntryResultAfterMessage},
        {"the join timed out", kNetEnded, 6, 0, 21, kNetEntryResultAfterMessage},
        {"the lobby refused: timed out", kNetFailed, 0, kNetErrLobbyRefused, 193, kNetEntryResultAfterMessage},
        {"the service failed", kNetFailed, 0, kNetErrLobbyService, 187, kNetEntryResultAfterMessage},
        {"the host's join wait ran out", kNetFailed, 0, kNetErrJoinTimeout, 187, kNetEntryResultAfterMessage},
    };
    for (const ConnectCase& c : cases) {
        SetUp();
        entry.StartForKind(0, nullptr, nullptr);
        UntilWaiting();
        g_session.connect = {c.phase, c.subResult, c.errorCode};
        Frame();
        Frame();
        EXPECT_EQ(entry.room.state, kNetRoomProcEndMessage) << c.name;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row) << c.name;
        EXPECT_EQ(entry.GetEndDialogRow(), c.row) << c.name;
        EXPECT_EQ(g_session.calls.back(), "reset") << c.name << ": the session is let go of";
        EXPECT_EQ(UntilFinished(), c.result) << c.name;
        EXPECT_EQ(entry.room.endKind, kNetRoomEndAfterMessage) << c.name;
    }
}

TEST_F(CasualRoomVisit, TheSetupTimeoutsMessageComesWithTheBackCue) {
    entry.StartForKind(0, nullptr, nullptr);
    UntilWaiting();
    g_session.connect = {kNetEnded, 5, 0};
    Frame();
    Frame();
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowSetupTimeout);
    EXPECT_EQ(g_session.cues, std::vector<int32_t>{kNetRoomCueBack});
}

TEST_F(CasualRoomVisit, NobodyCameAndTheRoomWaitsAgain) {
    entry.StartForKind(0, nullptr, nullptr);
    UntilWaiting();
    g_session.connect = {kNetEnded, 0, 0};
    Frame();
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcAfterAttempt);
    g_session.connect = NetRoomConnectPoll();
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcConnecting);
    EXPECT_EQ(g_session.calls, (std::vector<std::string>{"host", "connect 0", "connect 0"}));
}

// The host's training button while its room waits (in the connect step,
// or after nobody came): the visit ends with the host's training wait
// (result 4), the room kept and no message; back from training connected,
// the pairing opens on the host's side.
TEST_F(CasualRoomVisit, AHostTrainsWhileItsRoomWaitsAndPairsAsTheHostOnceBack) {
    for (const bool afterNobody : {false, true}) {
        SCOPED_TRACE(afterNobody ? "after nobody came" : "in the connect step");
        SetUp();
        entry.StartForKind(0, nullptr, nullptr);
        UntilWaiting();
        if (afterNobody) {
            g_session.connect = {kNetEnded, 0, 0};
            Frame();
            Frame();
            ASSERT_EQ(entry.room.state, kNetRoomProcAfterAttempt);
            g_session.busyFrames = 5;
        }
        g_session.training = true;
        Frame();
        g_session.training = false;
        EXPECT_EQ(UntilFinished(), 4);
        EXPECT_EQ(entry.room.endKind, kNetRoomEndTraining);
        EXPECT_EQ(entry.room.endSubKind, 1);
        EXPECT_EQ(NetRoomVisit_TrainingSide(), 0);
        EXPECT_FALSE(entry.HasEndReason());
        EXPECT_EQ(g_session.calls, (std::vector<std::string>{"host", "connect 0"})) << "the room is kept";
        EXPECT_EQ(g_session.cues, std::vector<int32_t>{kNetRoomCueTraining});
    }

    entry.StartForKind(1, nullptr, nullptr);
    entry.room.ResumeFromTraining();
    EXPECT_EQ(entry.room.side, 0);
    EXPECT_EQ(entry.room.mode, kNetRoomModeHost);
    UntilMatchingChoice();
    EXPECT_EQ(g_NetMatchingDialog.localSide, 0);
    Frame({pads.Decide()});
    g_session.peerAnswer = kNetRoomAnswerAccepted;
    EXPECT_EQ(UntilFinished(), kNetEntryResultBattle);
}

TEST_F(CasualRoomVisit, AHostsCancelLeavesTheRoomAndOpensThePanelAgain) {
    entry.StartForKind(0, nullptr, nullptr);
    UntilWaiting();
    g_session.cancel = true;
    Frame();
    g_session.cancel = false;
    EXPECT_EQ(g_session.cues, std::vector<int32_t>{kNetRoomCueBack});
    EXPECT_EQ(entry.room.state, kNetRoomProcLeaving);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowLeaving);
    EXPECT_EQ(g_session.calls.back(), "reset");
    // Once the session is idle, the panel again; the entry runs on.
    for (int32_t frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel);
    EXPECT_EQ(entry.state, kNetEntryRunning);
    UntilPanelInput();
    // Left by its second exit, the visit ends quietly.
    Frame({pads.Cancel()});
    EXPECT_EQ(UntilFinished(), kNetEntryResultPanelLeft);
    EXPECT_FALSE(entry.HasEndReason());
}

// The connection caption of the room's wait: it shows the connection's
// message with the wait, hides the old line and shows the new one when the
// message changes, ends when the room is left, comes again with the next
// wait and hides while the two players are paired.
TEST_F(CasualRoomVisit, TheConnectionCaptionFollowsTheRoomsWait) {
    int32_t message = 15;
    NetRoomProcessServices services = FakeServices();
    services.connectionMessage = [&message] { return message; };
    entry.room.SetServices(services);
    const NetStatusCaption& status = entry.room.StatusCaption();
    std::vector<int32_t> states;
    const auto until = [&](int32_t state, int32_t id) {
        for (int32_t frame = 0; frame < 200 && !(status.state == state && (id == 0 || status.caption.messageId == id));
             ++frame) {
            Frame();
            if (states.empty() || states.back() != status.state) states.push_back(status.state);
        }
        return status.state == state;
    };
    entry.StartForKind(0, nullptr, nullptr);
    UntilPanelInput();
    EXPECT_EQ(status.state, kStatusCaptionCleared) << "nothing before the wait";
    Frame({kNetRoomPanelStartButton});
    ASSERT_TRUE(until(kStatusCaptionConnection, 15));

    message = 27;
    states.clear();
    ASSERT_TRUE(until(kStatusCaptionConnection, 27));
    EXPECT_EQ(states, (std::vector<int32_t>{kStatusCaptionHiding, kStatusCaptionHidden, kStatusCaptionAppearing,
                                            kStatusCaptionConnection}));

    g_session.cancel = true;
    Frame();
    g_session.cancel = false;
    ASSERT_EQ(entry.room.state, kNetRoomProcLeaving);
    EXPECT_TRUE(until(kStatusCaptionEnded, 0)) << "the wait is over";

    UntilPanelInput();
    Frame({kNetRoomPanelStartButton});
    ASSERT_TRUE(until(kStatusCaptionConnection, 27)) << "the next wait shows it again";
    UntilMatchingChoice();
    EXPECT_TRUE(until(kStatusCaptionHidden, 0)) << "the matching dialog takes the screen";
}

TEST_F(CasualRoomVisit, AFailedHostingEndsWithTheHostsMessage) {
    g_session.operationStatus = kNetRoomOpFailed;
    entry.StartForKind(0, nullptr, nullptr);
    UntilPanelInput();
    Frame({kNetRoomPanelStartButton});
    for (int32_t frame = 0; frame < 150 && entry.room.state != kNetRoomProcEndMessage; ++frame) Frame();
    EXPECT_EQ(entry.room.endReason, kNetRoomEndOperation);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 187);
    EXPECT_EQ(UntilFinished(), kNetEntryResultAfterMessage);
}

// The network test comes before the visit's frame, in the order 8, 9, 10;
// the panel is aborted and closes before the entry finishes.
TEST_F(CasualRoomVisit, ALostNetworkAbortsThePanelAndGivesItsResult) {
    const struct {
        int32_t network;
        int32_t result;
    } cases[] = {{3, 8}, {1, 9}, {2, 10}};
    for (const auto& c : cases) {
        SetUp();
        entry.StartForKind(0, nullptr, nullptr);
        UntilPanelInput();
        g_session.network = c.network;
        Frame();
        EXPECT_EQ(entry.state, kNetEntryWindingDown) << c.network;
        EXPECT_EQ(entry.room.closeRequests[0], 1);
        EXPECT_EQ(UntilFinished(), c.result) << c.network;
        EXPECT_TRUE(entry.room.PanelIdle()) << "the panel closed first";
    }
}

TEST_F(CasualRoomVisit, ALostNetworkOnTheFirstFrameEndsBeforeTheVisitRuns) {
    entry.StartForKind(0, nullptr, nullptr);
    g_session.network = 3;
    Frame();
    EXPECT_EQ(entry.state, kNetEntryWindingDown);
    EXPECT_EQ(UntilFinished(), 8);
    EXPECT_TRUE(g_session.calls.empty()) << "no room was made";
}

TEST_F(CasualRoomVisit, TheCaptionAndPairPanelComeBackWhenTheVisitEnds) {
    NetCaption* caption = reinterpret_cast<NetCaption*>(0x10);
    NetCharaPairPanel* pairPanel = reinterpret_cast<NetCharaPairPanel*>(0x20);
    int32_t stepped = 0;
    entry.stepShared = [&] { ++stepped; };
    entry.StartForKind(0, caption, pairPanel);
    EXPECT_EQ(entry.Caption(), nullptr) << "the visit holds them";
    UntilPanelInput();
    Frame({pads.Cancel()});
    UntilFinished();
    EXPECT_EQ(entry.Caption(), caption);
    EXPECT_EQ(entry.PairPanel(), pairPanel);
    EXPECT_EQ(entry.room.TakeCaption(), nullptr);
    EXPECT_EQ(stepped, 1);
}

TEST_F(CasualRoomVisit, AnIdleOrFinishedEntryDoesNothing) {
    EXPECT_FALSE(entry.Update());
    EXPECT_EQ(entry.state, kNetEntryIdle);
    entry.StartForKind(0, nullptr, nullptr);
    UntilPanelInput();
    Frame({pads.Cancel()});
    UntilFinished();
    const int32_t result = entry.result;
    EXPECT_FALSE(entry.Update());
    EXPECT_EQ(entry.result, result);
    EXPECT_EQ(entry.state, kNetEntryFinished);
}

TEST_F(CasualRoomVisit, ThePanelsConnectionRowIsTheRoomsConnectionLimit) {
    const int32_t choices[] = {0, 1, 2, 3, 4, 5, -1};
    const int32_t limits[] = {0, 4, 3, 2, 1, 0, 0};
    NetRoomPanel& panel = entry.room.panel.host.panel;
    for (size_t i = 0; i < std::size(choices); ++i) {
        panel.outcome[5] = choices[i];
        EXPECT_EQ(NetRoomPanel_ConnectionLevel(panel), limits[i]) << choices[i];
    }
}

TEST_F(CasualRoomVisit, KindsGiveTheSides) {
    const int32_t kinds[] = {0, 1, 2, -1};
    const int32_t sides[] = {0, 1, -1, -1};
    for (size_t i = 0; i < std::size(kinds); ++i) {
        entry.StartForKind(kinds[i], nullptr, nullptr);
        EXPECT_EQ(entry.room.side, sides[i]) << kinds[i];
        EXPECT_EQ(entry.startKind, kinds[i]);
    }
}

// A found rank-match lobby of owner: its room information with the
// connection limit, the ratio filter (which also asks for this data
// version) and the access rule naming roomId.
GameSessionRecord RankRoom(uint64_t owner, int32_t limit = 0, bool ratio = false, int32_t access = 0,
                           uint64_t roomId = 0) {
    const NetRoomInfo kept = g_NetRoomInfo;
    g_NetRoomInfo.Reset();
    g_NetRoomInfo.connectionLimit = limit;
    g_NetRoomInfo.lobbyFlag = ratio ? 1 : 0;
    g_NetRoomInfo.lobbyWord1 = NetSession_LocalDataVersion();
    g_NetRoomInfo.avoidPreviousOpponent = access;
    g_NetRoomInfo.previousOpponent = roomId;
    g_NetRoomInfo.owner = owner;
    std::vector<uint8_t> bytes;
    NetRoomInfo_Encode(&bytes);
    g_NetRoomInfo = kept;
    GameSessionRecord room;
    room.sessionId = std::to_string(owner);
    room.owner = owner;
    room.maxMembers = 2;
    room.members.push_back({owner, ""});
    std::copy(bytes.begin(), bytes.end(), room.customData1.begin());
    room.customData1Size = uint16_t(bytes.size());
    room.filled = true;
    return room;
}

class CasualRoomList : public CasualRoomVisit {
protected:
    // The joining side's panel started: frames until the list has searched
    // and shows its rooms (or says there are none).
    void UntilListed() {
        entry.StartForKind(1, nullptr, nullptr);
        UntilPanelInput();
        Frame({kNetRoomPanelStartButton});
        for (int32_t frame = 0; frame < 150 && entry.room.state != kNetRoomProcListing; ++frame) Frame();
        ASSERT_EQ(entry.room.state, kNetRoomProcListing);
        for (int32_t frame = 0; frame < 10 && List().state == kNetRoomListFetching; ++frame) Frame();
    }
    // Frames until the list takes input on its rooms.
    void UntilRoomsTakeInput() {
        for (int32_t frame = 0; frame < 120 && List().view.state != kNetListInput; ++frame) Frame();
        ASSERT_EQ(List().state, kNetRoomListShown);
        ASSERT_EQ(List().view.state, kNetListInput);
    }
    // One room of owner, its line measured: frames until the list takes
    // input on it.
    void UntilOneRoomShown(uint64_t owner) {
        managers.rooms = {RankRoom(owner)};
        measure.values[owner] = 100;
        UntilListed();
        UntilRoomsTakeInput();
    }
    NetRoomListProcess& List() { return entry.room.list; }
    // Over the rooms taking input: the menu button opens the list's menu,
    // down moves to the choice, decide takes it.
    void ChooseFromTheMenu(int32_t choice) {
        g_session.menu = true;
        Frame();
        g_session.menu = false;
        const NetListSubMenu& menu = List().view.subMenu;
        ASSERT_TRUE(menu.IsShown()) << "the menu opened";
        for (int32_t frame = 0; frame < 20 && menu.state != kNetSubMenuChoosing; ++frame) Frame();
        ASSERT_EQ(menu.state, kNetSubMenuChoosing);
        const auto at = std::find(menu.choices.begin(), menu.choices.begin() + menu.count, choice);
        ASSERT_NE(at, menu.choices.begin() + menu.count) << "the menu offers choice " << choice;
        // The menus read the pad's plain direction: down newly held.
        PadDirWord& direction = pads.pads.pads[0].dir;
        for (int32_t step = 0; step < menu.count && menu.choices[size_t(menu.row)] != choice; ++step) {
            direction = PadDirWord{2, 2, 0, 0};
            Frame();
        }
        direction = PadDirWord{};
        Frame({pads.Decide()});
    }
};

TEST_F(CasualRoomList, NoRoomYetSaysSoSearchesAgainAndCancelLeavesForThePanel) {
    UntilListed();
    EXPECT_EQ(List().state, kNetRoomListEmpty);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowNoRoom);
    for (int32_t frame = 0; frame < kNetRoomListResearchFrames + 5; ++frame) Frame();
    EXPECT_EQ(std::count(g_session.calls.begin(), g_session.calls.end(), "search"), 2) << "searched again";
    g_session.cancel = true;
    Frame();
    g_session.cancel = false;
    EXPECT_EQ(List().endKind, kNetRoomListEndBack);
    for (int32_t frame = 0; frame < 10; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel) << "back at the panel";
}

// A rank match's visit runs as a casual one does, through its panel to the
// room list, whose button hosts a room; given up, the room is left and the
// panel shows again. The visit's kind stays readable once it has ended,
// and a casual visit is not ranked.
TEST_F(CasualRoomList, ARankVisitRunsThroughItsPanelAndIsRankedUntilTheNextStart) {
    entry.StartForKind(1, nullptr, nullptr, kNetRoomMatchRank);
    EXPECT_TRUE(entry.IsRanked());
    EXPECT_TRUE(NetRoomVisit_IsRanked());
    UntilPanelInput();
    Frame({kNetRoomPanelStartButton});
    for (int32_t frame = 0; frame < 150 && entry.room.state != kNetRoomProcListing; ++frame) Frame();
    ASSERT_EQ(entry.room.state, kNetRoomProcListing);
    for (int32_t frame = 0; frame < 10 && List().state == kNetRoomListFetching; ++frame) Frame();
    EXPECT_EQ(List().state, kNetRoomListEmpty);
    g_session.alternative = true;
    Frame();
    g_session.alternative = false;
    ASSERT_EQ(entry.room.state, kNetRoomProcHosting);
    for (int32_t frame = 0; frame < 20 && entry.room.state != kNetRoomProcConnecting; ++frame) Frame();
    ASSERT_EQ(entry.room.state, kNetRoomProcConnecting);
    g_session.cancel = true;
    Frame();
    g_session.cancel = false;
    for (int32_t frame = 0; frame < 90 && entry.room.state != kNetRoomProcPanel; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel) << "back at the panel";
    EXPECT_TRUE(entry.IsRanked());
    entry.StartForKind(1, nullptr, nullptr);
    EXPECT_FALSE(entry.IsRanked());
    EXPECT_FALSE(NetRoomVisit_IsRanked());
}

// The list's button: the closing notice (row 14) shows over the list while
// the visit hosts a room; the room's wait steps the list, whose cancel
// leaves the room after the notice has faded; connected, the list is
// skipped before the matching dialog opens.
TEST_F(CasualRoomList, TheListsButtonHostsARoomUnderItsClosingNotice) {
    UntilListed();
    g_session.alternative = true;
    Frame();
    g_session.alternative = false;
    EXPECT_EQ(entry.room.state, kNetRoomProcHosting);
    EXPECT_EQ(entry.room.side, 0) << "the host's messages from now on";
    EXPECT_EQ(g_session.calls.back(), "host");
    EXPECT_EQ(List().state, kNetRoomListNotice);
    EXPECT_TRUE(List().closedWithNotice);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowLooking);
    for (int32_t frame = 0; frame < 20 && entry.room.state != kNetRoomProcConnecting; ++frame) Frame();
    ASSERT_EQ(entry.room.state, kNetRoomProcConnecting);
    EXPECT_TRUE(entry.room.StepsList());

    // Given up under the notice: cancel, the notice's fade, then the room
    // is left for the panel.
    g_session.cancel = true;
    Frame();
    g_session.cancel = false;
    EXPECT_EQ(List().state, kNetRoomListNoticeClosing);
    EXPECT_EQ(g_session.cues.back(), kNetRoomCueBack);
    EXPECT_EQ(entry.room.state, kNetRoomProcConnecting) << "the room waits while the notice fades";
    for (int32_t frame = 0; frame < 60 && List().state == kNetRoomListNoticeClosing; ++frame) Frame();
    EXPECT_EQ(List().state, kNetRoomListClosed);
    EXPECT_EQ(List().endKind, kNetRoomListEndBack);
    EXPECT_EQ(entry.room.state, kNetRoomProcLeaving);
    for (int32_t frame = 0; frame < 30 && entry.room.state != kNetRoomProcPanel; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel);

    // Again, and an opponent comes: the list is skipped, then the pairing.
    SetUp();
    UntilListed();
    g_session.alternative = true;
    Frame();
    g_session.alternative = false;
    for (int32_t frame = 0; frame < 20 && entry.room.state != kNetRoomProcConnecting; ++frame) Frame();
    g_session.connect.phase = kNetInMatch;
    Frame();
    Frame();
    EXPECT_EQ(List().state, kNetRoomListSkipped) << "no rows were shown: skipped at once";
    UntilMatchingChoice();
    EXPECT_EQ(g_NetMatchingDialog.localSide, 0);
}

// A visit begun after a next match's wait is a fresh one: leaving its room
// opens the panel again (a next match's wait would end the visit), and its
// messages stay on the menus' layer.
TEST_F(CasualRoomList, AVisitAfterANextMatchIsAFreshOne) {
    entry.StartForNextMatch(0, kNetRoomMatchCasual, 700);
    UntilListed();
    g_session.alternative = true;
    Frame();
    g_session.alternative = false;
    for (int32_t frame = 0; frame < 20 && entry.room.state != kNetRoomProcConnecting; ++frame) Frame();
    g_session.cancel = true;
    Frame();
    g_session.cancel = false;
    for (int32_t frame = 0; frame < 90 && entry.room.state != kNetRoomProcPanel; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel);
    EXPECT_EQ(entry.state, kNetEntryRunning) << "the visit goes on at its panel";
}

// A visit from the list goes on after its message: a host under the list's
// notice whose opponent declined makes its room again under the notice; a
// guest whose join failed sees the list search again. A visit taken up
// from training ends instead.
TEST_F(CasualRoomList, AVisitFromTheListGoesOnAfterADeclineOrAFailedJoin) {
    UntilListed();
    g_session.alternative = true;
    Frame();
    g_session.alternative = false;
    for (int32_t frame = 0; frame < 20 && entry.room.state != kNetRoomProcConnecting; ++frame) Frame();
    UntilMatchingChoice();
    g_session.peerAnswer = kNetRoomAnswerDeclined;
    for (int32_t frame = 0; frame < 10 && entry.room.state != kNetRoomProcEndMessage; ++frame) Frame();
    ASSERT_EQ(entry.room.state, kNetRoomProcEndMessage);
    g_session.peerAnswer = kNetRoomAnswerNone;
    g_session.connect = NetRoomConnectPoll();
    g_session.operationFrames = 3;
    NetCommonDlg_RequestClose();
    bool noticed = false, wentOn = false;
    for (int32_t frame = 0; frame < 60 && entry.room.state != kNetRoomProcHosting; ++frame) {
        Frame();
        noticed = noticed || entry.room.state == kNetRoomProcNotice;
        wentOn = wentOn || entry.room.state == kNetRoomProcGoingOn;
    }
    EXPECT_TRUE(noticed && wentOn) << "the notice, then on";
    ASSERT_EQ(entry.room.state, kNetRoomProcHosting);
    EXPECT_EQ(entry.state, kNetEntryRunning) << "the visit did not end";
    EXPECT_EQ(std::count(g_session.calls.begin(), g_session.calls.end(), "host"), 2);
    EXPECT_EQ(List().state, kNetRoomListNotice);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowLooking);
    for (int32_t frame = 0; frame < 20 && entry.room.state != kNetRoomProcConnecting; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcConnecting) << "the room waits again";

    // A guest whose join failed: the list searches again.
    SetUp();
    const uint64_t owner = managers.ownId + 5;
    g_session.operationStatus = kNetRoomOpFailed;
    UntilOneRoomShown(owner);
    Frame({pads.Decide()});
    for (int32_t frame = 0; frame < 10 && entry.room.state != kNetRoomProcEndMessage; ++frame) Frame();
    ASSERT_EQ(NetCommonDlg_CurrentRow(), 104);
    g_session.operationStatus = kNetRoomOpDone;
    NetCommonDlg_RequestClose();
    for (int32_t frame = 0; frame < 60 && entry.room.state != kNetRoomProcListing; ++frame) Frame();
    ASSERT_EQ(entry.room.state, kNetRoomProcListing);
    EXPECT_EQ(List().state, kNetRoomListRefreshing);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowRefreshing);
    EXPECT_EQ(std::count(g_session.calls.begin(), g_session.calls.end(), "search"), 2);
    UntilRoomsTakeInput();

    // Taken up from training: the decline ends the visit.
    SetUp();
    entry.StartForKind(1, nullptr, nullptr);
    entry.ResumeFromTraining();
    UntilMatchingChoice();
    g_session.peerAnswer = kNetRoomAnswerDeclined;
    EXPECT_EQ(UntilFinished(), kNetEntryResultRematch);
}

// The notice of a visit that goes on, by its kind: a lost network's row
// (69) ends the visit after it, through the now-loading screen, once the
// session is idle; the kind without a dialog leaves the room for the
// panel.
TEST_F(CasualRoomList, TheNoticeOfAVisitThatGoesOnEndsOrLeavesByItsKind) {
    UntilListed();
    entry.room.Start(1, false);
    EXPECT_EQ(entry.room.state, kNetRoomProcNotice);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 69);
    for (int32_t frame = 0; frame < 30; ++frame) Frame();
    NetCommonDlg_RequestClose();
    bool loading = false;
    for (int32_t frame = 0; frame < 60 && entry.state == kNetEntryRunning; ++frame) {
        Frame();
        loading = loading || entry.room.state == kNetRoomProcNoticeEnding;
    }
    EXPECT_TRUE(loading);
    EXPECT_EQ(entry.room.endKind, kNetRoomEndAfterMessage);
    EXPECT_EQ(UntilFinished(), kNetEntryResultAfterMessage);

    SetUp();
    UntilListed();
    entry.room.Start(20, false);
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcLeaving);
    for (int32_t frame = 0; frame < 30 && entry.room.state != kNetRoomProcPanel; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel);
}

// Over the rooms shown the list menu's "search again" searches again (row
// 15) and the rows come back from the new search; a failed search asks (row
// 186): the list's button searches again, no backs out to the panel, yes
// hosts under the closing notice.
TEST_F(CasualRoomList, TheListMenusSearchAgainAndAFailedSearchSearchAgain) {
    const uint64_t owner = managers.ownId + 5;
    UntilOneRoomShown(owner);
    ChooseFromTheMenu(kNetRoomMenuSearchAgain);
    EXPECT_EQ(List().state, kNetRoomListRefreshing);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowRefreshing);
    EXPECT_EQ(std::count(g_session.calls.begin(), g_session.calls.end(), "search"), 2);
    Frame();
    EXPECT_EQ(List().view.state, kNetListHolding) << "the rows stay, held, while the search runs";
    managers.rooms.push_back(RankRoom(owner + 1));
    measure.values[owner + 1] = 100;
    UntilRoomsTakeInput();
    EXPECT_EQ(List().table.count, 2) << "the rows of the new search";
    EXPECT_FALSE(NetCommonDlg_IsShown());

    // The next search fails: asked, and the list's button searches again.
    g_session.searchStatus = kNetRoomOpFailed;
    ChooseFromTheMenu(kNetRoomMenuSearchAgain);
    for (int32_t frame = 0; frame < 10 && List().state == kNetRoomListRefreshing; ++frame) Frame();
    ASSERT_EQ(List().state, kNetRoomListSearchFailed);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowSearchFailed);
    for (int32_t frame = 0; frame < 30; ++frame) Frame();
    g_session.alternative = true;
    Frame();
    g_session.alternative = false;
    EXPECT_EQ(List().state, kNetRoomListRetrying);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowRefreshing);
    EXPECT_EQ(std::count(g_session.calls.begin(), g_session.calls.end(), "search"), 4);
    for (int32_t frame = 0; frame < 10 && List().state == kNetRoomListRetrying; ++frame) Frame();
    ASSERT_EQ(List().state, kNetRoomListSearchFailed) << "failed again";

    // Answered no: backed out to the panel.
    for (int32_t frame = 0; frame < 30; ++frame) Frame();
    Frame({pads.Cancel()});
    for (int32_t frame = 0; frame < 60 && List().state == kNetRoomListSearchFailed; ++frame) Frame();
    EXPECT_EQ(List().endKind, kNetRoomListEndBack);
    for (int32_t frame = 0; frame < 30 && entry.room.state != kNetRoomProcPanel; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel);

    // The first search fails and is answered yes: the room is hosted.
    SetUp();
    g_session.searchStatus = kNetRoomOpFailed;
    UntilListed();
    for (int32_t frame = 0; frame < 10 && List().state != kNetRoomListSearchFailed; ++frame) Frame();
    ASSERT_EQ(List().state, kNetRoomListSearchFailed);
    for (int32_t frame = 0; frame < 30; ++frame) Frame();
    Frame({pads.Decide()});
    for (int32_t frame = 0; frame < 60 && entry.room.state == kNetRoomProcListing; ++frame) Frame();
    EXPECT_EQ(List().state, kNetRoomListNotice);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowLooking);
    EXPECT_EQ(entry.room.state, kNetRoomProcHosting);
}

// A lost network while the list runs, and while the room waits under the
// list's notice: the list is stopped (backed out) and rests before the
// entry ends with the loss's result; a skipped list rests too.
TEST_F(CasualRoomList, ALostNetworkStopsTheListBeforeTheEntryEnds) {
    for (const bool underNotice : {false, true}) {
        SCOPED_TRACE(underNotice ? "the room waits under the notice" : "the list searches");
        SetUp();
        UntilListed();
        if (underNotice) {
            g_session.alternative = true;
            Frame();
            g_session.alternative = false;
            ASSERT_EQ(List().state, kNetRoomListNotice);
        }
        EXPECT_TRUE(List().IsBusy());
        g_session.network = 1;
        const int32_t result = UntilFinished();
        EXPECT_GE(result, 8);
        EXPECT_LE(result, 10);
        EXPECT_FALSE(List().IsBusy());
        EXPECT_EQ(List().endKind, kNetRoomListEndBack);
    }
    NetRoomListProcess list;
    EXPECT_FALSE(list.IsBusy()) << "idle";
    list.state = kNetRoomListSkipped;
    EXPECT_FALSE(list.IsBusy());
    list.state = kNetRoomListSkipping;
    EXPECT_TRUE(list.IsBusy());
}

// The list's menu over the rooms: while it shows the rows take no key
// (decide picks no room, cancel only closes the menu, which answers
// nothing); its choices host a room under the closing notice, or back out
// to the panel.
TEST_F(CasualRoomList, TheListMenuHostsARoomOrBacksOutAndItsCancelOnlyClosesIt) {
    const uint64_t owner = managers.ownId + 5;
    UntilOneRoomShown(owner);
    g_session.menu = true;
    Frame();
    g_session.menu = false;
    const NetListSubMenu& menu = List().view.subMenu;
    ASSERT_TRUE(menu.IsShown());
    EXPECT_EQ(menu.count, 3);
    for (int32_t frame = 0; frame < 20 && menu.state != kNetSubMenuChoosing; ++frame) Frame();
    Frame({pads.Cancel()});
    EXPECT_EQ(List().state, kNetRoomListShown) << "the list goes on";
    EXPECT_EQ(List().view.state, kNetListInput);
    Frame({pads.Decide()});
    EXPECT_EQ(List().state, kNetRoomListShown) << "the fading menu still holds the keys";
    for (int32_t frame = 0; frame < 20 && menu.IsShown(); ++frame) Frame();
    EXPECT_FALSE(menu.IsShown());
    EXPECT_EQ(std::count(g_session.calls.begin(), g_session.calls.end(), "host"), 0);

    ChooseFromTheMenu(kNetRoomMenuHost);
    EXPECT_EQ(List().state, kNetRoomListNotice);
    EXPECT_TRUE(List().closedWithNotice);
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcHosting) << "the room is made under the notice";
    EXPECT_EQ(entry.room.side, 0);

    SetUp();
    UntilOneRoomShown(owner);
    ChooseFromTheMenu(kNetRoomMenuBack);
    EXPECT_EQ(List().state, kNetRoomListClosed);
    EXPECT_EQ(List().endKind, kNetRoomListEndBack);
    for (int32_t frame = 0; frame < 30 && entry.room.state != kNetRoomProcPanel; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel) << "back at the panel";
}

// The panel's item row decides what its start does, whichever side the
// visit began with: host a room (the host's side), the room list, or the
// training wait (result 3, nothing hosted or searched). The host's record
// opens on hosting, the other on the room list.
TEST_F(CasualRoomVisit, ThePanelsItemHostsListsOrTrains) {
    const struct {
        int32_t kind;
        int32_t item;  // -1: as the panel opens
        int32_t state;
        const char* call;
        int32_t side;
    } cases[] = {
        {0, -1, kNetRoomProcConnecting, "host", 0},
        {1, -1, kNetRoomProcListing, "search", 1},
        {1, kNetRoomItemHost, kNetRoomProcConnecting, "host", 0},
        {0, kNetRoomItemList, kNetRoomProcListing, "search", 1},
        {1, kNetRoomItemTraining, kNetRoomProcFinished, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " item " + std::to_string(c.item));
        SetUp();
        entry.StartForKind(c.kind, nullptr, nullptr);
        UntilPanelInput();
        NetRoomPanel& panel = entry.room.panel.host.panel;
        ASSERT_NE(panel.Row(kNetRoomPanelItemRow), nullptr);
        EXPECT_EQ(panel.Row(kNetRoomPanelItemRow)->current, c.kind == 0 ? kNetRoomItemHost : kNetRoomItemList);
        if (c.item >= 0) panel.list.pages[0][kNetRoomPanelItemRow].current = c.item;
        Frame({kNetRoomPanelStartButton});
        for (int32_t frame = 0; frame < 150 && entry.room.state != c.state; ++frame) Frame();
        EXPECT_EQ(entry.room.state, c.state);
        EXPECT_EQ(entry.room.side, c.side);
        if (*c.call) {
            EXPECT_NE(std::find(g_session.calls.begin(), g_session.calls.end(), c.call), g_session.calls.end());
        } else {
            EXPECT_EQ(g_session.calls, std::vector<std::string>());
            EXPECT_EQ(entry.room.endKind, kNetRoomEndTraining);
            EXPECT_EQ(UntilFinished(), 3);
        }
    }
}

// The training button, with no room yet or over the rooms shown: the visit
// ends with the training wait (result 3), no room joined, no session to
// let go of, no message; the matching dialog is not touched.
TEST_F(CasualRoomList, TheTrainingButtonEndsTheVisitWithTheTrainingWait) {
    for (const bool roomsShown : {false, true}) {
        SCOPED_TRACE(roomsShown ? "over the rooms" : "no room yet");
        SetUp();
        const uint64_t owner = managers.ownId + 5;
        if (roomsShown) managers.rooms = {RankRoom(owner)};
        measure.values[owner] = 100;
        UntilListed();
        if (roomsShown) UntilRoomsTakeInput();
        g_session.training = true;
        Frame();
        g_session.training = false;
        EXPECT_EQ(List().endKind, kNetRoomListEndTraining);
        EXPECT_EQ(UntilFinished(), 3);
        EXPECT_EQ(entry.room.endKind, kNetRoomEndTraining);
        EXPECT_EQ(entry.room.mode, kNetRoomModeTraining);
        EXPECT_FALSE(entry.HasEndReason());
        EXPECT_EQ(g_session.calls, std::vector<std::string>{"search"});
        EXPECT_FALSE(NetCommonDlg_IsShown());
    }
}

// Back from training connected to a room's owner: a fresh visit opens the
// pairing as the guest's as soon as its music has loaded, and both accepting
// lets the battle go ahead; a visit past its loading is left as it is.
TEST_F(CasualRoomList, BackFromTrainingConnectedTheVisitPairsAtOnce) {
    entry.StartForKind(1, nullptr, nullptr);
    entry.room.ResumeFromTraining();
    EXPECT_EQ(entry.room.side, 1);
    EXPECT_EQ(entry.room.state, kNetRoomProcMusic);
    Frame();
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcConnecting) << "no panel in between";
    UntilMatchingChoice();
    EXPECT_EQ(g_NetMatchingDialog.localSide, 1);
    EXPECT_TRUE(entry.room.PairingOpen());
    EXPECT_TRUE(g_session.cues.empty()) << "the training wait's notice played the pairing's cues";
    Frame({pads.Decide()});
    g_session.peerAnswer = kNetRoomAnswerAccepted;
    EXPECT_EQ(UntilFinished(), kNetEntryResultBattle);
    EXPECT_EQ(g_session.told, std::vector<int32_t>{kNetRoomAnswerAccepted});
    EXPECT_TRUE(g_session.calls.empty()) << "no search, no join: the room was joined during training";

    SetUp();
    entry.StartForKind(1, nullptr, nullptr);
    UntilPanelInput();
    entry.room.ResumeFromTraining();
    EXPECT_EQ(entry.room.state, kNetRoomProcPanel);
}

TEST_F(CasualRoomList, ARoomPickedIsJoinedAndTheRoomWaitsForItsOwner) {
    const uint64_t owner = managers.ownId + 5;
    UntilOneRoomShown(owner);
    ASSERT_EQ(List().table.count, 1);
    EXPECT_EQ(List().table.entries[0].info.idsB[0], uint32_t(owner)) << "the row names the room's owner";
    EXPECT_EQ(List().table.entries[0].info.idsC[0], uint32_t(owner >> 32));
    Frame({pads.Decide()});
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetJoinRowJoining);
    EXPECT_EQ(entry.room.state, kNetRoomProcJoining);
    for (int32_t frame = 0; frame < 10 && entry.room.state != kNetRoomProcConnecting; ++frame) Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcConnecting);
    EXPECT_EQ(g_session.calls, (std::vector<std::string>{"search", "join 0", "connect 1"}));
    // Only a host trains while its room waits.
    g_session.training = true;
    Frame();
    EXPECT_EQ(entry.room.state, kNetRoomProcConnecting);
}

// The refusals: a room whose rules shut the player out says why, and once
// the message is answered the rooms show again.
struct RefusalCase {
    const char* name;
    int32_t limit;
    bool ratio;
    int32_t access;
    bool ownId;      // the access rule names the player's account
    int32_t line;    // the measured line; -1 none
    bool poor;       // the player often leaves matches
    int32_t row;
};

TEST_F(CasualRoomList, ARoomWhoseRulesShutThePlayerOutIsRefusedWithItsRow) {
    const RefusalCase cases[] = {
        {"the line is too long for the room", 1, false, 0, false, 50000, false, 84},
        {"no class fits the line at all", 4, false, 0, false, 264000, false, 84},
        {"the room turns away players who leave", 0, true, 0, false, 100, true, 86},
        {"the player's own room", 0, false, 1, true, 100, false, 87},
    };
    for (const RefusalCase& c : cases) {
        SetUp();
        const uint64_t owner = managers.ownId + 5;
        managers.rooms = {RankRoom(owner, c.limit, c.ratio, c.access, c.ownId ? managers.ownId : 0)};
        if (c.line >= 0) measure.values[owner] = c.line;
        if (c.poor) {
            g_session.own.disconnects = 30;
            g_session.own.matches = 40;
        }
        UntilListed();
        UntilRoomsTakeInput();
        // Measured before the pick.
        for (int32_t frame = 0; frame < 20; ++frame) Frame();
        Frame({pads.Decide()});
        EXPECT_EQ(List().state, kNetRoomListRefused) << c.name;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), c.row) << c.name;
        EXPECT_EQ(entry.room.state, kNetRoomProcListing) << c.name << ": the list goes on";
        NetCommonDlg_RequestClose();
        for (int32_t frame = 0; frame < 60 && List().state == kNetRoomListRefused; ++frame) Frame();
        EXPECT_EQ(List().state, kNetRoomListShown) << c.name;
        EXPECT_TRUE(std::find(g_session.calls.begin(), g_session.calls.end(), "join 0") == g_session.calls.end())
            << c.name;
    }
}

TEST_F(CasualRoomList, ALineNeverMeasuredIsWaitedForThenRefused) {
    const uint64_t owner = managers.ownId + 5;
    managers.rooms = {RankRoom(owner, 2)};
    UntilListed();
    UntilRoomsTakeInput();
    Frame({pads.Decide()});
    EXPECT_EQ(List().state, kNetRoomListLineWait);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 82);
    for (int32_t frame = 0; frame < kNetJoinLineWaitFrames - 2; ++frame) Frame();
    EXPECT_EQ(List().state, kNetRoomListLineWait) << "still checking";
    for (int32_t frame = 0; frame < 3; ++frame) Frame();
    EXPECT_EQ(List().state, kNetRoomListRefused);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetJoinRowLineNeverMeasured);
}

}  // namespace
