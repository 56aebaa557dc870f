/*
 * Runs one online screen at a time from a single global host. A request opens a screen and stores
 * its state; Update and Draw then switch on that state, so just the matching screen is stepped and
 * drawn, and Update moves to closed when that screen reports its end. Requests check neither the
 * mode nor the state before they act. The ranking board is a global of its own outside the host,
 * so resetting has to deal with it separately.
 */
#include "online/res/subscreen/subscreen_host.h"

#include "gfx/draw_list.h"
#include "online/res/boards/ranking_screen_record.h"
#include "online/rooms/ranking_board.h"

NetSubScreenHost g_NetSubScreenHost;

namespace {

constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;
constexpr uint32_t kBlack = 0xFF000000u;
// The rank-match screen's entry mode: its setting panel edits the rank
// match's saved record.
constexpr int32_t kRankMatchMode = 1;

NetSubScreenHost& H() { return g_NetSubScreenHost; }

// Leaves the player-match screen, the ranking board and an open replay list alone;
// NetSubScreen_ResetAll deals with those before it calls this. The search window pointer itself is
// kept.
void FullReset() {
    NetSubScreenHost& h = H();
    h.mode = 0;
    h.state = kNetSubNotBegun;
    h.leaveRequest = false;
    h.leaveKind = 0;
    h.caption.Reset();
    h.pairPanel.Clear();
    if (h.searchWindow) h.searchWindow->Clear();
    h.replayList.Reset();
    h.rankMatch.Reset();
}

// The rank-match screen in the setting panel's rank record (mode 1) and
// the entry kind, with the caller's caption and panel or the host's own.
void OpenRankMatch(int32_t kind, NetCaption* caption, NetCharaPairPanel* panel) {
    NetSubScreenHost& h = H();
    h.rankMatch.Open(kRankMatchMode, kind, caption ? caption : &h.caption, panel ? panel : &h.pairPanel);
    h.state = kNetSubRankMatch;
}

// The player-match menus (codes 3-5) with the caller's caption and panel,
// or the host's own.
void OpenPlayerMatch(int32_t what, NetCaption* caption, NetCharaPairPanel* panel) {
    NetSubScreenHost& h = H();
    h.playerMatch.Open(what, caption ? caption : &h.caption, panel ? panel : &h.pairPanel);
    h.state = kNetSubPlayerMatch;
}

// The ranking (code 7) or the replay board (9): the board opened from its
// first kind and every character; with finishCaption its caption is closed
// before the request returns.
void OpenBoard(int32_t group, bool finishCaption) {
    // Resets a board still open from an earlier request before the new group starts.
    g_NetRankingBoard.Reset();
    g_NetRankingBoard.Start(group);
    if (finishCaption) {
        NetCaption& caption = g_NetRankingScreen.screen.caption;
        caption.Finish();
        // Steps the caption within this call instead of over frames. The limit of 1024 steps ends
        // the loop even if the caption has not closed by then, and the board opens all the same; a
        // caption already closed after Finish takes no step.
        for (int32_t i = 0; i < kNetSubCaptionSteps && caption.state != kNetCaptionClosed; ++i) caption.Update();
    }
    H().state = kNetSubBoard;
}

}  // namespace

void NetSubScreen_Request(bool finishCaption, NetCaption* caption, NetCharaPairPanel* panel, int32_t code) {
    NetSubScreenHost& h = H();
    switch (code) {
    // Only the state changes: the screen that was open is not reset here.
    case kNetSubRequestClose: h.state = kNetSubClosed; return;
    case kNetSubRequestBlackCover: h.state = kNetSubBlackCover; return;
    // The leave step the room battle start drives.
    case kNetSubRequestRankLeave: return OpenRankMatch(kNetRankEntryLeave, nullptr, nullptr);
    case kNetSubRequestSearchResults: return OpenPlayerMatch(kPmOpenResults, caption, panel);
    case kNetSubRequestRoom: return OpenPlayerMatch(kPmOpenRoom, caption, panel);
    case kNetSubRequestOwnRoom: return OpenPlayerMatch(kPmOpenRoomSettled, caption, panel);
    case kNetSubRequestRanking: return OpenBoard(kNetBoardRanking, finishCaption);
    case kNetSubRequestReplayBoard: return OpenBoard(kNetBoardReplay, finishCaption);
    case kNetSubRequestReplayList:
        // Without a list object the holder's Update returns at once and done stays false, so the
        // state stays 10 until another call changes it.
        h.replayList.Open();
        h.state = kNetSubReplayList;
        return;
    default: return;
    }
}

void NetSubScreen_OpenPlayerMatchMenu(NetCaption* caption, NetCharaPairPanel* panel) {
    OpenPlayerMatch(kPmOpenMenu, caption, panel);
}

void NetSubScreen_Update() {
    NetSubScreenHost& h = H();
    switch (h.state) {
    case kNetSubRankMatch:
        h.rankMatch.Update();
        if (h.rankMatch.finished && h.rankMatch.result == 0) h.state = kNetSubClosed;
        return;
    case kNetSubBoard:
        if (g_NetRankingBoard.Update()) return;
        // Left, or left after its error message.
        g_NetRankingBoard.Reset();
        h.state = kNetSubClosed;
        return;
    case kNetSubPlayerMatch:
        h.playerMatch.Update();
        if (h.playerMatch.done) h.state = kNetSubClosed;
        return;
    case kNetSubReplayList:
        h.replayList.Update();
        // Choosing a replay sets the holder's result and leaves done false, so just backing out
        // closes the host here.
        if (h.replayList.done) h.state = kNetSubClosed;
        return;
    default: return;
    }
}

void NetSubScreen_Draw() {
    switch (H().state) {
    case kNetSubBlackCover:
        DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, kBlack, kBlack, kBlack, kBlack,
                              kNetSubBlackLayer, 0);
        return;
    case kNetSubRankMatch: return H().rankMatch.Draw();
    case kNetSubPlayerMatch: return H().playerMatch.Draw();
    case kNetSubBoard: return g_NetRankingBoard.Draw();
    case kNetSubReplayList: return H().replayList.Draw();
    default: return;
    }
}

// Query codes are not state numbers: query 2 asks for the rank match's leave step, while state 2
// is closed, which is query 0.
bool NetSubScreen_IsInState(int32_t query) {
    const int32_t state = H().state;
    switch (query) {
    case kNetSubQueryClosed: return state == kNetSubClosed;
    case kNetSubQueryNotRankMatch: return state != kNetSubRankMatch;
    case kNetSubQueryRankLeaveDone: return state == kNetSubRankMatch && H().rankMatch.InLeaveStep();
    case kNetSubQueryBoard: return state == kNetSubBoard;
    case kNetSubQuerySearchResults: return state == kNetSubPlayerMatch && H().playerMatch.kind == kPmScreenResults;
    case kNetSubQueryRoom:
    case kNetSubQueryRoomToo: return state == kNetSubPlayerMatch && H().playerMatch.kind == kPmScreenRoom;
    default: return false;
    }
}

void NetSubScreen_ResetAll() {
    g_NetRankingBoard.Reset();
    g_NetSubScreenHost.rankMatch.Reset();
    g_NetSubScreenHost.playerMatch.Clear();
    NetReplayListHolder_CloseAsBack();
    // State 0 has no case in Update or Draw, so nothing runs until the next screen is opened.
    FullReset();
}

void NetSubScreen_Begin() {
    FullReset();
    // Set after FullReset, which puts both the mode and the state back to 0.
    H().mode = 1;
    H().state = kNetSubIdle;
}

// Passed on whatever the state, even with no room showing.
void NetSubScreen_SetRoomWatchMode(int32_t value) { H().playerMatch.room.visual.SetWatchMode(value); }
