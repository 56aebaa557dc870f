/*
 * Exercises CBtlMoveList against a real script VM: loading a move script, calling functions of its
 * moves, taking a text result, replacing and releasing the script. The fixture writes kMoves into
 * the temporary game folder; a test loads it and calls by move and function name. The script
 * appends to the root array `calls`, which Calls() reads back as one string. Two stacks matter:
 * the list's own, where a test puts the object, and the global g_BtlStatusStack, whose top the
 * native CurrentObject reports while a function runs.
 */
#include <gtest/gtest.h>

#include "script/move_list.h"
#include "script_test_support.h"

namespace {

// Moves that write what ran into the root array `calls`, and a native that
// tells which object the natives would act for.
const char* const kMoves = R"(
calls <- [];
TEST_MoveTable <- {
    Mv_A = {
        name = "A",
        function Init() { ::calls.append(this.name + ".Init:" + ::CurrentObject()); }
        function Fails() { ::calls.append("Fails"); throw "broken move"; }
        function Text() { return "entrance"; }
        function Number() { return 5; }
    },
    Mv_B = {
        function Init() { ::calls.append("B.Init"); }
    },
};
)";

// Reads the global stack at the moment the script asks, so the number that ends up in `calls` is
// the object that was current during that call.
int32_t CurrentObject() { return int32_t(g_BtlStatusStack.Top().object); }

class MoveListTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        // The stack is a global that outlives a test, so it is emptied before and after; a
        // leftover entry would change the depths and the object that scripts see.
        g_BtlStatusStack.Clear();
        sqbind::RootTable(host.GetVM()).Func("CurrentObject", CurrentObject);
        WriteGameFile("data/t/t_mv_0.txt", kMoves);
    }
    void TearDown() override {
        // Released while the VM still exists: host is a member and goes later, with the fixture
        // itself.
        list.Release();
        g_BtlStatusStack.Clear();
        ScriptHostTest::TearDown();
    }

    // Joins the entries inside the VM and fetches the string, with a semicolon after each:
    // "A.Init:7" and "B.Init" give "A.Init:7;B.Init;", an empty array gives "". The integer from
    // RunAndRead is ignored.
    std::string Calls() {
        RunAndRead(host, "joined <- \"\"; foreach (c in calls) joined += c + \";\";");
        const sqbind::Object joined = sqbind::RootTable(host.GetVM()).GetSlot("joined");
        return joined.ToString();
    }

    CSquirrel host;
    CBtlMoveList list;
};

TEST_F(MoveListTest, ACallRunsTheMovesFunctionWithTheMoveAsThisAndTheListsTopAsCurrentObject) {
    EXPECT_EQ(list.Load(&host, "./data/t/t_mv_0.txt", "TEST_MoveTable"), 1);
    ASSERT_TRUE(list.IsLoaded());
    // Object 7 goes onto the list's own stack, not the global one. The 7 that Init records
    // therefore shows that CallFunction carries it over, and the final depth of 0 that it is taken
    // off again.
    CBtlStatusStack_Auto object(list, {7, 0});
    EXPECT_EQ(list.CallFunction("Mv_A", "Init"), 1);
    EXPECT_EQ(list.CallFunction("Mv_B", "Init"), 1);
    EXPECT_EQ(Calls(), "A.Init:7;B.Init;");
    EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
}

TEST_F(MoveListTest, EmptyNamesMissingMovesAndMissingFunctionsCallNothingAndLeaveBothStacks) {
    list.Load(&host, "./data/t/t_mv_0.txt", "TEST_MoveTable");
    CBtlStatusStack_Auto object(list, {3, 0});
    // With one entry on each stack, a lost or an extra entry shows up as a depth of 0 or 2.
    g_BtlStatusStack.Push({9, 0});
    struct Case {
        const char* move;
        const char* function;
        int32_t result;
    };
    // An empty or null move name counts as done and gives 1. A missing function, a missing move
    // and a slot that holds a string instead of a function ("name") give 0.
    const Case cases[] = {{"", "Init", 1}, {nullptr, "Init", 1}, {"Mv_A", "Update", 0}, {"Mv_None", "Init", 0},
                          {"Mv_A", "name", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(list.CallFunction(c.move, c.function), c.result) << c.function;
        EXPECT_EQ(list.Depth(), 1u);
        EXPECT_EQ(g_BtlStatusStack.Depth(), 1u);
    }
    EXPECT_EQ(Calls(), "");
}

TEST_F(MoveListTest, AFailingFunctionLeavesTheStacksAsTheyWereAndIsLoggedOnce) {
    list.Load(&host, "./data/t/t_mv_0.txt", "TEST_MoveTable");
    CBtlStatusStack_Auto object(list, {3, 0});
    testing::internal::CaptureStderr();
    // The result 1 means that the function was found and started, even though it throws; the
    // failure itself appears in the log.
    EXPECT_EQ(list.CallFunction("Mv_A", "Fails"), 1);
    EXPECT_EQ(list.CallFunction("Mv_A", "Fails"), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
    EXPECT_EQ(list.Depth(), 1u);
    EXPECT_EQ(Calls(), "Fails;Fails;");
    EXPECT_NE(log.find("./data/t/t_mv_0.txt: Mv_A.Fails failed: ./data/t/t_mv_0.txt line 7: broken move in Fails(); "
                       "the move ends"),
              std::string::npos)
        << log;
    // The search resumes one character past the first "failed", so npos means that the second
    // failing call added no report.
    EXPECT_EQ(log.find("failed", log.find("failed") + 1), std::string::npos) << log;
}

TEST_F(MoveListTest, TheTextFormAnswersOnlyAStringResult) {
    list.Load(&host, "./data/t/t_mv_0.txt", "TEST_MoveTable");
    EXPECT_EQ(list.CallFunctionText("Mv_A", "Text"), "entrance");
    EXPECT_EQ(list.CallFunctionText("Mv_A", "Number"), std::nullopt);
    EXPECT_EQ(list.CallFunctionText("Mv_A", "Missing"), std::nullopt);
    // An empty name is nullopt here, although CallFunction answers 1 for it.
    EXPECT_EQ(list.CallFunctionText("", "Text"), std::nullopt);
}

TEST_F(MoveListTest, LoadingAgainRemovesTheFirstScriptAndReleaseEmptiesTheVm) {
    WriteGameFile("data/u/u_mv_0.txt", "OTHER_MoveTable <- { Mv_C = { function Init() {} } };");
    list.Load(&host, "./data/t/t_mv_0.txt", "TEST_MoveTable");
    // No Release stands between the loads: the second Load itself has to take the first table and
    // its script entry out of the VM.
    list.Load(&host, "./data/u/u_mv_0.txt", "OTHER_MoveTable");
    EXPECT_FALSE(HasRootSlot(host, "TEST_MoveTable"));
    EXPECT_EQ(host.FindScript("TEST_MoveTable"), -1);
    EXPECT_EQ(list.CallFunction("Mv_C", "Init"), 1);
    EXPECT_EQ(list.CallFunction("Mv_A", "Init"), 0);

    list.Release();
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_FALSE(HasRootSlot(host, "OTHER_MoveTable"));
    EXPECT_EQ(host.FindScript("OTHER_MoveTable"), -1);
    EXPECT_EQ(list.CallFunction("Mv_C", "Init"), 0);
}

TEST_F(MoveListTest, AMissingOrBrokenScriptLeavesAnUnloadedListThatAnswersZero) {
    WriteGameFile("data/b/b_mv_0.txt", "BROKEN_MoveTable <- { Mv_A = { function Init() { ");
    for (const char* path : {"./data/none/none_mv_0.txt", "./data/b/b_mv_0.txt"}) {
        testing::internal::CaptureStderr();
        // Load returns 1 even when nothing was loaded, so a caller has to ask IsLoaded() for the
        // outcome.
        EXPECT_EQ(list.Load(&host, path, "BROKEN_MoveTable"), 1);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(list.IsLoaded()) << path;
        EXPECT_EQ(list.CallFunction("Mv_A", "Init"), 0) << path;
        // The same empty name gives 1 once a script is loaded.
        EXPECT_EQ(list.CallFunction("", "Init"), 0) << path;
        EXPECT_NE(log.find(std::string("move script ") + path + " did not load"), std::string::npos) << log;
    }
    EXPECT_EQ(list.Load(nullptr, "./data/t/t_mv_0.txt", "TEST_MoveTable"), 1);
    EXPECT_FALSE(list.IsLoaded());
}

TEST(MoveListNameTest, TheTableIsTheCharacterNameInUpperCaseFollowedByMoveTable) {
    EXPECT_EQ(MoveList_TableName("sample"), "SAMPLE_MoveTable");
    // Digits and underscores pass through unchanged; the letters are raised.
    EXPECT_EQ(MoveList_TableName("Ab9_z"), "AB9_Z_MoveTable");
    EXPECT_EQ(MoveList_TableName(nullptr), "_MoveTable");
}

}  // namespace
