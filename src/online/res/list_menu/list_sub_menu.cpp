/*
 * Runs a small choice window through opening, choosing and closing. Open copies the texts and
 * choice numbers, then Update moves the fade or reads the pad and places the cursor from the
 * result. The window's height, the text rows and the cursor all derive from the same count, so
 * they stay aligned. A choice is answered once, on the frame it is decided, while the window still
 * has to fade out.
 */
#include "online/res/list_menu/list_sub_menu.h"

#include <algorithm>

#include "input/pad_state.h"
#include "online/dialogs/menu_input.h"
#include "online/ui/net_font.h"
#include "scene/menu_sound.h"
#include "scene/sys_window_desc.h"

namespace {

constexpr float kSubFadeStep = 1.0f / 8.0f;
constexpr int32_t kSubCentreX = 640, kSubCentreY = 360;
constexpr int32_t kSubWindowW = 560;
// Each choice's row, the height of its text, and the margin above the
// first and below the last.
constexpr int32_t kSubRowStep = 48, kSubTextHeight = 24, kSubRowMargin = 40;
// The cursor's bar stands on the text's row, a little below its top.
constexpr int32_t kSubCursorDrop = 15;
constexpr uint8_t kSubDirDown = 2, kSubDirUp = 8;

// The fade goes into the alpha byte over white: 0.5 gives 127, so 0x7FFFFFFF.
uint32_t SubWhiteAt(float open) { return uint32_t(open * 255.0f) << 24 | 0xFFFFFFu; }

// Three choices give 48 * 2 + 24 + 80 = 200. The first text row then lies at 360 - 100 + 40 = 300,
// and the others at 348 and 396.
int32_t SubWindowHeight(int32_t count) {
    return kSubRowStep * std::max(count - 1, 0) + kSubTextHeight + 2 * kSubRowMargin;
}

// The first choice's text row: the rows stand centred in the window.
int32_t SubFirstRowY(int32_t count) { return kSubCentreY - SubWindowHeight(count) / 2 + kSubRowMargin; }

}  // namespace

void NetListSubMenu::Open(const char* withTitle, const NetListSubMenuItem* items, int32_t withCount) {
    // The cursor's pictures come from the pattern the menus have loaded by
    // now (not yet when a list is built with the game's globals).
    cursor.SetType(kCursorItemPage);
    // Items past the limit are dropped, and with a count of 0 or less the array is never read.
    count = std::clamp(withCount, 0, kNetSubMenuMostItems);
    title = withTitle ? withTitle : "";
    for (int32_t i = 0; i < count; ++i) {
        texts[size_t(i)] = items[i].text ? items[i].text : "";
        choices[size_t(i)] = items[i].choice;
    }
    row = 0;
    open = 0.0f;
    // An empty menu never opens, so StepChoosing can rely on count being at least 1.
    state = count > 0 ? kNetSubMenuOpening : kNetSubMenuClosed;
}

void NetListSubMenu::Shut() {
    state = kNetSubMenuClosed;
    open = 0.0f;
}

int32_t NetListSubMenu::Update() {
    int32_t chosen = kNetSubMenuNoChoice;
    switch (state) {
    case kNetSubMenuOpening:
        // An eighth is exact in binary, so the eighth step lands on 1.0; the pad is first read on
        // the next Update.
        open = std::min(open + kSubFadeStep, 1.0f);
        if (open >= 1.0f) state = kNetSubMenuChoosing;
        break;
    case kNetSubMenuChoosing: chosen = StepChoosing(); break;
    case kNetSubMenuClosing:
        open = std::max(open - kSubFadeStep, 0.0f);
        if (open <= 0.0f) state = kNetSubMenuClosed;
        break;
    default: return kNetSubMenuNoChoice;
    }
    cursor.x = kSubCentreX;
    cursor.y = SubFirstRowY(count) + kSubRowStep * row + kSubCursorDrop;
    cursor.alpha = int32_t(128.0f * open) + 127;
    cursor.layer = kNetSubMenuLayer + 1;
    // Set after the state has been stepped, so the cursor disappears on the same frame a choice or
    // cancel starts the closing.
    cursor.visible = state == kNetSubMenuChoosing ? 1 : 0;
    cursor.Update();
    return chosen;
}

int32_t NetListSubMenu::StepChoosing() {
    PadState pad;
    PadState_Init(pad);
    NetMenuInput_Read(pad);
    // Only a change of direction counts, so holding up or down moves one row and does not repeat.
    const uint8_t pressed = pad.dir.Changed() ? pad.dir.newDir : 0;
    if (pressed == kSubDirUp || pressed == kSubDirDown) {
        // Adding count before subtracting 1 keeps the remainder from going negative: with 3
        // choices, up from row 0 gives 2 % 3 = 2.
        row = pressed == kSubDirUp ? (row + count - 1) % count : (row + 1) % count;
        MenuSound_Play(kMenuSoundMove);
        return kNetSubMenuNoChoice;
    }
    if (PadState_CheckDecide(pad, kPadTestPressed)) {
        MenuSound_Play(kMenuSoundConfirm);
        state = kNetSubMenuClosing;
        return choices[size_t(row)];
    }
    // Cancel answers the same value as an idle frame, so the owner can tell it only by the state.
    if (PadState_CheckCancel(pad, kPadTestPressed)) {
        MenuSound_Play(kMenuSoundBack);
        state = kNetSubMenuClosing;
    }
    return kNetSubMenuNoChoice;
}

void NetListSubMenu::Draw() {
    if (state == kNetSubMenuClosed) return;
    const uint32_t colour = SubWhiteAt(open);
    SysWindowDesc window;
    window.x = kSubCentreX;
    window.y = kSubCentreY;
    window.width = kSubWindowW;
    window.height = SubWindowHeight(count);
    window.openRatio = open;
    window.colour = colour;
    window.layer = kNetSubMenuLayer;
    window.title = title;
    window.DrawTitled();
    NetFont_SetColour(colour);
    for (int32_t i = 0; i < count; ++i)
        NetFont_DrawTextCentred(kSubCentreX, SubFirstRowY(count) + kSubRowStep * i, texts[size_t(i)].c_str(),
                                kNetSubMenuLayer + 2);
    // Restores the shared font colour for later drawing.
    NetFont_SetColour(0xFFFFFFFFu);
    if (state == kNetSubMenuChoosing) cursor.Draw();
}
