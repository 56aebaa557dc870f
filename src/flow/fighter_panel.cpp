/*
 * Draws a fighter on a plate, with its name, for the flow scenes. Request chooses the fighter and
 * colour, and Draw can then place the panel anywhere each frame until Release.
 */
#include "flow/fighter_panel.h"

#include "battle/records/chara_table.h"
#include "gfx/draw_list.h"
#include "scene/sys_window.h"

namespace {
constexpr uint32_t kPanelPlate = 0xFF202A40u;
// Fighters stand about 280 pixels tall; the panel shows them a little larger.
constexpr float kPanelFighterScale = 1.2f;
constexpr int32_t kPanelNameGap = 48;
constexpr int32_t kPanelLayer = kCharaSelPreviewLayer - 20;
constexpr int32_t kPanelNameLayer = kCharaSelPreviewLayer + 10;
}  // namespace

void FlowFighterPanel::Request(int32_t chara, int32_t colour) {
    // A character that cannot be selected is turned into -1, so the preview and the name both
    // treat it as nobody.
    chara_ = BtlCharaTbl_IsSelectable(chara) ? chara : -1;
    preview_.Request(chara_, colour);
}

void FlowFighterPanel::Draw(int32_t x, int32_t y, int32_t side) {
    const uint32_t accent = kFlowSideColours[side == 1 ? 1 : 0];
    DrawList_AddSolidRect(nullptr, x, y, kWidth, kHeight, kPanelPlate, kPanelLayer, 0);
    DrawList_AddSolidRect(nullptr, x, y, kWidth, 8, accent, kPanelLayer + 1, 0);
    DrawList_AddSolidRect(nullptr, x, y + kHeight - 8, kWidth, 8, accent, kPanelLayer + 1, 0);
    // Offsets from the top of the 440-pixel plate: the fighter is placed at 376 and the name at
    // 396, both centred at x + 180.
    preview_.Draw(x + kWidth / 2, y + kHeight - kPanelNameGap - 16, kPanelFighterScale, side == 1);
    if (const char* name = BtlCharaTbl_GetDisplayName(chara_))
        SysWin_DrawFont3Text(x + kWidth / 2, y + kHeight - kPanelNameGap + 4, name, kFlowWhite, kPanelNameLayer, 1);
}

void FlowFighterPanel::Release() {
    preview_.Release();
    chara_ = -1;
}
