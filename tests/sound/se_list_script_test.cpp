// Sound-effect list scripts: the lists and elements they make, the private
// VM's parameters and "str_param", scripts that are refused, and the sample
// game's own lists.
#include "sound_test_support.h"

#include "files/pack_folder.h"
#include "script/battle_script_vm.h"
#include "script/squirrel_host.h"
#include "sound/se_list_script.h"
#include "sound/sync_rand.h"

namespace {

class SeListScriptTest : public SoundTest {
protected:
    // The string parameter and the lists live outside the fixture and would reach the next test if
    // they were not cleared here.
    void TearDown() override {
        SoundEffect_SetStrParam(nullptr);
        SoundEffect_GetManager().DropLists();
        SoundTest::TearDown();
    }

    // Answers 1 when the script made a list and 0 when it was refused. The length is passed along
    // with the text.
    static int32_t Run(const std::string& script, const char* listName = "test_se") {
        return SoundEffect_RunSeScript(script.c_str(), int32_t(script.size()), listName);
    }

    // Looks the list up at each use, because a later Run under the same name replaces it and a
    // pointer kept from before would not show the new one.
    static CSEff_ElementList* List(const char* name = "test_se") {
        return SoundEffect_GetManager().FindListByName(name);
    }

    // Gives the names in the manager's own order, which is what the reload test checks.
    static std::vector<std::string> ListNames() {
        std::vector<std::string> names;
        for (const auto& list : SoundEffect_GetManager().lists) names.push_back(list->name);
        return names;
    }
};

TEST_F(SeListScriptTest, AListScriptMakesItsElementsWithTheirAttributes) {
    ASSERT_EQ(Run(R"(
        SeList_Table <- {
            Volume = 5000, TableNum = 4, UseTable = 1,
            Path = ["./se/a/", null, "./se/c/"],
            Status = [
                { file = "zero", volume = 8000, type = 1, category = 3, prio = 7, check = 2,
                  nomute = 5, nofade = 1, volumetype = 1, userparam = 99 },
                12,
                { file = "two", path = 2 },
                { file = "three", path = 5 },
                { file = "four", path = 1 },
                { volume = 100 },
                { file = "six", cs_load_skip = 1 },
            ],
        };)"),
              1);
    const CSEff_ElementList* list = List();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->tableNum, 4);
    EXPECT_EQ(list->useTable, 1);
    // Of the seven Status entries, 0, 2, 3 and 4 become elements. Entry 1 is a number, 5 has no
    // file and 6 asks to be skipped. The slots end at the last element made, so there are five
    // slots holding four elements.
    ASSERT_EQ(list->elements.size(), 5u) << "slots up to the last element made";
    EXPECT_EQ(list->count, 4);

    const CSoundEffect_Element& zero = *list->elements[0];
    // The entry has no path number, so it takes Path entry 0.
    EXPECT_EQ(zero.path, "./se/a/zero");
    // Worked out as 8000 * 5000 / 10000 = 4000. The element stores the product, not the number in
    // the script.
    EXPECT_EQ(zero.volume, 4000) << "list volume 5000 of 8000";
    EXPECT_EQ(zero.type, 1);
    EXPECT_EQ(zero.group, 3);
    EXPECT_EQ(zero.prio, 7);
    EXPECT_EQ(zero.check, 2);
    // The script says 5; the element keeps it as a plain 0 or 1.
    EXPECT_EQ(zero.nomute, 1);
    EXPECT_EQ(zero.nofade, 1);
    EXPECT_EQ(zero.volumeType, 1);
    EXPECT_EQ(zero.userParam, 99);
    EXPECT_EQ(zero.listIndex, 0);

    EXPECT_EQ(list->elements[1], nullptr) << "a number leaves its slot empty";
    // Path number 2 picks the third entry, as the array counts from 0.
    EXPECT_EQ(list->elements[2]->path, "./se/c/two");
    EXPECT_EQ(list->elements[3]->path, "three") << "a path number outside the Path array";
    EXPECT_EQ(list->elements[4]->path, "four") << "a null Path entry is an empty prefix";
    EXPECT_EQ(list->elements[2]->volume, 5000) << "the default 10000 under the list volume";
    // Without prio or category in the script the element gets kSePrioNone and group -1, not 0.
    EXPECT_EQ(list->elements[2]->prio, kSePrioNone);
    EXPECT_EQ(list->elements[2]->group, -1);
}

// Zero, a negative number and null all end up as 1, while values from 1 upwards are kept.
TEST_F(SeListScriptTest, TableNumIsAtLeastOne) {
    struct Case {
        const char* value;
        int32_t stored;
    } cases[] = {{"0", 1}, {"-3", 1}, {"2", 2}, {"null", 1}};
    for (const Case& c : cases) {
        ASSERT_EQ(Run(std::string("SeList_Table <- { TableNum = ") + c.value + " };"), 1) << c.value;
        EXPECT_EQ(List()->tableNum, c.stored) << c.value;
    }
}

TEST_F(SeListScriptTest, LoadingAListAgainReplacesItAtTheEnd) {
    const std::string script = "SeList_Table <- { Status = [{ file = \"x\" }] };";
    ASSERT_EQ(Run(script, "normal_se"), 1);
    ASSERT_EQ(Run(script, "battle_se"), 1);
    // The second load removes the old normal_se and appends the new one. That moves battle_se from
    // index 1 to 0, so an index kept from before a reload may point at another list.
    ASSERT_EQ(Run(script, "normal_se"), 1);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"battle_se", "normal_se"}));
    EXPECT_EQ(List("battle_se")->index, 0);
    EXPECT_EQ(List("normal_se")->index, 1);
    // The loading mark must be back at 0 once a script has ended.
    EXPECT_EQ(SoundEffect_GetManager().loading, 0);
}

TEST_F(SeListScriptTest, ScriptsThatMakeNoTableChangeNoList) {
    // The list made here has the name the failing scripts use, so it survives only if the old list
    // is left alone until a script has succeeded.
    ASSERT_EQ(Run("SeList_Table <- { Status = [{ file = \"kept\" }] };"), 1);
    const char* const scripts[] = {
        "SeList_Table <- { Status = [ ;",         // does not compile
        "local t = 1;",                           // no table
        "SeList_Table <- 5;",                     // not a table
        "SeList_Table <- {}; throw \"stopped\";",  // fails while it runs
    };
    // The last script does make a table before it throws, and must still be refused: a table
    // counts only if the script ran to its end.
    for (const char* script : scripts) {
        EXPECT_EQ(Run(script), 0) << script;
        ASSERT_TRUE(List()) << script;
        EXPECT_EQ(List()->elements[0]->path, "kept") << script;
    }
    EXPECT_EQ(SoundEffect_GetManager().lists.size(), 1u);
}

TEST_F(SeListScriptTest, StrParamArrivesAsTheExactStringAndRunsNothing) {
    // The value holds a quote and a statement. Were it pasted into the script's text, `x` would be
    // set in the root table and the second path would begin with "ran". Passed as a string it
    // becomes the prefix of the first path, character for character.
    SoundEffect_SetStrParam("abc\"; x <- 1; \"");
    ASSERT_EQ(Run(R"(
        SeList_Table <- {
            Path = [str_param, ("x" in getroottable()) ? "ran" : "clean"],
            Status = [{ file = "a" }, { file = "b", path = 1 }],
        };)"),
              1);
    EXPECT_EQ(List()->elements[0]->path, "abc\"; x <- 1; \"a");
    EXPECT_EQ(List()->elements[1]->path, "cleanb");

    // A longer string is cut to kSeStrParamMax characters, and null leaves an empty string, so the
    // getter's result can be read as text in either case.
    SoundEffect_SetStrParam(std::string(200, 'p').c_str());
    EXPECT_EQ(std::string(SoundEffect_GetStrParam()).size(), kSeStrParamMax);
    SoundEffect_SetStrParam(nullptr);
    EXPECT_STREQ(SoundEffect_GetStrParam(), "");
}

TEST_F(SeListScriptTest, ScriptsReadAndWriteTheSharedParameters) {
    int32_t params[kSeScriptParamCount] = {};
    // The script adds 1 to this 41 and stores the result in slot 3, where the C++ side reads 42
    // after the run. The writes to 32 and -1 are dropped without stopping the script.
    params[0] = 41;
    params[31] = -1;
    SoundEffect_SetScriptParams(params);
    ASSERT_EQ(Run(R"(
        SeFunc.SetParam(3, SeFunc.GetParam(0) + 1);
        SeFunc.SetParam(32, 5);
        SeFunc.SetParam(-1, 5);
        SeList_Table <- { Status = [{ file = "p", userparam = SeFunc.GetParam(31) + SeFunc.GetParam(99) }] };)"),
              1);
    EXPECT_EQ(SoundEffect_GetScriptParam(3), 42);
    // Slot 31 gives -1 and the read of 99 gives 0, so the sum stays -1.
    EXPECT_EQ(List()->elements[0]->userParam, -1) << "a parameter outside 0-31 reads 0";
    EXPECT_EQ(SoundEffect_GetScriptParam(32), 0);
}

TEST_F(SeListScriptTest, TheNormalListLoadsFromItsFileAndTheBattleVmLoadsItToo) {
    // Called before the file is written: a missing script answers 0 and leaves no list behind.
    EXPECT_EQ(SoundEffect_LoadNormalSeList(), 0) << "no file";
    EXPECT_FALSE(List("normal_se"));

    WriteGameFile("se/normal_se_list.txt", Bytes("SeList_Table <- { Path = [\"./se/\"], "
                                                 "Status = [{ file = \"beep\", userparam = SeFunc.GetParam(0) }] };"));
    WriteGameFile("se/beep.wav", MonoWave16(std::vector<int16_t>(441, 500)));
    ASSERT_EQ(SoundEffect_LoadNormalSeList(), 1);
    CSoundEffect_Element* beep = SoundEffect_GetManager().GetElement("normal_se", 0);
    ASSERT_TRUE(beep);
    // Running the script reads no sound files; the buffer appears only with ReloadList, so an
    // element can exist that has nothing to play yet.
    EXPECT_FALSE(beep->buffer) << "the list only records paths";
    ASSERT_EQ(SoundEffect_GetManager().ReloadList("normal_se"), 1);
    ASSERT_TRUE(beep->buffer);
    // 441 samples of 2 bytes each, without the WAVE header.
    EXPECT_EQ(beep->GetSize(), 882u);

    // The battle VM's common list draws its first parameter from the
    // battle's generator.
    g_BtlScriptVmServices = BtlScriptVmServices{};
    // Fills the service table, emptied just before, that the battle VM uses to reach the sound
    // code. It is emptied again at the end so that nothing stays installed for other tests.
    SeList_InstallServices();
    SyncRand_SeedGlobal(11);
    // Draws from a copy, so the battle's generator stays at its first number. The load below then
    // draws the same value the copy gave, and the script hands it on through parameter 0 as
    // `userparam`.
    SyncRand probe = SyncRand_Global();
    const int32_t expected = RandGen_Raw(probe);
    EXPECT_EQ(BtlScript_LoadCommonSeList(), 1);
    EXPECT_EQ(SoundEffect_GetManager().GetElement("normal_se", 0)->userParam, expected);
    // The battle VM's load also sets the last parameter, which the script does not touch.
    EXPECT_EQ(SoundEffect_GetScriptParam(31), -1);
    g_BtlScriptVmServices = BtlScriptVmServices{};
}

// The sample game's lists as the game reads them from its packs: every
// element they name has its sound.
TEST(SampleSeLists, EveryElementOfTheSampleListsHasItsSound) {
    // Uses no fixture: the game folder, the packs and the sound are set up here, and the sound and
    // the pack index are taken down at the end.
    Os_SetGameFolder(TALVORIN_GAME_DIR);
    ASSERT_TRUE(PackFolder_Register("d"));
    AudioDeviceConfig config;
    config.mode = AudioOutputMode::Pull;
    ASSERT_EQ(Sound_Init(config), 1);
    const struct {
        const char* file;
        const char* list;
        std::vector<int32_t> elements;
    } cases[] = {
        {"./se/normal_se_list.txt", "normal_se", {0, 1, 143, 150, 156, 168, 280}},
        {"./data/sample/sample_se_list.txt", "0", {0, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        CDxFile file;
        ASSERT_TRUE(file.Open(c.file)) << c.file;
        // Sized to the whole file before the read, which writes straight into the string.
        std::string text(file.GetSize(), '\0');
        ASSERT_TRUE(file.Read(text.data(), uint32_t(text.size()), uint32_t(text.size())));
        ASSERT_EQ(SoundEffect_RunSeScript(text.data(), int32_t(text.size()), c.list), 1) << c.file;
        ASSERT_EQ(SoundEffect_GetManager().ReloadList(c.list), 1);
        int32_t count = 0;
        for (const auto& element : SoundEffect_GetManager().FindListByName(c.list)->elements) {
            // Empty slots are normal here. The first list has seven elements spread over the
            // numbers 0 to 280.
            if (!element) continue;
            EXPECT_TRUE(element->buffer) << c.list << " element " << element->listIndex;
            ++count;
        }
        // The count and the lookups belong together: as many elements as numbers, and every number
        // found, means the list holds exactly these and no others.
        EXPECT_EQ(count, int32_t(c.elements.size())) << c.list;
        for (int32_t n : c.elements) EXPECT_TRUE(SoundEffect_GetManager().GetElement(c.list, n)) << c.list << n;
    }
    Sound_Shutdown();
    PackIndex_Clear();
}

}  // namespace
