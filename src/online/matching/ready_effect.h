// The ready burst over a player of the match window: a short flash of three
// frames that plays once when that player's ready mark rises. The effect
// keeps an "Effect" animation for each of the two sides and plays the one of
// its active side; the frames are the patterns "network_ef_ready000" to
// "network_ef_ready002" of the online window pattern, four frames each, and
// an end tag stops the run so the owner can tell it has finished.
//
// States: 0 off, 1 waiting for the mark to rise, 2 playing (back to 1 at the
// end). A mark held high starts one run: the effect starts again only after
// an update has seen it low.
#pragma once
#include <array>
#include <cstdint>

#include "sprite/pani_anime.h"

enum NetReadyEffectState : int32_t { kNetReadyEffectOff = 0, kNetReadyEffectWaiting = 1, kNetReadyEffectPlaying = 2 };

constexpr const char* kNetEffectAnimation = "Effect";
constexpr const char* kNetReadyEffectFrames = "network_ef_ready%03d";
constexpr int32_t kNetReadyEffectFrameCount = 3;
constexpr int32_t kNetReadyEffectFrameTime = 4;
constexpr int32_t kNetEffectLayer = 45;

class NetReadyEffect {
public:
    NetReadyEffect() = default;
    ~NetReadyEffect() { Release(); }
    NetReadyEffect(const NetReadyEffect&) = delete;
    NetReadyEffect& operator=(const NetReadyEffect&) = delete;

    // Builds both sides' animations over the pattern (null: nothing to draw,
    // a run ends at once) and waits for the player's mark.
    void Init(int32_t player, CPaniData* pattern);
    // One frame with the player's ready mark (1 set).
    void Update(int32_t trigger);
    // The active side's animation from its first frame, shown; playing.
    void Start();
    // Whether the active side's run has reached its end tag (true without
    // an animation).
    bool HasEnded() const;
    // The active side's animation at (x, y) on the layer value.
    void Draw(int32_t x, int32_t y, int32_t layerValue);
    // Draw only while playing; false when off.
    bool DrawIfPlaying(int32_t x, int32_t y, int32_t layerValue);
    void Release();
    // Released; off, no side.
    void Reset();

    int32_t state = kNetReadyEffectOff;
    int32_t activePlayer = -1;
    uint8_t lastTrigger = 0;
    bool built = false;

private:
    CPaniData_Anime* Active() const;

    std::array<CPaniData_AnimeManager, 2> managers_;
};
