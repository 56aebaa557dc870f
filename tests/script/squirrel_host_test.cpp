/*
 * Drives a CSquirrel host and the free script functions beside it through their success and
 * refusal paths. Scripts go in by buffer or by file, and the outcome is read back from return
 * codes, the list of script records and the slots of the root table. Where the stack matters, a
 * test notes its top first, so a call that leaves a value behind shows as a changed top. Two
 * globals reach beyond a single host: g_SqLoadingVm, which __dofile__ follows, and the console
 * switch, which has to be turned off again after use.
 */
#include <vector>

#include "script_test_support.h"

namespace {

int32_t Load(CSquirrel& host, const std::string& text, const char* name) {
    return host.LoadScriptBuffer(text.c_str(), int32_t(text.size()), name);
}

// Keeps the host's own order, so comparing the result checks the records' positions as well as
// their names.
std::vector<std::string> RecordNames(const CSquirrel& host) {
    std::vector<std::string> names;
    for (size_t i = 0; i < host.ScriptCount(); ++i) names.push_back(host.ScriptAt(i).name);
    return names;
}

}  // namespace

TEST_F(ScriptHostTest, RecordsAreKeptReplacedByNameAndRemoved) {
    CSquirrel host;
    EXPECT_EQ(Load(host, "a <- 1", "A"), 1);
    EXPECT_EQ(Load(host, "b <- 1", "B"), 1);
    // The second "A" takes the place of the first at index 0 instead of going to the end, and its
    // code runs, so a becomes 2.
    EXPECT_EQ(Load(host, "a <- 2", "A"), 1);
    EXPECT_EQ(RecordNames(host), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(host.ScriptAt(0).loaded, 1);
    EXPECT_EQ(RunAndRead(host, "result <- a"), 2);

    // Unnamed loads keep records with empty names; a later one replaces the
    // earlier one like any other name.
    Load(host, "c <- 1", "");
    Load(host, "c <- 2", "");
    // RunAndRead above left a record of its own, "probe", which is why that name stands between
    // "B" and the empty one.
    EXPECT_EQ(RecordNames(host), (std::vector<std::string>{"A", "B", "probe", ""}));

    EXPECT_EQ(host.FindScript("B"), 1);
    EXPECT_EQ(host.FindScript("b"), -1);
    EXPECT_EQ(host.FindScript(nullptr), -2);
    // The answer is -1 both for a record that was there and for one already gone, so only the list
    // of names shows what was removed; -2 is for a null name.
    EXPECT_EQ(host.RemoveScript("A"), -1);
    EXPECT_EQ(host.RemoveScript("A"), -1);
    EXPECT_EQ(host.RemoveScript(nullptr), -2);
    EXPECT_EQ(RecordNames(host), (std::vector<std::string>{"B", "probe", ""}));
    // Removing a record leaves what the script defined.
    EXPECT_TRUE(HasRootSlot(host, "a"));
}

TEST_F(ScriptHostTest, FailedLoadsKeepNoRecordAndLeaveTheStackAsItWas) {
    CSquirrel host;
    HSQUIRRELVM v = host.GetVM();
    const SQInteger top = sq_gettop(v);
    struct Case {
        const char* what;
        std::string text;
        int32_t ran;
    };
    const Case cases[] = {
        {"success", "ok <- 1", 1},
        {"compile error", "x <- ;", 0},
        {"runtime error", "x <- 5\nthrow \"stop\"", 0},
    };
    // Each text runs twice, directly and then through the host, and the stack top is compared
    // after each run, so a leftover is pinned to one of the two paths.
    for (const Case& c : cases) {
        EXPECT_EQ(Sq_RunBuffer(v, c.text.c_str(), int32_t(c.text.size())), c.ran) << c.what;
        EXPECT_EQ(sq_gettop(v), top) << c.what;
        EXPECT_EQ(Load(host, c.text, c.what), c.ran) << c.what;
        EXPECT_EQ(sq_gettop(v), top) << c.what;
    }
    EXPECT_EQ(RecordNames(host), (std::vector<std::string>{"success"}));
    // The throwing script defined x before it threw; that stays.
    EXPECT_EQ(Sqrat_GetIntSlot(sqbind::RootTable(v), "x", -1), 5);
    EXPECT_NE(printed().find("stop"), std::string::npos);

    // Null text, zero length and a null VM are each refused with 0, and the checks below show that
    // y was never defined and no record was added.
    EXPECT_EQ(Sq_RunBuffer(v, nullptr, 5), 0);
    EXPECT_EQ(Sq_RunBuffer(v, "y <- 1", 0), 0);
    EXPECT_EQ(Sq_RunBuffer(nullptr, "y <- 1", 6), 0);
    EXPECT_EQ(host.LoadScriptBuffer(nullptr, 4, "null"), 0);
    EXPECT_EQ(sq_gettop(v), top);
    EXPECT_FALSE(HasRootSlot(host, "y"));
    EXPECT_EQ(host.ScriptCount(), 1u);
}

TEST_F(ScriptHostTest, ScriptsAreReadThroughTheFileLayer) {
    WriteGameFile("script/Defs.txt", "defined <- 41 + 1\r\n");
    // The length 12 is needed: 6 letters, the zero byte and 5 letters. Built from the literal
    // alone, the string would end at the zero byte.
    WriteGameFile("script/Zero.txt", std::string("before\0after", 12));
    CSquirrel host;
    EXPECT_EQ(host.LoadScriptFile("./script/Defs.txt", "Defs"), 1);
    EXPECT_EQ(RunAndRead(host, "result <- defined"), 42);

    printed().clear();
    EXPECT_EQ(host.LoadScriptFile("./script/Missing.txt", "Missing"), 0);
    EXPECT_EQ(host.FindScript("Missing"), -1);
    EXPECT_EQ(printed(), "");  // a missing file is not an error to report

    // SQ_LoadString stops at the first zero byte; a missing file reads "".
    EXPECT_EQ(RunAndRead(host, "result <- SQ_LoadString(\"./script/Zero.txt\").len()"), 6);
    EXPECT_EQ(RunAndRead(host, "result <- SQ_LoadString(\"./script/Missing.txt\").len()"), 0);
}

TEST_F(ScriptHostTest, DoFileRunsOnTheLastLoadingVmAndNeverOnADeletedOne) {
    WriteGameFile("script/Mark.txt", "marked <- 1");
    CSquirrel caller;
    auto loader = std::make_unique<CSquirrel>();
    Load(*loader, "loaded <- 1", "L");
    ASSERT_EQ(g_SqLoadingVm, loader->GetVM());

    // The function is taken from the caller's root table, yet the file runs in the loader's VM,
    // because the loader was the last to load a script.
    sqbind::Object run = sqbind::RootTable(caller.GetVM()).GetSlot("__dofile__");
    int32_t ran = -1;
    ASSERT_TRUE(sqbind::Function(sqbind::RootTable(caller.GetVM()), run).Evaluate(ran, std::string("./script/Mark.txt")));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(HasRootSlot(*loader, "marked"));
    EXPECT_FALSE(HasRootSlot(caller, "marked"));

    // Destroying the host has to reset g_SqLoadingVm, or the next __dofile__ would run on a freed
    // VM. The call itself still succeeds, and ran goes from 1 to 0.
    loader.reset();
    EXPECT_EQ(g_SqLoadingVm, nullptr);
    ASSERT_TRUE(sqbind::Function(sqbind::RootTable(caller.GetVM()), run).Evaluate(ran, std::string("./script/Mark.txt")));
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(HasRootSlot(caller, "marked"));
}

TEST_F(ScriptHostTest, DeleteRootEntryRemovesExactlyTheNamedSlot) {
    CSquirrel host;
    // Besides x, this makes a slot whose whole key is "x; foo()". Pasted into code, that name
    // would delete x and set ran to 1; used as a key, it removes just that slot.
    Load(host, "x <- 1\nkept <- 1\nran <- 0\nfunction foo() { ::ran = 1 }\ngetroottable().rawset(\"x; foo()\", 1)",
         "defs");
    EXPECT_EQ(host.DeleteRootEntry(""), 0);
    EXPECT_EQ(host.DeleteRootEntry(nullptr), 0);
    // A result of 1 does not prove that something was deleted: an absent name gives it too, while
    // an empty or null name gives 0.
    EXPECT_EQ(host.DeleteRootEntry("absent"), 1);

    // A name from data is a key, never code.
    EXPECT_EQ(host.DeleteRootEntry("x; foo()"), 1);
    EXPECT_TRUE(HasRootSlot(host, "x"));
    EXPECT_EQ(RunAndRead(host, "result <- ran"), 0);
    EXPECT_EQ(RunAndRead(host, "result <- (\"x; foo()\" in getroottable()) ? 1 : 0"), 0);

    EXPECT_EQ(host.DeleteRootEntry("x"), 1);
    EXPECT_FALSE(HasRootSlot(host, "x"));
    EXPECT_TRUE(HasRootSlot(host, "kept"));
    EXPECT_EQ(host.FindScript("__DeleteRootInTable"), -1);
}

TEST_F(ScriptHostTest, FormatStringGivesLongMessagesWhole) {
    const std::string long_text(5000, 'q');
    const std::string formatted = Sq_FormatString("[%s]%03d", long_text.c_str(), 7);
    // The whole text is 5005 characters: two brackets, 5000 letters and the three digits of 007.
    EXPECT_EQ(formatted, "[" + long_text + "]007");
    EXPECT_EQ(Sq_FormatString("data%03d", 12), "data012");
}

TEST_F(ScriptHostTest, BattlePrintWritesOnlyWhileTheConsoleSwitchIsOn) {
    testing::internal::CaptureStderr();
    Sq_BattlePrint(nullptr, "%s", "hidden");
    g_SqScriptConsole = true;
    Sq_BattlePrint(nullptr, "%s-%d", "shown", 3);
    // The switch is global, so it is turned off again before the check; left on, it would let
    // later tests print.
    g_SqScriptConsole = false;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "shown-3");
}
