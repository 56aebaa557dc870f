// The arcade map (scenes 26 to 30): the run's whole course in a column, the
// fights won marked and the next one lit. It holds a while (a human side's
// decide cuts it short), then the interlude leads on to the next fight. A
// run without a course goes on at once. The game goes on in every case.
#pragma once
#include <cstdint>

constexpr int32_t kArcadeMapHoldFrames = 120;

// Scenes 26-30, once a frame. 1.
int32_t ArcadeMap_Step();
