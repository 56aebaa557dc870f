/*
 * Turns a window description into draw-list calls, one method for each style. The styles that open
 * take their height from OpenHeight and place the title from that same value, so the title travels
 * with the moving top edge. Titles go through DrawTitleAt except in DrawFrame, and the frame
 * styles all end in SysWin_DrawFrame, which wants a centre and an inner size, so outer sizes and
 * top positions are converted first. Drawing changes nothing in the description.
 */
#include "scene/sys_window_desc.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "scene/sys_window.h"
#include "scene/sys_window_sheets.h"

namespace {
constexpr int32_t kPauseTop = 64;
constexpr int32_t kPauseBottom = 74;
constexpr int32_t kPauseOrnamentX = 64;
constexpr int32_t kPauseOrnamentRise = 69;
constexpr int32_t kFrameBorder = 32;
constexpr int32_t kFrameTitleRise = 48;

// The caption (key-guide) bar at y 688, when the window has a caption and
// is nearly open.
void DrawCaptionBar(const SysWindowDesc& desc) {
    if (desc.openRatio > kSysWinCaptionRatio && !desc.caption.empty())
        SysWin_DrawCaptionBar(kSysWinCaptionY, desc.caption.c_str(), desc.colour, desc.layer);
}

bool HasTitle(const SysWindowDesc& desc) {
    return desc.titlePicture >= 0 || !desc.title.empty();
}

// Must choose picture or text by the same test as DrawTitleAt, or the panel would be sized for a
// title that is not the one drawn.
int32_t TitleWidth(const SysWindowDesc& desc) {
    return desc.titlePicture >= 0 ? kSysTitleWidth : SysWin_MeasureFont3Text(desc.title.c_str());
}

// The title picture, or else the text, centred on (cx, cy).
void DrawTitleAt(const SysWindowDesc& desc, int32_t cx, int32_t cy, uint32_t colour) {
    // A picture number of 0 or more wins over the text. Both branches turn the centre into a top:
    // with cy 100 a picture starts at 84, and a 24-pixel text line at 88.
    if (desc.titlePicture >= 0)
        SysWin_DrawTitlePicture(desc.titlePicture, cx, cy - kSysTitleHeight / 2, colour, desc.layer);
    else if (!desc.title.empty())
        SysWin_DrawFont3Text(cx, (2 * cy - SysWin_Font3LineHeight()) / 2, desc.title.c_str(), colour, desc.layer, 1);
}
}  // namespace

int32_t SysWindowDesc::OpenHeight() const {
    return int32_t(float(height) * std::clamp(openRatio, 0.0f, 1.0f));
}

void SysWindowDesc::DrawCaption() const {
    const int32_t open = OpenHeight();
    // Half a border above the inner top is the middle of the frame's upper edge row: with y 360
    // and an open height of 200, the inner top is 260 and the title centres on 244.
    if (openRatio > kSysWinCaptionRatio) DrawTitleAt(*this, x, y - open / 2 - kFrameBorder / 2, colour);
    SysWin_DrawFrame(x, y, width, open, colour, layer);
    DrawCaptionBar(*this);
}

void SysWindowDesc::DrawFrame() const {
    if (!title.empty()) SysWin_DrawFont3Text(x, y - kFrameTitleRise, title.c_str(), colour, layer, 1);
    SysWin_DrawFrame(x, y + height / 2, width, height, colour, layer);
}

void SysWindowDesc::DrawPauseStyle() const {
    const int32_t open = OpenHeight();
    DrawTitleAt(*this, x, y - open / 2 + kPauseTop / 2, colour);
    SysWin_DrawPauseBody(x, y, width, open, colour, layer);
    DrawCaptionBar(*this);
}

void SysWindowDesc::DrawTitled() const {
    const int32_t open = OpenHeight();
    if (open <= 0 || width <= 0) return;
    if (HasTitle(*this)) {
        const int32_t panelLeft = x - width / 2 - kFrameBorder;
        // With y 360 and an open height of 200, the frame's outer top is 228 and the panel runs
        // from 180 to 244, which gives the 16-pixel overlap.
        const int32_t panelTop = y - open / 2 - kFrameBorder - kSysWinTitlePanelHeight + kSysWinTitlePanelOverlap;
        const int32_t panelWidth = TitleWidth(*this) + 2 * kSysWinTitlePanelMargin;
        DrawTitleAt(*this, panelLeft + panelWidth / 2, panelTop + kSysWinTitlePanelHeight / 2, colour);
        SysWin_DrawSidePanel(panelLeft, panelTop, panelWidth, kSysWinTitlePanelHeight, colour, layer);
    }
    SysWin_DrawFrame(x, y, width, open, colour, layer);
    DrawCaptionBar(*this);
}

void SysWindowDesc::DrawBanner() const {
    if (width <= 0 || height <= 0) return;
    DrawTitleAt(*this, x, y + height / 2, colour);
    SysWin_DrawSidePanel(x - width / 2, y, width, height, colour, layer);
}

void SysWin_DrawPauseBody(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, int32_t layer) {
    DxTexHandle skin = SysWinSkin_Get(kSysWinSkin);
    if (!skin || height <= 0) return;
    const int32_t left = x - width / 2;
    const int32_t top = y - height / 2;
    // The bands keep their full heights and only the middle gives way, down to 0 below a height of
    // 138. At height 300 it is 162.
    const int32_t middle = std::max(height - kPauseTop - kPauseBottom, 0);
    const int32_t end = top + kPauseTop + middle + kPauseBottom;
    auto piece = [&](const SysSheetRect& r, int32_t px, int32_t py, int32_t pw, int32_t ph, int32_t onLayer) {
        DrawList_AddTexRect(nullptr, skin, px, py, pw, ph, r.x, r.y, r.w, r.h, colour, 0, onLayer, 0);
    };
    piece(kSysSkinTop, left, top, width, kPauseTop, layer);
    piece(kSysSkinMiddle, left, top + kPauseTop, width, middle, layer);
    piece(kSysSkinBottom, left, end - kPauseBottom, width, kPauseBottom, layer);
    // The footer ornament rests on the bottom band; the edge line runs under it.
    piece(kSysSkinOrnament, left + kPauseOrnamentX, end - kPauseOrnamentRise, kSysSkinOrnament.w,
          kSysSkinOrnament.h, layer + 1);
    piece(kSysSkinEdge, left, end, width, kSysSkinEdge.h, layer);
}

void SysWin_DrawSidePanel(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour, int32_t layer) {
    // The frame adds its border outside the size it is given, so the border comes off here: a 320
    // x 64 panel asks for an inner area of 256 x 0.
    const int32_t innerW = std::max(width - 2 * kFrameBorder, 0);
    const int32_t innerH = std::max(height - 2 * kFrameBorder, 0);
    SysWin_DrawFrame(x + width / 2, y + height / 2, innerW, innerH, colour, layer);
}
