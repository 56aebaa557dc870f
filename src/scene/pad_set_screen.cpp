/*
 * Runs an option page as a small state machine: Update feeds the page until it answers anything
 * but stay, then goes on updating it through its fade-out. OnDone runs once, in the frame the page
 * reports closed. The done flag rises only at the Update after that, so the owner must keep
 * calling Update until IsDone.
 */
#include "scene/pad_set_screen.h"

#include "input/pad_config.h"
#include "scene/sys_window.h"

CPadSetScreen::CPadSetScreen(int32_t pageKind) : page(OptionPage_Create(pageKind)) {}

CPadSetScreen::~CPadSetScreen() = default;

void CPadSetScreen::StartLoad() {
    frame = 0;
    if (!page) {
        // Skips the running and closing states, which use the page without a null check.
        state = kPadSetDone;
        return;
    }
    page->BuildItems();
    PreparePage();
    state = kPadSetRunning;
}

void CPadSetScreen::PreparePage() {
    page->SetLayer(layer);
    page->SetTextures(SysWinSkin_Get(kSysWinSkin), SysGlyph_GetTexture(), SysWinSkin_Get(kSysWinTitle0));
    page->StartOpen(kOptionPageFadeSteps, kOptionInputAny);
}

int32_t CPadSetScreen::Update() {
    ++frame;
    switch (state) {
    case kPadSetRunning:
        if (page->Update() != kOptionPageStay) {
            page->StartClose();
            state = kPadSetClosing;
        }
        break;
    case kPadSetClosing:
        page->Update();
        if (page->IsClosed()) {
            state = kPadSetDone;
            OnDone();
        }
        break;
    case kPadSetDone:
        done = 1;
        break;
    default:
        break;
    }
    return 1;
}

void CPadSetScreen::Draw() {
    if (state == kPadSetRunning || state == kPadSetClosing) page->Draw();
}

CPadSetCS::CPadSetCS(int32_t pad) : CPadSetScreen(kOptionPageController) {
    // The kind may have had no page.
    if (Page()) Page()->targetPad = pad;
}

void CPadSetCS::OnDone() { PadConfig_ApplySettings(); }

CKeyboardSetCS::CKeyboardSetCS() : CPadSetScreen(kOptionPageKeyboard) {}
