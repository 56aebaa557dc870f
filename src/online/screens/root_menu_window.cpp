/*
 * Runs the online root menu: a main list, a sub-list behind row 2, and the dialog or notice that
 * can come between a choice and its effect. Open and Reopen clear the window, take over pending
 * requests and open the list; Update then runs one step for the current state. A choice is first
 * kept in the pending fields and reaches the result fields and done through Publish, in most cases
 * once the list has closed. The caption and pair panel are borrowed pointers that Clear merely
 * drops.
 */
#include "online/screens/root_menu_window.h"

#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "online/dialogs/menu_input.h"
#include "online/matching/chara_pair_panel.h"
#include "scene/menu_sound.h"
#include "scene/scene_message_dlg.h"

// Below 0 means unavailable: confirming row 0, 1 or 2 then leads to a dialog instead of going on.
int32_t g_NetOnlineAvailability = 0;
NetRootMenuRequests g_NetRootMenuRequests;

namespace {

// Bounds the loop that runs the caption out in ApplyRequests, so a caption that never reaches its
// closed state cannot hang the game.
constexpr int32_t kCaptionSteps = 65535;
constexpr int32_t kLastRow = kNetWinRows - 1;

struct RowRule {
    int32_t value;
    bool keep;  // keep flags A and B set
    bool pair;  // the pair panel closes with the window
};
// Rows 0-7: the next-screen value and the flags a confirm sets (row 2 opens
// the sub-list instead; row 7 keeps only flag A).
constexpr RowRule kRowRules[kNetWinRows] = {
    {1, false, false}, {2, false, false}, {0, false, false}, {6, false, true},
    {7, true, true},   {8, true, true},   {9, true, true},   {10, false, true},
};

bool ChecksAvailability(int32_t row) { return row >= 0 && row <= 2; }

}  // namespace

bool NetSearchWindow_NoticeDue() {
    if (NetSearchModeSetting_Get().chosen) return false;
    const NetStatsArea& stats = g_NetOnlineLocal.stats;
    // The cast on the first term makes the whole sum 64-bit, so large counters cannot wrap round
    // to 0 and bring the notice back.
    const uint64_t played = uint64_t(stats.chara[kNetSlotAll].matches[kNetSlotAll]) + stats.casual[kNetSlotAll] +
                            stats.room[kNetSlotAll].matches;
    return played == 0;
}

int32_t NetSearchWindow_RowValue(int32_t row) {
    return row >= 0 && row < kNetWinRows ? kRowRules[row].value : 0;
}

// Sub row 0 gives 4 and the other gives 3. autoChoice numbers the same rows 3 and 4, the other way
// round, but StepMain only tests it against 0.
int32_t NetSearchWindow_SubRowValue(int32_t subRow) { return subRow == 0 ? 4 : 3; }

int32_t NetSearchWindow_UnavailableRow(int32_t row) {
    switch (row) {
    case 0: return kNetRowCasualUnavailable;
    case 1: return kNetRowRankUnavailable;
    case 2: return kNetRowPlayerUnavailable;
    default: return 0;
    }
}

// Leaves mainCursor and subCursor alone. Callers store the caption and panel afterwards, since
// both are nulled here.
void NetSearchWindow::Clear() {
    state = kNetWinCleared;
    mode = 0;
    done = false;
    resultCode = pendingCode = resultValue = pendingValue = 0;
    closeRequest = keepA = keepB = pairFlag = false;
    autoChoice = 0;
    firstOpen = false;
    notice.Reset();
    list.Detach();
    caption = nullptr;
    pairPanel = nullptr;
}

void NetSearchWindow::Open(int32_t withMode, NetCaption* withCaption, NetCharaPairPanel* withPanel) {
    Clear();
    mode = withMode;
    caption = withCaption;
    pairPanel = withPanel;
    ApplyRequests();
}

void NetSearchWindow::Reopen(NetCaption* withCaption, NetCharaPairPanel* withPanel, bool finishCaption) {
    Clear();
    caption = withCaption;
    pairPanel = withPanel;
    firstOpen = finishCaption;
    ApplyRequests();
}

void NetSearchWindow::ApplyRequests() {
    NetRootMenuRequests& r = g_NetRootMenuRequests;
    // Later requests win.
    if (r.row0) {
        mainCursor.SetRow(0);
        autoChoice = 1;
    }
    if (r.row1) {
        mainCursor.SetRow(1);
        autoChoice = 2;
    }
    if (r.row2) {
        mainCursor.SetRow(2);
        subCursor.SetRow(r.row2Sub == 1 ? 1 : 0);
        autoChoice = r.row2Sub == 1 ? 4 : 3;
    }
    if (r.row2Sub1) {
        mainCursor.SetRow(2);
        subCursor.SetRow(1);
        autoChoice = 4;
    }
    // The requests are global and used up here, so the next opening does not repeat them.
    r = {};
    // Both callers have just run Clear, so state is not kNetWinSub and the list opens without a
    // sub row (-1).
    list.Open(caption, mainCursor.row, state == kNetWinSub ? subCursor.row : -1, state == kNetWinSub);
    if (firstOpen && caption) {
        caption->Finish();
        for (int32_t i = 0; i < kCaptionSteps && caption->state != kNetCaptionClosed; ++i) caption->Update();
    }
    firstOpen = false;
    // The panel starts over with the menu: closed, its pictures let go.
    if (pairPanel) pairPanel->Clear();
    state = kNetWinApplied;
    if (mode == 1) {
        mainCursor.SetRow(2);
        EnterMenu();
    }
}

void NetSearchWindow::EnterMenu() {
    // The player's fighter slides in beside the list; a panel already
    // showing the same choice keeps going.
    if (pairPanel) pairPanel->Open();
    mainCursor.Reset(kNetCursorVertical);
    state = kNetWinMain;
    if (mode != 1) return;
    // Runs menu steps at once, with the cursor held still. A close request, a confirm or a cancel
    // can leave kNetWinMain on the way, and then the sub-list is not entered from here.
    for (int32_t i = 0; i < kNetWinAutoSteps && state == kNetWinMain; ++i) StepMain();
    if (state != kNetWinMain) return;
    // Back to normal, so that cancelling the sub-list returns to a menu whose cursor moves.
    mode = 0;
    subCursor.Reset(kNetCursorVertical);
    EnterSubList();
}

void NetSearchWindow::StepViews() {
    if (pairPanel) pairPanel->Update();
    list.Update(mainCursor.row, state == kNetWinSub ? subCursor.row : -1);
}

// True means the closing has begun and the caller must stop, or it would handle input on top of
// it.
bool NetSearchWindow::CloseRequested() {
    if (!closeRequest) return false;
    BeginClose();
    return true;
}

void NetSearchWindow::StepMain() {
    StepViews();
    if (CloseRequested()) return;
    PadState view;
    NetMenuInput_Read(view);
    if (mode == 0 && autoChoice == 0) mainCursor.Update(kNetWinRows, kNetWinRows);
    if (autoChoice != 0 || PadState_CheckDecide(view, kPadTestPressed)) return ConfirmRow();
    if (!PadState_CheckCancel(view, kPadTestPressed)) return;
    pendingCode = kNetWinCancelled;
    keepA = keepB = pairFlag = true;
    // Publishes without closing: the window stays up in kNetWinPublished until RequestClose is
    // called.
    Publish(kNetWinPublished);
    MenuSound_Play(kMenuSoundBack);
}

// Rows 0 to 2 pass two checks, availability before the notice; the others go straight on.
void NetSearchWindow::ConfirmRow() {
    const int32_t row = mainCursor.row;
    if (ChecksAvailability(row)) {
        // The dialog's or the notice's answer settles a requested choice
        // too, so the row is not asked again on the next frame.
        autoChoice = 0;
        if (g_NetOnlineAvailability < 0) {
            MenuSound_Play(kMenuSoundConfirm);
            return OpenAvailabilityDialog();
        }
        if (NetSearchWindow_NoticeDue()) {
            MenuSound_Play(kMenuSoundConfirm);
            return OpenNotice();
        }
    }
    GoOnWithRow();
}

// The confirmed row past its checks.
void NetSearchWindow::GoOnWithRow() {
    const int32_t row = mainCursor.row;
    if (row == 2) {
        MenuSound_Play(kMenuSoundConfirm);
        return EnterSubList();
    }
    // Row 2 has returned above, so its 0 in the table is never published. Row 4 gives value 7 and
    // sets all three flags; row 7 gives value 10 and sets keepA and pairFlag but not keepB.
    const RowRule& rule = kRowRules[row];
    pendingCode = kNetWinDecided;
    pendingValue = rule.value;
    keepA = rule.keep || row == kLastRow;
    keepB = rule.keep;
    pairFlag = rule.pair;
    MenuSound_Play(kMenuSoundConfirm);
    // The last row reports at once and keeps the window up. The others report only when the list
    // is gone, row 3 by way of kNetWinClosingPlain.
    if (row == kLastRow) return Publish(kNetWinPublished);
    if (row == 3) return ClosePlain();
    BeginClose();
}

void NetSearchWindow::EnterSubList() {
    subCursor.Reset(kNetCursorVertical);
    state = kNetWinSub;
    RefreshCaption();
}

void NetSearchWindow::RefreshCaption() { NetMenu_SetCaptionVariant(list, true); }

void NetSearchWindow::StepSub() {
    if (CloseRequested()) return;
    PadState view;
    NetMenuInput_Read(view);
    // Taken before ReadInput changes the cursor, because Clamp is given the position from before
    // the input.
    const int32_t oldRow = subCursor.row, oldTop = subCursor.top;
    subCursor.ReadInput(kNetWinSubRows, kNetWinSubRows);
    subCursor.Clamp(kNetWinSubRows, kNetWinSubRows, oldRow, oldTop, true);
    StepViews();
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        EnterMenu();
        NetMenu_SetCaptionVariant(list, false);
        MenuSound_Play(kMenuSoundBack);
        return;
    }
    if (!PadState_CheckDecide(view, kPadTestPressed)) return;
    pendingCode = kNetWinDecided;
    pendingValue = NetSearchWindow_SubRowValue(subCursor.row);
    keepA = keepB = pairFlag = false;
    BeginClose();
    MenuSound_Play(kMenuSoundConfirm);
}

void NetSearchWindow::OpenAvailabilityDialog() {
    NetCommonDlg_Open(NetSearchWindow_UnavailableRow(mainCursor.row), kNetWinDialogPriority, 0);
    state = kNetWinDialog;
}

void NetSearchWindow::StepDialog() {
    StepViews();
    if (NetCommonDlg_Update()) return;
    const CSceneMessageDlg* dialog = NetCommonDlg_Scene();
    // Read before NetCommonDlg_Close. A missing dialog object counts as no answer and returns to
    // the menu.
    const int32_t answer = dialog ? dialog->result : kDlgResultNone;
    NetCommonDlg_Close();
    if (answer == kDlgResultAccepted) {
        pendingCode = kNetWinDecided;
        pendingValue = kNetWinValueAfterDialog;
        keepA = keepB = pairFlag = false;
        return ClosePlain();
    }
    EnterMenu();
    NetMenu_SetCaptionVariant(list, false);
}

void NetSearchWindow::OpenNotice() {
    notice.Open();
    // The band covers the caption's place: the caption stops where it is
    // going instead of sliding under it.
    if (caption) caption->Finish();
    state = kNetWinNotice;
}

// A notice confirmed goes on through GoOnWithRow, not ConfirmRow, so the checks are not run twice.
// The row is still the one confirmed, since input moves mainCursor only in StepMain.
void NetSearchWindow::StepNotice() {
    StepViews();
    notice.Update();
    if (!notice.IsClosed()) return;
    // A confirmed mode is stored by the band; the row it was asked for
    // goes on. Backed out of, the list takes input again.
    if (notice.Result() == 1) return GoOnWithRow();
    EnterMenu();
    NetMenu_SetCaptionVariant(list, false);
}

// The caption is finished when keepA is set and dropped otherwise; the pair panel is asked to
// close only with pairFlag. Both flags must therefore be set before this call.
void NetSearchWindow::BeginClose() {
    if (pairFlag && pairPanel) pairPanel->RequestClose();
    list.RequestClose(keepA ? kNetSearchListFinishCaption : kNetSearchListDropCaption);
    state = kNetWinClosing;
}

void NetSearchWindow::ClosePlain() {
    list.RequestClose(kNetSearchListDropCaption);
    state = kNetWinClosingPlain;
}

void NetSearchWindow::Publish(int32_t nextState) {
    resultCode = pendingCode;
    resultValue = pendingValue;
    done = true;
    state = nextState;
}

// Only sets flags, acted on by StepMain, StepSub and the published state, so an open dialog or
// notice is answered first. With nothing chosen, the closing publishes code 0 and value 0.
void NetSearchWindow::RequestClose() { closeRequest = keepA = keepB = pairFlag = true; }

void NetSearchWindow::StepClosing() {
    const bool listGone = list.state == kNetSearchListClosed || list.state == kNetSearchListFaded;
    switch (state) {
    case kNetWinPublished:
        if (!closeRequest) return;
        // Taken back until the list is gone, when Publish raises it again with the same pending
        // result.
        done = false;
        BeginClose();
        return;
    case kNetWinClosing:
        StepViews();
        // The wait below also tests closeRequested, because RequestClose can raise pairFlag after
        // BeginClose ran without asking the panel to close; waiting on such a panel might never
        // end.
        if (!listGone) return;
        // A closing pair panel is waited for.
        if (pairFlag && pairPanel && pairPanel->closeRequested && pairPanel->state != 0 && pairPanel->state != 4)
            return;
        Publish(kNetWinClosed);
        return;
    case kNetWinClosingPlain:
        StepViews();
        if (listGone) Publish(kNetWinClosedPlain);
        return;
    default: return;
    }
}

void NetSearchWindow::Update() {
    switch (state) {
    case kNetWinApplied: EnterMenu(); return;
    case kNetWinMain: StepMain(); return;
    case kNetWinSub: StepSub(); return;
    case kNetWinDialog: StepDialog(); return;
    case kNetWinNotice: StepNotice(); return;
    // Also reached when the window is cleared, where StepClosing does nothing.
    default: StepClosing(); return;
    }
}

void NetSearchWindow::Draw() {
    if (state == kNetWinCleared || state == kNetWinClosed) return;
    // Rank and player matches grey while online play is unavailable.
    list.Draw(g_NetOnlineAvailability < 0);
    if (state == kNetWinDialog) NetCommonDlg_Draw();
    if (state == kNetWinNotice) notice.Draw();
}
