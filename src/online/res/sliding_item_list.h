// The sliding setting list of the player-match create and search menus and
// of the rank-match setting panel: the pages, cursor, values and decide of
// the paged list, with rows that slide and fade in one after another (row k
// starts k frames after row 0) and fade out when the list closes, eleven
// rows a window, rows pinned at the top, decide and cancel held back while
// the header band moves, and an owner callback each running frame. It draws
// through a list panel whose row cursors it sets up when it opens.
//
// States: 0 closed, 1 shown (rows sliding in, no input), 2 running, 3
// closing, 4 closed after closing, 5 finished (decided or cancelled).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "online/res/setting_list_panel.h"
#include "online/res/setting_rows.h"
#include "online/ui/pos_movers.h"

constexpr int32_t kNetSlidingRows = 11;
constexpr int32_t kNetSlidingLayer = 100;

struct NetItemList2Entry : NetSettingRow {
    NetItemList2Entry();
    // The row's place in its page, its movers started (slide -32 to 0 in 3
    // steps, fade 0 to 255 in 2) after `index` frames, input blocked.
    void StartSlideIn(int32_t indexInPage);
    // Delay first; then the movers, then (both at rest and active) the value.
    void StepEntry(const PadState& view);
    bool Idle() const { return slide.AtRest() && fade.AtRest(); }
    // Only for a row with a panel: input blocked, the fade runs back.
    void StartEntryClose();
    void StopEntry();
    // 1 header, 5 disabled, 4 overridden or locked, 0 as added, 2 changed.
    int32_t ColourKind() const;
    void Draw();
    void Reset();

    int32_t index = 0;
    std::vector<bool> userTextMarks;
    bool inactive = true;
    int32_t delay = 0;
    CPosMover slide;
    CPosMover fade;
    bool header = false;
    NetListPanel* panel = nullptr;
};

enum NetItemList2State : int32_t {
    kNetSlidingClosed = 0,
    kNetSlidingShown = 1,
    kNetSlidingRunning = 2,
    kNetSlidingClosing = 3,
    kNetSlidingClosedAfter = 4,
    kNetSlidingFinished = 5,
};

class NetItemList2 : public NetSettingPages<NetItemList2Entry> {
public:
    using Callback = void (*)(int32_t, NetItemList2* list, void* userData);

    NetItemList2() { Clear(); }

    void AddItem(const char* text, const char* const* values, const int32_t* icons, int32_t count, int32_t choice,
                 int32_t kindOfText, bool canDecide);
    // On the panel (layer 100, at 440 x 90), the row under the cursor
    // selected; rows slide in.
    void Open(NetListPanel* onPanel, int32_t openCaptionId, const char* openTitle);
    void Clear();
    void SetCursor(int32_t windowRow, int32_t pinned);
    void SetInactive(bool flag);
    void Activate();
    void Deactivate() { SetInactive(true); }
    void Decide();
    void Reopen(bool slideIn);
    void StartClose();
    void CloseAtOnce();
    void SetCloseWhenIdle() { closeWhenIdle = true; }
    bool AllIdle() const;
    void Finish();
    void Step();
    void Draw(int32_t opacity);
    // Numbers the window's rows; the window row of the first selected one.
    int32_t WindowRowOfSelection();
    bool PageOverflows() const { return EntryCount() > kNetSlidingRows; }
    bool CallCallback();
    void StartRowsClose();
    void SetClosed() { state = kNetSlidingClosedAfter; }
    // The current choice of a row of page 0; 0 when it does not exist.
    int32_t ChoiceOf(int32_t row) const;

    int32_t state = kNetSlidingClosed;
    int32_t result = 0;
    int32_t decidedKind = 0;
    int32_t kind = 0;
    NetListPanel* panel = nullptr;
    int32_t captionId = 0;
    std::string title;
    bool inputOff = false;
    int32_t pinnedRows = 0;
    Callback callback = nullptr;
    void* userData = nullptr;
    bool closeWhenIdle = false;
    int32_t panelLayer = 0;

private:
    void Update();
    void StepRows(const PadState& view);
    void DrawEntry(NetItemList2Entry& entry, int32_t windowRow, bool asHeader);
};
