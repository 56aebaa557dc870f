// Part of the stand-in demo (demo/demo_shell_hooks.h), in place of the
// start-up sound and the title music until the global resources and the
// title scene exist: the sound starts with the global resources, the sample
// title track (BGM 0) plays while the game runs, and the sound stops with the
// global resources.
#pragma once

constexpr int kDemoBgmNo = 0;

// Starts the sound and the track; stops the sound.
void DemoMusic_Start();
void DemoMusic_Stop();
