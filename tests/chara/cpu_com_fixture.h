// The CPU opponent on a battle VM: the CPU family registered, a base script
// that removes the table after each read, clean controllers and a seeded
// battle generator.
#pragma once
#include <string>

#include "battle_state_fixture.h"
#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_install.h"
#include "chara/input/fighter_input_services.h"
#include "chara/motion/motion_services.h"
#include "script/battle_script_vm.h"
#include "script/script_test_support.h"
#include "sound/sync_rand.h"

inline constexpr const char* kTestComBase =
    "function ComBase_GlobalComTmp_Delete() { ::getroottable().rawdelete(\"global_com_tmp\"); }\n";

class CpuComTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        ResetBattleState();
        g_BtlModeInfo = BtlModeInfo{};
        FighterInput_SetServices({});
        BtlCom_SetServices({});
        BtlScriptVm_Create();
        BtlCom_InstallServices();
        BtlScriptVm_Register();
        WriteGameFile("data/_combase.txt", kTestComBase);
        ASSERT_EQ(BtlCom_LoadBaseScript(), 1);
        SyncRand_SeedGlobal(1234);
    }

    void TearDown() override {
        // The skills hold the VM's functions: they go before the VM does.
        CBtlCom_ReleaseAll();
        BtlScriptVm_Release();
        BtlScriptVm_SetFamily(BtlScriptFamily_CpuUpdateClass, nullptr);
        FighterInput_SetServices({});
        CharaMotion_SetServices({});
        ResetBattleState();
        ScriptHostTest::TearDown();
    }

    CSquirrel& Vm() { return *g_BtlScriptVm.vm; }

    // Loads `table` (the text assigned to global_com_tmp) into slot 0.
    CBtlCom& Load(const std::string& table, int32_t slot = 0) {
        WriteGameFile("data/t/t_com_0.txt", "global_com_tmp <- " + table + ";\n");
        CBtlCom& controller = *CBtlCom_Get(slot);
        loadResult = controller.LoadComFile("./data/t/t_com_0.txt", "_com_0");
        return controller;
    }

    int32_t loadResult = 0;
};
