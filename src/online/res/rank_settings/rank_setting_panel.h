// The panel in which the player sets a rank match's conditions before it
// starts: a start row and seven setting rows (labels and choices from the
// rank-match setting table) on the sliding setting list, the help line of
// the choice under the cursor, the window background's fade and an optional
// select cursor the owner lends. It edits one of the two saved setting
// records, chosen by its mode, and writes the choices back when it ends.
//
// Row 1 says how a casual or rank room visit starts (the room panel's
// item): host a room, look for one in the room list, or train while
// waiting; it opens on hosting in the host's record (mode 0) and on the
// room list in the other.
//
// Rows 3 and 4 are the lower and upper end of a grade range: the lower end
// never goes above the upper one nor above the player's grade, the upper end
// never below the player's grade.
//
// States: 0 idle, 1 opening, 2 shown (waiting for Prepare), 3 cursor
// appearing, 4 input, 5 closing after start, 6 finished after start or
// cancel, 7 closing after abort, 8 finished after abort.
// Outcome: [exit code (2 start, 3 cancelled, 4 aborted), the choices of rows
// 1-6, 0, the choice of row 7, 0].
#pragma once
#include <array>
#include <cstdint>

#include "online/res/help_boxes.h"
#include "online/res/setting_list_panel.h"
#include "online/res/sliding_item_list.h"
#include "online/screens/boards/board_windows.h"
#include "online/screens/info_box.h"
#include "online/ui/net_select_cursor.h"
#include "online/ui/pos_movers.h"

struct NetCaption;

constexpr int32_t kNetRoomPanelRows = 8;
constexpr int32_t kNetRoomPanelOutcome = 10;
// The pad button that starts from any row.
constexpr int32_t kNetRoomPanelStartButton = 8;
// The row of the visit's start and its choices.
constexpr int32_t kNetRoomPanelItemRow = 1;
enum NetRoomPanelItem : int32_t {
    kNetRoomItemHost = 0,
    kNetRoomItemList = 1,
    kNetRoomItemTraining = 2,
};

enum NetRoomPanelExit : int32_t {
    kNetRoomExitNone = 0,
    kNetRoomExitStart = 1,
    kNetRoomExitCancelled = 2,
    kNetRoomExitAborted = 3,
};

// The help line's box: the online menus' info box with the rank-match
// settings' descriptions, in the form the help holder drives.
class NetRoomHelpBox {
public:
    void Open(int32_t kind, int32_t row, int32_t variant) { layer.Open(kind, row, variant); }
    void Close() { layer.Close(); }
    bool Built() const { return layer.built; }
    void Update() { layer.Update(); }
    void SetRow(int32_t row, int32_t variant) { layer.SetRow(row, variant); }
    // The text goes at once; the frame goes with Close.
    void SetCloseFlag() { layer.SetHidden(true); }
    void DrawCaption(int32_t onLayer) { NetMenuWindow_DrawCaption(layer, onLayer); }

    NetAnimeLayer layer;
};

// The save group word of a setting kind; -1 for a kind without one.
int32_t NetRoomPanel_KindColumn(int32_t kind);

class NetRoomPanel {
public:
    NetRoomPanel();
    ~NetRoomPanel();
    NetRoomPanel(const NetRoomPanel&) = delete;
    NetRoomPanel& operator=(const NetRoomPanel&) = delete;

    void Reset();
    void Clear();
    // Mode 0 or 1 picks the saved record; grade: the player's grade (null:
    // none, the lower grade end then stays on its first choice). Reopen
    // keeps the rows and only restarts the input.
    void Open(int32_t openMode, const int32_t* grade, bool reopen);
    void Prepare();
    void Update();
    void Draw();
    void Apply();
    void RequestAbort(uint8_t value);
    void DetachCursor();
    void StartInput();
    void BackToWaiting();

    const NetItemList2Entry* Row(int32_t row) const;

    int32_t mode = -1;
    int32_t state = 0;
    bool finished = false;
    int32_t result = 0;
    int32_t exitKind = kNetRoomExitNone;
    bool abortRequest = false;
    uint8_t closeValue = 0;
    bool abortRequest2 = false;
    int32_t rowCount = 0;
    std::array<int32_t, kNetRoomPanelRows> rowKinds{};
    bool keepCursor = false;
    // Beside another menu that holds the input, the panel's guide shows
    // only while its rows take input (from Prepare): it would stand over
    // that menu's guide. Kept by Reset.
    bool guideOnInput = false;
    NetCaption* caption = nullptr;
    NetSelectCursor* selectCursor = nullptr;
    NetItemList2 list;
    NetListPanel listPanel;
    NetHelpBox2<NetRoomHelpBox> help;
    std::array<int32_t, kNetRoomPanelOutcome> outcome{};
    NetQuickFadeWindow background;
    CPowPosMover alpha;
    int32_t gradeLimit = -1;

private:
    void BuildRows();
    void LoadSaved();
    void ApplyRangeRule();
    void OpenBackground();
    void StepInput();
    void StepParts();
    void CloseForward();
    void CloseBackward();
    bool Aborting() const { return abortRequest || abortRequest2; }
    int32_t CurrentRow() const { return list.Absolute(); }
    int32_t CurrentChoice() const;
};
