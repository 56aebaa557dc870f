// Part of the stand-in demo (demo/demo_shell_hooks.h): once the game has come
// to rest in scene 10, the demo enters character select (scene 24), from
// where the flow scenes go on by themselves: the VS screen (15), the battle
// (1), the winner demo (12) and from its menu character select again or a
// rematch. With a display player 1 plays side 0 against the CPU; without one
// the CPU plays both sides, and the winner demo picks by itself, so a
// headless run keeps going until its --frames end it. An input script
// (--input) plays side 0, and side 1 too when it names a second pad. The
// demo logs each step of the way.
#pragma once
#include <cstdint>

// Frames the game rests in scene 10 before character select: the picture
// and the menu piece show for a moment first.
constexpr int32_t kDemoBattleRestFrames = 90;

// Once a frame, after the scene ran: enters character select once, then
// follows the scenes.
void DemoBattle_Step();
// Whether the demo has handed the game to character select (tests).
bool DemoBattle_Started();
void DemoBattle_Reset();
// The battle mode and selection slots of the demo's play for 0, 1 or 2
// people: both sides CPU, side 0 played by a person against the CPU, or
// both sides played by people.
void DemoBattle_SetupPlay(int32_t humans);
