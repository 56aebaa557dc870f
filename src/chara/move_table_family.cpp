#include "chara/move_table_family.h"

#include "chara/btl_info_class.h"
#include "chara/core_natives.h"
#include "chara/move_record_natives.h"
#include "chara/pattern_natives.h"
#include "script/battle_script_vm.h"
#include "script/move_table_classes.h"
#include "script/move_table_constants.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

void MoveTableFamily_Register(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    sqbind::Table table(v);
    MoveRecordNatives_Bind(table);
    PatternNatives_Bind(table);
    MoveTableClasses_Bind(table);
    BtlInfoClass_Bind(table);
    sqbind::RootTable root(v);
    root.Bind("BMvTbl", table);
    MoveTableConstants_Register(v);
    root.Bind("BMvIf", sqbind::Table(v));
}

void MoveTableFamily_Install() {
    BtlScriptVm_SetFamily(BtlScriptFamily_MoveTable, MoveTableFamily_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_Core, CoreNatives_Register);
}
