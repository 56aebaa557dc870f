// The stage list over small list, names and heights files of its own: the
// select order, the stand-ins for 0 and 99, names, branches, the folders
// that must exist, the heights CSV and the strips, and what each broken or
// missing file leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/byte_writer.h"
#include "script/script_test_support.h"
#include "sprite/raw_image.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_lookups.h"
#include "stage/stage_services.h"
#include "support/log_capture.h"

namespace {

// Stage 3 lies in a folder; 7 has an empty name line; 9 names a folder that
// does not exist; 12 may be chosen only by its branch character; 99 is not
// listed.
constexpr const char* kList = R"(
BgList <- {
    Bg_001 = { Name = "Listed One", StageSelTex = 4 },
    Bg_003 = { DataFile = "yard", IsBloom = 1, BGTinyFXAAEnable = 1, BlanchStage = 12, BlanchChara = 5,
               ShadowLightStatus = [ {Type = 1}, {}, {}, {}, {}, {}, {}, {}, {Type = 9}, {Type = 9} ] },
    Bg_007 = { Name = "Seven" },
    Bg_009 = { DataFile = "nowhere" },
    Bg_012 = { SelectDisable = 1, BlanchStage = 3, BlanchChara = 5, VsDisable = 1 },
};
)";

// The names of the second language: stage 7's line is empty.
constexpr const char* kNames = "[data]\r\n001=First Yard\r\n003=Lantern Court\r\n007=\r\n";

// Characters by short name: "ash" 0, "cedar" 3 and "far" 120 (beyond the
// heights kept).
int32_t CharaIndex(const char* name) {
    // The number doubles as the index of a height, so 0 is a real character and -1 alone stands
    // for an unknown name. The heights test uses "nobody" to reach that last return.
    if (!std::strcmp(name, "ash")) return 0;
    if (!std::strcmp(name, "cedar")) return 3;
    if (!std::strcmp(name, "far")) return 120;
    return -1;
}

// The stage list, the loaded stage and the services are global to the process, so the fixture
// installs its own services before each test and takes all three down afterwards.
class StageListTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        BtlStageServices services;
        services.charaIndexByName = CharaIndex;
        // Word 83 is the one the random position shows; any other number gives an empty string, so
        // a request for the wrong word makes the name test fail.
        services.systemWord = [](int32_t n) { return n == 83 ? "Random" : ""; };
        BtlStage_SetServices(services);
        // This is the only stage folder made, and it has to be there before a list is loaded,
        // because loading drops stages whose folder is missing: stage 3 stays and stage 9 goes.
        std::filesystem::create_directories(root / "game" / "bg" / "yard");
    }
    // The stage goes before the list: the current entry is the list's own entry, not a copy, so
    // freeing the list first would leave the loaded stage pointing into it.
    void TearDown() override {
        BtlBg_ReleaseStage();
        BtlBg_FreeStageList();
        BtlStage_SetServices({});
    }
    void LoadList(const std::string& list) {
        WriteGameFile("bg/BgList.txt", list);
        // A result of 1 proves only that the file was found. A broken list gives 1 as well, with
        // no stage present, so tests check the stages themselves.
        ASSERT_EQ(BtlBg_LoadStageList(), 1);
    }
    static std::vector<int32_t> SelectOrder() {
        std::vector<int32_t> order;
        for (int32_t i = 0; i < BtlBg_GetSelectListCount(); ++i) order.push_back(BtlBg_GetSelectListEntry(i));
        return order;
    }
    static std::string Name(int32_t n) {
        // The preset text tells a call that writes nothing (stage -1) from one that writes an
        // empty name (stage 50).
        char buffer[64] = "untouched";
        BtlBg_GetStageName(buffer, n);
        return buffer;
    }
};

TEST_F(StageListTest, TheListKeepsTheStagesWhoseFoldersExistAndStandsInForZeroAndNinetyNine) {
    LoadList(kList);
    // Stage 12 is in the order although SelectDisable is set: the order lists the stages that
    // exist, and whether one may be chosen is a separate question, asked below.
    EXPECT_EQ(SelectOrder(), (std::vector<int32_t>{0, 1, 3, 7, 12, 99})) << "no select list: every stage ascending";
    EXPECT_FALSE(BtlBg_StageExists(9)) << "its folder does not exist";
    EXPECT_FALSE(BtlBg_StageExists(2));
    EXPECT_FALSE(BtlBg_StageExists(-1));
    EXPECT_FALSE(BtlBg_StageExists(100));

    struct Case {
        int32_t stage;
        bool selectable, random, vs;
    };
    const Case cases[] = {
        {0, true, false, false},  {1, true, true, true},    {3, true, true, true},
        {12, false, true, false}, {99, true, false, false}, {9, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BtlBg_IsSelectable(c.stage), c.selectable) << c.stage;
        EXPECT_EQ(BtlBg_IsRandomEligible(c.stage), c.random) << c.stage;
        EXPECT_EQ(BtlBg_IsVsEligible(c.stage), c.vs) << c.stage;
    }
    EXPECT_STREQ(BtlBg_GetStageEntry(99)->folder, "BG99");
    // Three different answers: -1 for the random position, the listed value for stage 1, and 0 for
    // stage 2, which is not in the list.
    EXPECT_EQ(BtlBg_GetStageSelTex(0), -1);
    EXPECT_EQ(BtlBg_GetStageSelTex(1), 4);
    EXPECT_EQ(BtlBg_GetStageSelTex(2), 0);

    // The yard's list holds ten lights: one of type 1, seven empty ones and two of type 9. The
    // first eight fill the array and the last two must not be written past its end.
    const BgListEntry& yard = *BtlBg_GetStageEntry(3);
    EXPECT_EQ(yard.isBloom, 1);
    EXPECT_EQ(yard.fxaaEnable, 1);
    EXPECT_FLOAT_EQ(yard.bloomBlurRadius, 3.0f) << "an absent key keeps its default";
    EXPECT_EQ(yard.shadowLightCount, kBgShadowLightMax) << "lights past eight are ignored";
    EXPECT_EQ(yard.shadowLights[0].type, 1);
}

TEST_F(StageListTest, NamesComeFromTheNamesFileAndAnEmptyLineShowsTheNumber) {
    LoadList(kList);
    EXPECT_EQ(Name(7), "Seven") << "without a names file the list's names stay";
    WriteGameFile("bg/BgList_str.txt", kNames);
    ASSERT_TRUE(BtlBg_LoadStageNames());
    EXPECT_EQ(Name(1), "First Yard");
    // Once a names file is loaded it replaces the list's names completely: stage 7 does not fall
    // back to "Seven", and stage 12, which has no line at all, also shows its number. The number
    // has two digits, hence "07".
    EXPECT_EQ(Name(7), "07");
    EXPECT_EQ(Name(12), "12");
    EXPECT_EQ(Name(99), "99") << "the stand-in for 99 is named too";
    EXPECT_EQ(Name(0), "Random") << "the random position shows its system word";
    EXPECT_EQ(Name(-1), "untouched");
    EXPECT_EQ(Name(50), "");
}

TEST_F(StageListTest, ASelectListIsFollowedAndCutAtItsCapacity) {
    std::string list = "BgList <- { Bg_001 = {}, BgSelectList = [";
    // The values run 0 to 6 over and over, 300 in all, which is more than the select list can
    // hold.
    for (int32_t i = 0; i < 300; ++i) list += std::to_string(i % 7) + ",";
    list += "] };";
    LoadList(list);
    const std::vector<int32_t> order = SelectOrder();
    // The capacity counts the random position put in front. Position 0 is that one, position 1 is
    // the list's first value (0 % 7 = 0) and position 2 its second (1).
    ASSERT_EQ(order.size(), size_t(kBgSelectListMax));
    EXPECT_EQ(order[0], 0) << "the random position leads";
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(order[2], 1);
    // The highest valid position is one below the capacity; reading at the capacity itself gives
    // -1 instead of running past the array.
    EXPECT_EQ(BtlBg_GetSelectListEntry(kBgSelectListMax), -1);
}

TEST_F(StageListTest, BranchesNeedTheBranchCharacterUnlessTheStageCannotBeChosen) {
    LoadList(kList);
    // The stage is the middle argument, with the two fighters on either side. Stage 3 branches to
    // 12 for character 5, so fighters 1 and 2 get nothing, while the next call matches through its
    // second fighter.
    EXPECT_EQ(BtlBg_GetBranchStage(1, 3, 2), -1) << "neither fighter matches a selectable stage";
    EXPECT_EQ(BtlBg_GetBranchStage(1, 3, 5), 12);
    EXPECT_EQ(BtlBg_GetBranchStage(1, 12, 2), 3) << "a stage that cannot be chosen branches for anyone";
    EXPECT_EQ(BtlBg_GetBranchStage(5, 1, 5), -1) << "no branch stage set";
    EXPECT_EQ(BtlBg_GetBranchStage(5, 60, 5), -1) << "no such stage";
    // The search runs the other way: stage 3 names 12 as its branch, so 12 leads back to 3. A
    // number that no stage names as its branch comes back unchanged, even a negative one.
    EXPECT_EQ(BtlBg_FindStageByBranch(12), 3);
    EXPECT_EQ(BtlBg_FindStageByBranch(40), 40);
    EXPECT_EQ(BtlBg_FindStageByBranch(-3), -3);
}

// Each says why in the log, naming the file: the compiler's reason for a
// list that does not compile.
TEST_F(StageListTest, BrokenOrMissingListsLeaveEveryStageAbsent) {
    EXPECT_EQ(BtlBg_LoadStageList(), 0);
    EXPECT_FALSE(BtlBg_StageExists(0));
    EXPECT_EQ(BtlBg_GetSelectListCount(), 0);
    const struct {
        const char* text;
        const char* said;
    } cases[] = {
        {"BgList <- { Bg_001 = {", "bg/BgList.txt cannot be used: ./bg/BgList.txt line "},
        {"", "bg/BgList.txt cannot be used: the file is empty"},
        {"while (true) {}", "instruction limit exceeded"},
        {"BgList <- 5;", "bg/BgList.txt holds no table BgList"},
        {"Other <- {};", "bg/BgList.txt holds no table BgList"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Freeing first makes sure that the absent stages come from this text and not from the
        // case before.
        BtlBg_FreeStageList();
        WriteGameFile("bg/BgList.txt", c.text);
        // The capture starts just before the load and ends with the loop's pass, so a message from
        // one case cannot satisfy the next.
        LogCapture log;
        EXPECT_EQ(BtlBg_LoadStageList(), 1);
        EXPECT_FALSE(BtlBg_StageExists(0));
        EXPECT_FALSE(BtlBg_StageExists(1));
        EXPECT_TRUE(log.Holds(c.said)) << log.Text();
    }
    // Entries that name no folder, or one that does not exist, are named too.
    BtlBg_FreeStageList();
    // The two entries fare differently: stage 1, without a DataFile, is reported but kept, while
    // stage 9 is reported and removed.
    LogCapture log;
    LoadList(kList);
    EXPECT_TRUE(log.Holds("gives stage 1 no folder (DataFile)")) << log.Text();
    EXPECT_TRUE(log.Holds("names folder bg/nowhere, which does not exist; stage 9 is left out")) << log.Text();
}

TEST_F(StageListTest, LoadingAStageFormsItsScenePathAndCountsAMissingSceneAsLoaded) {
    LoadList(kList);
    EXPECT_EQ(BtlBg_ScenePath("yard"), "bg/yard/bg.fbx");
    // Number 100 is out of range and 2 is not listed. Both are turned down before the current
    // stage is touched.
    EXPECT_FALSE(BtlBg_LoadStage(100));
    EXPECT_FALSE(BtlBg_LoadStage(2));
    EXPECT_EQ(BtlBg_GetCurrentStage(), -1) << "a refused load changes nothing";
    EXPECT_FALSE(BtlBg_HasCurrentStage());
    EXPECT_FLOAT_EQ(BtlBg_GetCurrentEntry().shadowAlpha, 0.7f) << "the default entry stands in";

    EXPECT_TRUE(BtlBg_LoadStage(3)) << "the yard has no scene file, yet it loads";
    EXPECT_TRUE(BtlBg_IsStageLoaded());
    EXPECT_EQ(BtlBg_GetCurrentStage(), 3);
    EXPECT_TRUE(BtlBg_IsLoadedStage(3));
    EXPECT_FALSE(BtlBg_IsLoadedStage(1));
    // Comparing addresses shows that the current entry is the one inside the list, so the list has
    // to outlive the loaded stage.
    EXPECT_EQ(&BtlBg_GetCurrentEntry(), BtlBg_GetStageEntry(3));
    // False does not mean here that nothing happened: stage 1 exists, so it becomes the current
    // stage and replaces 3, unlike the refused loads above.
    EXPECT_FALSE(BtlBg_LoadStage(1)) << "a stage without a folder has no scene";
    EXPECT_EQ(BtlBg_GetCurrentStage(), 1);

    BtlBg_ReleaseStage();
    EXPECT_EQ(BtlBg_GetCurrentStage(), -1);
    EXPECT_FALSE(BtlBg_IsStageLoaded());
}

TEST_F(StageListTest, HeightsComeFromTheStagesRowWithDefaultsForEveryBadCell) {
    LoadList(kList);
    // Stage 3: ash 0 and cedar -20 become 400; the column of a character
    // numbered past the heights kept is passed over; an unknown name ends
    // the row.
    WriteGameFile("bg/bg_chara_height.csv",
                  "stage,ash,far,cedar,nobody,ash\r\n1,380,,,,\r\n3,0,500,-20,77,390\r\n5,410,1,420\r\n");
    EXPECT_FALSE(BtlBg_LoadHeightSlot(4, 3)) << "slots above 3 are refused";
    EXPECT_FALSE(BtlBg_LoadLookupSlot(4, "bg/yard/", 3));

    struct Case {
        int32_t stage;
        bool found;
        int32_t ash, cedar;
    };
    // In row 3 the last cell would give ash 390, but "nobody" has ended the row before it. The
    // same slot serves all four loads, so each must start from the defaults: stage 1's empty cedar
    // cell gives 400, not the 420 left by stage 5, and stage 8, which has no row, does not keep
    // 380.
    const Case cases[] = {{3, true, 400, 400}, {5, true, 410, 420}, {1, true, 380, 400}, {8, false, 400, 400}};
    for (const Case& c : cases) {
        EXPECT_EQ(BtlBg_LoadHeightSlot(2, c.stage), c.found) << c.stage;
        EXPECT_EQ(BtlBg_HeightsLoaded(2), c.found) << c.stage;
        EXPECT_EQ(BtlBg_GetCharaHeight(2, 0), c.ash) << c.stage;
        EXPECT_EQ(BtlBg_GetCharaHeight(2, 3), c.cedar) << c.stage;
    }
    // Reads outside what is kept, by character or by slot, answer with the default instead of
    // failing.
    EXPECT_EQ(BtlBg_GetCharaHeight(2, 120), kBgDefaultCharaHeight);
    EXPECT_EQ(BtlBg_GetCharaHeight(9, 0), kBgDefaultCharaHeight);
}

TEST_F(StageListTest, StripsAreSampledByBattleXAndMissingOnesGiveTheirAlpha) {
    LoadList(kList);
    // Two rows of four pixels: row 0 bright, row 1 darker, column by column.
    const uint8_t pixels[] = {
        200, 100, 50, 255, 210, 110, 60, 255, 220, 120, 70, 255, 230, 130, 80, 255,
        100, 50,  25, 255, 110, 60,  30, 255, 120, 70,  35, 255, 130, 80,  40, 255,
    };
    RawImageHeader header;
    header.width = 4;
    header.height = 2;
    const std::vector<uint8_t> file = RawImage_Write(header, pixels);
    WriteGameFile("bg/yard/stage_specular.img", std::string(file.begin(), file.end()));
    WriteGameFile("bg/yard/stage_bokashi_alpha.img", std::string(file.begin(), file.end()));
    // The strips are read while the stage loads, so both files have to be written before this
    // call.
    ASSERT_TRUE(BtlBg_LoadStage(3));

    BgColour4 base, delta;
    BtlBg_SampleSpecular(0, 0, &base, &delta);  // column 0 + 4/2 = 2
    // The lower row is the base and the delta is the upper row minus the lower: in column 2 red is
    // 120 below and 220 above, which gives 120 and 100. The base's alpha is 0 although the pixels
    // hold 255.
    EXPECT_FLOAT_EQ(base.r, 120.0f / 255.0f);
    EXPECT_FLOAT_EQ(delta.r, 100.0f / 255.0f);
    EXPECT_FLOAT_EQ(base.a, 0.0f);
    BtlBg_SampleSpecular(0, -900, &base, &delta);
    EXPECT_FLOAT_EQ(base.r, 100.0f / 255.0f) << "held at the first column";
    BtlBg_SampleSpecular(0, 900, &base, &delta);
    EXPECT_FLOAT_EQ(base.r, 130.0f / 255.0f) << "held at the last column";
    // This strip gives the red of its upper row: x = 1 falls on column 1 + 4/2 = 3, where red is
    // 230.
    EXPECT_FLOAT_EQ(BtlBg_SampleBlurAlpha(1), 230.0f / 255.0f);

    BtlBg_SampleSpecular(1, 0, &base, &delta);
    EXPECT_FLOAT_EQ(base.g, 0.0f) << "the common background has no strip: its alpha";
    BtlBg_SampleSpecular(7, 0, &base, &delta);
    EXPECT_FLOAT_EQ(delta.b, 0.0f);

    WriteGameFile("bg/yard/stage_specular.img", "broken");
    // The stage is loaded again because the strip is read only then. The load still succeeds, and
    // the earlier strip's 120 must not survive it.
    ASSERT_TRUE(BtlBg_LoadStage(3));
    BtlBg_SampleSpecular(0, 0, &base, &delta);
    EXPECT_FLOAT_EQ(base.r, 0.0f) << "a broken strip reads as none";
}

}  // namespace
