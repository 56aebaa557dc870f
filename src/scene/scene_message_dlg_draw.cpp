/*
 * Lays the dialog out anew on each call from its current lines, buttons and font, and changes none
 * of its fields. The sizes come first, since the frame grows with the widest line and the button
 * row; everything is then placed from the frame's centre and top edge. The fade reaches the
 * picture only through the alpha of the colours.
 */
#include <algorithm>

#include "scene/scene_message_dlg.h"
#include "scene/sys_window.h"

namespace {

constexpr int32_t kDlgMinWidth = 480;
constexpr int32_t kDlgPadding = 16;
constexpr int32_t kButtonWidth = 200;
constexpr int32_t kButtonHeight = 48;
constexpr int32_t kButtonGap = 40;
constexpr uint32_t kTextColour = 0xFFFFFFFFu;
constexpr uint32_t kFrameColour = 0xFFFFFFFFu;

int32_t Centre(int32_t value, int32_t screen) { return value == kDlgDefaultPosition ? screen / 2 : value; }

}  // namespace

// The frame and buttons go on the dialog's layer and the texts on its text
// layer (the same one when that is 0). Inside a layer a later command lies
// underneath, so the texts queue first, then the buttons, then the frame.
void CSceneMessageDlg::Draw(int32_t drawLayer) {
    if (!visible) return;
    const int32_t at = drawLayer >= 0 ? drawLayer : layer;
    // A layer given by the caller overrides both of the dialog's own, so texts and frame then
    // share it.
    const int32_t textAt = drawLayer >= 0 || textLayer <= 0 ? at : textLayer;
    // The line height reads 0 while the font is not loaded; the floor of 16 keeps the layout from
    // collapsing.
    const int32_t lineHeight = std::max(SysWin_Font3LineHeight(), 16);
    const int32_t count = ButtonCount();
    // Two buttons take 2 * 200 + 40 = 440 pixels. The max keeps an empty row at 0 instead of -40.
    const int32_t buttonsWidth = count * kButtonWidth + std::max(count - 1, 0) * kButtonGap;
    int32_t textWidth = 0;
    for (const std::string& line : lines)
        textWidth = std::max(textWidth, SysWin_MeasureFont3Text(line.c_str()));
    const int32_t width = std::max({kDlgMinWidth, buttonsWidth + 2 * kDlgPadding, textWidth + 2 * kDlgPadding});
    const int32_t buttonsHeight = count ? kButtonHeight + kDlgPadding : 0;
    // Three lines of 24 with buttons give 72 + 64 + 16 = 152.
    const int32_t height = int32_t(lines.size()) * lineHeight + buttonsHeight + kDlgPadding;
    const int32_t cx = Centre(x, kScreenWidth);
    const int32_t cy = Centre(y, kScreenHeight);
    const int32_t top = cy - height / 2;

    const uint32_t text = SysWin_FadeColour(kTextColour, alpha);
    for (size_t i = 0; i < lines.size(); ++i)
        SysWin_DrawFont3Text(cx, top + kDlgPadding / 2 + int32_t(i) * lineHeight, lines[i].c_str(), text, textAt, 1);
    // Leaves 16 pixels above the buttons and, by the height above, 16 below them.
    const int32_t buttonTop = top + int32_t(lines.size()) * lineHeight + kDlgPadding;
    // With two buttons around cx 640 the left edges are 420 and 660.
    int32_t buttonX = cx - buttonsWidth / 2;
    for (int32_t i = 0; i < count; ++i, buttonX += kButtonWidth + kButtonGap) {
        SysWin_DrawFont3Text(buttonX + kButtonWidth / 2, buttonTop + (kButtonHeight - lineHeight) / 2,
                             buttons.At(i)->text.c_str(), text, textAt, 1);
        SysWin_DrawButton(buttonX, buttonTop, kButtonWidth, i == selected, SysWin_FadeColour(kFrameColour, alpha),
                          at);
    }
    SysWin_DrawFrame(cx, cy, width, height, SysWin_FadeColour(kFrameColour, alpha), at);
    if (keyGuide[0]) SysWin_DrawCaptionBar(kSysWinCaptionY, keyGuide, text, textAt);
}
