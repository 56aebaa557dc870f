/*
 * Checks SqSceneScript, a holder that loads a script into a host's VM and calls functions by table
 * and function name. A call needs a loaded holder and runs with the root table as `this`, which
 * the sample script makes visible by having two different values named x. Release takes the script
 * out of the host's list and empties the holder, but leaves what the script defined in the VM.
 */
#include "script/scene_script.h"
#include "script/status_stack.h"
#include "script_test_support.h"

namespace {

// Update adds 1 to `calls` and Broken adds 100, so the total tells which of them ran and how
// often.
const char kSceneScript[] = R"sq(
x <- 17
calls <- 0
seen <- 0
Scene_TestFunc <- {
    x = 99
    function Update() { ::calls += 1; ::seen = this.x; }
    function Broken() { ::calls += 100; throw "broken"; }
}
)sq";

}  // namespace

TEST_F(ScriptHostTest, CallsByNameRunWithTheRootTableAsThis) {
    WriteGameFile("script/scene.txt", kSceneScript);
    CSquirrel host;
    HSQUIRRELVM v = host.GetVM();
    SqSceneScript holder;
    EXPECT_EQ(SqSceneScript_CallFunction(holder, "Scene_TestFunc", "Update"), 0);
    ASSERT_EQ(holder.Load(&host, "./script/scene.txt", "scene"), 1);
    EXPECT_EQ(holder.loaded, 1);
    EXPECT_EQ(host.FindScript("scene"), 0);
    // The stack height is taken once here and compared after the calls, the failing one included.
    const SQInteger top = sq_gettop(v);

    EXPECT_EQ(SqSceneScript_CallFunction(holder, "Scene_TestFunc", "Update"), 1);
    EXPECT_EQ(holder.GetRootSlot("seen").ToInt(), 17);  // root x, not the table's
    // A missing function in a table that exists still gives 1; it is the missing table that gives
    // 0.
    EXPECT_EQ(SqSceneScript_CallFunction(holder, "Scene_TestFunc", "Missing"), 1);
    EXPECT_EQ(SqSceneScript_CallFunction(holder, "Scene_Missing", "Update"), 0);
    EXPECT_EQ(holder.GetRootSlot("calls").ToInt(), 1);

    // A script error is reported through the print function, and the object
    // that was current for the call is popped again.
    {
        CBtlStatusStack_Auto current(g_BtlStatusStack, BtlStatusEntry{7, 0});
        EXPECT_EQ(SqSceneScript_CallFunction(holder, "Scene_TestFunc", "Broken"), 1);
    }
    EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
    EXPECT_NE(printed().find("broken"), std::string::npos);
    // 1 from Update plus 100 from Broken, which counts before it throws.
    EXPECT_EQ(holder.GetRootSlot("calls").ToInt(), 101);
    EXPECT_EQ(sq_gettop(v), top);

    holder.Release();
    EXPECT_EQ(holder.loaded, 0);
    EXPECT_EQ(host.FindScript("scene"), -1);
    EXPECT_TRUE(HasRootSlot(host, "Scene_TestFunc"));  // the definitions stay
    EXPECT_EQ(SqSceneScript_CallFunction(holder, "Scene_TestFunc", "Update"), 0);
    // An empty holder answers null even though the host's VM is still alive.
    EXPECT_TRUE(holder.GetRootSlot("calls").IsNull());
    // A second Release on an empty holder has to be harmless.
    holder.Release();
    EXPECT_EQ(holder.vm, nullptr);
}

TEST_F(ScriptHostTest, FailedSceneLoadLeavesTheHolderEmpty) {
    WriteGameFile("script/scene.txt", kSceneScript);
    CSquirrel host;
    SqSceneScript holder;
    ASSERT_EQ(holder.Load(&host, "./script/scene.txt", "scene"), 1);
    // The holder is still full here; Load empties it before trying the new file, so a failure does
    // not bring the old scene back.
    EXPECT_EQ(holder.Load(&host, "./script/none.txt", "other"), 0);
    EXPECT_EQ(holder.loaded, 0);
    EXPECT_EQ(holder.vm, nullptr);
    EXPECT_EQ(holder.name, "");
    EXPECT_EQ(host.FindScript("scene"), -1);  // released before the new load
}
