// The frame events that act on a held character: the grab event (kind 5:
// start a bound effect, throw damage, turn the held one round, take |w2|
// from its gauge for a positive w2 or give it back for a negative one, on
// the held one's root, unless the no-damage switch is on) and the throw follow (kind 14: pose the held
// character in a motion of its own and carry it at an offset, or let it go
// into a reaction). The held character is the grab partner of the object
// (the follow also takes its root's); without one nothing happens.
#pragma once
#include <cstdint>

#include "sprite/kdx6_pattern.h"

class CHARA_DATA;

// What the events ask of the battle rules. An empty entry answers what is
// written beside it.
struct BtlGrabEventServices {
    // The damage of a throw hit of `base` through the damage formula
    // (none: `base`).
    int32_t (*throwDamage)(CHARA_DATA& held, CHARA_DATA& thrower, int32_t base) = nullptr;
    // The score of the thrower's damage (none: nothing).
    void (*scoreDamage)(CHARA_DATA& thrower, int32_t damage) = nullptr;
    // The no-damage switch (none: off).
    int32_t (*noDamage)() = nullptr;
    // Starts the bound effect `index` on the held character (none: no bound
    // effects, nothing happens).
    void (*startBoundEffect)(CHARA_DATA& held, int32_t index) = nullptr;
};
void BtlGrabEvents_SetServices(const BtlGrabEventServices& services);
const BtlGrabEventServices& BtlGrabEvents_Services();

// Subkinds of the grab event.
enum BtlGrabEventKind : int32_t {
    kGrabBoundEffect = 0,
    kGrabDamage = 1,
    kGrabTurn = 2,
    kGrabGauge = 3,
};

void BtlEvent_Grab(CHARA_DATA& object, const Kdx6EfRecord& event);
void BtlEvent_ThrowFollow(CHARA_DATA& object, const Kdx6EfRecord& event);
