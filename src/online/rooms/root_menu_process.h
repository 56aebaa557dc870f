// The online top menu's process: the controller runs the top menu window
// and the screens it opens without leaving it (the upload of the player's
// online data with its error and retry, and the leave confirmation); the
// process around it checks the network and a pending lobby join every
// frame, turns the controller's end into a result for the online top state
// machine and hands the shared caption and pair panel back when it ends.
//
// Controller states: 1 menu, 2 the player's own data over the menu (the
// board button), 3 its replay taken to play while the menu's list closes, 4
// handed over to that replay, 5 the music window over the menu (START,
// which closes it again), 6 leave confirmation (row 106), 7 upload running
// (row 125), 8 upload failed (row 166), 9 closing, 10 finished.
// Its end kind: 1 still in the menu, 2-10 the menu item chosen (the
// window's value + 1), 12 left.
//
// Process results when Update returns false:
//   2     handed over to the own data's replay (its slot image is the own
//         data view's until the view is closed)
//   3-7   end kinds 2-6            8   end kind 7 (the black cover stays)
//   10-12 end kinds 8-10           13  end kind 12 (left)
//   14    any other end kind
//   15-17 the network unavailable, the link lost, signed out
//   18    a lobby join waits to be acted on
//
// Game thread only; the upload runs on its request's worker and is polled.
#pragma once
#include <cstdint>

#include "online/dialogs/music_select_window.h"
#include "online/screens/root_menu_window.h"

enum NetRootCtrlState : int32_t {
    kNetRootCtrlMenu = 1,
    kNetRootCtrlOwnData = 2,
    kNetRootCtrlOwnReplay = 3,
    kNetRootCtrlHandedOver = 4,
    kNetRootCtrlSelect = 5,
    kNetRootCtrlConfirmLeave = 6,
    kNetRootCtrlUploading = 7,
    kNetRootCtrlUploadFailed = 8,
    kNetRootCtrlClosing = 9,
    kNetRootCtrlFinished = 10,
};

enum NetRootProcState : int32_t {
    kNetRootIdle = 0,
    kNetRootRunning = 1,
    kNetRootWindingDown = 2,
    kNetRootFinishing = 3,
    kNetRootFinished = 4,
};

constexpr int32_t kNetRootEndInMenu = 1;
constexpr int32_t kNetRootEndLeft = 12;
constexpr int32_t kNetRootResultOwnReplay = 2;
constexpr int32_t kNetRootResultLeft = 13;
constexpr int32_t kNetRootResultOther = 14;
constexpr int32_t kNetRootResultJoin = 18;
// The window's value of the last row ("back"): it asks before leaving.
constexpr int32_t kNetRootValueLeave = 10;

// The pad button that opens the music window over the list (START).
constexpr int32_t kNetRootSelectButton = 8;

constexpr int32_t kNetRowConfirmLeave = 106;
constexpr int32_t kNetRowRootUploading = 125;
constexpr int32_t kNetRowRootUploadFailed = 166;
constexpr int32_t kNetRootLeaveLayer = 500;
constexpr int32_t kNetRootDialogLayer = 400;
// The upload's message stays at least this long.
constexpr int32_t kNetRootUploadFrames = 90;

// Set when the player's online data changed since it was last uploaded; the
// next start of the top menu uploads it and clears the flag.
extern bool g_NetRootMenuUploadPending;

// The process result of a controller end kind.
int32_t NetRootMenu_ResultOf(int32_t endKind);

// What the next opening of the top menu selects and confirms (the window
// applies and clears them): casual match, rank match, player match with its
// sub-row 0 (create) or 1 (search), player match's search.
void NetRootMenu_RequestRow0();
void NetRootMenu_RequestRow1();
void NetRootMenu_RequestRow2(int32_t subRow);
void NetRootMenu_RequestRow2Sub1();

class NetRootMenuController {
public:
    void Reset();
    void Start(NetCaption* caption, NetCharaPairPanel* pairPanel);
    // Back from a board: the player's own data shows over the menu at once,
    // the caption already at its end; the first frame draws nothing.
    void StartOnBoard(NetCaption* caption, NetCharaPairPanel* pairPanel);
    // The window opened in the mode (1 confirms its requested row without
    // input), without the upload.
    void StartWithWindow(int32_t mode, NetCaption* caption, NetCharaPairPanel* pairPanel);
    void Update();
    void Draw();

    int32_t state = 0;
    int32_t endKind = 0;
    int32_t pendingEndKind = 0;
    // Set by the process on network trouble or a lobby join: every state
    // closes its screen and finishes.
    bool leaveRequested = false;
    // The fighter's large picture steps aside while the player-match
    // sub-list shows: it stands where the sub-list's strips open.
    bool pictureAside = false;
    // Frames the owner's draw leaves the controller's screens out.
    int32_t drawDelay = 0;
    NetSearchWindow window;
    NetSelectWindow selectWindow;

private:
    void Choose();
    bool SelectWindowShown() const;
    void StepSelect();
    void ConfirmLeave();
    void StepConfirmLeave();
    void StartUpload();
    void StepUpload();
    void StepUploadFailed();
    void StepOwnData();
    void StepOwnReplay();
    void BackToMenu();
    void CloseWindow();
    void StepWindowViews();
    void SetPictureAside(bool aside);
};

class NetRootMenuProcess {
public:
    void Reset();
    void Start(NetCaption* withCaption, NetCharaPairPanel* withPanel);
    void StartOnBoard(NetCaption* withCaption, NetCharaPairPanel* withPanel);
    void StartWithWindow(int32_t mode, NetCaption* withCaption, NetCharaPairPanel* withPanel);
    // false once finished; result then holds why.
    bool Update();
    void Draw();

    int32_t state = kNetRootIdle;
    int32_t result = 0;
    int32_t pendingResult = 0;
    bool blackCover = false;
    NetRootMenuController controller;
    NetCaption* caption = nullptr;
    NetCharaPairPanel* pairPanel = nullptr;
    // The network's state as the online menus read it (3 unavailable, 1 the
    // link lost, 2 signed out, 0 usable); null reads 0.
    int32_t (*networkState)() = nullptr;

private:
    void BeginRunning();
    bool CheckTrouble();
    void BeginFinish();
};
