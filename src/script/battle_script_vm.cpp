/*
 * Builds the battle VM and fills its root table. Creation makes the host, registration drops the
 * old script records, binds the native tables and then runs the scripts, and a last step adds the
 * constants. The holder, the services and the per-family registration pointers are global state.
 * The pointers are read only while registration runs, so a family set afterwards takes effect at
 * the next registration.
 */
#include "script/battle_script_vm.h"

#include <array>

#include "script/squirrel_host.h"
#include "sqbind/sqbind.h"

BtlScriptVm g_BtlScriptVm;
BtlScriptVmServices g_BtlScriptVmServices;

namespace {

// Indexed by family and null at start; a null entry makes RegisterFamilies bind placeholders.
std::array<BtlScriptFamilyRegister, BtlScriptFamily_Count> g_familyRegisters{};

// Rows are matched to BtlScriptFamily by position alone, so a family inserted in the enum needs
// its row at the same place here.
const std::array<std::vector<const char*>, BtlScriptFamily_Count> kFamilyRootNames = {{
    {"BtlMvStd"},
    {"BMvTbl", "BMvConst", "BMvIf"},
    {"BMvEff"},
    {"BMvCore"},
    {"BSound", "BMvSoundConst"},
    {"tCompat"},
    {"CComUpdateSt"},
    {"BCMDTbl", "BCMDConst"},
    {"BMvDeb"},
    {"sqfunc"},
    {"tPAni", "tPAniConst"},
    {"tSceneVS"},
    {"tSceneWinDemo"},
    {"tSceneOpenSecChar"},
}};

// The service is looked up at each call, so it may be installed after the native was bound.
int32_t CheckTrainingDummyReplayMoveEnemy() {
    const auto check = g_BtlScriptVmServices.checkTrainingDummyReplayMoveEnemy;
    return check ? check() : 0;
}

void RegisterFamilies(CSquirrel& host) {
    sqbind::RootTable root(host.GetVM());
    for (int32_t family = 0; family < BtlScriptFamily_Count; ++family) {
        if (g_familyRegisters[size_t(family)]) {
            g_familyRegisters[size_t(family)](host);
            continue;
        }
        for (const char* name : kFamilyRootNames[size_t(family)]) root.Bind(name, sqbind::Table(host.GetVM()));
    }
}

void LoadBattleScripts(CSquirrel& host) {
    const bool loaded = host.LoadScriptFile("./script/Battle_Init.txt", "BattleInit") &&
                        host.LoadScriptFile("./script/Battle_Std.txt", "BattleScript");
    if (loaded) {
        host.LoadScriptFile("./data/_combase.txt", "_com_base_");
    } else {
        // The error was printed; a later caller must not take it for its own.
        sq_reseterror(host.GetVM());
    }
}

}  // namespace

void BtlScriptVm_SetFamily(BtlScriptFamily family, BtlScriptFamilyRegister registerFamily) {
    if (family >= 0 && family < BtlScriptFamily_Count) g_familyRegisters[size_t(family)] = registerFamily;
}

// Unlike BtlScriptVm_SetFamily this does not check the range; BtlScriptFamily_Count or above reads
// past the array.
const std::vector<const char*>& BtlScriptVm_FamilyRootNames(BtlScriptFamily family) {
    return kFamilyRootNames[size_t(family)];
}

void BtlScriptVm_Create() {
    if (g_BtlScriptVm.created) return;
    g_BtlScriptVm.vm = new CSquirrel(CSquirrel::kBattleStackSize);
    if (HSQUIRRELVM v = g_BtlScriptVm.vm->GetVM()) sq_setprintfunc(v, Sq_BattlePrint);
    // Set after the constructor ran, so this VM gets its print function directly above.
    g_SqDefaultPrintFunc = Sq_BattlePrint;
    g_BtlScriptVm.created = 1;
}

void BtlScriptVm_Register() {
    if (!g_BtlScriptVm.created || !g_BtlScriptVm.vm->GetVM()) return;
    CSquirrel& host = *g_BtlScriptVm.vm;
    host.RemoveScript("BattleInit");
    host.RemoveScript("BattleScript");
    // Squirrel counts references, so cycles left by the removed scripts are freed only by a
    // collection.
    sq_collectgarbage(host.GetVM());

    // The natives go in before LoadBattleScripts so that the scripts find them when they run.
    RegisterFamilies(host);
    sqbind::Table training(host.GetVM());
    training.Func("CheckTrainingDummyReplayMoveEnemy", CheckTrainingDummyReplayMoveEnemy);
    sqbind::RootTable(host.GetVM()).Bind("BtlTrainingMenu", training);

    LoadBattleScripts(host);
}

void BtlScriptVm_RegisterConsts() {
    if (!g_BtlScriptVm.created || !g_BtlScriptVm.vm->GetVM()) return;
    HSQUIRRELVM v = g_BtlScriptVm.vm->GetVM();
    sqbind::ConstTable constants(v);
    for (const BtlScriptConstant& constant : BtlScriptVm_Constants()) constants.Const(constant.name.c_str(), constant.value);
    sqbind::RootTable(v).Bind("vConst", constants);
}

int32_t BtlScript_LoadCommonSeList() {
    if (g_BtlScriptVmServices.loadCommonSeList) g_BtlScriptVmServices.loadCommonSeList();
    return 1;
}

void BtlScriptVm_Release() {
    delete g_BtlScriptVm.vm;
    // Clearing the created flag lets BtlScriptVm_Create build a new VM; the default print function
    // stays set.
    g_BtlScriptVm = BtlScriptVm{};
}
