// What training hands the running battle: the settings the fighters'
// scripts read (the surge mode, the dummy's shields and quick recovery, the
// character page's gauge rows) and the dummy-control value the fighters'
// input gives the CPU reader. The battle asks through its hook tables; the
// answers come straight from the training settings record and the dummy
// recorder, so a change in training's menu reaches the next frame.
#pragma once
#include <cstdint>

#include "chara/natives/gauge_natives.h"

// The training settings as the gauge natives read them; "not a training
// battle" (all 0) outside the training kinds.
BtlTrainingFacts TrainingFacts_Get();
// The side whose fighter the player's pad drives in training: the player's
// side, or the dummy's while the pad is handed to it.
int32_t TrainingFacts_DummyControl();

// Start-up: fills the gauge natives' training query and the fighters'
// dummy-control query.
void TrainingFacts_Install();
