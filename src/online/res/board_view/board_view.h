// The board view: one player's downloaded data on six tabs inside the board
// window: the profile (tab 0), the fighters played (tab 1), one fighter's
// results against each opponent (tab 2), two per-fighter counters (tabs 3
// and 4) and the player's battle activity sheet (tab 5), scrolled.
//
// Its owner (the player data viewer) calls Start with the view's mode, the
// record slot its fetch fills and the battle log the activity sheet shows
// (read when the record is ready), then Update and Draw once a frame until
// `finished` is set; `result` then holds 1 when the player closed it. The
// view keeps no copy of the record: it reads the slot whenever it needs it
// and applies the record's limits to each copy.
//
// States: 0 idle; 1 the window opening; 2 waiting for the record (status
// word 2 shows the loading message; 3 and 4 go to the message pages 5 and
// 6; 5 builds the lists and asks for the player's card); 3 waiting for the
// card loader; 4 the tabs with their input; 5 and 6 the two message pages;
// 7 the window closing; 8 finished.
//
// Input in state 4 (menu pad): right and left change the tab (0-5); on tab
// 2 pad buttons 4 and 5 choose the fighter; pad button 8 takes the next
// sort of tab 1 or 2; pad button 1 sets the back request for the owner
// (and does nothing else that frame); cancel closes, and so does decide in
// mode 1 or pad button 0 in mode 2, with the cancel cue. Up and down scroll
// the lists and the activity sheet, whose pad buttons 4 and 6 jump to its
// top and bottom. In mode 2 (the player's own data) the sheet's recent
// results carry their second label. Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "online/res/board_loader.h"
#include "online/res/board_view/board_lists.h"
#include "online/res/board_view/board_record.h"
#include "online/res/board_view/board_window.h"
#include "online/res/board_view/profile_page.h"
#include "online/screens/profile/activity_panel.h"
#include "online/screens/profile/chara_list_panel.h"
#include "online/screens/profile/chara_list_rows.h"
#include "online/ui/net_list_cursor.h"

struct PadState;

enum NetBoardViewState : int32_t {
    kNetBoardViewIdle = 0,
    kNetBoardViewOpening = 1,
    kNetBoardViewWaiting = 2,
    kNetBoardViewCardWait = 3,
    kNetBoardViewTabs = 4,
    kNetBoardViewFirstPage = 5,
    kNetBoardViewSecondPage = 6,
    kNetBoardViewClosing = 7,
    kNetBoardViewFinished = 8,
};

enum NetBoardTab : int32_t {
    kNetBoardTabProfile = 0,
    kNetBoardTabFighters = 1,
    kNetBoardTabOpponents = 2,
    kNetBoardTabCountersD = 3,
    kNetBoardTabCountersE = 4,
    kNetBoardTabActivity = 5,
    // Tab 5 under the name it had before it showed the activity sheet.
    kNetBoardTabHelp = kNetBoardTabActivity,
    kNetBoardTabs = 6,
};

// The close value of a view the player closed.
constexpr int32_t kNetBoardClosed = 1;
// The card kind the profile shows.
constexpr int32_t kNetBoardCardKind = 7;
// The page layer above the window's base.
constexpr int32_t kNetBoardPageLayer = 5;

// The key guide's prefix on a tab: tab 1 with more than one row "Sort: " and
// the sort's word, tab 2 with at least two rows the same, tab 5 the view's
// title; none on the others.
std::string NetBoardView_TabTitle(int32_t tab, const BoardViewLists& lists);

// The card the profile shows, from the record: its parts, rows, name, title
// and account.
void NetBoardView_FillCard(CPlayerBoard& card, const BoardRecord& record);

class NetBoardView {
public:
    NetBoardView();
    ~NetBoardView();
    NetBoardView(const NetBoardView&) = delete;
    NetBoardView& operator=(const NetBoardView&) = delete;

    // Every field and part back to the start; idle.
    void Reset();
    // The entry its owner calls: opens the window for mode 1 (decide closes)
    // or 2 (pad button 0 closes) over the record slot the owner fills
    // (read at every step; it must outlive the view's run) and the battle
    // log of the activity sheet (the same; null: a sheet without battles).
    void Start(int32_t viewMode, const BoardRecord* source, const NetBattleLog* activityLog = nullptr);
    // One frame; true while the view is running (states 1-7).
    bool Update();
    // The window and, with content, the tab's page, by state.
    void Draw(bool withContent);
    // Closes from outside: the window runs back; state 7.
    void StartClose();
    // The activity sheet painted afresh from its battle log, which its
    // owner has rebuilt (a filter applied); its scroll stays.
    void RefreshActivity();

    int32_t State() const { return state; }
    int32_t Tab() const { return tabCursor.top + tabCursor.row; }
    int32_t Chosen() const { return charaCursor.top + charaCursor.row; }

    int32_t status = -1;
    int32_t state = kNetBoardViewIdle;
    bool finished = false;
    int32_t result = 0;
    int32_t closeValue = 0;
    bool backRequest = false;
    // Keys the owner answers beside the view's own (its back request's),
    // shown ahead of the key guide on the tabs and the first message page.
    std::string ownerKeys;
    bool linesFlag = true;
    int32_t mode = 0;
    // Tab 5's scroll, which the activity sheet follows.
    int32_t helpScroll = 0;
    BoardViewLists lists;
    NetBoardWindow window;
    NetProfilePage profile;
    // Tabs 1-4's rows.
    std::array<NetPlayerList32, 4> rows;
    NetPlayerRow chooser;
    NetActivityPanel activity;
    NetBoardSlot card;
    NetListCursor tabCursor;
    NetListCursor charaCursor;

private:
    BoardRecord Read() const;
    void CheckRecord();
    void CardStep(const BoardRecord& record);
    void BindFighters();
    void BindOpponents();
    void Input();
    // Closes on the player's close keys; true when it did.
    bool CloseTest(const PadState& view);
    void SetFinished();
    void DrawPage(int32_t tab, const BoardRecord& record);

    const BoardRecord* source_ = nullptr;
    const NetBattleLog* activityLog_ = nullptr;
};
