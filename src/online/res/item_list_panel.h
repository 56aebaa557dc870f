// The window behind the online menus' paged setting lists. The owner keeps
// the rows and the cursor; the panel fades itself in and out, keeps the row
// cursor on the current row, shows a sliding caption and draws rows 40
// pixels apart: a label, an optional value with an optional icon between
// left and right arrows, or a page count. Rows are drawn only while the
// panel is steady, so they appear at once when a fade ends.
//
// Horizontal places are counted from the panel's left edge L = x - W / 2,
// W its width (NetMenu_PanelWidth by the settings' language).
#pragma once
#include <cstdint>

#include "online/res/caption.h"
#include "scene/scene_menu_cursor.h"

enum NetItemListPanelFade : int32_t {
    kNetPanelFadingIn = 0,
    kNetPanelFadingOut = 1,
    kNetPanelSteady = 2,
};

// The panel's row cursor.
constexpr int32_t kNetItemPanelCursorType = 2;
// The caption's layer.
constexpr int32_t kNetItemPanelCaptionLayer = 700;
constexpr int32_t kNetItemPanelRowPitch = 40;
constexpr uint32_t kNetItemPanelArrowGrey = 0xFF646464u;

// The text colours of a colour kind: 0 white, 2 light yellow, 3 grey, any
// other light cyan (the rows themselves use RowColour below).
uint32_t NetItemListPanel_RowColour(int32_t colourKind);
// The page-count rows' arrow places, shared by every panel: the left and
// right arrows' x offsets; both y offsets back to 0.
void NetItemListPanel_SetArrowOffsets(int32_t leftDx, int32_t rightDx);

// One row as the owner asks for it.
struct NetItemPanelRow {
    int32_t row = 0;
    int32_t pageIndex = 0;
    int32_t pageCount = 0;
    const char* label = nullptr;
    const char* value = nullptr;
    int32_t colourKind = 0;
    bool drawCursor = false;
    int32_t arrowKind = 0;  // 0 none, 1 both grey, 2 right white, 3 both white, 4 left white
    int32_t iconKind = 0;   // 0, 1 none; 2-11 icon sprites 0-9; 12-14 arrow icons of rows 1-3
    int32_t textKind = 0;   // NetFont_DrawByKind's kind
};

struct NetItemListPanel {
    NetItemListPanel();
    ~NetItemListPanel();
    NetItemListPanel(const NetItemListPanel&) = delete;
    NetItemListPanel& operator=(const NetItemListPanel&) = delete;

    // Fields to their start values, the caption reset, the fade steady and
    // the cursor of type 2.
    void Reset();
    void Close();
    // Opens faded out: kind 1 moves right (16 pixels with the flag, 28
    // without) and is always wide; other kinds are wide with the flag. The
    // caption slides in with the caption id.
    void Open(int32_t kind, int32_t x, int32_t y, int32_t value, int32_t layer, float ratio, int32_t captionId,
              bool flag);
    // Opening until steady with the caption up; closing until steady with
    // the caption closed.
    void Update();
    void StartClose();
    void SetCaption(int32_t messageId);
    void ShowCaptionAgain();
    void HideCaption();
    void DrawCaption();
    void SetCursorRow(int32_t row) { cursorRow = row; }
    void SetCursorRows(int32_t row) { previousRow = cursorRow = row; }

    struct Place {
        int32_t x, y, layer;
    };
    Place CursorPosition(int32_t row) const;
    void UpdateCursor();
    void DrawCursorAnimations();

    int32_t Width() const;
    int32_t Left() const { return x - Width() / 2; }
    int32_t Alpha255() const { return int32_t(alpha * 255.0f); }
    bool Steady() const { return fade == kNetPanelSteady; }

    void DrawRow(const NetItemPanelRow& r);
    // The scroll bar at the panel's right for `visible` of `total` rows from
    // `first`.
    void DrawScrollBar(int32_t first, int32_t visible, int32_t total);

    // Single cells at y + 40 x row + 62 on layer + 3 in the colour.
    void DrawText(int32_t cellX, int32_t row, const char* text, uint32_t colour);
    void DrawNumber(int32_t cellX, int32_t row, int32_t number, uint32_t colour);
    void DrawNumberPlusOne(int32_t cellX, int32_t row, int32_t number, uint32_t colour);
    void DrawWord26(int32_t cellX, int32_t row, uint32_t colour);
    void DrawValueText(int32_t cellX, int32_t row, int32_t textKind, const char* text, uint32_t colour);
    // The icon of an icon kind at y + 40 x row + 57; nothing for other kinds.
    void DrawValueIcon(int32_t cellX, int32_t row, int32_t iconKind);

    int32_t state = 0;
    int32_t kind = 0;
    int32_t x = 0;
    int32_t y = 0;
    bool flag = false;
    int32_t offsetA = 0;
    int32_t offsetB = 0;
    int32_t value = 0;
    int32_t layer = 0;
    float ratio = 0.0f;
    SceneMenuCursor cursor;
    int32_t previousRow = 0;
    int32_t cursorRow = 0;
    bool wide = false;
    NetCaption caption;
    int32_t captionId = 0;
    int32_t fade = kNetPanelSteady;
    float alpha = 0.0f;

private:
    void StepFade();
    int32_t TextY(int32_t row) const;
    int32_t ArrowY(int32_t row) const;
    void DrawArrows(int32_t arrowKind, int32_t leftX, int32_t leftY, int32_t rightX, int32_t rightY) const;
    void DrawValue(const NetItemPanelRow& r, uint32_t colour);
    void DrawPageCount(const NetItemPanelRow& r, uint32_t colour);
};
