/*
 * Turns a small request, such as an icon number, a status or a lit flag, into one or two textured
 * rectangles on the 2D draw list. A drawer checks or maps its number to a cell, takes its sheet
 * from the shared record g_NetMenuRes, from SysSheetTexture or from the caller, works out the top
 * left corner and hands it all to Cut, the one place that calls the draw list. The record is only
 * read and nothing is kept between calls, so no drawer depends on another having run before it.
 */
#include "online/res/sprite_drawers.h"

#include <iterator>

#include "gfx/draw_list.h"
#include "online/res/resource_record.h"
#include "scene/sys_window.h"

namespace {
constexpr int32_t kLowerPartSkip = 16;
constexpr int32_t kLowerPartDrop = 104;
constexpr int32_t kChipColumnLayer = 21;
constexpr int32_t kChipTileLayer = 20;
constexpr int32_t kTableLayer = 51;
constexpr int32_t kSmallIconLayer = 103;
constexpr int32_t kPageDotLayer = 103;
constexpr int32_t kPageDotY = 120;
constexpr int32_t kPageDotTopY = 162;
constexpr int32_t kArrowByKindLayer = 110;
constexpr int32_t kListBarLayer = 300;
constexpr int32_t kThinLineLayer = 102;
constexpr int32_t kThinLineWidth = 502;
constexpr int32_t kMemberFrameLayer = 560;
constexpr int32_t kMemberMarkLayer = 561;
// The cell's left edge, not its centre: 594 plus half of the 92 wide cell is 640, the middle of
// the 1280 reference width.
constexpr int32_t kFrameCellFixedX = 594;
// Half of 48, the width that all three cells of kNetTabCells share; a tab cell of another width
// would no longer be centred by it.
constexpr int32_t kTabHalf = 24;
constexpr int32_t kStatusShift = 6;
// The level bar stands its whole width left of the status glyph: the
// sample glyphs fill their cell from its left, so a bar reaching into the
// cell would cover the ball.
constexpr int32_t kLevelBarLead = 16;
constexpr int32_t kProfileX = 192, kProfileY = 129;
constexpr int32_t kPanelPairLeftX = 744, kPanelPairRightX = 984, kPanelPairY = 440;
constexpr int32_t kTabPanels = 2;

// A cell at (x, y) stretched to w x h. Nothing while the sheet is not
// loaded: the draw list would fill the cell's place with a white square.
void Cut(DxTexHandle sheet, int32_t x, int32_t y, int32_t w, int32_t h, const NetSpriteRect& c, uint32_t colour,
         int32_t layer) {
    // Every drawer ends here, so this one test covers them all. The w and h given are the size on
    // screen, while c.w and c.h are the size cut from the sheet; they differ only for the
    // stretched drawers.
    if (sheet) DrawList_AddTexRect(nullptr, sheet, x, y, w, h, c.u, c.v, c.w, c.h, colour, 0, layer, 1);
}
// A cell at its own size.
void Cut(DxTexHandle sheet, int32_t x, int32_t y, const NetSpriteRect& c, uint32_t colour, int32_t layer) {
    Cut(sheet, x, y, c.w, c.h, c, colour, layer);
}

// The handle is read from the record at each call, so a sheet that is loaded again later is picked
// up without anything to refresh here.
DxTexHandle IconSheet() { return g_NetMenuRes.texIconSheet[0]; }
DxTexHandle PanelSheet() { return g_NetMenuRes.texIconSheet[2]; }
DxTexHandle TabSheet() { return g_NetMenuRes.texIconSheet[3]; }

// The lower part of a cell: from 16 rows down, 104 pixels below y.
NetSpriteRect LowerPart(const NetSpriteRect& c) { return {c.u, c.v + kLowerPartSkip, c.w, c.h - kLowerPartSkip}; }
}  // namespace

int32_t NetRoomIcon_Check(int32_t icon) { return icon >= 0 && icon < kNetRoomIcons ? icon : -1; }

// The answer is always 0, 1 or 2 whatever the kind, which is why the room chip drawers index
// texRoomChip with it unchecked.
int32_t NetRoomChip_SheetOfKind(int32_t kind) { return kind == 2 || kind == 3 ? kind - 1 : 0; }

// The answer never exceeds 31, so the caller has only the negative case to test: stage 31 and
// stage 90 both give cell 31, stage 32 gives -1, and stage -5 gives cell 0.
int32_t NetStage_CellOf(int32_t stage) {
    if (stage < 0) return 0;
    if (stage < kNetStageCells) return stage;
    return stage == kNetStageOfLastCell ? kNetStageCells - 1 : -1;
}

// Glyphs 6 and 7 lie past the six columns, so NetMenu_DrawStatusGlyph draws nothing for status 6
// or -1. Status 0 or 9 falls to glyph 5, which is a real picture.
int32_t NetStatus_GlyphOf(int32_t status) {
    if (status >= 1 && status <= 5) return status - 1;
    if (status == 6) return 6;
    return status == -1 ? 7 : 5;
}

// Unlike a status, a level of -1 has no case of its own: it becomes 5, which NetMenu_DrawLevelBar
// shows as the empty bar. Only level 6 leaves the bar out.
int32_t NetStatus_LevelOf(int32_t level) {
    if (level >= 1 && level <= 5) return level - 1;
    return level == 6 ? 6 : 5;
}

// The entry is only a rectangle and says nothing about its texture, so the caller must pass the
// sheet that the entry was laid out for. Neither is checked against the other here.
void NetSprite_Draw(DxTexHandle sheet, int32_t x, int32_t y, int32_t entry, int32_t layer) {
    Cut(sheet, x, y, NetSpriteRect_Get(entry), kNetSheetWhite, layer);
}

void NetSprite_DrawTinted(DxTexHandle sheet, int32_t x, int32_t y, int32_t entry, uint32_t colour, int32_t layer) {
    Cut(sheet, x, y, NetSpriteRect_Get(entry), colour, layer);
}

void NetSprite_DrawWide(DxTexHandle sheet, int32_t x, int32_t y, int32_t width, int32_t entry, uint32_t colour,
                        int32_t layer) {
    const NetSpriteRect c = NetSpriteRect_Get(entry);
    Cut(sheet, x, y, width, c.h, c, colour, layer);
}

void NetSprite_DrawStretched(DxTexHandle sheet, int32_t x, int32_t y, int32_t w, int32_t h, int32_t entry,
                             uint32_t colour, int32_t layer) {
    Cut(sheet, x, y, w, h, NetSpriteRect_Get(entry), colour, layer);
}

// The 16 rows cut off the top make the cell shorter, not stretched: a 128 high entry leaves 112
// rows, which cover y + 104 to y + 215.
void NetSprite_DrawLowerPart(DxTexHandle sheet, int32_t x, int32_t y, int32_t entry) {
    Cut(sheet, x, y + kLowerPartDrop, LowerPart(NetSpriteRect_Get(entry)), kNetSheetWhite, kChipColumnLayer);
}

void NetMenu_DrawIconSprite(int32_t x, int32_t y, int32_t n, uint32_t colour, int32_t layer) {
    // Tested before the offset is added, because 179 + n for a larger n would pick a rectangle
    // that belongs to something else.
    if (n < 0 || n >= kNetIconSprites) return;
    const NetSpriteRect c = NetSpriteRect_Get(kNetIconSpriteFirst + n);
    // Queued twice, which doubles the alpha of a faded icon.
    Cut(IconSheet(), x, y, c, colour, layer);
    Cut(IconSheet(), x, y, c, colour, layer);
}

void NetMenu_DrawArrowIcon(int32_t x, int32_t y, int32_t row, uint32_t colour, int32_t layer) {
    if (row < 1 || row > 3) return;
    Cut(IconSheet(), x, y, NetSpriteRect_Get(kNetArrowEntries[row - 1]), colour, layer);
}

void NetMenu_DrawArrowIconWhite(int32_t x, int32_t y, int32_t row, int32_t layer) {
    NetMenu_DrawArrowIcon(x, y, row, kNetSheetWhite, layer);
}

void NetMenu_DrawArrowIconByKind(int32_t x, int32_t y, int32_t kind) {
    // Any kind without an arrow of its own becomes row 1, so the range test in
    // NetMenu_DrawArrowIcon never rejects a call from here.
    const int32_t row = kind == 2 || kind == 3 ? kind : 1;
    NetMenu_DrawArrowIcon(x, y, row, kNetSheetWhite, kArrowByKindLayer);
}

void NetMenu_DrawPageDot(int32_t x, bool on, uint32_t colour) {
    const NetSpriteRect c = NetSpriteRect_Get(on ? kNetPageDotOn : kNetPageDotOff);
    // Half the cell is taken off on both axes, so the on and off dots keep the same centre even if
    // their entries differ in size.
    Cut(IconSheet(), x - c.w / 2, kPageDotY - c.h / 2, c, colour, kPageDotLayer);
}

void NetMenu_DrawFrameCell(int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    const NetSpriteRect& c = kNetFrameCell;
    Cut(IconSheet(), x - c.w / 2, y - c.h / 2, c, colour, layer);
}

void NetMenu_DrawFrameCellFixed(int32_t y, int32_t layer) {
    const NetSpriteRect& c = kNetFrameCell;
    Cut(IconSheet(), kFrameCellFixedX, y - c.h / 2, c, kNetSheetWhite, layer);
}

void NetMenu_DrawSmallIcon(int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    Cut(IconSheet(), x, y, kNetSmallIconCells[0], colour, layer);
}

void NetMenu_DrawSmallIconWhite(int32_t x, int32_t y, int32_t layer) {
    Cut(IconSheet(), x, y, kNetSmallIconCells[1], kNetSheetWhite, layer);
}

int32_t NetMenu_DrawSmallIconMark(int32_t x, int32_t y) {
    Cut(IconSheet(), x, y, kNetSmallIconCells[2], kNetSheetWhite, kSmallIconLayer);
    return kNetSmallIconCells[2].w;
}

void NetMenu_DrawSmallIconCentred(int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    const NetSpriteRect& c = kNetSmallIconCells[3];
    Cut(IconSheet(), x - c.w / 2, y, c, colour, layer);
}

void NetMenu_DrawTab(int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    Cut(IconSheet(), x - kTabHalf, y, kNetTabCells[0], colour, layer);
}

void NetMenu_DrawTabWhite(int32_t x, int32_t y, int32_t layer) {
    Cut(IconSheet(), x - kTabHalf, y, kNetTabCells[1], kNetSheetWhite, layer);
}

void NetMenu_DrawTabShort(int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    Cut(IconSheet(), x - kTabHalf, y, kNetTabCells[2], colour, layer);
}

// The return value is the x where the bar ends, and it is the same when no bar is drawn, so
// whatever a caller places next does not move with the level.
int32_t NetMenu_DrawLevelBar(int32_t x, int32_t y, int32_t level, uint32_t colour, int32_t layer) {
    // Levels 0-4 show the filled bars, 5 the empty one.
    const int32_t cell = level >= 0 && level <= 4 ? level + 1 : level == 5 ? 0 : -1;
    if (cell >= 0) Cut(g_NetMenuRes.texFpsLevel, x, y, NetLevel_Cell(cell), colour, layer);
    return x + 16;
}

int32_t NetMenu_DrawStatusGlyph(int32_t x, int32_t y, int32_t index, int32_t style, uint32_t colour, int32_t layer) {
    if (index >= 0 && index < kNetStatusColumns) {
        // Style 0 is turned by one column: index 0 takes column 1 at u 32, and index 5 wraps round
        // to column 0. Style 1 is already in index order. Any style other than 1 counts as style
        // 0.
        const NetSpriteRect c =
            style == 1 ? kNetStatusSecondSet[index] : NetStatus_FirstSetCell((index + 1) % kNetStatusColumns);
        Cut(IconSheet(), x, y, c, colour, layer);
    }
    return x + 32;
}

int32_t NetMenu_DrawStatusIcon(int32_t x, int32_t y, int32_t status, int32_t style, uint32_t colour, int32_t layer,
                               int32_t level, bool shifted) {
    // The shift comes first so that bar, glyph and returned x all move together. With x 100 and
    // shifted set, x becomes 106, the bar covers 90 to 105, the glyph 106 to 137, and 138 is
    // returned.
    if (shifted) x += kStatusShift;
    NetMenu_DrawLevelBar(x - kLevelBarLead, y, NetStatus_LevelOf(level), colour, layer);
    return NetMenu_DrawStatusGlyph(x, y, NetStatus_GlyphOf(status), style, colour, layer);
}

void NetMenu_DrawListBar(int32_t x, int32_t y, int32_t kind, uint32_t colour) {
    // The bound comes from the table itself, so a bar added to kNetListBarEntries is accepted
    // without a change here.
    if (kind < 0 || kind >= int32_t(std::size(kNetListBarEntries))) return;
    Cut(g_NetMenuRes.texListSheet, x, y, NetSpriteRect_Get(kNetListBarEntries[kind]), colour, kListBarLayer);
}

void NetMenu_DrawListBarWide(int32_t x, int32_t y, int32_t kind, uint32_t colour, int32_t layer) {
    if (kind < 0 || kind >= kNetListBarWideKinds) return;
    Cut(g_NetMenuRes.texListSheet, x, y, NetSpriteRect_Get(kNetListBarWideFirst + kind), colour, layer);
}

void NetRoomChip_DrawColumn(int32_t x, int32_t y, int32_t kind, int32_t part) {
    const DxTexHandle sheet = g_NetMenuRes.texRoomChip[size_t(NetRoomChip_SheetOfKind(kind))];
    // The part is checked before it indexes the table, and an unloaded sheet ends the call before
    // either piece is worked out.
    if (!sheet || part < 0 || part >= int32_t(std::size(kNetRoomColumnCells))) return;
    const NetSpriteRect& c = kNetRoomColumnCells[part];
    // Both pieces share a layer and overlap from y + 104 to y + 127, so keep the lower piece
    // queued first. Together they make a column 216 pixels high out of a 128 high cell.
    Cut(sheet, x, y + kLowerPartDrop, LowerPart(c), kNetSheetWhite, kChipColumnLayer);
    Cut(sheet, x, y, c, kNetSheetWhite, kChipColumnLayer);
}

void NetRoomChip_DrawTile(int32_t x, int32_t y, int32_t kind, int32_t row) {
    if (row < 0 || row >= kNetRoomTileRows) return;
    Cut(g_NetMenuRes.texRoomChip[size_t(NetRoomChip_SheetOfKind(kind))], x, y, NetRoomChip_TileCell(row),
              kNetSheetWhite, kChipTileLayer);
}

void NetMenu_DrawRoomIcon(int32_t x, int32_t y, int32_t icon, uint32_t colour, int32_t layer) {
    // Icon 25, the last one, gives column 1 of row 4, the cell at (80, 320). Beyond that the
    // arithmetic would still yield a cell, but one with no icon in it.
    if (NetRoomIcon_Check(icon) < 0) return;
    const NetSpriteRect c = NetRoomIcon_Cell(icon);
    Cut(g_NetMenuRes.texRoomIcon, x - c.w / 2, y - c.h / 2, c, colour, layer);
}

void NetMenu_DrawStageSample(int32_t x, int32_t y, int32_t stage, uint32_t colour, int32_t layer) {
    const int32_t cell = NetStage_CellOf(stage);
    if (cell < 0) return;
    const NetSpriteRect c = NetStage_Cell(cell);
    // Only x is centred. Stage 17 gives cell 17, cut from (512, 64) in the second column.
    Cut(g_NetMenuRes.texStageSample, x - c.w / 2, y, c, colour, layer);
}

void NetMenu_DrawTable(int32_t x, int32_t y) {
    const DxTexHandle sheet = g_NetMenuRes.texTable;
    // The size is taken from the texture, so a table picture of other dimensions is drawn whole
    // with no constant to change.
    const NetSpriteRect whole{0, 0, DxTex_GetWidth(sheet), DxTex_GetHeight(sheet)};
    Cut(sheet, x, y, whole, kNetSheetWhite, kTableLayer);
}

namespace {

// A character picture whole at the profile place, cut from its second row.
void DrawCharaPicture(DxTexHandle picture, int32_t layer) {
    if (!picture) return;
    const int32_t w = DxTex_GetWidth(picture), h = DxTex_GetHeight(picture);
    Cut(picture, kProfileX, kProfileY, {0, 1, w, h}, kNetSheetWhite, layer);
}

}  // namespace

void NetMenu_DrawProfileChara(int32_t chara, int32_t layer) {
    // The number can come from a downloaded record: only the 32 pictures
    // there are.
    if (chara < 0 || chara >= kNetProfileCharas) return;
    const NetProfileChara& picture = g_NetMenuRes.profileChara[size_t(chara)];
    // Two conditions must hold: the record's loaded flag here, and a nonzero handle in
    // DrawCharaPicture.
    if (picture.loaded) DrawCharaPicture(picture.texture, layer);
}

// Illustrations carry no loaded flag in this path; the handle alone decides whether one is drawn.
void NetMenu_DrawCharaIllust(int32_t index, int32_t layer) {
    if (index < 0 || index >= kNetCharaIllusts) return;
    DrawCharaPicture(g_NetMenuRes.texCharaIllust[size_t(index)], layer);
}

void NetMenu_DrawPanelLeft(int32_t x, int32_t y, bool lit, uint32_t colour, int32_t layer) {
    // The four entries run left, right, lit left, lit right, so being lit adds 2 and the right
    // half adds 1. Taking off the width makes x the seam: the same x passed to
    // NetMenu_DrawPanelRight joins the two halves.
    const NetSpriteRect c = NetSpriteRect_Get(kNetPanelLeftEntry + (lit ? 2 : 0));
    Cut(PanelSheet(), x - c.w, y, c, colour, layer);
}

void NetMenu_DrawPanelRight(int32_t x, int32_t y, bool lit, uint32_t colour, int32_t layer) {
    Cut(PanelSheet(), x, y, NetSpriteRect_Get(kNetPanelLeftEntry + 1 + (lit ? 2 : 0)), colour, layer);
}

void NetMenu_DrawPanelPairLeft(bool lit, int32_t layer) {
    // The pair uses the same order of four as the single panels, starting at kNetPanelPairEntry.
    Cut(PanelSheet(), kPanelPairLeftX, kPanelPairY, NetSpriteRect_Get(kNetPanelPairEntry + (lit ? 2 : 0)),
              kNetSheetWhite, layer);
}

void NetMenu_DrawPanelPairRight(bool lit, int32_t layer) {
    Cut(PanelSheet(), kPanelPairRightX, kPanelPairY, NetSpriteRect_Get(kNetPanelPairEntry + 1 + (lit ? 2 : 0)),
              kNetSheetWhite, layer);
}

void NetMenu_DrawTabPanel(int32_t x, int32_t y, int32_t which, int32_t layer) {
    if (which < 0 || which >= kTabPanels) return;
    Cut(TabSheet(), x, y, NetTabPanel_Cell(which), kNetSheetWhite, layer);
}

void NetMenu_DrawMemberFrame(int32_t x, int32_t y) {
    Cut(g_NetMenuRes.texNetworkIcon, x, y, kNetMemberFrameCell, kNetSheetWhite, kMemberFrameLayer);
}

void NetMenu_DrawMemberFrameMark(int32_t x, int32_t y) {
    Cut(g_NetMenuRes.texNetworkIcon, x, y, kNetMemberMarkCell, kNetSheetWhite, kMemberMarkLayer);
}

void NetMenu_DrawThinLine(int32_t x, int32_t y, uint32_t colour) {
    const DxTexHandle sheet = g_NetMenuRes.texNetworkIcon;
    if (!sheet) return;
    const NetSpriteRect& c = kNetThinLineCell;
    // Both strips start at x, so the first 224 pixels are covered twice, and a translucent colour
    // comes out stronger there than along the rest of the 502.
    Cut(sheet, x, y, kThinLineWidth, c.h, c, colour, kThinLineLayer);
    Cut(sheet, x, y, c, colour, kThinLineLayer);
}

void NetMenu_DrawPageDotTop(int32_t x, bool on, uint32_t colour, int32_t layer) {
    const NetSpriteRect c = NetSpriteRect_Get(on ? kNetPageDotTopOn : kNetPageDotTopOff);
    // This dot is cut from the window sheet, not from the online record, so whether it shows does
    // not depend on g_NetMenuRes being loaded.
    Cut(SysSheetTexture(), x - c.w / 2, kPageDotTopY - c.h / 2, c, colour, layer);
}
