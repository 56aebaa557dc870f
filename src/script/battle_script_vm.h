// The battle VM: one long-lived CSquirrel (2048 stack slots) that holds every
// native family of the battle, the constant table "vConst", the two battle
// scripts and the CPU opponent's common script. Character scripts are run
// on it later by the battle loader.
//
// Start-up calls BtlScriptVm_Create, BtlScriptVm_Register and
// BtlScriptVm_RegisterConsts in that order, on one thread while no other
// thread uses the VM.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CSquirrel;

struct BtlScriptVm {
    int32_t created = 0;
    CSquirrel* vm = nullptr;  // owned; the battle VM of every battle module
};

extern BtlScriptVm g_BtlScriptVm;

// The native families in their registration order.
enum BtlScriptFamily : int32_t {
    BtlScriptFamily_MvStd,             // "BtlMvStd"
    BtlScriptFamily_MoveTable,         // "BMvTbl", "BMvConst", "BMvIf"
    BtlScriptFamily_Effect,            // "BMvEff"
    BtlScriptFamily_Core,              // "BMvCore"
    BtlScriptFamily_Sound,             // "BSound", "BMvSoundConst"
    BtlScriptFamily_Compat,            // "tCompat"
    BtlScriptFamily_CpuUpdateClass,    // the CPU opponent's script class "CComUpdateSt"
    BtlScriptFamily_Command,           // "BCMDTbl", "BCMDConst"
    BtlScriptFamily_Debug,             // "BMvDeb"
    BtlScriptFamily_SqFunc,            // "sqfunc"
    BtlScriptFamily_PatternAnime,      // "tPAni", "tPAniConst"
    BtlScriptFamily_SceneVS,           // "tSceneVS"
    BtlScriptFamily_SceneWinDemo,      // "tSceneWinDemo"
    BtlScriptFamily_SceneOpenSecChar,  // "tSceneOpenSecChar"
    BtlScriptFamily_Count,
};

// Fills a family's root entries on the battle VM.
using BtlScriptFamilyRegister = void (*)(CSquirrel& vm);

// Installs the registration of a family (null: none). A family without one
// gets an empty table under each of its root names, so scripts that test
// for the family find it.
void BtlScriptVm_SetFamily(BtlScriptFamily family, BtlScriptFamilyRegister registerFamily);
// The root names a family's registration provides.
const std::vector<const char*>& BtlScriptVm_FamilyRootNames(BtlScriptFamily family);

// What the battle VM calls of subsystems that register it when they start;
// an empty entry does nothing.
struct BtlScriptVmServices {
    // Training menu: the native BtlTrainingMenu.CheckTrainingDummyReplayMoveEnemy
    // (0 without it).
    int32_t (*checkTrainingDummyReplayMoveEnemy)() = nullptr;
    // Sound-effect lists: seeds the list-script parameters and runs
    // "./se/normal_se_list.txt" as the list "normal_se".
    void (*loadCommonSeList)() = nullptr;
};

extern BtlScriptVmServices g_BtlScriptVmServices;

// Creates the battle VM and makes the battle print function the default of
// every VM created afterwards. A second call does nothing.
void BtlScriptVm_Create();
// Registers the native families, "BtlTrainingMenu" and the battle scripts:
// "./script/Battle_Init.txt" as "BattleInit", then "./script/Battle_Std.txt"
// as "BattleScript", then "./data/_combase.txt" as "_com_base_", each only
// when the one before loaded. May run again: the battle script records are
// replaced. Does nothing before BtlScriptVm_Create.
void BtlScriptVm_Register();
// Fills the VM's constant table with the battle constants and binds it as
// the root slot "vConst". Scripts compiled afterwards see the bare names.
void BtlScriptVm_RegisterConsts();
// Loads the common sound-effect list; 1 also when there is none.
int32_t BtlScript_LoadCommonSeList();
// Deletes the battle VM at exit; the holder is empty again.
void BtlScriptVm_Release();

struct BtlScriptConstant {
    std::string name;
    int32_t value;
};

// The constants of "vConst" in registration order ("_GuardFlag_ShStand" is
// registered twice with the same value).
const std::vector<BtlScriptConstant>& BtlScriptVm_Constants();
