#include "online/rooms/room_list_process.h"

#include <iterator>

#include "net/dialog/net_common_dialog.h"
#include "net/net_line_grade.h"
#include "net/net_online_data.h"
#include "online/res/resource_record.h"
#include "online/rooms/room_process.h"
#include "platform/os/log.h"
#include "scene/scene_message_dlg.h"

namespace {

constexpr int32_t kCueDecide = 156;
// The account a row shows: this store's platform mark.
constexpr int32_t kRowPlatformKind = 0;
// The list menu's texts in the player lists' table.
enum ListMenuText : int32_t { kTextMenuTitle = 23, kTextSearchAgain = 24, kTextHost = 25, kTextBack = 26 };

const char* ListText(int32_t row) {
    const char* text = g_NetMenuRes.Text(kNetPlayerListText, row);
    return text ? text : "";
}

}  // namespace

void NetRoomListProcess::Reset() {
    state = kNetRoomListIdle;
    endKind = 0;
    joinIndex = -1;
    retryCount = 0;
    frames = 0;
    closedWithNotice = skipRequested = stopRequested = false;
    roomList.Reset();
    view.Reset();
    view.Clear();
    table.ResetEntries();
    if (caption_ && guideHidden_) caption_->SetHidden(false);
    guideHidden_ = false;
    caption_ = nullptr;
}

void NetRoomListProcess::Open(NetCaption* caption) {
    Reset();
    caption_ = caption;
    NetCommonDlg_Open(kNetRoomRowLooking, kNetRoomDialogLayer, 0);
    StartSearch();
    state = kNetRoomListFetching;
}

void NetRoomListProcess::StartSearch() {
    frames = 0;
    if (services_.beginSearch) services_.beginSearch();
}

// A search has ended: a failed one asks whether to search again; the rooms
// found are measured and shown once one may be.
void NetRoomListProcess::StepSearch() {
    const int32_t status = services_.stepSearch ? services_.stepSearch() : kNetRoomOpDone;
    if (status == kNetRoomOpRunning) return;
    NetCommonDlg_Close();
    if (status != kNetRoomOpDone) {
        NetCommonDlg_Open(kNetRoomRowSearchFailed, kNetRoomDialogLayer, 0);
        state = kNetRoomListSearchFailed;
        return;
    }
    roomList.Begin(kRoomListRank);
    AfterSearch();
}

// The rooms a search found: shown once one may be; without any, the list
// waits for one to open.
void NetRoomListProcess::AfterSearch() {
    roomList.Update();
    if (!roomList.DisplayRows().empty()) return ShowRows();
    NetCommonDlg_Open(kNetRoomRowNoRoom, kNetRoomDialogLayer, 0);
    frames = 0;
    state = kNetRoomListEmpty;
}

void NetRoomListProcess::ShowRows() {
    NetCommonDlg_Close();
    BuildRows();
    view.Attach(&table, caption_, nullptr);
    view.RequestRestart();
    state = kNetRoomListShown;
}

bool NetRoomListProcess::IsBusy() const {
    return state != kNetRoomListIdle && state != kNetRoomListClosed && state != kNetRoomListSkipped;
}

void NetRoomListProcess::Update() {
    Step();
    HideEmptyGuide();
}

// The rows held empty the guide's words (the hold ends the list's caption),
// and an empty guide is drawn as a bare box at the foot of the screen. Under
// every window that holds the rows (the "Updating" one, the line wait, a
// refused join, the closing notice) and while the rows come back in, no box
// shows; the list's words bring it back.
void NetRoomListProcess::HideEmptyGuide() {
    if (!caption_) return;
    // A closed list gives the guide back to the screen after it.
    const bool open = state != kNetRoomListIdle && state != kNetRoomListClosed;
    const bool hide = open && caption_->messageId == 0 && caption_->text.empty();
    if (hide == guideHidden_) return;
    guideHidden_ = hide;
    caption_->SetHidden(hide);
}

void NetRoomListProcess::Step() {
    // The states that wait on their own dialog's fade-out step it themselves.
    const bool dialogOpen = state == kNetRoomListNoticeClosing || NetCommonDlg_Update();
    const bool stoppable = state != kNetRoomListIdle && state != kNetRoomListClosed &&
                           state != kNetRoomListNoticeClosing && state < kNetRoomListSkipping;
    if (stoppable && stopRequested) {
        stopRequested = false;
        return Close(kNetRoomListEndBack);
    }
    if (stoppable && skipRequested) {
        skipRequested = false;
        NetCommonDlg_Close();
        if (view.state == kNetListInput) view.RequestHold();
        view.RequestFade();
        Log_Line("room list: skipped for the pairing");
        state = kNetRoomListSkipping;
        return StepSkipping();
    }
    switch (state) {
        case kNetRoomListFetching:
            if (Pressed(services_.cancelPressed)) return Close(kNetRoomListEndBack);
            return StepSearch();
        case kNetRoomListRefreshing:
        case kNetRoomListRetrying:
            // The rows stay on screen, held, while the search runs.
            if (view.IsLive()) view.Update();
            return StepSearch();
        case kNetRoomListEmpty:
            if (Pressed(services_.cancelPressed)) return Close(kNetRoomListEndBack);
            if (Pressed(services_.alternativePressed)) return ShowClosingNotice();
            if (Pressed(services_.trainingPressed)) return Close(kNetRoomListEndTraining);
            roomList.Update();
            if (!roomList.DisplayRows().empty()) return ShowRows();
            // Nobody's room yet: the search runs again now and then.
            if (++frames >= kNetRoomListResearchFrames) {
                StartSearch();
                state = kNetRoomListFetching;
            }
            return;
        case kNetRoomListShown: return StepShown();
        case kNetRoomListSearchFailed: return StepSearchFailed(dialogOpen);
        case kNetRoomListLineWait:
            roomList.Update();
            TryJoin(joinIndex);
            return;
        case kNetRoomListRefused:
            if (dialogOpen) return;
            NetCommonDlg_Close();
            BackToRooms();
            return;
        case kNetRoomListNotice:
        case kNetRoomListNoticeClosing: return StepNotice();
        case kNetRoomListSkipping: return StepSkipping();
        default: return;
    }
}

void NetRoomListProcess::StepShown() {
    // The list's menu has the keys while it shows.
    if (!view.subMenu.IsShown()) {
        if (Pressed(services_.trainingPressed)) return Close(kNetRoomListEndTraining);
        if (view.state == kNetListInput && Pressed(services_.menuPressed)) return OpenMenu();
    }
    roomList.Update();
    BuildRows();
    switch (view.Update()) {
        case kNetListDecided:
            Cue(kCueDecide);
            retryCount = 0;
            return TryJoin(view.selectedId);
        case kNetListCancelled: return Close(kNetRoomListEndBack);
        case kNetListSubMenuChosen: return OnMenuChoice(view.subMenuChoice);
        default: break;
    }
    if (view.state == kNetListClosed || view.state == kNetListRowsOut) {
        if (view.closeReason == kNetListReasonAltButton) ShowClosingNotice();
    }
}

void NetRoomListProcess::OpenMenu() {
    const NetListSubMenuItem items[] = {
        {ListText(kTextSearchAgain), kNetRoomMenuSearchAgain},
        {ListText(kTextHost), kNetRoomMenuHost},
        {ListText(kTextBack), kNetRoomMenuBack},
    };
    if (!view.OpenSubMenu(ListText(kTextMenuTitle), items, int32_t(std::size(items)))) return;
    Cue(kCueDecide);
    Log_Line("room list: its menu opens over the rooms");
}

void NetRoomListProcess::OnMenuChoice(int32_t choice) {
    switch (choice) {
        case kNetRoomMenuBack: return Close(kNetRoomListEndBack);
        case kNetRoomMenuSearchAgain: return RequestRefresh(kNetRoomListRefreshing);
        case kNetRoomMenuHost: return ShowClosingNotice();
        default: return;
    }
}

// The failed search's question: the alternative button searches again at
// once; yes waits for an opponent in a room of the player's own, no backs
// out.
void NetRoomListProcess::StepSearchFailed(bool dialogOpen) {
    if (dialogOpen) {
        if (!Pressed(services_.alternativePressed)) return;
        Cue(kCueDecide);
        return RequestRefresh(kNetRoomListRetrying);
    }
    const CSceneMessageDlg* answered = NetCommonDlg_Scene();
    const bool yes = answered && answered->result == kDlgResultAccepted;
    NetCommonDlg_Close();
    if (yes) return ShowClosingNotice();
    Close(kNetRoomListEndBack);
}

void NetRoomListProcess::Restart(bool closeFirst) {
    endKind = 0;
    joinIndex = -1;
    retryCount = 0;
    skipRequested = stopRequested = false;
    if (closeFirst) return ShowClosingNotice();
    closedWithNotice = false;
    RequestRefresh(kNetRoomListRefreshing);
}

void NetRoomListProcess::RequestRefresh(int32_t nextState) {
    if (NetCommonDlg_CurrentRow() != kNetRoomRowRefreshing) {
        NetCommonDlg_Close();
        NetCommonDlg_Open(kNetRoomRowRefreshing, kNetRoomDialogLayer, 0);
    }
    if (view.state == kNetListInput) view.RequestHold();
    Log_Line("room list: searching again");
    StartSearch();
    state = nextState;
}

// The player waits for an opponent in a room of its own: the notice shows
// over what is left of the list while the visit hosts the room.
void NetRoomListProcess::ShowClosingNotice() {
    if (NetCommonDlg_CurrentRow() != kNetRoomRowLooking) {
        NetCommonDlg_Close();
        NetCommonDlg_Open(kNetRoomRowLooking, kNetRoomDialogLayer, 0);
    }
    if (view.state == kNetListInput) view.RequestHold();
    closedWithNotice = true;
    Log_Line("room list: a room of the player's own waits under the notice");
    state = kNetRoomListNotice;
}

void NetRoomListProcess::StepNotice() {
    if (view.IsLive()) view.Update();
    if (state == kNetRoomListNotice) {
        if (!Pressed(services_.cancelPressed)) return;
        Cue(kNetRoomCueBack);
        NetCommonDlg_RequestClose();
        state = kNetRoomListNoticeClosing;
        return;
    }
    if (NetCommonDlg_Wait(kNetRoomListNoticeCloseFrames)) return;
    Close(kNetRoomListEndBack);
}

// Rows on screen fade out; a list without any (no room was shown, or the
// rows went with the alternative button) is skipped at once.
void NetRoomListProcess::StepSkipping() {
    if (view.state == kNetListInput || view.state == kNetListHolding || view.state == kNetListFading) {
        view.Update();
        return;
    }
    state = kNetRoomListSkipped;
}

void NetRoomListProcess::BackToRooms() {
    joinIndex = -1;
    retryCount = 0;
    ResumeRows();
    state = roomList.DisplayRows().empty() ? kNetRoomListEmpty : kNetRoomListShown;
    if (state == kNetRoomListEmpty) NetCommonDlg_Open(kNetRoomRowNoRoom, kNetRoomDialogLayer, 0);
}

// The rows held after a pick take input again.
void NetRoomListProcess::ResumeRows() {
    if (view.state != kNetListHolding) return;
    view.RequestResume();
    view.RequestRestart();
}

void NetRoomListProcess::BuildRows() {
    table.ClearEntries();
    for (const NetRoomListRow& row : roomList.DisplayRows()) {
        NetListEntry entry;
        entry.words[kNetListWordId] = row.entry;
        // A full or closed room cannot be picked; one whose line is still
        // checked or does not fit can, and the join check says why it is
        // refused.
        entry.words[kNetListWordLocked] = row.dimmed && !row.lineMark ? 1 : 0;
        entry.words[kNetListWordChara] = -1;
        // The line to the owner shows its grade as the status icon's bars;
        // a line not measured yet shows no icon.
        const int32_t grade = roomList.LineGrade(row.entry);
        entry.words[kNetListWordStatusStyle] = grade == kNetGradeNone ? -1 : 0;
        entry.words[kNetListWordStatus] = entry.words[kNetListWordLevel] = grade;
        // The number is the line's round trip in milliseconds; a line not
        // measured yet shows none (-1).
        const bool measured = row.entry < kRoomListMeasured && roomList.LineAt(row.entry).result == 1;
        entry.words[kNetListWordNumber] = measured ? roomList.LineAt(row.entry).value * 2 / 1000 : kNetListNoNumber;
        const uint64_t owner = services_.owner ? services_.owner(row.entry) : 0;
        entry.info.bytes[0] = owner != 0 ? 1 : 0;
        entry.info.ids[0] = entry.info.ids[1] = kRowPlatformKind;
        entry.info.idsB[0] = uint32_t(owner);
        entry.info.idsC[0] = uint32_t(owner >> 32);
        table.Append(entry);
    }
}

bool NetRoomListProcess::CanJoin(int32_t index, int32_t* code) const {
    const NetRoomJoinRules rules = services_.rules ? services_.rules(index) : NetRoomJoinRules();
    NetRoomLineState line;
    if (index >= 0 && index < kRoomListMeasured && roomList.LineAt(index).result == 1) {
        line.state = 1;
        line.ping = roomList.LineAt(index).value;
    }
    const NetOnlineData own = services_.ownRecord ? services_.ownRecord() : NetOnlineData();
    return NetRoomJoin_Check(rules, line, own, services_.ownAccount ? services_.ownAccount() : 0, code);
}

void NetRoomListProcess::TryJoin(int32_t index) {
    int32_t code = kNetJoinRefusedSilently;
    if (CanJoin(index, &code)) {
        NetCommonDlg_Close();
        NetCommonDlg_Open(kNetJoinRowJoining, kNetRoomDialogLayer, 0);
        joinIndex = index;
        roomList.SetChosen(index);
        return Close(kNetRoomListEndJoin);
    }
    if (code == kNetJoinLineNotMeasured) {
        if (state != kNetRoomListLineWait) {
            NetCommonDlg_Open(NetRoomJoin_RefusalRow(code, 0), kNetRoomDialogLayer, 0);
            joinIndex = index;
            retryCount = 0;
            state = kNetRoomListLineWait;
            return;
        }
        if (++retryCount >= kNetJoinLineWaitFrames) Refuse(kNetJoinRowLineNeverMeasured);
        return;
    }
    const int32_t row = NetRoomJoin_RefusalRow(code, services_.onlineMode ? services_.onlineMode() : 0);
    // A room whose access rule this game does not know is not joined, and
    // nothing is said.
    if (row < 0) return ResumeRows();
    Refuse(row);
}

void NetRoomListProcess::Refuse(int32_t row) {
    NetCommonDlg_Close();
    NetCommonDlg_Open(row, kNetRoomDialogLayer, 0);
    state = kNetRoomListRefused;
}

void NetRoomListProcess::Close(int32_t kind) {
    endKind = kind;
    if (kind != kNetRoomListEndJoin) {
        NetCommonDlg_Close();
        if (view.state != kNetListIdle && view.state != kNetListClosed) view.Close(kNetListReasonCancel);
    }
    state = kNetRoomListClosed;
}

void NetRoomListProcess::Draw() {
    if (state == kNetRoomListIdle) return;
    view.DrawIfLive();
    NetCommonDlg_Draw();
}
