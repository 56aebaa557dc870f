// The move-table natives on what a character shows and which way it faces:
// setting and reserving actions and frames, jumping to frames by id, reading
// the frame's id, parameters and position state, turning the character (and
// the objects it created that follow its facing), draw priority, the layer
// mask, the move status now and before the last move change, and the cancel
// latches of that change. Pattern data is reached through the pattern
// services (pattern_services.h).
#pragma once

namespace sqbind {
class Table;
}

// Adds the natives to `table` (the family's "BMvTbl").
void PatternNatives_Bind(sqbind::Table& table);
