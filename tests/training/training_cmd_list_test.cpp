// The dummy's command list: the common script and the character's merged
// in the VM, the choice value of a key and its decoding, and what bad
// scripts add.
#include "training/training_cmd_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/input/fighter_input_sources.h"
#include "script/squirrel_host.h"

namespace {

// The command list is one global, so it is cleared before and after each test. GoogleTest builds a
// new fixture per test, so the VM is fresh too, while scripts parsed within one test share both.
class TrainingCmdListTest : public ::testing::Test {
protected:
    void SetUp() override { TrainingCmdList_Clear(); }
    void TearDown() override { TrainingCmdList_Clear(); }

    // Expects 1 even for scripts that are broken or add nothing, so the return value says little
    // about the content; tests must look at the entries.
    void Parse(const std::string& text, const char* name = "cmd_test") {
        EXPECT_EQ(TrainingCmdList_ParseScript(&vm, text.c_str(), int32_t(text.size()), name), 1);
    }
    static std::string List(const std::string& elements) {
        return "Training_cmdList <- { list = [" + elements + "] };";
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const TrainingCmdListEntry& entry : g_TrainingCmdList.entries) texts.push_back(entry.text);
        return texts;
    }

    CSquirrel vm;
};

TEST_F(TrainingCmdListTest, TheCharactersFileRenamesAddsAndDeletesByKeyKeepingTheOrder) {
    Parse(List(R"({ cmdnum = 5, stick = 2, text = "first" },
                  { cmdnum = 6, text = "kick" },
                  { cmdnum = 7, stick = 6, flags = 1, text = "palm" })"),
          "common");
    // An entry's key is cmdnum, stick and flags together. (5, 2, 0) is already listed, so its text
    // changes in place; 9 is new and goes to the end.
    Parse(List(R"({ cmdnum = 5, stick = 2, text = "second" }, { cmdnum = 9, text = "super" })"), "chara");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"second", "kick", "palm", "super"}));
    Parse(List(R"({ cmdnum = 5, stick = 2, text = "del" }, { cmdnum = 42, text = "del" })"), "chara");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"kick", "palm", "super"})) << "a del without its key does nothing";
    const TrainingCmdListEntry* kick = TrainingCmdList_Find(6, -1, 0);
    ASSERT_NE(kick, nullptr) << "missing slots take stick -1 and flags 0";
    // Both lookups must give the same entry, not merely equal ones. The text has to match whole:
    // "pal" does not find "palm".
    EXPECT_EQ(TrainingCmdList_FindByText("palm"), TrainingCmdList_Find(7, 6, 1));
    EXPECT_EQ(TrainingCmdList_FindByText("pal"), nullptr);
}

TEST_F(TrainingCmdListTest, TheScriptLeavesNoTraceInTheVm) {
    Parse(List(R"({ cmdnum = 1, text = "a" })"), "cmd_trace");
    EXPECT_EQ(vm.FindScript("cmd_trace"), -1);
    Parse("local x = 1;", "cmd_other");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"a"})) << "no Training_cmdList left from the first script";
}

TEST_F(TrainingCmdListTest, BadScriptsAddNothing) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no table", "x <- 1;"},
        {"no list", "Training_cmdList <- { other = [] };"},
        {"list not an array", "Training_cmdList <- { list = 5 };"},
        {"broken script", "Training_cmdList <- { list = [ { cmdnum = "},
        {"elements not tables", List("1, \"two\", null")},
    };
    // The list is not cleared between cases, so an entry added by one would also fail those after
    // it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Parse(c.text);
        EXPECT_TRUE(g_TrainingCmdList.entries.empty());
    }
    // Without a VM the result is 0, unlike a bad script's 1.
    EXPECT_EQ(TrainingCmdList_ParseScript(nullptr, "x <- 1;", 7, "none"), 0);
}

TEST_F(TrainingCmdListTest, AChoiceValueDecodesBackToItsKeyAndOnlyPositiveCommandsAreChoices) {
    // 12 * 100000 + (2 + 1) * 1000 + 1 = 1203001. The stick is stored one higher, so a missing
    // stick (-1) adds 0 and command 3 gives 300000.
    EXPECT_EQ(TrainingCmd_ChoiceValue(12, 2, 1), 1203001);
    const BtlMoveCode decoded = BtlMoveCode_Decode(1203001);
    EXPECT_EQ(decoded.list, 12);
    EXPECT_EQ(decoded.group, 2);
    EXPECT_EQ(decoded.entry, 1);
    EXPECT_EQ(TrainingCmd_ChoiceValue(3, -1, 0), 300000);
    EXPECT_FALSE(TrainingCmd_IsChoice(TrainingCmdListEntry{0, "guard", 4, 0}));
    EXPECT_TRUE(TrainingCmd_IsChoice(TrainingCmdListEntry{1, "palm", -1, 0}));
}

// The list comes from script data: a script that lists more entries than
// the list holds stops adding at its bound instead of growing without end.
TEST_F(TrainingCmdListTest, TheListStopsGrowingAtItsBound) {
    // Each cmdnum is a new key, so no entry merges into another and the bound alone limits the
    // size.
    Parse("local l = []; for (local i = 1; i <= 5000; i++) l.append({ cmdnum = i, text = \"m\" });"
          "Training_cmdList <- { list = l };");
    EXPECT_EQ(g_TrainingCmdList.entries.size(), kTrainingCmdListMax);
    // Commands count from 1, so a last command equal to the bound shows that the first entries are
    // kept and the later ones dropped.
    EXPECT_EQ(g_TrainingCmdList.entries.back().command, int32_t(kTrainingCmdListMax));
}

}  // namespace
