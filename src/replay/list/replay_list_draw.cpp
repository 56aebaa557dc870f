// How the replay list draws: column headers, the filter name between its
// arrows, one row per slot (number, date, the two players and the
// characters they played, the lock and win marks), the cursor and the
// scroll bar, on the 1280 x 720 reference screen.
#include <algorithm>
#include <cstdio>

#include "battle/records/chara_table.h"
#include "boot/global_resources.h"
#include "flow/scene_fade.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "online/ui/net_menu_bg.h"
#include "online/ui/net_network_bg.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_slots.h"
#include "scene/net_platform_icon.h"
#include "scene/net_points_number.h"
#include "scene/sys_text_layout.h"
#include "scene/sys_window.h"
#include "systext/tagged_text.h"

namespace {
constexpr int32_t kRepListLayer = 20;
// Inside the online menus the list stands over their header band, whose
// rules would otherwise cover the tops of the column headings.
constexpr int32_t kRepListEmbeddedLayer = 120;
constexpr int32_t kRepListHeaderLayer = 19;
// Inside the online menus the filter's plate stands over their header band
// (layers 100 and 101).
constexpr int32_t kRepListOverBandLayer = 102;
constexpr int32_t kRepListInfoLayer = 170;
// Inside the online menus the key guide stands on their guide bar at the
// foot of the screen, below the list's eight rows, in the font the online
// captions use (slot 3, slot 0 while it is not loaded).
constexpr int32_t kRepListGuideBarY = 688, kRepListGuideTextY = 692;
constexpr int32_t kRepListGuideLayer = 130, kRepListGuideTextLayer = 133;
constexpr int32_t kRepListGuideFont = 3;
constexpr int32_t kRepListFullScale = 100;
constexpr int32_t kRepListScreenW = 1280;
constexpr int32_t kRepListScreenH = 720;
constexpr int32_t kRepListPlayersX = 545;
constexpr int32_t kRepListFirstRowY = 117;
constexpr int32_t kRepListPictureX[2] = {481, 561};
constexpr int32_t kRepListCursorW = 960, kRepListCursorH = 56;
// The row plates stand centred on the screen like the cursor.
constexpr int32_t kRepListPlateX = (kRepListScreenW - kRepListCursorW) / 2;
constexpr int32_t kRepListTitleX = 80, kRepListTitleY = 22;
// A player's part of a row: its column, 254 wide, stands 50 pixels either
// side of the centre; the platform mark and the text sit inside it, 12
// pixels down the row.
constexpr int32_t kRepListPlayerColumnW = 254;
constexpr int32_t kRepListPlayerGap = 50;
constexpr int32_t kRepListPlayerDrop = 12;
constexpr int32_t kRepListIconX = 20, kRepListIconY = 3;
constexpr int32_t kRepListPlayerTextX = 52;
constexpr int32_t kRepListPointsY = 5;
constexpr uint32_t kRepListWhite = 0xFFFFFFFFu;
constexpr uint32_t kRepListGrey = 0xFF7F7F7Fu;
constexpr uint32_t kRepListBackTop = 0xFF101828u;
constexpr uint32_t kRepListBackBottom = 0xFF04060Au;

enum RepListDrawRow : int32_t {
    kRepDrawEmpty = 2,
    kRepDrawAll = 3,
    kRepDrawLocked = 4,
    kRepDrawVersus = 8,
    kRepDrawDamaged = 13,
    kRepDrawOffline = 19,
    kRepDrawFirstHeader = 23,
    kRepDrawSecondHeader = 24,
    kRepDrawCharaHeader = 25,
    kRepDrawDateHeader = 26,
    kRepDrawNumberHeader = 27,
    kRepDrawFirstPlaceholder = 28,
    kRepDrawSecondPlaceholder = 29,
    kRepDrawLastRow = 30,
    kRepDrawKeyGuide = 31,
};

// A locked row's number and date, and the word between the players: red and
// alpha kept, green and blue dimmed towards amber.
uint32_t Tinted(uint32_t colour) {
    const uint32_t g = (colour >> 8 & 0xFF) * 232 / 255;
    const uint32_t b = (colour & 0xFF) * 96 / 255;
    return (colour & 0xFFFF0000u) | g << 8 | b;
}

bool IsOnlineKind(uint8_t kind) {
    return kind == kReplayKindRanked || kind == kReplayKindCasual || kind == kReplayKindRoom;
}

const char* FilterName(const ReplayListScene& scene, int32_t filter) {
    if (filter == 0) return scene.Text(kRepDrawAll);
    if (filter == 1) return scene.Text(kRepDrawLocked);
    const std::vector<int32_t>& order = g_BtlCharaTable.order;
    if (size_t(filter - 2) >= order.size()) return nullptr;
    return BtlCharaTbl_GetNameShort(order[size_t(filter - 2)]);
}

// A cell of a sheet drawn at (x, y), w x h on the screen.
void DrawCell(DxTexHandle sheet, const ReplayListCell& cell, int32_t x, int32_t y, int32_t w, int32_t h,
              uint32_t colour, int32_t layer) {
    if (sheet) DrawList_AddTexRect(nullptr, sheet, x, y, w, h, cell.x, cell.y, cell.w, cell.h, colour, 0, layer, 0);
}

bool IsAnyOnlineKind(uint8_t kind) { return kind >= kReplayKindRanked && kind <= kReplayKindRoom; }

// A side's player text: the offline label for the first player of an offline
// match, the placeholders for online kinds, else nothing.
const char* PlayerText(const ReplayListScene& scene, const uint8_t* slot, int32_t side) {
    const uint8_t kind = ReplaySlot_Kind(slot);
    if (kind == kReplayKindOffline) return side == 0 ? scene.Text(kRepDrawOffline) : "";
    if (!IsAnyOnlineKind(kind)) return "";
    return scene.Text(side == 0 ? kRepDrawFirstPlaceholder : kRepDrawSecondPlaceholder);
}

// The platform mark shows on the online kinds but the board's, and not on
// casual and room matches while their points show.
bool ShowsPlatform(uint8_t kind, bool showPoints) {
    if (kind == kReplayKindRanked) return true;
    return (kind == kReplayKindCasual || kind == kReplayKindRoom) && !showPoints;
}

// One side's part of a row from its column's left edge: the platform mark,
// then the points (online kinds with the points shown) or the player text.
void DrawPlayer(const ReplayListScene& scene, const uint8_t* slot, int32_t side, int32_t columnX, int32_t y,
                uint32_t colour, int32_t layer) {
    const uint8_t kind = ReplaySlot_Kind(slot);
    const ReplaySlotPlatform platform = ReplaySlot_Platform(slot, side);
    if (ShowsPlatform(kind, scene.showPoints) && platform.icon != kSlotNoPlatformIcon)
        NetMenu_DrawPlatformIconAt(columnX + kRepListIconX, y + kRepListIconY, platform.icon, platform.variant,
                                   colour, layer);
    const int32_t textX = columnX + kRepListPlayerTextX;
    // Points above what a signed number holds come from no game: they show
    // as 0, as any negative points do.
    if (IsAnyOnlineKind(kind) && scene.showPoints)
        return NetMenu_DrawDigitNumber(textX, y + kRepListPointsY, int32_t(ReplaySlot_Points(slot, side)), colour,
                                       layer, true, true);
    SysWin_DrawFont3Text(textX, y + kRepListIconY + (32 - SysWin_Font3LineHeight()) / 2, PlayerText(scene, slot, side),
                         colour, layer, 0);
}
}  // namespace

void ReplayListScene::DrawRow(int32_t viewIndex, int32_t row, int32_t y, int32_t layer) {
    const uint8_t* slot = ReplayList_Slots().Slot(view[size_t(viewIndex)]);
    // Online matches stay grey until the player signs in, which this game
    // cannot do yet.
    const uint32_t colour = IsOnlineKind(ReplaySlot_Kind(slot)) ? kRepListGrey : kRepListWhite;
    const int32_t rowLayer = layer + 2;
    SysWin_DrawFont3Text(kRepListPlayersX, y + 28, Text(kRepDrawVersus), Tinted(colour), rowLayer, 1);
    const uint32_t winner = ReplaySlot_Winner(slot);
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t columnX = side == 0 ? kRepListPlayersX - kRepListPlayerGap - kRepListPlayerColumnW
                                          : kRepListPlayersX + kRepListPlayerGap;
        DrawPlayer(*this, slot, side, columnX, y + kRepListPlayerDrop, colour, rowLayer);
        ReplayCharaPicture& picture = pictures[2 * row + side];
        picture.Load(ReplaySlot_Chara(slot, side), ReplaySlot_Colour(slot, side));
        picture.Draw(sheets[kRepSheetFaces], kRepListPictureX[side], y - 6, kRepListWhite, rowLayer);
        if (showResults && winner == uint32_t(side))
            DrawCell(sheets[kRepSheetIcons], kRepListWinCell, kRepListPictureX[side], y - 12, kRepListWinCell.w,
                     kRepListWinCell.h, kRepListWhite, rowLayer + 1);
    }
    const bool locked = ReplaySlot_IsLocked(slot);
    if (locked)
        DrawCell(sheets[kRepSheetIcons], kRepListLockCell, 165, y + 5, kRepListLockCell.w, kRepListLockCell.h,
                 kRepListWhite, rowLayer);
    const uint32_t mark = locked ? Tinted(colour) : colour;
    char number[16];
    std::snprintf(number, sizeof number, "%03d", viewIndex + 1);
    SysWin_DrawFont3Text(185, y + 21, number, mark, rowLayer, 0);
    SysWin_DrawFont3Text(829, y + 21, ReplaySlot_IsDamaged(slot) ? Text(kRepDrawDamaged) : ReplaySlot_DateText(slot).c_str(), mark, rowLayer, 0);
}

// The cursor bar over the cursor's row and a plate under each row from
// the first shown one to the view's end, fading in with the cursor.
void ReplayListScene::DrawCursor(int32_t layer) {
    if (cursorAnim == 0) return;
    const uint32_t alpha = uint32_t(std::clamp(cursorAlpha.value, 0, 255)) << 24;
    const DxTexHandle sheet = sheets[kRepSheetCursor];
    for (int32_t i = 0; i < kRepListDrawnRows && i < rowsRemaining; ++i)
        DrawCell(sheet, kRepListRowPlateCell, kRepListPlateX,
                 kRepListFirstRowY + kRepListRowHeight * i + (kRepListRowHeight - kRepListCursorH) / 2, kRepListCursorW,
                 kRepListCursorH, alpha | 0xFFFFFFu, layer);
    DrawCell(sheet, kRepListCursorCell, cursorX.value - kRepListCursorW / 2, cursorY.value - kRepListCursorH / 2,
             kRepListCursorW, kRepListCursorH, alpha | 0xFFFFFFu, layer + 1);
}

void ReplayListScene::DrawList(int32_t layer) {
    const int32_t zeroDateWidth = SysWin_MeasureFont3Text("0000/00/00 00:00");
    SysWin_DrawFont3Text(545, 91, Text(kRepDrawCharaHeader), kRepListWhite, layer, 1);
    SysWin_DrawFont3Text(475, 91, Text(kRepDrawFirstHeader), kRepListWhite, layer, 2);
    SysWin_DrawFont3Text(615, 91, Text(kRepDrawSecondHeader), kRepListWhite, layer, 0);
    SysWin_DrawFont3Text(185, 91, Text(kRepDrawNumberHeader), kRepListWhite, layer, 0);
    SysWin_DrawFont3Text(829 + zeroDateWidth / 2, 91, Text(kRepDrawDateHeader), kRepListWhite, layer, 1);
    DrawCell(sheets[kRepSheetIcons], kRepListRuleCell, 160, 109, 960, kRepListRuleCell.h, kRepListWhite, layer);
    const ReplayListPlace& place = g_ReplayListPlace;
    const int32_t filterLayer = embedded ? kRepListOverBandLayer + 1 : layer;
    if (const char* filter = FilterName(*this, place.filter))
        SysWin_DrawFont3Text(1052, 41 - SysWin_Font3LineHeight() / 2, filter, kRepListWhite, filterLayer, 1);
    SysWin_DrawArrowLeft(922, 37, kRepListWhite, filterLayer);
    SysWin_DrawArrowRight(1135, 37, kRepListWhite, filterLayer);
    if (viewCount == 0) {
        if (state == kRepListInput)
            SysWin_DrawFont3Text(640, 360 - SysWin_Font3LineHeight() / 2, Text(kRepDrawEmpty), kRepListWhite, layer, 1);
        return;
    }
    rowsRemaining = viewCount - place.firstRow;
    for (int32_t i = 0; i < kRepListDrawnRows && place.firstRow + i < viewCount; ++i)
        DrawRow(place.firstRow + i, i, kRepListFirstRowY + kRepListRowHeight * i, layer);
    DrawCursor(layer);
    if (viewCount > kRepListRows)
        SysWin_DrawScrollBar(1216, 147, place.firstRow, kRepListRows, viewCount, 0, 420, 255, frames, layer);
}

// The screen behind the list: the online backgrounds (drawn by the online
// menus when the list runs inside them; a dark fall of colour where no load
// built them), the header band with the title sliding
// in, and the plate behind the filter name.
void ReplayListScene::DrawBackdrop() {
    if (!embedded) {
        NetRandomMenuBg_Draw();
        NetNetworkBg_Draw(NetBgView_Instance());
    }
    if (!NetRandomMenuBg_Active() && !NetNetworkBg_Active())
        DrawList_AddColorRect(nullptr, 0, 0, kRepListScreenW, kRepListScreenH, kRepListBackTop, kRepListBackTop,
                              kRepListBackBottom, kRepListBackBottom, kRepListLayer - 10, 0);
    DrawCell(sheets[kRepSheetBack], kRepListHeaderCell, 0, 0, kRepListScreenW, kRepListHeaderCell.h, kRepListWhite,
             kRepListHeaderLayer);
    const ReplayListCell& plate = kRepListFilterCell;
    DrawCell(sheets[kRepSheetBack], plate, 1052 - plate.w / 2, 41 - plate.h / 2, plate.w, plate.h, kRepListWhite,
             embedded ? kRepListOverBandLayer : kRepListHeaderLayer);
}

// The key guide inside the online menus, right-aligned on the guide bar as
// their captions are; a guide too wide for the screen takes the whole bar
// and scrolls.
void ReplayListScene::DrawKeyGuide() const {
    const char* text = Text(kRepDrawKeyGuide);
    if (*text == '\0') return;
    const CBMFont* guideFont = BMFont_Get(kRepListGuideFont);
    const int32_t font = guideFont && guideFont->loaded ? kRepListGuideFont : 0;
    const DxTexHandle glyphs = SysGlyph_GetTexture();
    int32_t left = kRepListScreenW, width = 0;
    const bool fullWidth = SysText_LayoutGuide(&left, kGuideAlignRight, text, frames, &width, kRepListFullScale,
                                               kRepListFullScale, font);
    if (glyphs)
        SysWin_DrawGuideBar(glyphs, fullWidth ? 0 : left, kRepListGuideBarY, fullWidth ? kRepListScreenW : width,
                            kRepListWhite, kRepListGuideLayer);
    SysText_DrawTaggedScaled(left, kRepListGuideTextY, text, glyphs, kRepListWhite, kRepListGuideTextLayer, false,
                             kRepListFullScale, kRepListFullScale, font);
}

void ReplayListScene::Draw() {
    if (state == kRepListDone) return;
    if (state == kRepListStart) return g_NowLoading.Draw();
    if (state != kRepListFinish && *Text(kRepDrawLastRow) != '\0') {
        DrawBackdrop();
        if (listShown && ReplayList_HasSlots()) DrawList(embedded ? kRepListEmbeddedLayer : kRepListLayer);
        if (state == kRepListInfo) info.Draw(kRepListInfoLayer);
        // The header caption: the title rows at the top, sliding in from
        // the right. Inside the online menus their header band names the
        // screen where the caption would stand, and the key guide takes its
        // place at the foot.
        if (embedded) {
            if (captionShown && state == kRepListInput) DrawKeyGuide();
        } else if (captionShown && state != kRepListAskDelete) {
            const int32_t x = kRepListTitleX + captionSlide.value;
            SysWin_DrawFont3Text(x, kRepListTitleY, Text(0), kRepListWhite, kRepListLayer, 0);
            SysWin_DrawFont3Text(x, kRepListTitleY + SysWin_Font3LineHeight() + 4, Text(1), kRepListGrey, kRepListLayer, 0);
        }
        if (dialog.visible) dialog.Draw();
    }
    SceneFade_Draw();
}
