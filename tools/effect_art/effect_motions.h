// The common effects every fighter's hits, guards and steps show: the hit
// sparks, the guard sparks, the counter-hit and clash bursts and the dust of
// landings and dashes. Each is a named motion of pictures painted from its
// progress (0 on its first picture, rising by one share of the pictures on
// each next one), facing right: the front (+x) is the way the attacker
// faces, so a spark flies on into the one hit and a guard's shield faces the
// attacker.
#pragma once
#include <span>

#include "effect_canvas.h"

struct EffectMotion {
    const char* name;
    EffectRamp ramp;
    int pictures;
    int duration;  // game frames each picture shows
    int width, height, originX, originY;
    void (*paint)(const EffectCanvas& canvas, double progress);
};

std::span<const EffectMotion> EffectMotions();
