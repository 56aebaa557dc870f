// The online sub-screen host over its real screens, as the online menus
// drive it: the found rooms (code 3), a room (4), the ranking (7) and the
// close (0), each run for a number of frames with the recording draw list.
// Every frame the host's drawing is exactly the drawing of the one screen it
// runs, though the screens before it still hold what they showed; once
// closed it draws nothing.
#include "../../screens/online_screens_fixture.h"

#include <cstdio>
#include <tuple>
#include <vector>

#include "flow/scene_fade.h"
#include "../held_menu_pads.h"
#include "online/dialogs/search_result_relay.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/ranking_board.h"
#include "online/ui/net_float_cursors.h"
#include "online/ui/net_menu_bg.h"

namespace {

// A queued rectangle by where it lands and what it shows; its colour is
// left out, as the room's glows step their pulse as they are drawn.
using Piece = std::tuple<int32_t, GpuTexture*, QueuedPiece::Place>;

std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    for (const QueuedPiece& p : QueuedPieces()) pieces.emplace_back(p.layer, p.texture, p.Where());
    return pieces;
}

class SubScreenDrawTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        SceneFade_Reset();
        NetMenuBg_Reset();
        LoadRecord();
        // The icon sheet the boards draw from.
        folder.WritePng("grpdat/Network/new/network_icon00.png", 256, 256);
        g_NetMenuRes.loadSteps = {kNetStepIconSheet0};
        g_NetMenuRes.LoadNow(false, false);
        g_NetMenuRes.PollLoaded();
        NetMemberCursor::ActivateSet(&cursorPattern);
        // Three found rooms on the search-result relay's room-list side.
        g_NetRoomRowTable.Clear();
        for (int32_t i = 0; i < 3; ++i) {
            NetRoomSearchRow row;
            row.resultIndex = 10 + i;
            std::snprintf(row.name, sizeof row.name, "Room %d", i);
            row.members = 1 + i;
            row.capacity = 9;
            g_NetRoomRowTable.Append(row);
        }
        g_PlayerMatchSearchResultSwitch.Open();
        // A room of three members in the order of play, the first two the
        // next match's fighters.
        for (int32_t i = 0; i < 3; ++i) {
            NetRoomLine& line = view.lines[size_t(i)];
            line.kind = kRoomLineMember;
            line.slot = line.chara = line.position = line.order = i;
            line.player.present = line.player.idRef.present = true;
            line.player.idRef.accountId = uint64_t(i + 1);
        }
        view.fighters[0] = {1, 0, false};
        view.fighters[1] = {1, 1, false};
        NetRoomScreenServices services;
        services.view = [this]() -> const NetRoomView& { return view; };
        g_NetSubScreenHost.playerMatch.room.SetServices(std::move(services));
        NetSubScreen_Begin();
    }
    void TearDown() override {
        NetSubScreen_ResetAll();
        g_NetRankingBoard.Reset();
        g_NetSubScreenHost.playerMatch.room.SetServices({});
        g_PlayerMatchSearchResultSwitch.Close();
        g_NetRoomRowTable.Clear();
        NetMemberCursor::ReleaseSet();
        NetMenuBg_Reset();
        SceneFade_Reset();
        OnlineScreensTest::TearDown();
    }

    // One frame of the menus around the host: the pads neutral, the host's
    // update, the room list's side of the relay.
    void Frame() {
        HeldMenuPads_Set(pads, {}, 0);
        NetSubScreen_Update();
        CPlayerMatchSearchResultSwitch& relay = g_PlayerMatchSearchResultSwitch;
        relay.RelayMenuToResult();
        int32_t kind = 0, value = 0;
        while (relay.ResultIn().Pop(&kind, &value)) {
        }
        relay.RelayResultToMenu();
    }

    CPaniData cursorPattern;
    MenuPads pads;
    NetRoomView view;
};

TEST_F(SubScreenDrawTest, EachFrameTheHostDrawsTheOneScreenItRunsAndAfterTheCloseNothing) {
    NetPlayerMatchMenuScreen& playerMatch = g_NetSubScreenHost.playerMatch;
    // The screen each code runs, drawn on its own; the close runs none.
    const auto drawPlayerMatch = [&] { playerMatch.Draw(); };
    const auto drawBoard = [] { g_NetRankingBoard.Draw(); };
    const auto drawNothing = [] {};
    struct Step {
        int32_t code;
        const char* what;
        std::function<void()> own;
        int32_t state;
    };
    const Step steps[] = {
        {kNetSubRequestSearchResults, "the found rooms", drawPlayerMatch, kNetSubPlayerMatch},
        {kNetSubRequestRoom, "a room", drawPlayerMatch, kNetSubPlayerMatch},
        {kNetSubRequestRanking, "the ranking", drawBoard, kNetSubBoard},
        {kNetSubRequestClose, "closed", drawNothing, kNetSubClosed},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        NetSubScreen_Request(false, nullptr, nullptr, step.code);
        int32_t drawnFrames = 0;
        for (int32_t frame = 0; frame < 40; ++frame) {
            Frame();
            ASSERT_EQ(g_NetSubScreenHost.state, step.state) << "frame " << frame;
            DrawList_Reset(nullptr);
            NetSubScreen_Draw();
            const std::vector<Piece> host = Pieces();
            DrawList_Reset(nullptr);
            step.own();
            EXPECT_EQ(host, Pieces()) << "frame " << frame;
            if (!host.empty()) ++drawnFrames;
        }
        DrawList_Reset(nullptr);
        if (step.code == kNetSubRequestClose) {
            EXPECT_EQ(drawnFrames, 0);
            // The ranking it closed still holds its page, drawn on its own.
            drawBoard();
            EXPECT_FALSE(Pieces().empty()) << "the closed screen keeps its last frame";
        } else {
            EXPECT_GT(drawnFrames, 20) << "the screen shows";
        }
    }
    EXPECT_EQ(playerMatch.kind, kPmScreenRoom) << "the room it left holds its state";
}

}  // namespace
