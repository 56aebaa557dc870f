/*
 * Builds the script tables of the move natives and tells the battle VM which function registers
 * each family. MoveTableFamily_Register lets the binders fill one local table, publishes it in the
 * root table, then adds the constants and the interface table. MoveTableFamily_Install runs none
 * of this itself; it only hands over function pointers.
 */
#include "chara/natives/move_table_family.h"

#include "chara/natives/battle_query_natives.h"
#include "chara/natives/bound_status_natives.h"
#include "chara/natives/btl_info_class.h"
#include "chara/natives/command_check_natives.h"
#include "chara/natives/compat_natives.h"
#include "chara/natives/core_natives.h"
#include "chara/natives/effect_family.h"
#include "chara/natives/input_natives.h"
#include "chara/natives/move_record_natives.h"
#include "chara/natives/pattern_anime_natives.h"
#include "chara/natives/pattern_natives.h"
#include "chara/natives/position_natives.h"
#include "chara/natives/proc_timer_natives.h"
#include "chara/natives/script_value_natives.h"
#include "chara/natives/sound_natives.h"
#include "chara/natives/timed_status_natives.h"
#include "script/battle_script_vm.h"
#include "script/move_table_classes.h"
#include "script/move_table_constants.h"
#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

void MoveTableFamily_Register(CSquirrel& host) {
    HSQUIRRELVM v = host.GetVM();
    sqbind::Table table(v);
    // The binders down to BtlInfoClass_Bind all add to this one table, so their names must not
    // collide.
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
    // Scripts reach the natives through this root entry, which is made once the table is filled.
    root.Bind("BMvTbl", table);
    MoveTableConstants_Register(v);
    // A table of its own keeps these names apart from those of BMvTbl.
    sqbind::Table interface(v);
    BattleQueryNatives_BindInterface(interface);
    root.Bind("BMvIf", interface);
}

void MoveTableFamily_Install() {
    // Each family slot takes one registration function, and each must accept the CSquirrel host,
    // as MoveTableFamily_Register does.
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
