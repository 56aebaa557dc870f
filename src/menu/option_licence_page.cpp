/*
 * Shows a long text that scrolls by line or by page, in a window that grows and fades with the
 * page's opening and closing. BuildItems loads the text through SetText, which parses it into rows
 * and counts the ones worth showing. That count bounds topLine, the first visible row, which the
 * input methods move and Draw reads. Line and page scrolling reach OnCursorMoved by different
 * ways, but both ask OnDirection first.
 */
#include "menu/option_licence_page.h"

#include <algorithm>

#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "input/numpad_direction.h"
#include "input/pad_state.h"
#include "menu/options_scene.h"
#include "scene/menu_sound.h"
#include "scene/option_text.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "systext/tagged_text.h"

namespace {
constexpr int32_t kLicenceCaptionRow = 51;
constexpr int32_t kLicenceTitlePicture = 17;
constexpr int32_t kLicenceWindowLayer = 21;
constexpr int32_t kLicenceTextLayer = 22;
constexpr int32_t kLicenceFadeLayer = 19;
constexpr int32_t kLicenceCentreY = 366;
constexpr int32_t kLicenceTextX = 96;
constexpr int32_t kLicenceLineStep = 18;
constexpr int32_t kLicenceBarX = 1220;
}  // namespace

void COptionLicense::SetText(const char* licence) {
    lines.Clear();
    hasText = licence != nullptr;
    text = licence ? licence : "";
    if (hasText) lines.Parse(text.data(), uint32_t(text.size()));
    // The line break that ends the file leaves an empty row after the last
    // line; blank rows at the end would only scroll the text off the page.
    lineCount = int32_t(lines.RowCount());
    // A row counts as blank when its first cell is missing, empty or starts with a carriage
    // return. With 40 rows of which the last two are blank, lineCount ends at 38; blank rows
    // between texts stay counted.
    while (lineCount > 0) {
        const char* last = lines.GetCell(0, uint32_t(lineCount - 1));
        if (last && last[0] && last[0] != '\r') break;
        --lineCount;
    }
}

void COptionLicense::BuildItems() {
    topLine = 0;
    SetItemCount(1);
    SetText(OptionsScene_LicenceText());
}

bool COptionLicense::OnDirection(int32_t direction, int32_t& result) {
    const bool forward = direction == kDirDown || direction == kDirRight;
    const bool back = direction == kDirUp || direction == kDirLeft;
    // A move is allowed only while text is left on that side: with 38 lines the last top line is
    // 9, so down gives 1 at topLine 8 and 0 at 9.
    result = (forward && topLine < LastTopLine()) || (back && topLine > 0) ? 1 : 0;
    return true;
}

bool COptionLicense::OnPadInput(const PadState& pad, int32_t& result) {
    result = PadState_CheckDecide(pad, kPadTestPressed) || PadState_CheckCancel(pad, kPadTestPressed) ? 2 : 0;
    return result != 0;
}

// The framework's input scrolls by a line (up and down, through OnDirection)
// and leaves; left and right, which it gives to the choices, scroll a page
// here.
int32_t COptionLicense::Update() {
    if (!IsAnimating() && !closing) {
        PadState pad;
        PadState_GetAnyPad(pad);
        const int32_t direction = pad.dir.newDir;
        int32_t scrolls = 0;
        if ((direction == kDirLeft || direction == kDirRight) && OnDirection(direction, scrolls) && scrolls) {
            OnCursorMoved(direction);
            MenuSound_Play(kMenuSoundMove);
        }
    }
    return UpdateInput();
}

void COptionLicense::OnCursorMoved(int32_t direction) {
    // Single steps are not clamped and rely on OnDirection refusing them at either end; page steps
    // can overshoot, so they are. With 70 lines the last top line is 41: paging from 0 goes to 29,
    // then 41, and back to 12 and 0.
    if (direction == kDirDown) ++topLine;
    else if (direction == kDirUp) --topLine;
    else if (direction == kDirRight) topLine = std::min(topLine + kLicenceVisibleLines, LastTopLine());
    else if (direction == kDirLeft) topLine = std::max(topLine - kLicenceVisibleLines, 0);
}

void COptionLicense::Draw() {
    if (!hasText) return;
    float r = animSteps > 0 ? float(animStep) / float(animSteps) : 1.0f;
    if (closing) r = 1.0f - r;
    // Alpha follows r but positions follow its square, so the text fades in ahead of the spreading
    // rows: half way, alpha is 127 and m is 0.25.
    const float m = r * r;
    const int32_t alpha = int32_t(r * 255.0f);
    const uint32_t white = uint32_t(alpha) << 24 | 0xFFFFFFu;

    SysWindowDesc window;
    window.x = kScreenWidth / 2;
    window.y = kLicenceCentreY;
    window.width = kScreenWidth;
    window.height = 608;
    window.openRatio = r;
    window.layer = kLicenceWindowLayer;
    window.titlePicture = kLicenceTitlePicture;
    window.DrawPauseStyle();

    CBMFont* font = BMFont_Get(-1);
    for (int32_t i = 0; i < kLicenceVisibleLines && font; ++i) {
        const char* line = lines.GetCell(0, uint32_t(topLine + i));
        if (!line || !line[0] || line[0] == '\r') continue;
        // Rows spread out from the centre. Fully open, row 0 lies at 366 - 240 = 126 and row 28 at
        // 630; at m = 0.25 row 0 is still at 306.
        const int32_t y = int32_t(float(kLicenceLineStep * i - 240) * m) + kLicenceCentreY;
        font->DrawString(nullptr, kLicenceTextX, y, line, white, kLicenceTextLayer);
    }
    const int32_t h = int32_t(492.0f * m);
    SysWin_DrawScrollBar(kLicenceBarX, 384 - h / 2, topLine, kLicenceVisibleLines, LineCount(), 0, h, alpha, 1,
                         kLicenceTextLayer);
    SysWin_DrawCaptionBar(kSysWinCaptionY, OptionText_Get(kLicenceCaptionRow), kOptionColourNormal, kLicenceWindowLayer);
    DrawFade(GetFadeAlpha(), kLicenceFadeLayer + 1);
}
