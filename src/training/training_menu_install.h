// Hands the training menu to the battle and character select: a pause in a
// training battle opens it through the pause pre-step, each held frame
// steps and draws it, and its result goes to the battle as the pause
// result it maps to; the character loader fills the dummy's command list,
// and the fighters' input step finds the entry a move code names in it.
#pragma once
#include <cstdint>

void TrainingMenu_InstallServices();
// The pause result the battle acts on for a training menu result.
int32_t TrainingMenu_PauseResultOf(int32_t result);
