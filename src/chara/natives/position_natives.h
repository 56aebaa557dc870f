// The natives through which move scripts move the current object: its
// motion vectors (set, add, read, clear), its position (set, add, read, on
// screen, at the round start), its rotation and its scale. They belong to
// the move-table family "BMvTbl". Positions and speeds are in 1/128 pixel;
// a component a script leaves out stays as it is.
#pragma once

namespace sqbind {
class Table;
}

void PositionNatives_Bind(sqbind::Table& table);
