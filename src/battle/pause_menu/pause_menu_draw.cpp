// The pause menu's drawing: the sub-screens, then the window with its rows,
// value texts, cursor, title, key guide and help line, then the black cover
// over the battle.
#include <algorithm>
#include <cstdio>

#include "battle/pause_menu/pause_menu.h"
#include "gfx/draw_list.h"
#include "scene/pad_set_screen.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "shell/hook_call.h"
#include "systext/tagged_text.h"

namespace {

constexpr int32_t kRowHeight = 28;
constexpr int32_t kWindowMargin = 128;
constexpr int32_t kRowTop = 76;
constexpr int32_t kRowRaise = 12;
// Centre and limit meet without a jump: 360 + 281 = 641, so a window with half height 281 already
// has its bottom edge at 641. Taller windows are centred at 641 minus their half height, which
// holds that edge in place until the centre reaches 296.
constexpr int32_t kCentreY = 360;
constexpr int32_t kLowCentreBase = 641;
constexpr int32_t kLowCentreMin = 296;
constexpr int32_t kHalfHeightLimit = 281;
constexpr int32_t kLabelX = 200;
constexpr int32_t kValueX = 712;
constexpr int32_t kCursorX = 640;
constexpr int32_t kCursorDrop = 10;
constexpr int32_t kScrollBarX = 1180;
constexpr int32_t kBandLeft = 180;
constexpr int32_t kBandWidth = 920;
constexpr int32_t kBandRaise = 2;
constexpr uint32_t kBandColour = 0x3C78C8u;
constexpr int32_t kBandAlpha = 160;
constexpr int32_t kScrollBarHeight = 410;
constexpr int32_t kTitleDrop = 16;
constexpr int32_t kTitlePicture = 1;  // the pause title, row 32 of the title sheet
constexpr int32_t kInfoX = 190;
constexpr int32_t kInfoRaise = 32;
constexpr int32_t kInfoFitWidth = 1100;
constexpr uint32_t kMenuWhite = 0xFFFFFFu;
constexpr uint32_t kMenuGrey = 0x9E9E9Eu;

// The clamp keeps an alpha outside 0 to 255 from wrapping into a wrong value when shifted. The
// colour must leave its top byte zero, since it is OR-ed in unmasked.
uint32_t WithAlpha(uint32_t rgb, int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | rgb; }

// The help line of the row under the cursor: its current entry's for a value
// list, else its own; squeezed to fit a line that would run too wide.
void DrawInfo(const SceneDlgItem& item, int32_t y, int32_t alpha, int32_t layer) {
    // The index is checked at both ends because a value list can be empty or have nothing chosen;
    // the row's own help line then stands in.
    const SceneDlgItem* entry = item.kind == kDlgItemValueList && item.currentIndex >= 0 &&
                                        item.currentIndex < int32_t(item.entries.size())
                                    ? item.entries[size_t(item.currentIndex)].get()
                                    : nullptr;
    const char* info = entry ? entry->info.c_str() : item.info.c_str();
    const int32_t width = SysText_MeasureTagged(info, 100, 100, kSysWinFontSlot);
    // Only the horizontal scale shrinks: a line measured at 1375 gets 1100 * 100 / 1375 = 80
    // percent. The division runs only for widths above 1100, so it never meets zero.
    const int32_t scale = width > kInfoFitWidth ? kInfoFitWidth * 100 / width : 100;
    SysText_DrawTaggedScaled(kInfoX, y, info, SysGlyph_GetTexture(), WithAlpha(kMenuWhite, alpha), layer, false, scale,
                             100, kSysWinFontSlot);
}

}  // namespace

// The sub-screens draw whether or not the window is ready; the window waits for loaderDone, and
// the cover is drawn in either case.
void CBtlPauseMenu::Draw() {
    const BtlPauseLessonServices& lesson = BtlPauseMenu_LessonServices();
    // The lesson's own selection menu shows only while this menu's input is off.
    if (action == kPauseItemChallengeSelect && !inputActive) Hook_Call(lesson.drawMenu);
    if (hintOpen) Hook_Call(lesson.drawHint);
    if (confirmDialog) confirmDialog->Draw();
    if (commandView) commandView->Draw();
    if (settingsScreen && (settingsScreen->state == kPadSetRunning || settingsScreen->state == kPadSetClosing))
        settingsScreen->Draw();
    if (loaderDone) DrawWindow();
    // Both fades meet at 128. Opening takes dim from 0 to 255 and the cover from 0 to 128; when
    // leaving, dim 255 still gives 128 and dim 0 gives full black at 255. Changing one formula
    // alone would make the cover jump when leaving is set.
    const int32_t cover = leaving ? std::min((255 - dim) * 127 / 255 + 128, 255) : dim * 128 / 255;
    DrawList_AddSolidRect(DrawList_Default(), 0, 0, kScreenWidth, kScreenHeight, WithAlpha(0, cover), layer, 1);
}

void CBtlPauseMenu::DrawWindow() {
    const int32_t count = items.Count();
    const int32_t rows = std::min(count, kPauseMenuRows);
    // Even with no rows the height is 128, so the divisions by height below are always defined.
    const int32_t height = rows * kRowHeight + kWindowMargin;
    const int32_t half = height / 2;
    const int32_t centre = half > kHalfHeightLimit ? std::max(kLowCentreBase - half, kLowCentreMin) : kCentreY;
    const float open = float(menuAlpha) / 255.0f;
    const float shut = 1.0f - open;
    // The opening follows menuAlpha on a curve that is fast at first: at alpha 128 about half the
    // fade is done, but the height is already at roughly 75 percent.
    const int32_t eased = int32_t(float(height) * (1.0f - shut * shut));
    const int32_t top = centre - eased / 2;
    for (int32_t row = 0; row < rows && scrollTop + row < count; ++row) {
        const int32_t index = scrollTop + row;
        const SceneDlgItem& item = *items.At(index);
        // Row offsets from the centre are scaled by the eased height, so the rows spread out with
        // the window from a single line at centre - 12. Fully open with 10 rows, height is 408 and
        // half 204, which puts row 0 at 76 - 204 + 360 - 12 = 220 and row 1 at 248.
        const int32_t y = (kRowTop - half + kRowHeight * row) * eased / height + centre - kRowRaise;
        SysWin_DrawFont3Text(kLabelX, y, item.text.c_str(), WithAlpha(item.enabled ? kMenuWhite : kMenuGrey, menuAlpha),
                             layer + 1);
        if (item.kind == kDlgItemValueList && item.currentIndex >= 0 &&
            item.currentIndex < int32_t(item.entries.size())) {
            const SceneDlgItem& entry = *item.entries[size_t(item.currentIndex)];
            const uint32_t colour = WithAlpha(entry.enabled ? kMenuWhite : kMenuGrey, menuAlpha);
            // The width returned for the drawn value is what the page arrows are placed by, so the
            // text has to be drawn first.
            const int32_t width = SysWin_DrawFont3Text(kValueX, y, entry.text.c_str(), colour, layer + 1, 1);
            SysWin_DrawPageArrows(kValueX, y, width, 0, colour, layer + 1);
        }
        if (index == cursor) {
            // A band under the chosen row: the cursor's animations show only
            // where a cursor pattern was registered.
            DrawList_AddSolidRect(DrawList_Default(), kBandLeft, y - kBandRaise, kBandWidth, kRowHeight,
                                  WithAlpha(kBandColour, menuAlpha * kBandAlpha / 255), layer, 1);
            // The cursor animation keeps its own position, layer and alpha, so they are refreshed
            // from the row and the fade before each draw.
            cursorAnim.x = kCursorX;
            cursorAnim.y = y + kCursorDrop;
            cursorAnim.layer = layer;
            cursorAnim.alpha = menuAlpha;
            cursorAnim.Draw();
        }
    }
    if (menuAlpha > 0) {
        SysWin_DrawPauseBody(kScreenWidth / 2, centre, kScreenWidth, eased, WithAlpha(kMenuWhite, menuAlpha), layer);
        // The bar's height shrinks with the window and stays centred in it: half open it is 205
        // tall instead of 410, with equal space above and below.
        if (count > kPauseMenuRows)
            SysWin_DrawScrollBar(kScrollBarX, top + (eased - kScrollBarHeight * eased / height) / 2, scrollTop,
                                 kPauseMenuRows, count, 0, kScrollBarHeight * eased / height, menuAlpha, counter,
                                 layer + 1);
    }
    SysWin_DrawTitlePicture(kTitlePicture, kScreenWidth / 2, top + kTitleDrop, WithAlpha(kMenuWhite, menuAlpha),
                            layer + 1);
    if (inputActive) {
        // Doubled percent signs come out as single ones, leaving key tags for the caption bar:
        // "%%OK%%%s" becomes "%OK%" followed by the accept text. A guide longer than 255
        // characters is cut, not overrun.
        char guide[256];
        if (params.cancellable)
            std::snprintf(guide, sizeof guide, "%%DPAD_V%%%s %%OK%%%s %%CANCEL%%%s%%START%%%s",
                          SysString_Get(kSysStrSelect), SysString_Get(kSysStrAccept), SysString_Get(kSysStrOr),
                          SysString_Get(kSysStrRetBattle));
        else
            std::snprintf(guide, sizeof guide, "%%DPAD_V%%%s %%OK%%%s", SysString_Get(kSysStrSelect),
                          SysString_Get(kSysStrAccept));
        SysWin_DrawCaptionBar(kSysWinCaptionY, guide, WithAlpha(kMenuWhite, menuAlpha), layer + 1);
    }
    // The help line follows the moving bottom edge, 32 above it. With no item under the cursor,
    // nothing is drawn.
    if (const SceneDlgItem* item = items.At(cursor)) DrawInfo(*item, centre + eased / 2 - kInfoRaise, menuAlpha, layer + 1);
}
