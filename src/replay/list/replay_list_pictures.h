// The replay list's pictures and where each one sits on its sheet. The
// list's loader decodes the four sheets; the game thread makes them
// textures once the loader has ended (talvorin-replay-art paints them to
// this layout).
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

struct ReplayListCell {
    int32_t x, y, w, h;
};

// The icon sheet: the lock, the win mark and the rule under the column
// headers. The online screens cut further pieces from the same sheet (their
// member frames and a thin line, in its right and bottom parts).
constexpr const char* kRepListIconSheet = "grpdat/Network/network_icon00";
constexpr ReplayListCell kRepListLockCell{128, 96, 32, 32};
constexpr ReplayListCell kRepListWinCell{80, 128, 48, 24};
constexpr ReplayListCell kRepListRuleCell{0, 160, 256, 8};
constexpr int32_t kRepListIconSheetSize = 512;

// The character pictures: one cell per character number (column) and
// colour (row); a colour past the last row takes the row of its remainder.
constexpr const char* kRepListFaceSheet = "grpdat/Network/network_chaicon01";
constexpr int32_t kRepListFaceSize = 48;
constexpr int32_t kRepListFaceColumns = 8;
constexpr int32_t kRepListFaceRows = 4;

// The backdrop: the header band across the top and the plate behind the
// filter name.
constexpr const char* kRepListBackSheet = "grpdat/Network/network00";
constexpr ReplayListCell kRepListHeaderCell{0, 0, 1024, 96};
constexpr ReplayListCell kRepListFilterCell{0, 96, 320, 64};
constexpr int32_t kRepListBackSheetW = 1024, kRepListBackSheetH = 160;

// The cursor: the bar over the chosen row and the plate under every row.
constexpr const char* kRepListCursorSheet = "grpdat/Network/network01";
constexpr ReplayListCell kRepListCursorCell{0, 0, 1024, 64};
constexpr ReplayListCell kRepListRowPlateCell{0, 64, 1024, 64};
constexpr int32_t kRepListCursorSheetW = 1024, kRepListCursorSheetH = 128;

// A character's picture on the face sheet, as a list row or the replay's
// information window shows it: loaded for a slot's character number and
// colour setting, drawn from the sheet the list loaded. A number the sheet
// has no column for shows nothing.
class ReplayCharaPicture {
public:
    void Load(uint32_t chara, uint32_t colour);
    void Free() { column_ = -1; }
    bool Loaded() const { return column_ >= 0; }
    // Its top-left at (x, y), size pixels square, tinted by argb.
    void Draw(DxTexHandle sheet, int32_t x, int32_t y, uint32_t argb, int32_t layer,
              int32_t size = kRepListFaceSize) const;

private:
    int32_t column_ = -1;
    int32_t row_ = 0;
};
