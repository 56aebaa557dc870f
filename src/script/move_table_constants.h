// The named constants of the move-table family. They live in the VM's
// constant table, so scripts compiled afterwards use the bare names, and
// the root slot "BMvConst" is that constant table, so `BMvConst.name` reads
// the same value at run time.
#pragma once
#include <vector>

#include "script/battle_script_vm.h"
#include "squirrel/squirrel.h"

// The constants in registration order. Several names share a value.
const std::vector<BtlScriptConstant>& MoveTable_Constants();
// Adds the constants to the VM's constant table and binds that table as the
// root slot "BMvConst".
void MoveTableConstants_Register(HSQUIRRELVM v);
