#include "chara/effects/colour_effects.h"

#include <algorithm>
#include <cmath>

#include "chara/objects/battle_object.h"

namespace {

enum CurveType : int32_t {
    kCurveFade = 0,      // flash: fades out over the fade length; tint: counter over duration
    kCurveBlink = 1,     // on and off every four frames
    kCurveTriangle = 2,  // up and down over 31 frames
    kCurveHold = 3,      // flash: full; tint: fades in and out over the fade length
    kCurveRise = 4,      // flash: rises over the fade length
};

constexpr int32_t kBlinkPeriod = 4;
constexpr int32_t kTrianglePeriod = 31;

struct Curve {
    int32_t counter;
    int32_t duration;
    int32_t fade;
    int32_t type;
};

// The share of the fade that has passed: elapsed / fade, at most 1; 0
// without a fade.
float FadeShare(const Curve& c) {
    if (c.fade <= 0) return 0.0f;
    return std::min(1.0f, float(c.duration - c.counter) / float(c.fade));
}

float Periodic(const Curve& c, bool* known) {
    *known = true;
    if (c.type == kCurveBlink) return float(c.counter % kBlinkPeriod) / 3.0f;
    if (c.type == kCurveTriangle) return std::fabs(2.0f * float(c.counter % kTrianglePeriod) / 30.0f - 1.0f);
    *known = false;
    return 0.0f;
}

float FlashStrength(const Curve& c) {
    bool periodic = false;
    const float k = Periodic(c, &periodic);
    if (periodic) return k;
    if (c.type == kCurveFade) return c.fade > 0 ? 1.0f - FadeShare(c) : 1.0f;
    if (c.type == kCurveHold) return 1.0f;
    if (c.type == kCurveRise) return FadeShare(c);
    return 0.0f;
}

float TintStrength(const Curve& c) {
    bool periodic = false;
    const float k = Periodic(c, &periodic);
    if (periodic) return k;
    if (c.type == kCurveFade) return c.duration != 0 ? float(c.counter) / float(c.duration) : 0.0f;
    if (c.type != kCurveHold) return 0.0f;
    if (c.fade <= 0) return 1.0f;
    const int32_t elapsed = c.duration - c.counter;
    if (elapsed < c.fade) return float(elapsed) / float(c.fade);
    if (c.counter < c.fade) return float(c.counter) / float(c.fade);
    return 1.0f;
}

uint8_t Channel(uint32_t colour, int32_t shift) { return uint8_t(colour >> shift); }

// Each channel through `f`, rounded toward zero into 0..255.
template <typename F>
uint32_t MapChannels(uint32_t colour, F f) {
    uint32_t out = 0;
    for (int32_t shift : {16, 8, 0}) {
        const float value = std::clamp(f(float(Channel(colour, shift))), 0.0f, 255.0f);
        out |= uint32_t(value) << shift;
    }
    return out;
}

}  // namespace

uint32_t Chara_EvalFlashColor(const CHARA_DATA& object) {
    const Curve c{object.flashTime, object.flashTime2, object.flashInTime, object.flashType};
    if (c.counter == 0) return 0xFFFFFF;
    const float k = FlashStrength(c);
    return MapChannels(object.flashColor, [k](float channel) { return 255.0f + (channel - 255.0f) * k; });
}

uint32_t Chara_EvalTintColor(const CHARA_DATA& object) {
    const Curve c{object.tintTime, object.tintTime2, object.tintInTime, object.tintType};
    if (c.counter == 0) return 0;
    const float k = TintStrength(c);
    return MapChannels(object.tintColor, [k](float channel) { return channel * k; });
}

void Chara_ColourEntries(const CHARA_DATA& object, std::array<Kdx6LayerEntry, kKdx6Layers>& entries) {
    const uint32_t flash = 0xFF000000u | Chara_EvalFlashColor(object);
    const uint32_t tint = Chara_EvalTintColor(object);
    for (Kdx6LayerEntry& entry : entries) {
        entry.colour = flash;
        entry.specular = tint;
    }
}
