/*
 * Exercises a lesson set from files on disk to built lessons, and the lookups that follow. The
 * tests write ini, script and recording files into a temporary game folder, then call LoadFiles,
 * which keeps the script text in blocks, and Build, which runs the blocks in the scene VM and
 * fills Info. Recordings and com files come after Build, because their names derive from the built
 * lessons. The scene VM, the data services and the status stack are shared by the whole process,
 * so the tests put them back when they are done.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/dx_file.h"
#include "files/file_test_support.h"
#include "script/scene_vm.h"
#include "script/squirrel_host.h"
#include "script/status_stack.h"
#include "tutorial/lesson_data_set.h"
#include "tutorial/lesson_recording_file.h"
#include "tutorial/lesson_script_values.h"

namespace {

// The lesson folder as the loader takes it. The tests write to the same path without the leading
// dot and slash, relative to gameFolder.
constexpr const char* kFolder = "./grpdat/tutorial/_scoreattack/";

class LessonDataSetTest : public FileLayerTest {
protected:
    void TearDown() override {
        // The set can hold script functions that live in the scene VM, so it is released before
        // the VM is.
        set.Release(1);
        Tutorial_ReleaseAllData();
        SceneVm_Release();
        FileLayerTest::TearDown();
    }

    void Write(const std::string& gamePath, const std::string& text) { WriteDiskFile(gameFolder / gamePath, text); }

    // Whether the scene VM's root holds name.
    static bool SceneHas(const char* name) {
        SceneVmLock lock = SceneVm_Lock();
        return !LessonScript_RootSlot(SceneVm_Get()->GetVM(), name).IsNull();
    }

    CTutorialChara set;
};

TEST_F(LessonDataSetTest, DefinitionSlotsFollowTheIniAndNeverPassEight) {
    // The ini asks for ten entries, more than the eight slots. data01 is present but empty, and
    // data02 is written with a leading ./ to show that such a path is found too.
    std::string ini = "[data]\r\ncount = 10\r\ndata00 = d0.txt\r\ndata01 =\r\ndata02 = ./d2.txt\r\n";
    for (int i = 3; i < 10; ++i) ini += "data0" + std::to_string(i) + " = d" + std::to_string(i) + ".txt\r\n";
    Write("grpdat/tutorial/tutorialdefine.ini", ini);
    // Every script exists on disk, d1.txt included, so a missing ran1 can only come from the empty
    // ini entry. Script i leaves the slot "ran" plus i in the root table.
    for (int i = 0; i < 10; ++i) {
        Write("grpdat/tutorial/d" + std::to_string(i) + ".txt", "ran" + std::to_string(i) + " <- 1;");
    }
    // The lesson file itself is the probe: its title becomes "ok" only if the define scripts ran
    // before it in the same VM, with ran0, ran2 and ran7 set and ran1 not.
    Write("grpdat/tutorial/_scoreattack/_info.txt",
          "Table <- { listcount = 1, list = [ { title = (\"ran0\" in getroottable() && !(\"ran1\" in getroottable())"
          " && \"ran2\" in getroottable() && \"ran7\" in getroottable()) ? \"ok\" : \"bad\" } ] };");
    set.LoadFiles(kTutorialRoot, kFolder, false);
    EXPECT_FALSE(set.DefineBlocks[0].Empty());
    // Slots keep the ini's numbers: the empty data01 leaves slot 1 empty, and data02 does not move
    // up into it.
    EXPECT_TRUE(set.DefineBlocks[1].Empty());
    EXPECT_FALSE(set.DefineBlocks[7].Empty());
    ASSERT_EQ(set.Build(), 1);
    ASSERT_EQ(set.GetLessonCount(), 1);
    EXPECT_EQ(set.Info->items[0]->title, "ok");
    EXPECT_TRUE(set.DefineBlocks[0].Empty()) << "blocks are freed after the build";
}

TEST_F(LessonDataSetTest, DefinePathsResolveAndMayNotLeaveTheGameFolder) {
    struct Case {
        const char* value;
        bool resolves;
        const char* expected;
    };
    // The values are resolved from ./grpdat/tutorial/, which lies two folders below the game
    // folder. Two steps up still end inside it and the third leaves it. The last two rows also
    // climb three levels in total, one through a subfolder and one with a backslash as separator.
    const Case cases[] = {
        {"../x.txt", true, "./grpdat/x.txt"},
        {"./x.txt", true, "./grpdat/tutorial/x.txt"},
        {"../../x.txt", true, "./x.txt"},
        {"../../../x.txt", false, ""},
        {"sub/../../../../x.txt", false, ""},
        {"../../..\\x.txt", false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Tutorial_ResolveDefinePath(kTutorialRoot, c.value, out), c.resolves) << c.value;
        if (!c.resolves) continue;
        std::string expected;
        // The resolver hands back a normalized path, so the readable expectation goes through the
        // same normalization before the comparison.
        DxFile_NormalizePath(expected, c.expected);
        EXPECT_EQ(out, expected) << c.value;
    }
    std::string out;
    // A root of "/" is refused even for a plain file name without any step upwards.
    EXPECT_FALSE(Tutorial_ResolveDefinePath("/", "x.txt", out));
}

TEST_F(LessonDataSetTest, PerLessonFilesAreNamedByTheStem) {
    std::string list = "Table <- { listcount = 14, list = [";
    // Only lesson 3 has a stringID, so its files start with "walk"; the others use their index in
    // three digits, as in "012".
    for (int i = 0; i < 14; ++i) list += i == 3 ? "{ stringID = \"walk\", enemytype = 19 }," : "{ enemytype = 19 },";
    list += "] };";
    Write("grpdat/tutorial/_scoreattack/_info.txt", list);
    TutorialDummyData recording;
    // One valid recording, two words on track 0, serves as the content of all the .dat files
    // below.
    recording.tracks[0] = {2, {0x600, 0x600}};
    std::vector<uint8_t> bytes;
    TutorialDummy_Write(recording, bytes);
    const std::string file(bytes.begin(), bytes.end());
    Write("grpdat/tutorial/_scoreattack/012mvp.dat", file);
    Write("grpdat/tutorial/_scoreattack/012mvc.dat", file);
    Write("grpdat/tutorial/_scoreattack/walkmvp.dat", file);
    // One byte is cut off the end, so the file is there but shorter than its contents require.
    Write("grpdat/tutorial/_scoreattack/011mvp.dat", file.substr(0, file.size() - 1));
    Write("grpdat/tutorial/_scoreattack/_com_012.txt", "com");
    set.LoadFiles(kTutorialRoot, kFolder, false);
    ASSERT_EQ(set.Build(), 1);
    ASSERT_EQ(set.GetLessonCount(), 14);
    EXPECT_EQ(set.LessonStem(12), "012");
    EXPECT_EQ(set.LessonStem(3), "walk");
    // The result is 1 although lesson 11's recording is refused and most lessons have none, so it
    // does not vouch for any single file; the pointers have to be checked.
    EXPECT_EQ(set.LoadDummyFiles(kFolder), 1);
    EXPECT_EQ(set.LoadComFiles(kFolder), 1);
    EXPECT_NE(set.PlayerDummy[12], nullptr);
    EXPECT_NE(set.EnemyDummy[12], nullptr);
    EXPECT_NE(set.PlayerDummy[3], nullptr);
    EXPECT_EQ(set.PlayerDummy[11], nullptr) << "a short file is refused";
    ASSERT_NE(set.ComScripts[12], nullptr);
    // The text is read as a C string, so the loaded data must end in a zero byte that the
    // three-letter file does not contain.
    EXPECT_EQ(std::string(set.ComScripts[12]->file.Data()), "com");
    EXPECT_EQ(set.ComScripts[0], nullptr);
}

TEST_F(LessonDataSetTest, SuccessFunctionsOnlyForSingleModes) {
    Write("grpdat/tutorial/_scoreattack/_info.txt", "Table <- { listcount = 1, list = [ {} ] };");
    // Each function appends its own number to a root array, which later shows which of them ran.
    // The count says 3 while the list holds two, so index 2 has nothing behind it.
    Write("grpdat/tutorial/_scoreattack/_successfunc.txt",
          "::called <- [];\n"
          "Tutorial_SuccesFuncTable.successfunclist <- [\n"
          "  function() { ::called.append(0); },\n"
          "  function() { ::called.append(1); },\n"
          "];\n"
          "Tutorial_SuccesFuncTable.successfunccount <- 3;\n");
    // The last argument says whether this is a single mode. With false the success file is not
    // loaded although it exists, and Build leaves no table in the root.
    set.LoadFiles(kTutorialRoot, kFolder, false);
    EXPECT_TRUE(set.SuccessFuncBlock.Empty()) << "not a single mode";
    ASSERT_EQ(set.Build(), 1);
    EXPECT_FALSE(SceneHas(kSuccessFuncTableName));

    set.LoadFiles(kTutorialRoot, kFolder, true);
    ASSERT_EQ(set.Build(), 1);
    EXPECT_TRUE(SceneHas(kSuccessFuncTableName));
    EXPECT_EQ(set.SuccessFuncs.size(), 2u) << "entries past the array are skipped";
    // The return value tells whether a function ran: index 0 gives 0 although the list has an
    // entry there, index 2 lies past the list, and index 1 runs and gives 1.
    EXPECT_EQ(set.CallSuccessFunc(0), 0);
    EXPECT_EQ(set.CallSuccessFunc(2), 0);
    EXPECT_EQ(set.CallSuccessFunc(1), 1);
    {
        // The inner scope ends the lock before Release and SceneHas, which takes the lock itself.
        SceneVmLock lock = SceneVm_Lock();
        const sqbind::Object called = LessonScript_RootSlot(SceneVm_Get()->GetVM(), "called");
        ASSERT_EQ(LessonScript_Size(called), 1);
        EXPECT_EQ(LessonScript_At(called, 0).ToInt(), 1) << "function 0 is never called";
    }
    set.Release(1);
    EXPECT_FALSE(SceneHas(kSuccessFuncTableName));
}

// What a success function sees as the current object: the status stack's
// top and depth when its native "Seen" runs.
BtlStatusEntry g_SeenTop;
size_t g_SeenDepth = 0;
// Only notes what it sees, so that the test can compare it after the call. Returning 0 tells
// Squirrel that there is no return value.
SQInteger SeenNative(HSQUIRRELVM) {
    g_SeenTop = g_BtlStatusStack.Top();
    g_SeenDepth = g_BtlStatusStack.Depth();
    return 0;
}

TEST_F(LessonDataSetTest, ASuccessFunctionRunsWithTheLocalFighterCurrent) {
    Write("grpdat/tutorial/_scoreattack/_info.txt", "Table <- { listcount = 1, list = [ {} ] };");
    // Entry 0 may be null because index 0 is not called. Function 2 reports first and then throws,
    // which gives a failing call whose stack can still be examined.
    Write("grpdat/tutorial/_scoreattack/_successfunc.txt",
          "Tutorial_SuccesFuncTable.successfunclist <- [\n"
          "  null,\n"
          "  function() { ::Seen(); },\n"
          "  function() { ::Seen(); throw \"failed\"; },\n"
          "];\n"
          "Tutorial_SuccesFuncTable.successfunccount <- 3;\n");
    set.LoadFiles(kTutorialRoot, kFolder, true);
    ASSERT_EQ(set.Build(), 1);
    {
        SceneVmLock lock = SceneVm_Lock();
        HSQUIRRELVM vm = SceneVm_Get()->GetVM();
        // sq_newslot takes the name and the closure off the stack and stores them in the root
        // table at -3; the final pop removes the table. The script functions look up ::Seen when
        // they run, so adding it after Build is early enough.
        sq_pushroottable(vm);
        sq_pushstring(vm, "Seen", -1);
        sq_newclosure(vm, SeenNative, 0);
        sq_newslot(vm, -3, SQFalse);
        sq_pop(vm, 1);
    }
    TutorialDataServices services;
    services.localFighter = [] { return uint32_t(7); };
    TutorialData_SetServices(services);
    // Object 3 is current beforehand, so during a call the depth is 2 with fighter 7 on top, and
    // afterwards it must be 1 with object 3 on top again.
    g_BtlStatusStack.Push({3, 0});
    for (const int32_t index : {1, 2}) {
        SCOPED_TRACE(index);
        // Cleared on each pass, so the second cannot succeed on what the first one saw.
        g_SeenTop = {};
        EXPECT_EQ(set.CallSuccessFunc(index), index == 1 ? 1 : 0);
        EXPECT_EQ(g_SeenTop.object, 7u);
        EXPECT_EQ(g_SeenDepth, 2u);
        ASSERT_EQ(g_BtlStatusStack.Depth(), 1u) << "the stack is as it was, also after a failure";
        EXPECT_EQ(g_BtlStatusStack.Top().object, 3u);
    }
    TutorialData_SetServices({});
    // g_SeenTop still holds object 7 from the loop, so reading 0 afterwards shows that the
    // function ran again and saw no fighter.
    set.CallSuccessFunc(1);
    EXPECT_EQ(g_SeenTop.object, 0u) << "without the battle no object is current";
    g_BtlStatusStack.Clear();
}

TEST_F(LessonDataSetTest, SaveSlotsInTheRecordSummaryAreReported) {
    // The slots lie on both sides of the two limits. From 1007 up there are four, 1007, 1021, 1022
    // and 5000; from 1022 up there are two. A slot as far out as 5000 is counted too.
    Write("grpdat/tutorial/_scoreattack/_info.txt",
          "Table <- { listcount = 5, list = [ { saveslot = 1006 }, { saveslot = 1007 }, { saveslot = 1021 },"
          " { saveslot = 1022 }, { saveslot = 5000 } ] };");
    set.LoadFiles(kTutorialRoot, kFolder, false);
    ASSERT_EQ(set.Build(), 1);
    EXPECT_EQ(Tutorial_ReportSummarySlots(set, 0), 4) << "a character's summary starts at 1007";
    EXPECT_EQ(Tutorial_ReportSummarySlots(set, kTutorialKindTutorial), 2) << "the tutorial's at 1022";
}

TEST_F(LessonDataSetTest, MissingOrBrokenLessonFile) {
    // LoadFiles gives 1 even with no files there; it is Build that answers 0.
    EXPECT_EQ(set.LoadFiles(kTutorialRoot, kFolder, false), 1);
    EXPECT_EQ(set.Build(), 0);
    EXPECT_EQ(set.LoadDummyFiles(kFolder), 0);
    EXPECT_EQ(set.LoadComFiles(kFolder), 0);
    Write("grpdat/tutorial/_scoreattack/_info.txt", "Table <- {");
    set.LoadFiles(kTutorialRoot, kFolder, false);
    // Build also gives 1 when the lesson script does not compile, so callers have to test Info for
    // null. The problem is listed in ScriptProblems, and rfind with position 0 checks only how its
    // text begins.
    EXPECT_EQ(set.Build(), 1);
    EXPECT_EQ(set.Info, nullptr);
    ASSERT_EQ(set.ScriptProblems.size(), 1u);
    EXPECT_EQ(set.ScriptProblems[0].rfind("TutorialChara", 0), 0u);
}

TEST_F(LessonDataSetTest, RecordAccessWithoutABlockOrOutsideIt) {
    EXPECT_EQ(set.GetRecord(3), 0);
    // Without a block a write is dropped and a read gives 0. With one, the valid slots run from 0
    // to kTutorialSaveSlots - 1, and anything outside is treated the same way.
    set.SetRecord(3, 1);
    std::vector<uint8_t> block(kTutorialSaveSlots);
    set.RecordBlock = block.data();
    set.SetRecord(3, 7);
    set.SetRecord(kTutorialSaveSlots, 7);
    set.SetRecord(-1, 7);
    EXPECT_EQ(block[3], 7);
    EXPECT_EQ(set.GetRecord(3), 7);
    EXPECT_EQ(set.GetRecord(kTutorialSaveSlots), 0);
    // The set only borrows the block. The vector dies at the end of this test while the set lives
    // on until TearDown, so the pointer must not stay.
    set.RecordBlock = nullptr;
}

// Kinds -2, -3 and -4 share one set although -3 and -4 read from folders of their own, and -7 uses
// the set of -1. An unknown kind gives null, which callers have to expect.
TEST(LessonDataSets, KindsShareSetsAndFolders) {
    EXPECT_EQ(Tutorial_SetForKind(-3), Tutorial_SetForKind(-2));
    EXPECT_EQ(Tutorial_SetForKind(-4), Tutorial_SetForKind(-2));
    EXPECT_NE(Tutorial_SetForKind(-1), Tutorial_SetForKind(-2));
    EXPECT_EQ(Tutorial_SetForKind(-7), Tutorial_SetForKind(-1));
    EXPECT_EQ(Tutorial_SetForKind(100), nullptr);
    EXPECT_EQ(Tutorial_KindFolder(-1), "./grpdat/tutorial/_tutorial/");
    EXPECT_EQ(Tutorial_KindFolder(-3), "./grpdat/tutorial/_timeattack/");
    EXPECT_EQ(Tutorial_KindFolder(-4), "./grpdat/tutorial/_survival/");
}

}  // namespace
