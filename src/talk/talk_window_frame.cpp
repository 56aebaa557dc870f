/*
 * Drives the animations of a talk window: opening, idle loop, closing, fades, hiding and the tail
 * beside it. Calls such as OpenWindow or SetWindow fill an animation with frames and set the
 * state; Update, once a frame, sees that the animation or fade has ended and moves on. Bind has to
 * come first, as nearly all the calls do nothing on an unbound frame. The frame only borrows the
 * animations it is given: unbinding drops the pointers and deletes nothing.
 */
#include "talk/talk_window_frame.h"

#include <cstdio>
#include <initializer_list>

#include "sprite/pani_anime.h"
#include "talk/talk_pattern_data.h"

namespace {

constexpr float kIdleFrame = 20.0f;
constexpr float kTailDelay = 0.5f;

void Pause(CPaniData_Anime* anime, bool paused) {
    if (TalkAnime_HasFrames(anime)) TalkAnime_SetPlaying(anime, !paused);
}

}  // namespace

void TalkWindowFrame::Bind(CPaniData_Anime* window, CPaniData_Anime* secondary, CPaniData_Anime* tail,
                           int32_t frameStyle) {
    window_ = window;
    secondary_ = secondary;
    tail_ = tail;
    style = frameStyle;
    layer = kLayer;
}

void TalkWindowFrame::Unbind() { window_ = secondary_ = tail_ = nullptr; }

void TalkWindowFrame::ForgetKinds() { kind = tail = previousKind = previousTail = kNoKind; }

// Drops the bindings too, so Bind is needed again afterwards. ClearWindowAnim empties the
// animations but keeps them bound.
void TalkWindowFrame::ResetWindowAnim() {
    state = kOff;
    style = 0;
    Unbind();
    AlphaFade_Reset(&fade);
    ForgetKinds();
}

void TalkWindowFrame::ClearWindowAnim() {
    if (!Bound()) return;
    state = kOff;
    for (CPaniData_Anime* anime : {window_, secondary_, tail_}) TalkAnime_ClearFrames(anime);
    AlphaFade_Reset(&fade);
    ForgetKinds();
}

void TalkWindowFrame::OpenWindow() {
    if (!Bound()) return;
    state = kOpening;
    TalkAnime_ClearFrames(window_);
    window_->AddNumberedFrames("tk_win", 0, 4, 1, kTalkFrameEighth);
    // The end mark is what Update waits for before it switches to the idle loop.
    TalkAnime_AddEnd(window_);
    TalkAnime_SetLayer(window_, layer);
    kind = tail = -1;
}

void TalkWindowFrame::ShowIdle() {
    if (!Bound()) return;
    state = kIdle;
    TalkAnime_ClearFrames(window_);
    window_->AddLabel("loop");
    window_->AddNumberedFrames("tk_win", 100, 4, 1, kIdleFrame);
    // Jumps back to the label, so the four frames repeat until other frames replace them.
    window_->AddTagJump("loop");
    TalkAnime_SetLayer(window_, layer);
}

void TalkWindowFrame::OpenSecondary() {
    if (!Bound() || !secondary_) return;
    // First half of a two-step close: when the secondary animation ends, Update calls StartClose.
    state = kSecondaryOpening;
    TalkAnime_ClearFrames(secondary_);
    secondary_->AddNumberedFrames("tk_win", 300, 2, 1, kTalkFrameSixth);
    TalkAnime_AddEnd(secondary_);
    AlphaFade_Reset(&fade);
}

void TalkWindowFrame::StartClose() {
    state = kClosing;
    TalkAnime_ClearFrames(secondary_);
    TalkAnime_ClearFrames(window_);
    window_->AddNumberedFrames("tk_win", 301, 4, 1, kTalkFrameFifth);
    TalkAnime_AddEnd(window_);
}

void TalkWindowFrame::CloseWindow() {
    if (Bound()) StartClose();
}

void TalkWindowFrame::BuildTail(bool delayed) {
    // An unchanged tail keeps its running animation. SetWindow sets previousTail to kNoKind
    // beforehand when it wants the tail rebuilt regardless.
    if (!tail_ || tail == previousTail) return;
    TalkAnime_ClearFrames(tail_);
    // An empty frame holds the tail back while the window itself is opening.
    if (delayed) tail_->AddFrame("", kTailDelay);
    char prefix[48];
    // Names count from 1 and the fields from 0: kind 0 with tail 1 gives "win1_sippo2p_".
    std::snprintf(prefix, sizeof prefix, "win%d_sippo%dp_", kind + 1, tail + 1);
    tail_->AddNumberedFrames(prefix, 0, 3, 1, kTalkFrameEighth);
    TalkAnime_AddEnd(tail_);
    TalkAnime_SetLayer(tail_, layer + 1);
}

void TalkWindowFrame::SetWindow(int32_t newKind, int32_t newTail, bool immediate) {
    if (!Bound()) return;
    // The old values are saved before they are overwritten; the comparison below depends on this
    // order.
    previousKind = kind;
    previousTail = tail;
    kind = newKind;
    tail = newTail;
    const bool kindChanged = kind != previousKind;
    if (immediate) {
        // Skips the opening animation and goes straight to the loop, so the window is not busy
        // afterwards.
        ShowIdle();
        TalkAnime_ClearFrames(tail_);
        AlphaFade_Reset(&fade);
        // The tail's frames are gone, so the tail is built again whatever it was.
        previousTail = kNoKind;
        if (style == kStyleMessage && tail >= 0) BuildTail(false);
        return;
    }
    // With the same kind the window's frames and state are left as they are, and only the tail is
    // dealt with.
    if (kindChanged) {
        state = kOpening;
        TalkAnime_ClearFrames(window_);
        AlphaFade_Reset(&fade);
        if (style == kStyleMessage) {
            char prefix[48];
            std::snprintf(prefix, sizeof prefix, "mes_win%d_", kind + 1);
            window_->AddNumberedFrames(prefix, 0, 6, 1, kTalkFrameEighth);
        } else if (style == kStyleEnding) {
            window_->AddNumberedFrames("ed_win", 0, 6, 1, kTalkFrameEighth);
        }
        // A style other than message or ending has added no frames here, and then no end mark is
        // set either.
        if (TalkAnime_HasFrames(window_)) TalkAnime_AddEnd(window_);
        TalkAnime_SetLayer(window_, layer);
    }
    if (style == kStyleMessage) {
        previousTail = kNoKind;
        if (tail >= 0) BuildTail(kindChanged);
    } else {
        // Other styles have no tail, whatever the caller passed.
        tail = -1;
    }
}

void TalkWindowFrame::FadeOutWindow() {
    if (!Bound()) return;
    state = kFadingOut;
    fade.mode = kAlphaFadeOut;
    fade.speed = kAlphaFadeSpeed;
}

void TalkWindowFrame::FadeInWindow() {
    if (!Bound()) return;
    state = kFadingIn;
    fade.mode = kAlphaFadeIn;
    fade.speed = kAlphaFadeSpeed;
}

void TalkWindowFrame::HideWindow(bool hide) {
    if (!Bound()) return;
    if (hide) {
        // Remembers what was interrupted, so that showing the window again continues an opening or
        // a fade where it stood.
        savedState = state;
        state = kHidden;
    } else {
        state = savedState;
        savedState = kOff;
    }
    for (CPaniData_Anime* anime : {window_, secondary_, tail_}) Pause(anime, hide);
}

// A hidden window counts as busy, as do opening, closing and fading ones.
bool TalkWindowFrame::IsBusy() const { return Bound() && state != kOff && state != kIdle; }

void TalkWindowFrame::Update() {
    if (!Bound()) return;
    switch (state) {
    case kOpening:
        if (TalkAnime_Ended(window_)) ShowIdle();
        break;
    case kSecondaryOpening:
        if (TalkAnime_Ended(secondary_)) StartClose();
        break;
    case kClosing:
        // Goes to idle without ShowIdle: the loop is not started again, so the closed window does
        // not reappear.
        if (TalkAnime_Ended(window_)) state = kIdle;
        break;
    case kFadingIn:
    case kFadingOut:
        AlphaFade_Step(&fade);
        // Only the window's own animation gets the fade's alpha here.
        TalkAnime_SetAlpha(window_, fade.alpha);
        // Both directions end in idle, so a fully faded-out window is no longer busy.
        if (fade.mode == kAlphaFadeNone) state = kIdle;
        break;
    default: break;
    }
    // Runs after the state check, so an end reached by this call is noticed on the next Update.
    // The secondary and tail animations are not advanced here.
    window_->Update();
}
