// The battle-data load of two chosen characters over a copy of the staged
// sample fighter: a whole load fills both fighters, the CPU side's
// controller, the finish list and the sound buffers; a missing or broken
// file of one character fails the load with a message that names it, and
// the release after it leaves nothing of either side behind. On the select
// screen such a failure shows the message and returns to the selection.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "battle/battle_shell_hooks.h"
#include "battle/records/chara_table.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/records/finish_list.h"
#include "chara/state/battle_side_record.h"
#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_data.h"
#include "chara/objects/object_pools.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/chara_select_scene.h"
#include "boot/scene_requests.h"
#include "charaselect/select_lite.h"
#include "charaselect/select_records.h"
#include "charaselect/select_services.h"
#include "chara/state/battle_flow_state.h"
#include "script/battle_script_vm.h"
#include "script/move_list.h"
#include "script/script_test_support.h"
#include "script/skill_command_list.h"
#include "script/status_stack.h"
#include "input/fake_pad_backend.h"
#include "select_pads.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "sprite/chara_data_set.h"

namespace fs = std::filesystem;

namespace {

// Two fighters with the same moves but separate files let one side break while the other stays
// whole. Tests call CharaSel_LoadBattleData directly, or drive the select screen or the light
// select frame by frame until their own load ends. The selection slots decide what is loaded, the
// results land in global pools and lists, and CharaSel_FinishBattleData then turns them into
// placed fighters and a finished cockpit. Since that state is global, a load is followed by a
// release before the next check, and the fixture tears down whatever is left.
constexpr const char* kTable = R"(
Chara_Table <- {
    Status = [
        { name_short = "sample", name_long = "Sample Fighter", name_str = "Sample" },
        { name_short = "copy", name_long = "Copy Fighter", name_str = "Copy" },
    ],
    SelectTable = [ [0, 1] ],
};
)";

// Binary mode keeps carriage returns and the image and palette bytes as they are, so a file can be
// copied or put back unchanged. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Character 0 is the sample and character 1 the copy, and each side starts on the character and
// colour of its own number. Many expectations below compare with `side` for that reason; a test
// that needs other choices changes the slots itself.
class BattleDataLoadTest : public ScriptHostTest {
protected:
    // The base CPU script is loaded last of the script steps because it runs in the VM, which must
    // exist and have its functions and constants by then. A fatal failure here makes gtest skip
    // the test body but still run TearDown.
    void SetUp() override {
        ScriptHostTest::SetUp();
        const fs::path staged = TALVORIN_STAGED_GAME;
        WriteGameFile("System/BtlCharaTbl.txt", kTable);
        WriteGameFile("data/_combase.txt", ReadText(staged / "data/_combase.txt"));
        // The sample fighter as itself, and as "copy" with its scripts'
        // tables renamed; its project keeps naming the sample's data files.
        for (const auto& entry : fs::directory_iterator(staged / "data/sample")) {
            const std::string file = entry.path().filename().string();
            const std::string bytes = ReadText(entry.path());
            WriteGameFile("data/sample/" + file, bytes);
            const bool script = entry.path().extension() == ".txt";
            // "sample_mv_0.txt" becomes "copy_mv_0.txt" and "sample.pal" becomes "copy.pal", but
            // the look-ahead leaves "sample.dat" and "sample.bmc" alone, since the project file
            // refers to them by those names. Only .txt contents are rewritten, for example
            // SAMPLE_MoveTable to COPY_MoveTable; a replacement in binary data could damage it.
            WriteGameFile("data/copy/" + std::regex_replace(file, std::regex("^sample(?=[_.](?!dat|bmc))"), "copy"),
                          script ? std::regex_replace(bytes, std::regex("SAMPLE_"), "COPY_") : bytes);
        }
        Battle_Start();
        BtlScriptVm_Create();
        BtlScriptVm_Register();
        BtlScriptVm_RegisterConsts();
        ASSERT_EQ(BtlCom_LoadBaseScript(), 1);
        CharaSel_ResetRecords();
        // The records are reset first, as a reset afterwards would undo these choices.
        for (int32_t side = 0; side < 2; ++side) {
            g_BtlSelectSlots[side].chara = side;
            g_BtlSelectSlots[side].color = side;
        }
        // A control of 1 makes side 1 the CPU; side 0 keeps 0 and is a player. Tests for two
        // people set this back to 0.
        g_BtlSelectSlots[1].control = 1;
    }

    // Screen resources and battle data go first, while the battle and the script VM they were
    // loaded under still exist. The VM is released only after the battle has stopped.
    void TearDown() override {
        CharaSel_ReleaseResources();
        CharaSel_ReleaseBattleData();
        Battle_Stop();
        BtlScriptVm_Release();
        BtlCharaTbl_Reset();
        SceneProc_UnregisterAll();
        ScriptHostTest::TearDown();
    }

    // Both sides are checked although only the copy is ever broken: side 0's sample can load
    // without trouble and must still be gone. The finish list and the status stack are shared by
    // the sides, so they are checked once.
    void ExpectNothingLoaded() {
        for (int32_t side = 0; side < 2; ++side) {
            const PLAYER_DATA& fighter = g_BtlPlayerPool[side];
            EXPECT_EQ(fighter.moveList, nullptr) << side;
            EXPECT_EQ(fighter.commandData, nullptr) << side;
            EXPECT_EQ(fighter.statusRecord, nullptr) << side;
            EXPECT_EQ(CBtlCom_Get(side)->loaded, 0) << side;
        }
        EXPECT_TRUE(g_BtlFinishList.entries.empty());
        EXPECT_EQ(g_BtlStatusStack.Depth(), 0u);
    }
};

// Follows a load through its two stages, CharaSel_LoadBattleData and then
// CharaSel_FinishBattleData, and checks what each has done. The cockpit shows the split best: the
// first stage makes it with loaded at 0, and the second fills the same object.
TEST_F(BattleDataLoadTest, BothSidesLoadWholeAndTheRecordsFollowTheSelection) {
    const CharaSelLoadResult result = CharaSel_LoadBattleData(1);
    ASSERT_TRUE(result.ok) << result.message;
    const char* tables[2] = {"SAMPLE_MoveTable", "COPY_MoveTable"};
    for (int32_t side = 0; side < 2; ++side) {
        const PLAYER_DATA& fighter = g_BtlPlayerPool[side];
        ASSERT_NE(fighter.moveList, nullptr);
        EXPECT_EQ(fighter.moveList->TableName(), tables[side]);
        EXPECT_GT(fighter.commandData->Count(), 0);
        ASSERT_NE(fighter.statusRecord, nullptr);
        // Both sides give 320 because the copy's status script is the sample's under another name.
        EXPECT_EQ(fighter.statusRecord->StartPosition, 320);
    }
    EXPECT_EQ(CBtlCom_Get(0)->loaded, 0) << "side 0 is a player";
    EXPECT_EQ(CBtlCom_Get(1)->loaded, 1);
    EXPECT_EQ(CBtlCom_Get(1)->file->scriptName, "_com_1");
    ASSERT_EQ(g_BtlFinishList.entries.size(), 4u);
    EXPECT_EQ(CBtlFinishList_Find(g_BtlFinishList, "throw", 1).noannounce, 1);
    EXPECT_EQ(g_BtlStatusStack.Depth(), 0u) << "the {player, 0} entries are popped again";

    CBattleCockpit* cockpit = BtlCockpit_Get();
    ASSERT_NE(cockpit, nullptr) << "the loader makes the cockpit";
    EXPECT_EQ(cockpit->kind, kCockpitNormal);
    EXPECT_EQ(cockpit->loaded, 0) << "its textures wait for the game thread";

    g_BtlModeInfo = BtlModeInfo{};
    // Set to the side that is not under player control, so that the VS screen's fighter can only
    // come from humanSide. The isHuman values below come from the slots' control instead: side 0
    // is human although humanSide is 1.
    g_BtlModeInfo.humanSide = 1;
    CharaSel_FinishBattleData();
    EXPECT_EQ(g_CharaSelWords.vsScreenChara, 1) << "the VS screen shows the local player's fighter";
    EXPECT_EQ(BtlCockpit_Get(), cockpit);
    EXPECT_EQ(cockpit->loaded, 1);
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(cockpit->portrait[size_t(side)]->colour, side);
        const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[side];
        EXPECT_EQ(record.chara, side);
        EXPECT_EQ(record.color, side);
        EXPECT_EQ(record.selChara, side);
        EXPECT_EQ(record.isHuman, side == 0 ? 1 : 0);
        PLAYER_DATA& fighter = g_BtlPlayerPool[side];
        EXPECT_EQ(fighter.inUse, 1) << "the fighter is placed in its side's slot";
        EXPECT_EQ(fighter.isCpu, side == 0 ? 0 : 1);
        EXPECT_EQ(fighter.charaNo, side);
        EXPECT_EQ(fighter.colorNo, side);
        EXPECT_GT(fighter.hp, 0);
        // A placed fighter starts with full life, whatever maximum its own status gives.
        EXPECT_EQ(fighter.hp, fighter.GetLifeMax());
        EXPECT_EQ(fighter.dataSet, CharaDataSetTable_Get(side));
        EXPECT_NE(fighter.statusRecord, nullptr) << "placing keeps the loaded battle data";
    }
    CharaSel_ReleaseBattleData();
    EXPECT_EQ(BtlCockpit_Get(), nullptr);
    // TearDown does not touch the mode info, so the test puts it back itself.
    g_BtlModeInfo = BtlModeInfo{};
}

// Each case damages one file of the copy, loads, compares the whole message and repairs the file,
// so no case sees the damage of another. The messages start with the table's name_str, "Copy",
// while the paths use name_short, "copy".
TEST_F(BattleDataLoadTest, AMissingOrBrokenFileOfOneCharacterFailsTheWholeLoadAndNamesIt) {
    struct Case {
        const char* file;
        const char* text;  // null removes the file (or halves it, with `halve`)
        const char* message;
        bool halve = false;
    };
    // A file of only blanks and line ends counts as empty. The endless loops come back because the
    // VM stops a script at its instruction limit. A finish or command list may be absent, as the
    // next test shows, but one that is there and broken fails the load.
    const Case cases[] = {
        {"copy_mv_0.txt", nullptr, "Copy: no ./data/copy/copy_mv script"},
        {"copy_mv_0.txt", "", "Copy: ./data/copy/copy_mv_0.txt is empty"},
        {"copy_mv_0.txt", "COPY_MoveTable <- { Mv_Neutral = { ",
         "Copy: ./data/copy/copy_mv_0.txt does not compile: ./data/copy/copy_mv_0.txt line 1: expected 'IDENTIFIER'"},
        {"copy_mv_0.txt", "throw \"no moves\";",
         "Copy: ./data/copy/copy_mv_0.txt did not run: ./data/copy/copy_mv_0.txt line 1: no moves in main()"},
        {"copy_mv_0.txt", "while (true) {}",
         "Copy: ./data/copy/copy_mv_0.txt did not run: ./data/copy/copy_mv_0.txt line 1: instruction limit exceeded "
         "in main()"},
        {"copy_mv_0.txt", "COPY_MoveTable <- {};", "Copy: ./data/copy/copy_mv_0.txt defines no moves in COPY_MoveTable"},
        {"copy_sc_0.txt", nullptr, "Copy: no ./data/copy/copy_sc script"},
        {"copy_sc_0.txt", " \r\n", "Copy: ./data/copy/copy_sc_0.txt is empty"},
        {"copy_sc_0.txt", "Battle_Status <- { StartPosition = ",
         "Copy: ./data/copy/copy_sc_0.txt does not compile: ./data/copy/copy_sc_0.txt line 1: expression expected"},
        {"copy_sc_0.txt", "Battle_Status <- { HpDivValue = [\"400\", 300] };",
         "Copy: ./data/copy/copy_sc_0.txt is no usable status script: HpDivValue[0] is not a number"},
        {"copy_sc_0.txt", "Battle_Status <- { HpDivValue = 7 };",
         "Copy: ./data/copy/copy_sc_0.txt is no usable status script: HpDivValue is not a list"},
        {"copy_sc_0.txt", "Battle_Status <- { AttackRate = \"100\" };",
         "Copy: ./data/copy/copy_sc_0.txt is no usable status script: AttackRate is not a number"},
        {"copy_sc_0.txt", "Battle_Status <- 3;",
         "Copy: ./data/copy/copy_sc_0.txt is no usable status script: Battle_Status is not a table"},
        {"copy_sc_0.txt", "for (;;) {}",
         "Copy: ./data/copy/copy_sc_0.txt is no usable status script: ./data/copy/copy_sc_0.txt line 1: instruction "
         "limit exceeded in main()"},
        {"copy_cmd_0.txt", "COPY_CommandTable <- [ {",
         "Copy: ./data/copy/copy_cmd_0.txt does not compile: ./data/copy/copy_cmd_0.txt line 1: expected 'IDENTIFIER'"},
        {"copy_com_0.txt", nullptr, "Copy: no CPU script ./data/copy/copy_com_0.txt"},
        {"copy_com_0.txt", "", "Copy: ./data/copy/copy_com_0.txt is empty"},
        {"copy_com_0.txt", "while (1) {}",
         "Copy: the CPU script ./data/copy/copy_com_0.txt did not run: ./data/copy/copy_com_0.txt line 1: instruction "
         "limit exceeded in main()"},
        {"copy_finish.txt", "FinishList_Table <- [",
         "Copy: ./data/copy/copy_finish.txt does not compile: ./data/copy/copy_finish.txt line 1: expression expected"},
        {"copy_finish.txt", "x <- 1;", "Copy: ./data/copy/copy_finish.txt defines no FinishList_Table"},
        {"copy_se_list.txt", "SeList <- [",
         "Copy: ./data/copy/copy_se_list.txt does not compile: ./data/copy/copy_se_list.txt line 1: expression expected"},
        {"copy.kdx6", nullptr, "Copy: ./data/copy/copy.kdx6 is missing or names no project"},
        {"copy.kdx6", "", "Copy: ./data/copy/copy.kdx6 is missing or names no project"},
        {"copy.kdx6", nullptr, "Copy: ./data/copy/copy.kdx6 names no cut image file", true},
        {"copy.kdx6", "[DataFile]\r\nFile=none.dat\r\n", "Copy: ./data/copy/copy.kdx6 is missing or names no project"},
        {"sample.dat", "", "Copy: ./data/copy/sample.dat is missing or broken"},
        {"sample.dat", nullptr, "Copy: ./data/copy/sample.dat is missing or broken", true},
        {"sample.bmc", "", "Copy: ./data/copy/sample.bmc is broken or holds no images"},
        {"sample.bmc", nullptr, "Copy: ./data/copy/sample.bmc is broken or holds no images", true},
        {"copy.pal", nullptr, "Copy: ./data/copy/copy.pal is missing or broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const fs::path path = root / "game/data/copy" / c.file;
        const std::string kept = ReadText(path);
        // `halve` is looked at first, because its cases also have a null text, which would
        // otherwise remove the file. Half a file tests a truncated one, which passes a check for
        // existence or emptiness.
        if (c.halve)
            WriteGameFile(std::string("data/copy/") + c.file, kept.substr(0, kept.size() / 2));
        else if (c.text)
            WriteGameFile(std::string("data/copy/") + c.file, c.text);
        else
            fs::remove(path);
        DiskPath_ForgetListings();

        // The load may write to stderr while it fails; the text is caught and thrown away, as only
        // the returned message counts here. gtest allows one capture at a time, so each start
        // needs its matching get.
        testing::internal::CaptureStderr();
        const CharaSelLoadResult result = CharaSel_LoadBattleData(1);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, c.message);
        // The release comes before the check because the test asks for a clean state after it, not
        // straight after the failed load. It must also cope with a load that stopped at any of the
        // files above.
        CharaSel_ReleaseBattleData();
        ExpectNothingLoaded();

        WriteGameFile(std::string("data/copy/") + c.file, kept);
    }
    // With every file restored the same load must work, which shows that the failures left nothing
    // behind that blocks a later one.
    const CharaSelLoadResult again = CharaSel_LoadBattleData(1);
    EXPECT_TRUE(again.ok) << again.message;
}

// The files a character may leave out: each that is absent (or empty) is
// named once in the log and the character still loads.
TEST_F(BattleDataLoadTest, AnOptionalFileThatIsAbsentIsNamedOnceAndTheCharacterLoads) {
    struct Case {
        const char* file;
        const char* text;  // null removes the file
        const char* logged;
    };
    // The log uses the short name "copy", not the "Copy" of the failure messages. Each text ends
    // with its line break, so nothing may follow it on the line.
    const Case cases[] = {
        {"copy_cmd_0.txt", nullptr, "talvorin: copy has no ./data/copy/copy_cmd script; it goes without\n"},
        {"copy_cmd_0.txt", "", "talvorin: ./data/copy/copy_cmd_0.txt is empty; copy goes without it\n"},
        {"copy_finish.txt", nullptr, "talvorin: ./data/copy/copy_finish.txt is absent; copy has no named finishes\n"},
        {"copy_se_list.txt", "\n", "talvorin: ./data/copy/copy_se_list.txt is empty; copy plays no sound effects\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = root / "game/data/copy" / c.file;
        const std::string kept = ReadText(path);
        if (c.text)
            WriteGameFile(std::string("data/copy/") + c.file, c.text);
        else
            fs::remove(path);
        DiskPath_ForgetListings();
        testing::internal::CaptureStderr();
        const CharaSelLoadResult result = CharaSel_LoadBattleData(1);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(result.ok) << result.message;
        const size_t first = logged.find(c.logged);
        EXPECT_NE(first, std::string::npos) << logged;
        // The search goes on one character after the first hit, so a second hit means the file was
        // named twice. If the first search found nothing, npos + 1 wraps to 0 and this one simply
        // searches the whole text again.
        EXPECT_EQ(logged.find(c.logged, first + 1), std::string::npos) << logged;
        CharaSel_ReleaseBattleData();
        WriteGameFile(std::string("data/copy/") + c.file, kept);
    }
}

// A global because the hook below captures nothing. Each case clears it before loading, so the
// comparison sees only that case's calls.
std::vector<std::pair<int32_t, int32_t>> g_dummyLoads;

// With humanSide 0 the dummy is side 1 with character 1; with humanSide 1 it is side 0 with
// character 0. kPlayKindSingle appears with two sub-modes, and only the arcade training one asks
// for the dummy, so the play kind alone does not decide it.
TEST_F(BattleDataLoadTest, TrainingLoadsTheDummyCommandsForTheSideThePlayerDoesNotPlay) {
    CharaSelServices services;
    services.loadTrainingDummyCommands = [](int32_t side, int32_t chara) { g_dummyLoads.emplace_back(side, chara); };
    CharaSel_SetServices(services);
    struct Case {
        int32_t playKind, subMode, humanSide;
        std::vector<std::pair<int32_t, int32_t>> loads;  // side, character
    };
    const Case cases[] = {
        {kPlayKindTraining, kSubModeNormal, 0, {{1, 1}}},
        {kPlayKindSingle, kSubModeArcadeTraining, 1, {{0, 0}}},
        {kPlayKindSkillTraining, kSubModeNormal, 0, {{1, 1}}},
        {kPlayKindVersusCpu, kSubModeNormal, 0, {}},
        {kPlayKindSingle, kSubModeNormal, 0, {}},
    };
    for (const Case& c : cases) {
        // Joins both values into one number, since the play kind alone would not tell the two
        // kPlayKindSingle cases apart.
        SCOPED_TRACE(c.playKind * 10 + c.subMode);
        g_BtlModeInfo = BtlModeInfo{};
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.humanSide = c.humanSide;
        g_dummyLoads.clear();
        testing::internal::CaptureStderr();
        const CharaSelLoadResult result = CharaSel_LoadBattleData(c.playKind);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(g_dummyLoads, c.loads);
        CharaSel_ReleaseBattleData();
    }
    g_BtlModeInfo = BtlModeInfo{};
    // The services are global too; the empty set takes the hook away from later tests.
    CharaSel_SetServices({});
}

// Runs frames of the screen until it leaves the loading phase.
void RunUntilLoaded(CCharaSelectScene& scene) {
    for (int i = 0; i < 5000 && scene.phase == kCharaSelPhaseLoading; ++i) {
        scene.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs the screen from a failed load through its dialog to a second choice that succeeds. The
// copy's script stays broken throughout, so the second load can only work because neither side
// uses the copy any more.
TEST_F(BattleDataLoadTest, TheScreenShowsAFailedLoadAndGoesBackToTheSelection) {
    WriteGameFile("data/copy/copy_mv_0.txt", "COPY_MoveTable <- { Mv_Neutral = { ");
    g_BtlModeInfo = BtlModeInfo{};
    g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
    g_BtlSelectSlots[1].control = 0;
    SceneState_Reset();
    g_SceneState.scene = kSceneCharaSelect;
    ScriptedMenuPads pads;
    CCharaSelectScene& scene = CharaSelect_Scene();
    scene.Start(kCharaSelEnteredRepeat);
    ASSERT_EQ(scene.phase, kCharaSelPhaseChoosing);
    // Both sides are already decided on a repeated entry, so one frame is enough to start the
    // load.
    scene.Update();
    ASSERT_EQ(scene.phase, kCharaSelPhaseLoading) << "entered to repeat the last choice, both sides decided";
    testing::internal::CaptureStderr();
    RunUntilLoaded(scene);
    testing::internal::GetCapturedStderr();

    ASSERT_EQ(scene.phase, kCharaSelPhaseError);
    EXPECT_EQ(scene.message, "Copy: ./data/copy/copy_mv_0.txt does not compile: ./data/copy/copy_mv_0.txt line 1: expected 'IDENTIFIER'");
    EXPECT_EQ(scene.dialog.visible, 1);
    EXPECT_EQ(scene.dialog.lines,
              (std::vector<std::string>{"The battle cannot start.", "Copy: ./data/copy/copy_mv_0.txt does not compile: ./data/copy/copy_mv_0.txt line 1: expected 'IDENTIFIER'"}));
    // This global points into the scene's own dialog while it is open, and has to be null again
    // once the dialog closes, as checked below.
    EXPECT_EQ(g_CharaSelWords.openDialog, &scene.dialog);
    EXPECT_EQ(g_SceneState.scene, kSceneCharaSelect);
    // The test has called no release here, so the screen itself must have dropped what side 0 had
    // loaded.
    ExpectNothingLoaded();

    // Decide is pressed for up to 30 frames because the dialog need not take the first press. The
    // loop stops in the frame that closes it, so no further press reaches the selection and picks
    // a fighter.
    for (int i = 0; i < 30 && scene.phase == kCharaSelPhaseError; ++i) {
        pads.Press(0, 0, pads.Decide());
        scene.Update();
    }
    pads.Clear();
    ASSERT_EQ(scene.phase, kCharaSelPhaseChoosing);
    EXPECT_EQ(g_CharaSelWords.openDialog, nullptr);
    EXPECT_EQ(g_CharaSelSides[0].state, kSideChoosing);
    EXPECT_EQ(g_CharaSelSides[1].state, kSideChoosing);
    EXPECT_EQ(g_CharaSelSides[1].chara, 1) << "the side's cursor stays on its character";

    // Side 1 takes the sample fighter instead and the load goes through.
    const struct {
        int32_t pad;
        uint8_t dir;
        bool decide;
    } steps[] = {{0, 0, true}, {0, 0, true}, {1, 4, false}, {1, 0, true}, {1, 0, true}};
    // Each side needs two decides, one for the fighter and one for the colour. Side 1 first moves
    // with direction 4 from character 1 to character 0, its neighbour in the one row of
    // SelectTable, so both sides end on the sample.
    for (const auto& step : steps) {
        pads.Press(step.pad, step.dir, step.decide ? pads.Decide() : 0);
        scene.Update();
    }
    pads.Clear();
    ASSERT_EQ(scene.phase, kCharaSelPhaseLoading);
    RunUntilLoaded(scene);
    ASSERT_EQ(scene.phase, kCharaSelPhaseDone) << scene.message;
    EXPECT_EQ(g_SceneState.scene, kSceneBattle);
    EXPECT_EQ(g_BtlPlayerRecords[1].chara, 0);
    EXPECT_EQ(g_BtlPlayerRecords[1].color, 1) << "the second sample fighter gets the other colour";
}

// One frame of the game with `key` held: the devices, the pads, the screen.
void KeyFrame(CCharaSelectScene& scene, uint8_t key) {
    uint8_t state[kVirtualKeyCount] = {};
    if (key) state[key] = 0x80;
    KeyboardPoll_Store(1, state);
    InputFrame_PollDevices(true);
    InputFrame_PadUpdate(true);
    scene.Update();
}

TEST_F(BattleDataLoadTest, TheKeyboardPlaysItsSideAndClosesTheDialog) {
    WriteGameFile("data/copy/copy_mv_0.txt", "COPY_MoveTable <- { Mv_Neutral = { ");
    FakePadBackend backend;
    StartPadInput(backend);
    g_PadKeyboardSlots[0] = 1;
    g_BtlModeInfo = BtlModeInfo{};
    g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
    g_BtlSelectSlots[1].control = 0;  // both sides people: no random redraw after the failure
    SceneState_Reset();
    g_SceneState.scene = kSceneCharaSelect;
    CCharaSelectScene& scene = CharaSelect_Scene();
    scene.Start(kCharaSelEnteredRepeat);
    testing::internal::CaptureStderr();
    // Waits for the error phase rather than for the end of loading: right after Start the screen
    // is still choosing, and RunUntilLoaded would return at once.
    for (int i = 0; i < 5000 && scene.phase != kCharaSelPhaseError; ++i) {
        KeyFrame(scene, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(scene.phase, kCharaSelPhaseError);

    // Even frames release the key and odd ones hold K, so each K counts as a new press instead of
    // one long hold.
    for (int i = 0; i < 30 && scene.phase == kCharaSelPhaseError; ++i) KeyFrame(scene, i % 2 ? 'K' : 0);
    ASSERT_EQ(scene.phase, kCharaSelPhaseChoosing);
    const CharaSelSideRecord& side = g_CharaSelSides[0];
    ASSERT_EQ(side.state, kSideChoosing);
    // The dialog was closed with K held. An empty frame comes between, so that the next K is a
    // fresh press; the empty frames further down separate the other keys in the same way.
    KeyFrame(scene, 0);
    KeyFrame(scene, 'K');
    EXPECT_EQ(side.state, kSideColouring) << "decide picks the fighter under the cursor";
    const int32_t colour = side.color;
    KeyFrame(scene, 0);
    KeyFrame(scene, 'D');
    EXPECT_NE(side.color, colour) << "right turns to the next colour";
    KeyFrame(scene, 0);
    KeyFrame(scene, 'J');
    EXPECT_EQ(side.state, kSideChoosing) << "cancel steps back";
    // Input is released while the local backend still exists.
    Input_Release();
}

// The light select loads the requested fighter against a CPU opponent and
// goes on by the request's kind; a failed load goes back to the menu. A
// lesson (kind 4) loads nothing here: the VS screen builds its battle, told
// so by its start words (1, 0).
TEST_F(BattleDataLoadTest, TheLightSelectLoadsTheRequestAndGoesOnByItsKind) {
    struct Case {
        int32_t playKind;
        bool broken;
        int32_t scene;
        bool loads;
    };
    // The order matters: the broken script is not repaired, so the good load has to come before
    // it, and the versus case can follow because it loads nothing. The broken case also starts
    // with the first case's battle data still loaded and must end without it.
    const Case cases[] = {{0, false, kSceneArcadeMenu, true},
                          {0, true, kSceneSingleMenu, true},
                          {kLiteKindVersus, false, kSceneVsScreen, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        if (c.broken) WriteGameFile("data/copy/copy_sc_0.txt", "Battle_Status <- {");
        g_CharaSelectLite.Reset();
        g_CharaSelectLite.side = 1;
        // Character 1 in colour 1, with 2 as its option, for the requested side. Side 0 gets the
        // same character but keeps colour 0. This also reverses the fixture's roles: side 1 is now
        // the person and side 0 the CPU.
        g_CharaSelectLite.entries[1] = {1, 1, 0, 2};
        g_CharaSelectLite.entries[0].chara = 1;
        g_CharaSelectLite.playKind = c.playKind;
        SceneState_Reset();
        SceneStartWords_Reset();
        Scene_Change(kSceneArcadeLoading);
        g_SceneState.scene = kSceneArcadeLoading;
        testing::internal::CaptureStderr();
        // One step runs before the loop looks at `done`, because the case before ended with that
        // flag at 1.
        ArcadeLoading_Step();
        for (int i = 0; i < 5000 && !g_ArcadeLoading.done; ++i) {
            ArcadeLoading_Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(g_ArcadeLoading.done, 1);
        EXPECT_EQ(g_SceneState.scene, c.scene);
        EXPECT_EQ(g_SceneStartWords.vsScreen[0], c.loads ? 0 : 1);
        EXPECT_EQ(g_SceneStartWords.vsScreen[1], 0);
        // The player records are not compared in these cases, as they can still hold what the
        // first case wrote.
        if (c.broken || !c.loads) {
            ExpectNothingLoaded();
            continue;
        }
        EXPECT_EQ(g_BtlPlayerRecords[1].chara, 1);
        EXPECT_EQ(g_BtlPlayerRecords[1].color, 1);
        EXPECT_EQ(g_BtlPlayerRecords[1].charaOption, 2);
        EXPECT_EQ(g_BtlPlayerRecords[1].isHuman, 1);
        EXPECT_EQ(g_BtlPlayerRecords[0].chara, 1) << "the CPU takes the fighter asked for it";
        EXPECT_EQ(g_BtlPlayerRecords[0].color, 0);
        EXPECT_EQ(g_BtlPlayerRecords[0].isHuman, 0);
        EXPECT_EQ(CBtlCom_Get(0)->loaded, 1);
    }
    // The results: 4 the VS screen, 0 to 6 otherwise the arcade menu, any
    // other stays.
    const struct {
        int32_t result;
        int32_t scene;
    } results[] = {{4, kSceneVsScreen}, {0, kSceneArcadeMenu}, {3, kSceneArcadeMenu}, {6, kSceneArcadeMenu},
                   {7, kSceneArcadeLoading}, {-1, kSceneArcadeLoading}};
    for (const auto& r : results) {
        // Set back for each result, so that "stays" can be told from a change made by the result
        // before. The values 0, 3 and 6 cover the ends and middle of the menu range, and 7 and -1
        // lie just outside it.
        g_SceneState.scene = kSceneArcadeLoading;
        ArcadeLoading_Leave(r.result);
        EXPECT_EQ(g_SceneState.scene, r.scene) << r.result;
    }
}

}  // namespace
