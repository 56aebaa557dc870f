/*
 * Edits one pad's button assignments directly in that pad's record, so a press counts at once and
 * there is no separate copy to apply or discard. Update moves the cursor or writes the pressed
 * button into the cursor's row, and Draw reads the same record and cursor. Cancel is the step that
 * sends the records to the setting file, through PadButtonPage_Save.
 */
#include "menu/pad_button_page.h"

#include <cstdio>

#include "input/numpad_direction.h"
#include "input/pad_config.h"
#include "input/pad_setting.h"
#include "input/pad_state.h"
#include "scene/menu_sound.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"

namespace {

// The rows as the page names them: the buttons' letters, not the
// characters' move strengths.
constexpr const char* kRowLabels[kPadButtonPageRows] = {
    "A", "B", "C", "D", "A+B", "A+D", "B+C", "A+B+C", "A+B+C+D", "Restart", "FN1", "FN2",
};
constexpr int32_t kPadRowHeight = 40;
// The list sits above the key guide band.
constexpr int32_t kListRaise = 30;
constexpr int32_t kLabelColumn = 200;
constexpr int32_t kButtonColumn = 160;
constexpr int32_t kPadButtonsShown = 16;
constexpr int32_t kPadPageHeight = 600;
}  // namespace

bool PadButtonPage_Save() {
    CPadSetting_Manager manager;
    for (int32_t player = 0; player < kPadSettingPlayers; ++player) {
        const PadButtonConfig* record = PadConfig_GetRecord(player);
        // Rows from kAssignedRows on are not copied into the manager, so their changes last only
        // in the pad record.
        for (int32_t row = 0; row < kAssignedRows; ++row) manager.windows[player].assignment[row] = record->assignment[row];
    }
    return manager.Save();
}

void PadButtonPage::ResetToDefaults() {
    if (PadButtonConfig* record = PadConfig_GetRecord(targetPad)) PadConfig_FillDefaults(*record);
}

void PadButtonPage::BuildItems() {
    cursor = 0;
    SetWindow(kPadPageHeight);
}

int32_t PadButtonPage::Update() {
    PadButtonConfig* record = PadConfig_GetRecord(targetPad);
    PadState view;
    PadState_GetPad(view, targetPad, 0);
    // Read before StepAnimation, so the frame whose step ends the animation still ignores input.
    const bool takesInput = record && view.source && !IsAnimating();
    StepAnimation();
    if (!takesInput) return kOptionPageStay;
    // Tested ahead of the button loop, so the press that leaves the page is not also assigned to
    // the cursor's row.
    if (PadState_CheckCancel(view, kPadTestPressed)) {
        PadButtonPage_Save();
        MenuSound_Play(kMenuSoundBack);
        return kOptionPageLeave;
    }
    if (view.dir.newDir == kDirUp || view.dir.newDir == kDirDown) {
        // Up adds 11 instead of subtracting 1, which keeps the sum from going negative: row 0 goes
        // to 11 % 12 = 11, and down from row 11 goes to 12 % 12 = 0.
        cursor = (cursor + (view.dir.newDir == kDirUp ? kPadButtonPageRows - 1 : 1)) % kPadButtonPageRows;
        MenuSound_Play(kMenuSoundMove);
        return kOptionPageStay;
    }
    // The lowest-numbered button pressed this frame wins. Other rows already on that button keep
    // it, so two rows can share one.
    for (int32_t button = 0; button < kPadButtonsShown; ++button) {
        if (!(view.buttons[button] & kPadPressed)) continue;
        record->assignment[cursor] = button;
        OptionPage_MarkSettingsChanged();
        MenuSound_Play(kMenuSoundConfirm);
        break;
    }
    return kOptionPageStay;
}

void PadButtonPage::Draw() {
    const PadButtonConfig* record = PadConfig_GetRecord(targetPad);
    if (!record) return;
    const float fade = openRatio;
    const uint32_t text = SysWin_FadeColour(0xFFFFFFFFu, fade);
    const int32_t listHeight = kPadButtonPageRows * kPadRowHeight;
    // Twelve rows of 40 make 480, so the list starts 240 + 30 = 270 above the centre.
    const int32_t top = centerY - listHeight / 2 - kListRaise;
    const int32_t left = centerX - (kLabelColumn + kButtonColumn) / 2;
    char line[32];
    for (int32_t row = 0; row < kPadButtonPageRows; ++row) {
        const int32_t y = top + row * kPadRowHeight;
        SysWin_DrawFont3Text(left + kLabelColumn / 2, y + 8, kRowLabels[row], text, layer, 1);
        const int32_t button = PadConfig_GetAssignment(*record, row);
        const int32_t shown = row < kAssignedRows ? button : record->assignment[row];
        // Buttons are stored from 0 and shown from 1: a stored 0 reads "Button 1". A value outside
        // the pad's buttons shows a dash.
        if (shown >= 0 && shown < kPadButtonCount) std::snprintf(line, sizeof line, "Button %d", shown + 1);
        else std::snprintf(line, sizeof line, "-");
        SysWin_DrawFont3Text(left + kLabelColumn + kButtonColumn / 2, y + 8, line, text, layer, 1);
        SysWin_DrawButton(left, y, kLabelColumn + kButtonColumn, row == cursor, SysWin_FadeColour(0xFFFFFFFFu, fade),
                          layer);
    }
    std::snprintf(line, sizeof line, "Pad %d", targetPad + 1);
    SysWin_DrawFont3Text(centerX, top - 44, line, text, layer, 1);
    SysWin_DrawFrame(centerX, top + listHeight / 2 - 20, kLabelColumn + kButtonColumn + 32, listHeight + 70,
                     SysWin_FadeColour(0xFFFFFFFFu, fade), layer);
    char guide[160];
    // Each doubled percent sign prints as one, leaving %DPAD_V% and %CANCEL% in the string handed
    // to the caption bar.
    std::snprintf(guide, sizeof guide, "%%DPAD_V%%%s %%CANCEL%%%s", SysString_Get(kSysStrSelect),
                  SysString_Get(kSysStrCancel));
    SysWin_DrawCaptionBar(608, guide, text, layer);
}
