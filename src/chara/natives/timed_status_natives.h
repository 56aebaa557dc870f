// The natives through which move scripts write and read the timed status
// slots of the current object (may act, super armour, counter hit, catch,
// invulnerability and the rest), read the hit status that hit resolution
// leaves, set the hit stop and work the damage flags and the burst checks.
// They belong to the move-table family "BMvTbl". A setter takes one table
// ({val, time, flag} and its own slots) and answers 1, also when a running
// slot was kept; a non-table or no current object answers 0.
#pragma once

namespace sqbind {
class Table;
}

void TimedStatusNatives_Bind(sqbind::Table& table);
