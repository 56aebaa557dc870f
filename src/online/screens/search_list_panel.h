// The online top menu's list: eight row cursors 40 pixels apart with the
// sub-rows of the third row, the column of status icons beside them, the
// screen's guide caption and the three-line box describing the chosen row.
// The top menu window opens it, steps it with the chosen row and sub-row
// every frame and draws it; the list reads no input itself.
//
// It ends one of two ways: a close request lets the rows and icons fade
// out (state 3 once they are gone), a fade request fades the whole screen
// to the fade colour over 12 frames and then covers it in black (state 5).
// A fade request wins over a close request made in the same frame. The
// owner resets the list (or detaches it) before opening it again.
//
// The caption belongs to the owner; the list only steps and draws it. The
// player card beside the list is the online menus' shared four-slot
// animation: the list starts it on the opened row's slot when it is not
// shown yet, hands it the chosen row every frame it shows (the card switches
// to that row's slot) and hides it when it closes; the top machine steps and
// draws it.
#pragma once
#include <cstdint>

#include "online/res/caption.h"
#include "online/screens/info_box.h"
#include "online/screens/reveal_lists.h"
#include "online/ui/net_row_set8.h"

enum NetSearchListState : int32_t {
    kNetSearchListIdle = 0,
    kNetSearchListShown = 1,
    kNetSearchListClosing = 2,
    kNetSearchListClosed = 3,
    kNetSearchListFading = 4,
    kNetSearchListFaded = 5,
};

// How the caption goes when the list closes: finished (and waited for), or
// its text emptied at once.
enum NetSearchListCloseMode : int32_t {
    kNetSearchListDropCaption = 0,
    kNetSearchListFinishCaption = 1,
};

constexpr int32_t kNetSearchListX = 0;
constexpr int32_t kNetSearchListY = 110;
constexpr int32_t kNetSearchListRowStep = 40;
constexpr int32_t kNetSearchListLayer = 202;
// The row box under the list, shown while the caption is.
constexpr int32_t kNetSearchListHelpLayer = 111;
// The caption's message while the sub-rows are closed and while open.
constexpr int32_t kNetSearchListCaptionMessage = 1;
constexpr int32_t kNetSearchListSubCaptionMessage = 2;
constexpr int32_t kNetSearchListCaptionLayer = 110;

class NetSearchListPanel {
public:
    NetSearchListPanel();
    ~NetSearchListPanel();
    NetSearchListPanel(const NetSearchListPanel&) = delete;
    NetSearchListPanel& operator=(const NetSearchListPanel&) = delete;

    // Cleared and reset, then shown: the rows at (0, 110 + 40 n) on layer
    // 202 over the cursor pattern data, the sub-row pointer at subRow, the
    // box describing the row, the shared card on the row's slot (unless it
    // shows already), all eight icons coming in, and the caption (which may
    // be null) showing the message for the sub-rows' state.
    void Open(NetCaption* ownerCaption, int32_t row, int32_t subRow, bool subListOpen);
    // One frame with the chosen row and sub-row (-1 none); false while not
    // open, closed or faded out.
    bool Update(int32_t row, int32_t subRow);
    // The icons of the first three rows grey while dimmed.
    void Draw(bool dim);
    // Honoured in the shown state.
    void RequestClose(NetSearchListCloseMode how);
    void RequestFade() { fadeRequest = true; }
    // The sub-row pointer straight to the first sub-row.
    void SnapHeader() { rows.SnapPointer(); }
    // Rows, box and icons let go of; the row kept and the state stay.
    void Clear();
    // State, requests and everything shown back to their start.
    void Reset();
    // Forgets the caption, then Clear and Reset.
    void Detach();

    int32_t state = kNetSearchListIdle;
    NetSearchListCloseMode closeMode = kNetSearchListDropCaption;
    bool closeRequest = false;
    bool fadeRequest = false;
    int32_t row = 0;
    int32_t subRow = -1;
    NetRowSet8 rows;
    NetRowSet8::SelectedFlags selected{};
    NetCaption* caption = nullptr;
    NetAnimeLayer help;
    NetRevealList icons;

private:
    void StepShown();
    void StartClose();
    void StepViews();
};

// Shows the caption's message for the sub-rows' state: a shown caption
// changes to it at once, any other opens with the closed-state message.
void NetMenu_SetCaptionVariant(NetSearchListPanel& panel, bool subListOpen);
