// The natives through which move scripts keep their own numbers and steer
// the counters of the battle: object, player and side values, the combo
// limit bits, the air and wall counters, the jump parameters, the hit value,
// the damage-correction bytes, the character gauge and the combo record.
// They belong to the move-table family "BMvTbl".
//
// Every store has a fixed size (object values 0..19, player values 0..63,
// combo-limit bits 0..1023, the side values the battle flow keeps): an index
// outside it reads 0 and a write to it is ignored.
#pragma once

namespace sqbind {
class Table;
}

void ScriptValueNatives_Bind(sqbind::Table& table);
