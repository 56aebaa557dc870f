/*
 * Runs a vertical pause menu whose items may carry a list of options or ask for confirmation
 * first. Open starts it, Update advances the open ratio one step per call and polls the
 * confirmation dialog, and Draw scales the window, heading and colours by that same ratio. Decide
 * and Cancel act only in the active state; they or the dialog's answer set result, and finished
 * tells when the menu is done. The dialogOpen flag locks the input methods while it is set.
 */
#include "talk/talk_pause_menu.h"

#include "files/csv_cell_table.h"
#include "files/dx_file.h"
#include "gfx/draw_list.h"
#include "scene/menu_sound.h"
#include "scene/sys_window.h"
#include "scene/sys_window_desc.h"

namespace {
constexpr float kRatioStep = 0.25f;
constexpr int32_t kRowHeight = 32;
constexpr int32_t kWindowExtra = 128;
constexpr int32_t kStripLayer = 787;
constexpr int32_t kTextLayer = 788;
constexpr int32_t kCursorLayer = 786;
constexpr int32_t kWindowLayer = 785;
constexpr int32_t kLabelX = 200;
constexpr int32_t kOptionX = 680;
constexpr int32_t kOptionArrowWidth = 200;
constexpr int32_t kHelpX = 190;
constexpr int32_t kHelpExtra = 72;
constexpr int32_t kStripX = 512;
constexpr int32_t kStripWidth = 256;
constexpr int32_t kStripHeight = 32;
constexpr int32_t kTitleDrop = 2;
constexpr int32_t kBandLeft = 180;
constexpr int32_t kBandWidth = 920;
constexpr int32_t kBandRaise = 2;
constexpr uint32_t kBandColour = 0x3C78C8u;
constexpr int32_t kBandAlpha = 160;

uint32_t MenuColour(int32_t alpha, uint32_t rgb = 0xFFFFFFu) { return uint32_t(alpha & 0xFF) << 24 | rgb; }

// The screen y of item row i of n at open ratio r.
int32_t RowY(int32_t i, int32_t n, float r, int32_t base) {
    // The block of n rows is centred on base and unfolds from it: with n = 3, r = 1 and base 360
    // the rows stand at 318, 350 and 382, and at r = 0 all are at 360.
    return int32_t(float(i * kRowHeight - (n * kRowHeight - 12) / 2) * r) + base;
}
}  // namespace

CTalkModePauseMenu::CTalkModePauseMenu() { Reset(); }

namespace {
TalkOptionPages g_talkOptionPages;
}  // namespace

void TalkPause_SetOptionPages(const TalkOptionPages& pages) { g_talkOptionPages = pages; }
const TalkOptionPages& TalkPause_OptionPages() { return g_talkOptionPages; }

int32_t CTalkModePauseMenu::AddItem(int32_t id, const char* label, int32_t confirm, const char* dialogMessage,
                                    const char* caption, bool closeOnDecide) {
    TalkPauseItem item;
    item.id = id;
    item.label = label ? label : "";
    item.confirm = confirm;
    item.dialogMessage = dialogMessage ? dialogMessage : "";
    item.caption = caption ? caption : "";
    item.closeOnDecide = closeOnDecide;
    items.push_back(std::move(item));
    return int32_t(items.size()) - 1;
}

void CTalkModePauseMenu::LoadHelpText() {
    // Old lines go first, so a missing or unreadable file leaves no help text instead of the
    // previous one.
    helpLines.clear();
    helpFile_.Free();
    if (!DxFile_Exists(kTalkPauseHelpPath) || !helpFile_.Load(kTalkPauseHelpPath)) return;
    CsvCellTable table(helpFile_.Data(), helpFile_.Size());
    table.CollectFirstCells(helpLines);
    if (helpLines.size() > size_t(kTalkPauseHelpRows)) helpLines.resize(kTalkPauseHelpRows);
}

void CTalkModePauseMenu::Open() {
    // A menu that has run ends in kFinished, not kClosed, so Reset must come before it can be
    // opened again.
    if (state != kClosed) return;
    Reset();
    visible = true;
    state = kOpening;
}

// Takes the menu back into use after a decision that left it standing. The ratio is not touched,
// so it is still 1 then and no opening runs.
void CTalkModePauseMenu::Reactivate() {
    result = kNone;
    dialogOpen = finished = false;
    visible = true;
    state = kActive;
}

// Items, their selected options and the cursor row are kept, so a reopened menu starts where it
// was left.
void CTalkModePauseMenu::Reset() {
    result = kNone;
    visible = dialogOpen = finished = false;
    ratio = 0.0f;
    state = kClosed;
    cursorMark.SetType(kCursorItemPage);
}

void CTalkModePauseMenu::CursorDown() {
    if (dialogOpen || items.empty()) return;
    cursor = cursor + 1 >= int32_t(items.size()) ? 0 : cursor + 1;
    MenuSound_Play(kMenuSoundMove);
}

void CTalkModePauseMenu::CursorUp() {
    if (dialogOpen || items.empty()) return;
    cursor = cursor <= 0 ? int32_t(items.size()) - 1 : cursor - 1;
    MenuSound_Play(kMenuSoundMove);
}

void CTalkModePauseMenu::OptionRight(bool clamp) {
    TalkPauseItem* item = dialogOpen || !Current() ? nullptr : &items[size_t(cursor)];
    if (!item || item->options.empty()) return;
    const int32_t last = int32_t(item->options.size()) - 1;
    // With three options and selected at 2, clamp gives 2 again and the call ends silently;
    // without it the choice wraps to 0.
    const int32_t next = item->selected + 1 > last ? (clamp ? last : 0) : item->selected + 1;
    if (next == item->selected) return;
    item->selected = next;
    MenuSound_Play(kMenuSoundMove);
}

void CTalkModePauseMenu::OptionLeft(bool clamp) {
    TalkPauseItem* item = dialogOpen || !Current() ? nullptr : &items[size_t(cursor)];
    if (!item || item->options.empty()) return;
    const int32_t last = int32_t(item->options.size()) - 1;
    const int32_t next = item->selected - 1 < 0 ? (clamp ? 0 : last) : item->selected - 1;
    if (next == item->selected) return;
    item->selected = next;
    MenuSound_Play(kMenuSoundMove);
}

void CTalkModePauseMenu::Decide(int32_t pad) {
    const TalkPauseItem* item = Current();
    if (dialogOpen || state != kActive || !item || item->disabled) return;
    // The result is not set yet on this path; Update sets it once the dialog is accepted.
    if (item->confirm) {
        dialog.Reset();
        dialog.SetButtons(kDlgButtonsYesNo, kDlgResultDeclined);
        dialog.AddMessageLine(item->dialogMessage.c_str());
        // Only the given pad answers; without one nobody could, so every
        // pad does.
        dialog.SetInputPlayer(pad < 0 ? 1 : 0, pad);
        dialog.layer = dialog.textLayer = kTalkPauseDialogLayer;
        dialog.cursorType = kCursorDialog;
        dialog.Open();
        dialogOpen = true;
    } else {
        result = kDecided;
        if (item->closeOnDecide) {
            state = kClosing;
        } else {
            state = kFinished;
            // No dialog was opened here; setting the flag keeps cursor and option input locked
            // until Reactivate or Reset clears it.
            dialogOpen = finished = true;
        }
    }
    MenuSound_Play(kMenuSoundConfirm);
}

void CTalkModePauseMenu::Cancel() {
    if (dialogOpen || state != kActive) return;
    result = kCancelled;
    state = kClosing;
    MenuSound_Play(kMenuSoundBack);
}

void CTalkModePauseMenu::Update() {
    switch (state) {
    case kOpening:
        ratio += kRatioStep;
        // The test is strict, so 0.25 steps reach 1 on the fourth update and the menu becomes
        // active on the fifth.
        if (ratio > 1.0f) {
            ratio = 1.0f;
            state = kActive;
        }
        break;
    case kActive:
        if (!dialogOpen) break;
        dialog.Update();
        if (dialog.result == kDlgResultNone) break;
        // A refusal just drops the lock and leaves the menu active with no result; acceptance
        // closes it whatever closeOnDecide says.
        dialogOpen = false;
        if (dialog.result == kDlgResultAccepted) {
            result = kDecided;
            state = kClosing;
        }
        dialog.Close(1);
        break;
    case kClosing:
        ratio -= kRatioStep;
        // The end comes when the ratio passes below 0, on the fifth update after closing starts
        // from 1, so a caller waiting on finished lets the whole closing play.
        if (ratio < 0.0f) {
            ratio = 0.0f;
            visible = false;
            finished = true;
            state = kFinished;
        }
        break;
    default: break;
    }
    const int32_t n = int32_t(items.size());
    cursorMark.x = 640;
    cursorMark.y = RowY(cursor, n, ratio, 368);
    cursorMark.layer = kCursorLayer;
    cursorMark.visible = visible ? 1 : 0;
    cursorMark.alpha = int32_t(ratio * 128.0f) + 127;
    cursorMark.Update();
}

void CTalkModePauseMenu::Draw() {
    if (!visible && !dialogOpen) return;
    const int32_t n = int32_t(items.size());
    const float r = ratio;
    const int32_t a = int32_t(r * 255.0f);
    if (dialogOpen) dialog.Draw();
    const int32_t windowHeight = n * kRowHeight + kWindowExtra;
    // With three rows the window is 224 high, so the fully open strip has its top at 376 - 112 =
    // 264.
    const int32_t stripTop = 376 - int32_t(float(windowHeight) * r / 2.0f);
    if (DxTexHandle strip = SysWinSkin_Get(kSysWinSkin))
        DrawList_AddTexRect(nullptr, strip, kStripX, stripTop, kStripWidth, kStripHeight, 0, 32, 256, 32,
                            MenuColour(a), 0, kStripLayer, 1);
    // The strip is the heading's plate.
    if (!title.empty())
        SysWin_DrawFont3Text(kStripX + kStripWidth / 2, stripTop + kTitleDrop, title.c_str(), MenuColour(a),
                             kTextLayer, 1);
    // Rows appear only at full size, so opening and closing show the window without them.
    if (r >= 1.0f) {
        for (int32_t i = 0; i < n; ++i) {
            const TalkPauseItem& item = items[size_t(i)];
            const int32_t y = RowY(i, n, r, 360);
            // The chosen row stands on a band, as in the battle's pause menu;
            // the cursor's animation plays over it where its pattern exists.
            if (i == cursor && !dialogOpen)
                DrawList_AddSolidRect(nullptr, kBandLeft, y - kBandRaise, kBandWidth, kRowHeight,
                                      MenuColour(a * kBandAlpha / 255, kBandColour), kCursorLayer, 1);
            SysWin_DrawFont3Text(kLabelX, y, item.label.c_str(), MenuColour(a), kTextLayer);
            if (item.options.empty()) continue;
            const int32_t last = int32_t(item.options.size()) - 1;
            // The selected value must be a valid index into options; OptionLeft and OptionRight
            // keep it in range, and code that fills the options has to as well.
            SysWin_DrawFont3Text(kOptionX, y, item.options[size_t(item.selected)].c_str(), MenuColour(a), kTextLayer, 1);
            const int32_t arrows = item.selected == last ? 1 : item.selected == 0 ? -1 : 0;
            SysWin_DrawPageArrows(kOptionX, y, kOptionArrowWidth, arrows, MenuColour(a), kTextLayer);
        }
    }
    SysWindowDesc window;
    window.x = 640;
    window.y = 360;
    window.width = 1280;
    window.height = windowHeight;
    window.openRatio = r;
    window.layer = kWindowLayer;
    if (!dialogOpen && Current()) window.caption = Current()->caption;
    window.DrawPauseStyle();
    cursorMark.Draw();
    SysWin_DrawFont3Text(kHelpX, 360 + int32_t(float(n * kRowHeight + kHelpExtra) * r / 2.0f), CurrentHelp(),
                         MenuColour(a), kCursorLayer);
    // Black over the 1280 by 720 screen, fading in with the ratio up to alpha 128.
    DrawList_AddSolidRect(nullptr, 0, 0, 1280, 720, MenuColour(int32_t(r * 128.0f), 0), kWindowLayer, 0);
}
