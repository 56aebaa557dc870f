/*
 * Builds the frame lists of a talk's overlay animations and controls their alpha and playback. An
 * object gets its animation through Attach or Bind after Init; StartA and StartB then rebuild the
 * list, and Update steps the fade or the object's own state. The simple family shares one start
 * sequence and supplies just its frames, while the letterbox bars keep a state machine of their
 * own.
 */
#include "talk/talk_anime_objects.h"

#include "sprite/pani_anime.h"
#include "talk/talk_pattern_data.h"

namespace {

constexpr float kOneFrame = 1.0f / 60.0f;

}  // namespace

// Drops the animation, so attaching comes after this call.
void CTalkPAniObjectBase::Init() {
    AlphaFade_Reset(&fade);
    anime = nullptr;
}

void CTalkPAniObjectBase::Reset() {
    AlphaFade_Reset(&fade);
    TalkAnime_ClearFrames(anime);
}

void CTalkPAniObjectBase::FadeIn(bool immediate) {
    if (immediate) return;
    fade.mode = kAlphaFadeIn;
    fade.speed = kAlphaFadeSpeed;
}

void CTalkPAniObjectBase::FadeOut(bool immediate) {
    if (immediate) return;
    fade.mode = kAlphaFadeOut;
    fade.speed = kAlphaFadeSpeed;
}

void CTalkPAniObjectBase::StepFade() {
    AlphaFade_Step(&fade);
    TalkAnime_SetAlpha(anime, fade.alpha);
}

void CTalkPAniObjectBase::Update() { StepFade(); }

void CTalkPAniObjectBase::SetPaused(bool paused) {
    if (TalkAnime_HasFrames(anime)) TalkAnime_SetPlaying(anime, !paused);
}

bool CTalkPAniObjectBase::IsActive() const {
    return TalkAnime_HasFrames(anime) && fade.mode == kAlphaFadeNone && !TalkAnime_Ended(anime);
}

void CTalkCinemaScape::Init() {
    CTalkPAniObjectBase::Init();
    state = kIdle;
    barsFlag = 0;
    mode = 0;
}

void CTalkCinemaScape::Reset() {
    CTalkPAniObjectBase::Reset();
    state = kIdle;
    barsFlag = 0;
}

// The state changes even when immediate leaves the fade alone; with no fade under way, the next
// Update of a playing animation then moves on to kDone.
void CTalkCinemaScape::FadeIn(bool immediate) {
    if (Disabled()) return;
    state = kFadingIn;
    CTalkPAniObjectBase::FadeIn(immediate);
}

void CTalkCinemaScape::FadeOut(bool immediate) {
    if (Disabled()) return;
    state = kFadingOut;
    CTalkPAniObjectBase::FadeOut(immediate);
}

// Clears the old frames first, since adding appends. The callers pick the set by its first number:
// 0 opens, 100 is the steady frame, 200 closes.
void CTalkCinemaScape::Build(int32_t first, int32_t count) {
    if (!anime) return;
    TalkAnime_ClearFrames(anime);
    anime->AddNumberedFrames("mes_cinesco", first, count, 1, kTalkFrameEighth);
    TalkAnime_AddEnd(anime);
    TalkAnime_SetLayer(anime, layer);
}

void CTalkCinemaScape::StartA() {
    if (Disabled()) return;
    state = kOpening;
    barsFlag = 0;
    AlphaFade_Reset(&fade);
    Build(0, 6);
}

void CTalkCinemaScape::ShowAtOnce() {
    if (Disabled()) return;
    state = kShown;
    barsFlag = 1;
    Build(100, 1);
}

// Bars that finished opening are in kDone, not kIdle, so they can still close.
void CTalkCinemaScape::StartB() {
    if (Disabled() || state == kIdle) return;
    state = kClosing;
    barsFlag = 1;
    AlphaFade_Reset(&fade);
    Build(200, 6);
}

void CTalkCinemaScape::CloseWithoutBars() {
    if (Disabled()) return;
    state = kClosingPlain;
    barsFlag = 0;
    Build(200, 6);
}

void CTalkCinemaScape::Update() {
    // An animation that is not playing holds its state, and a fade waits with it.
    if (!TalkAnime_Playing(anime)) return;
    switch (state) {
    case kOpening:
        if (!TalkAnime_Ended(anime)) return;
        ShowAtOnce();
        // Overrides the kShown that ShowAtOnce has just set, so the bars stop counting as active
        // once open while the steady frame stays.
        state = kDone;
        return;
    case kShown:
    case kClosing:
    case kClosingPlain:
        if (TalkAnime_Ended(anime)) state = kDone;
        return;
    case kFadingIn:
    case kFadingOut:
        StepFade();
        if (fade.mode == kAlphaFadeNone) state = kDone;
        return;
    default: return;
    }
}

// The starts set the state even when there is no animation, so the pointer is tested as well.
bool CTalkCinemaScape::IsActive() const { return anime && state != kIdle && state != kDone; }

void CTalkPAniObjectSimple::Restart() {
    AlphaFade_Reset(&fade);
    TalkAnime_ClearFrames(anime);
}

void CTalkPAniObjectSimple::StartA() {
    if (!anime) return;
    Restart();
    BuildFramesA();
    TalkAnime_AddEnd(anime);
    TalkAnime_SetLayer(anime, layer);
}

void CTalkPAniObjectSimple::StartB() {
    if (!anime) return;
    Restart();
    BuildFramesB();
    // A BuildFramesB may add nothing, as the key-wait marks and the board do; the list then stays
    // empty, without an end tag.
    if (TalkAnime_HasFrames(anime)) TalkAnime_AddEnd(anime);
    TalkAnime_SetLayer(anime, layer);
}

// Keeps the wish apart from suppression: unpausing a suppressed mark leaves it stopped until
// SetSuppressed(false) applies the stored value.
void CTalkMessageKeyWaitMark::SetPaused(bool value) {
    paused = value;
    if (TalkAnime_HasFrames(anime)) TalkAnime_SetPlaying(anime, !suppressed && !paused);
}

void CTalkMessageKeyWaitMark::BuildFramesA() {
    anime->AddNumberedFrames("icon", 0, 4, 1, kTalkFrameSixth);
    // Loops back to the first frame, so playback does not reach the end tag that StartA appends.
    anime->AddJumpToIndex(0);
    SetPaused(paused);
}

void CTalkMessageKeyWaitMark::BuildFramesB() { SetPaused(paused); }

void CTalkMessageKeyWaitMark::SetSuppressed(bool flag) {
    suppressed = flag;
    SetPaused(paused);
}

void CTalkMessageKeyWaitMarkAuto::BuildFramesA() {
    anime->AddNumberedFrames("icon", 100, 4, 1, kTalkFrameSixth);
    anime->AddJumpToIndex(0);
}

void CTalkStageBgBoard::BuildFramesA() {
    started = 0;
    anime->AddFrame("mes_bgkakushi_000", kOneFrame);
}

void CTalkStageBgBoard::Update() {
    StepFade();
    const bool shown = stageShown && stageShown();
    if (shown && !started) {
        StartA();
        // Must follow StartA, whose BuildFramesA sets started to 0; the other way round the board
        // would be rebuilt in each shown frame.
        started = 1;
    }
    SetPaused(!shown);
}

void CTalkTitle::BuildFramesA() { anime->AddNumberedFrames("title_st", 0, 7, 1, kTalkFrameSeventh); }

// Counts down from 6 to 0, the opening's frames in reverse.
void CTalkTitle::BuildFramesB() { anime->AddNumberedFrames("title_st", 6, 7, -1, kTalkFrameSeventh); }

void CTalkTitle::Init() {
    CTalkPAniObjectSimple::Init();
    shown = false;
}

void CTalkTitle::StartA() {
    CTalkPAniObjectSimple::StartA();
    // Without an animation nothing came in, so a later StartB does nothing.
    shown = anime != nullptr;
}

void CTalkTitle::StartB() {
    if (!shown) return;
    // Cleared before the closing starts, so a second StartB does not replay it.
    shown = false;
    CTalkPAniObjectSimple::StartB();
}
