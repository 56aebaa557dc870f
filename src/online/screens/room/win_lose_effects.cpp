/*
 * Builds the shared win and lose popup animations and runs them for launchers. Each kind has one
 * static set with an animation per side; a NetPopupMain holds only the kind, position, state and
 * countdown. Two launchers on the same kind and side therefore drive the same animation. A set has
 * to be built before Open, which otherwise starts nothing; Update then advances the animation and
 * the countdown together.
 */
#include "online/screens/room/win_lose_effects.h"

#include <array>

#include "sprite/pani_anime.h"
#include "sprite/pani_anime_build.h"

namespace {

constexpr const char* kPopupAnime = "Main";
constexpr int32_t kPopupReserve = 8;
// Frames of 1/60 s.
constexpr int32_t kPopupFirstFrame = 25, kPopupStep = 10, kPopupHeld = 10000;

struct PopupSet {
    std::array<CPaniData_AnimeManager, 2> sides;
    bool loaded = false;
};

PopupSet& WinSet() {
    static PopupSet set;
    return set;
}

PopupSet& LoseSet() {
    static PopupSet set;
    return set;
}

// Any kind but win selects the lose set, so callers rule out other kinds first.
PopupSet& SetOf(int32_t kind) { return kind == kPopupWin ? WinSet() : LoseSet(); }

// A launcher's kind that has an effect to run: win or lose, its set built.
bool Runnable(int32_t kind) { return (kind == kPopupWin || kind == kPopupLose) && SetOf(kind).loaded; }

void Release(PopupSet& set) {
    if (!set.loaded) return;
    for (CPaniData_AnimeManager& side : set.sides) side.Release();
    set.loaded = false;
}

void Build(PopupSet& set, CPaniData* pattern, const char* format) {
    // Done before the null test, so a null pattern also leaves the set unloaded.
    Release(set);
    if (!pattern) return;
    for (CPaniData_AnimeManager& side : set.sides) {
        CPaniData_Anime* anime = PaniAnime_CreateNamed(&side, pattern, kPopupAnime, kPopupReserve);
        if (!anime) continue;
        PaniAnime_AddNumberedFrames(format, anime, 0, 1, kPopupFirstFrame);
        PaniAnime_AddNumberedFrames(format, anime, 1, 4, kPopupStep);
        // The cells before this one take 25 + 4 * 10 = 65 frames, so the 80-frame countdown runs
        // out 15 frames into the hold.
        PaniAnime_AddNumberedFrames(format, anime, 4, 1, kPopupHeld);
        anime->AddLabel("END");
        PaniAnime_AddNumberedFrames(format, anime, 4, 2, kPopupStep);
        anime->AddEndTag(0);
    }
    set.loaded = true;
}

CPaniData_Anime* MainOf(int32_t kind, int32_t side) {
    if (side < 0 || side > 1) return nullptr;
    return SetOf(kind).sides[size_t(side)].GetAnime(kPopupAnime);
}

void Place(int32_t kind, const NetPopupPart& part) {
    CPaniData_Anime* anime = MainOf(kind, part.side);
    if (!anime) return;
    // Rewinds the shared animation; the visible flag below also undoes an earlier Hide.
    anime->ResetPlayState();
    anime->offsetX = part.x;
    anime->offsetY = part.y;
    anime->priority = part.layer;
    anime->visible = 1;
}

}  // namespace

void NetEffects_BuildWin(CPaniData* pattern) { Build(WinSet(), pattern, "network_ef_win%03d"); }
void NetEffects_BuildLose(CPaniData* pattern) { Build(LoseSet(), pattern, "network_ef_lose%03d"); }
void NetEffects_ReleaseWin() { Release(WinSet()); }
void NetEffects_ReleaseLose() { Release(LoseSet()); }
bool NetEffects_WinLoaded() { return WinSet().loaded; }
bool NetEffects_LoseLoaded() { return LoseSet().loaded; }

void NetPopupMain::Open(int32_t openKind, int32_t side, int32_t x) {
    *this = NetPopupMain();
    kind = openKind;
    if (!Runnable(kind)) return;
    NetPopupPart& part = kind == kPopupWin ? win : lose;
    // Any side but 1 becomes 0, which keeps the index into sides in range.
    part = NetPopupPart{kPopupIdle, side == 1 ? 1 : 0, x, kPopupY, kPopupLayer, kPopupFrames};
    Place(kind, part);
    part.state = kPopupRunning;
}

bool NetPopupMain::Update() {
    if (!Runnable(kind)) return false;
    NetPopupPart& part = kind == kPopupWin ? win : lose;
    switch (part.state) {
    case kPopupIdle: return true;
    case kPopupRunning: {
        SetOf(kind).sides[size_t(part.side)].Update();
        // The old timer value is compared: from 80, the 80th call sees 1 and ends the effect but
        // still returns true, and the 81st returns false. A side without its animation ends on the
        // first call.
        if (!MainOf(kind, part.side) || part.timer-- == 1) part.state = kPopupEnded;
        return true;
    }
    default: return false;
    }
}

void NetPopupMain::Draw() const {
    if (!Runnable(kind)) return;
    const NetPopupPart& part = kind == kPopupWin ? win : lose;
    if (part.state == kPopupRunning || part.state == kPopupEnded) SetOf(kind).sides[size_t(part.side)].Draw();
}

void NetPopupMain::Restart() {
    if (!Runnable(kind)) return;
    NetPopupPart& part = kind == kPopupWin ? win : lose;
    Place(kind, part);
    part.timer = kPopupFrames;
    part.state = kPopupRunning;
}

void NetPopupMain::Hide(int32_t hideKind, int32_t side) {
    if (hideKind != kPopupWin && hideKind != kPopupLose) return;
    // Acts on the shared animation, so it hides the effect for whichever launcher runs it, until
    // Place makes it visible again.
    if (CPaniData_Anime* anime = MainOf(hideKind, side)) anime->visible = 0;
}
