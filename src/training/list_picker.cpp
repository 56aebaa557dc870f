/*
 * Runs one global scrolling list from which the player chooses an entry or backs out. The caller
 * sets title and entries, opens the picker, fills `inputs` before each Step and calls Draw. Step
 * takes it through fade-in, input and fade-out back to idle; then `open` drops, `resultPending`
 * rises, and `chosen` and `cancelled` hold the answer. Cursor and top row are worked out from the
 * entry count, so the entries have to be in place before Open and stay there while it is open.
 */
#include "training/list_picker.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "input/numpad_direction.h"
#include "scene/menu_sound.h"
#include "scene/sys_window.h"
#include "scene/sys_window_sheets.h"
#include "systext/tagged_text.h"

ListPicker g_ListPicker;

namespace {

// Either fade takes seven steps: 7 * 40 = 280 passes 255, while six steps reach only 240.
constexpr int32_t kPickerFadeStep = 40;
constexpr int32_t kPickerWalkSteps = 13;
constexpr int32_t kPickerLeft = 298;
constexpr int32_t kPickerTop = 40;
// The parts of the frame have to meet: 490 + 300 = 790, where the right column starts, and 120 +
// 470 = 590, where the bottom row starts.
constexpr int32_t kPickerMiddleX = 490;
constexpr int32_t kPickerMiddleWidth = 300;
constexpr int32_t kPickerRightX = 790;
constexpr int32_t kPickerMiddleY = 120;
constexpr int32_t kPickerMiddleHeight = 470;
constexpr int32_t kPickerBottomY = 590;
constexpr int32_t kPickerTitleY = 72;
constexpr int32_t kPickerRowY = 130;
constexpr int32_t kPickerRowPitch = 36;
constexpr int32_t kPickerTextX = 404;
constexpr int32_t kPickerRuleX = 324;
constexpr int32_t kPickerRuleWidth = 570;
constexpr int32_t kPickerRuleDrop = 27;
constexpr int32_t kPickerCursorX = 634;
constexpr int32_t kPickerCursorDrop = 11;
constexpr int32_t kPickerScrollX = 940;
constexpr int32_t kPickerScrollY = 140;
constexpr int32_t kPickerScrollHeight = 440;

int32_t PickerCount() { return int32_t(g_ListPicker.entries.size()); }

// The top row after one move of the cursor in `direction` (-1 up, 1 down).
void FollowCursor(int32_t direction) {
    // Keeps one more entry in view beyond the cursor in the direction of travel, except at the
    // ends of the list. The first and last entries set the top row directly, which also covers a
    // wrap from one end to the other.
    ListPicker& p = g_ListPicker;
    const int32_t count = PickerCount();
    if (count <= kListPickerRows || p.cursor == 0) {
        p.topRow = 0;
    } else if (p.cursor == count - 1) {
        p.topRow = count - kListPickerRows;
    } else if (direction < 0) {
        while (p.topRow > p.cursor - 1) --p.topRow;
    } else {
        while (p.cursor > p.topRow + kListPickerRows - 2 && p.topRow + kListPickerRows < count) ++p.topRow;
    }
}

void MoveOnce(int32_t direction) {
    ListPicker& p = g_ListPicker;
    const int32_t count = PickerCount();
    // Adding the count keeps the value from going negative: up from 0 in a list of 20 gives 19.
    // The list must not be empty here, since the remainder would divide by zero; Open refuses an
    // empty one.
    p.cursor = (p.cursor + direction + count) % count;
    FollowCursor(direction);
}

// Left and right walk up to 13 entries, stopping at either end; the first
// step of a walk that starts on an end wraps.
void Walk(int32_t direction) {
    ListPicker& p = g_ListPicker;
    const int32_t last = PickerCount() - 1;
    // With 30 entries, right from 5 lands on 18 and right from 20 stops at 29. Right from 29 wraps
    // to 0 and stops there, because 0 is an end too. Going through single moves keeps the top row
    // in step.
    for (int32_t step = 0; step < kPickerWalkSteps; ++step) {
        MoveOnce(direction);
        if (p.cursor == 0 || p.cursor == last) break;
    }
}

void StepInput() {
    ListPicker& p = g_ListPicker;
    const ListPickerInputs in = p.inputs;
    // The move comes before the buttons, so a confirm in the same step takes the entry just
    // reached.
    switch (in.direction) {
    case kDirDown: MoveOnce(1); break;
    case kDirUp: MoveOnce(-1); break;
    case kDirLeft: Walk(-1); break;
    case kDirRight: Walk(1); break;
    default: break;
    }
    // Other directions neither move nor sound. With a single entry the sound plays although the
    // cursor stays.
    if (in.direction == kDirDown || in.direction == kDirUp || in.direction == kDirLeft || in.direction == kDirRight)
        MenuSound_Play(kMenuSoundMove);
    // Confirm wins over cancel, and cancel over the jump.
    if (in.decide) {
        p.cancelled = 0;
        p.chosen = p.cursor;
        MenuSound_Play(kMenuSoundConfirm);
        p.state = kPickerFadeOut;
    } else if (in.cancel) {
        // `chosen` is left alone, so after a cancel it still holds the index the picker opened on.
        p.cancelled = 1;
        MenuSound_Play(kMenuSoundBack);
        p.state = kPickerFadeOut;
    } else if (in.square && p.jumpIndex >= 0 && p.jumpIndex < PickerCount() && p.jumpIndex != p.cursor) {
        // The direction points at the target, so the jump never wraps, and the single moves scroll
        // the list along. Open sets the jump index to -1, which turns the jump off, so a caller
        // wanting it sets the index after Open.
        const int32_t direction = p.jumpIndex < p.cursor ? -1 : 1;
        while (p.cursor != p.jumpIndex) MoveOnce(direction);
        MenuSound_Play(kMenuSoundConfirm);
    }
}

uint32_t White(int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu; }

void DrawSheetPart(DxTexHandle sheet, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
                   int32_t sh, uint32_t colour, int32_t layer) {
    DrawList_AddTexRect(DrawList_Default(), sheet, x, y, w, h, sx, sy, sw, sh, colour, 0, layer, 1);
}

// The three-by-three frame of the system sheet around the list.
void DrawFrame(uint32_t colour, int32_t layer) {
    const DxTexHandle sheet = SysWinSkin_Get(kSysWinSkin2);
    if (!sheet) return;
    const SysSheetRect& f = kSysWin01Frame;
    const int32_t side = kSysWin01FrameSide;
    const int32_t row = kSysWin01FrameRow;
    const int32_t middle = f.w - 2 * side;
    // Corners keep their sheet size. Only the middle column is stretched in width and only the
    // middle row in height, so the border's corners are not distorted.
    const int32_t xs[3] = {kPickerLeft, kPickerMiddleX, kPickerRightX};
    const int32_t ws[3] = {side, kPickerMiddleWidth, side};
    const int32_t sxs[3] = {f.x, f.x + side, f.x + side + middle};
    const int32_t sws[3] = {side, middle, side};
    const int32_t ys[3] = {kPickerTop, kPickerMiddleY, kPickerBottomY};
    const int32_t hs[3] = {row, kPickerMiddleHeight, row};
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 3; ++c)
            DrawSheetPart(sheet, xs[c], ys[r], ws[c], hs[r], sxs[c], f.y + row * r, sws[c], row, colour, layer);
}

}  // namespace

// A null text becomes an empty title, since a std::string cannot be assigned from null.
void ListPicker_SetTitle(const char* text) { g_ListPicker.title = text ? text : ""; }

// Cursor and top row are not adjusted to the new count here; Open does that.
void ListPicker_SetEntries(std::vector<std::string> entries) { g_ListPicker.entries = std::move(entries); }

void ListPicker_Open(int32_t initial, int32_t mode) {
    ListPicker& p = g_ListPicker;
    const int32_t count = PickerCount();
    // A second call while the picker is up, fade-out included, changes nothing.
    if (count == 0 || p.open) return;
    p.open = 1;
    p.resultPending = 0;
    p.alpha = 0;
    p.inputs = ListPickerInputs{};
    // An index outside the list is pulled in: with 20 entries, -1 opens on 0 and 99 on 19.
    p.chosen = p.cursor = std::clamp(initial, 0, count - 1);
    p.mode = mode;
    p.jumpIndex = -1;
    // Counts as cancelled until a confirm clears it.
    p.cancelled = 1;
    // Puts up to five entries above the cursor, but never scrolls past the last full page: in a
    // long list cursor 12 gives top row 7, and cursor 3 gives 0.
    p.topRow = count <= kListPickerRows ? 0 : std::min(std::max(p.cursor - 5, 0), count - kListPickerRows);
    p.cursorAnim.SetType(kCursorEpisodeRow);
    p.state = kPickerFadeIn;
}

void ListPicker_Step() {
    ListPicker& p = g_ListPicker;
    switch (p.state) {
    case kPickerFadeIn:
        // Inputs are not looked at during the fades, so a button pressed then has no effect unless
        // it is still set in the input state.
        p.alpha += kPickerFadeStep;
        if (p.alpha > 254) {
            p.alpha = 255;
            p.state = kPickerInput;
        }
        break;
    case kPickerInput: StepInput(); break;
    case kPickerFadeOut:
        p.alpha -= kPickerFadeStep;
        if (p.alpha < 1) {
            p.alpha = 0;
            p.state = kPickerIdle;
            // The result is announced only once the list has faded out completely, in the same
            // step that allows a new Open.
            p.open = 0;
            p.resultPending = 1;
        }
        break;
    default: break;
    }
    p.cursorAnim.Update();
}

void ListPicker_Draw() {
    ListPicker& p = g_ListPicker;
    // Covers the idle picker and a freshly opened one before its first step.
    if (p.alpha <= 0) return;
    const uint32_t white = White(p.alpha);
    const int32_t frameLayer = p.layer + 1;
    // Of commands on one layer the later lies underneath: the frame is
    // queued last, under the title, rules and cursor of its layer.
    SysText_DrawTaggedCentred(640, kPickerTitleY, p.title.c_str(), SysGlyph_GetTexture(), white, frameLayer, false,
                              100, 100, kSysWinFontSlot);
    const DxTexHandle skin = SysWinSkin_Get(kSysWinSkin);
    // The second condition ends a list shorter than the window.
    for (int32_t row = 0; row < kListPickerRows && p.topRow + row < PickerCount(); ++row) {
        const int32_t index = p.topRow + row;
        const int32_t y = kPickerRowY + kPickerRowPitch * row;
        SysText_DrawTaggedAligned(kPickerTextX, y, p.entries[size_t(index)].c_str(), SysGlyph_GetTexture(), white,
                                  p.layer + 2, index == p.cursor, 100, 100, kSysWinFontSlot);
        if (skin)
            DrawSheetPart(skin, kPickerRuleX, y + kPickerRuleDrop, kPickerRuleWidth, kSysSheetRule.h, kSysSheetRule.x,
                          kSysSheetRule.y, kSysSheetRule.w, kSysSheetRule.h, white, frameLayer);
        if (index != p.cursor) continue;
        // A band under the chosen row: the cursor's animations show only
        // where a cursor pattern was registered.
        DrawList_AddSolidRect(DrawList_Default(), kPickerRuleX, y - 4, kPickerRuleWidth, kPickerRowPitch - 4,
                              uint32_t(std::clamp(p.alpha * 160 / 255, 0, 255)) << 24 | 0x3C78C8u, frameLayer, 1);
        // Position and alpha are handed over on each draw, because the cursor's row on screen
        // changes with both moves and scrolling.
        p.cursorAnim.x = kPickerCursorX;
        p.cursorAnim.y = y + kPickerCursorDrop;
        p.cursorAnim.layer = frameLayer;
        p.cursorAnim.alpha = p.alpha;
        p.cursorAnim.visible = 1;
        p.cursorAnim.Draw();
    }
    if (PickerCount() > kListPickerRows)
        SysWin_DrawScrollBar(kPickerScrollX, kPickerScrollY, p.topRow, kListPickerRows, PickerCount(), 0,
                             kPickerScrollHeight, p.alpha, 0, frameLayer);
    // The frame is drawn with the same alpha as the text, so the whole picker fades as one.
    DrawFrame(white, frameLayer);
}

void ListPicker_Release() {
    ListPicker& p = g_ListPicker;
    // Drops the texts and the cursor's animations but leaves state, cursor and `open` as they are;
    // Reset puts those back too.
    p.title.clear();
    p.entries.clear();
    p.cursorAnim.animations.Release();
    p.mode = 0;
    p.jumpIndex = -1;
}

void ListPicker_Reset() {
    ListPicker_Release();
    ListPicker& p = g_ListPicker;
    // The layer goes back to 0 as well, so an owner using another one has to set it again.
    p.open = p.resultPending = p.alpha = p.cursor = p.topRow = p.chosen = p.layer = 0;
    p.state = kPickerIdle;
    p.cancelled = 1;
    p.inputs = ListPickerInputs{};
}
