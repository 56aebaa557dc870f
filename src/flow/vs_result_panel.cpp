#include "flow/vs_result_panel.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "scene/sys_window.h"

namespace {
constexpr int32_t kPanelX[2] = {64, 704};
constexpr int32_t kPanelY = 480;
constexpr int32_t kPanelWidth = 512;
constexpr int32_t kPanelHeight = 170;
constexpr int32_t kFrameWidth = 256;
constexpr int32_t kFrameHeight = 32;
constexpr int32_t kLocalFrameRow = 32;
constexpr int32_t kIconSize = 64;
constexpr int32_t kPadding = 16;
constexpr int32_t kLineStep = 36;
constexpr uint32_t kBacking = 0xC0101828u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

void DrawSide(const VsResultPanel& panel, int32_t side, int32_t offset) {
    const VsResultPanelSide& s = panel.sides[side];
    const int32_t x = kPanelX[side] + (side == 0 ? -offset : offset);
    const int32_t y = kPanelY;
    DrawList_AddSolidRect(nullptr, x, y, kPanelWidth, kPanelHeight, kBacking, kVsResultBackLayer, 0);
    if (panel.frameSheet) {
        const int32_t row = s.local ? kLocalFrameRow : 0;
        DrawList_AddTexRect(nullptr, panel.frameSheet, x + kPadding, y + kPadding, kFrameWidth, kFrameHeight, 0, row,
                            kFrameWidth, kFrameHeight, kWhite, 0, kVsResultLayer, 0);
    }
    if (s.icon)
        DrawList_AddTexRect(nullptr, s.icon, x + kPadding, y + kPadding + kLineStep, kIconSize, kIconSize, 0, 0,
                            kIconSize, kIconSize, kWhite, 0, kVsResultLayer, 0);
    const int32_t textX = x + 2 * kPadding + kIconSize;
    SysWin_DrawFont3Text(x + 2 * kPadding, y + kPadding + 4, s.name.c_str(), kWhite, kVsResultLayer, 0);
    SysWin_DrawFont3Text(textX, y + kPadding + kLineStep, s.matchup.c_str(), kWhite, kVsResultLayer, 0);
    SysWin_DrawFont3Text(textX, y + kPadding + 2 * kLineStep, s.rating.c_str(), kWhite, kVsResultLayer, 0);
}
}  // namespace

int32_t VsResultPanel_SlideOffset(int32_t frame) {
    const float rest = 1.0f - float(std::clamp(frame, 0, kVsResultSlideFrames)) / float(kVsResultSlideFrames);
    return int32_t(float(kVsResultSlideDistance) * rest * rest);
}

void VsResultPanel_Draw(const VsResultPanel& panel) {
    const int32_t offset = VsResultPanel_SlideOffset(panel.frame);
    for (int32_t side = 0; side < 2; ++side)
        if (panel.sides[side].active) DrawSide(panel, side, offset);
}
