// The talk scene's screen shake: requests of the script's quake tag set up a
// shake generator whose per-frame step gives the x and y offsets the engine
// adds when it draws the scene. The shake draws from the talk's own random
// generator, never from the battle's synchronised ones: it is presentation
// only and must not disturb a battle's state.
#pragma once
#include <cstdint>

#include "gfx/eased_movers.h"

// A value from 0 to n - 1 from the talk's subtractive generator; 0 for n <= 0.
int32_t TalkRandom(int32_t n);
// Reseeds the talk generator (tests and the talk start).
void TalkRandom_Seed(int32_t seed);

// Requests: 0 stops; 1 jitters x and y within [-A/2, A/2) until stopped;
// 2 jitters within [0, a) where a falls from A to 0 along a quarter sine over
// D frames; 3 jitters y only and 4 x only, until stopped. A shake locked
// above 65535 ignores every request.
enum TalkShakeKind : int32_t {
    kTalkShakeStop = 0,
    kTalkShakeJitter = 1,
    kTalkShakeDecay = 2,
    kTalkShakeVertical = 3,
    kTalkShakeHorizontal = 4,
};

class TalkScreenShake {
public:
    // Everything 0 and the talk generator as the random source.
    void InitShake();
    // The same, keeping the random source.
    void ResetShake();
    void StepShake();
    // values: A, then D for kind 2; count says how many were given (missing
    // ones are 0).
    void RequestShake(int32_t kind, const int32_t* values, int32_t count);
    // The swing kinds change direction.
    void FlipShakeDirection();
    int32_t X() const { return slot.x; }
    int32_t Y() const { return slot.y; }

    ShakeSlot slot;
    ShakeRandom random = nullptr;
};
