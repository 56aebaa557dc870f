/*
 * Runs the in-room menu: a column of rows, some of which can be hidden or grey, that opens the
 * member window, the rule windows, the settings screens and the dialogs. Open starts a run, Update
 * drives it each frame and Draw shows it; both test the pending flags and child windows in the
 * same order, so what is on screen is also what takes input. Rows are read only when none of those
 * holds the frame. A decided row goes through DecideRow into selectedEntry, and once result
 * becomes kRoomMenuEntry the caller collects its kind, once, through TakeResult. Room data and
 * actions come through the callbacks in room_, and most uses here allow for a missing one.
 */
#include "online/rooms/room_menu/room_extra_menu.h"

#include "online/rooms/training_road.h"

#include <algorithm>

#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/menu_input.h"
#include "online/flow/network_tables.h"
#include "online/res/frame_drawers.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/training_road.h"
#include "online/ui/net_font.h"
#include "platform/os/log.h"
#include "shell/scene_state.h"
#include "sound/sound_effect_manager.h"

namespace {

// The text entry of each row in the extra menu's table (row 11: the owner's
// and a guest's).
constexpr size_t kRowText[kRoomMenuRows] = {0, 9, 12, 5, 6, 1, 2, 7, 8, 13, 10, 3};
// Replaces entry 3 of the leave row when the local player is not the owner.
constexpr size_t kLeaveGuestText = 4;
// What GetResult reports for each row. The numbers do not follow the row order: row 2 reports 10
// and row 6 reports 2, so a row that moves must take its kind and its text entry with it.
constexpr int32_t kRowKind[kRoomMenuRows] = {0, 1, 10, 6, 7, 5, 2, 8, 9, 11, 3, 4};
// The menu key table's titles by context.
constexpr size_t kMenuTitle[2] = {12, 19};
constexpr uint32_t kGrey = 0xFF808080u;
constexpr int32_t kRepeatFrom = 20;
// The music window's owner: the guide line of a window opened over a room.
constexpr int32_t kSelectWindowOwner = 1;
// The line the menu's window opens out from: its name plate's top stands
// half the open height above it.
constexpr int32_t kNamePlateMiddle = 319;

const char* TextOf(const NetTextTable& table, size_t entry) {
    return entry < table.texts.size() ? table.texts[entry] : nullptr;
}

void MenuCue(int32_t cue) { SoundEffect_GetManager().PlayNormalSe(cue); }

// The owner's member list (row 6) also grants the owner's role: button 0 on
// another member's row offers it to that member (kind 123), whose room then
// shows the offer. Not while the removal question or a dialog shows.
constexpr int32_t kOfferOwnerButton = 0;

// Called just before the member window's own Update, so it acts on the row the cursor had before
// this frame's movement. The cue is played only if the lobby took the offer; a refused one is only
// logged.
void OfferOwnerRoleInput(const PlayerMatchMemberWindow& window, const NetRoomMenuRoom& room) {
    if (window.mode != kMemberWindowRemoval || !window.frame.IsOpen() || window.kick.active || NetCommonDlg_IsOpen())
        return;
    if (!NetRoomMenu_Ask(room.isOwner) || !room.order || !room.member) return;
    PadState pad;
    NetMenuInput_Read(pad);
    if ((pad.buttons[kOfferOwnerButton] & kPadPressed) == 0) return;
    const NetRoomMenuOrder order = room.order();
    const int32_t position = window.scroll + window.row;
    if (position < 0 || position >= std::min(order.count, kRoomMenuPositions)) return;
    const uint16_t slot = order.ids[size_t(position)];
    // The owner already holds the role, so their own row is passed over, as is an empty place.
    if (slot == kRoomMenuNoMember || room.member(slot).local) return;
    NetLobbyState* lobby = NetLobby_Default();
    const bool sent = lobby && lobby->OfferOwnerRole(slot);
    Log_Line("room menu: the owner's role offered to member %u (%s)", unsigned(slot), sent ? "sent" : "not sent");
    if (sent) MenuCue(kRoomMenuCueDecide);
}


}  // namespace

// The member window keeps a reference to room_ and the lambda captures this, so a menu must stay
// at one address for its whole life. The shared one is a function static for that reason to hold.
PlayerMatchExtraMenu::PlayerMatchExtraMenu(NetRoomMenuRoom room)
    : memberWindow(room_), settingDialog(settingList), trainingWait(room_), room_(std::move(room)) {
    settingList.source = [this] { return room_.setting ? room_.setting() : NetRoomSetting(); };
    Reset();
    ShowAllRows();
}

PlayerMatchExtraMenu::~PlayerMatchExtraMenu() {
    Release();
    // The overlay holds a plain pointer to the installed menu, so it is cleared here before it can
    // dangle. Another menu installed since is left alone.
    if (NetOverlayMenu_Menu() == this) NetOverlayMenu_SetMenu(nullptr);
}

// Gives -1 for a row outside the table, which covers the -1 that selectedEntry holds before the
// first choice.
int32_t PlayerMatchExtraMenu::EntryKind(int32_t row) {
    return row >= 0 && row < kRoomMenuRows ? kRowKind[row] : -1;
}

// Gives up the cursor animations and config screens but keeps the menu's state. Open sets the
// cursor type again and so builds the cursor anew.
void PlayerMatchExtraMenu::Release() {
    cursorBuilt = false;
    cursorDisplay.animations.Release();
    DeleteConfigScreens();
    memberWindow.cursor.animations.Release();
    memberWindow.cursorBuilt = false;
}

// The three outcome flags must be cleared before each new dialog, or FinishSettingChange could act
// on the answer of the one before.
void PlayerMatchExtraMenu::ResetSettingChange() {
    settingList.Close();
    settingList.Reset();
    settingDialog.succeeded = settingDialog.failed = settingDialog.cancelled = 0;
}

// Brings the menu and its child windows back to idle without closing steps. The hidden rows are
// not touched here, which is why the constructor calls ShowAllRows as well.
void PlayerMatchExtraMenu::Reset() {
    frame.Shut();
    result = kRoomMenuRunning;
    resultTaken_ = false;
    dialogSerial = 0;
    memberWindow.Reset();
    settingWindow.Reset();
    selectWindow.Reset();
    cursor.Reset(kNetCursorVertical);
    cursor.SetRow(0);
    closingLatch = invitePending = settingPending = watchPending = trainingPending = false;
    selectedEntry = -1;
    sceneAtOpen = 0;
    padScreen.reset();
    keyboardScreen.reset();
    settingDialog.Reset();
    ResetSettingChange();
}

void PlayerMatchExtraMenu::SetPanels(int32_t menuLayer, int32_t windowLayer) {
    frame.layer = menuLayer;
    memberWindow.frame.layer = windowLayer;
}

int32_t PlayerMatchExtraMenu::CountHiddenRows() const {
    return int32_t(std::count_if(hidden.begin(), hidden.end(), [](uint8_t h) { return h != 0; }));
}

// Converts a row number into its place on screen by leaving out the hidden rows above it: with
// only row 2 hidden, row 5 is drawn at index 4. Drawing and the cursor both use it, so they stay
// in line.
int32_t PlayerMatchExtraMenu::ShownIndex(int32_t row) const {
    int32_t above = 0;
    for (int32_t r = 0; r < row && r < kRoomMenuRows; ++r) above += hidden[size_t(r)] ? 1 : 0;
    return row - above;
}

// Ignored unless the frame is fully closed. selectedEntry keeps its old value, but result goes
// back to running, so GetResult gives -1 until a new choice is completed.
void PlayerMatchExtraMenu::Open() {
    if (!frame.IsClosed()) return;
    frame.Open();
    result = kRoomMenuRunning;
    resultTaken_ = false;
    closingLatch = invitePending = settingPending = watchPending = trainingPending = false;
    // CheckScene compares against this each frame and closes everything once the scene differs.
    sceneAtOpen = g_SceneState.scene;
    ResetSettingChange();
    DeleteConfigScreens();
    cursor.Reset(kNetCursorVertical);
    cursor.SetRow(0);
    cursor.top = 0;
    cursorDisplay.SetType(kCursorItemPage);
    cursorBuilt = true;
    // The height comes from the rows hidden at this moment, so hidden has to be set before Open.
    // The window is centred on y 360: a height of 240 gives a top of 240.
    frame.height = (kRoomMenuRows - CountHiddenRows()) * kRoomMenuRowPitch;
    frame.top = 360 - frame.height / 2;
}

// The latch makes a second call do nothing until Open or Reset clears it. result is left alone, so
// a choice can still be taken while the menu closes.
void PlayerMatchExtraMenu::Close() {
    if (frame.IsClosed() || closingLatch) return;
    frame.Close();
    NetCommonDlg_RequestClose();
    DeleteConfigScreens();
    memberWindow.Close();
    closingLatch = true;
}

// Close returns early when the menu is already closed or closing, so the member window, config
// screens and dialog are closed here again rather than left to it.
void PlayerMatchExtraMenu::CloseAll() {
    Close();
    memberWindow.Close();
    settingWindow.Close();
    selectWindow.RequestClose();
    DeleteConfigScreens();
    NetCommonDlg_RequestClose();
}

// Takes everything down without closing steps, for a menu that must be gone at once. result is not
// changed.
void PlayerMatchExtraMenu::Hide() {
    frame.state = kExtraFrameClosed;
    frame.value = 0;
    memberWindow.Hide();
    selectWindow.Reset();
    NetCommonDlg_Close();
    DeleteConfigScreens();
}

void PlayerMatchExtraMenu::DeleteConfigScreens() {
    // The pad screen applies its button rows itself as it finishes.
    padScreen.reset();
    keyboardScreen.reset();
}

void PlayerMatchExtraMenu::CheckScene() {
    if (g_SceneState.scene != sceneAtOpen) CloseAll();
}

// Moves the cursor down to the next visible row, wrapping from the last to the first: with rows 0
// and 1 hidden, row 0 settles on 2. Update runs it each frame, so rows hidden while the menu is up
// are handled too.
void PlayerMatchExtraMenu::SettleCursor() {
    // While the forward direction is held past 20, each third count stops the search at the last
    // row instead of wrapping it to the top.
    const bool repeating = cursor.forwardHeld > kRepeatFrom && cursor.forwardHeld % 3 == 0;
    // The limit on tries ends the loop when every row is hidden, and the clamp keeps the index
    // inside the array even if top and row are off.
    for (int32_t tries = 0; tries < kRoomMenuRows && hidden[size_t(std::clamp(cursor.top + cursor.row, 0, 11))];
         ++tries) {
        const int32_t before = cursor.row;
        int32_t next = cursor.row + 1;
        if (next > kRoomMenuRows - 1) next = repeating ? kRoomMenuRows - 1 : 0;
        cursor.row = std::clamp(next, 0, kRoomMenuRows - 1);
        cursor.top = 0;
        // Counts the steps that left the row where it was; StepCursorOffHidden reads this to
        // decide when to turn round.
        cursor.stuckCount = cursor.row == before ? cursor.stuckCount + 1 : 0;
    }
}

int32_t PlayerMatchExtraMenu::GetResult() const {
    if (result != kRoomMenuEntry) return -1;
    return EntryKind(selectedEntry);
}

// Hands the result out once: later calls give -1 until Open or Reset. A call made before there is
// a result does not use it up.
int32_t PlayerMatchExtraMenu::TakeResult() {
    if (resultTaken_) return -1;
    const int32_t kind = GetResult();
    if (kind >= 0) resultTaken_ = true;
    return kind;
}

// The common dialog is shared by many owners, so it is closed only if the serial shows it is still
// the one this menu opened.
void PlayerMatchExtraMenu::ForgetDialog() {
    if (dialogSerial != 0 && NetCommonDlg_IsCurrentSerial(dialogSerial)) NetCommonDlg_Close();
    dialogSerial = 0;
}

// True while anything other than the plain row list is up or waiting. CardAccount is tested beside
// IsOpen because a card opened directly leaves the member window's frame closed.
bool PlayerMatchExtraMenu::Locked() const {
    return IsBusy() || trainingPending || watchPending || settingPending || invitePending || padScreen ||
           keyboardScreen || SelectWindowShown() || !settingWindow.frame.IsClosed() || memberWindow.IsOpen() ||
           memberWindow.CardAccount() != 0;
}

bool PlayerMatchExtraMenu::SelectWindowShown() const {
    return selectWindow.state != kNetMusicWindowIdle && selectWindow.state != kNetMusicWindowClosed;
}

bool PlayerMatchExtraMenu::IsBusy() const { return NetCommonDlg_IsOpen() || memberWindow.kick.active; }

// One member whose state is not complete is enough to refuse. After that the phase must be 0, 1 or
// -1; without a phase callback it counts as 0 and the change is allowed.
bool PlayerMatchExtraMenu::RulesMayChange() const {
    if (room_.order && room_.member) {
        const NetRoomMenuOrder order = room_.order();
        for (int32_t at = 0; at < std::min(order.count, kRoomMenuPositions); ++at) {
            const uint16_t slot = order.ids[size_t(at)];
            if (slot == kRoomMenuNoMember) continue;
            if (room_.member(slot).memberState != kRoomMenuProfileComplete) return false;
        }
    }
    const int32_t phase = room_.phase ? room_.phase() : 0;
    return phase == 0 || phase == 1 || phase == -1;
}

// Draw uses this for the colour and DecideRow for the refusal, so a row that looks grey is also
// one that cannot be chosen. Without a modeKind callback the training row is grey.
bool PlayerMatchExtraMenu::RowGrey(int32_t row) const {
    if (row == kRowTraining) return !room_.modeKind || room_.modeKind() != kRoomMenuTrainingMode;
    if (row == kRowChangeRules) return !RulesMayChange();
    return false;
}

// Starts from all rows shown, so the outcome does not depend on what was hidden before. The
// rule-change and removal rows stay only for an owner whose room flags do not forbid them.
void PlayerMatchExtraMenu::HideAfterWatchRequest() {
    ShowAllRows();
    for (const int32_t row : {kRowMembers, kRowInvite, kRowWatch}) hidden[size_t(row)] = 1;
    const bool ownerRows =
        NetRoomMenu_Ask(room_.isOwner) && ((room_.flags ? room_.flags() : 0) & kRoomFlagNoOwnerRows) == 0;
    hidden[kRowChangeRules] = hidden[kRowRemove] = ownerRows ? 0 : 1;
}

void PlayerMatchExtraMenu::FinishWatchRequest() {
    int32_t answer = 0;
    // A true return means the dialog is still up, and the answer is read only once it has ended.
    // watchPending stays set until then, which keeps Update from reading the rows.
    if (NetRoomMenu_StepDialog(&answer)) return;
    watchPending = false;
    if (answer != kDlgResultAccepted) return;
    if (room_.markWatchRequest) room_.markWatchRequest();
    HideAfterWatchRequest();
    Close();
    const bool sent = room_.sendWatchRequest && room_.sendWatchRequest();
    Log_Line("room menu: asked the owner to watch the battle (%s)", sent ? "sent" : "not sent");
}

void PlayerMatchExtraMenu::FinishSettingChange() {
    // Only the owner's change leaves this machine; every member, the owner
    // too, applies it as it arrives.
    if (settingDialog.succeeded && NetRoomMenu_Ask(room_.isOwner) && room_.sendSetting) {
        const bool sent = room_.sendSetting(settingDialog.setting);
        Log_Line("room menu: the room's new rules %s", sent ? "went to every member" : "could not be sent");
    }
    ResetSettingChange();
    settingDialog.Reset();
    settingPending = false;
}

// The branches form an order of priority, and at most one of them runs in a frame. Those that
// return keep the press that ended a child screen from also deciding a row; the ones that fall
// through rely on the checks at the top of ReadInput.
void PlayerMatchExtraMenu::Update() {
    cursorDisplay.Update();
    frame.Step();
    CheckScene();
    SettleCursor();
    if (trainingPending) {
        // Choosing the training row has already closed the menu, so this wait goes on while the
        // frame closes. A wait that is no longer active counts as ended.
        if (trainingWait.active && trainingWait.Update()) return;
        // The owner took the member out of the rotation: the member trains
        // and stays in the room.
        if (trainingWait.succeeded) NetTrainingRoad_BeginRoom();
        else Log_Line("room menu: the room did not answer the training request");
        // The answer spends the request: the next training sends its own.
        if (room_.setRequestSent) room_.setRequestSent(false);
        trainingWait.Reset();
        trainingPending = false;
        return;
    }
    if (watchPending) {
        FinishWatchRequest();
        if (watchPending) return;
    } else if (settingPending) {
        if (settingDialog.Update()) return;
        FinishSettingChange();
    } else if (invitePending) {
        // The invite overlay takes the player's input, so the menu holds still until it is gone
        // and starts reading again on the frame after.
        if (!NetRoomMenu_Ask(room_.overlayActive)) invitePending = false;
        return;
    } else if (padScreen) {
        padScreen->Update();
        if (padScreen->IsDone()) padScreen.reset();
        return;
    } else if (keyboardScreen) {
        keyboardScreen->Update();
        if (keyboardScreen->IsDone()) keyboardScreen.reset();
        return;
    } else if (SelectWindowShown()) {
        selectWindow.Update();
        return;
    } else if (!settingWindow.frame.IsClosed()) {
        settingWindow.Update();
        return;
    } else if (memberWindow.IsOpen() || memberWindow.CardAccount() != 0) {
        OfferOwnerRoleInput(memberWindow, room_);
        memberWindow.Update();
        if (memberWindow.result == kMemberWindowRemoved) {
            // selectedEntry still holds the removal row that opened the window, so the caller
            // receives kind 2.
            result = kRoomMenuEntry;
            CloseAll();
        } else if (memberWindow.result != kMemberWindowRunning) {
            // After a cancel the menu carries on, and its rows take input again once the member
            // window has fully closed.
            result = kRoomMenuRunning;
        }
    } else if (NetCommonDlg_IsOpen()) {
        int32_t answer = 0;
        if (NetRoomMenu_StepDialog(&answer)) return;
        // A yes turns the row stored by ReadInput into the menu's result; any other answer drops
        // the dialog and leaves the menu running.
        if (answer == kDlgResultAccepted) {
            result = kRoomMenuEntry;
            CloseAll();
        }
        NetCommonDlg_RequestClose();
        return;
    }
    ReadInput();
}

// Carries on in the direction the cursor last moved, with 0 taken as forward, until it meets a
// visible row. More than two steps without movement, as at an end of the list, turn the direction
// round; the limit on tries ends the search when all rows are hidden.
void PlayerMatchExtraMenu::StepCursorOffHidden(int32_t remembered) {
    for (int32_t tries = 0; tries < 3 * kRoomMenuRows && hidden[size_t(cursor.top + cursor.row)]; ++tries) {
        if (cursor.stuckCount > 2) cursor.lastDir = -cursor.lastDir;
        const int32_t before = cursor.top + cursor.row;
        cursor.Step(cursor.lastDir >= 0 ? 1 : -1, kRoomMenuRows, kRoomMenuRows);
        cursor.Clamp(kRoomMenuRows, kRoomMenuRows, remembered, 0, false);
        cursor.stuckCount = cursor.top + cursor.row == before ? cursor.stuckCount + 1 : 0;
    }
}

// Runs only when the menu is fully open, has no result yet and the member window is down, so a
// choice cannot be made twice or from behind that window.
void PlayerMatchExtraMenu::ReadInput() {
    if (result != kRoomMenuRunning || !frame.IsOpen() || memberWindow.IsOpen()) return;
    PadState pad;
    NetMenuInput_Read(pad);
    const int32_t remembered = cursor.top + cursor.row;
    // The cursor's own sound is turned off because a step may pass over hidden rows. One cue is
    // played below, and only if the row finally reached differs from the old one.
    cursor.playSound = false;
    cursor.Update(kRoomMenuRows, kRoomMenuRows);
    if (cursor.top + cursor.row != remembered) StepCursorOffHidden(remembered);
    const int32_t row = cursor.top + cursor.row;
    if (row != remembered) MenuCue(kRoomMenuCueCursor);
    if (PadState_CheckDecide(pad, kPadTestPressed)) {
        bool stopped = false;
        DecideRow(row, &stopped);
        if (!stopped) {
            // Stored for each accepted row, even those that merely open a window. GetResult
            // ignores it until result becomes kRoomMenuEntry, which may be many frames later, when
            // a dialog is answered.
            selectedEntry = row;
            MenuCue(kRoomMenuCueDecide);
        }
    } else if (PadState_CheckCancel(pad, kPadTestPressed)) {
        MenuCue(kRoomMenuCueCancel);
        result = kRoomMenuCancelled;
        Close();
    }
}

// Setting stopped refuses the press: ReadInput then neither stores the row nor plays the decide
// cue. The other rows start something here that Update picks up on the next frame through its
// pending flag, screen pointer or window state.
void PlayerMatchExtraMenu::DecideRow(int32_t row, bool* stopped) {
    const int32_t layer = frame.layer + 10;
    switch (row) {
    case kRowMembers: memberWindow.Open(kMemberWindowList); break;
    case kRowCards:
        if (!memberWindow.IsOpen()) memberWindow.Open(kMemberWindowCards);
        break;
    case kRowTraining:
        if (RowGrey(row)) {
            *stopped = true;
            return;
        }
        if (room_.setTrainingRequest) room_.setTrainingRequest();
        trainingWait.Start(kTrainingLeave);
        trainingPending = true;
        // This row completes at once, without a question: result is set here and ReadInput stores
        // the row straight after, so the caller can take it while the wait still runs.
        result = kRoomMenuEntry;
        Close();
        break;
    case kRowRules: settingWindow.Open(); break;
    case kRowChangeRules:
        // A guest's change would split the room's rules: only the owner's
        // list opens.
        if (RowGrey(row) || !NetRoomMenu_Ask(room_.isOwner)) {
            *stopped = true;
            return;
        }
        ResetSettingChange();
        settingDialog.Open(layer);
        settingPending = true;
        break;
    case kRowInvite:
        invitePending = true;
        if (room_.openInvite) room_.openInvite();
        break;
    case kRowRemove:
        if (!memberWindow.IsOpen()) memberWindow.Open(kMemberWindowRemoval);
        break;
    case kRowSelect: selectWindow.Open(kSelectWindowOwner); break;
    case kRowPadSettings:
        padScreen = std::make_unique<CPadSetCS>(NetMenuInput_OwnerPad());
        // The layer is set before loading starts, ten above the menu's frame, like the dialogs
        // opened from here.
        padScreen->layer = layer;
        padScreen->StartLoad();
        break;
    case kRowKeySettings:
        keyboardScreen = std::make_unique<CKeyboardSetCS>();
        keyboardScreen->layer = layer;
        keyboardScreen->StartLoad();
        break;
    case kRowWatch:
        watchPending = true;
        // The serial lets ForgetDialog recognise this dialog later. watchPending sends its answer
        // to FinishWatchRequest rather than to the general dialog branch of Update.
        dialogSerial = NetCommonDlg_Open(kRoomMenuRowWatch, layer, -1);
        break;
    case kRowLeave:
        // The question differs for an owner and a guest. No pending flag is set, so Update's last
        // branch handles the answer, and a yes ends the menu with kind 4.
        dialogSerial = NetCommonDlg_Open(NetRoomMenu_Ask(room_.isOwner) ? kRoomMenuRowLeaveOwner : kRoomMenuRowLeaveGuest, layer, -1);
        break;
    default: *stopped = true; return;
    }
}

// Follows the same order of tests as Update; a new child screen has to be added to both. Only the
// final branch sets the title and rows, so any child window replaces the list instead of being
// drawn over it.
void PlayerMatchExtraMenu::Draw() {
    if (frame.IsClosed() && memberWindow.frame.IsClosed() && settingWindow.frame.IsClosed()) return;
    bool rows = false;
    const char* title = nullptr;
    if (trainingPending) {
        trainingWait.Draw();
    } else if (watchPending) {
        NetCommonDlg_Draw();
    } else if (settingPending) {
        settingDialog.Draw();
    } else if (invitePending) {
    } else if (padScreen) {
        padScreen->Draw();
    } else if (keyboardScreen) {
        keyboardScreen->Draw();
    } else if (SelectWindowShown()) {
        // The music window keeps the online menus' layer, below the menu's
        // own: it shows alone, without the menu's frame over it.
        selectWindow.Draw();
        return;
    } else if (!settingWindow.frame.IsClosed()) {
        const NetRoomSetting setting = room_.setting ? room_.setting() : NetRoomSetting();
        uint64_t ownerTime = 0;
        if (room_.order && room_.member) {
            const NetRoomMenuOrder order = room_.order();
            // The join time handed to the rules window is that of the first member in the order,
            // and 0 when the order is empty or cannot be read.
            if (order.count > 0 && order.ids[0] != kRoomMenuNoMember) ownerTime = room_.member(order.ids[0]).joinTime;
        }
        settingWindow.Draw(setting, ownerTime);
    } else if (memberWindow.IsOpen() || memberWindow.CardAccount() != 0) {
        memberWindow.Draw(context);
    } else if (NetCommonDlg_IsOpen()) {
        NetCommonDlg_Draw();
    } else {
        title = TextOf(g_NetworkTables.oldKey, kMenuTitle[context == 1 ? 1 : 0]);
        rows = true;
    }
    // The menu's name plate sits on the window's upper edge, which rises
    // from the middle line as the window opens.
    NetMenu_DrawPausePlate(kNamePlateMiddle - frame.OpenHeight() / 2, int32_t(frame.alpha * 255.0f), frame.layer);
    frame.Draw(nullptr, title, kExtraStylePlain);
    // The rows wait until the frame is fully open, so no text shows outside a window that is still
    // growing.
    if (!frame.IsOpen() || !rows) return;
    NetFont_SetAlign(kNetAlignCentre);
    for (int32_t r = 0; r < kRoomMenuRows; ++r) {
        // A hidden row is skipped without leaving a gap, since ShownIndex closes up the rows below
        // it. A row whose text is missing does leave its place empty.
        if (hidden[size_t(r)]) continue;
        const size_t entry = r == kRowLeave && !NetRoomMenu_Ask(room_.isOwner) ? kLeaveGuestText : kRowText[r];
        const char* text = TextOf(g_NetworkTables.extraMenu, entry);
        if (!text) continue;
        NetFont_SetColour(RowGrey(r) ? kGrey : 0xFFFFFFFFu);
        NetFont_DrawTaggedText(640, frame.top + ShownIndex(r) * kRoomMenuRowPitch, text, frame.layer + 2);
    }
    // Colour and alignment are shared by all text drawing, so they are put back for whatever draws
    // next.
    NetFont_SetColour(0xFFFFFFFFu);
    NetFont_SetAlign(kNetAlignLeft);
    if (invitePending || NetCommonDlg_IsOpen() || memberWindow.kick.active || memberWindow.IsOpen()) return;
    const int32_t selected = cursor.top + cursor.row;
    cursorDisplay.x = 640;
    // Half a line height is added because the text is placed by its row's top while the cursor
    // points at the middle of the line.
    cursorDisplay.y = frame.top + ShownIndex(selected) * kRoomMenuRowPitch + NetFont_GetLineHeight() / 2;
    cursorDisplay.visible = 1;
    cursorDisplay.layer = frame.layer + 1;
    cursorDisplay.Update();
    cursorDisplay.Draw();
}

// Built on the first call and kept until the program ends, so the lobby callbacks are fetched once
// and the address given to the overlay stays valid.
PlayerMatchExtraMenu& PlayerMatchExtraMenu_Get() {
    static PlayerMatchExtraMenu menu(NetRoomMenuRoom_FromLobby());
    return menu;
}

// Sets the layers and rows before the overlay is given the menu, so it is ready for its first
// Open. A second call installs the same object again and shows all rows.
void PlayerMatchExtraMenu_Install() {
    PlayerMatchExtraMenu& menu = PlayerMatchExtraMenu_Get();
    menu.SetPanels(kExtraMenuLayer, kExtraWindowLayer);
    menu.ShowAllRows();
    NetOverlayMenu_SetMenu(&menu);
}
