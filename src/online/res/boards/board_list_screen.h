// The screen behind the online ranking (board kind 0) and the replay board
// (board kind 1): the header band's opening, the guide caption with the
// boards' key guides, the titles over the list, the row cursor, the page
// dots (ranking only), the rule under the column headers and the screen
// fade on leaving. The rows themselves are drawn by the owner through the
// row cells (board_row_cells.h) while the screen runs or fades out.
//
// States, advanced once a frame by Update:
//   0 idle
//   1 opening     every part fades or slides in                 -> 2
//   2 running     a fade-out request starts the screen fade     -> 5
//   3 closing     every part leaves; the header band settles    -> 4
//   4 closed
//   5 fading out  the screen fade runs                          -> 6
//   6 faded out
// Opening resets every part first, so any state may be opened again.
//
// The four titles over the list (the ranking's category and character
// filter, the replay board's sort and character filter) are switchers of
// the board logic; the screen reaches them through NetBoardSwitcher. A
// switcher that is not attached counts as settled and draws nothing; an
// attached one must outlive the screen or be detached first.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/res/caption.h"
#include "online/res/list_row_layout.h"
#include "online/rows/list_row.h"
#include "online/ui/net_float_cursors.h"
#include "online/screens/boards/board_windows.h"

enum NetBoardKind : int32_t {
    kNetBoardRanking = 0,
    kNetBoardReplay = 1,
};

enum NetBoardScreenState : int32_t {
    kNetBoardScreenIdle = 0,
    kNetBoardScreenOpening = 1,
    kNetBoardScreenRunning = 2,
    kNetBoardScreenClosing = 3,
    kNetBoardScreenClosed = 4,
    kNetBoardScreenFading = 5,
    kNetBoardScreenFaded = 6,
};

// The caption's messages: the ranking's two guides (and their alternates),
// the replay board's guide (and its alternate).
constexpr int32_t kNetBoardGuideRanking = 36, kNetBoardGuideRankingAlt = 39;
constexpr int32_t kNetBoardGuideRankingWins = 35, kNetBoardGuideRankingWinsAlt = 38;
constexpr int32_t kNetBoardGuideReplay = 37, kNetBoardGuideReplayAlt = 40;
constexpr int32_t kNetBoardCaptionLayer = 113;
constexpr int32_t kNetBoardRankingCategories = 7;

// One title over the list as the board logic runs it. Titles showing a sort
// or category are settled in state 2 (open) or 6 (closed); character
// filters in 2 or 7.
class NetBoardSwitcher {
public:
    virtual ~NetBoardSwitcher() = default;
    virtual void Open(int32_t value) = 0;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void Reset() = 0;
    // The title slides to `value`, out to the side `direction` names.
    virtual void RequestChange(int32_t value, bool direction) = 0;
    virtual void RequestClose() = 0;
    virtual int32_t State() const = 0;
    virtual int32_t Value() const = 0;
    virtual int32_t Alpha() const = 0;
    virtual int32_t SlideOffset() const = 0;
    // The window with the L1/R1 hints; null for a title without one.
    virtual const NetSharedPatternWindow* KeyGuide() const = 0;
};

struct NetBoardSwitchers {
    NetBoardSwitcher* rankingCategory = nullptr;
    NetBoardSwitcher* rankingChara = nullptr;
    NetBoardSwitcher* replaySort = nullptr;
    NetBoardSwitcher* replayChara = nullptr;
};

// The rule under the column headers: the fading separator bar.
using NetBoardHeaderRule = NetFadeBar;

class NetBoardListScreen {
public:
    NetBoardListScreen();
    ~NetBoardListScreen();
    NetBoardListScreen(const NetBoardListScreen&) = delete;
    NetBoardListScreen& operator=(const NetBoardListScreen&) = delete;

    // Kind 0, state 0, no request; the rows, caption, titles, cursor, dots
    // and rule back to their start.
    void Reset();
    // The board of `kind` (0 ranking, anything else the replay board) with
    // its first title on `first` (the ranking's category or the replay
    // board's sort), its character filter on `second` and the cursor on
    // `row`; state 1.
    void Open(int32_t kind, int32_t first, int32_t second, int32_t row);
    // Every part asked to leave; state 3.
    void Close();
    void Update();
    void Draw();

    void SetCursorRow(int32_t row);
    // Ranking: the category title slides to `value` and page dot `value`
    // lights; replay board: the sort title slides.
    void RequestCategory(int32_t value, bool direction);
    void RequestCharacter(int32_t id, bool direction);
    void RequestFadeOut() { fadeOutRequest = true; }

    // 9 rows a page on the replay board, 8 on the ranking.
    int32_t RowsPerPage() const;
    // The row width of a ranking category's page (0 outside 0-6).
    static int32_t RowWidthOfCategory(int32_t category);
    void DrawCursorRowShade(int32_t row) const { visual.DrawRowShade(row); }
    // The scroll bar right of the list: first row shown, rows in all.
    void DrawScrollBar(int32_t firstRow, int32_t rowCount) const;
    void DrawCursor() { cursor.Draw(); }
    // The caption closed at once (at most 1,024 steps).
    void FinishCaption();

    void SetSwitchers(const NetBoardSwitchers& attached) { switchers = attached; }
    NetBoardSwitcher* CategorySwitcher() const;
    NetBoardSwitcher* CharaSwitcher() const;
    bool CategorySettled() const;
    bool CharaSettled() const;
    bool PageDotsSettled() const;

    int32_t boardKind = kNetBoardRanking;
    int32_t state = kNetBoardScreenIdle;
    bool fadeOutRequest = false;
    int32_t cursorRow = 0;
    bool cursorMoved = false;
    NetListRow rows;
    NetLayoutCursor columnCursor;
    CNetworkListMenuVisual visual;
    NetCaption caption;
    NetBoardSwitchers switchers;
    NetRankingCursor cursor;
    NetPageDots pageDots;
    NetBoardHeaderRule headerRule;

private:
    void OpenHeader() const;
    // The updates of the opening and closing states.
    void UpdateParts();
    bool PartsSettled() const;
    void DrawTitles();
    void DrawCharaName();
};

// Ranking text 96 for id 27, rank-match text 41 for id 28, the fighter's
// display name for any other id, nothing for -1.
const char* NetBoard_CharaFilterName(int32_t id);
