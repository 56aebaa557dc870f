/*
 * Lets up to two pads edit their own button layouts side by side, test them or restore the factory
 * layout. Each frame Update either offers an empty panel to a pad or passes an occupied one
 * through PanelInput, then copies the occupied panels' ids to the live settings record. Button
 * numbers become ids when a panel is read and turn back into numbers when it is written. Draw only
 * reads the state Update left behind, with openRatio scaling the layout and its alpha.
 */
#include "menu/option_controller_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "gfx/draw_list.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "menu/option_input_icons.h"
#include "menu/system_setting_record.h"
#include "scene/menu_sound.h"
#include "scene/option_text.h"
#include "scene/sys_window.h"
#include "systext/tagged_text.h"

namespace {
// Indexed by stored button number: button 0 has id 7, and button 8 has none. Id 14, the sub
// button's glyph, does not occur here, so it converts to no button.
constexpr int32_t kPadButtonIds[kControllerButtonRows] = {7, 6, 4, 5, 11, 8, 12, 9, -1, 15, 13, 10};
// The order pad buttons are looked at for an assignment.
constexpr int32_t kPadAssignOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11, 10};
constexpr int32_t kPadLabelRow = 29;
constexpr int32_t kPadPromptRow = 30;
constexpr int32_t kPadHeaderRow = 31;
constexpr int32_t kPadCaptionRow = 50;
constexpr int32_t kPadNoneCell = 10;
// Label cells of rows 0-14.
constexpr int32_t kPadRowCells[kControllerRows] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 11, 12};
constexpr int32_t kPadPanelOffset = 300;
constexpr int32_t kPadRowStep = 32;
constexpr int32_t kPadFrameWidth = 360;
constexpr int32_t kPadFrameHeight = 500;
// The title's top below the frame's outer top edge.
constexpr int32_t kPadTitleInset = 10;
constexpr int32_t kPadWindowHeight = 668;
constexpr int32_t kPadHeadingY = 160;
constexpr int32_t kPadLayer = 20;
constexpr int32_t kPadSubButtonId = 14;
constexpr int32_t kPadTestAlphaStep = 32;
// Half the width of the test's input icons (a direction and the buttons).
constexpr int32_t kPadTestIconsHalfWidth = 44;
constexpr uint32_t kPadHeaderColour = 0xFFE800u;
constexpr float kPadPulseStep = 0.026166668f;

struct PadGlyph {
    int32_t w, h, sx, sy;
};
// Ids 4-15 in the icon sheet.
constexpr PadGlyph kPadGlyphs[12] = {
    {32, 32, 0, 0},  {32, 32, 32, 0},  {32, 32, 64, 0}, {32, 32, 96, 0}, {44, 32, 0, 32},  {44, 32, 48, 32},
    {48, 32, 0, 128}, {44, 32, 0, 64}, {44, 32, 48, 64}, {48, 32, 0, 160}, {36, 32, 4, 96}, {36, 32, 52, 96},
};

const char* PadCell(int32_t row, int32_t cell) {
    const char* text = OptionText_GetCell(row, cell);
    return text ? text : "";
}

uint32_t PadWithAlpha(uint32_t rgb, int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | (rgb & 0xFFFFFFu); }

// centreX is the middle of the glyph, but y is its top edge. Ids outside 4-15, -1 among them, draw
// nothing, which also keeps the table index within 0-11.
void PadDrawGlyph(DxTexHandle sheet, int32_t id, int32_t centreX, int32_t y, uint32_t colour, int32_t layer) {
    if (!sheet || id < 4 || id > 15) return;
    const PadGlyph& g = kPadGlyphs[id - 4];
    DrawList_AddTexRect(nullptr, sheet, centreX - g.w / 2, y, g.w, g.h, g.sx, g.sy, g.w, g.h, colour, 0, layer, 0);
}
}  // namespace

int32_t ControllerPage_IdOfButton(int32_t button) {
    return button >= 0 && button < kControllerButtonRows ? kPadButtonIds[button] : -1;
}

// Builds a default record in a local buffer, so the live settings stay untouched, and takes pad
// row 0 whichever pad asks.
void ControllerPage_FactoryIds(int32_t* ids) {
    uint8_t factory[kSettingRecordBytes];
    SystemSettingRecord_Defaults(factory, 0);
    const int8_t* row = SystemSettingRecord(factory).PadRow(0);
    for (int32_t r = 0; r < kControllerButtonRows; ++r) ids[r] = ControllerPage_IdOfButton(row[r]);
}

// The id >= 0 test matters because the table itself holds -1 at button 8: without it, "none" would
// come back as button 8.
int32_t ControllerPage_ButtonOfId(int32_t id) {
    for (int32_t button = 0; button < kControllerButtonRows; ++button)
        if (id >= 0 && kPadButtonIds[button] == id) return button;
    return -1;
}

COptionController::COptionController() {
    inputMode = kOptionInputAny;
    SetItemCount(kControllerRows);
    layer = kPadLayer;
    SetHeadingSprite(kPadHeadingY);
}

void COptionController::ReadPanel(ControllerPanel& panel) {
    const int8_t* row = SystemSetting_Live().PadRow(panel.pad);
    for (int32_t r = 0; r < kControllerButtonRows; ++r) panel.ids[r] = row ? ControllerPage_IdOfButton(row[r]) : -1;
}

void COptionController::ReadSettings() {
    for (ControllerPanel& panel : panels)
        if (panel.pad >= 0) ReadPanel(panel);
}

// Empty panels are skipped, since pad -1 would address bytes before the pad rows. "None" is stored
// as -1, so a stored 8, which reads as none, becomes -1 at the next write.
void COptionController::WriteSettings() {
    for (const ControllerPanel& panel : panels) {
        if (panel.pad < 0) continue;
        int8_t* row = reinterpret_cast<int8_t*>(SystemSetting_Live().Data() + kSetPadRows + kSettingPadRowBytes * panel.pad);
        for (int32_t r = 0; r < kControllerButtonRows; ++r) row[r] = int8_t(ControllerPage_ButtonOfId(panel.ids[r]));
    }
}

// The pad its owner chose (the options' deciding pad, the pad screen's
// side) opens panel A.
void COptionController::BuildItems() {
    SetWindow(kPadWindowHeight);
    // The pad must be set before ReadSettings, which skips panels without one. A targetPad out of
    // range leaves panel A empty until a pad joins it.
    panels[0].pad = targetPad >= 0 && targetPad < kPadCount ? targetPad : -1;
    ReadSettings();
    SetHeadingSprite(kPadHeadingY);
    for (ControllerPanel& panel : panels) {
        panel.cursorAnim.SetType(0);
        panel.testMask = 0;
        panel.testState = kControllerTestOff;
        panel.testAlpha = 0;
    }
}

// Swaps instead of duplicating: if row 0 holds 7 and row 3 holds 5, giving 5 to row 0 leaves 7 on
// row 3. When the chosen row was empty, the other row becomes empty.
void COptionController::Assign(ControllerPanel& panel, int32_t id) {
    for (int32_t r = 0; r < kControllerButtonRows; ++r)
        if (r != panel.row && panel.ids[r] == id) panel.ids[r] = panel.ids[panel.row];
    panel.ids[panel.row] = id;
    OptionPage_MarkSettingsChanged();
    MenuSound_Play(kMenuSoundConfirm);
}

// The modes take precedence in order: a running test first, then a row waiting for a button, then
// normal movement. Each of the first two returns early, so the panel can neither move nor close
// until it has ended.
int32_t COptionController::PanelInput(ControllerPanel& panel) {
    PadState view;
    PadState_GetPad(view, panel.pad, 0);
    switch (panel.testState) {
    case kControllerTestFadeIn:
        // From 0 the alpha passes 224 and reaches 256 on the eighth frame, where it is set to 255;
        // the fade-out also takes eight frames.
        panel.testAlpha += kPadTestAlphaStep;
        if (panel.testAlpha > 254) {
            panel.testAlpha = 255;
            panel.testState = kControllerTestOn;
        }
        return 0;
    case kControllerTestOn:
        // Bit g stands for row g, not for the pad button, so the test follows the layout as
        // edited. The direction goes in from bit 16 up, clear of these nine bits.
        for (int32_t g = 0; g < 9; ++g) {
            const int32_t button = ControllerPage_ButtonOfId(panel.ids[g]);
            if (button >= 0 && (view.buttons[button] & kPadHeld)) panel.testMask |= 1u << g;
        }
        panel.testMask |= uint32_t(view.dir.dir) << 16;
        if (PadState_CheckSubButton(view, kPadTestPressed)) panel.testState = kControllerTestFadeOut;
        return 0;
    case kControllerTestFadeOut:
        panel.testAlpha -= kPadTestAlphaStep;
        if (panel.testAlpha <= 0) {
            panel.testAlpha = 0;
            panel.testState = kControllerTestOff;
        }
        return 0;
    default: break;
    }
    if (panel.waiting) {
        // The row waits for a button: the first pressed takes it, whichever
        // it is (decide and back included); the sub button gives up.
        if (PadState_CheckSubButton(view, kPadTestPressed)) {
            panel.waiting = false;
            MenuSound_Play(kMenuSoundBack);
            return 0;
        }
        // If several buttons go down in the same frame, the earliest in kPadAssignOrder wins.
        // Button 8 is not in that list.
        for (int32_t button : kPadAssignOrder) {
            if (!(view.buttons[button] & kPadPressed)) continue;
            panel.waiting = false;
            Assign(panel, ControllerPage_IdOfButton(button));
            return 0;
        }
        return 0;
    }
    const uint8_t moved = view.dir.newDir;
    if (moved == 8 || moved == 2) {
        // Going up adds 14 instead of subtracting 1, so the modulo never sees a negative number:
        // row 0 leads to row 14.
        panel.row = (panel.row + (moved == 8 ? kControllerRows - 1 : 1)) % kControllerRows;
        panel.slide = 0;
        MenuSound_Play(kMenuSoundMove);
        return 0;
    }
    if (PadState_CheckDecide(view, kPadTestPressed)) {
        MenuSound_Play(kMenuSoundConfirm);
        if (panel.row < kControllerButtonRows) {
            panel.waiting = true;
            panel.slide = 0;
        } else if (panel.row == kControllerTestRow) {
            panel.testState = kControllerTestFadeIn;
        } else if (panel.row == kControllerResetRow) {
            ControllerPage_FactoryIds(panel.ids);
            OptionPage_MarkSettingsChanged();
        } else {
            return -1;
        }
        return 0;
    }
    // Back (the key guide's) or the sub button leaves the panel from any row.
    if (PadState_CheckCancel(view, kPadTestPressed) || PadState_CheckSubButton(view, kPadTestPressed)) {
        MenuSound_Play(kMenuSoundBack);
        return -1;
    }
    if (panel.row >= kControllerButtonRows) return 0;
    const uint8_t held = view.dir.dir;
    // slide counts the frames held, positive to the right and negative to the left; reversing
    // restarts it at 1 or -1. DrawPanel shifts and fades the row's glyph by the same number, so it
    // has faded out at 15, one frame before the row clears.
    if (held == 6) panel.slide = panel.slide < 0 ? 1 : panel.slide + 1;
    else if (held == 4) panel.slide = panel.slide > 0 ? -1 : panel.slide - 1;
    else panel.slide = 0;
    if (std::abs(panel.slide) >= kControllerClearHold) {
        panel.slide = 0;
        if (panel.ids[panel.row] != -1) {
            panel.ids[panel.row] = -1;
            OptionPage_MarkSettingsChanged();
            MenuSound_Play(kMenuSoundConfirm);
        }
    }
    return 0;
}

int32_t COptionController::Update() {
    // PanelInput only adds bits, so the mask must start empty each frame or released buttons would
    // stay lit in the test.
    for (ControllerPanel& panel : panels) panel.testMask = 0;
    if (!closing && !IsAnimating()) {
        // Without leftNow, the sub button press that closes panel A would be seen again by an
        // empty panel B in the same pass and open it for the same pad.
        bool leftNow[kPadCount] = {};
        for (ControllerPanel& panel : panels) {
            if (panel.pad < 0) {
                for (int32_t pad = 0; pad < kPadCount && panel.pad < 0; ++pad) {
                    if (leftNow[pad] || pad == panels[0].pad || pad == panels[1].pad) continue;
                    PadState view;
                    PadState_GetPad(view, pad, 0);
                    if (!PadState_CheckSubButton(view, kPadTestPressed)) continue;
                    panel.pad = pad;
                    panel.row = kControllerExitRow;
                    ReadPanel(panel);
                    MenuSound_Play(kMenuSoundConfirm);
                }
                continue;
            }
            if (PanelInput(panel) < 0) {
                leftNow[panel.pad] = true;
                panel.pad = -1;
                panel.slide = 0;
                panel.waiting = false;
                panel.testState = kControllerTestOff;
                continue;
            }
            panel.focus.Step();
            panel.cursorAnim.Update();
        }
        // Returning before WriteSettings loses no edit: a panel changes no ids in the frame it
        // closes, and earlier changes were written in the frame they were made.
        if (panels[0].pad < 0 && panels[1].pad < 0) return kOptionPageLeave;
    }
    pulsePhase += kPadPulseStep;
    // Swings between 1 and 255; at this phase step a full cycle takes about 240 updates (6.2832 /
    // 0.026166668).
    pulseAlpha = 128 - int32_t(-127.0f * std::cos(pulsePhase));
    StepAnimation();
    WriteSettings();
    return kOptionPageStay;
}

void COptionController::DrawPanel(const ControllerPanel& panel, int32_t index, int32_t panelX) {
    const float ratio = openRatio;
    const int32_t alpha = int32_t(255.0f * ratio);
    const uint32_t white = PadWithAlpha(0xFFFFFF, alpha);
    const std::string title = PanelTitle(index);
    const SysSheetRect titleRect = TitleRect(index);
    SysText_DrawTaggedScaled(titleRect.x, titleRect.y, title.c_str(), iconTexture, white, layer, false, 100, 100, 0);
    // The frame lies under the rows and the cursor bar.
    SysWin_DrawFrame(panelX, centerY, kPadFrameWidth, int32_t(float(kPadFrameHeight) * ratio), white, layer - 2);
    if (panel.pad < 0) {
        // Cell 4 decides the wording: if the text table has it, the three lines come from cells 4,
        // 5 and 7, otherwise from 0, 1 and 3.
        const bool second = OptionText_GetCell(kPadPromptRow, 4) != nullptr;
        const int32_t cells[3] = {second ? 4 : 0, second ? 5 : 1, second ? 7 : 3};
        for (int32_t line = 0; line < 3; ++line)
            SysWin_DrawFont3Text(panelX, centerY - 48 + line * kPadRowStep, PadCell(kPadPromptRow, cells[line]), white, layer, 1);
        PadDrawGlyph(iconTexture, kPadSubButtonId, panelX, centerY + 56, PadWithAlpha(0xFFFFFF, pulseAlpha * alpha / 255), layer);
        return;
    }
    char header[128];
    std::snprintf(header, sizeof header, "%s%d%s", PadCell(kPadHeaderRow, 0), panel.pad + 1, PadCell(kPadHeaderRow, 1));
    SysWin_DrawFont3Text(panelX, centerY - int32_t(170.0f * ratio) - 76, header, PadWithAlpha(kPadHeaderColour, alpha), layer,
                         1);
    const int32_t firstY = centerY - int32_t(220.0f * ratio);
    // The rows come in once the panel stands open, as on the other pages.
    const bool rowsShown = ratio >= kOptionRowsShownRatio;
    for (int32_t r = 0; r < kControllerRows && rowsShown; ++r) {
        const int32_t y = firstY + int32_t(float(r * kPadRowStep) * ratio);
        const char* label = PadCell(kPadLabelRow, kPadRowCells[r]);
        if (r >= kControllerButtonRows) {
            SysWin_DrawFont3Text(panelX, y, label, white, layer, 1);
            continue;
        }
        SysWin_DrawFont3Text(panelX - 160, y, label, white, layer);
        if (menuTexture)
            DrawList_AddTexRect(nullptr, menuTexture, panelX - 210, y + 26, 420, 8, 384, 440, 272, 8, white, 0, layer, 0);
        const int32_t shift = r == panel.row ? panel.slide : 0;
        // A row waiting for its button blinks its glyph with the pulse.
        const float fade = r == panel.row && panel.waiting ? float(pulseAlpha) / 255.0f
                                                            : 1.0f - float(std::abs(shift)) / 15.0f;
        if (panel.ids[r] < 0)
            SysWin_DrawFont3Text(panelX + 110 + shift, y, PadCell(kPadLabelRow, kPadNoneCell), PadWithAlpha(0xFFFFFF, int32_t(alpha * fade)),
                                 layer, 1);
        else
            PadDrawGlyph(iconTexture, panel.ids[r], panelX + 110 + shift, y - 4, PadWithAlpha(0xFFFFFF, int32_t(alpha * fade)), layer);
    }
    if (panel.testState != kControllerTestOff) {
        const uint32_t testColour = PadWithAlpha(0xFFFFFF, panel.testAlpha * alpha / 255);
        SysWin_DrawFont3Text(panelX, centerY + 168, PadCell(kPadLabelRow, 15), testColour, layer + 1, 1);
        // Unpacks the mask: bits 16-23 are the direction, bits 0-3 the first four rows. Bits 4-8
        // are not passed on.
        InputIcons_Draw(panelX - kPadTestIconsHalfWidth, centerY + 196, int32_t(panel.testMask >> 16 & 0xFF),
                        int32_t(panel.testMask & 0xF), testColour, layer + 1);
        SysText_DrawTaggedScaled(panelX - 80, centerY + 232, "%START%<kg_return>", iconTexture, testColour, layer + 1,
                                 false, 100, 100, 0);
    }
    // The same formula as a row's y, so the band stays on its row while the panel opens. Fully
    // open, its alpha runs from 96 to 181.
    const int32_t cursorY = firstY + int32_t(float(panel.row * kPadRowStep) * ratio);
    // The chosen row: the warm band, pulsing, under the row's texts; only
    // once the rows are shown.
    if (rowsShown)
        DrawList_AddSolidRect(nullptr, panelX - 200, cursorY - 2, 400, kPadRowStep,
                              PadWithAlpha(kOptionRowBandColour, (96 + pulseAlpha / 3) * alpha / 255), layer - 1, 1);
}

std::string COptionController::PanelTitle(int32_t index) {
    // The number is the panel's, not the pad's: pad index 1 in panel A is titled 1P, while the
    // header below shows 2.
    return "<kg_button_settings>(" + std::to_string(index + 1) + "P)";
}

int32_t COptionController::PanelX(int32_t index) const {
    return centerX + (index == 0 ? -kPadPanelOffset : kPadPanelOffset);
}

// The title stands in the frame's top edge band, above the pad's number:
// inside the page, so that over a fight it stays below the cockpit's life
// bars, which reach down to the frame's top.
SysSheetRect COptionController::TitleRect(int32_t index) const {
    const std::string title = PanelTitle(index);
    const int32_t width = SysWin_MeasureFont3Text(title.c_str());
    // Follows the frame as it opens: at openRatio 1 the top is 250 pixels plus one frame cell
    // above centerY. The title is centred on the panel by its measured width, but its left edge is
    // held at 40 or more.
    const int32_t frameTop = centerY - int32_t(float(kPadFrameHeight) * openRatio) / 2 - kSysWinFrameCell;
    return {std::max(40, PanelX(index) - width / 2), frameTop + kPadTitleInset, width, SysWin_Font3LineHeight()};
}

void COptionController::Draw() {
    DrawFade(GetFadeAlpha(), layer - 2);
    for (int32_t p = 0; p < kControllerPanels; ++p) DrawPanel(panels[p], p, PanelX(p));
    SysWin_DrawCaptionBar(kSysWinCaptionY, OptionText_Get(kPadCaptionRow), kOptionColourNormal, layer + 1);
}
