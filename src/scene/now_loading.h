// The now-loading screen: a black cover with the "data" animation in the
// lower right corner, faded in from the 21st frame so that quick loads never
// show it.
#pragma once
#include <cstdint>

#include "sprite/pani_anime.h"

constexpr int32_t kNowLoadingLayer = 999;
constexpr int32_t kNowLoadingLayerOnline = 100;
constexpr int32_t kNowLoadingFadeStart = 21;
constexpr int32_t kNowLoadingFadeEnd = 35;
constexpr int32_t kNowLoadingAnimeX = 1140;
constexpr int32_t kNowLoadingAnimeY = 626;

class CNowLoading {
public:
    // Counters cleared; when loaded, the animations start over and "data"
    // runs at `speed`.
    void Restart(float speed = 1.0f);
    // Skips the fade: for a frame that stays on the screen while a long load
    // runs on the game thread (a scene's hand-over), which must show the
    // screen at once.
    void ShowAtOnce() { counter = kNowLoadingFadeEnd; }
    void Update();
    // The arguments are kept for callers that pass a position; the screen
    // always draws at its fixed place.
    void Draw(int32_t = 0, int32_t = 0);
    // 0 before the fade starts, 255 from its end on.
    int32_t Alpha() const;

    int32_t loaded = 0;
    int32_t counter = 0;
    int32_t shown = 1;
    int32_t layer = kNowLoadingLayer;
    int32_t startFrame = 0;
    CPaniData_AnimeManager animations;
};
