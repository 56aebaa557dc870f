// Part of the stand-in demo (demo/demo_shell_hooks.h): once the game has come
// to rest in scene 10, the demo enters an empty versus battle (scene 1) for
// a second of battle frames and goes back, so a run of the game passes
// through the battle scene's loop until character select leads there.
#pragma once
#include <cstdint>

// Frames the game rests in scene 10 before the battle, and battle frames
// the visit lasts.
constexpr int32_t kDemoBattleRestFrames = 30;
constexpr int32_t kDemoBattleFrames = 60;

// Once a frame, after the scene ran: enters or leaves the battle.
void DemoBattle_Step();
// Whether the visit is over (tests).
bool DemoBattle_IsDone();
void DemoBattle_Reset();
