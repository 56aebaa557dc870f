// Drawing of the select screen: a side panel per side with its preview and
// name picture, the grid of portraits with both cursors, and the load's
// dialog.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "battle/hud/player_plate.h"
#include "battle/records/chara_table.h"
#include "charaselect/bg_select.h"
#include "charaselect/chara_select_scene.h"
#include "charaselect/music_select.h"
#include "charaselect/random_picks.h"
#include "charaselect/select_keys.h"
#include "charaselect/select_online_setup.h"
#include "charaselect/select_records.h"
#include "charaselect/select_services.h"
#include "charaselect/select_texts.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "scene/sys_window.h"
#include "shell/hook_call.h"

namespace {
// Stacking goes by these layers, with the background lowest and text highest, so a new element
// needs a layer between its neighbours here.
constexpr int32_t kLayerBack = 700;
constexpr int32_t kLayerPlate = 710;
constexpr int32_t kLayerPicture = 720;
constexpr int32_t kLayerCursor = 740;
constexpr int32_t kLayerText = 750;

// Neighbouring cells start kCell + kCellGap = 116 pixels apart. The grid's top at 540 lies 28
// pixels below the panels, which end at 72 + 440 = 512.
constexpr int32_t kCell = 104;
constexpr int32_t kCellGap = 12;
constexpr int32_t kGridTop = 540;
constexpr int32_t kPanelWidth = 320;
constexpr int32_t kPanelHeight = 440;
constexpr int32_t kPanelTop = 72;
constexpr int32_t kPanelMargin = 48;
// A person's plate under its panel.
constexpr int32_t kSelectPlateTop = kPanelTop + kPanelHeight + 36;
// Fighters stand about 280 pixels tall; the preview fills the panel.
constexpr float kPreviewScale = 1.2f;
// The part of a portrait a grid cell shows: head and shoulders.
constexpr int32_t kFaceX = 32, kFaceY = 0, kFaceSize = 192;
// Both the drawn size and the part read from the name picture, so it is shown unscaled. In a 320
// wide panel it leaves 32 pixels on either side.
constexpr int32_t kNameWidth = 256, kNameHeight = 48;

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Indexed by side. The panel's bar and frame, the 1P/2P label, the grid cursor and the key line
// share the entry, which ties them together for the player.
constexpr uint32_t kSideColours[2] = {0xFFE04848u, 0xFF4888F0u};
constexpr uint32_t kPlateColour = 0xFF202A40u;
constexpr uint32_t kEmptyColour = 0xFF141A28u;

// The last column has no gap after it, so one gap is taken off before centring: 8 columns are 8 *
// 116 - 12 = 916 pixels wide.
int32_t GridLeft() {
    const int32_t columns = g_BtlCharaTable.selectColumns;
    return (kScreenWidth - (columns * (kCell + kCellGap) - kCellGap)) / 2;
}

// Four bars drawn inside the given rectangle, so w and h are the outer size and a thicker frame
// grows inwards.
void Frame(int32_t x, int32_t y, int32_t w, int32_t h, int32_t thickness, uint32_t colour, int32_t layer) {
    DrawList_AddSolidRect(nullptr, x, y, w, thickness, colour, layer, 0);
    DrawList_AddSolidRect(nullptr, x, y + h - thickness, w, thickness, colour, layer, 0);
    DrawList_AddSolidRect(nullptr, x, y, thickness, h, colour, layer, 0);
    DrawList_AddSolidRect(nullptr, x + w - thickness, y, thickness, h, colour, layer, 0);
}

// A side played on another machine (a room battle's) says what its player
// does, not which keys do it.
const char* StateText(const CharaSelSideRecord& record) {
    // Tested before the state, so a CPU side reads as CPU even after it has decided.
    if (record.isCpu) return CharaSelText_Get(kSelTextCpu);
    const CharaSelOnlineSetup& online = g_CharaSelOnlineSetup;
    const bool elsewhere = online.active && record.side != online.localSide;
    switch (record.state) {
    case kSideChoosing: return CharaSelText_Get(elsewhere ? kSelTextChoosingElsewhere : kSelTextChoose);
    case kSideColouring: return CharaSelText_Get(elsewhere ? kSelTextColouringElsewhere : kSelTextColourKeys);
    default: return CharaSelText_Get(kSelTextReady);
    }
}

// A word of the table followed by a value: "colour 2".
std::string Labelled(int32_t row, const std::string& value) { return CharaSelText_Get(row) + (" " + value); }
}  // namespace

void CCharaSelectScene::LoadTextures() {
    // Handles are indexed by character number, so the count is held to both the table and the
    // array. Start releases the old handles before this runs, as they are overwritten here without
    // a check.
    const int32_t count = std::min(int32_t(g_BtlCharaTable.entries.size()), int32_t(std::size(faces_)));
    for (int32_t chara = 0; chara < count; ++chara) {
        const char* name = BtlCharaTbl_GetNameShort(chara);
        if (!name) continue;
        faces_[chara] = DxTex_LoadFromFile(("grpdat/CSel/face/csel_" + std::string(name)).c_str());
        char path[64];
        // The portrait goes by the fighter's short name but the name picture by its number, padded
        // to three digits: fighter 7 gives csel_name007.
        std::snprintf(path, sizeof path, "grpdat/CSel/name/csel_name%03d", chara);
        names_[chara] = DxTex_LoadFromFile(path);
    }
}

void CCharaSelectScene::DrawGrid() {
    const int32_t left = GridLeft();
    for (size_t row = 0; row < g_BtlCharaTable.selectGrid.size(); ++row)
        for (int32_t column = 0; column < g_BtlCharaTable.selectColumns; ++column) {
            const int32_t cell = g_BtlCharaTable.selectGrid[row][size_t(column)];
            const int32_t x = left + column * (kCell + kCellGap), y = kGridTop + int32_t(row) * (kCell + kCellGap);
            // True when the cell can be picked, not when a side has picked it. StepSide accepts a
            // decide press on the same condition, so the two tests have to stay alike.
            const bool chosen = cell == kSelectCellRandom || BtlCharaTbl_IsSelectable(cell);
            DrawList_AddSolidRect(nullptr, x, y, kCell, kCell, chosen ? kPlateColour : kEmptyColour, kLayerPlate, 0);
            // The picture is drawn 96 by 96 from a 192 by 192 part, leaving a 4 pixel rim of
            // plate. A fighter without a loaded portrait keeps the bare plate and can still be
            // picked.
            if (cell == kSelectCellRandom)
                SysWin_DrawFont3Text(x + kCell / 2, y + kCell / 2 - 12, "?", kWhite, kLayerText, 1);
            else if (chosen && cell < int32_t(std::size(faces_)) && faces_[cell])
                DrawList_AddTexRect(nullptr, faces_[cell], x + 4, y + 4, kCell - 8, kCell - 8, kFaceX, kFaceY, kFaceSize,
                                    kFaceSize, kWhite, 0, kLayerPicture, 0);
        }
    // Side 1's cursor sits inside side 0's when both are on one cell.
    for (int32_t side = 0; side < kCharaSelSides; ++side) {
        if (!CharaSelOnline_SideShown(side)) continue;
        const CharaSelSideRecord& record = g_CharaSelSides[side];
        // Side 0's frame covers -4 to 108 around a 104 pixel cell and is 4 thick. With an inset of
        // 6, side 1's covers 2 to 102, so 2 pixels stay free between them.
        const int32_t inset = side == 1 && record.cursorRow == g_CharaSelSides[0].cursorRow &&
                                      record.cursorColumn == g_CharaSelSides[0].cursorColumn
                                  ? 6
                                  : 0;
        const int32_t x = left + record.cursorColumn * (kCell + kCellGap) + inset;
        const int32_t y = kGridTop + record.cursorRow * (kCell + kCellGap) + inset;
        Frame(x - 4, y - 4, kCell + 8 - 2 * inset, kCell + 8 - 2 * inset, 4, kSideColours[side], kLayerCursor);
    }
}

void CCharaSelectScene::DrawSide(int32_t side) {
    if (!CharaSelOnline_SideShown(side)) return;
    const CharaSelSideRecord& record = g_CharaSelSides[side];
    // Side 1's panel keeps the same margin from the right edge as side 0's from the left.
    const int32_t x = side == 0 ? kPanelMargin : kScreenWidth - kPanelMargin - kPanelWidth;
    DrawList_AddSolidRect(nullptr, x, kPanelTop, kPanelWidth, kPanelHeight, kPlateColour, kLayerPlate, 0);
    DrawList_AddSolidRect(nullptr, x, kPanelTop, kPanelWidth, 8, kSideColours[side], kLayerPicture, 0);
    if (record.state == kSideDecided) Frame(x, kPanelTop, kPanelWidth, kPanelHeight, 4, kSideColours[side], kLayerCursor);
    previews_[side].Draw(x + kPanelWidth / 2, kPanelTop + 360, kPreviewScale, side == 1);

    // The name follows the fighter the preview reports rather than record.chara, which does not
    // change while the cursor moves. That keeps name and picture together during choosing.
    const int32_t shown = previews_[side].Chara();
    const int32_t nameY = kPanelTop + 368;
    // The range test guards the index, since the preview may hold no fighter. Without a name
    // picture the display name is written as text, and without that the place stays empty.
    if (shown >= 0 && shown < int32_t(std::size(names_)) && names_[shown])
        DrawList_AddTexRect(nullptr, names_[shown], x + (kPanelWidth - kNameWidth) / 2, nameY, kNameWidth, kNameHeight,
                            0, 0, kNameWidth, kNameHeight, kWhite, 0, kLayerText, 0);
    else if (const char* name = BtlCharaTbl_GetDisplayName(shown))
        SysWin_DrawFont3Text(x + kPanelWidth / 2, nameY + 8, name, kWhite, kLayerText, 1);
    std::string state = StateText(record);
    // Colours are stored from 0 and shown from 1, so colour 0 reads as 1. While the side is
    // choosing, record.chara may still be the fighter of its slot, so no colour is given then.
    if (record.state != kSideChoosing && record.chara >= 0)
        state += "   " + Labelled(kSelTextColour, std::to_string(record.color + 1));
    SysWin_DrawFont3Text(x + kPanelWidth / 2, kPanelTop + kPanelHeight - 32, state.c_str(), kWhite, kLayerText, 1);
    // The cast to size_t below turns a negative music index into a huge one, so the one comparison
    // refuses both ends and an empty list.
    const std::vector<MusicSelectEntry>& music = g_MusicSelectList.entries;
    // A room battle's music is the room's, not a side's to choose.
    if (record.state != kSideChoosing && !record.isCpu && !CharaSelOnline_Active() &&
        size_t(record.music) < music.size())
        SysWin_DrawFont3Text(x + kPanelWidth / 2, kPanelTop + kPanelHeight + 6,
                             Labelled(kSelTextMusicKeys, music[size_t(record.music)].name).c_str(), kWhite,
                             kLayerText, 1);
    SysWin_DrawFont3Text(x + 12, kPanelTop + 16, side == 0 ? "1P" : "2P", kSideColours[side], kLayerText, 0);
    if (!record.isCpu) {
        // A room battle's plates carry the names of the room's two players.
        std::string player;
        // Null tells the plate that the room gave no name. The string lives until the end of this
        // block, so the pointer holds for the call.
        const bool named = CharaSelOnline_SideName(side, &player);
        BtlPcInfo_DrawSelectPlate(side, x + kPanelWidth / 2, kSelectPlateTop, kLayerPlate, named ? &player : nullptr);
    }
}

// Each person at the keyboard sees its keys under the grid. In a room
// battle only this machine's player picks, with the first player's keys
// whichever side it plays, and a machine that only watches has none.
void CCharaSelectScene::DrawKeyGuide() {
    // Lines are stacked upwards from the bottom, side 1 first, so side 0's ends up above it. With
    // both shown they sit 30 and 56 pixels above the screen's lower edge.
    int32_t y = kScreenHeight - 30;
    const CharaSelOnlineSetup& online = g_CharaSelOnlineSetup;
    for (int32_t side = kCharaSelSides - 1; side >= 0; --side) {
        if (g_CharaSelSides[side].isCpu || (online.active && side != online.localSide)) continue;
        const std::string line = KeyConfig_GuideLine(online.active ? 0 : side);
        if (line.empty()) continue;
        const std::string text =
            Labelled(online.active ? kSelTextYourKeys : side == 0 ? kSelTextKeys1P : kSelTextKeys2P, line);
        SysWin_DrawFont3Text(kScreenWidth / 2, y, text.c_str(), kSideColours[side], kLayerText, 1);
        // Reached only after a line was drawn, so a skipped side leaves no hole in the stack.
        y -= 26;
    }
}

void CCharaSelectScene::Draw() {
    DrawList_AddColorRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, 0xFF182038u, 0xFF182038u, 0xFF06080Eu,
                          0xFF06080Eu, kLayerBack, 0);
    SysWin_DrawFont3Text(kScreenWidth / 2, 24, CharaSelText_Get(kSelTextTitle), kWhite, kLayerText, 1);
    for (int32_t side = 0; side < kCharaSelSides; ++side) DrawSide(side);
    DrawGrid();
    // The loading notice takes the place of the key guide, because no side can pick during the
    // load. The stage select leaves the guide out too, while the missions and error phases keep
    // it.
    if (phase == kCharaSelPhaseLoading)
        SysWin_DrawFont3Text(kScreenWidth / 2, kScreenHeight - 48, CharaSelText_Get(kSelTextLoading), kWhite,
                             kLayerText, 1);
    else if (phase != kCharaSelPhaseStage)
        DrawKeyGuide();
    // What belongs to one phase is drawn after the panels and the grid, which stay visible in the
    // other phases as well.
    if (phase == kCharaSelPhaseError) dialog.Draw();
    if (phase == kCharaSelPhaseStage) BgSelect_Get().Draw();
    if (phase == kCharaSelPhaseMissions) Hook_Call(CharaSel_Services().missionsDraw);
}
