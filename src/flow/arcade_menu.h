// The arcade menu (scene 6): before each fight of a single-play run, a plain
// screen of the run's next entry. It names which of the course's fights
// comes ("2 / 4"), shows the opponent in its colour with its name and the
// stage, and the run's score and continues so far. Its set-up also puts the
// entry's opponent into the opponent side's selection slot, which the VS
// screen loads. It holds a while (a human side's decide cuts it short),
// then the interlude (scene 16) leads on to the VS screen. A run without a
// course (arcade training) goes on at once.
//
// The boot's scene procedure makes it, steps it and releases it through its
// flow seams (boot/boot_services.h).
#pragma once
#include <cstdint>

constexpr int32_t kArcadeMenuHoldFrames = 120;
constexpr int32_t kArcadeMenuSkipAfterFrames = 20;

void ArcadeMenu_Setup();
// One frame, drawn; true once it entered the next scene.
bool ArcadeMenu_Step();
void ArcadeMenu_Release();
