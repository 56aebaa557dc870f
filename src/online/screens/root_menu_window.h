// The online top menu's window: eight choices in the list panel (casual,
// rank and player match, the online settings, the ranking, the replays, the
// replay board, back), the third of which opens two sub-rows in place
// (create a room, value 4; search for rooms, value 3). The player's choice becomes a
// result (a code and a next-screen value) that the window's owner reads to
// decide which screen comes next. Requests that other screens leave before
// the window opens preselect a row and, in auto mode, confirm it without
// input. Rows 0-2 lead to online matches: while online play is unavailable
// they show a common dialog instead, and a player who has neither played an
// online match nor chosen a search mode is first asked for one (the search
// mode notice); once a mode is confirmed the chosen row goes on.
//
// States:
//   0 cleared
//   2 requests applied            Update enters the menu      -> 3
//   3 main list                   confirm (4, 5, 9, 10, 12), cancel (9)
//   4 sub-list                    cancel (3), decide (10)
//   5 availability dialog         dialog end (3, or 12 with its second button)
//   6 search mode notice          back (3), a mode confirmed (4, 10)
//   9 result published, waiting for the close request           -> 10
//   10, 12 the list closing       once it has gone            -> 11, 13
//   11, 13 closed, result published
//
// Game thread only; the caption and the pair panel belong to the owner.
#pragma once
#include <cstdint>

#include "online/screens/search_list_panel.h"
#include "online/screens/search_mode_dialogs.h"
#include "online/ui/net_list_cursor.h"

class NetCharaPairPanel;

enum NetSearchWindowState : int32_t {
    kNetWinCleared = 0,
    kNetWinApplied = 2,
    kNetWinMain = 3,
    kNetWinSub = 4,
    kNetWinDialog = 5,
    kNetWinNotice = 6,
    kNetWinPublished = 9,
    kNetWinClosing = 10,
    kNetWinClosed = 11,
    kNetWinClosingPlain = 12,
    kNetWinClosedPlain = 13,
};

enum NetSearchWindowCode : int32_t {
    kNetWinDecided = 1,
    kNetWinCancelled = 2,
};

constexpr int32_t kNetWinRows = 8;
constexpr int32_t kNetWinSubRows = 2;
// The common dialog rows that tell why rows 0, 1 and 2 are closed, and the
// layer they open on.
constexpr int32_t kNetRowCasualUnavailable = 192;
constexpr int32_t kNetRowRankUnavailable = 168;
constexpr int32_t kNetRowPlayerUnavailable = 169;
constexpr int32_t kNetWinDialogPriority = 400;
// The availability dialog's second button closes the window with this value.
constexpr int32_t kNetWinValueAfterDialog = 6;
// Auto mode gives up confirming after this many steps and opens the sub-list.
constexpr int32_t kNetWinAutoSteps = 600;

// The online availability: below 0 rank and player matches cannot be
// entered (their icons turn grey and their rows tell why). 0 by default.
extern int32_t g_NetOnlineAvailability;

// What other screens ask the next opening of the window to select; applied
// and cleared by ApplyRequests.
struct NetRootMenuRequests {
    bool row0 = false;
    bool row1 = false;
    bool row2 = false;
    int32_t row2Sub = 0;
    bool row2Sub1 = false;
};
extern NetRootMenuRequests g_NetRootMenuRequests;

// Whether confirming a match row first asks for a search mode: no mode was
// chosen yet and the local player's online record counts no rank, casual or
// room match.
bool NetSearchWindow_NoticeDue();

// The next-screen value of a confirmed main-list row (0-7; rows 2 and any
// other row 0, the sub-list picks row 2's value).
int32_t NetSearchWindow_RowValue(int32_t row);
// The next-screen value of a decided sub-row: 4 for sub-row 0 (create a
// room), 3 for any other (search for rooms).
int32_t NetSearchWindow_SubRowValue(int32_t subRow);
// The common dialog row of an unavailable row 0-2 (0 for any other row).
int32_t NetSearchWindow_UnavailableRow(int32_t row);

class NetSearchWindow {
public:
    NetSearchWindow() { Clear(); }

    void Clear();
    // Clear, then the mode (1 auto), the caption and pair panel (either may
    // be null), and the requests applied.
    void Open(int32_t withMode, NetCaption* withCaption, NetCharaPairPanel* withPanel);
    // As Open in mode 0; with finishCaption the caption jumps to its end.
    void Reopen(NetCaption* withCaption, NetCharaPairPanel* withPanel, bool finishCaption);
    void ApplyRequests();
    void EnterMenu();
    void Update();
    void Draw();
    // The owner closes the window: both keep flags and the pair flag set.
    void RequestClose();

    int32_t state = kNetWinCleared;
    int32_t mode = 0;
    bool done = false;
    int32_t resultCode = 0;
    int32_t pendingCode = 0;
    int32_t resultValue = 0;
    int32_t pendingValue = 0;
    bool closeRequest = false;
    bool keepA = false;
    bool keepB = false;
    bool pairFlag = false;
    // 0 none; 1 row 0; 2 row 1; 3 row 2 sub-row 0; 4 row 2 sub-row 1.
    int32_t autoChoice = 0;
    bool firstOpen = false;
    NetCaption* caption = nullptr;
    NetCharaPairPanel* pairPanel = nullptr;
    NetListCursor mainCursor;
    NetListCursor subCursor;
    NetSearchListPanel list;
    NetSearchModeDialog notice;

private:
    void StepViews();
    void StepMain();
    void StepSub();
    void StepDialog();
    void StepClosing();
    bool CloseRequested();
    void ConfirmRow();
    void GoOnWithRow();
    void OpenNotice();
    void StepNotice();
    void EnterSubList();
    void OpenAvailabilityDialog();
    void BeginClose();
    void ClosePlain();
    void Publish(int32_t nextState);
    void RefreshCaption();
};
