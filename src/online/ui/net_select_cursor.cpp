/*
 * Sequences three groups of x, y and alpha movers through the fading, gliding and closing of a
 * menu cursor. The public calls only start runs and set the state; Update steps the movers and
 * moves the state on once the groups it waits for have arrived and all alphas rest. One flag,
 * shared by every cursor, holds all of this still until the sets are activated.
 */
#include "online/ui/net_select_cursor.h"

namespace {

constexpr int32_t kSelectLayer = 102;
constexpr int32_t kFadeSteps = 4, kGlideSteps = 5;

// The shared sets stay empty: their activation is what lets the cursor move.
bool g_setsActive = false;

}  // namespace

void NetSelectCursor_ActivateSets() { g_setsActive = true; }
void NetSelectCursor_ReleaseSets() { g_setsActive = false; }

void NetCursorGroup::FadeIn() { alpha.StartInt(0, 255, kFadeSteps, 1.0f); }
// Plays the last fade-in backwards from 255, even if it was cut short. After a mere Reset it stays
// at 0 and ends on the first step.
void NetCursorGroup::FadeOut() { alpha.PlayBack(); }
// Starts from the current position, cut to a whole pixel, so a new target in mid-glide causes no
// jump back.
void NetCursorGroup::GlideX(int32_t to) { x.StartInt(int32_t(x.pos), to, kGlideSteps, 0.0f); }
void NetCursorGroup::GlideY(int32_t to) { y.StartInt(int32_t(y.pos), to, kGlideSteps, 0.0f); }

// The position holds at once, but a one-step run is used so that the next Update leaves both
// movers in the arrived state that Arrived asks for.
void NetCursorGroup::PlaceAt(int32_t atX, int32_t atY) {
    x.StartInt(atX, atX, 1, 0.0f);
    y.StartInt(atY, atY, 1, 0.0f);
}

void NetCursorGroup::Update() {
    x.Update();
    y.Update();
    alpha.Update();
}

// Reset leaves solve alone; without it set, a run would jump straight to its target.
void NetCursorGroup::Reset() {
    for (CPosMover* mover : {&x, &y, &alpha}) {
        mover->Reset();
        mover->solve = true;
    }
}

// Idle does not count, so a group that was never placed or moved keeps any state that waits for it
// from ending.
bool NetCursorGroup::Arrived() const { return x.state == kPosMoverArrived && y.state == kPosMoverArrived; }

void NetSelectCursor::Clear() {
    state = kNetSelectCleared;
    closeRequest = closeHighlight = false;
    for (NetCursorGroup& group : groups) group.Reset();
    perMille = {1000, 1000, 1000};
}

// Placing takes one step and fading four, so the fourth active Update reaches the shown state.
// Group 3 stays idle, which counts as rest for its alpha.
void NetSelectCursor::Init(int32_t atX, int32_t atY) {
    Clear();
    for (const int32_t n : {1, 2}) {
        Group(n).layer = kSelectLayer;
        Group(n).PlaceAt(atX, atY);
        Group(n).FadeIn();
    }
    state = kNetSelectFadingIn;
}

// The glide's five steps outlast the fade's four, so the open state comes on the fifth active
// Update.
void NetSelectCursor::Open(int32_t atX, int32_t atY, int32_t atLayer) {
    Group(1).layer = atLayer;
    Group(1).GlideX(atX);
    Group(1).GlideY(atY);
    Group(3).layer = atLayer;
    Group(3).PlaceAt(atX, atY);
    Group(3).FadeIn();
    state = kNetSelectOpening;
}

void NetSelectCursor::Retarget(int32_t atX, int32_t atY) {
    Group(1).layer = kSelectLayer;
    Group(1).GlideX(atX);
    Group(1).GlideY(atY);
    Group(3).FadeOut();
    Group(2).layer = kSelectLayer;
    Group(2).PlaceAt(atX, atY);
    state = kNetSelectReplaced;
}

// Leaves the state alone: in the shown and open states the glide simply runs on, with no wait for
// its end.
void NetSelectCursor::GlidePair(int32_t second, bool inX, int32_t to) {
    for (const int32_t n : {1, second}) {
        if (inX) Group(n).GlideX(to);
        else Group(n).GlideY(to);
    }
}

void NetSelectCursor::MoveToX(int32_t to) { GlidePair(3, true, to); }
void NetSelectCursor::MoveToY(int32_t to) { GlidePair(3, false, to); }
void NetSelectCursor::GlideX(int32_t to) { GlidePair(2, true, to); }
void NetSelectCursor::GlideY(int32_t to) { GlidePair(2, false, to); }

void NetSelectCursor::FadeIn() {
    Group(1).FadeIn();
    Group(2).FadeIn();
    state = kNetSelectFadingIn;
}

// Group 3 must already have been placed, or the opening state never ends.
void NetSelectCursor::FadeInHighlight() {
    Group(3).FadeIn();
    state = kNetSelectOpening;
}

void NetSelectCursor::UpdateMovers() {
    for (NetCursorGroup& group : groups) group.Update();
}

bool NetSelectCursor::AlphasAtRest() const {
    for (const NetCursorGroup& group : groups)
        if (!group.alpha.AtRest()) return false;
    return true;
}

void NetSelectCursor::Update() {
    if (!g_setsActive) return;
    switch (state) {
    case kNetSelectFadingIn:
    case kNetSelectReplaced:
        UpdateMovers();
        if (Group(1).Arrived() && Group(2).Arrived() && AlphasAtRest()) state = kNetSelectShown;
        break;
    case kNetSelectShown:
    case kNetSelectOpen:
        // A close request made during a fade or glide is kept and acted on only here. The frame
        // that takes it starts the fades without stepping them.
        if (!closeRequest) return UpdateMovers();
        Group(1).FadeOut();
        if (closeHighlight) Group(3).FadeOut();
        state = kNetSelectClosing;
        break;
    case kNetSelectClosing:
        UpdateMovers();
        // Group 2 is not faded out, and group 3 counts only by its alpha, as it may never have
        // been placed.
        if (Group(1).Arrived() && Group(2).Arrived() && AlphasAtRest()) state = kNetSelectClosed;
        break;
    case kNetSelectOpening:
        UpdateMovers();
        if (Group(1).Arrived() && Group(3).Arrived() && AlphasAtRest()) state = kNetSelectOpen;
        break;
    default: break;
    }
}
