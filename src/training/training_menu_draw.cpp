// The training menu's drawing: the list picker and the sub-screens over it,
// the screen-view hint, the window with the page (title, tabs, dots, rows,
// scroll bar), the key help and the info line, and the black cover over the
// battle.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gfx/draw_list.h"
#include "scene/pad_set_screen.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"
#include "scene/sys_window_sheets.h"
#include "shell/hook_call.h"
#include "systext/tagged_text.h"
#include "training/list_picker.h"
#include "training/training_menu.h"

namespace {

// Queues one frame of the menu into the default draw list from the menu's current state; the only
// menu fields set here are the cursor animation's. Draw takes the sub-screens first, then the
// return hint and the window, and last the black cover. DrawPage places the rows and hands each to
// DrawRow, while DrawKeyHelp and DrawInfo describe the row under the cursor. Within a layer, what
// is queued earlier lies over what is queued later, so texts go in before the bars and bands
// behind them. The page's colours take windowAlpha, so window and contents fade together.
constexpr int32_t kHintY = 630;
constexpr int32_t kKeyHelpY = 686;
constexpr int32_t kInfoX = 196;
constexpr int32_t kInfoY = 612;
constexpr int32_t kInfoFitWidth = 1100;
constexpr int32_t kWindowHeight = 646;
constexpr int32_t kTitleY = 96;
constexpr int32_t kTabY = 92;
constexpr int32_t kDotY = 118;
constexpr int32_t kDotCentreX = 632;
constexpr int32_t kDotPitch = 24;
constexpr int32_t kRowTop = 150;
constexpr int32_t kRowPitch = 36;
// Offsets from kRowTop at which a row still draws, both ends included. At rest the rows at 0 to
// 396 pass, twelve of them, while -36 and 432 fall just outside.
constexpr int32_t kRowFirstShown = -34;
constexpr int32_t kRowLastShown = 431;
constexpr int32_t kCommandLabelX = 250;
constexpr int32_t kValueLabelX = 274;
constexpr int32_t kValueX = 904;
constexpr int32_t kValueRightEdge = 1184;
// One more than the 280 pixels between kValueX and kValueRightEdge: the first half width that no
// longer fits when centred.
constexpr int32_t kValueHalfLimit = 281;
constexpr int32_t kDelayX = 1104;
constexpr int32_t kCheckX = 242;
constexpr int32_t kBarMaxPitch = 320;
constexpr int32_t kBarMinPitch = 8;
constexpr int32_t kBarDrop = 24;
constexpr int32_t kBarHeight = 3;
constexpr int32_t kRuleX = 74;
constexpr int32_t kRuleWidth = 1000;
constexpr int32_t kRuleDrop = 26;
constexpr int32_t kGaugeX = 784;
constexpr int32_t kGaugeWidth = 240;
constexpr int32_t kNumberCentreX = 880;
constexpr int32_t kNumberBarX = 760;
constexpr int32_t kCursorX = 700;
constexpr int32_t kCursorDrop = 10;
constexpr int32_t kScrollX = 1240;
constexpr int32_t kScrollY = 140;
constexpr int32_t kScrollHeight = 440;
constexpr uint32_t kGaugeColour = 0xE1E17Du;
constexpr uint32_t kFrameColour = 0x646464u;
constexpr int32_t kDimLevel = 165;
constexpr int32_t kBandLeft = 74;
constexpr int32_t kBandWidth = 1000;
constexpr int32_t kBandRaise = 4;
constexpr uint32_t kBandColour = 0x3C78C8u;
constexpr int32_t kBandAlpha = 160;

// Replaces the top byte, so a colour that already carries an alpha can be passed as it is. The
// clamp matters because 256 shifted up by 24 would wrap to 0.
uint32_t WithAlpha(uint32_t rgb, int32_t alpha) {
    return uint32_t(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFFu);
}

// The colour scaled channel by channel by another (the item colour over
// white), or by a grey level.
uint32_t Modulate(uint32_t rgb, uint32_t by) {
    // The result has no alpha byte, so it goes through WithAlpha before drawing. Division
    // truncates: 128 scaled by 82 gives 41, and scaling by 255 changes nothing.
    uint32_t out = 0;
    for (int32_t shift = 0; shift < 24; shift += 8)
        out |= (((rgb >> shift) & 0xFF) * ((by >> shift) & 0xFF) / 255) << shift;
    return out;
}
// The product copies the level into all three channels, 165 becoming 0xA5A5A5; a level above 255
// would carry into the next channel.
uint32_t Grey(int32_t level) { return uint32_t(level) * 0x010101u; }

void MenuRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t layer) {
    DrawList_AddSolidRect(DrawList_Default(), x, y, w, h, colour, layer, 1);
}

// Draws nothing when the sheet has no texture handle, so the rest of the page still appears.
void SheetPart(int32_t texture, const SysSheetRect& src, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour,
               int32_t layer) {
    if (const DxTexHandle sheet = SysWinSkin_Get(texture))
        DrawList_AddTexRect(DrawList_Default(), sheet, x, y, w, h, src.x, src.y, src.w, src.h, colour, 0, layer, 1);
}

// Measures with the scale and font slot that MenuText draws with; DrawValueText relies on the two
// agreeing.
int32_t TextWidth(const char* text) { return SysText_MeasureTagged(text, 100, 100, kSysWinFontSlot); }

int32_t MenuText(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer, bool edge) {
    return SysText_DrawTaggedAligned(x, y, text, SysGlyph_GetTexture(), colour, layer, edge, 100, 100,
                                     kSysWinFontSlot);
}

// A value text centred on 904, or ending at 1184 when half its width would
// reach past it.
void DrawValueText(int32_t y, const char* text, uint32_t colour, int32_t layer, bool edge) {
    const int32_t width = TextWidth(text);
    const int32_t half = (width + 1) / 2;
    // A width of 560 is centred, from 624 to exactly 1184. A width of 600 has half 300, so it
    // starts at 584 and also ends at 1184: longer texts grow to the left only.
    const int32_t left = half >= kValueHalfLimit ? kValueRightEdge - width : kValueX - width / 2;
    MenuText(left, y, text, colour, layer, edge);
}

// The box spans 242 to 274, ending where the value labels begin.
void DrawCheckBox(int32_t y, bool checked, int32_t alpha, int32_t layer) {
    SheetPart(kSysWinTutorial, checked ? kSysTutorialChecked : kSysTutorialUnchecked, kCheckX, y - 8, 32, 32,
              WithAlpha(0xFFFFFF, alpha), layer);
}

void DrawRule(int32_t y, int32_t alpha, int32_t layer) {
    SheetPart(kSysWinSkin, kSysSheetRule, kRuleX, y + kRuleDrop, kRuleWidth, kSysSheetRule.h,
              WithAlpha(0xFFFFFF, alpha), layer);
}

// The blinking alpha of the screen-view hint: a period of 255 frames.
int32_t HintAlpha(int32_t lifeFrames) {
    // h steps through four quarters of 255: fade out, hidden, fade in, fully lit. Frame 32 gives h
    // 128 and alpha 127, frame 64 gives h 256 and alpha 0, frame 160 gives h 640 and alpha 130,
    // frame 192 gives h 768 and alpha 255.
    const int32_t h = (lifeFrames * 4) % 1020;
    const int32_t p = h % 255;
    if (h < 255) return 255 - p;
    if (h < 510) return 0;
    if (h < 765) return p;
    return 255;
}

}  // namespace

void CBtlTrainingMenu::Draw() {
    // A closed picker is still drawn until its alpha reaches 0, which lets it fade out.
    if (g_ListPicker.open || g_ListPicker.alpha > 0) ListPicker_Draw();
    if (commandView) commandView->Draw();
    if (settingsScreen && (settingsScreen->state == kPadSetRunning || settingsScreen->state == kPadSetClosing))
        settingsScreen->Draw();
    if (confirmDialog) confirmDialog->Draw();
    // The hint needs the menu hidden and no sub-screen present. A settings screen that exists but
    // is in neither state drawn above still holds it back.
    if (!inputActive && !visible && !coverUp && phase == kTrainingPhaseActive && !arcadeStyle && !confirmDialog &&
        !commandView && !settingsScreen) {
        char hint[256];
        const char* orWord = SysString_Get(kSysStrOr);
        // Each doubled percent comes out as one, leaving button tags such as %CANCEL% for the text
        // drawing to resolve.
        std::snprintf(hint, sizeof hint, "%%CANCEL%%%s%%START%%%s %%OK%%%s%%SELECT%%%s", orWord,
                      SysString_Get(kSysStrRetBattle), orWord, SysString_Get(kSysStrRetMenu));
        SysWin_DrawCaptionBar(kHintY, hint, WithAlpha(0xFFFFFF, HintAlpha(lifeFrames)), layer);
    }
    if (loaderDone && windowAlpha > 0) {
        SysWindowDesc window;
        window.x = kScreenWidth / 2;
        window.y = kScreenHeight / 2;
        window.width = kScreenWidth;
        window.height = kWindowHeight;
        window.openRatio = 1.0f;
        window.colour = WithAlpha(0xFFFFFF, windowAlpha);
        window.layer = layer;
        window.DrawPauseStyle();
        DrawPage();
        if (inputActive && !arcadeStyle) DrawKeyHelp();
        DrawInfo();
    }
    // While not leaving, cover 0 to 255 gives alpha 0 to 128. While leaving, cover 255 gives 128
    // and cover 0 gives 255, so the switch at full cover makes no jump and the screen goes on to
    // black. Queued last on the menu's own layer, the cover lies beneath the window.
    const int32_t coverAlpha = leaving ? std::min((255 - cover) * 127 / 255 + 128, 255) : cover * 128 / 255;
    MenuRect(0, 0, kScreenWidth, kScreenHeight, WithAlpha(0, coverAlpha), layer);
}

void CBtlTrainingMenu::DrawPage() {
    const int32_t l = layer + 1;
    const int32_t alpha = windowAlpha;
    const SceneDlgItemList& items = pageItems[page];
    // FillRowLists leaves -1 for a page without a heading, so the title relies on At giving null
    // for that index.
    if (const SceneDlgItem* heading = items.At(headingIndex[page]))
        SysText_DrawTaggedCentred(kScreenWidth / 2, kTitleY - SysWin_Font3LineHeight() / 2, heading->text.c_str(),
                                  SysGlyph_GetTexture(), WithAlpha(heading->colour, alpha), l, false, 100, 100,
                                  kSysWinFontSlot);
    const struct {
        int32_t x;
        const char* text;
    } tabs[] = {{300, "%L2%+%DPAD_H%"}, {430, "%L1%"}, {802, "%R1%"}, {882, "%R2%+%DPAD_H%"}};
    for (const auto& tab : tabs) MenuText(tab.x, kTabY, tab.text, WithAlpha(0xFFFFFF, alpha), l, false);
    // Dots are placed by their left edges. With seven pages the first is at 632 - 6 * 24 / 2 = 560
    // and the last at 704; each being 16 wide, the group is centred on 640.
    const int32_t dotsLeft = kDotCentreX - (kTrainingPageCount - 1) * kDotPitch / 2;
    for (int32_t p = 0; p < kTrainingPageCount; ++p)
        SheetPart(kSysWinSkin2, p == page ? kSysWin01DotOn : kSysWin01DotOff, dotsLeft + kDotPitch * p, kDotY, 16, 16,
                  WithAlpha(0xFFFFFF, alpha), l);
    const float slide = float(std::abs(rowSlide)) / 100.0f;
    const std::vector<int32_t>& rows = pageRows[size_t(page)];
    for (int32_t i = 0; i < int32_t(rows.size()); ++i) {
        // The second term holds rows back towards their places before the scroll. Going from top
        // row 0 to 1, row 1 ends at offset 0; at slide 1.0 it is still at 36, at 0.5 it is at 18.
        const int32_t d = kRowPitch * (i - topRow) + int32_t(slide * float(kRowPitch * (topRow - previousTopRow)));
        if (d < kRowFirstShown || d > kRowLastShown) continue;
        // i is the position in the row list, which is what cursorRow and topRow count; the item's
        // index in the page differs once a heading stands before it.
        DrawRow(*items.At(rows[size_t(i)]), i, kRowTop + d, slide);
    }
    // The scroll bar waits for a fully opaque window and for more rows than fit.
    if (alpha == 255 && int32_t(rows.size()) > kTrainingVisibleRows)
        SysWin_DrawScrollBar(kScrollX, kScrollY, topRow, kTrainingVisibleRows, int32_t(rows.size()), 0, kScrollHeight,
                             alpha, lifeFrames, l);
}

void CBtlTrainingMenu::DrawRow(const SceneDlgItem& item, int32_t index, int32_t y, float slide) {
    const int32_t l = layer + 1;
    const int32_t alpha = windowAlpha;
    const bool disabled = IsDisabled(item.id);
    const bool cursor = index == cursorRow;
    // A disabled row is dimmed; on the cursor's blue band the darker dim
    // would vanish, so there it takes the lighter one with an outline.
    const uint32_t dim = Grey(cursor ? kDimLevel : kDimLevel / 2);
    // Off the cursor a disabled white label comes out as grey 82, on it as grey 165; an enabled
    // one keeps its colour.
    const uint32_t label = Modulate(item.colour, disabled ? dim : 0xFFFFFF);
    const uint32_t valueColour = disabled ? Grey(kDimLevel) : 0xFFFFFFu;
    const bool command = item.kind == kDlgItemCommand;
    MenuText(command ? kCommandLabelX : kValueLabelX, y, item.text.c_str(), WithAlpha(label, alpha), l,
             cursor && disabled);
    const int32_t count = int32_t(item.entries.size());
    // An index outside the entries gives a null entry, which below means an empty text and a gauge
    // of 0 instead of a read past the end.
    const SceneDlgItem* entry =
        item.currentIndex >= 0 && item.currentIndex < count ? item.entries[size_t(item.currentIndex)].get() : nullptr;
    // A changed value takes wordColor even on a disabled row. Dummy slot rows ignore this and use
    // valueColour.
    const uint32_t changed = IsValueChanged(item) ? wordColor : valueColour;
    if (item.kind == kDlgItemValueList) {
        const int32_t slot = TrainingItem_SlotIndex(item.id);
        const int32_t bound = TrainingItem_BoundIndex(item.id);
        std::string text = entry ? entry->text : "";
        if (slot >= 0) {
            // A dummy slot row shows its recording's length in place of the entry's text, or
            // emptySlotText when there are no frames.
            const int32_t frames = Hook_Ask(TrainingMenu_Services().dummySlotFrames, 0, slot);
            char length[32];
            std::snprintf(length, sizeof length, "%4dF", frames);
            text = frames > 0 ? length : emptySlotText;
            DrawCheckBox(y, TrainingMenu_SlotSelected(slot) != 0, alpha, l);
        }
        DrawValueText(y, text.c_str(), WithAlpha(slot >= 0 ? valueColour : changed, alpha), l, cursor);
        const int32_t width = TextWidth(text.c_str());
        // 2 stands for no arrows, as there is nothing to choose between. With five entries, index
        // 0 gives -1, 1 to 3 give 0 and 4 gives 1.
        const int32_t arrows = count < 2 ? 2 : item.currentIndex <= 0 ? -1 : item.currentIndex >= count - 1 ? 1 : 0;
        if (arrows != 2) SysWin_DrawPageArrows(kValueX, y, width, arrows, WithAlpha(valueColour, alpha), l);
        if (count >= 2) {
            // Five entries get 64 pixels each, a bar of 320 starting at 744. Fifty would get 6,
            // are raised to 8, and make a bar of 400 starting at 704.
            const int32_t pitch = std::max(kBarMinPitch, kBarMaxPitch / count);
            const int32_t left = kValueX - pitch * count / 2;
            const int32_t defaultIndex = GetDefaultIndex(item.id);
            // Queued before the black bar, so they lie over it.
            for (int32_t e = 0; e < count; ++e) {
                // The current entry's colour wins when it is also the default. Segments are one
                // pixel narrower than the pitch, so the black bar shows between them.
                const uint32_t colour = e == item.currentIndex ? barSelectColor
                                        : e == defaultIndex    ? barColor
                                                               : kFrameColour;
                MenuRect(left + pitch * e, y + kBarDrop, pitch - 1, kBarHeight, WithAlpha(colour, alpha), l);
            }
            MenuRect(left, y + kBarDrop, pitch * count, kBarHeight, WithAlpha(0, alpha), l);
        }
        if (bound >= 0) {
            char delay[16];
            std::snprintf(delay, sizeof delay, "(%2dF)", TrainingMenu_BoundDelay(bound));
            MenuText(kDelayX, y, delay, WithAlpha(valueColour, alpha), l, false);
            DrawCheckBox(y, TrainingMenu_BoundEnabled(bound) != 0, alpha, l);
        }
    } else if (item.kind == kDlgItemGaugeList) {
        const char* text = entry ? entry->text.c_str() : "";
        SysText_DrawTaggedCentred(kValueX, y + 1, text, SysGlyph_GetTexture(), WithAlpha(changed, alpha), l, cursor,
                                  100, 100, kSysWinFontSlot);
        const int32_t gauge = entry ? entry->gauge : 0;
        // A max below 1 would divide by zero and a gauge outside 0 to max has no share to show;
        // both fill the bar. Otherwise a gauge of 2500 with max 10000 gives 60 of the 240 pixels.
        const int32_t width = item.max < 1 || gauge < 0 || gauge > item.max ? kGaugeWidth : gauge * kGaugeWidth / item.max;
        MenuRect(kGaugeX, y + 2, width, 20, WithAlpha(kGaugeColour, alpha), l);
        // Queued after the fill, so only a two-pixel border of it remains visible.
        MenuRect(kGaugeX - 2, y, kGaugeWidth + 4, 24, WithAlpha(kFrameColour, alpha), l);
    } else if (item.kind == kDlgItemNumber) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", item.currentIndex);
        SysText_DrawTaggedCentred(kNumberCentreX, y + 1, number, SysGlyph_GetTexture(), WithAlpha(changed, alpha), l,
                                  cursor, 100, 100, kSysWinFontSlot);
        // For a number row currentIndex is the number itself, not a place in entries: 50 with max
        // 200 gives 60 pixels.
        const int32_t width = item.max < 1 ? kGaugeWidth : item.currentIndex * kGaugeWidth / item.max;
        MenuRect(kNumberBarX, y, width, 24, WithAlpha(kGaugeColour, alpha), l);
        MenuRect(kNumberBarX - 2, y - 2, kGaugeWidth + 4, 28, WithAlpha(kFrameColour, alpha), l);
    }
    if (item.kind != kDlgItemNumber) DrawRule(y, alpha, l);
    if (!cursor) return;
    // A band under the chosen row (queued after its texts, so beneath them):
    // the cursor's animations show only where a cursor pattern was
    // registered.
    MenuRect(kBandLeft, y - kBandRaise, kBandWidth, kRowPitch - 4, WithAlpha(kBandColour, alpha * kBandAlpha / 255), l);
    cursorAnim.x = kCursorX;
    // Going from row 3 to 4, slide 1.0 takes off 36 and starts the cursor on its old row. If the
    // page scrolled by the same step, y carries the opposite shift and the cursor stands still
    // while the rows move.
    cursorAnim.y = y - int32_t(slide * float(kRowPitch * (cursorRow - previousCursorRow))) + kCursorDrop;
    cursorAnim.layer = layer;
    cursorAnim.alpha = alpha;
    cursorAnim.visible = 1;
    cursorAnim.Draw();
}

void CBtlTrainingMenu::DrawKeyHelp() {
    std::string help;
    char piece[256];
    // Three arguments are passed whatever the format holds; an absent one is an empty string, and
    // snprintf ignores the surplus.
    const auto add = [&](const char* format, int32_t a, int32_t b = -1, int32_t c = -1) {
        std::snprintf(piece, sizeof piece, format, SysString_Get(a), b >= 0 ? SysString_Get(b) : "",
                      c >= 0 ? SysString_Get(c) : "");
        help += piece;
    };
    if (g_ListPicker.open) {
        add("%%DPAD_ON%%%s", kSysStrSelect);
        if (g_ListPicker.jumpIndex >= 0) add(" %%SQUARE%%%s", kSysStrTmSetDefault);
        add(" %%OK%%%s %%CANCEL%%%s", kSysStrAccept, kSysStrCancel);
    } else {
        const SceneDlgItem* item = CurrentItem();
        const int32_t id = item ? item->id : -1;
        if (item && item->entries.size() >= 2) add("%%DPAD_V%%%s %%DPAD_H%%%s", kSysStrSelect, kSysStrChange);
        else add("%%DPAD_V%%%s", kSysStrSelect);
        const int32_t slot = TrainingItem_SlotIndex(id);
        // The order of these tests matters: dummy slot rows are built as value lists too, so
        // testing the kind first would give them the general list help.
        if (TrainingItem_BoundIndex(id) >= 0) {
            add(" %%OK%%%s %%TRIANGLE%%%s %%SQUARE%%%s", kSysStrTmChangeDelayFrame, kSysStrTmSelDialogOpen,
                kSysStrTmSelChange);
        } else if (slot >= 0) {
            if (Hook_Ask(TrainingMenu_Services().dummySlotFrames, 0, slot) > 0)
                add(" %%OK%%%s %%TRIANGLE%%%s %%SQUARE%%%s", kSysStrTmStartDummy, kSysStrTmClearDummy,
                    kSysStrTmSelChange);
            else
                add(" %%OK%%%s", kSysStrTmStartDummy);
        } else if (item && (item->kind == kDlgItemValueList || item->kind == kDlgItemGaugeList)) {
            add(" %%TRIANGLE%%%s", kSysStrTmSelDialogOpen);
        } else if (item && TrainingItem_IsCommandRow(id)) {
            add(" %%OK%%%s", kSysStrAccept);
        }
        add(" %%CANCEL%%%s%%START%%%s %%SELECT%%%s", kSysStrOr, kSysStrRetBattle, kSysStrHideMenu);
    }
    SysWin_DrawCaptionBar(kKeyHelpY, help.c_str(), WithAlpha(0xFFFFFF, windowAlpha), layer + 1);
}

// The help line of the current entry (a value list's entry that has one) or
// of the current item, squeezed when it would run wider than the window.
void CBtlTrainingMenu::DrawInfo() {
    const SceneDlgItem* item = CurrentItem();
    if (!item) return;
    const int32_t count = int32_t(item->entries.size());
    const SceneDlgItem* entry = item->kind == kDlgItemValueList && item->currentIndex >= 0 && item->currentIndex < count
                                    ? item->entries[size_t(item->currentIndex)].get()
                                    : nullptr;
    const char* info = entry && !entry->info.empty() ? entry->info.c_str() : item->info.c_str();
    const int32_t width = TextWidth(info);
    // Only the width is squeezed. Rounding down keeps the line inside the limit: 1600 pixels give
    // 110000 / 1600 = 68 percent, about 1088 pixels.
    const int32_t scale = width > kInfoFitWidth ? kInfoFitWidth * 100 / width : 100;
    SysText_DrawTaggedScaled(kInfoX, kInfoY, info, SysGlyph_GetTexture(), WithAlpha(0xFFFFFF, windowAlpha),
                             layer + 1, false, scale, 100, kSysWinFontSlot);
}
