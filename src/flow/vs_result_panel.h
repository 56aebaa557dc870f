// The VS screen's result panels: for each active side a panel slides in over
// 30 frames (from the left for side 0, from the right for side 1) with the
// display name, the match-up text of the played character, the rating text,
// a 256 x 32 frame (the sheet's row 32 for the local side, row 0 for the
// other), the 64 x 64 character icon and a 512 x 170 backing.
#pragma once
#include <cstdint>
#include <string>

#include "gfx/dx_texture.h"

constexpr int32_t kVsResultSlideFrames = 30;
constexpr int32_t kVsResultSlideDistance = 500;
constexpr int32_t kVsResultBackLayer = 799;
constexpr int32_t kVsResultLayer = 800;

struct VsResultPanelSide {
    int32_t active = 0;
    int32_t local = 0;
    std::string name;
    std::string matchup;
    std::string rating;
    DxTexHandle icon = nullptr;
};

struct VsResultPanel {
    VsResultPanelSide sides[2];
    // The frame sheet (256 x 64); without it the frames are left out.
    DxTexHandle frameSheet = nullptr;
    // Frames since the panels opened.
    int32_t frame = 0;
};

// How far a panel still is from its place: 500 x (1 - t / 30) squared, t
// the frames shown (0 from frame 30 on).
int32_t VsResultPanel_SlideOffset(int32_t frame);
void VsResultPanel_Draw(const VsResultPanel& panel);
