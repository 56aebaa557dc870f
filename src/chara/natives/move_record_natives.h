// The natives through which scripts read and write the current object's move
// records: the next-move request ("SetNextMoveTable", "SetDeleteMoveTable"),
// finalize, move codes, command number and parameter, skill level, move
// action, spark-disable words, the previous move and the move's unique id.
// They belong to the move-table family "BMvTbl". Without a current object a
// getter answers 0 (or "") and a setter does nothing; no native raises a
// script error.
#pragma once

namespace sqbind {
class Table;
}

// Adds the natives to `table` (the family's "BMvTbl").
void MoveRecordNatives_Bind(sqbind::Table& table);
