#include <cstdio>

#include "gfx/draw_list.h"
#include "input/pad_input.h"
#include "scene/pad_select.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/frame_step.h"
#include "systext/key_guide.h"

namespace {

constexpr int32_t kPictureW = 256;
constexpr int32_t kPictureH = 160;
constexpr int32_t kPanelW = 160;
constexpr int32_t kPanelH = 48;
constexpr int32_t kNumberW = 48;
constexpr int32_t kNumberH = 16;
constexpr int32_t kArrowSize = 64;
// The arrows sit on the frame sheet below its two frame pieces.
constexpr int32_t kArrowSourceY = 448;
constexpr int32_t kKeyGuideY = 608;
// The screen covers the menu behind it whole once faded in, so its pictures and
// texts read plainly.
constexpr int32_t kDimAlpha = 255;
// The keyboard's pictures and panel on the picture sheet.
constexpr int32_t kKeyboardPictureY = 320;
constexpr int32_t kKeyboardLitX = 256;
constexpr int32_t kKeyboardPanelY = 240;

struct SheetPiece {
    int32_t x, y, w, h, sx, sy, sw;
};
// The two side frames, the right one drawn mirrored.
constexpr SheetPiece kFramePieces[] = {
    {0, 346, 384, 48, 0, 352, 384},
    {0, 88, 448, 352, 0, 0, 448},
    {914, 346, 384, 48, 0, 400, 384},
    {832, 88, 448, 352, 447, 0, -448},
};
constexpr int32_t kSideLabelX[2] = {232, 1048};
constexpr int32_t kSideLabelY = 186;

void Piece(DxTexHandle sheet, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
           uint32_t colour, int32_t layer) {
    if (sheet) DrawList_AddTexRect(nullptr, sheet, x, y, w, h, sx, sy, sw, h, colour, 0, layer, 0);
}

// The mode the key guide speaks in: keyboard keys while only the keyboard
// stands for the players, pad marks while only pads do; with both it
// alternates as everywhere.
int32_t GuideMode(const CPadSelect& screen) {
    bool keyboard = false, pads = false;
    int32_t keyboardPad = 0;
    for (int32_t pad = 0; pad < kPadSelectPads; ++pad) {
        if (!screen.present[pad]) continue;
        if (PadInput_IsKeyboardOnly(pad)) {
            if (!keyboard) keyboardPad = pad;
            keyboard = true;
        } else {
            pads = true;
        }
    }
    if (keyboard == pads) return KeyGuide_Mode();
    if (pads) return kKeyGuidePad;
    return keyboardPad == 0 ? kKeyGuideKeyboard1 : kKeyGuideKeyboard2;
}

// Button tags of the texts drawn while it lives read this mode.
class GuideModeScope {
public:
    explicit GuideModeScope(int32_t mode) : kept_(g_FrameLoop.keyGuideCounter) { g_FrameLoop.keyGuideCounter = mode; }
    ~GuideModeScope() { g_FrameLoop.keyGuideCounter = kept_; }
    GuideModeScope(const GuideModeScope&) = delete;
    GuideModeScope& operator=(const GuideModeScope&) = delete;

private:
    int32_t kept_;
};

}  // namespace

void CPadSelect::DrawPad(int32_t pad, uint32_t colour) const {
    const PadSelectPoint& at = pos[pad];
    const int32_t side = choice[pad];
    const bool sideConfirmed = side >= 0 && confirmed[side];
    // The keyboard is named as the keyboard, a pad by its number.
    if (PadInput_IsKeyboardOnly(pad)) {
        Piece(pictureSheet, at.x - kPanelW / 2, at.y + 96, kPanelW, kPanelH, kPictureW, kKeyboardPanelY, kPanelW,
              colour, layer);
        Piece(pictureSheet, at.x - kPictureW / 2, at.y, kPictureW, kPictureH, sideConfirmed ? kKeyboardLitX : 0,
              kKeyboardPictureY, kPictureW, colour, layer);
    } else {
        Piece(pictureSheet, at.x - kPanelW / 2, at.y + 96, kPanelW, kPanelH, kPictureW, pad * kPanelH, kPanelW,
              colour, layer);
        Piece(pictureSheet, at.x - kNumberW / 2, at.y + 8, kNumberW, kNumberH, 416, pad * kNumberH, kNumberW, colour,
              layer);
        Piece(pictureSheet, at.x - kPictureW / 2, at.y, kPictureW, kPictureH, 0, sideConfirmed ? kPictureH : 0,
              kPictureW, colour, layer);
    }
    if (side >= 0) return;
    const int32_t t = frame % 60;
    const uint32_t grey = uint32_t(128 + (t < 30 ? 4 * t : 240 - 4 * t));
    const uint32_t arrow = (colour & 0xFF000000u) | grey << 16 | grey << 8 | grey;
    const PadSelectPoint& goal = target[pad];
    if (IsSideFree(0))
        Piece(frameSheet, goal.x - 164, goal.y + 35, kArrowSize, kArrowSize, 0, kArrowSourceY, kArrowSize, arrow,
              layer);
    if (IsSideFree(1) && mode != kPadSelectPlayer1Only)
        Piece(frameSheet, goal.x + 100, goal.y + 35, kArrowSize, kArrowSize, kArrowSize, kArrowSourceY, kArrowSize,
              arrow, layer);
}

void CPadSelect::Draw() {
    if (mode == kPadSelectOff) return;
    const uint32_t colour = uint32_t(alpha) << 24 | 0xFFFFFFu;
    if (loaded && loaderDone) {
        int32_t chosen = 0, chosenSide = -1;
        for (int32_t pad = 0; pad < kPadSelectPads; ++pad) {
            if (!present[pad]) continue;
            DrawPad(pad, colour);
            if (choice[pad] >= 0) {
                ++chosen;
                chosenSide = choice[pad];
            }
        }
        // With one pad on a side, the other side shows whose it will be.
        if (chosen == 1 && (mode == kPadSelectOneSide || mode == kPadSelectWithPartner)) {
            const int32_t other = 1 - chosenSide;
            Piece(pictureSheet, kSideLabelX[other] - kPanelW / 2, kSideLabelY + 64, kPanelW, kPanelH, 256, 192,
                  kPanelW, colour, layer);
        }
        for (const SheetPiece& p : kFramePieces) Piece(frameSheet, p.x, p.y, p.w, p.h, p.sx, p.sy, p.sw, colour, layer);
    }
    char guide[256];
    std::snprintf(guide, sizeof guide, "%%DPAD_H%%%s %%OK%%%s %%CANCEL%%%s", SysString_Get(kSysStrSelect),
                  SysString_Get(kSysStrAccept), SysString_Get(kSysStrCancel));
    {
        const GuideModeScope mode(GuideMode(*this));
        SysWin_DrawCaptionBar(kKeyGuideY, guide, colour, layer);
    }
    DrawList_AddSolidRect(nullptr, 0, 0, kScreenWidth, kScreenHeight, uint32_t(alpha * kDimAlpha / 255) << 24, layer,
                          0);
}
