// The mode start and the single-play scenes: what each key text of the mode
// list starts, a play type out of range, the interlude's hand-over, the game-end scenes held while a
// credit entry is active, and the continue scene without its script.
#include "boot_test_support.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "boot/boot_services.h"
#include "boot/mode_start.h"
#include "boot/scene_continue.h"
#include "boot/scene_game_end.h"
#include "boot/scene_requests.h"
#include "boot/single_play_scenes.h"
#include "boot/voice_player.h"
#include "boot/wakeup_scene.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "scene/interlude.h"
#include "script/scene_vm.h"

namespace {

// Tests that start modes and scenes by calling them directly and then read the globals they leave
// behind, mainly g_SceneState, g_SceneEntered and g_BtlModeInfo. ModeStartTest works on that state
// alone, while the game-end and continue tests build on BootDeviceTest, because their scenes load
// resources. What the scenes would ask of the outside is answered by lambdas in a BootServices,
// and these read or write the plain globals that stand beside the tests. Services and scene state
// outlive a test, so they are put back at its end.
int32_t g_entryState = 0;

// Starts each test in the debug scene list with kEnteredNone. A test can then tell a scene that
// was entered again from one that was left alone, even when the scene number is the same.
class ModeStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneState_Reset();
        SceneStartWords_Reset();
        ModeStart_Reset();
        BtlFlowState_Reset();
        // The names must not be empty at the start, or a test could not see that a mode start
        // cleared them.
        for (BtlNamePlate& plate : g_BtlNamePlates) plate.text = "named";
        Scene_Change(kSceneDebugSceneList, kEnteredNone);
    }
    void TearDown() override {
        // The services are global, so a test's lambdas would go on answering in later tests if
        // they were not replaced here.
        Boot_SetServices(BootServices{});
        BtlFlowState_Reset();
        SceneState_Reset();
    }
};

TEST_F(ModeStartTest, EachKeyTextStartsItsModeOrScene) {
    // The scene and entered value expected after the start, then the play kind and sub mode.
    // ExitGame is the one row with an entered value other than kEnteredJust.
    const struct {
        const char* key;
        int32_t scene, entered, playKind, subMode;
    } cases[] = {
        {"CpuBattle", kSceneCharaSelect, kEnteredJust, kPlayKindSingle, kSubModeCpuBattle},
        {"NormalBattle", kSceneCharaSelect, kEnteredJust, kPlayKindSingle, kSubModeNormal},
        {"TimeAttack", kSceneCharaSelect, kEnteredJust, kPlayKindSingle, kSubModeTimeAttack},
        {"CsStory", kSceneStorySelect, kEnteredJust, kPlayKindSingle, kSubModeCsStory},
        {"VersusPcBattle", kSceneCharaSelect, kEnteredJust, kPlayKindVersusPlayers, kSubModeNormal},
        {"VersusCpuBattle", kSceneCharaSelect, kEnteredJust, kPlayKindVersusCpu, kSubModeNormal},
        {"Training", kSceneCharaSelect, kEnteredJust, kPlayKindTraining, kSubModeNormal},
        // The quick training goes by the title, which starts it.
        {"TrainingQuick", kSceneTitle, kEnteredJust, kPlayKindSingle, kSubModeNormal},
        {"Tutorial", kSceneTutorialStart, kEnteredJust, kPlayKindTutorial, kSubModeNormal},
        {"ExitGame", kSceneExit, 101, kPlayKindSingle, kSubModeNormal},
        // A text naming no mode enters the list again.
        {"NoSuchMode", kSceneDebugSceneList, kEnteredJust, kPlayKindSingle, kSubModeNormal},
        {"", kSceneDebugSceneList, kEnteredJust, kPlayKindSingle, kSubModeNormal},
    };
    for (const auto& c : cases) {
        // The fixture prepares the state once per test, so each row does it again. Otherwise the
        // ExitGame row, which expects kPlayKindSingle, would begin with the play kind that the
        // Tutorial row left.
        SetUp();
        MainMenu_StartByKey(c.key, 0);
        EXPECT_EQ((std::vector<int32_t>{g_SceneState.scene, g_SceneEntered, g_BtlModeInfo.playKind,
                                        g_BtlModeInfo.subMode}),
                  (std::vector<int32_t>{c.scene, c.entered, c.playKind, c.subMode}))
            << '"' << c.key << '"';
    }
}

// The last mode handed to the credit service, or -1 when none was. It is a global so that a lambda
// without captures can write it.
int32_t g_entryMode = -1;

TEST_F(ModeStartTest, TheInterludeHandsOverToTheVsScreenOnceMoreThanTwoAndAHalfSecondsPassed) {
    BootServices services;
    services.credit.setEntryMode = [](int32_t mode) { g_entryMode = mode; };
    Boot_SetServices(services);
    // Any value but 0 will do: the zeros expected after the hand-over then prove that both words
    // were written.
    g_SceneStartWords.vsScreen[0] = g_SceneStartWords.vsScreen[1] = 7;
    for (int32_t mode : {0, 1}) {
        // Cleared for each mode, so that the value left by mode 0 cannot pass for a call made in
        // mode 1.
        g_entryMode = -1;
        // A line the scene before left finished: the interlude's entry stops
        // the voice player, which is idle again.
        SeAsyncPlayer& voice = VoicePlayer_Get();
        // Started with nothing to play, the player is finished at once, which gives the state a
        // previous scene would leave.
        ASSERT_EQ(voice.Start(), 1);
        ASSERT_EQ(voice.GetState(), kSeAsyncFinished);
        SceneReq_Interlude(mode);
        SceneProc_Interlude();
        EXPECT_EQ(voice.GetState(), kSeAsyncIdle) << "the interlude's entry stops the voice player";
        // Counts calls of the scene function. The entry call above is the first, so the count
        // starts at 1.
        int32_t frames = 1;
        // The limit of 1000 ends the loop if the scene does not change; the frame count below then
        // fails instead of the test hanging.
        while (g_SceneState.scene == kSceneInterlude && frames < 1000) {
            SceneProc_Interlude();
            ++frames;
        }
        // 150 frames make 2.5 seconds exactly, which is not yet more.
        EXPECT_EQ(frames, 151) << "mode " << mode;
        EXPECT_EQ((std::vector<int32_t>{g_SceneState.scene, g_SceneEntered, g_SceneStartWords.vsScreen[0],
                                        g_SceneStartWords.vsScreen[1]}),
                  (std::vector<int32_t>{kSceneVsScreen, kEnteredJust, 0, 0}));
        // The interlude's own record survives the hand-over, so the frame count can be checked
        // against the scene's counter as well.
        EXPECT_EQ((std::vector<int32_t>{g_Interlude.mode, g_Interlude.counter, g_Interlude.waitFrames}),
                  (std::vector<int32_t>{mode, 151, 151}));
        // The entry mode is 1 whichever mode the interlude ran in.
        EXPECT_EQ(g_entryMode, 1);
    }
}

// Read by the service lambda at the time of the call, so one set of services serves all the rows.
bool g_inLobby = false;

// The hand-over needs three things together: the load finished, a return asked for, and no lobby
// held. The rows after the first each break one of them. In the first, lobbyReturn 3 becomes the
// pending start request 3 and the function returns true.
TEST_F(ModeStartTest, TheWakeUpHandsItsLobbyReturnToTheTitleOnceLoadedAndOutOfALobby) {
    BootServices services;
    services.data.storeHasLobby = [] { return g_inLobby; };
    Boot_SetServices(services);
    struct Case {
        int32_t finished;
        uint8_t lobbyReturn;
        bool inLobby;
        int32_t pending;  // the title's pending start request afterwards
    };
    const Case cases[] = {
        {1, 3, false, 3},  // loaded, asked for, no lobby: handed over
        {0, 3, false, 0},  // the loader still runs
        {1, 0, false, 0},  // nothing asked for
        {1, 3, true, 0},   // a lobby is held already
    };
    for (const Case& c : cases) {
        // The first row leaves 3 here, which would look like a hand-over in the rows that expect
        // none.
        g_SceneState.pendingStartRequest = 0;
        g_WakeupScene.finished = c.finished;
        g_WakeupScene.lobbyReturn = c.lobbyReturn;
        g_inLobby = c.inLobby;
        EXPECT_EQ(WakeupScene_HandLobbyReturn(), c.pending != 0);
        EXPECT_EQ(g_SceneState.pendingStartRequest, c.pending) << c.finished << c.lobbyReturn << c.inLobby;
    }
    // The fixture does not name g_WakeupScene in its set-up or tear-down, so the test puts back
    // the fields it changed.
    g_WakeupScene.finished = 0;
    g_WakeupScene.lobbyReturn = 0;
}

TEST_F(ModeStartTest, APlayTypeAboveSixChangesOnlyTheSideWordAndTheNames) {
    // These three values differ from the arguments passed below, so a field that the call wrongly
    // took over would show.
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    g_BtlModeInfo.subMode = kSubModeSurvival;
    g_BtlModeInfo.value = 5;
    const BtlModeInfo before = g_BtlModeInfo;
    // The first value past the last play type. The call still returns 1, so its result does not
    // tell a caller that the type was refused.
    EXPECT_EQ(SceneProc_StartMode(1, kPlayKindLast + 1, 9, kSubModeCsStory, 1, 3, 1), 1);
    EXPECT_EQ(g_BtlModeInfo.side, 1);
    for (const BtlNamePlate& plate : g_BtlNamePlates) EXPECT_EQ(plate.text, "") << "the names were cleared";
    EXPECT_EQ((std::vector<int32_t>{g_BtlModeInfo.playKind, g_BtlModeInfo.subMode, g_BtlModeInfo.value,
                                    g_BtlModeInfo.kind, g_BtlModeInfo.modeSet}),
              (std::vector<int32_t>{before.playKind, before.subMode, before.value, before.kind, before.modeSet}));
    // Still the fixture's start values: no scene was entered, not even the same one again.
    EXPECT_EQ(g_SceneState.scene, kSceneDebugSceneList);
    EXPECT_EQ(g_SceneEntered, kEnteredNone);
}

// The game-end scenes on an empty game folder (no scripts), with decide held
// so that each would end as soon as it has loaded.
class GameEndSceneTest : public BootDeviceTest {
protected:
    void SetUp() override {
        BootDeviceTest::SetUp();
        UsePack({});
        GlobalResources_Load();
        SceneStartWords_Reset();
        g_entryState = 0;
        BootServices services;
        // Only side 1 reports the state under test and the other side stays at 0, so an entry on
        // one side alone has to be enough to hold a scene.
        services.credit.entryState = [](int32_t side) { return side == 1 ? g_entryState : 0; };
        services.credit.inputPending = [] { return true; };
        Boot_SetServices(services);
    }
    void TearDown() override {
        Boot_SetServices(BootServices{});
        // Comes before the base's TearDown, which releases the global resources and closes the
        // device.
        SceneGameEnd_Reset();
        BootDeviceTest::TearDown();
    }
};

// Runs the current game-end scene until it changes the scene or enters it
// again (or 200 frames passed).
void RunScene() {
    const int32_t scene = g_SceneState.scene;
    // Any scene other than the first two is run as the unlock notice, so call this only while one
    // of the three game-end scenes is current.
    int32_t (*proc)() = scene == kSceneGameOver    ? SceneProc_GameOver
                        : scene == kSceneGameClear ? SceneProc_GameClear
                                                   : SceneProc_UnlockNotice;
    for (int frame = 0; frame < 200; ++frame) {
        proc();
        // The entered value is the only sign of a notice followed by another notice, as the scene
        // number stays the same. This relies on the scene function clearing the value on its first
        // call; otherwise the loop would return before the scene had run.
        if (g_SceneState.scene != scene || g_SceneEntered != 0) return;
        // The scene's loader runs on its own thread and needs real time, not just more calls.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST_F(GameEndSceneTest, AClearShowsOneNoticePerItemWonThenGoesToTheTitle) {
    const struct {
        const char* name;
        int32_t kind;
        std::vector<uint8_t> unlocked;
        std::vector<int32_t> scenes;  // the scenes passed through, then the entered value at the title
    } cases[] = {
        {"nothing won", kGameClearNormal, {0, 0, 0, 0}, {kSceneTitle, kEnteredTitleReturn}},
        {"one item", kGameClearNormal, {0, 0, 1, 0}, {kSceneUnlockNotice, kSceneTitle, kEnteredTitleReturn}},
        {"two items", kGameClearNormal, {1, 0, 0, 1},
         {kSceneUnlockNotice, kSceneUnlockNotice, kSceneTitle, kEnteredTitleReturn}},
        {"kind 1 skips the notices", kGameClearToTitle, {0, 0, 1, 0}, {kSceneTitle, kEnteredTitleReturn}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGameEnd_Reset();
        g_SceneStartWords.gameClearKind = c.kind;
        // Sets all the items, zeros included, so nothing won in an earlier row is carried over.
        for (int32_t i = 0; i < kUnlockItemCount; ++i) g_UnlockNotices.unlocked[i] = c.unlocked[size_t(i)];
        Scene_Change(kSceneGameClear);
        std::vector<int32_t> path;
        // Six steps are more than the longest path here needs and stop a scene that keeps entering
        // itself.
        for (int step = 0; step < 6 && g_SceneState.scene != kSceneTitle; ++step) {
            RunScene();
            // Records where each run led, so the clear scene itself is not in the path. With items
            // 0 and 3 won, the clear leads to a notice, that one to a second notice, and the
            // second to the title, which gives three entries.
            path.push_back(g_SceneState.scene);
        }
        path.push_back(g_SceneEntered);
        EXPECT_EQ(path, c.scenes);
    }
}

// Entry states 1 and 2 must both hold a scene. Decide counts as pressed throughout, so the entry
// is the only thing left that can keep it from ending.
TEST_F(GameEndSceneTest, ScenesEndOnlyWhileNoCreditEntryIsActive) {
    const struct {
        int32_t scene;
        int32_t (*proc)();
    } scenes[] = {
        {kSceneGameOver, SceneProc_GameOver},
        {kSceneGameClear, SceneProc_GameClear},
        {kSceneUnlockNotice, SceneProc_UnlockNotice},
    };
    for (const auto& s : scenes) {
        for (const int32_t entry : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "scene " << s.scene << ", entry state " << entry);
            g_entryState = entry;
            Scene_Change(s.scene);
            // The loader runs on its own thread: give it time to finish.
            for (int frame = 0; frame < 200 && g_SceneState.scene == s.scene; ++frame) {
                s.proc();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (entry == 0) EXPECT_NE(g_SceneState.scene, s.scene) << "the scene ended";
            else EXPECT_EQ(g_SceneState.scene, s.scene) << "the scene waits for the entry";
            SceneGameEnd_Reset();
        }
    }
}

// The character whose short name was last asked for, which stands for the voices being loaded; -1
// means nobody asked.
int32_t g_voicesAskedFor = -1;

// Entered directly, the continue scene loads the voices of character 0 along
// with its script; without the script it loads neither and calls nothing.
TEST_F(BootDeviceTest, TheContinueSceneWithoutItsScriptMakesNoScriptCalls) {
    // Without the script, countSeen is the -1 passed to SceneScript_CallInt as its default, and
    // voicesFor is the -1 that g_voicesAskedFor starts from.
    const struct {
        const char* name;
        bool withScript;
        int32_t loaded, countSeen, voicesFor;
    } cases[] = {
        {"script present", true, 1, 7, 0},
        {"script missing", false, 0, -1, -1},
    };
    BootServices services;
    services.battle.copyCharaShortName = [](int32_t chara, char* buffer, int32_t size) -> const char* {
        g_voicesAskedFor = chara;
        std::snprintf(buffer, size_t(size), "sample");
        return buffer;
    };
    Boot_SetServices(services);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> files;
        if (c.withScript)
            files[kContinueScript] =
                "SceneContinueFunc <- {\n"
                "    function SetCount(n) { ::seen <- n; }\n"
                "    function GetCount() { return ::seen; }\n"
                "};\n";
        UsePack(files);
        GlobalResources_Load();
        EXPECT_EQ(SceneContinue_Load(), c.loaded);
        // The script's SetCount keeps the number in a root slot and GetCount gives it back, so 7
        // shows that the call arrived. Without the script this call has to pass without effect.
        SceneContinue_ShowCount(7);
        {
            // Held only for this block, so the lock is free again before the scene runs below.
            SceneVmLock lock = SceneVm_Lock();
            EXPECT_EQ(SceneScript_CallInt(g_SceneContinue.script, kContinueTable, "GetCount", -1), c.countSeen);
        }
        // The scene itself runs on without the script.
        g_voicesAskedFor = -1;
        g_BtlModeInfo.side = 0;
        Scene_Change(kSceneContinue);
        for (int frame = 0; frame < 30; ++frame) SceneProc_Continue();
        EXPECT_EQ(g_SceneState.scene, kSceneContinue);
        EXPECT_EQ(g_voicesAskedFor, c.voicesFor);
        // The voice count exists exactly when the voices were asked for, which in turn depends on
        // the script being there.
        EXPECT_EQ(g_SceneContinue.voiceCount != nullptr, c.voicesFor == 0);
        // The scene lets go of its script and voices before the global resources are released, and
        // the next row starts without them.
        SceneContinue_Reset();
        GlobalResources_Release();
    }
    // BootDeviceTest does not reset the services, so the test does it itself.
    Boot_SetServices(BootServices{});
}

}  // namespace
