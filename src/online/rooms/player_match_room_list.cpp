/*
 * Turns the results of a finished room search into listed rows and runs one visit of the list up
 * to the player's answer. ShowRows picks the starting state; Update then steps it each frame, with
 * Collect copying the room list into entries_, BuildRows joining entries with search results, and
 * ProcessEvents acting on the window's input. Entries hold result indices, not rooms, so each use
 * looks the room up again. The switch, row table, current setting and common dialog are shared
 * with code outside the class.
 */
#include "online/rooms/player_match_room_list.h"

#include <ctime>

#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/matchmaking/session_search.h"
#include "online/dialogs/menu_input.h"
#include "online/rooms/session_data.h"
#include "online/rooms/session_managers.h"
#include "online/screens/search/room_row_table.h"

namespace {

// The rooms are shown only after the searching message stood this long.
constexpr int32_t kPmListSearchingFrames = 20;
constexpr int32_t kPmListLayer = 200;
// The list window's answer that its decided room was taken.
constexpr int32_t kPmWindowConfirmed = 2;

const GameSessionRecord* PmListRoom(int32_t index) {
    if (index < 0 || size_t(index) >= NetSessionManagers_Get().SearchCount()) return nullptr;
    return NetSessionManagers_Get().SearchResult(size_t(index));
}

// The line measured to the owner of the room at search result index, in
// milliseconds (-1 when the line was not measured or is below 1).
int32_t PmListPingOf(const CNetworkRoomList& rooms, int32_t index) {
    if (index < 0 || index >= kRoomListMeasured) return -1;
    const CNetworkRoomList::LineResult& line = rooms.LineAt(index);
    if (line.result == 0) return 0;
    if (line.result != 1) return -1;
    // The value counts thousandths of a millisecond: 45300 gives 45, while 900 divides to 0 and is
    // reported as -1.
    const int32_t ms = line.value / 1000;
    return ms >= 1 ? ms : -1;
}

bool PmListReSearchPressed() {
    PadState view;
    PadState_GetPad(view, NetMenuInput_OwnerPad(), 0);
    return view.source && (view.buttons[kPmReSearchButton] & kPadPressed) != 0;
}

}  // namespace

// The blocks are decoded into a local copy, so a decode that fails partway leaves the caller with
// the reset setting and not a half-read one.
bool NetPmRoomList_DecodeSetting(const GameSessionRecord* room, NetRoomSetting* setting) {
    setting->Reset();
    if (!room || !room->customDataValid) return false;
    NetRoomSetting read;
    if (!NetSessionData_Decode(room->customData1.data(), room->customData1Size, room->customData2.data(),
                               room->customData2Size, &read))
        return false;
    *setting = read;
    return true;
}

NetPmRoomRow NetPmRoomRow_Build(int32_t resultIndex, const GameSessionRecord* room, uint64_t localUser) {
    NetPmRoomRow row;
    if (!room) return row;
    row.resultIndex = resultIndex;
    row.settingRead = NetPmRoomList_DecodeSetting(room, &row.setting);
    // Without the zero test, a room with owner 0 would count as the player's own while the local
    // id is 0.
    row.ownerIsLocal = room->owner == localUser && localUser != 0;
    row.memberCount = int32_t(room->members.size());
    row.memberLimit = room->maxMembers;
    // The room id doubles as the creation time in seconds, so 0 gives no date. tm counts years
    // from 1900 and months from 0: 124 and 0 become 2024 and 1.
    const time_t stamp = time_t(row.setting.roomId);
    tm local{};
    if (row.setting.roomId != 0 && localtime_r(&stamp, &local)) {
        row.dateValid = true;
        row.date = {int16_t(local.tm_year + 1900), int16_t(local.tm_mon + 1), int16_t(local.tm_mday),
                    int16_t(local.tm_hour),        int16_t(local.tm_min),     int16_t(local.tm_sec)};
    }
    return row;
}

CNetworkPlayerMatchRoomList::CNetworkPlayerMatchRoomList(NetLineMeasure& measure) : rooms_(measure) { Reset(); }

// The constructor runs this too, so creating a list closes the process-wide switch and empties the
// shared row table. With count_ at -1 no entry passes ResultIndexOf.
void CNetworkPlayerMatchRoomList::Reset() {
    state_ = kPmListIdle;
    rooms_.Reset();
    cursor_ = focused_ = -1;
    result_ = kPmListNoResult;
    entries_.fill(Entry());
    rows_.clear();
    count_ = -1;
    switch_.Close();
    g_NetRoomRowTable.Clear();
}

void CNetworkPlayerMatchRoomList::Open(bool tournament) {
    tournament_ = tournament;
    switch_.Open();
    rooms_.Begin(kRoomListRooms);
    focused_ = -1;
    count_ = -1;
    result_ = kPmListNoResult;
    rows_.clear();
    g_NetRoomRowTable.Clear();
    ShowRows();
}

// The queued decide waits for the first ProcessEvents. Unless another event follows it, it chooses
// row 0 when ShowRows found rows at once; after a start in fetching, cursor_ is -1 and the decide
// is used up without effect.
void CNetworkPlayerMatchRoomList::Reopen() {
    switch_.Open();
    rooms_.Begin(kRoomListRooms);
    switch_.PushResultIn(kPmEventDecide, 0);
    result_ = kPmListNoResult;
    ShowRows();
}

void CNetworkPlayerMatchRoomList::CloseBack() {
    switch_.Open();
    switch_.PushResultIn(kPmEventDecide, 0);
    Finish(kPmListBack);
}

int32_t CNetworkPlayerMatchRoomList::ResultIndexOf(int32_t entry) const {
    return entry >= 0 && entry < count_ ? entries_[size_t(entry)].resultIndex : -1;
}

void CNetworkPlayerMatchRoomList::MarkFailed(int32_t entry) {
    if (entry >= 0 && entry < kRoomListEntries) entries_[size_t(entry)].state = kPmEntryJoinFailed;
}

// An entry outside the list resolves to index -1 and so to no room, which resets g_NetRoomSetting
// instead of keeping the previous room's values.
void CNetworkPlayerMatchRoomList::DecodeEntry(int32_t entry) {
    NetPmRoomList_DecodeSetting(PmListRoom(ResultIndexOf(entry)), &g_NetRoomSetting);
}

void CNetworkPlayerMatchRoomList::Collect() {
    const std::vector<NetRoomListRow> shown = rooms_.DisplayRows();
    count_ = int32_t(shown.size());
    for (int32_t i = 0; i < count_; ++i) {
        Entry& entry = entries_[size_t(i)];
        // The state belongs to position and result together: if entry 2 holds result 5, a failed
        // mark stays while row 2 still shows result 5 and is cleared once another result stands
        // there.
        if (entry.resultIndex != shown[size_t(i)].entry) entry.state = 0;
        entry.resultIndex = shown[size_t(i)].entry;
        entry.full = rooms_.EntryAt(entry.resultIndex).marked;
    }
}

void CNetworkPlayerMatchRoomList::ShowRows() {
    // A search that gave no room the list could offer says so at once; the
    // re-search button of its message searches again.
    if (rooms_.IsEmpty()) {
        NetCommonDlg_Open(tournament_ ? kPmRowNothingShown : kPmRowNoRoom, kPmListLayer, 0);
        state_ = tournament_ ? kPmListNothingShown : kPmListNoRoom;
        cursor_ = -1;
        return;
    }
    Collect();
    if (count_ > 0) {
        DecodeEntry(0);
        cursor_ = 0;
        state_ = kPmListRows;
        return;
    }
    cursor_ = -1;
    NetCommonDlg_Open(kPmRowSearching, kPmListLayer, 0);
    state_ = kPmListFetching;
}

void CNetworkPlayerMatchRoomList::Update() {
    switch (state_) {
    case kPmListFetching:
        Collect();
        ProcessEvents();
        // A cancel or refresh may have finished the list; going on could overwrite the finished
        // state with one set below.
        if (state_ != kPmListFetching) return;
        rooms_.Update();
        if (rooms_.ListState() == kListNothing) {
            if (NetCommonDlg_Wait(kPmListSearchingFrames)) return;
            NetCommonDlg_Open(kPmRowNothingShown, kPmListLayer, 0);
            state_ = kPmListNothingShown;
            cursor_ = -1;
        } else if (rooms_.ListState() == kListShowing) {
            if (NetCommonDlg_Wait(kPmListSearchingFrames)) return;
            Collect();
            if (count_ > 0) DecodeEntry(0);
            state_ = kPmListRows;
            cursor_ = 0;
        } else {
            // The waiting message opens and shows while the list waits for a
            // room it could show (the waits above step it themselves).
            NetCommonDlg_Update();
        }
        return;
    case kPmListRows:
        BuildRows();
        rooms_.Update();
        ProcessEvents();
        if (state_ == kPmListRows && count_ > 0 && cursor_ >= 0 && cursor_ < count_) focused_ = cursor_;
        return;
    case kPmListNoRoom:
        Collect();
        // This state reads no window events: the re-search button and the end of the message are
        // its ways out. The button is tested first, so a press wins when both fall in one frame.
        if (PmListReSearchPressed()) {
            RequestRefresh();
            if (cue) cue(kPmReSearchCue);
            return;
        }
        if (!NetCommonDlg_Update()) {
            NetCommonDlg_Close();
            Finish(kPmListBack);
        }
        return;
    case kPmListNothingShown:
        Collect();
        ProcessEvents();
        // The state is tested again because ProcessEvents may have finished with search again,
        // which Finish(kPmListBack) would overwrite.
        if (state_ == kPmListNothingShown && !NetCommonDlg_Update()) {
            NetCommonDlg_Close();
            Finish(kPmListBack);
        }
        return;
    default: return;
    }
}

// Stopping at a missing room, not skipping it, keeps row i and entry i the same room. With five
// entries and the room of entry 2 gone, rows 0 and 1 are built while count_ stays 5.
void CNetworkPlayerMatchRoomList::BuildRows() {
    Collect();
    rows_.clear();
    const uint64_t local = NetSessionManagers_Get().OwnStoreId();
    for (int32_t i = 0; i < count_; ++i) {
        const Entry& entry = entries_[size_t(i)];
        const GameSessionRecord* room = PmListRoom(entry.resultIndex);
        // Rows stop at the first entry whose room is gone from the results.
        if (!room) break;
        NetPmRoomRow row = NetPmRoomRow_Build(entry.resultIndex, room, local);
        row.entryState = entry.state;
        row.full = entry.full;
        row.pingMs = PmListPingOf(rooms_, entry.resultIndex);
        rows_.push_back(row);
    }
    PublishRows();
}

// The rows as the list window draws them: name, owner and rules from the
// room's setting, the members and the line as this list has them.
void CNetworkPlayerMatchRoomList::PublishRows() {
    g_NetRoomRowTable.Clear();
    for (const NetPmRoomRow& row : rows_) {
        NetRoomSearchRow shown;
        NetRoomSearchRow_FromSetting(shown, row.resultIndex, row.setting);
        shown.entryState = uint8_t(row.entryState);
        if (row.full) shown.full = 1;
        shown.pingMs = row.pingMs;
        g_NetRoomRowTable.Append(shown);
    }
}

// All waiting events collapse into one action: the last handled kind wins, while cursor_ keeps the
// last cursor value. A move to 3 and then a decide chooses row 3; a decide and then a move only
// moves.
void CNetworkPlayerMatchRoomList::ProcessEvents() {
    switch_.RelayMenuToResult();
    enum Mark { kNone, kMoved, kDecided, kCancelled, kRefreshed } mark = kNone;
    int32_t kind = 0, value = 0;
    while (switch_.ResultIn().Pop(&kind, &value)) {
        switch (kind) {
        case kPmEventCursor:
            cursor_ = value;
            mark = kMoved;
            break;
        case kPmEventDecide: mark = kDecided; break;
        case kPmEventCancel: mark = kCancelled; break;
        case kPmEventRefresh: mark = kRefreshed; break;
        default: break;
        }
    }
    switch_.RelayResultToMenu();
    // DisplayRows is read afresh, while count_ dates from the last Collect; the rows state runs
    // rooms_.Update in between, so the two can differ.
    const bool inRange = cursor_ >= 0 && cursor_ < int32_t(rooms_.DisplayRows().size());
    switch (mark) {
    case kDecided:
        if (!inRange) return;
        if (cursor_ < count_) DecodeEntry(cursor_);
        Finish(kPmListChosen);
        // The window closes on the taken room.
        switch_.ResultOut().Push(kPmWindowConfirmed, 0);
        // The relay above ran before this push, and a finished list handles no more events, so the
        // confirmation is relayed here.
        switch_.RelayResultToMenu();
        return;
    case kCancelled: Finish(kPmListBack); return;
    case kRefreshed: RequestRefresh(); return;
    case kMoved:
        if (inRange) DecodeEntry(cursor_);
        return;
    default: return;
    }
}

// Runs no search itself: result 3 asks the list's owner for one. The switch is relayed before
// Finish because Update does nothing once the list is finished.
void CNetworkPlayerMatchRoomList::RequestRefresh() {
    NetCommonDlg_RequestClose();
    switch_.PushResultIn(kPmEventCursor, 0);
    switch_.RelayResultToMenu();
    Finish(kPmListSearchAgain);
}

void CNetworkPlayerMatchRoomList::Finish(int32_t result) {
    result_ = result;
    state_ = kPmListFinished;
}
