#include "effect_motions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effect_shapes.h"

namespace {

constexpr double kPi = std::numbers::pi;

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// Fast out, slow in: how bursts open.
double EaseOut(double t) {
    t = Clamp01(t);
    return 1.0 - (1.0 - t) * (1.0 - t);
}

// A burst around the hit point: a flash, sharp rays that shoot out and
// leave the centre, long star spikes, a ring and flying specks.
struct BurstLook {
    double flash;      // radius of the opening flash
    int rays;
    double reach;      // how far the longest rays reach
    double rayWidth;
    double forward;    // 0: rays alike all round; 1: the back ones half as long
    double ring;       // the ring's widest radius, 0 for none
    int specks;
    int spikes;        // 0, or a star of that many long spikes
    double spikeReach;
    uint32_t seed;
};

void PaintBurst(const EffectCanvas& canvas, double p, const BurstLook& look) {
    cairo_t* cr = canvas.Layer();
    EffectDice dice{look.seed};
    const double flash = Clamp01(1.0 - p * 2.2);
    EffectShape_Glow(cr, 0, 0, look.flash * (0.9 + 0.9 * p), flash);
    EffectShape_Disc(cr, 0, 0, look.flash * 0.45 * (1.0 - p * 1.8), 1.0);

    const double fade = 1.0 - std::pow(p, 1.6);
    const double grow = EaseOut(p * 2.5 + 0.25);
    const double leave = Clamp01((p - 0.25) / 0.75) * 0.85;  // how far the rays' roots have left the centre
    for (int k = 0; k < look.spikes; ++k) {
        const double angle = 2.0 * kPi * k / look.spikes;
        const double length = look.spikeReach * (k % 2 ? 0.6 : 1.0);
        EffectShape_Ray(cr, 0, 0, angle, length * leave, length * grow, look.rayWidth * 1.7 * (1.0 - p * 0.6), fade);
    }
    for (int i = 0; i < look.rays; ++i) {
        const double angle = 2.0 * kPi * (i + dice.Next() * 0.6) / look.rays;
        const double length = look.reach * (0.55 + 0.45 * dice.Next()) * (1.0 - look.forward * 0.25 * (1.0 - std::cos(angle)));
        const double width = look.rayWidth * (0.7 + 0.6 * dice.Next()) * (1.0 - 0.6 * p);
        EffectShape_Ray(cr, 0, 0, angle, length * leave, length * grow, width, fade);
    }
    if (look.ring > 0) {
        // The ring follows the flash out.
        const double radius = look.ring * (0.4 + 0.6 * EaseOut(p * 1.3));
        const double level = p < 0.08 ? 0.0 : 0.85 * (1.0 - p);
        EffectShape_Arc(cr, 0, 0, radius, 0, 2.0 * kPi, look.ring * 0.07 * (1.0 - p) + 1.5, level);
    }
    for (int j = 0; j < look.specks; ++j) {
        const double angle = 2.0 * kPi * dice.Next();
        const double distance = look.reach * (0.6 + 0.6 * dice.Next()) * (0.25 + p);
        const double level = (1.0 - p) * (0.6 + 0.4 * dice.Next());
        const double x = std::cos(angle) * distance, y = std::sin(angle) * distance;
        EffectShape_Disc(cr, x, y, 1.2 + 2.2 * (1.0 - p), level);
        EffectShape_Glow(cr, x, y, 5.0 + 4.0 * (1.0 - p), level * 0.5);
    }
}

// A guard: a shield arc between the attack and the guard, sparks sprayed
// back at the attacker; a failed guard's shield breaks into shards.
struct ShieldLook {
    double radius;
    double spread;  // half the arc, radians
    int shards;     // 0: the arc holds
    int sparks;
    uint32_t seed;
};

void PaintShield(const EffectCanvas& canvas, double p, const ShieldLook& look) {
    cairo_t* cr = canvas.Layer();
    EffectDice dice{look.seed};
    const double cx = look.radius * 0.55;  // the arc bulges to the back, around the hit point
    const double level = p < 0.4 ? 1.0 : 1.0 - (p - 0.4) / 0.6;
    EffectShape_Glow(cr, cx - look.radius, 0, look.radius * 0.4 * (0.8 + p), 0.4 * Clamp01(1.0 - p * 2.5));
    const double radius = look.radius * (0.85 + 0.25 * p);
    const double width = look.radius * 0.15 * (1.0 - 0.6 * p);
    const double open = look.spread * EaseOut(p * 3.0 + 0.35);
    if (look.shards == 0) {
        EffectShape_Arc(cr, cx, 0, radius, kPi - open, kPi + open, width, level);
        EffectShape_Arc(cr, cx, 0, radius * 0.78, kPi - open * 0.8, kPi + open * 0.8, width * 0.45, level * 0.5);
    } else {
        const double piece = 2.0 * open / look.shards;
        for (int k = 0; k < look.shards; ++k) {
            const double middle = kPi - open + piece * (k + 0.5);
            const double push = look.radius * 0.55 * EaseOut(p) * (0.6 + 0.8 * dice.Next());
            EffectShape_Arc(cr, cx + std::cos(middle) * push, std::sin(middle) * push, radius,
                            middle - piece * 0.36, middle + piece * 0.36, width, level);
        }
    }
    for (int j = 0; j < look.sparks; ++j) {
        const double angle = kPi + (dice.Next() - 0.5) * look.spread * 2.2;
        const double distance = look.radius * (0.15 + 1.1 * p * (0.6 + 0.6 * dice.Next()));
        const double x = cx + std::cos(angle) * radius, y = std::sin(angle) * radius;
        EffectShape_Ray(cr, x, y, angle, distance * 0.55, distance, 3.5 * (1.0 - 0.5 * p), level * (0.6 + 0.4 * dice.Next()));
    }
}

// Dust on the floor: puffs that roll out from the feet, swell, rise a
// little and thin away. Landing dust goes both ways; dash dust trails
// behind.
struct DustLook {
    int puffs;
    double size;    // a puff's radius as it starts
    double spread;  // how far puffs roll out
    double rise;
    bool behind;    // all puffs to the back
    uint32_t seed;
};

void PaintDust(const EffectCanvas& canvas, double p, const DustLook& look) {
    EffectDice dice{look.seed};
    const double roll = EaseOut(p * 1.2);
    const double thin = 1.0 - std::pow(p, 1.4);
    for (int i = 0; i < look.puffs; ++i) {
        const double side = look.behind || i % 2 ? -1.0 : 1.0;
        const double start = look.size * (0.2 + 0.8 * dice.Next());
        const double travel = look.spread * (0.45 + 0.55 * dice.Next()) * roll;
        const double radius = look.size * (0.5 + 0.4 * dice.Next()) * (0.55 + 0.75 * roll);
        const double lift = look.rise * p * (0.5 + 0.5 * dice.Next());
        const double density = thin * (0.85 + 0.15 * dice.Next());
        EffectShape_Puff(canvas, side * (start + travel), -radius * 0.75 - lift, radius, density);
    }
}

constexpr BurstLook kPunch{28, 10, 62, 10, 0.7, 0, 6, 0, 0, 0x51A2u};
constexpr BurstLook kKick{32, 11, 74, 12, 0.7, 70, 8, 0, 0, 0x7C31u};
constexpr BurstLook kCounter{34, 14, 80, 9, 0.5, 78, 12, 4, 96, 0x3E97u};
constexpr BurstLook kClash{36, 16, 70, 5, 0.0, 84, 10, 4, 110, 0x2B6Du};
constexpr ShieldLook kGuard{54, 1.05, 0, 9, 0x6A17u};
constexpr ShieldLook kGuardBreak{58, 1.15, 5, 14, 0x19F3u};
constexpr DustLook kLandDust{12, 34, 80, 14, false, 0x4D21u};
constexpr DustLook kDashDust{9, 30, 90, 20, true, 0x2E85u};

const EffectMotion kMotions[] = {
    {"Eff_Hit_PunchA", kRampHit, 8, 1, 160, 160, 80, 80, [](const EffectCanvas& c, double p) { PaintBurst(c, p, kPunch); }},
    {"Eff_Hit_KickA", kRampHit, 10, 1, 200, 200, 100, 100, [](const EffectCanvas& c, double p) { PaintBurst(c, p, kKick); }},
    {"Eff_Hit_Guard", kRampGuard, 10, 1, 200, 200, 130, 100,
     [](const EffectCanvas& c, double p) { PaintShield(c, p, kGuard); }},
    {"Eff_Hit_GuardEx", kRampGuard, 10, 1, 240, 220, 150, 110,
     [](const EffectCanvas& c, double p) { PaintShield(c, p, kGuardBreak); }},
    {"Eff_Hit_Counter", kRampCounter, 12, 1, 260, 260, 130, 130,
     [](const EffectCanvas& c, double p) { PaintBurst(c, p, kCounter); }},
    {"Eff_Sousai", kRampClash, 14, 1, 280, 280, 140, 140, [](const EffectCanvas& c, double p) { PaintBurst(c, p, kClash); }},
    {"Eff_Dust_Land", kRampDust, 8, 2, 360, 140, 180, 120,
     [](const EffectCanvas& c, double p) { PaintDust(c, p, kLandDust); }},
    {"Eff_Dust_Dash", kRampDust, 8, 2, 300, 140, 240, 120,
     [](const EffectCanvas& c, double p) { PaintDust(c, p, kDashDust); }},
};

}  // namespace

std::span<const EffectMotion> EffectMotions() { return kMotions; }
