// Hands the skill command lists the owner player a command list reads its
// input history from, and hands command matching the posture, cancel levels
// and frame references of the frame a fighter shows. The battle calls it once before its first frame.
#pragma once

void FighterCommands_InstallServices();
