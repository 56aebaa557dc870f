/*
 * Turns a table of row specs into page items and supplies the behaviour common to pages that keep
 * settings. A derived page calls BuildRows, reads its stored values into the choices, and answers
 * DefaultChoice, on which both the reset and the value colours depend. From then on Update writes
 * the choices out after the input.
 */
#include "menu/option_row_page.h"

#include <cstring>

#include "input/pad_state.h"
#include "scene/option_text.h"
#include "scene/sys_window.h"

namespace {
constexpr int32_t kRowCaptionRow = 47;
}  // namespace

void OptionRowPage::BuildRows(const OptionRowSpec* rows, int32_t count, int32_t titleRow, int32_t headingY,
                              int32_t windowHeight) {
    SetItemCount(count);
    for (int32_t i = 0; i < count; ++i) {
        const OptionRowSpec& row = rows[i];
        SetItem(i, OptionText_Get(row.labelRow), OptionHelp_Get(row.help));
        // Cells count from firstCell but choices count from 0: a row with firstCell 1 and
        // cellCount 2 takes cells 1 and 2 as choices 0 and 1.
        for (int32_t c = 0; c < row.cellCount; ++c) AddChoice(i, OptionText_GetCell(row.labelRow, row.firstCell + c), c);
        SetItemPos(i, row.y);
    }
    SetTitle(OptionText_GetCell(titleRow, 0), OptionText_GetCell(titleRow, 1));
    SetHeadingSprite(headingY);
    SetWindow(windowHeight);
    MoveFocus(0);
    focusMover.Step();
}

int32_t OptionRowPage::FindItemOfRow(int32_t row) const {
    const char* label = OptionText_Get(row);
    // An empty label is refused, since it would match the first item whose own label is empty.
    if (!label || !label[0]) return -1;
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (std::strcmp(GetLabel(i), label) == 0) return i;
    return -1;
}

void OptionRowPage::ApplyDefaults() {
    for (int32_t i = 0; i < GetItemCount(); ++i)
        if (DefaultChoice(i) != kOptionNoDefault) SetChoice(i, DefaultChoice(i));
}

int32_t OptionRowPage::Update() {
    const int32_t result = UpdateInput();
    // The frame that leaves writes nothing here.
    if (result != kOptionPageStay) return result;
    WriteSettings();
    return kOptionPageStay;
}

void OptionRowPage::ResetToDefaults() {
    ApplyDefaults();
    WriteSettings();
}

bool OptionRowPage::DecidePressed() const {
    if (IsAnimating()) return false;
    PadState pad;
    PadState_GetAnyPad(pad);
    return PadState_CheckDecide(pad, kPadTestPressed) != 0;
}

uint32_t OptionRowPage::GetValueColor(int32_t item, int32_t choice, uint32_t defaultColor) {
    const int32_t factory = DefaultChoice(item);
    return factory == kOptionNoDefault || choice == factory ? defaultColor : kOptionColourChanged;
}

void OptionRowPage::Draw() {
    DrawPage();
    SysWin_DrawCaptionBar(kSysWinCaptionY, OptionText_Get(kRowCaptionRow), kOptionColourNormal, layer + 1);
}
