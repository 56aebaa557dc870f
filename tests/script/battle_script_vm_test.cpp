/*
 * Takes the battle script VM in the global g_BtlScriptVm through start-up, repeated registration
 * and release. StartUp creates the VM, registers the start-up scripts and the families, and adds
 * the constants last. The tests differ in what they put in place before that: the sample game, a
 * recorder for each family, or a folder with a missing or throwing script. Results are read back
 * through script snippets, root table slots and the VM's list of script records. The VM and the
 * family registrations outlive a single test, so the fixture resets both.
 */
#include <algorithm>
#include <array>

#include "script/battle_script_vm.h"
#include "script_test_support.h"

namespace {

class BattleScriptVmTest : public ScriptHostTest {
protected:
    // Family registrations are kept outside the VM, so releasing it does not remove them. Without
    // the loop, the recorders of one test would still run in the StartUp of the next.
    void TearDown() override {
        BtlScriptVm_Release();
        for (int32_t family = 0; family < BtlScriptFamily_Count; ++family) {
            BtlScriptVm_SetFamily(BtlScriptFamily(family), nullptr);
        }
        ScriptHostTest::TearDown();
    }

    // Dereferences the global pointer, so it may be used only after Create and before Release.
    static CSquirrel& Vm() { return *g_BtlScriptVm.vm; }

    // Walks the whole list because FindScript returns a single index and could not reveal a second
    // record of the same name.
    static int32_t RecordCount(const char* name) {
        int32_t count = 0;
        for (size_t i = 0; i < Vm().ScriptCount(); ++i) count += Vm().ScriptAt(i).name == name ? 1 : 0;
        return count;
    }

    // Register has no effect until Create has run, so the order matters. The constants follow the
    // start-up scripts, whose functions can therefore use them only when called later.
    static void StartUp() {
        BtlScriptVm_Create();
        BtlScriptVm_Register();
        BtlScriptVm_RegisterConsts();
    }
};

// The recorders are plain functions without an object to write to, so they share this list. It
// grows with each registration until a test clears it.
std::vector<int32_t>& FamilyOrder() {
    static std::vector<int32_t> order;
    return order;
}

// A registration is handed only the VM, so the family number has to be part of the function's
// type. Storing N under the family's first root name shows later whose registration filled that
// slot.
template <int32_t N>
void RecordFamily(CSquirrel& vm) {
    FamilyOrder().push_back(N);
    sqbind::RootTable(vm.GetVM()).SetValue(BtlScriptVm_FamilyRootNames(BtlScriptFamily(N))[0], SQInteger(N));
}

// The comma fold makes one SetFamily call per index. With the sequence 0 to BtlScriptFamily_Count
// - 1 from the caller, a family added to the enum gets its recorder without a change here.
template <int32_t... N>
void InstallRecorders(std::integer_sequence<int32_t, N...>) {
    (BtlScriptVm_SetFamily(BtlScriptFamily(N), RecordFamily<N>), ...);
}

}  // namespace

TEST_F(BattleScriptVmTest, StartsUpOnTheSampleDataWithEveryFamilyAndConstant) {
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    BtlScriptVm_Register();  // before Create: nothing
    EXPECT_EQ(g_BtlScriptVm.created, 0);

    StartUp();
    ASSERT_EQ(g_BtlScriptVm.created, 1);
    EXPECT_EQ(g_SqDefaultPrintFunc, Sq_BattlePrint);
    // The indexes 0, 1 and 2 also fix the order in which the three records were added.
    EXPECT_EQ(Vm().FindScript("BattleInit"), 0);
    EXPECT_EQ(Vm().FindScript("BattleScript"), 1);
    EXPECT_EQ(Vm().FindScript("_com_base_"), 2);

    for (int32_t family = 0; family < BtlScriptFamily_Count; ++family) {
        for (const char* name : BtlScriptVm_FamilyRootNames(BtlScriptFamily(family))) {
            EXPECT_EQ(sqbind::RootTable(Vm().GetVM()).GetSlot(name).GetType(), OT_TABLE) << name;
        }
    }
    EXPECT_EQ(RunAndRead(Vm(), "result <- BtlTrainingMenu.CheckTrainingDummyReplayMoveEnemy()"), 0);

    // Constants: bare names in scripts compiled from now on, and members of
    // vConst at run time.
    EXPECT_EQ(RunAndRead(Vm(), "result <- _AtkFlag_NoKo"), 2);
    EXPECT_EQ(RunAndRead(Vm(), "result <- vConst._AtkFlag_NoKo"), 2);
    // INT32_MIN is bit 31 alone, so a flag in the top bit reads as a negative number.
    EXPECT_EQ(RunAndRead(Vm(), "result <- _StatusFlag1_GuardRev"), INT32_MIN);
    EXPECT_EQ(RunAndRead(Vm(), "result <- _KordexFlag_FlagEx24"), 0x20000000);
    const auto& constants = BtlScriptVm_Constants();
    EXPECT_EQ(constants.size(), 104u);
    // The list keeps a repeated name as two entries, so the 104 above counts entries and not
    // distinct names.
    EXPECT_EQ(std::count_if(constants.begin(), constants.end(),
                            [](const BtlScriptConstant& c) { return c.name == "_GuardFlag_ShStand"; }),
              2);

    // The start-up scripts' own functions work once the constants exist.
    EXPECT_EQ(RunAndRead(Vm(), "result <- Battle_Init.IsNoKoAttack(6) ? 1 : 0"), 1);
    EXPECT_EQ(RunAndRead(Vm(), "result <- Battle_Init.GuardFlagOfStance(_Status_Crouch)"), 4);
    EXPECT_EQ(RunAndRead(Vm(), "result <- Battle_Std.GetWallBoundVector()"), -1);
    // Two values are packed into one number: one skill_list entry gives 100, and guardavg adds the
    // 30 passed in.
    EXPECT_EQ(RunAndRead(Vm(), "global_com_tmp <- ComBase_EmptyComTable(30)\n"
                               "result <- global_com_tmp.skill_list.len() * 100 + global_com_tmp.guardavg"),
              130);
    RunAndRead(Vm(), "ComBase_GlobalComTmp_Delete()");
    EXPECT_FALSE(HasRootSlot(Vm(), "global_com_tmp"));

    // A second registration replaces the battle script records.
    BtlScriptVm_Register();
    EXPECT_EQ(RecordCount("BattleInit"), 1);
    EXPECT_EQ(RecordCount("BattleScript"), 1);
    EXPECT_EQ(RecordCount("_com_base_"), 1);

    BtlScriptVm_Create();  // a second Create keeps the VM
    EXPECT_EQ(Vm().FindScript("BattleInit") >= 0, true);
    EXPECT_EQ(printed(), "");
}

TEST_F(BattleScriptVmTest, FamiliesRegisterInTheirFixedOrder) {
    FamilyOrder().clear();
    InstallRecorders(std::make_integer_sequence<int32_t, BtlScriptFamily_Count>{});
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    StartUp();
    std::vector<int32_t> expected(BtlScriptFamily_Count);
    for (int32_t i = 0; i < BtlScriptFamily_Count; ++i) expected[size_t(i)] = i;
    // Comparing the whole list shows both the order and that no family ran twice.
    EXPECT_EQ(FamilyOrder(), expected);
    // A family with its registration gets what that gives, not empty tables.
    EXPECT_EQ(RunAndRead(Vm(), "result <- BMvCore"), BtlScriptFamily_Core);
    EXPECT_EQ(RunAndRead(Vm(), "result <- tSceneOpenSecChar"), BtlScriptFamily_SceneOpenSecChar);
}

// The scripts load in a chain, and the first failure ends it. With no Battle_Init nothing is
// recorded; when Battle_Std throws, the BattleInit record stays but _com_base_ is not reached. The
// families do not depend on the chain, which the BMvTbl slot shows.
TEST_F(BattleScriptVmTest, MissingStartUpScriptsSkipTheRestAndKeepTheFamilies) {
    struct Case {
        const char* what;
        bool init;
        const char* stdText;
        std::vector<const char*> records;
    };
    const Case cases[] = {
        {"no Battle_Init", false, "std_ran <- 1", {}},
        {"Battle_Std throws", true, "throw \"no standard moves\"", {"BattleInit"}},
    };
    for (const Case& c : cases) {
        // The rows share one folder, and a Battle_Init left there by another row would undo the
        // missing-file case.
        std::filesystem::remove_all(root / "game");
        if (c.init) WriteGameFile("script/Battle_Init.txt", "init_ran <- 1");
        WriteGameFile("script/Battle_Std.txt", c.stdText);
        WriteGameFile("data/_combase.txt", "com_ran <- 1");
        StartUp();
        // The last error was cleared for whoever looks next.
        sq_getlasterror(Vm().GetVM());
        EXPECT_EQ(sq_gettype(Vm().GetVM(), -1), OT_NULL) << c.what;
        // sq_getlasterror pushed one value, so one pop restores the stack.
        sq_pop(Vm().GetVM(), 1);
        EXPECT_EQ(Vm().ScriptCount(), c.records.size()) << c.what;
        for (size_t i = 0; i < c.records.size(); ++i) EXPECT_EQ(Vm().ScriptAt(i).name, c.records[i]) << c.what;
        EXPECT_FALSE(HasRootSlot(Vm(), "std_ran")) << c.what;
        EXPECT_FALSE(HasRootSlot(Vm(), "com_ran")) << c.what;
        EXPECT_TRUE(HasRootSlot(Vm(), "BMvTbl")) << c.what;
        // Create keeps a VM that already exists, so without this the next row would see the
        // records and root slots of this one.
        BtlScriptVm_Release();
    }
}
