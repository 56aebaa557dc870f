// Two fixed input detectors every fighter runs once a frame, and the check
// of a command text against a fighter's input history that they use.
//
// Detector 1 waits for down with A and B pressed together, then stays set
// while A or B is held; detector 2 does the same for B and C.
#pragma once
#include <cstdint>

#include "script/command_matcher.h"

class PLAYER_DATA;

// Compiles `text` and matches it against the history from its newest frame
// at 100 percent; 0 when the text compiles to nothing.
int32_t CommandCheck(const InputHistory& history, const char* text, const CmdMatchContext& options);

// Steps both detectors of the player; returns the result of the last check
// made.
int32_t Player_CheckDetectors(PLAYER_DATA& player);
