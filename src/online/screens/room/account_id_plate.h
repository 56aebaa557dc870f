// The plate that names one of the two fighters on the room and matching
// screens. The two plates meet in the middle: the left one shows the
// player's platform mark and account id ending at the centre line, the
// right one starts at it. A plate paints its text once into a 512 x 512
// texture and fades in; when the player shown changes it fades out, takes
// the new player and fades in again.
//
// Game thread only.
#pragma once
#include <cstdint>

#include "online/screens/room/render_texture.h"
#include "online/ui/net_player_text.h"
#include "online/ui/pos_movers.h"

enum NetAccountIdPlateState : int32_t {
    kPlateCleared = 0,
    kPlateWaiting = 1,
    kPlateFadingIn = 2,
    kPlateShown = 3,
    kPlateFadingOut = 4,
};

enum NetAccountIdPlateSide : int32_t {
    kPlateNoSide = -1,
    kPlateLeft = 0,
    kPlateRight = 1,
};

class NetAccountIdPlate {
public:
    static constexpr int32_t kTextureSize = 512;
    static constexpr int32_t kDrawY = 407;
    static constexpr int32_t kLayer = 90;
    // Where the text sits in the texture: the left plate's ends at x 502,
    // the right plate's starts at x 10, both 10 pixels down.
    static constexpr int32_t kLeftTextEnd = 502;
    static constexpr int32_t kRightTextStart = 10;
    static constexpr int32_t kTextY = 10;
    static constexpr int32_t kFadeSteps = 7;

    // A fresh texture for the side; waiting for a player.
    void Open(int32_t plateSide);
    // One frame with the player the room wants shown (not present: nobody).
    void Update(const NetPlayerRef& wanted);
    // While fading or shown: paints the shown player into the texture when
    // it is not painted yet, then copies the texture so the text meets the
    // centre x.
    void Draw(int32_t centreX);
    void Release();

    // trunc(fade x 255 / 512); 0 while the shown account id is 0.
    uint32_t Alpha() const;
    // The texture the shown player is painted into.
    const NetRenderTexture& Texture() const { return texture_; }

    int32_t state = kPlateCleared;
    int32_t side = kPlateNoSide;
    NetPlayerRef shown;
    bool pending = false;
    NetPlayerRef next;
    CNetworkMenuCommonMover fade;

private:
    void Paint();

    NetRenderTexture texture_;
    // The shown player is in the texture.
    bool painted_ = false;
};
