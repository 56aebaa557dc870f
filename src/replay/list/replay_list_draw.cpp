// How the replay list draws: column headers, the filter name between its
// arrows, one row per slot (number, date, the two players and the
// characters they played, the lock and win marks), the cursor and the
// scroll bar, on the 1280 x 720 reference screen.
#include <cstdio>

#include "battle/records/chara_table.h"
#include "flow/scene_fade.h"
#include "gfx/draw_list.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_slots.h"
#include "scene/sys_window.h"

namespace {
constexpr int32_t kRepListLayer = 20;
constexpr int32_t kRepListScreenW = 1280;
constexpr int32_t kRepListScreenH = 720;
constexpr int32_t kRepListPlayersX = 545;
constexpr int32_t kRepListFirstRowY = 117;
constexpr int32_t kRepListDrawnRows = 10;
constexpr uint32_t kRepListWhite = 0xFFFFFFFFu;
constexpr uint32_t kRepListGrey = 0xFF7F7F7Fu;
constexpr uint32_t kRepListBackTop = 0xFF101828u;
constexpr uint32_t kRepListBackBottom = 0xFF04060Au;
constexpr uint32_t kRepListRule = 0xFF8890A8u;
constexpr uint32_t kRepListCursor = 0x60A0C8FFu;
constexpr uint32_t kRepListLock = 0xFFE8C040u;
constexpr uint32_t kRepListWin = 0xFFE8A020u;

enum RepListDrawRow : int32_t {
    kRepDrawEmpty = 2,
    kRepDrawAll = 3,
    kRepDrawLocked = 4,
    kRepDrawVersus = 8,
    kRepDrawOffline = 19,
    kRepDrawFirstHeader = 23,
    kRepDrawSecondHeader = 24,
    kRepDrawCharaHeader = 25,
    kRepDrawDateHeader = 26,
    kRepDrawNumberHeader = 27,
    kRepDrawFirstPlaceholder = 28,
    kRepDrawSecondPlaceholder = 29,
    kRepDrawLastRow = 30,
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

// The lock: a shackle over a body in the left of its 32 x 32 cell at (x, y),
// clear of the row number that starts 20 pixels in.
void DrawLock(int32_t x, int32_t y, int32_t layer) {
    DrawList_AddSolidRect(nullptr, x + 3, y + 4, 12, 3, kRepListLock, layer, 0);
    DrawList_AddSolidRect(nullptr, x + 3, y + 4, 3, 10, kRepListLock, layer, 0);
    DrawList_AddSolidRect(nullptr, x + 12, y + 4, 3, 10, kRepListLock, layer, 0);
    DrawList_AddSolidRect(nullptr, x, y + 13, 18, 14, kRepListLock, layer, 0);
}

// A side's player text: the offline label for the first player of an offline
// match, the placeholders (or points) for online kinds, else nothing.
std::string PlayerText(const ReplayListScene& scene, const uint8_t* slot, int32_t side) {
    const uint8_t kind = ReplaySlot_Kind(slot);
    if (kind == kReplayKindOffline) return side == 0 ? scene.Text(kRepDrawOffline) : "";
    if (kind < kReplayKindRanked || kind > kReplayKindRoom) return "";
    if (scene.showPoints) return std::to_string(ReplaySlot_Points(slot, side));
    return scene.Text(side == 0 ? kRepDrawFirstPlaceholder : kRepDrawSecondPlaceholder);
}
}  // namespace

void ReplayListScene::DrawRow(int32_t viewIndex, int32_t y, int32_t layer) {
    const uint8_t* slot = ReplayList_Slots().Slot(view[size_t(viewIndex)]);
    // Online matches stay grey until the player signs in, which this game
    // cannot do yet.
    const uint32_t colour = IsOnlineKind(ReplaySlot_Kind(slot)) ? kRepListGrey : kRepListWhite;
    const int32_t rowLayer = layer + 2;
    SysWin_DrawFont3Text(kRepListPlayersX, y + 28, Text(kRepDrawVersus), Tinted(colour), rowLayer, 1);
    const uint32_t winner = ReplaySlot_Winner(slot);
    for (int32_t side = 0; side < 2; ++side) {
        // The first player's column ends 50 pixels left of the centre, the
        // second's starts 50 pixels right of it.
        const int32_t columnX = side == 0 ? kRepListPlayersX - 50 - 254 : kRepListPlayersX + 50;
        SysWin_DrawFont3Text(columnX + 52, y + 15, PlayerText(*this, slot, side).c_str(), colour, rowLayer, 0);
        const int32_t chara = int32_t(ReplaySlot_Chara(slot, side));
        // A number from a slot names a character only when the table has it.
        const char* name = BtlCharaTbl_GetNameShort(chara);
        const int32_t pictureX = side == 0 ? 481 : 561;
        if (name) SysWin_DrawFont3Text(columnX + 52, y + 38, name, colour, rowLayer, 0);
        if (showResults && winner == uint32_t(side))
            DrawList_AddSolidRect(nullptr, pictureX, y - 12, 48, 24, kRepListWin, rowLayer + 1, 0);
    }
    const bool locked = ReplaySlot_IsLocked(slot);
    if (locked) DrawLock(165, y + 5, rowLayer);
    const uint32_t mark = locked ? Tinted(colour) : colour;
    char number[16];
    std::snprintf(number, sizeof number, "%03d", viewIndex + 1);
    SysWin_DrawFont3Text(185, y + 21, number, mark, rowLayer, 0);
    SysWin_DrawFont3Text(829, y + 21, ReplaySlot_DateText(slot).c_str(), mark, rowLayer, 0);
}

void ReplayListScene::DrawList(int32_t layer) {
    const int32_t zeroDateWidth = SysWin_MeasureFont3Text("0000/00/00 00:00");
    SysWin_DrawFont3Text(545, 91, Text(kRepDrawCharaHeader), kRepListWhite, layer, 1);
    SysWin_DrawFont3Text(475, 91, Text(kRepDrawFirstHeader), kRepListWhite, layer, 2);
    SysWin_DrawFont3Text(615, 91, Text(kRepDrawSecondHeader), kRepListWhite, layer, 0);
    SysWin_DrawFont3Text(185, 91, Text(kRepDrawNumberHeader), kRepListWhite, layer, 0);
    SysWin_DrawFont3Text(829 + zeroDateWidth / 2, 91, Text(kRepDrawDateHeader), kRepListWhite, layer, 1);
    DrawList_AddSolidRect(nullptr, 160, 112, 960, 2, kRepListRule, layer, 0);
    const ReplayListPlace& place = g_ReplayListPlace;
    if (const char* filter = FilterName(*this, place.filter))
        SysWin_DrawFont3Text(1052, 41 - SysWin_Font3LineHeight() / 2, filter, kRepListWhite, layer, 1);
    SysWin_DrawArrowLeft(922, 37, kRepListWhite, layer);
    SysWin_DrawArrowRight(1135, 37, kRepListWhite, layer);
    if (viewCount == 0) {
        if (state == kRepListInput)
            SysWin_DrawFont3Text(640, 360 - SysWin_Font3LineHeight() / 2, Text(kRepDrawEmpty), kRepListWhite, layer, 1);
        return;
    }
    for (int32_t i = 0; i < kRepListDrawnRows && place.firstRow + i < viewCount; ++i) {
        DrawRow(place.firstRow + i, kRepListFirstRowY + kRepListRowHeight * i, layer);
    }
    DrawList_AddSolidRect(nullptr, 160, cursorY - 28, 960, 56, kRepListCursor, layer + 1, 0);
    if (viewCount > kRepListRows)
        SysWin_DrawScrollBar(1216, 147, place.firstRow, kRepListRows, viewCount, 0, 420, 255, frames, layer);
}

void ReplayListScene::Draw() {
    if (state == kRepListDone) return;
    if (state != kRepListFinish && *Text(kRepDrawLastRow) != '\0') {
        DrawList_AddColorRect(nullptr, 0, 0, kRepListScreenW, kRepListScreenH, kRepListBackTop, kRepListBackTop,
                              kRepListBackBottom, kRepListBackBottom, kRepListLayer - 10, 0);
        SysWin_DrawFont3Text(80, 30, Text(0), kRepListWhite, kRepListLayer, 0);
        SysWin_DrawFont3Text(80, 30 + SysWin_Font3LineHeight() + 4, Text(1), kRepListGrey, kRepListLayer, 0);
        if (listShown) DrawList(kRepListLayer);
        if (dialog.visible) dialog.Draw();
    }
    SceneFade_Draw();
}
