// One row of the ranking or replay board, drawn cell by cell from left to
// right. A board begins a row for its page (or the versus layout), draws the
// cells in order and moves on to the next row; each cell first steps the
// cursor to its own column, then draws in it.
//
// A ranking row: the rank, a gap, the name area (the character's picture,
// the player's platform mark and id, the player's card), a gap, the page's
// value cells. A versus row: side A's name area and picture, the "vs",
// side B's picture and name area, the date.
//
// Texts of the cells use the list number font at 18 pixels in the list
// colour on layer 109 and put colour, scale and font back after, so cells
// may come in any order. Rows of page kinds outside 0-6 draw nothing.
#pragma once
#include <array>
#include <cstdint>

#include "online/rows/chara_image.h"
#include "online/rows/list_geometry.h"

class CNetworkListMenuVisual;
struct NetPlayerRef;

// The cursor the cells advance.
struct NetLayoutCursor {
    int32_t x = 0, y = 0, width = 0, height = 0;

    // x moves past the current column, which takes the new width.
    void StepColumn(int32_t newWidth) {
        x += width;
        width = newWidth;
    }
    int32_t Left() const { return x + (width < 0 ? width : 0); }
    int32_t Right() const { return x + (width > 0 ? width : 0); }
    int32_t Centre() const { return x + width / 2; }
};

// The card slots of the rows: 17 + row for side 0, 68 + row for side 1,
// 119 for the own row; slots above 287 have no card.
constexpr int32_t kNetRowCardSide0 = 17;
constexpr int32_t kNetRowCardSide1 = 68;
constexpr int32_t kNetOwnRowCard = 119;
constexpr int32_t kNetRowPictures = 15;
constexpr int32_t kNetOwnRowPicture = 14;
constexpr int32_t kNetBoardRows = 9;
int32_t NetListRow_CardSlot(int32_t row, int32_t side);

// The ranking board's current page kind (0-6 the ranking pages).
extern int32_t g_NetRankingPageKind;

class NetListRow {
public:
    NetListRow() = default;
    ~NetListRow() = default;
    NetListRow(const NetListRow&) = delete;
    NetListRow& operator=(const NetListRow&) = delete;

    // Released and cleared, the board's cursor and plate kept, the seven
    // ranking pages laid out.
    void SetUp(CNetworkListMenuVisual* visual, NetLayoutCursor* cursor);
    // Every picture released (the own row's too: a global board keeping it
    // would let it go at exit, after the textures are gone), alpha 255,
    // cursor and plate let go.
    void Release();

    // The cursor at the layout's left x with the row index kept; false (the
    // row draws nothing) for a page kind outside 0-6 or without a cursor.
    bool BeginPage(int32_t pageKind, int32_t row);
    bool BeginVersus(int32_t row);
    // An empty column of the page's gap (30 on pages 1 and 2, else 100).
    void AdvanceGap();

    // The page's header at y 128: rank, name and value captions.
    void DrawPageHeader(int32_t pageKind);
    void DrawVersusHeader();

    // Cells.
    void DrawNumberCell(int32_t rank);
    void DrawPictureCell(int32_t side, int32_t chara, const NetMemberSlotParam& colour, int32_t yOffset);
    void DrawPictureCellStep(int32_t side, int32_t chara, const NetMemberSlotParam& colour);
    // player may be null (no mark, no id, the card of account 0).
    void DrawNameCell(int32_t side, int32_t chara, const NetMemberSlotParam& colour, bool mirror,
                      const NetPlayerRef* player, bool withPicture, bool fit);
    void DrawCountCell(uint32_t value);
    void DrawSmallNumberCell(uint32_t value);
    void DrawScoreCell(uint32_t value);
    void DrawDifferenceCell(int32_t a, int32_t b);
    void DrawRecordCell(uint32_t total, uint32_t part);
    void DrawTimeCell(int32_t frames);
    void DrawBigNumberCell(int64_t value);
    void DrawDigitsCell(int32_t value);
    void DrawDateCell(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute);
    void DrawCaptionCellStep();
    // The winner mark of the online icon sheet over the picture drawn last;
    // nothing without the sheet.
    void DrawIconCell();

    int32_t Row() const { return row_; }
    int32_t alpha = 255;
    CNetworkMenuRankingLayout layout;

private:
    // The row's text line (639 for the own row).
    int32_t TextY() const;
    NetCharaImage& Picture(int32_t side);
    // Opens the column and draws a number text in the list style, aligned
    // by `align` in it.
    void NumberCell(int32_t width, const char* text, int32_t align, bool grouping);

    int32_t row_ = 0;
    int32_t gap_ = kNetWideGap;
    bool versus_ = false;
    int32_t lastPictureCentre_ = 0;
    NetLayoutCursor* cursor_ = nullptr;
    std::array<std::array<NetCharaImage, kNetRowPictures>, 2> pictures_;
};

// The rank and name of a ranking row without a row object, at the current
// page's columns: the rank right-aligned in its column (none below 0), the
// name text after the gap, at 18 pixels on layer 109.
void NetList_DrawRankAndNameCells(int32_t row, int32_t rank, const char* name);
