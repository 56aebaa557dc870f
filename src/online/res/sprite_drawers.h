// The online screens' small drawers: icons, arrows, page dots, status and
// connection-level marks, list bars, room chips and icons, stage pictures,
// panel halves and tabs, each cut from one sheet of the online resource
// record and queued into the 2D draw list with the scale-to-screen flag, in
// 1280 x 720 reference pixels. What each one fixes is its sheet, its
// rectangle, its placement, its colour and its layer.
//
// A drawer whose sheet is not loaded draws nothing, but for the level bar,
// the status glyph, the tab panel, the frame cell and its twin, the plain
// small icon and the NetSprite_* drawers (whose sheet is the caller's):
// those queue their piece all the same, untextured. The sample game ships
// every sheet, so a player never sees one.
//
// Colours are ARGB (-1 opaque white); an alpha argument draws white with
// that alpha. Numbers that come from other players (room icons, stage
// numbers, status and level values) outside their ranges draw nothing.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"
#include "scene/net_sprite_rects.h"

// The untinted colour every drawer queues its pieces in.
constexpr uint32_t kNetSheetWhite = 0xFFFFFFFFu;

class DxDrawList;

// --- the sheets' cells, which the sample sheets are painted to ---

// Icon sheet ("new/network_icon00").
constexpr int32_t kNetIconSpriteFirst = 179;
constexpr int32_t kNetIconSprites = 12;
constexpr int32_t kNetArrowEntries[3] = {54, 53, 55};  // rows 1, 2, 3
constexpr int32_t kNetPageDotOn = 139, kNetPageDotOff = 140;
constexpr int32_t kNetPageDotTopOn = 141, kNetPageDotTopOff = 142;
constexpr NetSpriteRect kNetFrameCell{0, 176, 92, 80};
constexpr NetSpriteRect kNetSmallIconCells[4] = {{128, 96, 32, 32}, {192, 96, 32, 32}, {160, 96, 32, 32}, {224, 96, 32, 32}};
constexpr NetSpriteRect kNetTabCells[3] = {{0, 128, 48, 32}, {128, 128, 48, 32}, {80, 128, 48, 24}};
constexpr NetSpriteRect kNetLineCell{0, 160, 256, 8};
// Status icons: the first set's columns 0-5 along the top row, the second
// set's six cells below the frame cell's right.
constexpr int32_t kNetStatusColumns = 6;
constexpr NetSpriteRect NetStatus_FirstSetCell(int32_t column) { return {32 * column, 0, 32, 32}; }
constexpr NetSpriteRect kNetStatusSecondSet[6] = {{128, 176, 32, 32}, {160, 176, 32, 32}, {96, 208, 32, 32},
                                                  {128, 208, 32, 32}, {160, 208, 32, 32}, {96, 176, 32, 32}};
// Level sheet ("new/network_icon_fpslevel_steam"): six 16 x 32 cells, four in
// the first row and two in the second.
constexpr int32_t kNetLevelCells = 6;
constexpr NetSpriteRect NetLevel_Cell(int32_t c) {
    return c < 4 ? NetSpriteRect{16 * c, 0, 16, 32} : NetSpriteRect{16 * c - 64, 32, 16, 32};
}
// List sheet ("new/network_list00").
constexpr int32_t kNetListBarEntries[8] = {103, 104, 105, 106, 107, 109, 108, 110};
constexpr int32_t kNetListBarWideFirst = 111;
constexpr int32_t kNetListBarWideKinds = 3;
// Room chip sheets ("room_chip/room00-02"): three 128 x 64 tiles down the
// left, three column pieces 128 high.
constexpr int32_t kNetRoomTileRows = 3;
constexpr NetSpriteRect NetRoomChip_TileCell(int32_t row) { return {0, 64 * row, 128, 64}; }
constexpr NetSpriteRect kNetRoomColumnCells[3] = {{224, 0, 32, 128}, {160, 0, 64, 128}, {128, 0, 32, 128}};
// Room icon sheet ("new/room_icon00"): 26 icons of 80 x 80, 6 a row.
constexpr int32_t kNetRoomIcons = 26;
constexpr int32_t kNetRoomIconSize = 80;
constexpr NetSpriteRect NetRoomIcon_Cell(int32_t icon) {
    return {kNetRoomIconSize * (icon % 6), kNetRoomIconSize * (icon / 6), kNetRoomIconSize, kNetRoomIconSize};
}
// Stage sheet ("network_stage_sam00"): stages 0-31 as 512 x 64 cells, 16 a
// column; stage 90 shows cell 31.
constexpr int32_t kNetStageCells = 32;
constexpr int32_t kNetStageOfLastCell = 90;
constexpr NetSpriteRect NetStage_Cell(int32_t cell) { return {512 * (cell / 16), 64 * (cell % 16), 512, 64}; }
// Panel sheet ("new/network_icon02") entries, tab sheet ("new/network_icon03")
// cells.
constexpr int32_t kNetPanelLeftEntry = 126, kNetPanelPairEntry = 130;
constexpr NetSpriteRect NetTabPanel_Cell(int32_t which) { return {0, 64 * which, 128, 64}; }
// Old icon sheet ("network_icon00"): a member's picture frame, its mark and
// a thin line.
constexpr NetSpriteRect kNetMemberFrameCell{464, 0, 48, 48};
constexpr NetSpriteRect kNetMemberMarkCell{416, 48, 48, 48};
constexpr NetSpriteRect kNetThinLineCell{0, 504, 224, 8};

// --- index helpers ---

// The icon for 0-25, else -1.
int32_t NetRoomIcon_Check(int32_t icon);
// The chip sheet of a chip kind: kinds 2 and 3 their sheet (1, 2), any other
// kind sheet 0.
int32_t NetRoomChip_SheetOfKind(int32_t kind);
// The cell of a stage number: below 0 cell 0, 0-31 the same, 90 cell 31,
// anything else -1 (no cell on the sheet; numbers come in other players'
// room settings).
int32_t NetStage_CellOf(int32_t stage);
// The status drawer's maps: a status 1-5 is glyph 0-4, 6 is 6, -1 is 7 (no
// icon), anything else 5; a level 1-5 is bar 0-4, 6 is 6, anything else 5.
int32_t NetStatus_GlyphOf(int32_t status);
int32_t NetStatus_LevelOf(int32_t level);

// --- drawers with the caller's sheet and a NetSpriteRect entry ---

void NetSprite_Draw(DxTexHandle sheet, int32_t x, int32_t y, int32_t entry, int32_t layer);
void NetSprite_DrawTinted(DxTexHandle sheet, int32_t x, int32_t y, int32_t entry, uint32_t colour, int32_t layer);
// The whole entry stretched to width, its own height.
void NetSprite_DrawWide(DxTexHandle sheet, int32_t x, int32_t y, int32_t width, int32_t entry, uint32_t colour,
                        int32_t layer);
void NetSprite_DrawStretched(DxTexHandle sheet, int32_t x, int32_t y, int32_t w, int32_t h, int32_t entry,
                             uint32_t colour, int32_t layer);
// The entry without its top 16 rows at (x, y + 104), white, layer 21.
void NetSprite_DrawLowerPart(DxTexHandle sheet, int32_t x, int32_t y, int32_t entry);

// --- icon sheet ---

// Icon sprite n (0-11) at its size, queued twice at the same place.
void NetMenu_DrawIconSprite(int32_t x, int32_t y, int32_t n, uint32_t colour, int32_t layer);
// Rows 1-3: entries 54, 53, 55.
void NetMenu_DrawArrowIcon(int32_t x, int32_t y, int32_t row, uint32_t colour, int32_t layer);
void NetMenu_DrawArrowIconWhite(int32_t x, int32_t y, int32_t row, int32_t layer);
// Kind 2 entry 53, kind 3 entry 55, any other entry 54; white, layer 110.
void NetMenu_DrawArrowIconByKind(int32_t x, int32_t y, int32_t kind);
// Centred on (x, 120), layer 103.
void NetMenu_DrawPageDot(int32_t x, bool on, uint32_t colour);
// The 92 x 80 frame cell centred on (x, y); the twin in white at x 594.
void NetMenu_DrawFrameCell(int32_t x, int32_t y, uint32_t colour, int32_t layer);
void NetMenu_DrawFrameCellFixed(int32_t y, int32_t layer);
// The small icons: (128, 96) in the colour; (192, 96) white; (160, 96)
// white on layer 103, answering its width 32; (224, 96) in the colour from
// x - 16.
void NetMenu_DrawSmallIcon(int32_t x, int32_t y, uint32_t colour, int32_t layer);
void NetMenu_DrawSmallIconWhite(int32_t x, int32_t y, int32_t layer);
int32_t NetMenu_DrawSmallIconMark(int32_t x, int32_t y);
void NetMenu_DrawSmallIconCentred(int32_t x, int32_t y, uint32_t colour, int32_t layer);
// The tabs, centred on x (from x - 24): 48 x 32 in the colour, 48 x 32
// white, 48 x 24 in the colour.
void NetMenu_DrawTab(int32_t x, int32_t y, uint32_t colour, int32_t layer);
void NetMenu_DrawTabWhite(int32_t x, int32_t y, int32_t layer);
void NetMenu_DrawTabShort(int32_t x, int32_t y, uint32_t colour, int32_t layer);

// --- status and connection level ---

// Level 0-4 cells 1-5, level 5 cell 0, anything else nothing; x + 16.
int32_t NetMenu_DrawLevelBar(int32_t x, int32_t y, int32_t level, uint32_t colour, int32_t layer);
// Index 0-5 (6 and 7 nothing) of style 0 (columns 1-5 and 0 of the top
// row) or style 1 (the second set); x + 32.
int32_t NetMenu_DrawStatusGlyph(int32_t x, int32_t y, int32_t index, int32_t style, uint32_t colour, int32_t layer);
// With `shifted` x moves 6 pixels right; the level bar at x - 16 and the
// glyph at x by the maps above; x + 32.
int32_t NetMenu_DrawStatusIcon(int32_t x, int32_t y, int32_t status, int32_t style, uint32_t colour, int32_t layer,
                               int32_t level, bool shifted);

// --- list sheet ---

// Kinds 0-7 (5 and 6 take entries 109 and 108), layer 300.
void NetMenu_DrawListBar(int32_t x, int32_t y, int32_t kind, uint32_t colour);
// Kinds 0-2 of the second column.
void NetMenu_DrawListBarWide(int32_t x, int32_t y, int32_t kind, uint32_t colour, int32_t layer);

// --- room chips, room icons, stage pictures, the table, profile pictures ---

// A column of part 0, 1 or 2: its lower piece (from 16 rows down) at
// (x, y + 104), then the whole piece at (x, y), white, layer 21.
void NetRoomChip_DrawColumn(int32_t x, int32_t y, int32_t kind, int32_t part);
// Tile row 0-2 at (x, y), white, layer 20.
void NetRoomChip_DrawTile(int32_t x, int32_t y, int32_t kind, int32_t row);
// Centred on (x, y).
void NetMenu_DrawRoomIcon(int32_t x, int32_t y, int32_t icon, uint32_t colour, int32_t layer);
// Centred on x (from x - 256) with its top at y.
void NetMenu_DrawStageSample(int32_t x, int32_t y, int32_t stage, uint32_t colour, int32_t layer);
// The whole picture at its size, white, layer 51.
void NetMenu_DrawTable(int32_t x, int32_t y);
// Character 0-31's picture at (192, 129) from its row 1, white; nothing for
// any other number or a picture not loaded.
void NetMenu_DrawProfileChara(int32_t chara, int32_t layer);
// Character illustration 0-63 the same way; nothing for any other number or
// an illustration not loaded.
void NetMenu_DrawCharaIllust(int32_t index, int32_t layer);

// --- panel and tab sheets ---

// Entry 126 (128 lit) ending at x; entry 127 (129 lit) from x.
void NetMenu_DrawPanelLeft(int32_t x, int32_t y, bool lit, uint32_t colour, int32_t layer);
void NetMenu_DrawPanelRight(int32_t x, int32_t y, bool lit, uint32_t colour, int32_t layer);
// Entries 130 and 131 (132 and 133 lit) at (744, 440) and (984, 440), white.
void NetMenu_DrawPanelPairLeft(bool lit, int32_t layer);
void NetMenu_DrawPanelPairRight(bool lit, int32_t layer);
// Tab 0 or 1 at (x, y), white; any other nothing.
void NetMenu_DrawTabPanel(int32_t x, int32_t y, int32_t which, int32_t layer);

// --- old icon sheet and window sheet ---

// The member frame on layer 560 and its mark on layer 561, white.
void NetMenu_DrawMemberFrame(int32_t x, int32_t y);
void NetMenu_DrawMemberFrameMark(int32_t x, int32_t y);
// The thin line stretched to 502 x 8, then once more at 224 x 8, layer 102.
void NetMenu_DrawThinLine(int32_t x, int32_t y, uint32_t colour);
// The window sheet's page dot centred on (x, 162).
void NetMenu_DrawPageDotTop(int32_t x, bool on, uint32_t colour, int32_t layer);
