/*
 * Turns quake requests into the settings of one ShakeSlot, which StepShake advances with the
 * talk's own random source. InitShake must come before the first step, since it sets that source;
 * ResetShake clears the slot only.
 */
#include "talk/talk_screen_shake.h"

#include "files/rand_gen.h"

namespace {

// Generator modes of the shake slot that the requests use.
constexpr int32_t kModeStopping = 1;
constexpr int32_t kModeJitter = 2;
constexpr int32_t kModeSwingHold = 6;
constexpr int32_t kModeSwing = 5;
constexpr int32_t kModeSwingJitter = 7;
constexpr int32_t kModeVertical = 8;
constexpr int32_t kModeHorizontal = 9;

// Seeded with 0 on first use, so drawing before TalkRandom_Seed gives a fixed sequence.
SyncRand& TalkRand() {
    static SyncRand rand = [] {
        SyncRand seeded;
        SyncRand_Seed(seeded, 0);
        return seeded;
    }();
    return rand;
}

}  // namespace

int32_t TalkRandom(int32_t n) { return n > 0 ? RandGen_Next(TalkRand(), n) : 0; }

void TalkRandom_Seed(int32_t seed) { SyncRand_Seed(TalkRand(), seed); }

void TalkScreenShake::InitShake() {
    ResetShake();
    random = TalkRandom;
}

void TalkScreenShake::ResetShake() { slot = ShakeSlot{}; }

void TalkScreenShake::StepShake() { ShakeSlot_Step(&slot, random); }

void TalkScreenShake::RequestShake(int32_t kind, const int32_t* values, int32_t count) {
    if (kind < kTalkShakeStop || kind > kTalkShakeHorizontal) return;
    // A locked slot must be left before the reset below, which would clear its level.
    if (slot.level > kShakeEndlessLevel) return;
    const auto value = [&](int32_t i) { return values && i < count ? values[i] : 0; };
    const int32_t a = value(0);
    // Low end of a range a wide: 24 gives -12, so offsets run from -12 to 11.
    const int32_t half = -a / 2;
    slot = ShakeSlot{};
    // Every early return below leaves this stopped state with level 0.
    slot.kind = kModeStopping;
    switch (kind) {
    case kTalkShakeJitter:
        slot.kind = kModeJitter;
        slot.p[0] = half, slot.p[1] = a, slot.p[2] = half, slot.p[3] = a;
        break;
    case kTalkShakeDecay:
        // A decay of no frames has no course to run (its sine would divide by
        // the length): it stops.
        if (value(1) <= 0) return;
        slot.kind = kModeSwingJitter;
        slot.p[0] = a, slot.p[1] = a, slot.p[2] = value(1), slot.p[3] = 0, slot.p[4] = 1;
        break;
    case kTalkShakeVertical:
        slot.kind = kModeVertical;
        slot.p[0] = half, slot.p[1] = a;
        break;
    case kTalkShakeHorizontal:
        slot.kind = kModeHorizontal;
        slot.p[0] = half, slot.p[1] = a;
        break;
    default: return;
    }
    slot.level = 1;
}

void TalkScreenShake::FlipShakeDirection() {
    // Swings flip the sign of p[4]; the holding swing toggles it between 0 and 1.
    if (slot.kind == kModeSwing || slot.kind == kModeSwingJitter) slot.p[4] = -slot.p[4];
    else if (slot.kind == kModeSwingHold) slot.p[4] = slot.p[4] == 0 ? 1 : 0;
}
