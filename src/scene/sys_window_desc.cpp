#include "scene/sys_window_desc.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "scene/sys_window.h"

namespace {
constexpr int32_t kPauseTop = 64;
constexpr int32_t kPauseBottom = 74;
constexpr int32_t kFrameBorder = 32;
}  // namespace

int32_t SysWindowDesc::OpenHeight() const {
    return int32_t(float(height) * std::clamp(openRatio, 0.0f, 1.0f));
}

void SysWindowDesc::DrawCaption() const {
    if (openRatio > kSysWinCaptionRatio && !caption.empty())
        SysWin_DrawCaptionBar(kSysWinCaptionY, caption.c_str(), SysWin_FadeColour(colour, openRatio), layer);
}

void SysWindowDesc::DrawFrame() const {
    const uint32_t faded = SysWin_FadeColour(colour, openRatio);
    const int32_t open = OpenHeight();
    if (!title.empty() && openRatio > kSysWinCaptionRatio)
        SysWin_DrawFont3Text(x, y - open / 2, title.c_str(), faded, layer, 1);
    SysWin_DrawFrame(x, y, width, open, faded, layer);
    DrawCaption();
}

void SysWindowDesc::DrawPauseStyle() const {
    const uint32_t faded = SysWin_FadeColour(colour, openRatio);
    const int32_t open = OpenHeight();
    if (!title.empty())
        SysWin_DrawFont3Text(x, y - open / 2 + (kPauseTop - SysWin_Font3LineHeight()) / 2, title.c_str(), faded,
                             layer, 1);
    SysWin_DrawPauseBody(x, y, width, open, faded, layer);
    DrawCaption();
}

void SysWin_DrawPauseBody(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, int32_t layer) {
    DxTexHandle skin = SysWinSkin_Get(kSysWinSkin);
    if (!skin || height <= 0) return;
    const int32_t left = x - width / 2;
    const int32_t top = y - height / 2;
    const int32_t middle = std::max(height - kPauseTop - kPauseBottom, 0);
    DrawList_AddTexRect(nullptr, skin, left, top, width, kPauseTop, 128, 0, 256, kPauseTop, colour, 0, layer, 0);
    DrawList_AddTexRect(nullptr, skin, left, top + kPauseTop, width, middle, 128, kPauseTop, 256, 64, colour, 0,
                        layer, 0);
    DrawList_AddTexRect(nullptr, skin, left, top + kPauseTop + middle, width, kPauseBottom, 128, 128, 256,
                        kPauseBottom, colour, 0, layer, 0);
}

void SysWin_DrawSidePanel(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, int32_t layer) {
    const int32_t innerW = std::max(width - 2 * kFrameBorder, 0);
    const int32_t innerH = std::max(height - 2 * kFrameBorder, 0);
    SysWin_DrawFrame(x + width / 2, y + height / 2, innerW, innerH, colour, layer);
}
