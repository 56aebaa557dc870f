/*
 * Maps a pixel's coverage to an entry of one shared palette and fills that palette with colours.
 * EffectRamp_Index picks the entry and EffectRamp_Palette colours it; both work out positions from
 * the same constants, so a change of layout has to reach both. Entry 0 is transparent, the light
 * ramps take entries 1 to 160 and the dust tones 161 to 232.
 */
#include "effect_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

namespace {

// Levels per ramp and tone: enough that the fading glow shows no bands.
constexpr int kLevels = 40;
constexpr int kDustLevels = 24;

struct Stop {
    float at;
    uint8_t r, g, b, a;
};

// The colour of a light ramp climbs through its stops as the level rises.
using LightStops = std::array<Stop, 5>;
// The rows are indexed by the EffectRamp value, so they must keep the enum's order, with dust
// after them. Within a row the positions must rise strictly, because LightColour divides by the
// gap between neighbours.
constexpr LightStops kLightStops[] = {
    // kRampHit
    {{{0.0f, 255, 90, 20, 0}, {0.3f, 255, 130, 30, 120}, {0.6f, 255, 215, 80, 225}, {0.85f, 255, 248, 200, 255},
      {1.0f, 255, 255, 255, 255}}},
    // kRampGuard
    {{{0.0f, 40, 80, 255, 0}, {0.3f, 70, 140, 255, 120}, {0.6f, 140, 215, 255, 225}, {0.85f, 220, 244, 255, 255},
      {1.0f, 255, 255, 255, 255}}},
    // kRampCounter
    {{{0.0f, 200, 20, 30, 0}, {0.3f, 235, 45, 40, 135}, {0.6f, 255, 170, 40, 230}, {0.85f, 255, 232, 140, 255},
      {1.0f, 255, 255, 235, 255}}},
    // kRampClash
    {{{0.0f, 140, 110, 255, 0}, {0.3f, 180, 165, 255, 120}, {0.6f, 228, 228, 255, 225}, {0.85f, 248, 248, 255, 255},
      {1.0f, 255, 255, 255, 255}}},
};

// Dust: one colour per tone, its alpha rising with the density of the puff.
struct DustTone {
    uint8_t r, g, b;
};
constexpr DustTone kDustTones[kToneCount] = {{196, 172, 140}, {236, 220, 192}, {142, 120, 100}};
constexpr float kDustAlphaMax = 195.0f;

constexpr int kLightRamps = int(std::size(kLightStops));
constexpr int kDustFirst = 1 + kLightRamps * kLevels;
static_assert(kDustFirst + kToneCount * kDustLevels <= 256, "the ramps must fit one palette");

// Step s of a ramp shows the levels up to (s + 1) / levels.
int Step(float level, int levels) { return std::clamp(int(std::ceil(level * float(levels))) - 1, 0, levels - 1); }

std::array<uint8_t, 4> LightColour(const LightStops& stops, float t) {
    size_t i = 1;
    while (i + 1 < stops.size() && stops[i].at < t) ++i;
    const Stop& a = stops[i - 1];
    const Stop& b = stops[i];
    const float k = std::clamp((t - a.at) / (b.at - a.at), 0.0f, 1.0f);
    auto mix = [k](uint8_t x, uint8_t y) { return uint8_t(std::lround(float(x) + (float(y) - float(x)) * k)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace

// A guard pixel at level 0.5 gets step ceil(20) - 1 = 19, so index 1 + 40 + 19 = 60. A lit dust
// pixel at level 1 gets 161 + 24 + 23 = 208.
uint8_t EffectRamp_Index(EffectRamp ramp, float level, EffectTone tone) {
    // Negated so that NaN ends here too, before it can reach the conversion to int in Step.
    if (!(level > 0.0f)) return 0;
    level = std::min(level, 1.0f);
    if (ramp == kRampDust) return uint8_t(kDustFirst + int(tone) * kDustLevels + Step(level, kDustLevels));
    return uint8_t(1 + int(ramp) * kLevels + Step(level, kLevels));
}

BmpCutPalette EffectRamp_Palette() {
    // Starting from zero keeps entry 0 and the unused entries after the last dust tone
    // transparent.
    BmpCutPalette palette{};
    auto set = [&palette](int index, std::array<uint8_t, 4> rgba) {
        std::copy(rgba.begin(), rgba.end(), palette.begin() + index * 4);
    };
    for (int ramp = 0; ramp < kLightRamps; ++ramp)
        for (int step = 0; step < kLevels; ++step)
            set(1 + ramp * kLevels + step, LightColour(kLightStops[ramp], float(step + 1) / float(kLevels)));
    for (int tone = 0; tone < kToneCount; ++tone)
        for (int step = 0; step < kDustLevels; ++step) {
            const DustTone& c = kDustTones[tone];
            const float alpha = kDustAlphaMax * float(step + 1) / float(kDustLevels);
            set(kDustFirst + tone * kDustLevels + step, {c.r, c.g, c.b, uint8_t(std::lround(alpha))});
        }
    return palette;
}
