// The online menus' selectable player list: up to 32 entries of a list
// table, eight at a time on the rows view (list_menu_view.h), a cursor moved
// with key repeat, and the player's choice reported to the owner. The room
// processes, the rank-match screen and the online menu embed one; they drive
// it through the operations and request flags below, read the outcome from
// its fields and draw it.
//
// States: 0 idle, 1 view opening, 2 shown with the rows hidden, 3 rows
// sliding in, 4 input, 5 holding (after a decision or a hold request),
// 6 rows sliding out after Close, 7 closing, 8 closed (result valid),
// 9 screen fading out, 10 faded out.
//
// Update answers 1 when an entry was decided (its id is `selectedId`, the
// list waits in state 5), 2 when the player cancelled, 3 on the frame the
// rows have slid out after a Close, 4 when a choice of its sub-menu was
// taken (its number is `subMenuChoice`), else 0.
//
// The sub-menu (online/res/list_menu/list_sub_menu.h) opens over the rows
// while they take input (OpenSubMenu); while it shows the rows read no key
// and the guide names the sub-menu's keys. A Close shuts it.
//
// An empty table reads no key at all, cancel included: an owner that must
// let the player leave tests the cancel key itself.
#pragma once
#include <cstdint>

#include "online/dialogs/list_tables.h"
#include "online/res/list_menu/list_menu_view.h"
#include "online/res/list_menu/list_sub_menu.h"

class NetCharaPairPanel;
struct NetCaption;

enum NetListMenuState : int32_t {
    kNetListIdle = 0,
    kNetListOpening = 1,
    kNetListShown = 2,
    kNetListRowsIn = 3,
    kNetListInput = 4,
    kNetListHolding = 5,
    kNetListRowsOut = 6,
    kNetListClosing = 7,
    kNetListClosed = 8,
    kNetListFading = 9,
    kNetListFaded = 10,
};

enum NetListCloseReason : int32_t {
    kNetListReasonNone = 0,
    kNetListReasonCancel = 1,
    kNetListReasonAltButton = 2,
    kNetListReasonSourceChanged = 3,
    kNetListReasonDrop = 4,
    kNetListReasonAltRequest = 5,
};

enum NetListUpdateResult : int32_t {
    kNetListNothing = 0,
    kNetListDecided = 1,
    kNetListCancelled = 2,
    kNetListRowsGone = 3,
    kNetListSubMenuChosen = 4,
};

// The pad button that closes the list with the alternative reason.
constexpr int32_t kNetListAltButton = 8;
// The close code the player's cancel leaves.
constexpr int32_t kNetListCancelCode = 2;

class NetListMenu {
public:
    NetListMenu() { Clear(); }
    ~NetListMenu() { Reset(); }
    NetListMenu(const NetListMenu&) = delete;
    NetListMenu& operator=(const NetListMenu&) = delete;

    void Clear();
    // The lent caption and panel dropped, no table shown, the view reset.
    void Reset();
    // Reset and Clear, the caption and panel lent, the source shown (null:
    // the list's own table), then Open.
    void Attach(NetListTable* source, NetCaption* caption, NetCharaPairPanel* panel);
    // A new table to show; with `now` the change applies at once.
    void SetSource(NetListTable* source, bool now);
    // Only while a source change is pending: Close(3) while restarting, else
    // Open. Whether it acted.
    bool ApplySourceChange();
    void Open();
    int32_t Close(int32_t reason);
    int32_t Update();
    void Draw();
    void DrawIfLive() {
        if (state >= kNetListOpening && state <= kNetListFaded) Draw();
    }
    bool IsLive() const;
    bool IsBusy() const { return (sourceChanged && restarting) || state == kNetListRowsOut; }
    // The sub-menu over the rows, only while they take input; false
    // otherwise.
    bool OpenSubMenu(const char* title, const NetListSubMenuItem* items, int32_t count);

    void RequestClose(uint8_t value) {
        closeRequest = true;
        closeValue = value;
    }
    void RequestRestart() { restartRequest = true; }
    void RequestHold() { holdRequest = true; }
    void RequestDrop() { dropRequest = true; }
    void RequestResume() { resumeRequest = true; }
    void RequestFade() { fadeRequest = true; }
    void RequestAlternative() { alternativeRequest = true; }

    // The table shown (null when none), and its entry count held to 0-32.
    NetListTable* Shown() const { return holder.Table(); }
    int32_t EntryCount() const { return NetListTable_ShownCount(Shown()); }

    int32_t state = kNetListIdle;
    int32_t result = 0;
    int32_t closeCode = 0;
    bool closed = false;
    bool faded = false;
    int32_t subMenuChoice = kNetSubMenuNoChoice;
    int32_t cursorRow = 0;
    int32_t scrollTop = 0;
    int32_t repeatCount = 0;
    bool closeRequest = false;
    uint8_t closeValue = 0;
    bool restartRequest = false;
    bool holdRequest = false;
    bool dropRequest = false;
    bool resumeRequest = false;
    bool fadeRequest = false;
    bool alternativeRequest = false;
    int32_t selectedId = -1;
    int32_t closeReason = kNetListReasonNone;
    bool restarting = false;
    bool sourceChanged = false;
    NetCaption* attachedCaption = nullptr;
    NetCharaPairPanel* picturePanel = nullptr;
    NetListMenuView view;
    NetListSubMenu subMenu;

private:
    void ClosePath();
    void PendingSourceStep();
    void StartRestart();
    int32_t Input();
    bool MoveCursor(uint8_t direction);

    // The source table, or the list's own (empty) table, or none.
    NetListTableHolder holder;
};
