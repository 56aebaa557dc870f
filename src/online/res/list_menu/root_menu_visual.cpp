/*
 * Drives the first page of an online menu: item texts, value column, help text, caption and a
 * gliding cursor with a lit bar. Open resets and starts the parts, and Update then steps them,
 * following the selected item the caller passes in. A close request sends the parts into their own
 * closing and waits for them, while a fade request takes the screen out and leaves the parts as
 * they are. The caption belongs to the caller and is only pointed to.
 */
#include "online/res/list_menu/root_menu_visual.h"

#include "flow/scene_fade.h"
#include "online/res/resource_record.h"
#include "online/res/screen_fade_steps.h"

namespace {

constexpr int32_t kCursorPitch = 48, kCursorTop = 112;
constexpr int32_t kCursorLayer = 102;
// The bar's anchor is its middle; an item's text is centred 16 pixels below
// the cursor's place.
constexpr int32_t kBarDrop = 16;
constexpr int32_t kRankModesKind = 2, kPlayerMatchKind = 3;
// The rank-match modes' guide: select, decide and back (the modes have no
// values to change).
constexpr int32_t kRankModesMessage = 4, kPlayerMatchMessage = 7;

}  // namespace

int32_t NetRootMenuVisual_CursorY(int32_t item) { return kCursorPitch * item + kCursorTop; }

int32_t NetRootMenuVisual_CaptionMessage(int32_t helpKind) {
    if (helpKind == kRankModesKind) return kRankModesMessage;
    if (helpKind == kPlayerMatchKind) return kPlayerMatchMessage;
    return -1;
}

void NetRootMenuVisual::Reset() {
    currentItem = 0;
    values.Clear();
    items.Clear();
    help.Close();
    cursor.Clear();
    bar.Clear();
    state = kNetRootVisualIdle;
    captionMode = 0;
    closeRequest = secondRequest = fadeRequest = false;
    caption = nullptr;
    ownCaption.Reset();
}

void NetRootMenuVisual::AimCaption(int32_t helpKind) {
    const int32_t message = NetRootMenuVisual_CaptionMessage(helpKind);
    // Changes the message of a caption already on screen; it never opens one, so a hidden or null
    // caption is left alone.
    if (message < 0 || !caption || !caption->shown) return;
    caption->ChangeMessage(message, kNetRootCaptionLayer);
}

void NetRootMenuVisual::Open(int32_t helpKind, NetCaption* withCaption, int32_t selected, int32_t count,
                             const char* const* texts) {
    // Comes before the assignments below, since it nulls the caption and clears the cursor, bar
    // and lists.
    Reset();
    caption = withCaption;
    cursor.Init(0, NetRootMenuVisual_CursorY(selected));
    if (g_NetMenuRes.patCursorEffect.loaded) bar.BuildLeft(&g_NetMenuRes.patCursorEffect.data);
    bar.Begin();
    bar.SetSelected(true);
    currentItem = selected;
    help.Open(helpKind, selected, 0);
    values.Open(count);
    items.Open(count, texts);
    AimCaption(helpKind);
    state = kNetRootVisualShown;
}

void NetRootMenuVisual::Refresh(int32_t helpKind, NetCaption* withCaption) {
    caption = withCaption;
    // With a null caption the cursor is left as it stands, and only the pointer and state change.
    if (caption) {
        const int32_t y = NetRootMenuVisual_CursorY(currentItem);
        // The gliding and standing parts are both aimed at the current item, so they agree on the
        // place once the cursor is set to its replaced state.
        NetCursorGroup& glide = cursor.Group(1);
        NetCursorGroup& stand = cursor.Group(2);
        glide.layer = stand.layer = kCursorLayer;
        glide.GlideX(0);
        glide.GlideY(y);
        cursor.Group(3).FadeOut();
        stand.PlaceAt(0, y);
        cursor.SetState(kNetSelectReplaced);
        caption->Reopen();
        AimCaption(helpKind);
    }
    state = kNetRootVisualShown;
}

void NetRootMenuVisual::StepParts() {
    if (caption) caption->Update();
    help.Update();
    values.Update();
    items.Update();
    bar.Update();
}

void NetRootMenuVisual::StartClose() {
    help.SetHidden(true);
    items.RequestClose();
    values.RequestClose();
    cursor.RequestClose();
    if (caption) {
        // An own caption plays its closing, which the closing state waits for. Any other is
        // emptied at once along with the help text. RequestClose sets the mode to 0, so it takes
        // the second path.
        if (captionMode == kNetRootCaptionOwn) {
            caption->Finish();
        } else {
            caption->text.clear();
            caption->messageId = 0;
            help.ClearText();
        }
    }
    state = kNetRootVisualClosing;
}

void NetRootMenuVisual::Update(int32_t selected) {
    switch (state) {
    case kNetRootVisualShown:
        // A fade asked for with a close takes the screen out; the items are
        // never closed.
        if (fadeRequest) {
            NetMenu_StartScreenFadeKeepingLayer();
            state = kNetRootVisualFading;
            break;
        }
        if (closeRequest) {
            StartClose();
            break;
        }
        StepParts();
        // The glide is aimed before cursor.Update, so the cursor starts moving this frame. The
        // help text was already stepped, so its new row gets its first step on the next.
        if (selected != currentItem) {
            currentItem = selected;
            cursor.GlideX(0);
            cursor.GlideY(NetRootMenuVisual_CursorY(selected));
            help.SetRow(selected, 0);
        }
        cursor.Update();
        break;
    case kNetRootVisualClosing: {
        StepParts();
        cursor.Update();
        // Only an own caption can hold up the closing; a null or emptied one counts as done.
        const bool captionDone = !caption || captionMode != kNetRootCaptionOwn || caption->state == kNetCaptionClosed;
        if (items.state == kNetRevealClosed && values.state == kNetRevealClosed && cursor.state == kNetSelectClosed &&
            captionDone)
            state = kNetRootVisualClosed;
        break;
    }
    case kNetRootVisualFading:
        // The parts are not stepped here, so the page stands still under the fade while Draw goes
        // on drawing it.
        if (!SceneFade_Update()) state = kNetRootVisualFaded;
        break;
    default: break;
    }
}

void NetRootMenuVisual::DrawHelpText() {
    // The help text waits until the caption is fully in its shown state, so it does not appear
    // while the caption is still opening or closing.
    if (caption && caption->state == kNetCaptionShown) NetMenuWindow_DrawCaption(help, kNetRootHelpLayer);
}

void NetRootMenuVisual::DrawCursor() {
    if (cursor.state == kNetSelectCleared || cursor.state == kNetSelectClosed) return;
    const NetCursorGroup& glide = cursor.Group(1);
    // The bar follows the gliding part, not the selected item, so it moves smoothly. At rest on
    // item 2 it stands at y 48 * 2 + 112 + 16 = 224.
    bar.Draw(int32_t(glide.x.pos), int32_t(glide.y.pos) + kBarDrop, glide.layer);
}

void NetRootMenuVisual::Draw() {
    switch (state) {
    case kNetRootVisualClosed:
        if (caption) caption->Draw();
        return;
    case kNetRootVisualFaded: NetMenu_DrawBlackCover(); return;
    default: break;
    }
    cursor.Group(1).layer = kCursorLayer;
    if (caption) caption->Draw();
    DrawCursor();
    items.Draw();
    DrawHelpText();
    if (state == kNetRootVisualFading) {
        // The layer is set just before drawing because the fade was started with its existing
        // layer kept.
        g_SceneFade.layer = kNetScreenFadeLayer;
        NetMenu_DrawScreenFade();
    }
}
