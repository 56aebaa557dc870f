/*
 * Runs the online top menu as two nested state machines. The outer process looks for network
 * trouble and a waiting join first, then steps the controller, whose state names the one screen
 * that runs over the menu window. A screen ends by going back to the list or by asking the window
 * to close, and an end kind is settled once the window is done. The process turns that into its
 * result, takes the caption and pair panel back from the window and reports itself finished two
 * updates later.
 */
#include "online/rooms/root_menu_process.h"

#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_cloud_slots.h"
#include "net/net_online_data.h"
#include "net/net_service.h"
#include "net/online_link.h"
#include "online/dialogs/menu_input.h"
#include "online/matching/chara_pair_panel.h"
#include "online/res/board_view/own_data.h"
#include "online/res/board_view/player_data_view.h"
#include "online/res/caption.h"
#include "online/res/chara_picture.h"
#include "online/rooms/own_profile.h"
#include "platform/os/log.h"
#include "scene/menu_sound.h"
#include "scene/scene_message_dlg.h"

bool g_NetRootMenuUploadPending = false;

namespace {

// The online data goes up in request slot 0.
constexpr int32_t kRootUploadSlot = 0;
constexpr int32_t kCoverWidth = 1280;
constexpr int32_t kCoverHeight = 720;
constexpr int32_t kCoverLayer = 1000;
// The end kind whose screen opens behind a black cover.
constexpr int32_t kEndKindBlackCover = 7;
// The music window's guide line for the top menu.
constexpr int32_t kSelectWindowOwner = 0;

// With no dialog the answer is kDlgResultNone. Both callers test only for acceptance, so that
// counts as staying in StepConfirmLeave and as leaving in StepUploadFailed.
int32_t DialogAnswer() {
    const CSceneMessageDlg* dialog = NetCommonDlg_Scene();
    return dialog ? dialog->result : kDlgResultNone;
}

// The process result of a network state: 3 gives 15, 1 gives 16, 2 gives
// 17, tested in that order; 0 for none.
int32_t TroubleResult(int32_t networkState) {
    switch (networkState) {
    case 3: return 15;
    case 1: return 16;
    case 2: return 17;
    default: return 0;
    }
}

}  // namespace

// Results 2 and 9 are skipped: 2 is the own replay's, so end kind 4 gives 5 and 7 gives 8, while 8
// gives 10 and 10 gives 12. End kinds 1 and 11 fall through to 14.
int32_t NetRootMenu_ResultOf(int32_t endKind) {
    if (endKind >= 2 && endKind <= 7) return endKind + 1;
    if (endKind >= 8 && endKind <= 10) return endKind + 2;
    if (endKind == kNetRootEndLeft) return kNetRootResultLeft;
    return kNetRootResultOther;
}

// The requests only leave a mark in g_NetRootMenuRequests; nothing opens until a window start
// applies them.
void NetRootMenu_RequestRow0() { g_NetRootMenuRequests.row0 = true; }

void NetRootMenu_RequestRow1() { g_NetRootMenuRequests.row1 = true; }

void NetRootMenu_RequestRow2(int32_t subRow) {
    g_NetRootMenuRequests.row2 = true;
    g_NetRootMenuRequests.row2Sub = subRow;
}

void NetRootMenu_RequestRow2Sub1() { g_NetRootMenuRequests.row2Sub1 = true; }

// --- controller ---

void NetRootMenuController::Reset() {
    // A running upload is let go of.
    if (state == kNetRootCtrlUploading) NetWebApiSlot_Release(kRootUploadSlot);
    // The own data's view stays open through its replay and the hand-over, because the replay's
    // slot image belongs to it. A view still open in one of these three states is closed here.
    if (state >= kNetRootCtrlOwnData && state <= kNetRootCtrlHandedOver) NetOwnData_Close();
    selectWindow.Reset();
    drawDelay = 0;
    state = 0;
    endKind = pendingEndKind = 0;
    leaveRequested = false;
    pictureAside = false;
    window.Clear();
}

void NetRootMenuController::Start(NetCaption* caption, NetCharaPairPanel* pairPanel) {
    drawDelay = 0;
    // The card beside the list shows the player as the profile now stands.
    NetOwnProfile_PublishCards();
    window.Clear();
    window.caption = caption;
    window.pairPanel = pairPanel;
    window.ApplyRequests();
    endKind = pendingEndKind = kNetRootEndInMenu;
    leaveRequested = false;
    pictureAside = false;
    if (g_NetRootMenuUploadPending) {
        // Cleared before the outcome is known. A failed upload is retried from its dialog, and
        // refusing the retry leaves the menu without setting the flag again.
        g_NetRootMenuUploadPending = false;
        return StartUpload();
    }
    NetMenu_SetCaptionVariant(window.list, window.state == kNetWinSub);
    state = kNetRootCtrlMenu;
}

// Goes straight to the own data state and does not look at g_NetRootMenuUploadPending, so a
// pending upload waits for the next Start.
void NetRootMenuController::StartOnBoard(NetCaption* caption, NetCharaPairPanel* pairPanel) {
    drawDelay = 1;
    NetOwnProfile_PublishCards();
    window.Reopen(caption, pairPanel, true);
    endKind = pendingEndKind = kNetRootEndInMenu;
    leaveRequested = false;
    pictureAside = false;
    NetOwnData_Open();
    state = kNetRootCtrlOwnData;
}

void NetRootMenuController::StartWithWindow(int32_t mode, NetCaption* caption, NetCharaPairPanel* pairPanel) {
    drawDelay = 0;
    NetOwnProfile_PublishCards();
    window.Open(mode, caption, pairPanel);
    endKind = pendingEndKind = kNetRootEndInMenu;
    leaveRequested = false;
    pictureAside = false;
    NetMenu_SetCaptionVariant(window.list, window.state == kNetWinSub);
    state = kNetRootCtrlMenu;
}

// Keeps the pair panel and the list moving while another screen is in front. window.Update is not
// called, so the window itself makes no decision meanwhile. A sub-row of -1 means that no sub-list
// is open.
void NetRootMenuController::StepWindowViews() {
    if (window.pairPanel) window.pairPanel->Update();
    window.list.Update(window.mainCursor.row, window.state == kNetWinSub ? window.subCursor.row : -1);
}

// Acts only on a change, since Choose calls it every frame and the leave or enter request must go
// out once.
void NetRootMenuController::SetPictureAside(bool aside) {
    if (aside == pictureAside) return;
    pictureAside = aside;
    if (aside) NetCharaPicture_RequestLeaveAll();
    else NetCharaPicture_RequestEnter(NetCharaPicture_FirstReady());
}

// Closing takes several frames: the state waits for window.done and then takes over
// pendingEndKind, so a caller sets that before or leaves it as it stands.
void NetRootMenuController::CloseWindow() {
    window.RequestClose();
    state = kNetRootCtrlClosing;
}

void NetRootMenuController::BackToMenu() {
    endKind = kNetRootEndInMenu;
    NetMenu_SetCaptionVariant(window.list, window.state == kNetWinSub);
    state = kNetRootCtrlMenu;
}

// One frame of the list. A requested leave comes first, then the board button and the music
// button, and each of these returns before window.Update, so one frame cannot both open a screen
// and decide a row.
void NetRootMenuController::Choose() {
    if (leaveRequested) return CloseWindow();
    // The board button over the list: the player's own data.
    if (window.state == kNetWinMain && NetOwnData_ButtonPressed()) {
        if (window.caption) window.caption->Finish();
        NetOwnData_Open();
        state = kNetRootCtrlOwnData;
        return;
    }
    // The button counts only on the main list; with the sub-list open, or while the window opens
    // or closes, it is ignored.
    if (window.state == kNetWinMain) {
        PadState view;
        NetMenuInput_Read(view);
        if (view.buttons[kNetRootSelectButton] & kPadPressed) {
            if (window.caption) window.caption->Finish();
            MenuSound_Play(kMenuSoundConfirm);
            selectWindow.Open(kSelectWindowOwner);
            state = kNetRootCtrlSelect;
            return;
        }
    }
    window.Update();
    // A sub-row decided keeps the picture aside while the window closes:
    // the visit it opens does not show it.
    SetPictureAside(window.state == kNetWinSub || (pictureAside && window.state != kNetWinMain));
    if (!window.done) return;
    // Backing out of the window and choosing its last row both end in the same question.
    if (window.resultCode == kNetWinCancelled || window.resultValue == kNetRootValueLeave) return ConfirmLeave();
    // Value 6, for example, becomes end kind 7, which the process reports as result 8 with the
    // black cover. The window is already done here, so the closing state is skipped.
    endKind = pendingEndKind = window.resultValue + 1;
    state = kNetRootCtrlFinished;
}

void NetRootMenuController::ConfirmLeave() {
    if (window.caption) window.caption->Finish();
    NetCommonDlg_Open(kNetRowConfirmLeave, kNetRootLeaveLayer, 0);
    state = kNetRootCtrlConfirmLeave;
}

void NetRootMenuController::StepConfirmLeave() {
    StepWindowViews();
    // pendingEndKind stays as it is: on a requested leave the process already holds its own result
    // and does not read the end kind.
    if (leaveRequested) {
        NetCommonDlg_Close();
        return CloseWindow();
    }
    if (NetCommonDlg_Update()) return;
    // The answer is read before the dialog is closed, as it is kept in the dialog.
    const int32_t answer = DialogAnswer();
    NetCommonDlg_Close();
    if (answer == kDlgResultAccepted) {
        pendingEndKind = kNetRootEndLeft;
        return CloseWindow();
    }
    // Staying: the window's answer is forgotten and its list runs again.
    window.done = false;
    // If done and the old codes stayed, Choose would see a decided window on its next frame and
    // ask the question again.
    window.resultCode = window.resultValue = window.pendingCode = window.pendingValue = 0;
    window.EnterMenu();
    BackToMenu();
}

// The online data the service keeps, which the other players' data views
// show (a room member's card among them), carries the card as the profile
// now stands.
void NetRootMenuController::StartUpload() {
    // The profile is refreshed first so that the upload carries its present values; a retry passes
    // through here too and refreshes it again.
    NetOwnProfile_Refresh(g_NetOnlineLocal);
    if (NetCloud_UploadOnlineData(kRootUploadSlot)) {
        NetCommonDlg_Open(kNetRowRootUploading, kNetRootDialogLayer, 0);
        state = kNetRootCtrlUploading;
        return;
    }
    // The slot is let go of even though nothing started, so that a retry finds it free.
    NetWebApiSlot_Release(kRootUploadSlot);
    Log_Line("online menus: the online data's upload could not start");
    NetCommonDlg_Open(kNetRowRootUploadFailed, kNetRootDialogLayer, 0);
    state = kNetRootCtrlUploadFailed;
}

void NetRootMenuController::StepUpload() {
    StepWindowViews();
    if (leaveRequested) {
        // The request is let go of on the game thread, also when it still
        // runs.
        NetWebApiSlot_Release(kRootUploadSlot);
        NetCommonDlg_Close();
        return CloseWindow();
    }
    // While the request runs, the dialog is only kept moving and its answer is not looked at.
    if (NetWebApiSlot_Poll(kRootUploadSlot)) {
        NetCommonDlg_Update();
        return;
    }
    // During the message's remaining time this is passed again each frame with the slot already
    // released, so it relies on a released slot reading as not running and without an error.
    const int32_t code = NetWebApiSlot_GetResult(kRootUploadSlot);
    NetWebApiSlot_Release(kRootUploadSlot);
    if (code < 0) {
        Log_Line("online menus: the online data could not be uploaded (%d)", code);
        NetCommonDlg_Open(kNetRowRootUploadFailed, kNetRootDialogLayer, 0);
        state = kNetRootCtrlUploadFailed;
        return;
    }
    // The message stays its time; the request is already released.
    if (NetCommonDlg_Wait(kNetRootUploadFrames)) return;
    NetCommonDlg_Close();
    Log_Line("online menus: the online data is uploaded");
    BackToMenu();
}

void NetRootMenuController::StepUploadFailed() {
    StepWindowViews();
    if (leaveRequested) {
        NetCommonDlg_Close();
        return CloseWindow();
    }
    if (NetCommonDlg_Update()) return;
    const int32_t answer = DialogAnswer();
    NetCommonDlg_Close();
    // Accepting starts the whole upload over; any other answer leaves the online menus, not just
    // the dialog.
    if (answer == kDlgResultAccepted) return StartUpload();
    pendingEndKind = kNetRootEndLeft;
    CloseWindow();
}

void NetRootMenuController::StepOwnData() {
    StepWindowViews();
    if (leaveRequested) {
        NetOwnData_Close();
        return CloseWindow();
    }
    // A false return means that the player closed the view, so the list takes over again.
    if (!NetOwnData_Update()) return BackToMenu();
    // A replay taken to play: the list closes under the data, which holds
    // its slot image, and the menu hands over to it.
    if (NetOwnData_View().ReplayReady()) {
        // CloseWindow is not used here: it would set the closing state, which ends in an ordinary
        // finish instead of the hand-over.
        window.RequestClose();
        state = kNetRootCtrlOwnReplay;
    }
}

void NetRootMenuController::StepOwnReplay() {
    if (leaveRequested) {
        NetOwnData_Close();
        return CloseWindow();
    }
    window.Update();
    // The view is left open on purpose, as the replay is still read from it after the menu ends.
    if (window.done) state = kNetRootCtrlHandedOver;
}

bool NetRootMenuController::SelectWindowShown() const {
    return selectWindow.state != kNetMusicWindowIdle && selectWindow.state != kNetMusicWindowClosed;
}

void NetRootMenuController::StepSelect() {
    StepWindowViews();
    // The window is stepped before it is asked to close, and the request is repeated each frame
    // until it is no longer shown.
    selectWindow.Update();
    // On trouble the window closes first (a piece being opened ends its
    // load), then the menu.
    if (leaveRequested) selectWindow.RequestClose();
    if (SelectWindowShown()) return;
    if (leaveRequested) return CloseWindow();
    BackToMenu();
}

void NetRootMenuController::Update() {
    switch (state) {
    case kNetRootCtrlMenu: Choose(); return;
    case kNetRootCtrlOwnData: StepOwnData(); return;
    case kNetRootCtrlOwnReplay: StepOwnReplay(); return;
    case kNetRootCtrlSelect: StepSelect(); return;
    case kNetRootCtrlConfirmLeave: StepConfirmLeave(); return;
    case kNetRootCtrlUploading: StepUpload(); return;
    case kNetRootCtrlUploadFailed: StepUploadFailed(); return;
    case kNetRootCtrlClosing:
        window.Update();
        if (!window.done) return;
        // Only now does the end kind change, so until the window has closed it still reads as in
        // the menu.
        endKind = pendingEndKind;
        state = kNetRootCtrlFinished;
        return;
    default: return;
    }
}

void NetRootMenuController::Draw() {
    switch (state) {
    case kNetRootCtrlMenu:
    case kNetRootCtrlClosing: window.Draw(); return;
    case kNetRootCtrlOwnData:
    case kNetRootCtrlOwnReplay:
    case kNetRootCtrlHandedOver:
        window.Draw();
        NetOwnData_Draw();
        return;
    case kNetRootCtrlSelect:
        window.Draw();
        selectWindow.Draw();
        return;
    case kNetRootCtrlConfirmLeave:
    case kNetRootCtrlUploading:
    case kNetRootCtrlUploadFailed:
        window.Draw();
        NetCommonDlg_Draw();
        return;
    default: return;
    }
}

// --- process ---

void NetRootMenuProcess::Reset() {
    state = kNetRootIdle;
    result = pendingResult = 0;
    blackCover = false;
    controller.Reset();
    caption = nullptr;
    pairPanel = nullptr;
}

// Result 1 stands for still running. The process's own caption and panel stay null until
// BeginFinish, because the controller's window holds them until then.
void NetRootMenuProcess::BeginRunning() {
    result = pendingResult = 1;
    blackCover = false;
    caption = nullptr;
    pairPanel = nullptr;
    state = kNetRootRunning;
}

void NetRootMenuProcess::Start(NetCaption* withCaption, NetCharaPairPanel* withPanel) {
    BeginRunning();
    controller.Start(withCaption, withPanel);
}

void NetRootMenuProcess::StartOnBoard(NetCaption* withCaption, NetCharaPairPanel* withPanel) {
    BeginRunning();
    controller.StartOnBoard(withCaption, withPanel);
}

void NetRootMenuProcess::StartWithWindow(int32_t mode, NetCaption* withCaption, NetCharaPairPanel* withPanel) {
    BeginRunning();
    controller.StartWithWindow(mode, withCaption, withPanel);
}

// Called only while running, so the first trouble found fixes the result. Network trouble goes
// before a waiting join: with both present the result is 15 to 17, not 18.
bool NetRootMenuProcess::CheckTrouble() {
    if (const int32_t code = TroubleResult(networkState ? networkState() : 0); code != 0) {
        pendingResult = code;
    } else if (NetService* service = NetLink_Service(); service && service->IsWaitingForJoin()) {
        // A join that a running session or match makes moot is dropped by the
        // service's test itself.
        pendingResult = kNetRootResultJoin;
    } else {
        return false;
    }
    // The controller is not cut off: each of its screens sees this flag, closes itself and ends in
    // the finished state.
    controller.leaveRequested = true;
    state = kNetRootWindingDown;
    return true;
}

// Each pointer moves from the window to the process, and an older one is kept if the window has
// none. The list's copy of the caption is cleared too, so the window no longer refers to it.
void NetRootMenuProcess::BeginFinish() {
    pairPanel = controller.window.pairPanel ? controller.window.pairPanel : pairPanel;
    caption = controller.window.caption ? controller.window.caption : caption;
    controller.window.pairPanel = nullptr;
    controller.window.caption = nullptr;
    controller.window.list.caption = nullptr;
    state = kNetRootFinishing;
}

bool NetRootMenuProcess::Update() {
    switch (state) {
    case kNetRootRunning:
        if (CheckTrouble()) return true;
        controller.Update();
        if (controller.state == kNetRootCtrlHandedOver) {
            pendingResult = kNetRootResultOwnReplay;
            BeginFinish();
            return true;
        }
        if (controller.state != kNetRootCtrlFinished) return true;
        pendingResult = NetRootMenu_ResultOf(controller.endKind);
        if (controller.endKind == kEndKindBlackCover) blackCover = true;
        BeginFinish();
        return true;
    case kNetRootWindingDown:
        // The screens close at twice the pace.
        controller.Update();
        // The second step is left out if the first one finished. The controller's end kind is not
        // translated here, so CheckTrouble's result stands.
        if (controller.state != kNetRootCtrlFinished) controller.Update();
        if (controller.state == kNetRootCtrlFinished) BeginFinish();
        return true;
    case kNetRootFinishing:
        if (caption) caption->Update();
        if (pairPanel) pairPanel->Update();
        // The result becomes visible one update before Update returns false, so a caller that
        // waits for false reads the final value.
        result = pendingResult;
        state = kNetRootFinished;
        return true;
    default: return false;
    }
}

void NetRootMenuProcess::Draw() {
    if (state == kNetRootIdle) return;
    // A delay of 1, as StartOnBoard sets it, leaves the controller's screens out of exactly one
    // draw.
    if (controller.drawDelay > 0) --controller.drawDelay;
    else controller.Draw();
    if (caption) caption->Draw();
    // The cover stays after the process has finished, until the next start or Reset clears it.
    if (blackCover) DrawList_AddSolidRect(nullptr, 0, 0, kCoverWidth, kCoverHeight, 0xFF000000u, kCoverLayer, 0);
}
