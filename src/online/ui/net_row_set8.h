// The eight-row menu of the online screens: eight row cursors 40 pixels
// apart whose third row opens two sub-rows. Choosing the third row opens the
// header's sub-menu band and slides in two bars beside it; a pointer glides
// between the sub-rows, and the third row greys while a sub-row is chosen.
// The owner keeps one selected flag per row, which the menu writes.
//
// The owner builds it once the cursor pattern data is loaded, sets it up
// when the menu opens, selects once a frame, draws it and releases it when
// the menu closes. Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "gfx/dx_texture.h"
#include "online/ui/net_row_cursors.h"
#include "online/ui/pos_movers.h"

constexpr int32_t kNetRowSetRows = 8;
constexpr int32_t kNetRowSetSubRow = 2;

enum NetSubRowBarState : int32_t {
    kNetBarOff = 0,
    kNetBarHidden = 1,
    kNetBarSliding = 2,
    kNetBarShown = 3,
    kNetBarLeaving = 4,
};

// A sliding bar beside a sub-row: it slides 50 pixels out and fades in when
// shown, and back when no longer.
class NetSubRowBar {
public:
    // "CursorBg" over the pattern (the old one let go first); hidden.
    void Build(CPaniData* pattern);
    void Update();
    void Close();
    // Bar `kind` (0 or 1) of a menu at y: its band and its strip of the
    // online list sheet.
    void Draw(int32_t menuY, int32_t kind, int32_t layer, DxTexHandle listSheet);
    void Release();

    int32_t state = kNetBarOff;
    bool show = false;
    CPosMover slide, alpha;

private:
    CPaniData_AnimeManager set_;
    bool built_ = false;
};

class NetRowSet8 {
public:
    using SelectedFlags = std::array<bool, kNetRowSetRows>;

    // The rows, the pointer and the bars over the cursor pattern data.
    void Build(CPaniData* pattern);
    // Rows at (x, y + 40 i) on layer 202; the pointer at the sub-row.
    void Setup(int32_t atX, int32_t atY, int32_t firstSubRow, SelectedFlags* flags);
    // Chooses a row (-1 none) and steps the rows.
    void SelectRow(int32_t row);
    // The row, then the sub-row (-1 none), and steps the bars and pointer.
    void Select(int32_t row, int32_t sub);
    void SelectSubRow(int32_t sub);
    // The pointer straight to the first sub-row.
    void SnapPointer();
    void Draw(DxTexHandle listSheet);
    void Clear();

    std::array<NetPhaseCursor, kNetRowSetRows> rows;
    std::array<NetSubRowBar, 2> bars;
    NetPhaseCursor pointer;
    CPosMover pointerY;
    SelectedFlags* selected = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t layer = 0;
    int32_t current = -1;
    int32_t subRow = -1;
    bool subActive = false;

private:
    int32_t SubRowY(int32_t sub) const { return y + 80 + 40 * sub; }
    void SetEntry(int32_t row, bool on);

    CPaniData* pattern_ = nullptr;
};
