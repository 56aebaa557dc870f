// The short marker text that can stand beside either player of a pair: one
// of two texts, tinted green (kind 1) or red (kind 2), sliding 200 pixels in
// from the player's outer side while it fades in, and sliding back out and
// fading when the mark goes away or moves to the other player. A mark that
// only changes its kind while shown changes at once, without a new slide.
#pragma once
#include <cstdint>

#include "online/ui/pos_movers.h"

// The caller's marks: kind 1 or 2 (0 none) and a tint 0-255 per player.
struct NetPairMarkEntry {
    uint8_t flag = 0;
    int32_t kind = 0;
    uint8_t tint = 0;
};
struct NetPairMarks {
    uint8_t valid = 0;
    NetPairMarkEntry players[2];
};

enum NetTwoMoverState : int32_t {
    kNetMarkIdle = 0,
    kNetMarkWaiting = 1,
    kNetMarkComing = 2,
    kNetMarkShown = 3,
    kNetMarkLeaving = 4,
};

class NetTwoMoverItem {
public:
    static constexpr int32_t kSlide = 200;
    static constexpr int32_t kSteps = 7;
    static constexpr float kAlphaCurve = 1.0f;
    static constexpr float kSlideCurve = 0.9f;
    // Where the texts stand: player 0's ends at x 926, player 1's starts at
    // x 996, both on y 368.
    static constexpr int32_t kLeftEnd = 926;
    static constexpr int32_t kRightStart = 996;
    static constexpr int32_t kY = 368;

    NetTwoMoverItem();
    // Kept marks cleared, both movers back to rest.
    void Clear();
    // Idle, no player.
    void Reset();
    // Reset, then waiting for a mark.
    void Restart();
    // One frame with the player to mark (0 or 1, else none) and the marks.
    void Update(int32_t player, const NetPairMarks& marks);
    // Coming in and shown: from the given marks; leaving: from the marks
    // kept when it started to leave.
    void Draw(const NetPairMarks& marks, int32_t layer) const;

    int32_t State() const { return state_; }
    int32_t Player() const { return player_; }
    int32_t Alpha() const { return int32_t(alpha_.pos); }
    int32_t Offset() const { return int32_t(x_.pos); }

private:
    static bool BothAtRest(const CPosMoverBase& a, const CPosMoverBase& b);

    int32_t state_ = kNetMarkIdle;
    int32_t player_ = -1;
    CNetworkMenuCommonMover x_;
    CPosMover alpha_;
    NetPairMarks kept_;
};

// The player's mark of the item in its colour and slide; nothing for no
// player or a kind other than 1 and 2.
void NetPlayerPairText_Draw(const NetTwoMoverItem& item, const NetPairMarks& marks, int32_t layer);
// The mark's colour: kind 1 alpha, red and blue the tint, green 255; kind 2
// red 255, green and blue the tint.
uint32_t NetPlayerPairText_Colour(int32_t kind, int32_t alpha, int32_t tint);
