/*
 * Keeps a fixed array of character pictures, each with a load state and a separate display state.
 * Loading goes from free through loading (file bytes held) to ready (pattern and animations
 * built), and stepping and drawing skip slots that are not ready. Callers either set request
 * flags, which NetCharaPicture_Step takes up when the display state allows, or jump straight to a
 * state with the Start functions. The load state is atomic and written last, so a file can be read
 * on one thread and installed on another.
 */
#include "online/res/chara_picture.h"

#include <cstdio>

#include "gfx/bm_font.h"
#include "online/ui/net_font.h"
#include "scene/net_platform_icon.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr const char* kPictureFrameFormat = "face_net%03d";
constexpr const char* kPictureAnimName = "Illust";
constexpr int32_t kPictureX = 640;
constexpr int32_t kPictureY = 360;
constexpr int32_t kPictureFrameTime = 8;
// The held pose's player line: the mark and the id end at these x less the
// id's cell.
constexpr int32_t kPictureMarkX = 312;
constexpr int32_t kPictureMarkY = 536;
constexpr int32_t kPictureIdX = 346;
constexpr int32_t kPictureIdY = 540;

// These values index both the plan table and each slot's animation managers, so their order is
// tied to the table's rows.
enum PictureAnim : int32_t { kAnimIdle, kAnimEnter, kAnimLeave, kAnimTurn, kAnimHeld, kAnimTurnBack };

// One run of numbered frames of an animation.
struct PictureFrameRun {
    // A run of {411, 2, 8} asks for 2 frames starting at number 411, with duration 8.
    int32_t first, count, duration;
};
struct PictureAnimPlan {
    int32_t reserve;
    PictureFrameRun runs[3];
};
// Frame runs end at a zero count.
constexpr PictureAnimPlan kPictureAnimPlans[kNetCharaPictureAnims] = {
    {1, {{0, 1, 1}}},
    {2, {{400, 1, kPictureFrameTime}, {411, 2, kPictureFrameTime}}},
    {2, {{301, 2, kPictureFrameTime}}},
    {3, {{0, 3, kPictureFrameTime}, {100, 1, kPictureFrameTime}}},
    {1, {{100, 1, kPictureFrameTime}}},
    {4, {{100, 1, kPictureFrameTime}, {111, 2, kPictureFrameTime}, {0, 1, kPictureFrameTime}}},
};

// The animation each state plays.
constexpr int32_t kPictureStateAnim[] = {-1, -1, kAnimIdle, kAnimEnter, kAnimTurn, kAnimHeld, kAnimTurnBack, kAnimLeave};

std::array<NetCharaPictureSlot, kNetCharaPictures> g_pictures;

// Gives null when the manager holds no animation of that name, for example before the slot is
// installed; the helpers below accept that.
CPaniData_Anime* PictureIllust(NetCharaPictureSlot& s, int32_t anim) {
    CPaniData_AnimeManager& manager = s.anims[size_t(anim)];
    const int32_t index = manager.FindAnimeIndex(kPictureAnimName);
    return index >= 0 ? manager.animations[size_t(index)].get() : nullptr;
}

void RestartPictureAnim(NetCharaPictureSlot& s, int32_t anim) {
    if (CPaniData_Anime* a = PictureIllust(s, anim)) a->ResetPlayState();
}

bool PictureAnimFinished(NetCharaPictureSlot& s, int32_t anim) {
    const CPaniData_Anime* a = PictureIllust(s, anim);
    // A missing animation counts as finished, so that a state waiting for its end cannot hang.
    return !a || a->stopped != 0;
}

// The animation and the state have to be a pair from kPictureStateAnim, because stepping and
// drawing find the animation from the state alone. Restarting it lets an animation that has
// already stopped play again.
void GoToState(NetCharaPictureSlot& s, int32_t anim, int32_t state) {
    RestartPictureAnim(s, anim);
    s.state = state;
}

// The acquire load pairs with the release store in NetCharaPicture_Install, so a reader that sees
// ready also sees the finished animations.
bool PictureReady(const NetCharaPictureSlot& s) { return s.loadState.load(std::memory_order_acquire) == kNetPictureReady; }

template <typename Fn>
void ForEachReadyPicture(Fn fn) {
    for (int32_t n = 0; n < kNetCharaPictures; ++n)
        if (PictureReady(g_pictures[size_t(n)])) fn(n);
}

void DrawPictureAnim(NetCharaPictureSlot& s, int32_t anim) {
    if (CPaniData_Anime* a = PictureIllust(s, anim)) {
        // Shown every time: the end tag keeps the last frame on screen.
        a->visible = 1;
        a->offsetX = kPictureX;
        a->offsetY = kPictureY;
    }
    // Draws all animations of the manager, though only the named one is placed and made visible
    // here.
    for (const std::unique_ptr<CPaniData_Anime>& a : s.anims[size_t(anim)].animations) a->Draw();
}

void DrawPicturePlayerLine(const NetCharaPictureSlot& s, const NetPlayerRef& player) {
    if (!player.present) return;
    // The font is set before measuring, so that the width belongs to the font the id is drawn in.
    NetFont_SetFont(BMFont_SlotForJapanese18());
    // The measured width shifts both items left together: at 100 the mark is drawn at x 212 and
    // the id at 246, always 34 apart.
    const int32_t w = NetMenu_MeasureAccountIdCell(&player.idRef.accountId);
    NetMenu_DrawPlatformIcon(g_NetFontState.iconDrawList, kPictureMarkX - w, kPictureMarkY, player.platformKind,
                             player.platformType, 0xFFFFFFFFu, s.layer + 1);
    NetMenu_DrawPlayerIdText(kPictureIdX - w, kPictureIdY, player.idRef, 0xFFFFFFFFu, s.layer + 1);
    NetFont_SetFont(0);
}

}  // namespace

NetCharaPictureSlot* NetCharaPicture_Get(int32_t slot) {
    return slot >= 0 && slot < kNetCharaPictures ? &g_pictures[size_t(slot)] : nullptr;
}

std::vector<uint8_t> NetCharaPicture_ReadFile(int32_t charaId) {
    char path[96];
    std::snprintf(path, sizeof path, kNetCharaPictureFormat, charaId);
    return NetPattern_ReadFile(path);
}

// Does not release what the slot already holds; NetCharaPicture_Load does that first. The picture
// starts hidden and not visible, so the owner has to set `visible` before anything is drawn.
void NetCharaPicture_Prepare(int32_t slot, int32_t charaId, std::vector<uint8_t> bytes) {
    NetCharaPictureSlot* s = NetCharaPicture_Get(slot);
    if (!s) return;
    s->state = kNetPictureHidden;
    s->requestEnter = s->requestLeave = s->requestTurn = s->requestReturn = s->requestHold = s->visible = false;
    s->layer = kNetCharaPictureLayer;
    s->charaId = charaId;
    s->fileBytes = std::move(bytes);
    // Stored last: once another thread sees the loading state, the bytes and the id are in place
    // for it to install.
    s->loadState.store(kNetPictureLoading, std::memory_order_release);
}

void NetCharaPicture_Read(int32_t slot, int32_t charaId) {
    NetCharaPicture_Prepare(slot, charaId, NetCharaPicture_ReadFile(charaId));
}

void NetCharaPicture_Install(int32_t slot) {
    NetCharaPictureSlot* s = NetCharaPicture_Get(slot);
    // Only a slot with a file waiting is installed, so a second call does nothing.
    if (!s || s->loadState.load(std::memory_order_acquire) != kNetPictureLoading) return;
    s->pattern.Install(s->fileBytes);
    // The bytes are no longer needed after the pattern is installed, and the swap frees their
    // memory at once.
    std::vector<uint8_t>().swap(s->fileBytes);
    for (int32_t anim = 0; anim < kNetCharaPictureAnims; ++anim) {
        const PictureAnimPlan& plan = kPictureAnimPlans[anim];
        CPaniData_Anime* a = PaniAnime_CreateNamed(&s->anims[size_t(anim)], &s->pattern.data, kPictureAnimName, plan.reserve);
        // The slot still becomes ready if an animation could not be made; its states then pass as
        // finished.
        if (!a) continue;
        for (const PictureFrameRun& run : plan.runs)
            if (run.count > 0) PaniAnime_AddNumberedFrames(kPictureFrameFormat, a, run.first, run.count, run.duration);
        a->AddEndTag(0);
        // The layer is copied here, so later changes to the slot's layer do not reach the
        // animations through this code.
        a->priority = s->layer;
    }
    s->loadState.store(kNetPictureReady, std::memory_order_release);
}

void NetCharaPicture_Load(int32_t slot, int32_t charaId) {
    NetCharaPicture_Release(slot);
    NetCharaPicture_Read(slot, charaId);
    NetCharaPicture_Install(slot);
}

void NetCharaPicture_Release(int32_t slot) {
    NetCharaPictureSlot* s = NetCharaPicture_Get(slot);
    // A slot that is still loading is left as it is; NetCharaPicture_Reset frees that kind too.
    if (!s || !PictureReady(*s)) return;
    // The animations go before the pattern, because they were created on the pattern's data.
    for (CPaniData_AnimeManager& manager : s->anims) manager.Release();
    s->pattern.Unload();
    s->loadState.store(kNetPictureFree, std::memory_order_release);
}

void NetCharaPicture_Reset(int32_t slot) {
    NetCharaPictureSlot* s = NetCharaPicture_Get(slot);
    if (!s) return;
    NetCharaPicture_Release(slot);
    // A file read but never installed goes too.
    std::vector<uint8_t>().swap(s->fileBytes);
    // Release acts only on a ready slot, so the state is set again here for one that was still
    // loading.
    s->loadState.store(kNetPictureFree, std::memory_order_release);
    s->state = kNetPictureHidden;
    s->requestEnter = s->requestLeave = s->requestTurn = s->requestReturn = s->requestHold = s->visible = false;
    s->charaId = -1;
    s->layer = 0;
}

void NetCharaPicture_ReleaseAll() {
    for (int32_t n = 0; n < kNetCharaPictures; ++n) NetCharaPicture_Reset(n);
}

void NetCharaPicture_LoadFirstFree(int32_t charaId) {
    NetCharaPicture_ReleaseAll();
    const int32_t slot = NetCharaPicture_FirstFree();
    if (slot < 0) return;
    NetCharaPicture_Load(slot, charaId);
    // Set after loading, because preparing the slot clears it. The display state is still hidden,
    // so a request or a Start call is needed before the picture appears.
    g_pictures[size_t(slot)].visible = true;
}

// Finds a slot without reserving it: the slot counts as free until NetCharaPicture_Prepare marks
// it as loading.
int32_t NetCharaPicture_FirstFree() {
    for (int32_t n = 0; n < kNetCharaPictures; ++n)
        if (g_pictures[size_t(n)].loadState.load(std::memory_order_acquire) == kNetPictureFree) return n;
    return -1;
}

int32_t NetCharaPicture_FirstReady() {
    for (int32_t n = 0; n < kNetCharaPictures; ++n)
        if (PictureReady(g_pictures[size_t(n)])) return n;
    return -1;
}

void NetCharaPicture_Step(int32_t slot) {
    NetCharaPictureSlot* p = NetCharaPicture_Get(slot);
    if (!p || !PictureReady(*p)) return;
    NetCharaPictureSlot& s = *p;
    // The animation moves before the state is examined, so its end is noticed in the same step. An
    // animation started below gets its first update in the next step.
    if (s.state >= kNetPictureIdle && s.state <= kNetPictureLeaving) s.anims[size_t(kPictureStateAnim[s.state])].Update();
    switch (s.state) {
    case kNetPictureHidden:
        if (s.requestEnter) {
            GoToState(s, kAnimEnter, kNetPictureEntering);
            s.requestEnter = false;
        } else if (s.requestHold) {
            GoToState(s, kAnimHeld, kNetPictureHeld);
            s.requestHold = false;
        }
        return;
    case kNetPictureIdle:
        // One request is taken per step, with leaving first, then turning, then holding. The
        // others stay set: if leave and turn are both pending, the picture leaves and the turn
        // waits until it is idle again.
        if (s.requestLeave) {
            GoToState(s, kAnimLeave, kNetPictureLeaving);
            s.requestLeave = false;
        } else if (s.requestTurn) {
            GoToState(s, kAnimTurn, kNetPictureTurning);
            s.requestTurn = false;
        } else if (s.requestHold) {
            GoToState(s, kAnimHeld, kNetPictureHeld);
            s.requestHold = false;
        }
        return;
    case kNetPictureEntering:
        if (PictureAnimFinished(s, kAnimEnter)) GoToState(s, kAnimIdle, kNetPictureIdle);
        return;
    case kNetPictureTurning:
        // Turning and holding are separate animations; the held one takes over when the turn has
        // stopped.
        if (PictureAnimFinished(s, kAnimTurn)) GoToState(s, kAnimHeld, kNetPictureHeld);
        return;
    case kNetPictureHeld:
        if (s.requestLeave) {
            s.requestLeave = false;
            // From the held pose the picture vanishes at once, without the leaving animation.
            s.state = kNetPictureHidden;
        } else if (s.requestReturn) {
            GoToState(s, kAnimTurnBack, kNetPictureTurningBack);
            s.requestReturn = false;
        }
        return;
    case kNetPictureTurningBack:
        // The way back ends in idle, where turn, hold and leave requests are taken again.
        if (PictureAnimFinished(s, kAnimTurnBack)) GoToState(s, kAnimIdle, kNetPictureIdle);
        return;
    case kNetPictureLeaving:
        if (PictureAnimFinished(s, kAnimLeave)) s.state = kNetPictureHidden;
        return;
    default: return;
    }
}

void NetCharaPicture_StepAll() { ForEachReadyPicture(NetCharaPicture_Step); }

void NetCharaPicture_DrawAll(const NetPlayerRef& player) {
    for (NetCharaPictureSlot& s : g_pictures) {
        // The range test also keeps the -1 entries of the state table from being used as an index.
        if (!PictureReady(s) || !s.visible || s.state < kNetPictureIdle || s.state > kNetPictureLeaving) continue;
        DrawPictureAnim(s, kPictureStateAnim[s.state]);
        if (s.state == kNetPictureHeld) DrawPicturePlayerLine(s, player);
    }
}

void NetCharaPicture_RequestEnter(int32_t slot) {
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) s->requestEnter = true;
}

void NetCharaPicture_RequestLeave(int32_t slot) {
    NetCharaPictureSlot* s = NetCharaPicture_Get(slot);
    // Ignored while hidden; otherwise the request would wait and send the picture away as soon as
    // its next entrance ended.
    if (s && s->state != kNetPictureHidden) s->requestLeave = true;
}

// The flag is kept until the picture is idle, so a turn asked for during the entrance starts after
// it.
void NetCharaPicture_RequestTurn(int32_t slot) {
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) s->requestTurn = true;
}

void NetCharaPicture_RequestReturn(int32_t slot) {
    // Taken up in the held pose only. Set earlier, it waits and turns the picture back as soon as
    // it is held.
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) s->requestReturn = true;
}

void NetCharaPicture_RequestHold(int32_t slot) {
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) s->requestHold = true;
}

void NetCharaPicture_Hide(int32_t slot) {
    // Pending requests survive, so an enter or hold request brings the picture back at the next
    // step.
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) s->state = kNetPictureHidden;
}

void NetCharaPicture_ShowIdle(int32_t slot) {
    NetCharaPictureSlot* s = NetCharaPicture_Get(slot);
    // A picture that is entering will reach idle by itself, and one with a return pending is left
    // to turn back with its animation, so neither is cut short.
    if (!s || s->state == kNetPictureIdle || s->state == kNetPictureEntering || s->requestReturn) return;
    GoToState(*s, kAnimIdle, kNetPictureIdle);
}

// Unlike the calls for a single slot, these pass over slots that are not ready.
void NetCharaPicture_RequestLeaveAll() { ForEachReadyPicture(NetCharaPicture_RequestLeave); }
void NetCharaPicture_RequestTurnAll() { ForEachReadyPicture(NetCharaPicture_RequestTurn); }
void NetCharaPicture_RequestReturnAll() { ForEachReadyPicture(NetCharaPicture_RequestReturn); }
void NetCharaPicture_RequestHoldAll() { ForEachReadyPicture(NetCharaPicture_RequestHold); }
void NetCharaPicture_ShowIdleAll() { ForEachReadyPicture(NetCharaPicture_ShowIdle); }

// The Start calls change the state at once from whatever it was and leave pending requests set.
// Preparing the slot resets the state to hidden, so a start made before that is lost.
void NetCharaPicture_StartIdle(int32_t slot) {
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) GoToState(*s, kAnimIdle, kNetPictureIdle);
}
void NetCharaPicture_StartEnter(int32_t slot) {
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) GoToState(*s, kAnimEnter, kNetPictureEntering);
}
void NetCharaPicture_StartTurn(int32_t slot) {
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) GoToState(*s, kAnimTurn, kNetPictureTurning);
}
void NetCharaPicture_StartHold(int32_t slot) {
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) GoToState(*s, kAnimHeld, kNetPictureHeld);
}
void NetCharaPicture_StartReturn(int32_t slot) {
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) GoToState(*s, kAnimTurnBack, kNetPictureTurningBack);
}
void NetCharaPicture_StartLeave(int32_t slot) {
    if (NetCharaPictureSlot* s = NetCharaPicture_Get(slot)) GoToState(*s, kAnimLeave, kNetPictureLeaving);
}

// Honours a waiting turn request from any display state, where NetCharaPicture_Step would take it
// from idle only.
void NetCharaPicture_TakeTurnRequest(int32_t slot) {
    NetCharaPictureSlot* s = NetCharaPicture_Get(slot);
    if (!s || !s->requestTurn) return;
    GoToState(*s, kAnimTurn, kNetPictureTurning);
    s->requestTurn = false;
}

void NetCharaPicture_HoldNow(int32_t slot) {
    NetCharaPictureSlot* s = NetCharaPicture_Get(slot);
    if (!s) return;
    // Dropping the request keeps the picture from turning again the next time it is idle.
    s->requestTurn = false;
    GoToState(*s, kAnimHeld, kNetPictureHeld);
}
