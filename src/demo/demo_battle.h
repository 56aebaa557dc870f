// Part of the stand-in demo (demo/demo_shell_hooks.h): once the game has come
// to rest in scene 10, the demo enters character select (scene 24) with both
// sides played by the CPU, which take their default fighters; select loads
// their battle data and goes on to the battle (scene 1), which the demo
// leaves again after a second of battle frames, so a run of the game passes
// through the select screen and the battle scene's loop until the menus
// lead there.
#pragma once
#include <cstdint>

// Frames the game rests in scene 10 before character select, and battle
// frames the visit lasts.
constexpr int32_t kDemoBattleRestFrames = 30;
constexpr int32_t kDemoBattleFrames = 60;

// Once a frame, after the scene ran: enters or leaves the select screen and
// the battle.
void DemoBattle_Step();
// Whether the visit is over (tests).
bool DemoBattle_IsDone();
void DemoBattle_Reset();
