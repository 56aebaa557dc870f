// The headless demo's stand-in for the start-up sound and the title music
// until the global resources and the title scene exist: the sound starts with
// the global resources, the sample title track (BGM 0) plays while the game
// runs, and the sound stops with the global resources.
#pragma once

constexpr int kDemoBgmNo = 0;

// Hooks the sound's start and stop into the global-resource load and release.
void DemoMusic_Register();
