// Hands the battle objects and the skill command lists the steps of the
// fighters' command matching that they call through their service tables:
// the reset of a fighter's skill counters and the owner player a command
// list reads its input history from; and hands command matching the
// posture, cancel levels and frame references of the frame a fighter shows. The battle calls it once before its first frame.
#pragma once

void FighterCommands_InstallServices();
