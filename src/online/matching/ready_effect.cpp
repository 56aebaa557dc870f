/*
 * Plays a one-shot burst when a trigger rises, with one animation manager per side but only the
 * active side's stepped and drawn. Init builds both animations hidden, Update watches for the rise
 * and advances the run, and DrawIfPlaying paints it. Active() is null without a build or a valid
 * side, which the methods read as nothing to draw and a run that has ended.
 */
#include "online/matching/ready_effect.h"

#include "sprite/pani_anime_build.h"

void NetReadyEffect::Init(int32_t player, CPaniData* pattern) {
    Release();
    for (CPaniData_AnimeManager& manager : managers_) {
        CPaniData_Anime* anime =
            PaniAnime_CreateNamed(&manager, pattern, kNetEffectAnimation, kNetReadyEffectFrameCount + 1);
        if (!anime) continue;
        PaniAnime_AddNumberedFrames(kNetReadyEffectFrames, anime, 0, kNetReadyEffectFrameCount,
                                    kNetReadyEffectFrameTime);
        anime->AddEndTag(0);
        anime->priority = kNetEffectLayer;
        anime->visible = 0;
    }
    built = true;
    activePlayer = player;
    lastTrigger = 0;
    state = kNetReadyEffectWaiting;
}

CPaniData_Anime* NetReadyEffect::Active() const {
    if (!built || activePlayer < 0 || activePlayer > 1) return nullptr;
    return managers_[size_t(activePlayer)].GetAnime(kNetEffectAnimation);
}

// Enters the playing state even when Active() is null; the next Update then finds HasEnded() true
// and goes back to waiting.
void NetReadyEffect::Start() {
    if (CPaniData_Anime* anime = Active()) {
        anime->ResetPlayState();
        anime->visible = 1;
    }
    state = kNetReadyEffectPlaying;
}

bool NetReadyEffect::HasEnded() const {
    const CPaniData_Anime* anime = Active();
    return !anime || anime->stopped != 0;
}

void NetReadyEffect::Update(int32_t trigger) {
    if (state == kNetReadyEffectWaiting) {
        if (trigger == 1 && lastTrigger == 0) Start();
        // Changes only while waiting, so after a run begun here it still holds 1. Marks 0, 1, 1
        // start one run, at the second update, and a drop during the run does not arm another.
        lastTrigger = uint8_t(trigger == 1);
    } else if (state == kNetReadyEffectPlaying) {
        if (built && activePlayer >= 0 && activePlayer <= 1) managers_[size_t(activePlayer)].Update();
        if (HasEnded()) state = kNetReadyEffectWaiting;
    }
}

void NetReadyEffect::Draw(int32_t x, int32_t y, int32_t layerValue) {
    CPaniData_Anime* anime = Active();
    if (!anime) return;
    anime->priority = layerValue;
    anime->offsetX = x;
    anime->offsetY = y;
    managers_[size_t(activePlayer)].Draw();
}

bool NetReadyEffect::DrawIfPlaying(int32_t x, int32_t y, int32_t layerValue) {
    if (state == kNetReadyEffectOff) return false;
    if (state == kNetReadyEffectPlaying) Draw(x, y, layerValue);
    return true;
}

void NetReadyEffect::Release() {
    if (!built) return;
    for (CPaniData_AnimeManager& manager : managers_) manager.Release();
    built = false;
}

void NetReadyEffect::Reset() {
    Release();
    state = kNetReadyEffectOff;
    activePlayer = -1;
    lastTrigger = 0;
}
