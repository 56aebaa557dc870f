// The online player boards' layout items: a board is a vertical stack of
// items centred on the screen, some items holding a few cells side by side,
// all advancing one NetLayoutCursor. A stack item makes a line step (y moves
// past the previous item, which hands its height on) and draws at the new
// y; a cell makes a column step and draws in its column. Which items a
// board stacks, and in which order, is the board's.
//
// A board's width w comes from the width value a it passes: (a / 4) x 3 +
// 50. Items and cells called with a negative layer advance the cursor all
// the same and draw nothing, so a board measures its height with the same
// calls it draws with.
//
// Also the fixed places the boards read, and the character-pair panel's
// position tables. Game thread only.
#pragma once
#include <cstdint>

#include "online/rows/list_row.h"

class DxDrawList;
class NetActivityPanel;
class NetCharaImage;
class NetPlayerList32;
class NetPlayerRow;
struct NetMemberSlotParam;

// --- geometry ---

constexpr int32_t NetBoard_HalfWidthBase(int32_t a) { return (a / 4) * 3; }
constexpr int32_t NetBoard_Width(int32_t a) { return NetBoard_HalfWidthBase(a) + 50; }
constexpr int32_t NetBoard_Left(int32_t a) { return 640 - NetBoard_HalfWidthBase(a) / 2; }
constexpr int32_t NetBoard_CaptionLeft(int32_t a) { return 670 - NetBoard_Width(a) / 2; }
constexpr int32_t NetBoard_SecondCaptionLeft(int32_t a) { return 730 - NetBoard_Width(a) / 2; }
constexpr int32_t NetBoard_ValueColumn(int32_t a) { return a + 130; }
constexpr int32_t NetBoard_ValueColumnWide(int32_t a) { return a + 140; }
constexpr int32_t NetBoard_InnerRight(int32_t a) { return a - 20; }
constexpr int32_t NetBoard_RightColumn(int32_t a) { return a / 2 + 565; }

// The fixed columns and sizes the boards place what they draw by.
constexpr int32_t kNetBoardColumns[] = {100, 170, 350, 390, 500, 520, 625, 640, 690, 795, 890, 965};
constexpr int32_t kNetBoardCentreX = 640;
constexpr int32_t kNetBoardSizes[] = {5, 15, 32, 128};

// --- stack items ---

constexpr int32_t kNetStackSeparatorHeight = 8;
constexpr int32_t kNetStackCaptionHeight = 18;
constexpr int32_t kNetStackCaptionAnchor = 670;
constexpr int32_t kNetStackSecondCaptionAnchor = 730;
constexpr uint32_t kNetStackCountMost = 999999;

// The icon sheet's 256 x 8 strip stretched to the board's width, white;
// nothing while the sheet is not loaded.
void NetStack_Separator(NetLayoutCursor& cursor, int32_t width, int32_t layer);
// A caption in the small yellow look, left at anchor - w / 2 (the anchors
// 670 and 730 of the boards).
void NetStack_Caption(NetLayoutCursor& cursor, int32_t width, int32_t anchor, const char* text, int32_t layer);
// A caption in the small yellow look centred on x 640.
void NetStack_CentredCaption(NetLayoutCursor& cursor, const char* text, int32_t layer);
// A count (999999 at most, digits grouped) in the small style centred on x
// 640.
void NetStack_CentredCount(NetLayoutCursor& cursor, uint32_t count, int32_t layer);
// An empty line of the height (the boards use 10, 12, 15 and 32).
void NetStack_Space(NetLayoutCursor& cursor, int32_t height);

constexpr int32_t kNetStackActivityX = 340;
constexpr int32_t kNetStackActivityHeight = 430;
constexpr int32_t kNetStackRowsX = 270;
constexpr int32_t kNetStackChooserHeight = 48;

// The battle activity sheet's window at x 340 with the scroll bar and the
// jump buttons' glyphs beside it, which stand by barY (the page's y).
void NetStack_ActivitySheet(NetLayoutCursor& cursor, NetActivityPanel& sheet, int32_t barY, int32_t layer);
// A character list's window at x 270, as high as the list shows its rows
// (the list's own visible height: 0 for a list never set up).
void NetStack_PlayerRows(NetLayoutCursor& cursor, NetPlayerList32& rows, int32_t layer);
// The fighter chooser's line centred on x 640: choice `chosen` of its list,
// or the list's empty text.
void NetStack_ChooserLine(NetLayoutCursor& cursor, NetPlayerRow& chooser, int32_t chosen, int32_t layer);
// The name lists' caption and count heading, lined up with name rows
// centred on x 640.
void NetStack_CaptionCountLine(NetLayoutCursor& cursor, int32_t layer);

// --- cells of a line ---

constexpr int32_t kNetCellGap = 10;
constexpr int32_t kNetCellCharaName = 250;
constexpr int32_t kNetCellPicture = 48;
constexpr int32_t kNetCellWideCaption = 308;

// The board's own draw list the cells' texts and pictures go to (null: the
// default list).
struct NetBoardCells {
    NetLayoutCursor& cursor;
    DxDrawList* list = nullptr;
};

void NetCell_Gap(NetBoardCells& cells);
// A count (small style, digits grouped) in a column as wide as the count
// sample, centred under the caption that heads the column: on the column's
// left edge + half the caption's width, at the line's middle.
void NetCell_CountUnder(NetBoardCells& cells, const char* caption, uint32_t count, int32_t layer);
// The character's name in the small style at the column's left edge, 9
// pixels above the line's middle.
void NetCell_CharaName(NetBoardCells& cells, int32_t chara, int32_t layer);
// The picture loaded for the character and colour setting, 24 pixels above
// the line's middle, white.
void NetCell_Picture(NetBoardCells& cells, NetCharaImage& picture, int32_t chara, const NetMemberSlotParam& setting,
                     int32_t layer);
// A caption in the small yellow look at the column's left edge, in a column
// as wide as the count sample or 308 wide.
void NetCell_Caption(NetBoardCells& cells, const char* text, int32_t layer);
void NetCell_WideCaption(NetBoardCells& cells, const char* text, int32_t layer);

// --- the character-pair panel's places ---

constexpr int32_t kNetPairPlaces = 11;
// The panels' places, from the right end of the screen to the left. Entry
// i of the x or y table, or of the table read from its end
// (entry 10 - i); 0 outside 0-10.
int32_t NetCharaPairPanel_X(int32_t i);
int32_t NetCharaPairPanel_Y(int32_t i);
int32_t NetCharaPairPanel_XFromEnd(int32_t i);
int32_t NetCharaPairPanel_YFromEnd(int32_t i);
