// The move-table family's value classes and constants on a plain VM.
#include <gtest/gtest.h>

#include "script/move_table_classes.h"
#include "script/move_table_constants.h"
#include "script_test_support.h"

namespace {

class MoveTableClassesTest : public ScriptHostTest {
protected:
    // The classes are bound into a table that scripts reach as ::T, while the constants are
    // registered with the VM itself and need no such prefix.
    void SetUp() override {
        ScriptHostTest::SetUp();
        host = std::make_unique<CSquirrel>();
        sqbind::Table table(host->GetVM());
        MoveTableClasses_Bind(table);
        sqbind::RootTable(host->GetVM()).Bind("T", table);
        MoveTableConstants_Register(host->GetVM());
    }

    void TearDown() override {
        // The VM is closed here, before the base class tears down, and SetUp makes a new one for
        // the next test, so no script state carries over.
        host.reset();
        ScriptHostTest::TearDown();
    }

    // The script has to store its answer in the root slot `result`, as an integer.
    int32_t Run(const std::string& script) { return RunAndRead(*host, script); }

    std::unique_ptr<CSquirrel> host;
};

TEST_F(MoveTableClassesTest, SixteenBitMembersReadBackSignExtendedAndWideOnesDoNot) {
    struct Case {
        const char* script;
        int32_t expected;
    };
    // A signed 16-bit member turns 65535 into -1, while MvCount is wide enough to keep it. In the
    // impact case atk_guard keeps 70000, but counterhit keeps the low 16 bits, 70000 - 65536 =
    // 4464, so the sum is 74464.
    const Case cases[] = {
        {"local s = ::T.MvStatus(); s.DataFrame = 65535; result <- s.DataFrame;", -1},
        {"local s = ::T.MvStatus(); s.Param3 = 65535; result <- s.GetParam3();", -1},
        {"local s = ::T.MvStatus(); s.MvCount = 65535; result <- s.GetMvCount();", 65535},
        {"local s = ::T.MvStatus(); result <- s.GetCharaNo() + s.flags + s.isLanding;", 0},
        {"local h = ::T.MvHitStatus(); h.isDown = 1; result <- h.IsDown();", 1},
        {"local i = ::T.MvHitImpactInfo(); i.atk_guard = 70000; i.counterhit = 70000; "
         "result <- i.atk_guard + i.counterhit;",
         70000 + 4464},
        {"local v = ::T.CCharaVector(); v.addy = -3; result <- v.addy;", -3},
        {"local r = ::T.MvRecoverStatus(); r.Stick = 6; result <- r.Stick;", 6},
        {"local n = ::T.MvNetworkInfo(); n.NetworkVsMode = -1; result <- n.NetworkVsMode;", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.script), c.expected) << c.script;
}

TEST_F(MoveTableClassesTest, ConstantsReadTheSameAsBareNamesAndThroughTheirTable) {
    // Both ways of reading appear in one expression: the constant is 1, so 1 * 10 + 1 gives 11.
    EXPECT_EQ(Run("result <- _HitType_Guard * 10 + ::BMvConst._HitType_Guard;"), 11);
    struct Case {
        const char* name;
        int32_t value;
    };
    const Case cases[] = {
        {"_PrioType_", 7},
        {"_Vector_Normal", int32_t(0x80000000u)},
        {"_Direction_Auto", -1},
        {"_HitCheckFlag_Dive", 64},
        {"_HitCheckFlag_FlagEx24", 0x20000000},
        {"_CharaPrio_GaugeHP_P1", 28},
        {"_NetworkVsControlType_None", -1},
        {"_DevWindows", 1},
        {"_MoveCode0_NoMoveBasicAction", 0x1000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string("result <- ") + c.name + ";"), c.value) << c.name;
        EXPECT_EQ(Run(std::string("result <- ::BMvConst.") + c.name + ";"), c.value) << c.name;
    }
    // The cases above sample a few names; the count catches a constant that was added or dropped
    // elsewhere in the list.
    EXPECT_EQ(MoveTable_Constants().size(), 185u);
}

}  // namespace
