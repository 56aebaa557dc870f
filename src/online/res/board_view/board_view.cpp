/*
 * Runs one player's board from opening to close as a state machine that Update steps and Draw
 * reads. Start binds the owner's record slot and battle log; the waiting state then polls the slot
 * until its status names a message page or a ready record. A ready one builds the lists, binds the
 * rows to them, opens the activity sheet and queues the card before the tabs take input. Code that
 * needs the record takes a fresh limited copy through Read. Closing is left to the window, and the
 * view finishes once the window reports closed.
 */
#include "online/res/board_view/board_view.h"

#include <cstdio>

#include "input/pad_state.h"
#include "net/net_battle_log.h"
#include "online/dialogs/menu_input.h"
#include "online/res/board_view/board_pages.h"
#include "online/res/board_view/page_scroll.h"
#include "online/res/resource_record.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"

namespace {

constexpr int32_t kCloseCue = 143;
constexpr int32_t kModeDecideCloses = 1;
constexpr int32_t kModeButtonCloses = 2;
constexpr uint32_t kCloseButton = 1u << 0;
constexpr uint32_t kBackButton = 1u << 1;
constexpr uint32_t kSortButton = 1u << 8;
constexpr int32_t kNoDataRow = 68;
constexpr int32_t kFirstPageRow = 105;
constexpr int32_t kSecondPageRow = 67;
constexpr int32_t kSortPrefixRow = 61;
// Indexed by the sort number, and the two tables differ: sort 0 names row 62 for the fighters but
// row 63 for the opponents.
constexpr int32_t kFighterSortRows[kBoardCharaSorts] = {62, 63, 65, 66};
constexpr int32_t kOpponentSortRows[kBoardOpponentSorts] = {63, 64, 65};
constexpr int32_t kViewTitleRow = 83;
constexpr int32_t kCardNameTextRow = 71;
constexpr int32_t kCardTitleTextRow = 72;
constexpr int32_t kOtherPlayer = 2;

// A row without text gives null, and building a std::string from null is undefined, so it becomes
// an empty text.
std::string ViewText(int32_t row) {
    const char* text = g_NetMenuRes.Text(kNetRankingText, row);
    return text ? text : "";
}

bool Pressed(const PadState& view, uint32_t mask) { return PadState_AnyInMask(view, mask, kPadTestPressed) != 0; }

// The tabs with a list hand the window their flag.
bool ListTab(int32_t tab) { return tab >= kNetBoardTabFighters && tab <= kNetBoardTabCountersE; }

// The sheet of a player whose log the owner did not give: no battle, so
// the sheet says there is nothing to show.
const NetBattleLog kNoBattles{};

}  // namespace

// The sort is named only when there are at least two rows to order. The remainder keeps the index
// inside its table: fighter sort 5 would read entry 1, row 63.
std::string NetBoardView_TabTitle(int32_t tab, const BoardViewLists& lists) {
    if (tab == kNetBoardTabFighters && lists.charas.count > 1)
        return ViewText(kSortPrefixRow) + ViewText(kFighterSortRows[lists.charaSort % kBoardCharaSorts]);
    if (tab == kNetBoardTabOpponents && lists.opponents.count >= 2)
        return ViewText(kSortPrefixRow) + ViewText(kOpponentSortRows[lists.opponentSort % kBoardOpponentSorts]);
    if (tab == kNetBoardTabActivity) return ViewText(kViewTitleRow);
    return "";
}

// The loops run to the card's own array sizes, so the record's four parts and three rows must be
// at least as many. Each row takes three consecutive words: row 2 reads words 6, 7 and 8.
void NetBoardView_FillCard(CPlayerBoard& card, const BoardRecord& record) {
    PlayerBoardData_Clear(card);
    card.layoutKind = kNetBoardCardKind;
    for (size_t i = 0; i < card.partId.size(); ++i) card.partId[i] = record.cardParts[i];
    for (size_t row = 0; row < card.rowKind.size(); ++row) {
        card.rowKind[row] = record.groupBytes[row];
        card.rowValues[row] = {record.groupWords[row * 3], record.groupWords[row * 3 + 1], record.groupWords[row * 3 + 2]};
    }
    const std::string name = BoardRecord_FieldText(record.name, sizeof record.name);
    const std::string comment = BoardRecord_FieldText(record.comment, sizeof record.comment);
    // The name goes in as an argument, not as the format, so a percent sign in a downloaded name
    // stays plain text; snprintf cuts what does not fit and still ends the field.
    if (!name.empty()) std::snprintf(card.nameText, sizeof card.nameText, "%s%s", ViewText(kCardNameTextRow).c_str(), name.c_str());
    if (record.titleFlag) std::snprintf(card.titleText, sizeof card.titleText, "%s", ViewText(kCardTitleTextRow).c_str());
    std::snprintf(card.commentText, sizeof card.commentText, "%s", comment.c_str());
    card.accountId = record.accountId;
    card.relation = kOtherPlayer;
}

NetBoardView::NetBoardView() { Reset(); }

NetBoardView::~NetBoardView() {
    for (NetPlayerList32& list : rows) list.Clear();
    chooser.Release();
    card.Release();
}

void NetBoardView::Reset() {
    status = -1;
    state = kNetBoardViewIdle;
    finished = false;
    result = 0;
    closeValue = 0;
    backRequest = false;
    ownerKeys.clear();
    linesFlag = true;
    mode = 0;
    helpScroll = kBoardPageScrollTop;
    source_ = nullptr;
    activityLog_ = nullptr;
    activity.Release();
    window.Reset();
    profile.Reset();
    // The rows and the chooser were given addresses inside `lists`, so they are let go here before
    // `lists` is replaced below.
    for (NetPlayerList32& list : rows) list.Clear();
    chooser.Release();
    chooser.SetList(nullptr);
    card.Release();
    tabCursor = NetListCursor();
    charaCursor = NetListCursor();
    lists = BoardViewLists();
}

void NetBoardView::Start(int32_t viewMode, const BoardRecord* source, const NetBattleLog* activityLog) {
    // Must come first: it clears the mode, source and log set below. It also empties ownerKeys, so
    // an owner sets those after Start.
    Reset();
    mode = viewMode;
    tabCursor.Reset(kNetCursorHorizontal);
    tabCursor.SetRow(0);
    charaCursor.Reset(kNetCursorButtons);
    charaCursor.SetRow(0);
    helpScroll = kBoardPageScrollTop;
    source_ = source;
    activityLog_ = activityLog;
    window.Open();
    profile.Init();
    state = kNetBoardViewOpening;
}

// Limits are applied to the copy, so the owner's slot stays as it was filled. Without a source the
// default record has status 0, which CheckRecord ignores, and the view keeps waiting.
BoardRecord NetBoardView::Read() const {
    BoardRecord record = source_ ? *source_ : BoardRecord();
    BoardRecord_ApplyLimits(record);
    return record;
}

bool NetBoardView::Update() {
    switch (state) {
    case kNetBoardViewOpening:
        window.Update();
        if (window.state == kNetBoardWindowShown) state = kNetBoardViewWaiting;
        break;
    case kNetBoardViewWaiting:
        CheckRecord();
        break;
    case kNetBoardViewCardWait:
        // Waits only while the card is not ready and the loader still returns nonzero; a loader at
        // 0 lets the tabs open even without a ready card.
        if (!card.IsReady() && g_NetBoardLoader.Poll() != 0) break;
        state = status == 1 ? kNetBoardViewFirstPage : status == 2 ? kNetBoardViewSecondPage : kNetBoardViewTabs;
        break;
    case kNetBoardViewTabs:
        Input();
        break;
    case kNetBoardViewFirstPage: {
        PadState view;
        NetMenuInput_Read(view);
        // The close test runs first here, so a frame that closes the page raises no back request.
        if (!CloseTest(view) && Pressed(view, kBackButton)) backRequest = true;
        break;
    }
    case kNetBoardViewSecondPage: {
        PadState view;
        NetMenuInput_Read(view);
        CloseTest(view);
        break;
    }
    case kNetBoardViewClosing:
        window.Update();
        if (window.state == kNetBoardWindowClosed) SetFinished();
        break;
    default:
        break;
    }
    // Read after the step, so the frame that reaches the finished state already returns false.
    return state >= kNetBoardViewOpening && state <= kNetBoardViewClosing;
}

void NetBoardView::CheckRecord() {
    const BoardRecord record = Read();
    switch (record.status) {
    case kBoardRecordFirstPage:
        status = 1;
        state = kNetBoardViewFirstPage;
        break;
    case kBoardRecordSecondPage:
        status = 2;
        state = kNetBoardViewSecondPage;
        break;
    case kBoardRecordReady:
        status = 0;
        // The lists are built before the rows are bound to them, with the fighter cursor still
        // where Start put it, at entry 0.
        lists.Build(record, Chosen());
        BindFighters();
        BindOpponents();
        rows[2].SetUpNameList(&lists.countersD);
        rows[3].SetUpNameList(&lists.countersE);
        // The panel receives the address of `mode`, a member of this view, and an empty log stands
        // in when the owner gave none.
        activity.Open(activityLog_ ? activityLog_ : &kNoBattles, &mode, NetActivity_MenuTexts());
        CardStep(record);
        break;
    // No data and unknown status words change nothing, so the slot is read again next frame and a
    // later status still counts.
    default:
        break;
    }
}

void NetBoardView::CardStep(const BoardRecord& record) {
    NetBoardView_FillCard(card.card, record);
    card.Queue(g_NetBoardLoader);
    state = kNetBoardViewCardWait;
}

void NetBoardView::BindFighters() { rows[0].SetUpRecordList(&lists.charas); }

void NetBoardView::BindOpponents() {
    chooser.SetList(&lists.selector);
    rows[1].SetUpCountList(&lists.opponents);
}

void NetBoardView::Input() {
    // Kept from before the input, because Clamp takes the old position along with the new one.
    const int32_t oldRow = tabCursor.row, oldTop = tabCursor.top;
    tabCursor.ReadInput(1, kNetBoardTabs);
    tabCursor.Clamp(1, kNetBoardTabs, oldRow, oldTop, tabCursor.playSound);
    const int32_t tab = Tab();
    // The test order matters: the fighter cursor is updated only on tab 2 with a filled selector.
    // A false return from Update is what selects again and rebinds the rows.
    if (tab == kNetBoardTabOpponents && lists.selector.count > 0 && !charaCursor.Update(1, lists.selector.count)) {
        lists.Select(Read(), Chosen());
        BindOpponents();
    }
    PadState view;
    NetMenuInput_Read(view);
    if (Pressed(view, kSortButton) && lists.NextSort(Read(), tab, Chosen())) {
        if (tab == kNetBoardTabFighters) BindFighters();
        else BindOpponents();
    }
    // Returns before the close test, so on the tabs a back request wins over closing in the same
    // frame. Within this class only Reset clears the flag.
    if (Pressed(view, kBackButton)) {
        backRequest = true;
        return;
    }
    if (CloseTest(view)) return;
    // Tabs 1 to 4 use rows 0 to 3; ListTab keeps the profile and activity tabs from indexing
    // outside the array.
    if (ListTab(tab)) rows[size_t(tab - 1)].UpdateScroll();
    if (tab == kNetBoardTabActivity) BoardPageScroll_Step(helpScroll, view);
}

bool NetBoardView::CloseTest(const PadState& view) {
    const bool close = PadState_CheckCancel(view, kPadTestPressed) ||
                       (mode == kModeDecideCloses && PadState_CheckDecide(view, kPadTestPressed)) ||
                       (mode == kModeButtonCloses && Pressed(view, kCloseButton));
    if (!close) return false;
    SoundEffect_GetManager().Play(kNormalSeListName, kCloseCue);
    // Set only on the player's own close. An owner that calls StartClose directly leaves it at 0,
    // and SetFinished copies whichever value stands into `result`.
    closeValue = kNetBoardClosed;
    StartClose();
    return true;
}

void NetBoardView::StartClose() {
    window.StartClose();
    state = kNetBoardViewClosing;
}

void NetBoardView::RefreshActivity() {
    // Before the card wait the sheet has not been opened, and a nonzero status means a message
    // page without one, so both are refused.
    if (state < kNetBoardViewCardWait || state > kNetBoardViewTabs || status != 0) return;
    // The sheet is opened again first and then moved to the kept scroll position.
    activity.Open(activityLog_ ? activityLog_ : &kNoBattles, &mode, NetActivity_MenuTexts());
    activity.ScrollTo(helpScroll);
}

void NetBoardView::SetFinished() {
    finished = true;
    result = closeValue;
    state = kNetBoardViewFinished;
}

void NetBoardView::Draw(bool withContent) {
    const BoardRecord record = Read();
    const bool titleFlag = record.titleFlag != 0;
    const int32_t tab = Tab();
    switch (state) {
    case kNetBoardViewOpening:
        window.DrawResult(0, kNetBoardTabs, false, mode, titleFlag, false, "");
        break;
    case kNetBoardViewWaiting:
    case kNetBoardViewCardWait:
        window.DrawFrame();
        if (record.status == kBoardRecordNoData) NetBoardWindow_DrawRankingMessage(kNoDataRow);
        break;
    case kNetBoardViewTabs: {
        const std::string title = NetBoardView_TabTitle(tab, lists);
        // Two spaces part the title and the owner's keys only when both have text; with one empty,
        // the other stands alone without padding.
        window.DrawResult(tab, kNetBoardTabs, ListTab(tab), mode, titleFlag, linesFlag,
                          title.empty() || ownerKeys.empty() ? title + ownerKeys : title + "  " + ownerKeys);
        NetPlayerIdRef id;
        id.Set(record.accountId, 0, 0, 0);
        NetBoardWindow_DrawPlayerId(id);
        NetBoardWindow_DrawNameRight(BoardRecord_FieldText(record.comment, sizeof record.comment));
        if (withContent) DrawPage(tab, record);
        break;
    }
    case kNetBoardViewFirstPage:
        window.DrawResult(0, 1, false, mode, titleFlag, linesFlag, ownerKeys);
        NetBoardWindow_DrawRankingMessage(kFirstPageRow);
        break;
    case kNetBoardViewSecondPage:
        window.DrawResult(0, kNetBoardTabs, false, mode, titleFlag, false, "");
        NetBoardWindow_DrawRankingMessage(kSecondPageRow);
        window.DrawLines(kNetBoardMessageTitle, 0, 1, "");
        break;
    case kNetBoardViewClosing:
        window.DrawResult(tab, kNetBoardTabs, ListTab(tab), mode, titleFlag, false, "");
        break;
    default:
        break;
    }
}

void NetBoardView::DrawPage(int32_t tab, const BoardRecord& record) {
    // With a layer base of 10 the pages draw on 15, above the window's captions on 12 and its name
    // and id texts on 13.
    const int32_t layer = NetBoardWindow_LayerBase() + kNetBoardPageLayer;
    switch (tab) {
    case kNetBoardTabProfile:
        profile.Draw(kProfileColumnX, kProfileColumnY, record, card);
        break;
    case kNetBoardTabFighters:
        BoardPage_DrawFightersPlayed(rows[0], lists.charas, layer);
        break;
    case kNetBoardTabOpponents:
        BoardPage_DrawOpponents(chooser, Chosen(), rows[1], layer);
        break;
    case kNetBoardTabCountersD:
        BoardPage_DrawCounters(rows[2], lists.countersD, layer);
        break;
    case kNetBoardTabCountersE:
        BoardPage_DrawCounters(rows[3], lists.countersE, layer);
        break;
    case kNetBoardTabActivity:
        BoardPage_DrawActivity(activity, helpScroll, layer);
        break;
    default:
        break;
    }
}
