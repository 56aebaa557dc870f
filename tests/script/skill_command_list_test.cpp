/*
 * Checks CBtlSkillCommandList, which turns a script's command array into skill records and matches
 * them against an input history. A check takes the object on top of the list's own stack, asks the
 * ownerOf service for that object's history and facing, and tries the skill's compiled commands.
 * Script functions such as Check run with the same object current on g_BtlStatusStack. The list
 * has to be loaded and an object pushed before a check can match. The later tests cover failed
 * loads, release and the state block.
 */
#include "script/skill_command_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/snapshot_archive.h"
#include "script_test_support.h"
#include "support/input_history_builder.h"

namespace {

// The four elements differ on purpose: one with most fields given, one with a plain string as
// command and no num, one without commands, and one whose command array is mostly unusable.
const char* const kCommands = R"(
T_CommandTable <- [
    {
        num = 10, name = "Fireball",
        command = ["236A", "214A"],
        flags = ["lastdelay", "nonsense", "cpuskill"],
        UpdateTable = { name = "Mv_Fireball", cmdparam = 3, code0 = 7, code1 = 8,
                        sparkdisableattack = 1, sparkdisablemove = 2 },
        function Check() { return ::CurrentObject() == 4 && ::allowed; }
        function CheckAlive() { return 0; }
    },
    {
        name = "Rush", command = "6A", commandcheckmuki = 2, posstatus = 3,
        flags = "roundstart",
    },
    { num = 30, name = "Nothing", command = [] },
    { num = 40, command = ["", "xyz", 5, "!"] },
];
allowed <- true;
)";

// The owner of object 4 with its history and facing; no other object has
// one.
struct FakeOwner {
    InputHistory history;
    SkillCommandOwner owner;
};
FakeOwner g_owner;

// Fills in the owner for object 4 and refuses the rest. The history pointer is set here at each
// request, so tests can change g_owner freely between checks.
bool OwnerOf(uint32_t object, SkillCommandOwner& owner) {
    if (object != 4) return false;
    owner = g_owner.owner;
    owner.history = &g_owner.history;
    return true;
}

int32_t CurrentObject() { return int32_t(g_BtlStatusStack.Top().object); }

class SkillCommandListTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        g_BtlStatusStack.Clear();
        // g_owner is shared by the tests, so its frames and facing are wiped before each one.
        g_owner = FakeOwner{};
        // Without this mark the facing is ignored and the input reads as facing right, which would
        // spoil the facing checks.
        g_owner.owner.hasDataSet = true;
        SkillCommandListServices services;
        services.ownerOf = OwnerOf;
        SkillCommandList_SetServices(services);
        sqbind::RootTable(host.GetVM()).Func("CurrentObject", CurrentObject);
        WriteGameFile("data/t/t_cmd_0.txt", kCommands);
    }
    void TearDown() override {
        list.Release();
        // The services are global as well and are emptied, so OwnerOf is not left registered after
        // the test.
        SkillCommandList_SetServices({});
        g_BtlStatusStack.Clear();
        ScriptHostTest::TearDown();
    }

    // A failed ASSERT in here ends this helper, not the test that called it; the test goes on with
    // its own checks.
    void LoadSample() { ASSERT_EQ(list.Load(&host, "./data/t/t_cmd_0.txt", "T_CommandTable"), 1); }

    CSquirrel host;
    CBtlSkillCommandList list;
};

TEST_F(SkillCommandListTest, EachElementBecomesASkillWithItsCommandsCompiled) {
    LoadSample();
    ASSERT_TRUE(list.IsLoaded());
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(SkillCommandList_TableName("Sample"), "SAMPLE_CommandTable");

    const BtlSkillRecord& fireball = list.At(0);
    EXPECT_EQ(fireball.num, 10);
    EXPECT_EQ(fireball.name, "Fireball");
    ASSERT_EQ(fireball.commands.size(), 2u);
    EXPECT_EQ(fireball.commands[1].source, "214A");
    EXPECT_EQ(fireball.commands[0].steps.size(), 4u);
    EXPECT_EQ(fireball.commands[0].lastButtons, 1u);
    // "nonsense" adds no bit and does not stop "cpuskill" after it from being read.
    EXPECT_EQ(fireball.flags, kSkillFlag_LastDelay | kSkillFlag_CpuSkill);
    // The element names no posstatus, so this is the default.
    EXPECT_EQ(fireball.posStatus, kSkillPosAlways);
    EXPECT_EQ(fireball.updateRequest.mvName, "Mv_Fireball");
    EXPECT_EQ(fireball.updateRequest.cmdParam, 3);
    // The script's code0 and code1 go to entries 0 and 1 of moveCodeEx.
    EXPECT_EQ(fireball.updateRequest.moveCodeEx[1], 8);
    EXPECT_EQ(fireball.updateRequest.sparkDisableMove, 2);
    EXPECT_FALSE(fireball.check.IsNull());

    const BtlSkillRecord& rush = list.At(1);
    EXPECT_EQ(rush.num, 1);  // its index
    // A plain string is accepted in place of an array and gives one command.
    EXPECT_EQ(rush.commands.size(), 1u);
    EXPECT_EQ(rush.commandCheckMuki, 2);
    EXPECT_EQ(rush.posStatus, 3);
    EXPECT_EQ(rush.flags, 0u);  // "flags" must be an array
    EXPECT_EQ(rush.updateRequest.mvName, "");
    EXPECT_TRUE(rush.check.IsNull());

    EXPECT_TRUE(list.At(2).commands.empty());
    // Strings that compile to nothing and values that are no strings are dropped.
    ASSERT_EQ(list.At(3).commands.size(), 1u);
    EXPECT_EQ(list.At(3).commands[0].source, "!");

    EXPECT_EQ(list.FindByNum(30), 2);
    // A search that finds nothing returns the number of skills, here 4, not -1; names are compared
    // with their case.
    EXPECT_EQ(list.FindByNum(99), 4);
    EXPECT_EQ(list.FindByName("Rush"), 1);
    EXPECT_EQ(list.FindByName("rush"), 4);
}

TEST_F(SkillCommandListTest, AChecksMatchReadsTheOwnersHistoryWithItsFacing) {
    LoadSample();
    // The frames run through 2, 3 and 6 and end with A pressed on 6, which completes 236A.
    AppendFrames(g_owner.history, "5*10 2*2 3*2 6 6A");
    CBtlStatusStack_Auto fighter(list, {4, 0});
    // The checks return the skill's index in the list, not its num: num 10 is at index 0 and num
    // 40 at index 3. No match and an unknown num both give -1.
    EXPECT_EQ(list.CheckSkillByNum(10), 0);
    EXPECT_EQ(list.CheckSkillByName("Fireball"), 0);
    EXPECT_EQ(list.CheckSkillByNum(30), -1);  // no commands: never
    EXPECT_EQ(list.CheckSkillByNum(40), 3);   // "!": always
    EXPECT_EQ(list.CheckSkillByNum(77), -1);
    EXPECT_EQ(list.CheckSkillAt(-1), -1);
    EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);

    SkillMatchRequest request = list.RequestFor(list.At(0));
    {
        // MatchCommands is called directly because the index from a check does not tell which
        // command matched. The list's object therefore has to be made current by hand.
        CBtlStatusStack_Auto current(g_BtlStatusStack, list.Top());
        ASSERT_EQ(list.MatchCommands(list.At(0), request), 1);
        EXPECT_EQ(request.matchedCommand, 0);
        // Facing left, the same frames read as 214A: the second command.
        g_owner.owner.muki = g_owner.owner.mukiLast = 1;
        ASSERT_EQ(list.MatchCommands(list.At(0), request), 1);
        EXPECT_EQ(request.matchedCommand, 1);
        // On the ground, a fighter about to turn reads with the new facing;
        // without pattern data it reads facing right.
        g_owner.owner.mukiLast = 0;
        g_owner.owner.onGround = true;
        // muki is still 1 while mukiLast is 0, so reading 236A again shows that mukiLast decides
        // on the ground.
        ASSERT_EQ(list.MatchCommands(list.At(0), request), 1);
        EXPECT_EQ(request.matchedCommand, 0);
        // onGround is put back first, so that the ground rule cannot be the reason for the result;
        // muki stays 1.
        g_owner.owner.onGround = false;
        g_owner.owner.hasDataSet = false;
        ASSERT_EQ(list.MatchCommands(list.At(0), request), 1);
        EXPECT_EQ(request.matchedCommand, 0);
    }
    // An object without an owner matches nothing.
    CBtlStatusStack_Auto other(list, {5, 0});
    // Skill 40 matches without regard to input for object 4, so the missing owner is what makes
    // this -1.
    EXPECT_EQ(list.CheckSkillByNum(40), -1);
}

TEST_F(SkillCommandListTest, TheLastInputWindowFollowsTheDirectionCheckMode) {
    LoadSample();
    // Five neutral frames follow the press of A. That is still inside the long window of 8 but
    // past the short one of 2, so mode 2 alone fails.
    AppendFrames(g_owner.history, "5*10 2*2 3*2 6 6A 5*5");
    CBtlStatusStack_Auto fighter(list, {4, 0});
    const int32_t expected[] = {0, 0, -1, 0};  // none, long (8), short (2), none
    for (int32_t mode = 0; mode < 4; ++mode) {
        list.directionCheckMode = mode;
        EXPECT_EQ(list.CheckSkillByNum(10), expected[mode]) << mode;
    }
}

TEST_F(SkillCommandListTest, CheckFunctionsRunForTheListsObjectAndCountersReset) {
    LoadSample();
    CBtlStatusStack_Auto fighter(list, {4, 0});
    // The script compares CurrentObject() with 4, so true also proves that the list's object was
    // current during the call.
    EXPECT_EQ(list.Check(0), std::optional<bool>(true));
    // The script reads `allowed` at each call, so changing the root slot changes the next answer
    // without loading again.
    RunAndRead(host, "allowed <- false;");
    EXPECT_EQ(list.Check(0), std::optional<bool>(false));
    // A skill without a Check function gives no answer at all, which differs from a refusal.
    EXPECT_EQ(list.Check(1), std::nullopt);
    EXPECT_FALSE(list.CheckAlive(0));
    // CheckAlive is the other way round: without a function, or with an index outside the list,
    // the skill counts as alive.
    EXPECT_TRUE(list.CheckAlive(1));
    EXPECT_TRUE(list.CheckAlive(9));

    // One counter is above zero and one at zero: a step takes 2 down to 1 and must not take 0
    // below zero.
    list.At(0).failTime = 2;
    list.At(1).failTime = 0;
    list.StepCounters();
    EXPECT_EQ(list.At(0).failTime, 1);
    EXPECT_EQ(list.At(1).failTime, 0);
    list.directionCheckMode = 1;
    list.directionCheckWord = 20;
    list.spUseBuffer = 500;
    list.ResetCounters();
    EXPECT_EQ(list.At(0).failTime, 0);
    EXPECT_EQ(list.directionCheckMode + list.directionCheckWord + list.spUseBuffer, 0);
}

TEST_F(SkillCommandListTest, ABrokenScriptIsReportedAndLeavesTheListEmpty) {
    struct Case {
        const char* what;
        const char* script;  // null: no file
        bool loaded;
        const char* log;
    };
    // A script that runs but defines no usable array counts as loaded with no skills. One that
    // throws does not, even though its table was already assigned.
    const Case cases[] = {
        {"broken", "T_CommandTable <- [ { command = \"236A\" ", false, "command script ./data/t/t_cmd_1.txt did not load"},
        {"missing", nullptr, false, "command script ./data/t/t_cmd_1.txt did not load"},
        {"no table", "Other <- [];", true, "defines no array T_CommandTable"},
        {"a table", "T_CommandTable <- { a = 1 };", true, "defines no array T_CommandTable"},
        {"throws", "T_CommandTable <- [ {} ]; throw \"late\";", false, "did not load"},
    };
    for (const Case& c : cases) {
        if (c.script) WriteGameFile("data/t/t_cmd_1.txt", c.script);
        else std::filesystem::remove(root / "game/data/t/t_cmd_1.txt");
        // A good list is loaded before each bad one, so the count of 0 shows that the old skills
        // went away. The same table name is used, so the "no table" case also shows that the old
        // array left the VM.
        LoadSample();
        testing::internal::CaptureStderr();
        EXPECT_EQ(list.Load(&host, "./data/t/t_cmd_1.txt", "T_CommandTable"), 1) << c.what;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(list.IsLoaded(), c.loaded) << c.what;
        EXPECT_EQ(list.Count(), 0) << c.what;
        EXPECT_NE(log.find(c.log), std::string::npos) << c.what << ": " << log;
        EXPECT_EQ(list.CheckSkillAt(0), -1);
        // With an empty list the not-found result equals the count, 0, and so looks like a valid
        // index; compare it with Count() before using At.
        EXPECT_EQ(list.FindByNum(0), 0);
    }
    // A null host or table name gives 0, unlike a script that fails to load, which gives 1.
    EXPECT_EQ(list.Load(nullptr, "./data/t/t_cmd_0.txt", "T_CommandTable"), 0);
    EXPECT_EQ(list.Load(&host, "./data/t/t_cmd_0.txt", nullptr), 0);
}

TEST_F(SkillCommandListTest, ReleaseRemovesTheScriptFromTheVm) {
    LoadSample();
    EXPECT_TRUE(HasRootSlot(host, "T_CommandTable"));
    list.Release();
    EXPECT_FALSE(HasRootSlot(host, "T_CommandTable"));
    EXPECT_FALSE(list.IsLoaded());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(host.FindScript("T_CommandTable"), -1);
}

TEST_F(SkillCommandListTest, TheSnapshotRoundTripsAndKeepsTheScriptReferences) {
    LoadSample();
    list.At(0).failTime = 12;
    list.directionCheckMode = 2;
    list.directionCheckWord = 9;
    list.spUseBuffer = 1000;
    // The list's stack is part of the state block: the entry is popped below, and the load has to
    // bring it back.
    list.Push({4, 0});
    std::vector<uint8_t> first(4096);
    const size_t size = list.SaveState(first.data(), first.size());
    ASSERT_GT(size, 0u);
    // One byte less than needed gives 0, so a caller can tell a short buffer from a finished save.
    EXPECT_EQ(list.SaveState(first.data(), size - 1), 0u);

    // The changes cover a counter, a number, a command array, a text, a mode and the stack, so the
    // load has something to restore in each kind.
    list.At(0).failTime = 0;
    list.At(0).num = 55;
    list.At(1).commands.clear();
    list.At(0).updateRequest.mvName = "Other";
    list.directionCheckMode = 0;
    list.Pop();
    // The cuts fall before the first byte, within the first few, in the middle and one byte before
    // the end.
    for (size_t cut : {size_t(0), size_t(3), size / 2, size - 1})
        EXPECT_EQ(list.LoadState(first.data(), cut), 0u) << cut;
    EXPECT_EQ(list.At(0).num, 55);  // a cut block changes nothing

    ASSERT_EQ(list.LoadState(first.data(), size), size);
    std::vector<uint8_t> second(4096);
    // Saving again and comparing the bytes checks the whole restored state, including fields that
    // are not looked at singly.
    ASSERT_EQ(list.SaveState(second.data(), second.size()), size);
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + long(size), second.begin()));
    EXPECT_EQ(list.At(0).updateRequest.mvName, "Mv_Fireball");
    EXPECT_EQ(list.Top().object, 4u);
    // The skill's functions were not part of the block and still run.
    EXPECT_EQ(list.Check(0), std::optional<bool>(true));

    // A count no block could hold is refused.
    std::vector<uint8_t> bad(first.begin(), first.begin() + long(size));
    bad[4] = 0x7F;
    EXPECT_EQ(list.LoadState(bad.data(), bad.size()), 0u);
}

// Within a load of the whole battle state the block is read straight over
// the list: what the list holds beyond it (a command, a step, a longer
// text) must not stay, and a cut block is still refused.
TEST_F(SkillCommandListTest, AWholeStateLoadReadsOverTheListAndLeavesNothingOfItBehind) {
    LoadSample();
    list.Push({4, 0});
    std::vector<uint8_t> first(4096);
    const size_t size = list.SaveState(first.data(), first.size());
    ASSERT_GT(size, 0u);

    // The list is made both larger and smaller than the block: an extra command, step and longer
    // source here, a cleared name and command array below. Reading over it has to shrink the first
    // kind and refill the second.
    list.At(0).commands.push_back(list.At(0).commands.front());
    list.At(0).commands.front().steps.push_back({});
    list.At(0).commands.front().source += " and more text than any command has";
    list.At(0).name.clear();
    list.At(1).commands.clear();
    list.At(0).updateRequest.mvName = "Other";
    list.At(0).failTime = 7;
    list.directionCheckWord = 3;
    list.Pop();
    // The whole-load mode lasts as long as this object, so it covers the loads below to the end of
    // the test.
    const SnapWholeLoad whole;
    for (size_t cut : {size_t(0), size_t(3), size / 2, size - 1})
        EXPECT_EQ(list.LoadState(first.data(), cut), 0u) << cut;
    // The complete load has to succeed whatever the refused ones before it did to the list.
    ASSERT_EQ(list.LoadState(first.data(), size), size);
    std::vector<uint8_t> second(4096);
    ASSERT_EQ(list.SaveState(second.data(), second.size()), size);
    // Equal bytes mean that no extra command, step or piece of text survived, since each would
    // change the second block.
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + long(size), second.begin()));
    EXPECT_EQ(list.Top().object, 4u);
    EXPECT_EQ(list.Check(0), std::optional<bool>(true));
}

}  // namespace
