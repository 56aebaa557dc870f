// Part of the stand-in demo (demo/demo_shell_hooks.h), in place of the title
// music until the title scene exists: the sample title track (BGM 0) starts
// at the end of the global resources' load and plays while the game runs.
// The global resources start and stop the sound.
#pragma once

constexpr int kDemoBgmNo = 0;

// The title is no attract scene: its music and the sound effects are heard.
void DemoMusic_Start();
