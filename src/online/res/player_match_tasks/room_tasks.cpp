/*
 * Runs the room creation and the room search as frame-stepped state machines. A task wraps an
 * entry: the task watches for a cancel request and a lost connection, and the entry drives its
 * menu and turns the player's choice into a result code. When a task has to stop early it sets the
 * entry's abort flag and keeps updating until the menu has closed, and then reports the code it
 * had put aside. Texts go from the save data into the entry's fixed buffers and from there to the
 * menu and the shared draw data. Start comes before the updates, and the ports must stay alive as
 * long as the task.
 */
#include "online/res/player_match_tasks/room_tasks.h"

#include <algorithm>
#include <cstring>

#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/ime_dialog.h"
#include "online/res/chara_picture.h"
#include "replay/save/net_save_texts.h"

namespace {

// The common dialog's priority for the room-name messages.
constexpr int32_t kRoomMessagePriority = 500;

// Copies text into a fixed field, cut at a character boundary of the
// current language so that the field keeps its terminator.
template <size_t N>
void CopyBounded(const std::string& text, char (&field)[N]) {
    // One byte is held back for the terminator: the 257-byte room name takes at most 256 bytes of
    // text, the 256-byte comment 255.
    const size_t length = NetSaveText_CutLength(NetSaveText_CurrentLanguage(), text, N - 1);
    // Clearing the whole field first supplies the terminator and leaves no tail of a longer
    // earlier text.
    std::fill(std::begin(field), std::end(field), '\0');
    std::memcpy(field, text.data(), length);
}

// A saved 128-byte text: at most 127 bytes, whatever the file held.
std::string SavedText(NetSaveTextSlot slot) {
    const std::string text = NetSaveText_Read(slot);
    return text.substr(0, NetSaveText_CutLength(NetSaveText_CurrentLanguage(), text, kNetSaveTextMax));
}

// The character illustrations on screen start again in their held pose, so
// the menu opens over the same pictures each time. A picture that is hidden,
// leaving or asked to leave (the screen that led here sent it away) stays
// away: holding it would bring it back over the menu's list.
void HoldShownPictures() {
    for (int32_t slot = 0; slot < kNetCharaPictures; ++slot) {
        const NetCharaPictureSlot* picture = NetCharaPicture_Get(slot);
        if (!picture || picture->loadState.load() != kNetPictureReady) continue;
        const bool shown = picture->state != kNetPictureHidden && picture->state != kNetPictureLeaving;
        if (shown && !picture->requestLeave) NetCharaPicture_StartHold(slot);
    }
}

// The lost connection is only forgotten while the lobby still holds the
// room (members counted) or is still joining it (state 1).
bool ConnectionLostEnds(NetRoomTaskFlow& flow) {
    if (!flow.connectionLost) return false;
    if ((flow.lobbyPresent && flow.lobbyMemberCount >= 0) || flow.lobbyState == 1) {
        // The flag lives in the shared flow, so clearing it here forgets the loss for the owner
        // too. For example, a lobby present with 0 members clears it, while a count of -1 with
        // lobby state 0 ends the task.
        flow.connectionLost = false;
        return false;
    }
    return true;
}

}  // namespace

NetRoomCreateEntry::NetRoomCreateEntry(NetRoomTaskFlow& flow, NetRoomCreateMenuPort& menu,
                                       NetRoomTextEntryPort& dialog)
    : flow_(flow), menu_(menu), dialog_(dialog) {
    // Reset also goes through both ports, so the menu and the dialog must be usable when the entry
    // is constructed.
    Reset();
}

NetRoomCreateEntry::~NetRoomCreateEntry() { menu_.Reset(); }

void NetRoomCreateEntry::Reset() {
    CPlayerMatchCreateMenuDrawData_Get().ClearTexts();
    choice = -1;
    state = kNetCreateInMenu;
    abort = false;
    std::fill(std::begin(roomName), std::end(roomName), '\0');
    std::fill(std::begin(comment), std::end(comment), '\0');
    dialog_.Reset();
    lastMessage = 0;
    menu_.Reset();
}

void NetRoomCreateEntry::OfferName() {
    // The saved name is used while the save data says a name is remembered; otherwise the player's
    // store name is offered. Either is cut to the buffer.
    if (NetSaveText_NameRemembered()) CopyBounded(SavedText(kNetSaveRoomName), roomName);
    else CopyBounded(flow_.personaName, roomName);
}

// Of the run's state just choice is set anew; state and abort stay as the last Reset left them, so
// a second run needs a Reset before it.
void NetRoomCreateEntry::Start(int32_t argument) {
    choice = -1;
    if (flow_.nameEntrySwitch) OfferName();
    CopyBounded(SavedText(kNetSaveComment), comment);
    HoldShownPictures();
    if (flow_.nameEntrySwitch) menu_.Begin(argument, flow_.settingValue);
    // Published once the menu is built, which sets up texts of its own.
    PublishTexts(false);
    PublishTexts(true);
}

bool NetRoomCreateEntry::Update() {
    // The menu steps in every state, even behind the text entry or a message. Its return value
    // matters just in the finishing state.
    const bool menuBusy = menu_.Update();
    switch (state) {
    case kNetCreateInMenu:
        // Abort is tested ahead of the menu's result, so a choice made in the same frame is not
        // taken.
        if (abort) {
            BeginFinishing();
            return true;
        }
        if (choice == -1) {
            const int32_t result = menu_.Result();
            if (result == 1) {
                choice = 0;
                // The texts must be taken before this update returns false, because the task then
                // stops updating the entry.
                TakeHeldTexts();
            } else if (result == 2) {
                choice = 1;
            } else {
                return true;
            }
        }
        return false;
    // With the name entry switched off a name entry is not stepped, and an abort is what leaves
    // this state.
    case kNetCreateNameEntry:
    case kNetCreateCommentEntry:
        if (abort) BeginFinishing();
        else if (state == kNetCreateCommentEntry) EnterText(true);
        else if (flow_.nameEntrySwitch) EnterText(false);
        return true;
    case kNetCreateMessage:
        if (abort) {
            BeginFinishing();
            return true;
        }
        NetCommonDlg_Update();
        if (!NetCommonDlg_IsOpen()) {
            NetCommonDlg_Close();
            // Typing starts again from roomName as last stored; an empty or refused text never
            // reached it.
            if (lastMessage == kNetRoomNameEmptyRow || lastMessage == kNetRoomNameRefusedRow) OpenNameEntry();
        }
        return true;
    case kNetCreateFinishing:
        // The frame in which the menu ends still reports busy; the next update returns false.
        if (!menuBusy) state = kNetCreateDone;
        return true;
    case kNetCreateDone: return false;
    default: return true;
    }
}

void NetRoomCreateEntry::Draw() {
    menu_.Draw();
    if (state == kNetCreateMessage) NetCommonDlg_Draw();
}

void NetRoomCreateEntry::OpenNameEntry() {
    // The name is opened with the check, so it can come back as refused; the comment is opened
    // without it.
    dialog_.Open(roomName, true);
    state = kNetCreateNameEntry;
}

void NetRoomCreateEntry::OpenCommentEntry() {
    dialog_.Open(comment, false);
    state = kNetCreateCommentEntry;
}

void NetRoomCreateEntry::ShowMessage(int32_t row) {
    NetCommonDlg_Open(row, kRoomMessagePriority, 0);
    lastMessage = row;
    state = kNetCreateMessage;
}

void NetRoomCreateEntry::BeginFinishing() {
    menu_.Finish();
    state = kNetCreateFinishing;
}

void NetRoomCreateEntry::StoreText(bool toComment, const char* text) {
    if (toComment) CopyBounded(text, comment);
    else CopyBounded(text, roomName);
}

// The room is made with what the menu shows: a name or comment the player
// typed in the menu's own rows replaces the offered one.
void NetRoomCreateEntry::TakeHeldTexts() {
    for (const bool toComment : {false, true}) {
        std::string text;
        if (menu_.HeldText(toComment, &text)) StoreText(toComment, text.c_str());
    }
}

// Steps the dialog, then acts on its result. While the player types, just the display string
// changes; the stored text is replaced on acceptance, so a cancel needs no undo beyond publishing
// the stored text again.
void NetRoomCreateEntry::EnterText(bool toComment) {
    dialog_.Step();
    switch (dialog_.Result()) {
    case kNetImeEntering: {
        CPlayerMatchCreateMenuDrawData& shown = CPlayerMatchCreateMenuDrawData_Get();
        (toComment ? shown.text2 : shown.text1) =
            NetEntryText_WithCaret(NetSaveText_CurrentLanguage(), dialog_.Typed(), dialog_.Caret(), flow_.caret.visible);
        flow_.caret.Step();
        return;
    }
    case kNetImeEmpty:
        ShowMessage(kNetRoomNameEmptyRow);
        // The display string still holds the typed text with its caret; this puts the stored text
        // back behind the message.
        PublishTexts(toComment);
        return;
    case kNetImeRefused: ShowMessage(kNetRoomNameRefusedRow); return;
    case kNetImeAccepted: {
        const std::string text = dialog_.Accepted();
        StoreText(toComment, text.c_str());
        NetSaveText_SetNameRemembered(!text.empty());
        state = kNetCreateInMenu;
        break;
    }
    case kNetImeCancelled:
    case kNetImeClosed:
    case kNetImeNoResult: state = kNetCreateInMenu; break;
    default: return;
    }
    PublishTexts(toComment);
}

// Sends the stored text to both places that show it: the draw data, and the menu, which also
// learns here that its open entry has ended.
void NetRoomCreateEntry::PublishTexts(bool toComment) {
    CPlayerMatchCreateMenuDrawData& shown = CPlayerMatchCreateMenuDrawData_Get();
    const char* text = toComment ? comment : roomName;
    (toComment ? shown.text2 : shown.text1) = text;
    menu_.TakeText(toComment, text);
}

NetRoomSearchEntry::NetRoomSearchEntry(NetRoomTaskFlow& flow, NetRoomSearchMenuPort& menu)
    : flow_(flow), menu_(menu) {
    Reset();
}

NetRoomSearchEntry::~NetRoomSearchEntry() { menu_.Reset(); }

void NetRoomSearchEntry::Reset() {
    state = kNetSearchIdle;
    result = pending = -1;
    abort = false;
    menu_.Reset();
}

// The saved keyword fills searchName in advance; a decided search overwrites it with the name
// chosen in the menu.
void NetRoomSearchEntry::Start(int32_t argument) {
    Reset();
    menu_.Begin(argument, flow_.settingValue);
    HoldShownPictures();
    NetEntryText_CopySearchName(NetSaveText_CurrentLanguage(), SavedText(kNetSaveKeyword), searchName);
    state = kNetSearchInMenu;
}

bool NetRoomSearchEntry::Update() {
    switch (state) {
    case kNetSearchInMenu:
        if (abort) {
            // 2 is neither decided (0) nor cancelled (1), so TaskOutcome would give 6; the task
            // reports its own code after an abort instead.
            pending = 2;
            menu_.RequestClose();
            state = kNetSearchClosing;
            return true;
        }
        menu_.Update();
        switch (menu_.Outcome()) {
        case 2:
            pending = 0;
            // Condition and name are copied in the frame the decision is seen, before the menu
            // goes on closing.
            values = menu_.Condition();
            NetEntryText_CopySearchName(NetSaveText_CurrentLanguage(), menu_.ChosenName(), searchName);
            state = kNetSearchClosing;
            break;
        case 3:
            pending = 1;
            state = kNetSearchClosing;
            break;
        default: break;
        }
        return true;
    case kNetSearchClosing:
        // Abort is not tested here: the menu is already on its way out, and the task replaces the
        // outcome with its own code.
        menu_.Update();
        if (menu_.IsFinished()) {
            // The result stays -1 until the menu has finished, so it is not visible early.
            result = pending;
            state = kNetSearchDone;
        }
        return true;
    case kNetSearchDone: return false;
    default: return true;
    }
}

void NetRoomSearchEntry::Draw() {
    if (state == kNetSearchInMenu || state == kNetSearchClosing) menu_.Draw();
}

int32_t NetRoomSearchEntry::SearchValue(int32_t index) const {
    if (index < 0 || index >= int32_t(values.size())) return 0;
    const int32_t stored = values[size_t(index)];
    if (index != 1 && index != 2) return stored;
    // The range test comes before the subtraction: a stored 1 gives 4 and a stored 4 gives 1,
    // while -1 gives 0 and not 6.
    return stored >= 1 && stored <= 4 ? 5 - stored : 0;
}

template <typename Entry>
void NetRoomTask<Entry>::Reset() {
    state = kNetTaskIdle;
    result = pending = 0;
    cancelRequest = false;
    entry.Reset();
}

template <typename Entry>
void NetRoomTask<Entry>::Start(int32_t argument) {
    result = pending = 1;
    // A cancel asked for before the start is dropped here.
    cancelRequest = false;
    entry.Start(argument);
    state = kNetTaskRunning;
}

// The cancel request first, then the lost connection, then the entry.
template <typename Entry>
bool NetRoomTask<Entry>::Update() {
    switch (state) {
    case kNetTaskRunning:
        if (cancelRequest) {
            // The code waits in pending while result stays 1. For a cancelled creation, result
            // turns to 6 once the entry has closed its menu and its Update returns false.
            pending = Entry::kCancelledCode;
            entry.abort = true;
            state = kNetTaskEndingCancel;
        } else if (ConnectionLostEnds(flow_)) {
            pending = Entry::kLostCode;
            entry.abort = true;
            state = kNetTaskEndingLost;
        } else if (!entry.Update()) {
            result = pending = entry.TaskOutcome();
            state = kNetTaskDone;
        }
        break;
    case kNetTaskEndingLost:
    case kNetTaskEndingCancel:
        // Neither the cancel request nor the connection is looked at any more, so the first reason
        // to end is the one reported.
        if (!entry.Update()) {
            result = pending;
            state = kNetTaskDone;
        }
        break;
    default: break;
    }
    // The frame that reaches the done state already returns false, with result set.
    return state >= kNetTaskRunning && state <= kNetTaskEndingCancel;
}

// The header declares these instantiations extern and the member bodies are here, so a task over a
// new entry type needs a line in both places.
template class NetRoomTask<NetRoomCreateEntry>;
template class NetRoomTask<NetRoomSearchEntry>;
