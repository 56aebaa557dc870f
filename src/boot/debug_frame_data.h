// The debug menu's frame-data export: one item per fighter of the character
// table; deciding one writes the fighter's moves, every column of the
// frame-data table, to "FrameData/<name>.csv" in the user folder, and the
// item's label then tells where it went (or that it failed).
//
// A move is one of the fighter's patterns: its frames with an attack record
// and an attack box are active, the others inactive; an airborne posture
// marks a frame in the air; each run of active frames is one hit element
// with the attack record of its first frame.
#pragma once
#include <cstdint>

#include "shell/frame_data_export.h"
#include "sprite/kdx6_pattern.h"

// The moves of a fighter's patterns, in pattern order (empty patterns are
// left out).
void FrameData_MovesFromPatterns(const Kdx6PatternList& patterns, FrameDataMoveList* out);

// Fills the debug menu's first page with the fighters' export items, as the
// menu is entered.
void DebugFrameData_FillItems();
// Writes the fighter's table; true when the file was written.
bool DebugFrameData_Export(int32_t chara);
