/*
 * Draws the result panels in immediate mode, queuing every rectangle and text again at each draw
 * call. The slide offset is worked out once from the panel's frame count and shared by both sides,
 * so they move in step. Nothing here advances that count or keeps state; the caller does both.
 */
#include "flow/vs_result_panel.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "scene/sys_window.h"

namespace {
// Left edges at rest: the panels span 64 to 576 and 704 to 1216, leaving a gap of 128.
constexpr int32_t kPanelX[2] = {64, 704};
constexpr int32_t kPanelY = 480;
constexpr int32_t kPanelWidth = 512;
constexpr int32_t kPanelHeight = 170;
constexpr int32_t kPanelFrameWidth = 256;
constexpr int32_t kPanelFrameHeight = 32;
constexpr int32_t kPanelLocalRow = 32;
constexpr int32_t kPanelIconSize = 64;
constexpr int32_t kPanelPadding = 16;
constexpr int32_t kPanelLineStep = 36;
constexpr uint32_t kPanelBacking = 0xC0101828u;
constexpr uint32_t kPanelWhite = 0xFFFFFFFFu;

void DrawSide(const VsResultPanel& panel, int32_t side, int32_t offset) {
    const VsResultPanelSide& s = panel.sides[side];
    // The offset pushes each side outwards, so at 500 side 0 starts at x = -436 and side 1 at
    // 1204.
    const int32_t x = kPanelX[side] + (side == 0 ? -offset : offset);
    const int32_t y = kPanelY;
    DrawList_AddSolidRect(nullptr, x, y, kPanelWidth, kPanelHeight, kPanelBacking, kVsResultBackLayer, 0);
    if (panel.frameSheet) {
        const int32_t row = s.local ? kPanelLocalRow : 0;
        DrawList_AddTexRect(nullptr, panel.frameSheet, x + kPanelPadding, y + kPanelPadding, kPanelFrameWidth, kPanelFrameHeight, 0, row,
                            kPanelFrameWidth, kPanelFrameHeight, kPanelWhite, 0, kVsResultLayer, 0);
    }
    if (s.icon)
        DrawList_AddTexRect(nullptr, s.icon, x + kPanelPadding, y + kPanelPadding + kPanelLineStep, kPanelIconSize, kPanelIconSize, 0, 0,
                            kPanelIconSize, kPanelIconSize, kPanelWhite, 0, kVsResultLayer, 0);
    // Starts 16 pixels right of the icon, which spans x + 16 to x + 80; without an icon the text
    // keeps this place.
    const int32_t textX = x + 2 * kPanelPadding + kPanelIconSize;
    SysWin_DrawFont3Text(x + 2 * kPanelPadding, y + kPanelPadding + 4, s.name.c_str(), kPanelWhite, kVsResultLayer, 0);
    SysWin_DrawFont3Text(textX, y + kPanelPadding + kPanelLineStep, s.matchup.c_str(), kPanelWhite, kVsResultLayer, 0);
    SysWin_DrawFont3Text(textX, y + kPanelPadding + 2 * kPanelLineStep, s.rating.c_str(), kPanelWhite, kVsResultLayer, 0);
}
}  // namespace

int32_t VsResultPanel_SlideOffset(int32_t frame) {
    // The clamp holds the panel at rest: unclamped, frame 60 would give rest = -1 and, squared,
    // the full 500 again.
    const float rest = 1.0f - float(std::clamp(frame, 0, kVsResultSlideFrames)) / float(kVsResultSlideFrames);
    // Squaring makes the panel slow down as it arrives: 500 at frame 0, 125 at frame 15, 0 at
    // frame 30.
    return int32_t(float(kVsResultSlideDistance) * rest * rest);
}

void VsResultPanel_Draw(const VsResultPanel& panel) {
    const int32_t offset = VsResultPanel_SlideOffset(panel.frame);
    for (int32_t side = 0; side < 2; ++side)
        if (panel.sides[side].active) DrawSide(panel, side, offset);
}
