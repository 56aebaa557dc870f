// Where the rows of the online scrolling lists stand (ranking and replay
// boards, room search results, the list menu): one row-layout record whose
// two sizes combine into the row pitch, the row centre and top every list
// cell drawer reads, and the shaded bar behind the cursor row.
#pragma once
#include <cstdint>

// How the layout's two sizes combine into the pitch.
enum NetListLayoutMode : int32_t {
    kNetListLayoutAdd = 0,
    kNetListLayoutSubtract = 1,
    kNetListLayoutMultiply = 2,
    kNetListLayoutDivide = 3,
};

struct NetListLayout {
    int32_t firstSize;
    int32_t mode;
    int32_t secondSize;
};

// The record the lists are laid out by: rows 60 pixels apart. It is a
// constant, so the divide mode can never meet a second size of 0.
constexpr NetListLayout kNetListLayout{60, kNetListLayoutAdd, 0};
static_assert(kNetListLayout.mode != kNetListLayoutDivide || kNetListLayout.secondSize != 0,
              "the list layout divides by its second size");

// Centre of row 0 for every mode; the shade bar's offset from the next row.
constexpr int32_t kNetListRowCentre0 = 192;

// First and second size by the mode: 0 sum, 1 difference, 2 product, 3
// quotient (truncated toward zero); any other mode, and a quotient by 0,
// gives 0.
int32_t NetListLayout_Combine(const NetListLayout& layout);
int32_t NetListLayout_Combine();
// row x pitch + 192 (192 for a mode outside 0-3), and that centre less half
// the pitch: with the record's values 60 x row + 192 and 60 x row + 162.
int32_t NetListLayout_GetRowCentre(int32_t row, const NetListLayout& layout = kNetListLayout);
int32_t NetListLayout_GetRowTop(int32_t row, const NetListLayout& layout = kNetListLayout);

// The highlighted row's plate of an online list: where it stands, how wide,
// its scale and alpha.
class CNetworkListMenuVisual {
public:
    CNetworkListMenuVisual() { ResetFields(); }
    virtual ~CNetworkListMenuVisual() = default;

    // x 640, row width 500, scale 1.05 x 1.05, alpha 255.
    void ResetFields();
    // While the old icon sheet is loaded: the black bar behind the cursor row
    // (225, (row + 1) x pitch + 104, 830 x 56) at 26 % of the visual's
    // alpha, layer 106. Nothing without the sheet, whose menus own the bar.
    void DrawRowShade(int32_t row, const NetListLayout& layout = kNetListLayout) const;

    int32_t x = 0;
    int32_t rowWidth = 0;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    int32_t alpha = 0;
};
