// The window look of the player-match menus' scrolling setting lists and of
// the sliding list: the owner keeps rows, cursor and pages and asks the panel
// to draw one row at a time (label, value with an optional icon, page count,
// left and right arrows, the row's cursor), the scroll bar and the caption.
// The panel owns the row cursors of window rows 1-10 ("match_cursor") and the
// top row's ("start_cursor"), built over the online menu pattern when it
// opens, and its open and close states.
//
// Rows stand 40 pixels apart: labels at x 410, y 40 row + 135 (115 for row
// 0), values centred on x offset + 990 between arrows at + 870 and + 1110.
// A dim panel draws at half alpha.
//
// States: 0 idle, 1 opening, 2 shown, 3 closing (set by the owner), 4 closed.
#pragma once
#include <array>
#include <cstdint>

#include "online/res/caption.h"
#include "online/ui/net_row_cursors.h"
#include "online/ui/pos_movers.h"

constexpr int32_t kNetListPanelRows = 11;
constexpr int32_t kNetListPanelRowPitch = 40;
constexpr uint32_t kNetListPanelYellow = 0xFFE800u;
constexpr uint32_t kNetListPanelCyan = 0x64FFFFu;
constexpr uint32_t kNetListPanelGrey = 0x606060u;
constexpr uint32_t kNetListPanelArrowGrey = 0x646464u;

struct NetListPanelRow {
    int32_t xOffset = 0;
    int32_t alpha = 255;
    int32_t row = 0;
    int32_t pageIndex = 0;
    int32_t pageCount = 0;
    const char* label = nullptr;
    const char* value = nullptr;
    // 1, 3 yellow; 2, 5 light cyan; 4 grey; others white.
    int32_t colourKind = 0;
    bool cursorOn = false;
    int32_t arrowKind = 0;  // 0 none, 1 both grey, 2 right white, 3 both white, 4 left white
    int32_t iconKind = 0;   // 2-5 icon sprites 0-3, 6-11 sprites 4-9, 12-14 arrow icons of rows 1-3
    int32_t textKind = 0;
    bool literalValue = false;  // the value is drawn as typed (no tags, no replace words)
};

class NetListPanel {
public:
    NetListPanel();
    ~NetListPanel();
    NetListPanel(const NetListPanel&) = delete;
    NetListPanel& operator=(const NetListPanel&) = delete;

    void ReleaseCursors();
    void Reset();
    void Close() {
        ReleaseCursors();
        Reset();
    }
    // At (440, 90) with the cursors built and the caption shown (boxed,
    // style 3); opening.
    void Open(int32_t openKind, int32_t openPageCount, int32_t openLayer, float openShare, int32_t openCaptionId,
              bool openHasMoreRows);
    void Update();
    void FinishOpen();
    void FinishClose();
    void ShowCaption(int32_t messageId);
    void DrawCaption() { caption.Draw(); }
    void SetActive(bool active) { dim = !active; }
    int32_t CursorLayer() const { return layer + 2; }

    void DrawRow(const NetListPanelRow& r);
    void DrawCursor(int32_t row, bool on);
    void DrawScrollBar(int32_t alpha, int32_t first, int32_t visible, int32_t total);
    // A row colour for the selection: RGB of the kind with the alpha (half
    // when dim).
    uint32_t RowColour(int32_t alpha, int32_t colourKind, bool isSelected) const;
    int32_t ColourAlpha(int32_t alpha) const { return dim ? alpha * 127 / 255 : alpha; }
    // The texts' edge while a row draws: half the alpha, dim or not.
    static uint32_t EdgeColour(int32_t alpha) { return uint32_t(alpha / 2) << 24; }

    int32_t state = 0;
    int32_t kind = 0;
    bool dim = true;
    int32_t x = 0, y = 0;
    int32_t pageCount = 0;
    int32_t layer = 0;
    float share = 0.0f;
    CNetworkMenuCommonMover slide;
    bool hasMoreRows = false;
    NetCaption caption;
    int32_t captionId = 0;
    // Row cursors of window rows 1-10 (slot 0 is built but never drawn: row
    // 0 takes the top cursor).
    std::array<NetOnOffCursor, kNetListPanelRows> rowCursors;
    NetOnOffCursor topCursor;

private:
    void StepCursors();
    void DrawLabel(int32_t row, const char* label, int32_t colourKind, int32_t colourAlpha);
    void DrawArrows(int32_t arrowKind, int32_t leftX, int32_t rightX, int32_t row, int32_t colourAlpha);
    void DrawValue(const NetListPanelRow& r, uint32_t colour);
    void DrawValueIcon(int32_t alpha, int32_t atX, int32_t row, int32_t iconKind);
    void DrawPageCount(const NetListPanelRow& r, uint32_t colour);
};
