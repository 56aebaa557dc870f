// The paged setting list of the online menus' windows (room settings, the
// search window, the rank-match screen, the room windows): pages of rows
// with a label and a value, drawn on an item list panel. The player moves
// the cursor over the rows, changes the value under it with left and right,
// switches pages on the page row (the extra last row of a list with several
// pages) or with pad buttons 5 and 4, and decides or cancels.
//
// States: 0 closed, 1 running, 2 finished (result 1 decided, 2 cancelled).
#pragma once
#include <cstdint>
#include <string>

#include "online/res/item_list_panel.h"
#include "online/res/setting_rows.h"

struct NetItemListEntry : NetSettingRow {
    // 4 disabled, 3 overridden or locked, 1 changed, 0 as added.
    int32_t ColourKind() const;
    void Draw();
    void Reset();

    NetItemListPanel* panel = nullptr;
};

enum NetItemListState : int32_t { kNetItemListClosed = 0, kNetItemListRunning = 1, kNetItemListFinished = 2 };
enum NetItemListResult : int32_t { kNetItemListDecided = 1, kNetItemListCancelled = 2 };

class NetItemList : public NetSettingPages<NetItemListEntry> {
public:
    NetItemList() { Clear(); }

    void AddItem(const char* text, const char* const* values, const int32_t* icons, int32_t count, int32_t choice,
                 int32_t kindOfText, bool canDecide) {
        AddRow(text, values, icons, count, choice, kindOfText, canDecide);
    }
    // Kind 0 and 1 show 12 rows, 2 shows 15. Sets the panel up (place by
    // kind, caption) and runs.
    void Open(int32_t openKind, NetItemListPanel* onPanel, int32_t openCaptionId, const char* openTitle,
              int32_t openLayer);
    void Clear();
    void Step() {
        if (state == kNetItemListRunning) Update();
    }
    // One frame of input; the current page's entry count.
    int32_t Update();
    void Finish();
    void Reopen();
    int32_t RowsPerWindow() const { return kind == 2 ? 15 : 12; }
    bool PageOverflows() const { return EntryCount() > RowsPerWindow(); }
    // Rows shown in the window: the longest page (and the page row), at most
    // a window's worth.
    int32_t ShownRows() const;
    void Draw();

    int32_t state = kNetItemListClosed;
    bool confirmAtOnce = false;
    int32_t result = 0;
    int32_t decidedKind = 0;
    int32_t kind = 0;
    NetItemListPanel* panel = nullptr;
    int32_t captionId = 0;
    std::string title;
    int32_t layer = 0;
};
