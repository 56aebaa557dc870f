/*
 * Runs the ranking and replay boards of the online menus: it fetches pages of leaderboard entries,
 * lets the player scroll and switch between them, and prepares the rows to draw. Update drives a
 * state machine, from waiting for the screen through the first window to the list, with side
 * states for a player's data, the own-rank lookup, errors and closing. The list is held in three
 * windows of ranks, whose roles as previous, current and next rotate as the player scrolls.
 * Requests run in numbered slots, and `slotState` says for each window whether it is empty (0),
 * requested (1) or done (2). Draw turns the finished windows into rows and leaves the fetching to
 * Update.
 */
#include "online/rooms/ranking_board.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "battle/records/chara_table.h"
#include "boot/global_resources.h"
#include "input/pad_state.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_client.h"
#include "net/postmatch/board_details.h"
#include "online/dialogs/menu_input.h"
#include "online/res/boards/ranking_screen_record.h"
#include "platform/os/log.h"
#include "scene/menu_sound.h"
#include "services/rtc_tick.h"
#include "services/store_sdk.h"

NetRankingBoard g_NetRankingBoard;

namespace {

// Overall boards of the ranking kinds, and the bases of the per-character
// boards (-1: the kind has none).
constexpr int32_t kRankingOverall[kNetBoardRankingCategories] = {27, 30, 180, 150, 60, 120, 90};
// A character's board is the base plus the character's id: kind 4 with id 5 is board 66, next to
// its overall board 60. Kind 0 runs the other way round, with ids 0 to 26 on boards 0 to 26 and
// the overall board after them at 27.
constexpr int32_t kRankingCharaBase[kNetBoardRankingCategories] = {0, -1, -1, -1, 61, 121, 91};
// Replay kinds lie 30 boards apart, the overall board first and the characters after it. Kind 2
// has its overall board at 210 + 60 = 270, and id 5 is on 276; ids stop at 26, so a kind ends at
// overall + 27 and does not reach the next one.
constexpr int32_t kReplayOverall = 210, kReplayStep = 30;
constexpr int32_t kReplayKinds = 10;
// The characters past the fighters that filter values stand for.
constexpr int32_t kFirstFilterValue = 27;

// The requests' owner on the network service.
constexpr uintptr_t kBoardRequestOwner = 4;
// A worker stopped is waited for this long at most; every wait in a job
// ends on a cancel well before.
constexpr auto kWorkerEndLimit = std::chrono::seconds(5);
// Frames a window may still run once the board is left from outside.
constexpr int32_t kLeaveCountdown = 60;

// A change of kind or character has to rest this many frames before its list is fetched, so
// flicking through several of them does not start a request for each.
constexpr int32_t kPendingFrames = 30;
constexpr int32_t kRefetchLead = 12;
constexpr int32_t kLookupWaitFrames = 20;
constexpr int32_t kDialogLayer = 200, kLookupLayer = 900;
constexpr int32_t kGuideMessage = 36, kGuideLayer = 113, kGuideStyle = 3;
// A player's data shows over the ranking from this layer on.
constexpr int32_t kPlayerDataLayer = 600;

// Pad buttons the board reads.
constexpr int32_t kButtonOwnRank = 0, kButtonListMode = 1, kButtonNextChara = 4, kButtonPrevChara = 5;
constexpr int32_t kButtonPageDown = 6, kButtonPageUp = 7, kButtonTop = 8, kButtonDetail = 9;
constexpr uint8_t kDirUp = 8, kDirDown = 2, kDirLeft = 4, kDirRight = 6;

// The cursor's key repeat: the first frame, frame 20, every fourth frame to
// 80, every second one to 158, then every frame.
bool CursorRepeats(int32_t n) {
    // StepKeys relies on frames 1 and 20 being repeats, since those are the two frames on which
    // the cursor may wrap round the end of the list.
    if (n == 1 || n == 20 || n == 80) return true;
    if (n >= 24 && n <= 76) return n % 4 == 0;
    if (n >= 82 && n <= 158) return n % 2 == 0;
    return n >= 160;
}

// Pages: the first frame, frame 20, then every fourth; characters the
// same without frame 20.
bool PageRepeats(int32_t n) { return n == 1 || n == 20 || (n >= 24 && n % 4 == 0); }
bool CharaRepeats(int32_t n) { return n == 1 || (n >= 24 && n % 4 == 0); }

bool Pressed(const PadState& view, int32_t button) { return view.buttons[button] & kPadPressed; }
// The pressed bit counts as held too, so a repeat counter already reaches 1 on the frame the
// button goes down.
bool Held(const PadState& view, int32_t button) { return view.buttons[button] & (kPadHeld | kPadPressed); }

// The second remainder brings negative values back into range: stepping left from 0 with 7 kinds
// gives (-1 + 7) % 7 = 6. A count of 0 gives 0 instead of dividing by it.
int32_t Wrap(int32_t value, int32_t count) { return count > 0 ? (value % count + count) % count : 0; }

uint64_t OwnAccount() {
    LobbyClient* client = StoreSdk_Lobby();
    // Without a lobby client the account is 0, which JumpToRank takes as "any account".
    return client ? client->UserId() : 0;
}

// The rows' names come from the service's names of the accounts: asked for
// once per account, they show once they have arrived.
void AskNames(const NetRankingQuery& window) {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) return;
    for (const LeaderboardRankingEntry& entry : window.entries) client->RequestUserInformation(entry.account.account_id);
}

NetPlayerRef PlayerOf(uint64_t account) {
    NetPlayerRef player;
    player.present = true;
    player.idRef.present = true;
    player.idRef.accountId = account;
    return player;
}

int32_t CharaOrNone(int32_t chara) { return chara >= 0 && chara < kFirstFilterValue ? chara : -1; }

}  // namespace

int32_t NetRankingBoard_ViewKindOf(uint32_t origin) {
    static constexpr int32_t kViewKinds[] = {2, 1, 0, 3, 4};
    // An unsigned origin needs just the upper check; values of 5 and more give -1.
    return origin < std::size(kViewKinds) ? kViewKinds[origin] : -1;
}

namespace {
// The place a board stood on when its replay left for playback; it outlives
// the board's reset and the online menus' teardown, and is taken by the next
// start of the same board.
NetBoardPlace g_keptPlace;
}  // namespace

// Copies what is needed out of the entry, so the reference stays good after the window that held
// the entry is refilled. The file id is not set here; OpenRowDetail adds it for replays.
void NetBoardReplayRef::SetFromEntry(int32_t onBoard, const LeaderboardRankingEntry& entry,
                                     const std::string& entryName) {
    board = onBoard;
    account = NpAccountIdRecord_FromId(entry.account.account_id, entry.account.platform);
    score = entry.score;
    second = entry.second;
    name = entryName;
}

// --- catalogue ---

std::vector<int32_t> NetLeaderboard_UsableCharas() {
    // The ids keep the order of the character table, which becomes the order in which the board
    // steps through them. Each id is checked against the table's size before it is used as an
    // index.
    std::vector<int32_t> ids;
    for (const int32_t id : g_BtlCharaTable.order) {
        if (id < 0 || id >= kFirstFilterValue || size_t(id) >= g_BtlCharaTable.entries.size()) continue;
        const BtlCharaEntry& entry = g_BtlCharaTable.entries[size_t(id)];
        if (entry.alive && !entry.unselectable) ids.push_back(id);
    }
    return ids;
}

// Rebuilds the first `kinds` entries of one group, capped at what the group has. Position 0 of an
// entry is the overall board and the characters follow in the order given, so `sub` is a position
// in this list and not a character id. Characters that no longer fit in the entry are left out.
void NetLeaderboardCatalogue::Build(int32_t group, int32_t kinds, const std::vector<int32_t>& charas) {
    if (group < 0 || group >= kNetBoardGroups) return;
    const int32_t limit = group == kNetBoardRanking ? kNetBoardRankingCategories : kReplayKinds;
    for (int32_t k = 0; k < std::min(kinds, limit); ++k) {
        NetLeaderboardKind& entry = groups_[size_t(group)][size_t(k)];
        entry = NetLeaderboardKind{};
        const int32_t overall = group == kNetBoardRanking ? kRankingOverall[k] : kReplayOverall + kReplayStep * k;
        const int32_t base = group == kNetBoardRanking ? kRankingCharaBase[k] : overall + 1;
        entry.boards[0] = overall;
        entry.charas[0] = kNetBoardAllCharas;
        entry.count = 1;
        entry.noCharaBoards = base < 0;
        if (entry.noCharaBoards) continue;
        for (const int32_t id : charas) {
            if (entry.count == kNetBoardPairs) break;
            entry.boards[size_t(entry.count)] = base + id;
            entry.charas[size_t(entry.count)] = id;
            ++entry.count;
        }
    }
}

void NetLeaderboardCatalogue::Clear() {
    for (auto& kinds : groups_)
        for (NetLeaderboardKind& entry : kinds) {
            // Clearing the count is enough: Board and Chara compare the position with it and so
            // never reach the old values behind it.
            entry.count = 0;
            entry.noCharaBoards = false;
        }
}

// Out-of-range arguments get a shared default entry, so callers can use the reference without
// checking first.
const NetLeaderboardKind& NetLeaderboardCatalogue::Kind(int32_t group, int32_t kind) const {
    static const NetLeaderboardKind none;
    if (group < 0 || group >= kNetBoardGroups || kind < 0 || kind >= kNetBoardMaxKinds) return none;
    return groups_[size_t(group)][size_t(kind)];
}

// Gives -1 where there is no such board; Start uses that to test whether a kept place still
// exists.
int32_t NetLeaderboardCatalogue::Board(int32_t group, int32_t kind, int32_t sub) const {
    const NetLeaderboardKind& entry = Kind(group, kind);
    return sub >= 0 && sub < entry.count ? entry.boards[size_t(sub)] : -1;
}

int32_t NetLeaderboardCatalogue::Chara(int32_t group, int32_t kind, int32_t sub) const {
    const NetLeaderboardKind& entry = Kind(group, kind);
    return sub >= 0 && sub < entry.count ? entry.charas[size_t(sub)] : -1;
}

// --- queries and slots ---

void NetRankingQuery::Init(int32_t rows, int32_t listMode) {
    // Clear also puts `start` back to 1 and `board` to -1, so callers have to set both after Init
    // and not before.
    Clear();
    count = rows;
    mode = listMode;
}

void NetRankingQuery::Clear() {
    mode = count = 0;
    start = 1;
    board = -1;
    ClearResults();
}

// Mode 2 with a single row asks for the player's own entry; Start in the slots turns that mode
// into an own-entry request.
void NetRankingQuery::SetOwnUser(int32_t onBoard) {
    Init(1, 2);
    board = onBoard;
}

void NetRankingQuery::ClearResults() {
    status = total = 0;
    entries.clear();
}

// For the list around the player this numbers rows by their position, from 1, and not by their
// real rank. Covers and FillRow can then treat both list modes alike.
int32_t NetRankingQuery::FirstRank() const {
    if (mode == 1 || mode == 2) return start;
    return mode == kNetListAroundMe ? 1 : 0;
}

// Starts a request in an empty slot and returns 0. A slot still holding a request is left alone
// and reported as taken, even if that request has already ended; Finish or Cancel has to empty it
// first.
int32_t NetRankingSlots::Start(int32_t slot, const NetRankingQuery& query) {
    if (slot < 0 || slot >= kNetBoardSlots) return -1;
    if (requests_[size_t(slot)]) return kNetBoardSlotTaken;
    auto request = std::make_unique<LeaderboardGetRankingRequest>();
    request->boardId = query.board;
    request->own = query.mode == 2 || query.mode == kNetListAroundMe;
    // Ranks count from 1 here and from 0 in the request, so start 1 is sent as 0. Requests for the
    // own entry have no start and send -1.
    request->startRank = request->own ? -1 : query.start - 1;
    request->AllocateEntries(query.count);
    if (!request->Start(kBoardRequestOwner)) {
        const int32_t failure = request->State();
        // Callers test for a negative value, so a failed start whose state is not negative is
        // reported as -1. The slot stays empty.
        return failure < 0 ? failure : -1;
    }
    requests_[size_t(slot)] = std::move(request);
    if (slot < kNetBoardWindows) countdown_[size_t(slot)] = kLeaveCountdown;
    return 0;
}

bool NetRankingSlots::Held(int32_t slot) const {
    return slot >= 0 && slot < kNetBoardSlots && requests_[size_t(slot)] != nullptr;
}

// False can mean that the request has ended or that there is none, so a caller who needs to tell
// them apart also asks Held.
bool NetRankingSlots::Busy(int32_t slot) { return Held(slot) && requests_[size_t(slot)]->IsRunning(); }

// Takes the result of an ended request and empties the slot, whether the request succeeded or not.
// Callers check Busy first, as nothing here waits. With an empty slot `into` is left untouched and
// the answer is false; otherwise a negative status gives false.
bool NetRankingSlots::Finish(int32_t slot, NetRankingQuery* into) {
    if (!Held(slot)) return false;
    std::unique_ptr<LeaderboardGetRankingRequest> request = std::move(requests_[size_t(slot)]);
    into->status = request->State();
    into->total = request->ResultCount();
    // Only what the service filled, never past the page asked for.
    const std::vector<LeaderboardRankingEntry>& entries = request->Entries();
    const size_t filled = std::min(size_t(std::max(request->Filled(), 0)), entries.size());
    into->entries.assign(entries.begin(), entries.begin() + ptrdiff_t(filled));
    request->Finish();
    return into->status >= 0;
}

// Blocks the calling thread until the worker has ended, for at most the limit, looking again every
// millisecond. The request is moved out of the slot first, so the slot is free again on return in
// every case.
void NetRankingSlots::Cancel(int32_t slot) {
    if (!Held(slot)) return;
    std::unique_ptr<LeaderboardGetRankingRequest> request = std::move(requests_[size_t(slot)]);
    request->Abort();
    const auto limit = std::chrono::steady_clock::now() + kWorkerEndLimit;
    while (request->IsRunning() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    request->Finish();
}

void NetRankingSlots::CancelAll() {
    for (int32_t slot = 0; slot < kNetBoardSlots; ++slot) Cancel(slot);
}

bool NetRankingSlots::WindowsStillRunning() {
    bool all = true;
    for (int32_t slot = 0; slot < kNetBoardWindows; ++slot) {
        if (!Busy(slot)) {
            all = false;
            continue;
        }
        // Each call takes one frame off a running window's allowance, which Start set to 60. From
        // the 60th call on the request is aborted, but it stays in its slot until Finish or Cancel
        // takes it out.
        if (--countdown_[size_t(slot)] <= 0) requests_[size_t(slot)]->Abort();
    }
    return all;
}

// --- the board ---

// The board is a global beside the screen's: neither its construction nor
// its destruction touches the screen.
NetRankingBoard::NetRankingBoard() { Clear(); }

// Requests still running have to be ended before the slots go away, so this can wait for their
// workers.
NetRankingBoard::~NetRankingBoard() { slots.CancelAll(); }

// Empties the board and its screen. The screen holds pointers to this board's titles, and the
// empty list takes them away again.
void NetRankingBoard::Reset() {
    Clear();
    g_NetRankingScreen.Clear();
    g_NetRankingScreen.screen.SetSwitchers({});
}

void NetRankingBoard::Clear() {
    // Comes first, so that no request is still running for the windows and queries reset below.
    slots.CancelAll();
    group = kNetBoardRanking;
    state = kNetBoardIdle;
    result = 0;
    kindPending = subPending = false;
    frameCounter = 0;
    kind = sub = kindWait = subWait = 0;
    cursor = top = 0;
    ResetWindows(kNetListByRank);
    ownQuery.Clear();
    ownState = 0;
    listBoard = -1;
    refetch = false;
    // A total of -1 means not known yet. The key handling and PrepareRows test for totals above 0,
    // so they treat it like an empty list.
    total = -1;
    tables = NetBoardRowTables{};
    display = NetRankingDisplayState{};
    listMode = 0;
    upRepeat = downRepeat = subRepeat = pageUpRepeat = pageDownRepeat = 0;
    kindStep = subStep = 0;
    detailToggle = false;
    ownKind = ownSub = 0;
    catalogue.Clear();
    lookup = NetRankingLookup{};
    replayRef.Reset();
    playerData.Reset();
}

// Prepares the board and opens its screen, but asks for nothing yet: the first list starts in
// Update once the screen is running. Any group other than replay is taken as ranking.
void NetRankingBoard::Start(int32_t onGroup) {
    Clear();
    group = onGroup == kNetBoardReplay ? kNetBoardReplay : kNetBoardRanking;
    const std::vector<int32_t> charas = NetLeaderboard_UsableCharas();
    catalogue.Build(kNetBoardRanking, kNetBoardRankingCategories, charas);
    catalogue.Build(kNetBoardReplay, kReplayKinds, charas);
    display.charaFilter = kNetBoardAllCharas;
    if (g_keptPlace.kept && g_keptPlace.group == group) {
        // The kept place is used up here, so it serves one start. Kind and character apply at
        // once, while the cursor has to wait in `resumePlace` until ApplyKeptPlace knows the
        // length of the list.
        resumePlace = g_keptPlace;
        g_keptPlace = NetBoardPlace{};
        // A kind or character the catalogue no longer has starts from the first.
        if (catalogue.Board(group, resumePlace.kind, resumePlace.sub) >= 0) {
            kind = resumePlace.kind;
            sub = resumePlace.sub;
            display.kind = kind;
            display.charaFilter = catalogue.Chara(group, kind, sub);
        }
    }
    // The screen gets its titles before Open, which is already given the kind and character to
    // start on.
    g_NetRankingScreen.screen.SetSwitchers({&categoryTitle, &rankingCharaTitle, &replaySortTitle, &replayCharaTitle});
    g_NetRankingScreen.Open(group, NetBoardMemory{kind, display.charaFilter, 0}, false);
    state = kNetBoardWaitScreen;
}

// Sets back the roles and the bookkeeping of the windows but does not touch the requests in the
// slots. Whoever resets while one may still be running has to cancel it or wait before using that
// slot again.
void NetRankingBoard::ResetWindows(int32_t mode) {
    prevSlot = 0;
    curSlot = 1;
    nextSlot = 2;
    for (NetRankingQuery& window : windows) window.Init(kNetBoardWindowRows, mode);
    slotState = {};
}

bool NetRankingBoard::AnyWindowRequesting() const {
    return std::any_of(slotState.begin(), slotState.end(), [](int32_t s) { return s == 1; });
}

// Starts a list from its top with one window in the current slot. It returns false without
// changing anything while a window is still being fetched, and false with the error dialog open if
// the request cannot start.
bool NetRankingBoard::StartList(int32_t mode) {
    if (AnyWindowRequesting()) return false;
    frameCounter = 0;
    total = -1;
    listMode = mode;
    // The list starts in the current slot of the windows set back.
    ResetWindows(mode);
    const int32_t slot = curSlot;
    NetRankingQuery& window = windows[size_t(slot)];
    window.Init(mode == kNetListByRank ? kNetBoardWindowRows : kNetBoardAroundRows, mode);
    cursor = top = 0;
    window.board = CurrentBoard();
    window.start = 1;
    // A window of a board no longer shown may still hold the slot.
    slots.Cancel(slot);
    if (slots.Start(slot, window) < 0) {
        ShowError();
        return false;
    }
    slotState[size_t(slot)] = 1;
    state = kNetBoardFirstWindow;
    g_NowLoading.Restart();
    // The list of the kind and character now chosen: no change waits.
    kindPending = subPending = false;
    kindWait = subWait = 0;
    // Remembers which board the list was asked for. The step methods compare it with the board now
    // chosen to notice that the player has moved on during the fetch.
    listBoard = window.board;
    tables.Reset();
    display.rowFill = kNetFillChanging;
    return true;
}

// The caller marks the slot as requested before calling. A failed start switches the board to the
// error state, so callers who go on afterwards have to check `state` again.
void NetRankingBoard::RequestWindow(int32_t slot, int32_t start, int32_t count) {
    NetRankingQuery& window = windows[size_t(slot)];
    window.Init(count, listMode);
    window.board = CurrentBoard();
    // Callers may work out a start before the first rank, as a fetch around cursor 5 does with 5 -
    // 12 = -7; it becomes 1 here.
    window.start = std::clamp(start, 1, std::max(total, 1));
    if (slots.Start(slot, window) < 0) return ShowError();
    listBoard = window.board;
}

// Drops the results held and opens the error dialog. Update runs the dialog from then on and
// finishes the board with result 0 when it is closed; requests still running are ended by Finish.
void NetRankingBoard::ShowError() {
    for (NetRankingQuery& window : windows) window.ClearResults();
    NetCommonDlg_Open(group == kNetBoardRanking ? kNetRowRankingError : kNetRowReplayError, kDialogLayer, 0);
    state = kNetBoardError;
}

void NetRankingBoard::Clamp() {
    cursor = std::clamp(cursor, 0, std::max(total - 1, 0));
    // A list shorter than the page would give a negative top, so the inner maximum keeps it at 0.
    top = std::clamp(top, 0, std::max(total - Rows(), 0));
}

// A window still being fetched counts as covering its ranks, so they show as loading and are not
// asked for again. The range follows the rows asked for, which can be more than the service
// returned.
bool NetRankingBoard::Covers(int32_t slot, int32_t r) const {
    const NetRankingQuery& window = windows[size_t(slot)];
    const int32_t first = window.FirstRank();
    return (slotState[size_t(slot)] == 1 || slotState[size_t(slot)] == 2) && r >= first && r <= first + window.count - 1;
}

int32_t NetRankingBoard::CoveringSlot(int32_t r) const {
    // The list around the player lives in the current slot alone, so the other two are not
    // searched.
    if (listMode == kNetListAroundMe) return Covers(curSlot, r) ? curSlot : -1;
    int32_t found = -1;
    for (int32_t slot = 0; slot < kNetBoardWindows; ++slot)
        if (Covers(slot, r)) found = slot;
    return found;
}

// Returns true when the board should carry on, and false once cancel has started the closing.
bool NetRankingBoard::CheckLeave() {
    PadState view;
    NetMenuInput_Read(view);
    if (!PadState_CheckCancel(view, kPadTestPressed)) return true;
    // The first window and the own entry are given up at once. Requests running under the full
    // list are ended by Finish, after the screen has closed.
    if (state == kNetBoardFirstWindow)
        for (int32_t slot = 0; slot <= kNetBoardOwnSlot; ++slot) slots.Cancel(slot);
    MenuSound_Play(kMenuSoundBack);
    g_NetRankingScreen.screen.Close();
    state = kNetBoardClosing;
    return false;
}

// Runs one frame and returns false once the board is finished. `result` is then 0 after an error
// and 1 after the player has left normally.
bool NetRankingBoard::Update() {
    g_NetRankingScreen.screen.Update();
    switch (state) {
    case kNetBoardWaitScreen:
        // The screen's opening has to end first, because the list shows only on a running screen.
        if (g_NetRankingScreen.screen.state != kNetBoardScreenRunning) return true;
        if (StartList(kNetListByRank)) PollOwnEntry();
        return true;
    case kNetBoardFirstWindow: StepFirstWindow(); return true;
    case kNetBoardList: StepList(); return true;
    case kNetBoardError:
        if (NetCommonDlg_Update()) return true;
        NetCommonDlg_Close();
        return Finish(0);
    case kNetBoardPlayerData: StepPlayerData(); return true;
    // The top state machine takes the replay and leaves for its playback.
    case kNetBoardReplayReady: return true;
    case kNetBoardLookup: StepOwnRankLookup(); return true;
    case kNetBoardClosing:
        if (g_NetRankingScreen.screen.state != kNetBoardScreenClosed) return true;
        return Finish(1);
    case kNetBoardFinished: return false;
    default: return true;
    }
}

// Returns false so that Update can pass it straight on. Cancelling may wait for workers, which is
// why it happens here, after the closing animation.
bool NetRankingBoard::Finish(int32_t how) {
    slots.CancelAll();
    slotState = {};
    ownState = 0;
    result = how;
    state = kNetBoardFinished;
    return false;
}

void NetRankingBoard::StepFirstWindow() {
    g_NowLoading.Update();
    PollOwnEntry();
    // PollOwnEntry can switch to the error state, so the state is tested again before the pad is
    // read. A change of kind on this frame also ends the step.
    if (state != kNetBoardFirstWindow || !CheckLeave() || StepKindChange()) return;
    frameCounter = (frameCounter + 1) % 60;
    if (slots.Busy(curSlot) || !slots.Held(curSlot)) return;
    NetRankingQuery& window = windows[size_t(curSlot)];
    if (!slots.Finish(curSlot, &window)) return ShowError();
    AskNames(window);
    // The player may have changed the board during the fetch, and these entries then belong to the
    // old one. The windows are reset first because StartList refuses while a slot is still marked
    // as requested.
    if (CurrentBoard() != listBoard || window.board != listBoard) {
        ResetWindows(listMode);
        StartList(listMode);
        return;
    }
    slotState[size_t(curSlot)] = 2;
    refetch = false;
    // By rank the service tells how long the whole board is. Around the player the list is just
    // the rows that came back.
    total = listMode == kNetListByRank ? window.total : window.Returned();
    display.total = total;
    state = kNetBoardList;
    ApplyKeptPlace();
}

// Puts the cursor back after a replay, once, as soon as the length of the list is known. Clamp is
// needed because the board may have become shorter in the meantime; on an empty list the place is
// dropped.
void NetRankingBoard::ApplyKeptPlace() {
    if (!resumePlace.kept) return;
    if (total > 0) {
        cursor = resumePlace.cursor;
        top = resumePlace.top;
        Clamp();
    }
    resumePlace = NetBoardPlace{};
}

const uint8_t* NetRankingBoard::ReplayImage() const {
    // The image is offered only in the state in which the player's data has reported the replay as
    // ready.
    return state == kNetBoardReplayReady ? playerData.ReplayImage() : nullptr;
}

void NetRankingBoard::TakeReplay() {
    if (state != kNetBoardReplayReady) return;
    // The place is kept here, when the replay is really taken, so a replay that is never played
    // leaves none behind.
    g_keptPlace = NetBoardPlace{true, group, kind, sub, cursor, top};
    playerData.ReplayPlayed();
}

bool NetRankingBoard::HasKeptPlace(int32_t onGroup) { return g_keptPlace.kept && g_keptPlace.group == onGroup; }

void NetRankingBoard::ForgetKeptPlace() { g_keptPlace = NetBoardPlace{}; }

// Runs one frame of the shown list: first the requests that have ended, then leaving and changes
// of kind, then the keys, and last the windows around the page. Each step can end the frame, so
// the later ones work on a list that has not just changed.
void NetRankingBoard::StepList() {
    frameCounter = (frameCounter + 1) % 60;
    PollOwnEntry();
    if (state != kNetBoardList) return;
    bool restart = false;
    for (int32_t slot = 0; slot < kNetBoardWindows; ++slot) {
        if (slotState[size_t(slot)] != 1 || slots.Busy(slot)) continue;
        NetRankingQuery& window = windows[size_t(slot)];
        if (!slots.Finish(slot, &window)) return ShowError();
        AskNames(window);
        slotState[size_t(slot)] = 2;
        if (window.board == CurrentBoard() && window.board == listBoard) {
            refetch = false;
            // Every window brings the current length of the board, so the total follows a board
            // that grows while it is being read.
            if (listMode == kNetListByRank) display.total = total = window.total;
        } else {
            restart = true;
        }
    }
    // While a change is pending StepKindChange starts the new list itself, and a restart here
    // would only fetch a list about to be replaced.
    if (restart && !kindPending && !subPending) {
        ResetWindows(listMode);
        StartList(listMode);
        return;
    }
    if (!CheckLeave() || StepKindChange()) return;
    if (StepKeys()) return;
    StepWindowsAround();
}

// Returns true when a key has been used, which ends the frame's work on the list. The repeat
// counters hold the number of frames a key has been down and fall to 0 when it is released.
bool NetRankingBoard::StepKeys() {
    PadState view;
    NetMenuInput_Read(view);
    const int32_t rows = Rows();
    upRepeat = view.dir.dir == kDirUp ? upRepeat + 1 : 0;
    downRepeat = view.dir.dir == kDirDown ? downRepeat + 1 : 0;
    if (upRepeat > 0 && total > 0 && CursorRepeats(upRepeat)) {
        const int32_t old = cursor;
        if (--cursor < top) top = cursor;
        if (cursor < 0) {
            // Only a fresh press or frame 20 wraps to the other end; a faster repeat stops there.
            // With 50 entries and a page of 10 rows, up on the first row goes to cursor 49 with
            // top 40. On a list shorter than a page top comes out negative, and Clamp corrects it.
            if (upRepeat == 1 || upRepeat == 20) {
                cursor = total - 1;
                top = total - rows;
            } else {
                cursor = 0;
            }
        }
        Clamp();
        if (cursor != old) MenuSound_Play(kMenuSoundMove);
        return true;
    }
    if (downRepeat > 0 && total > 0 && CursorRepeats(downRepeat)) {
        const int32_t old = cursor;
        if (++cursor > top + rows - 1) ++top;
        if (cursor > total - 1) {
            if (downRepeat == 1 || downRepeat == 20) {
                cursor = top = 0;
            } else {
                cursor = total - 1;
            }
        }
        Clamp();
        if (cursor != old) MenuSound_Play(kMenuSoundMove);
        return true;
    }
    // A filled row opens its player's data: on the replay board its
    // uploader's, with the replay offered.
    if (PadState_CheckDecide(view, kPadTestPressed) && total > 0 &&
        !AnyWindowRequesting() && CoveringSlot(top + 1) >= 0 && OpenRowDetail()) {
        MenuSound_Play(kMenuSoundConfirm);
        return true;
    }
    if (Pressed(view, kButtonListMode) && !AnyWindowRequesting()) {
        MenuSound_Play(kMenuSoundConfirm);
        StartList(listMode == kNetListByRank ? kNetListAroundMe : kNetListByRank);
        return true;
    }
    if (Pressed(view, kButtonOwnRank) && total > 0 && !AnyWindowRequesting()) {
        MenuSound_Play(kMenuSoundConfirm);
        StartOwnRankLookup();
        return true;
    }
    if (Pressed(view, kButtonTop) && total > 0) {
        cursor = top = 0;
        MenuSound_Play(kMenuSoundConfirm);
        return true;
    }
    // Each direction counts only while the other rests, so the button held first wins. If both go
    // down on the same frame, up wins, because its new count is already set when down is tested.
    pageUpRepeat = Held(view, kButtonPageUp) && pageDownRepeat == 0 ? pageUpRepeat + 1 : 0;
    pageDownRepeat = Held(view, kButtonPageDown) && pageUpRepeat == 0 ? pageDownRepeat + 1 : 0;
    for (const auto& [repeat, step] : {std::pair{pageUpRepeat, -kNetBoardPageJump}, {pageDownRepeat, kNetBoardPageJump}}) {
        if (repeat == 0 || total <= 0 || !PageRepeats(repeat)) continue;
        const int32_t old = cursor;
        // Page and cursor move by the same step, so the cursor keeps its row on the page except
        // where Clamp stops one of them at an end.
        top += step;
        cursor += step;
        Clamp();
        if (cursor != old) MenuSound_Play(kMenuSoundMove);
        return true;
    }
    if (Pressed(view, kButtonDetail) && group == kNetBoardReplay && total > 0) {
        detailToggle = !detailToggle;
        MenuSound_Play(kMenuSoundConfirm);
        return true;
    }
    // A jump past every window asks for the rows around the cursor once the
    // keys rest.
    const uint8_t changed = view.dir.newDir;
    const bool pagePressed = Pressed(view, kButtonPageUp) || Pressed(view, kButtonPageDown);
    if (changed != kDirUp && changed != kDirDown && !pagePressed && listMode == kNetListByRank && !kindPending &&
        !subPending && refetch && !AnyWindowRequesting() && CoveringSlot(top + 1) < 0) {
        ResetWindows(kNetListByRank);
        // The slot is marked before the request because RequestWindow does not do it. With the
        // cursor at 200, which is rank 201, the window starts at rank 188, so some rows above the
        // cursor are there as well.
        slotState[size_t(curSlot)] = 1;
        RequestWindow(curSlot, cursor - kRefetchLead, kNetBoardWindowRows);
        refetch = false;
        return true;
    }
    return false;
}

// Keeps the neighbours of the visible page loaded while scrolling by rank. One window is fetched
// at a time, and nothing is fetched while a change of kind or character waits.
void NetRankingBoard::StepWindowsAround() {
    if (listMode != kNetListByRank || kindPending || subPending || AnyWindowRequesting()) return;
    const int32_t rows = Rows();
    const NetRankingQuery& current = windows[size_t(curSlot)];
    const int32_t first = current.FirstRank(), last = first + current.count - 1;
    if (!refetch) {
        // The page has scrolled above the current window. The block asked for ends right before
        // it: with the window starting at rank 13 and room for 12 rows, ranks 1 to 12 are fetched.
        if (top + 1 < first && slotState[size_t(prevSlot)] == 0) {
            const int32_t n = std::min(first - 1, kNetBoardWindowRows);
            if (n > 0) {
                slotState[size_t(prevSlot)] = 1;
                RequestWindow(prevSlot, first - n, n);
            }
        }
        // The next window is asked for shortly before the page reaches the end of the current one.
        // The state is tested because the request above may have failed and opened the error
        // dialog.
        if (state == kNetBoardList && top + rows + 1 >= last && slotState[size_t(nextSlot)] == 0) {
            const int32_t n = std::min(total - current.count - first + 2, kNetBoardWindowRows);
            if (n > 0) {
                slotState[size_t(nextSlot)] = 1;
                RequestWindow(nextSlot, first + current.count, n);
            }
        }
        // A jump has left the top row outside the windows. The flag stops fetching neighbours here
        // and lets StepKeys fetch around the cursor instead, once the keys rest.
        if (CoveringSlot(top + 1) < 0 && !AnyWindowRequesting()) refetch = true;
    }
    if (state != kNetBoardList || AnyWindowRequesting() || total <= 0) return;
    const auto lastOf = [this](int32_t slot) { return windows[size_t(slot)].FirstRank() + windows[size_t(slot)].count - 1; };
    // The slots take their new places; the freed one waits empty.
    const auto rotate = [this](int32_t toPrev, int32_t toCur, int32_t toNext, int32_t freed) {
        prevSlot = toPrev;
        curSlot = toCur;
        nextSlot = toNext;
        slotState[size_t(freed)] = 0;
        windows[size_t(freed)].Init(kNetBoardWindowRows, listMode);
    };
    // Scrolled back into the previous window, or on into the next one.
    if (slotState[size_t(prevSlot)] == 2 && top + 1 <= lastOf(prevSlot)) rotate(nextSlot, prevSlot, curSlot, nextSlot);
    if (slotState[size_t(nextSlot)] == 2 && top + 1 >= windows[size_t(nextSlot)].FirstRank())
        rotate(curSlot, nextSlot, prevSlot, prevSlot);
}

// Handles left and right for the kind and the held buttons for the character. It returns true only
// on the frame something changed; on other frames it counts down a pending change and starts its
// list when the wait is over.
bool NetRankingBoard::StepKindChange() {
    PadState view;
    NetMenuInput_Read(view);
    NetBoardListScreen& screen = g_NetRankingScreen.screen;
    if (view.dir.dir == kDirLeft && view.dir.newDir == kDirLeft)
        kindStep = -1;
    else if (view.dir.dir == kDirRight && view.dir.newDir == kDirRight)
        kindStep = 1;
    else
        kindStep = 0;
    const bool prev = Held(view, kButtonPrevChara), next = Held(view, kButtonNextChara);
    if (prev || next) {
        ++subRepeat;
        // Going back wins if both buttons are held.
        subStep = CharaRepeats(subRepeat) ? (prev ? -1 : 1) : 0;
    } else {
        subRepeat = subStep = 0;
    }
    const int32_t kinds = group == kNetBoardRanking ? kNetBoardRankingCategories : kReplayKinds;
    const bool fromRight = kindStep > 0;
    bool kindChanged = false, subChanged = false;
    // Steps are refused while the titles are still moving, so a new slide does not cut into the
    // one before.
    if (kindStep != 0 && screen.CategorySettled() && (group == kNetBoardReplay || screen.PageDotsSettled())) {
        kind = Wrap(kind + kindStep, kinds);
        kindChanged = true;
    }
    if (!kindChanged && subStep != 0 && screen.CharaSettled()) {
        sub = Wrap(sub + subStep, catalogue.Kind(group, kind).count);
        subChanged = true;
    }
    if (kindChanged || subChanged) {
        cursor = top = 0;
        if (kindChanged) {
            // Windows still running finish first; the list restarts once
            // they have.
            if (!AnyWindowRequesting()) ResetWindows(listMode);
            display.kind = kind;
            display.ownState = kNetOwnLoading;
            screen.RequestCategory(kind, fromRight);
            if (group == kNetBoardRanking) sub = 0;
            // The replay board keeps the character across kinds, limited to what the new kind has.
            // The ranking board has already gone back to its overall board.
            sub = std::min(sub, std::max(catalogue.Kind(group, kind).count - 1, 0));
            // Each change starts the wait again, so the list is fetched 30 frames after the last
            // one.
            kindWait = 0;
            kindPending = true;
        } else {
            MenuSound_Play(kMenuSoundMove);
            subWait = 0;
            subPending = true;
        }
        const bool noCharas = catalogue.Kind(group, kind).noCharaBoards;
        display.charaFilter = noCharas ? -1 : catalogue.Chara(group, kind, sub);
        screen.RequestCharacter(display.charaFilter, kindChanged ? fromRight : next);
        return true;
    }
    for (auto [pending, wait] : {std::pair{&kindPending, &kindWait}, {&subPending, &subWait}}) {
        if (!*pending || kindChanged || subChanged) continue;
        *wait = std::min(*wait + 1, kPendingFrames);
        // The wait stays at its limit, so the start is tried again each frame until the own-entry
        // request and the running windows have ended. StartList clears both pending flags, hence
        // the break.
        if (*wait >= kPendingFrames && ownState != 1 && StartList(listMode)) break;
    }
    return false;
}

// Fetches the player's own entry beside the list: `ownState` 0 asks for it, 1 waits and 2 is done.
// After a change of board it goes back to 0, and the new request waits until no change is pending.
void NetRankingBoard::PollOwnEntry() {
    if (ownState == 0 && !kindPending && !subPending) {
        ownQuery.SetOwnUser(CurrentBoard());
        // The kind asked for is remembered because the player may change it during the fetch, and
        // the details have to be decoded in the layout of the board they came from.
        ownKind = kind;
        ownSub = sub;
        if (slots.Start(kNetBoardOwnSlot, ownQuery) < 0) {
            display.ownState = kNetOwnFailed;
            return ShowError();
        }
        ownState = 1;
        display.ownState = kNetOwnLoading;
        tables.own = NetRankingRow{};
    } else if (ownState == 1 && !slots.Busy(kNetBoardOwnSlot)) {
        if (!slots.Finish(kNetBoardOwnSlot, &ownQuery)) {
            // A request that fails while running marks just the own row as failed, while one that
            // cannot start at all ends the board through the error dialog.
            display.ownState = kNetOwnFailed;
        } else if (ownQuery.Returned() > 0 && ownQuery.entries[0].account.valid) {
            display.ownState = kNetOwnMissing;
            // The replay board asks for the own entry too but shows none.
            if (group == kNetBoardRanking && DecodeEntry(ownQuery.entries[0], ownKind, &tables.own))
                display.ownState = kNetOwnReady;
        } else {
            display.ownState = kNetOwnMissing;
        }
        ownState = 2;
    } else if (ownState == 2 && catalogue.Board(group, ownKind, ownSub) != CurrentBoard()) {
        ownState = 0;
    }
}

// Opens the player's data for the row under the cursor. It returns false, with the state
// unchanged, if the row is not loaded or holds no usable entry.
bool NetRankingBoard::OpenRowDetail() {
    // The window done that holds the cursor's rank.
    const int32_t r = cursor + 1;
    int32_t slot = -1, index = 0;
    if (listMode == kNetListAroundMe) {
        if (slotState[size_t(curSlot)] == 2) {
            slot = curSlot;
            // Around the player rows are positions in a single window, so the cursor is already
            // the index. By rank the index is counted from the window's first rank: rank 57 in a
            // window starting at 51 is index 6.
            index = cursor;
        }
    } else {
        for (const int32_t s : {prevSlot, curSlot, nextSlot})
            if (slotState[size_t(s)] == 2 && Covers(s, r)) {
                slot = s;
                index = r - windows[size_t(s)].FirstRank();
                break;
            }
    }
    // The service may return fewer rows than the window covers, so the index is checked against
    // what came back.
    if (slot < 0 || index < 0 || index >= windows[size_t(slot)].Returned()) return false;
    const LeaderboardRankingEntry& entry = windows[size_t(slot)].entries[size_t(index)];
    // A placeholder row, or an entry of nobody, opens nothing.
    NetRankingRow row;
    if (!entry.account.valid || entry.account.account_id == 0 || !DecodeEntry(entry, kind, &row)) return false;
    // The row decoded, so its details hold the whole layout.
    const std::vector<uint8_t>& details = entry.gameData.info;
    const NpAccountIdRecord who = NpAccountIdRecord_FromId(entry.account.account_id, entry.account.platform);
    replayRef.Reset();
    // The list's key guide is taken down while the player's data is open; StepPlayerData shows it
    // again.
    g_NetRankingScreen.screen.caption.Finish();
    if (group == kNetBoardReplay) {
        // The entry is its uploader's, whose data shows with the replay.
        ReplayDetails read;
        ReplayDetails_Read(details.data(), details.size(), &read);
        replayRef.SetFromEntry(CurrentBoard(), entry, "");
        replayRef.fileId = entry.attachedFileId;
        playerData.OpenWithReplay(who, NetRankingBoard_ViewKindOf(read.origin), kPlayerDataLayer,
                                  NetDataViewReplay{replayRef.board, replayRef.fileId});
    } else {
        RankingDetails read;
        RankingDetails_Read(kind, details.data(), details.size(), &read);
        // The reference stays empty when the details carry no name, although the player's data
        // still opens.
        if (!read.name.empty()) replayRef.SetFromEntry(CurrentBoard(), entry, read.name);
        playerData.Open(who, NetRankingBoard_ViewKindOf(read.origin), kPlayerDataLayer);
    }
    state = kNetBoardPlayerData;
    return true;
}

void NetRankingBoard::StepPlayerData() {
    // Tested before the update, so a replay that is ready moves the board on without running the
    // view for another frame.
    if (playerData.ReplayReady()) {
        state = kNetBoardReplayReady;
        return;
    }
    if (playerData.Update()) return;
    // Back on the row and page the player left; keys held through the view
    // start their repeat afresh.
    upRepeat = downRepeat = pageUpRepeat = pageDownRepeat = 0;
    state = kNetBoardList;
    g_NetRankingScreen.screen.caption.Show(kGuideMessage, kGuideLayer, true, kGuideStyle);
}

// Asks for the player's rank in a slot of its own, apart from the own row's request.
// `lookup.state` is 1 while waiting, 2 while the no-entry dialog is open and 3 when the outcome is
// to be applied.
void NetRankingBoard::StartOwnRankLookup() {
    g_NetRankingScreen.screen.caption.Finish();
    lookup = NetRankingLookup{};
    lookup.query.SetOwnUser(CurrentBoard());
    if (slots.Start(kNetBoardLookupSlot, lookup.query) < 0) {
        // A failed start goes straight to step 3, so the error is shown by the same code as a
        // later failure.
        lookup.failed = true;
        lookup.state = 3;
    } else {
        NetCommonDlg_Open(group == kNetBoardRanking ? kNetRowRankingLookup : kNetRowReplayLookup, kLookupLayer, 0);
        g_NowLoading.Restart();
        lookup.state = 1;
    }
    state = kNetBoardLookup;
}

void NetRankingBoard::StepOwnRankLookup() {
    switch (lookup.state) {
    case 1:
        g_NowLoading.Update();
        NetCommonDlg_Update();
        // The dialog's wait is not asked until the request has ended, because the left side is
        // tested first.
        if (slots.Busy(kNetBoardLookupSlot) || NetCommonDlg_Wait(kLookupWaitFrames)) return;
        NetCommonDlg_Close();
        if (!slots.Finish(kNetBoardLookupSlot, &lookup.query)) {
            lookup.failed = true;
            lookup.state = 3;
        } else if (lookup.query.Returned() > 0 && lookup.query.entries[0].account.valid) {
            lookup.rank = lookup.query.entries[0].serialRank;
            lookup.state = 3;
        } else {
            NetCommonDlg_Open(group == kNetBoardRanking ? kNetRowRankingNoEntry : kNetRowReplayNoEntry, kLookupLayer,
                              0);
            lookup.notFound = true;
            lookup.state = 2;
        }
        return;
    case 2:
        if (NetCommonDlg_Update()) return;
        NetCommonDlg_Close();
        lookup.state = 3;
        return;
    default: {
        // The outcome is copied so that the lookup is already cleared when the calls below change
        // the board's state.
        const NetRankingLookup ended = lookup;
        lookup = NetRankingLookup{};
        if (ended.failed) {
            ShowError();
        } else if (ended.notFound) {
            refetch = false;
            state = kNetBoardList;
        } else if (ended.rank > 0) {
            JumpToRank(ended.rank, OwnAccount());
            refetch = false;
            // JumpToRank may have failed to start a window and switched to the error state, which
            // must not be overwritten here.
            if (state == kNetBoardLookup) state = kNetBoardList;
        } else {
            ShowError();
        }
        g_NetRankingScreen.screen.caption.Show(kGuideMessage, kGuideLayer, true, kGuideStyle);
        return;
    }
    }
}

// Moves the cursor to a rank and fetches the windows around it if the list is by rank and longer
// than one window.
void NetRankingBoard::JumpToRank(int32_t rank, uint64_t account) {
    rank = std::max(rank, 1);
    int32_t index = 0;
    if (listMode == kNetListByRank) {
        index = rank - 1;
    } else if (total > 0) {
        const std::vector<LeaderboardRankingEntry>& entries = windows[size_t(curSlot)].entries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].rank == rank && (account == 0 || entries[i].account.account_id == account)) {
                index = int32_t(i);
                break;
            }
    }
    cursor = std::clamp(index, 0, std::max(total - 1, 0));
    // The rank goes to the top of the page unless the list ends before the page is full. With 50
    // entries and a page of 10, rank 45 gives cursor 44 and top 40.
    top = std::clamp(index, 0, std::max(total - Rows(), 0));
    if (kindPending || subPending || listMode != kNetListByRank || windows[size_t(curSlot)].total <= kNetBoardWindowRows)
        return;
    ResetWindows(kNetListByRank);
    slotState[size_t(curSlot)] = slotState[size_t(nextSlot)] = 1;
    const int32_t r = cursor + 1;
    // Finds the block border near the rank, so that the two windows on either side of it hold the
    // page. If a window had 50 rows and a page 10, rank 120 would give 101 and fetch from 51 and
    // 101. Rank 30 would give 1, raised to 51 so that a block fits before it.
    int32_t b = r - r % kNetBoardWindowRows + 1;
    if (b < kNetBoardWindowRows + 1) b += kNetBoardWindowRows;
    // A page that runs over the end of the second window moves the border on by one block. In the
    // same example rank 95 gives 51, but its page ends at 104 and the window at 100, so the border
    // becomes 101.
    const int32_t o = b + kNetBoardWindowRows - 1 < top + Rows() ? b + kNetBoardWindowRows : b;
    RequestWindow(curSlot, o - kNetBoardWindowRows, kNetBoardWindowRows);
    // Skipped after a failure, as a second one would open the error dialog again.
    if (state != kNetBoardError) RequestWindow(nextSlot, o, kNetBoardWindowRows);
}

// --- rows ---

bool NetRankingBoard::DecodeEntry(const LeaderboardRankingEntry& entry, int32_t forKind, NetRankingRow* row) const {
    const std::vector<uint8_t>& bytes = entry.gameData.info;
    row->rank = entry.rank;
    if (group == kNetBoardReplay) {
        ReplayDetails details;
        if (!ReplayDetails_Read(bytes.data(), bytes.size(), &details)) return false;
        NetBoardReplayEntry& replay = row->replay;
        replay = NetBoardReplayEntry{};
        for (int i = 0; i < 2; ++i) {
            const ReplayPlayerDetails& p = details.players[i];
            replay.sides[i].player = PlayerOf(p.account);
            replay.sides[i].chara = CharaOrNone(int32_t(p.valueP));
            replay.sides[i].colour = p.colours;
        }
        // The first player's value is looked at first; if neither is set, there is no winner and
        // the side is -1.
        replay.winnerSide = details.players[0].valueU ? 0 : details.players[1].valueU ? 1 : -1;
        // The upload time: the second word over the score.
        CRtcTick uploaded;
        // Both halves go through an unsigned 32-bit value first. A negative score would otherwise
        // spread its sign over the upper half: with second 1 and score -1 the result is
        // 0x1FFFFFFFF.
        uploaded.SetTick(int64_t(uint64_t(uint32_t(entry.second)) << 32 | uint32_t(entry.score)));
        replay.year = uploaded.year;
        replay.month = uploaded.month;
        replay.day = uploaded.day;
        replay.hour = uploaded.hour;
        replay.minute = uploaded.minute;
    } else {
        RankingDetails details;
        if (!RankingDetails_Read(forKind, bytes.data(), bytes.size(), &details)) return false;
        NetBoardRankEntry& ranking = row->ranking;
        ranking = NetBoardRankEntry{};
        ranking.rank = entry.rank;
        ranking.player = PlayerOf(entry.account.account_id);
        ranking.marked = entry.account.account_id == OwnAccount();
        ranking.chara = CharaOrNone(details.small1);
        ranking.colour = details.colours;
        ranking.value = entry.score;
        ranking.wins = uint32_t(entry.score);
        ranking.matches = details.valueB;
    }
    row->state = kNetRowFilled;
    return true;
}

// Fills the row for one rank, or marks it as a placeholder and reports the reason in `fill`. On
// success `fill` is left alone, so an earlier placeholder on the page is still known to the
// caller.
bool NetRankingBoard::FillRow(int32_t r, NetRankingRow* row, int32_t* fill) const {
    row->rank = r;
    const int32_t slot = CoveringSlot(r);
    const auto placeholder = [&](int32_t rowState, int32_t rowFill) {
        row->state = rowState;
        *fill = rowFill;
        return false;
    };
    if (slot < 0) return placeholder(kNetRowUncovered, kNetFillUncovered);
    if (slotState[size_t(slot)] == 0) return placeholder(kNetRowNotAsked, kNetFillNotAsked);
    if (slotState[size_t(slot)] == 1) return placeholder(kNetRowLoading, kNetFillLoading);
    const NetRankingQuery& window = windows[size_t(slot)];
    const int32_t index = r - window.FirstRank();
    // Never past what the window returned, never a short details block.
    if (index < 0 || index >= window.Returned() || !DecodeEntry(window.entries[size_t(index)], kind, row))
        return placeholder(kNetRowUncovered, kNetFillUncovered);
    return true;
}

// Builds the visible rows anew from the windows and publishes the overall fill state for the view.
// While another board is about to show, it stops early with empty tables, so old rows do not
// appear under the new title.
int32_t NetRankingBoard::PrepareRows() {
    const auto publish = [this](int32_t fill) {
        display.rowFill = fill;
        return fill;
    };
    tables.Reset();
    display.listModeFlag = listMode == kNetListAroundMe ? 1 : 0;
    if (kindPending || subPending) return publish(kNetFillChanging);
    for (int32_t slot = 0; slot < kNetBoardWindows; ++slot)
        if (slotState[size_t(slot)] == 1) {
            if (windows[size_t(slot)].board != CurrentBoard()) return publish(kNetFillChanging);
            break;
        }
    display.detailFlag = detailToggle;
    // With no entries, a current window still being fetched is told apart from a board that is
    // really empty.
    if (total <= 0) return publish(slotState[size_t(curSlot)] == 1 ? kNetFillFirstLoading : kNetFillEmpty);
    tables.table = NetBoardRow_TableOf(group, kind);
    int32_t fill = kNetFillReady;
    // Rows are numbered from 1 and `top` from 0, hence the + 1. Placeholders are appended too, so
    // the rows keep their places on the page; if several differ, the last one sets the fill state.
    for (int32_t r = top + 1; tables.count < kNetBoardPageRows && r <= total; ++r) {
        NetRankingRow row;
        FillRow(r, &row, &fill);
        tables.Append(row);
    }
    return publish(fill);
}

void NetRankingBoard::Draw() {
    if (state == kNetBoardIdle || state == kNetBoardFinished) return;
    // Compared before the new values are stored, so it tells whether cursor or page moved since
    // the last drawn frame.
    display.moved = display.cursor != cursor || display.top != top;
    display.cursor = cursor;
    display.top = top;
    display.cursorRow = cursor - top;
    display.total = total;
    g_NetRankingScreen.MirrorRows(cursor, top);
    NetBoardListScreen& screen = g_NetRankingScreen.screen;
    screen.Draw();
    // Rows are rebuilt only in the list state. During a lookup the tables from the last list frame
    // are drawn again.
    if (state == kNetBoardList) PrepareRows();
    // A player's data stands over the ranking's frame and titles; its rows
    // and own place would show through the data's window and run into its
    // key guide.
    const bool overList = state == kNetBoardPlayerData || state == kNetBoardReplayReady;
    if (state >= kNetBoardFirstWindow && !overList && screen.state == kNetBoardScreenRunning)
        view.Draw(screen, display, tables);
    // What belongs to the state is drawn last, so that dialogs and the player's data lie over the
    // list.
    switch (state) {
    case kNetBoardFirstWindow:
        g_NowLoading.Draw();
        display.listModeFlag = listMode == kNetListAroundMe ? 1 : 0;
        break;
    case kNetBoardError: NetCommonDlg_Draw(); break;
    case kNetBoardPlayerData:
    case kNetBoardReplayReady: playerData.Draw(); break;
    case kNetBoardLookup:
        if (lookup.state == 1) g_NowLoading.Draw();
        if (lookup.state == 2) NetCommonDlg_Draw();
        break;
    default: break;
    }
}
