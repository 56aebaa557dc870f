/*
 * Writes small CSV files to a temporary game folder, loads them into the shared key list and
 * checks what comes back, through the C++ lookup and through the script function. The list
 * outlives a single test, so the fixture empties it after each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "files/file_test_support.h"
#include "files/string_list.h"
#include "script/squirrel_host.h"
#include "tutorial/ex_string_keys.h"

namespace {

class ExStringKeysTest : public FileLayerTest {
protected:
    void TearDown() override {
        ExStringKeys_List().Clear();
        FileLayerTest::TearDown();
    }
};

TEST_F(ExStringKeysTest, LaterFilesWinAndEmptyRowsAreSkipped) {
    // Only the first cell of a row names a file. The blank row, the row with an empty first cell
    // and the absent missing.csv must not stop the load.
    WriteDiskFile(gameFolder / "System/stringfile.csv", "System/a.csv\r\n\r\n,ignored\r\nSystem/b.csv,x\r\nmissing.csv\r\n");
    WriteDiskFile(gameFolder / "System/a.csv", "one,First\r\ntwo,\"Se,cond\"\r\nbare\r\n,nokey\r\n");
    WriteDiskFile(gameFolder / "System/b.csv", "one,Replaced\r\n");
    ExStringKeys_Load();
    EXPECT_STREQ(ExStringKeys_Resolve("/one"), "Replaced");
    EXPECT_STREQ(ExStringKeys_Resolve("/two"), "Se,cond");
    EXPECT_STREQ(ExStringKeys_Resolve("/bare"), "*") << "a key without text shows *";
    EXPECT_STREQ(ExStringKeys_Resolve("/"), "*");
    EXPECT_STREQ(ExStringKeys_Resolve("plain"), "plain");
    EXPECT_STREQ(ExStringKeys_Resolve(nullptr), "");
    // The keys are one, two and bare: the second "one" replaces the first, and the row with an
    // empty key adds nothing.
    EXPECT_EQ(ExStringKeys_List().GetCount(), 3u);

    WriteDiskFile(gameFolder / "System/stringfile.csv", "System/b.csv\r\n");
    ExStringKeys_Load();
    EXPECT_STREQ(ExStringKeys_Resolve("/two"), "*") << "a reload starts from an empty list";
}

TEST_F(ExStringKeysTest, MissingListLeavesTheListEmpty) {
    // No stringfile.csv is written here, so the stale entry shows that loading clears the list
    // even with nothing to read.
    ExStringKeys_List().Add("stale", "x");
    ExStringKeys_Load();
    EXPECT_EQ(ExStringKeys_List().GetCount(), 0u);
}

TEST_F(ExStringKeysTest, ScriptFunctionLooksUpTheKeyAsGiven) {
    ExStringKeys_List().Add("k", "Text");
    // Resolve strips the leading slash; the script function does not, so "k" and "/k" must stay
    // separate entries.
    ExStringKeys_List().Add("/k", "Slashed");
    CSquirrel vm;
    Tutorial_RegisterScriptFuncs(vm.GetVM());
    const char* script =
        "sqfunc.keep <- 1;\n"
        "result <- [sqfunc.GetExStringText(\"k\"), sqfunc.GetExStringText(\"/k\"), sqfunc.GetExStringText(\"none\")];\n";
    ASSERT_EQ(vm.LoadScriptBuffer(script, int32_t(std::strlen(script)), "t"), 1);
    // Registering again must keep the existing sqfunc table, which the keep slot set by the first
    // script proves.
    Tutorial_RegisterScriptFuncs(vm.GetVM());
    const char* check =
        "if (result[0] != \"Text\" || result[1] != \"Slashed\" || result[2] != \"*\") throw \"wrong\";\n"
        "if (!(\"keep\" in sqfunc)) throw \"table replaced\";\n";
    EXPECT_EQ(vm.LoadScriptBuffer(check, int32_t(std::strlen(check)), "check"), 1);
}

}  // namespace
