// The natives through which move scripts learn about the battle around the
// current object: its side and player, the mode being played, the round,
// the stage and the online match, and through which they report their
// round-start and round-end actions; the methods of "MvStageStatus"; and the
// table "BMvIf" with the standard call.
#pragma once

namespace sqbind {
class Table;
}

// Adds the natives to the family's "BMvTbl" and the stage-status methods to
// its class "MvStageStatus" (which must be defined on the table's VM).
void BattleQueryNatives_Bind(sqbind::Table& table);
// Adds "StdCall" to the table "BMvIf".
void BattleQueryNatives_BindInterface(sqbind::Table& table);
