/*
 * Connects the native function groups to the battle scripts. MoveTableFamily_Install passes one
 * registration function per script family to the battle script VM, and MoveTableFamily_Register,
 * one of those functions, builds the "BMvTbl" and "BMvIf" tables in the host it is given.
 */
#include "chara/move_table_family.h"

#include "chara/battle_query_natives.h"
#include "chara/bound_status_natives.h"
#include "chara/btl_info_class.h"
#include "chara/command_check_natives.h"
#include "chara/compat_natives.h"
#include "chara/core_natives.h"
#include "chara/effect_family.h"
#include "chara/input_natives.h"
#include "chara/move_record_natives.h"
#include "chara/pattern_anime_natives.h"
#include "chara/pattern_natives.h"
#include "chara/position_natives.h"
#include "chara/proc_timer_natives.h"
#include "chara/script_value_natives.h"
#include "chara/sound_natives.h"
#include "chara/timed_status_natives.h"
#include "script/battle_script_vm.h"
#include "script/move_table_classes.h"
#include "script/move_table_constants.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

// All these binders add to the same table, so a name used by two of them would collide. The table
// goes into the root as "BMvTbl" only after it is filled.
void MoveTableFamily_Register(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    sqbind::Table table(v);
    MoveRecordNatives_Bind(table);
    PatternNatives_Bind(table);
    InputNatives_Bind(table);
    ScriptValueNatives_Bind(table);
    TimedStatusNatives_Bind(table);
    PositionNatives_Bind(table);
    MoveTableClasses_Bind(table);
    BattleQueryNatives_Bind(table);
    BtlInfoClass_Bind(table);
    sqbind::RootTable root(v);
    root.Bind("BMvTbl", table);
    MoveTableConstants_Register(v);
    // A separate table, so scripts reach these functions through "BMvIf" and not through "BMvTbl".
    sqbind::Table interface(v);
    BattleQueryNatives_BindInterface(interface);
    root.Bind("BMvIf", interface);
}

// Only hands over function pointers; no table is built here. A new family needs its own line,
// pairing its identifier with its function.
void MoveTableFamily_Install() {
    BtlScriptVm_SetFamily(BtlScriptFamily_MvStd, BoundStatusNatives_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_MoveTable, MoveTableFamily_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_Effect, EffectFamily_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_Core, CoreNatives_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_Sound, SoundNatives_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_Compat, CompatNatives_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_Command, CommandCheckNatives_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_Debug, ProcTimerNatives_Register);
    BtlScriptVm_SetFamily(BtlScriptFamily_PatternAnime, PatternAnimeNatives_Register);
}
