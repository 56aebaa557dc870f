#include "chara/effects/after_images.h"

#include <algorithm>

#include "chara/objects/battle_object.h"

namespace {

constexpr int32_t kPulsingTypes[] = {1, 3};

// 0 at the first colour, 1 at the second, back and forth over `delay`.
float Blend(const BtlAura& aura) {
    if (aura.delay <= 0) return 0.0f;
    const int32_t period = 2 * aura.delay;
    const int32_t at = aura.frame % period;
    return float(at <= aura.delay ? at : period - at) / float(aura.delay);
}

uint32_t Mix(uint32_t a, uint32_t b, float t) {
    uint32_t out = 0;
    for (int32_t shift = 0; shift < 32; shift += 8) {
        const float x = float(a >> shift & 0xFF), y = float(b >> shift & 0xFF);
        out |= uint32_t(std::clamp(x + (y - x) * t, 0.0f, 255.0f)) << shift;
    }
    return out;
}

}  // namespace

void AfterImage_Step(AfterImageState& state) {
    for (AfterImageImage& image : state.images) ++image.age;
    std::erase_if(state.images, [&](const AfterImageImage& image) { return image.age >= state.range; });
    if (state.delay <= 0 || state.type < 0 || !state.owner) return;
    if (++state.counter < state.delay) return;
    state.counter = 0;
    if (int32_t(state.images.size()) >= kAfterImageCapacity) state.images.erase(state.images.begin());
    const PLAYER_DATA& owner = *state.owner;
    AfterImageImage image;
    image.posX = int32_t(uint32_t(owner.originX) + uint32_t(owner.posX));
    image.posY = int32_t(uint32_t(owner.originY) + uint32_t(owner.posY));
    image.action = owner.anim.action;
    image.frame = owner.anim.frame;
    image.muki = owner.muki;
    state.images.push_back(image);
}

void BtlAura_Step(BtlAura& aura) {
    if (aura.type < 0) return;
    if (++aura.frame >= aura.time) aura.type = -1;
}

uint32_t BtlAura_Colour(const BtlAura& aura) { return Mix(aura.color1, aura.color2, Blend(aura)); }

float BtlAura_Power(const BtlAura& aura) {
    const bool pulsing = std::find(std::begin(kPulsingTypes), std::end(kPulsingTypes), aura.type) != std::end(kPulsingTypes);
    return pulsing ? aura.power * (1.0f - 0.5f * Blend(aura)) : aura.power;
}
