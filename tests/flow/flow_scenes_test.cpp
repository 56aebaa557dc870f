// The flow scenes over the staged sample game in a headless window. The
// battle (scene 1) is a stand-in that decides the match on its first frame
// and leaves through the battle's own exit, so the scenes around it run as
// in the game: character select, the VS screen with its loader, the battle,
// the winner demo and its post-match menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "battle/hud/cockpit.h"
#include "battle/messages/msg_flow.h"
#include "battle/loop/round_state.h"
#include "battle/records/game_settings.h"
#include "battle/records/win_marks.h"
#include "chara/cpu/cpu_com.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/chara_select_scene.h"
#include "charaselect/select_pads.h"
#include "charaselect/select_records.h"
#include "boot/global_resources.h"
#include "boot/mode_start.h"
#include "flow/app_credit.h"
#include "flow/credit_frame.h"
#include "flow/flow_shell_hooks.h"
#include "flow/vs_load_thread.h"
#include "flow/vs_screen.h"
#include "flow/flow_replay_services.h"
#include "flow/win_demo.h"
#include "flow/win_message_texture.h"
#include "gfx/draw_list.h"
#include "gfx/screenshot.h"
#include "scene/now_loading.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"
#include "support/temp_folder.h"
#include "talk/talk_engine.h"
#include "talk/talk_entry.h"
#include "talk/talk_services.h"

namespace {

// What the stand-in battle saw when it was entered.
struct BattleVisit {
    bool cockpitLoaded = false;
    bool fightersLoaded = false;
    bool fightersPlacedWithFullLife = false;
    // The win marks start the match empty, needing the rounds the game
    // settings ask for.
    bool winMarksFresh = false;
    // Per side: played by a person (not the CPU), and with a CPU controller.
    bool human[2] = {};
    bool cpuController[2] = {};
};
std::vector<BattleVisit> g_visits;
int32_t g_stubWinner = 1;

// Scene 1: the match is decided at once and the battle's exit takes the game
// on, as a KO ends a versus battle.
int32_t StandInBattle() {
    if (g_SceneEntered) {
        g_SceneEntered = kEnteredNone;
        const CBattleCockpit* cockpit = BtlCockpit_Get();
        BattleVisit visit;
        visit.cockpitLoaded = cockpit && cockpit->loaded != 0;
        visit.fightersLoaded = g_BtlPlayerPool[0].moveList != nullptr && g_BtlPlayerPool[1].moveList != nullptr;
        visit.fightersPlacedWithFullLife = true;
        for (PLAYER_DATA& fighter : {std::ref(g_BtlPlayerPool[0]), std::ref(g_BtlPlayerPool[1])}) {
            visit.fightersPlacedWithFullLife &= fighter.inUse != 0 && fighter.hp == fighter.hpMax && fighter.hp > 0;
            fighter.hp = 1;  // the fight leaves its marks
        }
        visit.winMarksFresh = g_BtlWinMarks.historyCount == 0 && g_BtlWinMarks.sides[0].rounds == g_GameSetting.vsRounds &&
                              g_BtlWinMarks.sides[1].rounds == g_GameSetting.vsRounds;
        for (int32_t side = 0; side < 2; ++side) {
            visit.human[side] = g_BtlPlayerPool[side].isCpu == 0;
            const CBtlCom* com = CBtlCom_Get(side);
            visit.cpuController[side] = com && com->loaded != 0;
        }
        g_visits.push_back(visit);
        g_BtlWinMarks.historyCount = 1;
    }
    g_BtlRoundState.winner = g_stubWinner;
    g_BtlRoundState.wins[g_stubWinner] = 1;
    g_BtlRoundState.endKind = kRoundKo;
    BtlExit_Step(1);
    return 1;
}

int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

class FlowScenes : public GlPictureTest<kScreenWidth, kScreenHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        taken = KeptScreenshots_Start(TALVORIN_SCREENSHOT_DIR);
        SceneProc_Reset();
        StagedScreens_Start();
        SceneProc_Register(kSceneCharaSelect, CharaSelect_Step);
        Flow_Start();
        SceneProc_Register(kSceneBattle, StandInBattle);
        CharaSel_ResetRecords();
        SceneState_Reset();
        g_BtlModeInfo = BtlModeInfo{};
        g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
        g_BtlRoundState = BtlRoundState{};
        g_visits.clear();
        g_stubWinner = 1;
        GameSettings_Reset();
    }
    void TearDown() override {
        VsScreen_Release();
        SceneWinDemo_Release();
        BtlComboPattern_Release();
        BtlCockpit_Delete();
        CharaSel_ReleaseResources();
        CharaSel_ReleaseBattleData();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }

    // One game frame: the scene, with what it queued dropped unseen (Shoot
    // shows a frame). While a loader thread runs, the frame gives it a
    // moment.
    void Frame() {
        SceneProc_Dispatch(1);
        DrawList_Reset(nullptr);
        if (SceneResourceThread_Current()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Frames until the scene is `scene` (at most `limit`); true when it is.
    bool RunUntilScene(int32_t scene, int32_t limit = 3000) {
        for (int32_t i = 0; i < limit && g_SceneState.scene != scene; ++i) Frame();
        return g_SceneState.scene == scene;
    }

    // Both sides' battle data as character select leaves it, side 0 played
    // by a person.
    void LoadBattleDataForHumanSide0() {
        for (int32_t side = 0; side < 2; ++side) {
            g_BtlSelectSlots[side].chara = side;
            g_BtlSelectSlots[side].color = side;
            g_BtlSelectSlots[side].control = side;
        }
        g_BtlModeInfo.playKind = kPlayKindVersusCpu;
        const CharaSelLoadResult result = CharaSel_LoadBattleData(g_BtlModeInfo.playKind);
        ASSERT_TRUE(result.ok) << result.message;
        CharaSel_FinishBattleData();
        ASSERT_EQ(g_BtlPlayerRecords[0].isHuman, 1);
    }

    // Saves the frame the scene draws now as a screenshot.
    void Shoot(void (*draw)()) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        draw();
        ASSERT_EQ(DrawList_Flush(nullptr), 1);
        Screenshot_Request();
        EXPECT_EQ(Screenshot_Save(nullptr), 1);
        DrawList_Reset(nullptr);
    }

    std::filesystem::path taken;  // where this test's screenshots go
    ScriptedMenuPads pads;
};

TEST_F(FlowScenes, CpuAgainstCpuGoesFromSelectThroughTheVsScreenAndBattleToTheWinnerDemoAndBackToSelect) {
    for (BtlSelectSlot& slot : g_BtlSelectSlots) slot.control = 1;
    g_GameSetting.vsRounds = 1;
    g_BtlWinMarks.historyCount = 3;  // left over from the match before
    Scene_Change(kSceneCharaSelect);
    std::vector<int32_t> scenes{kSceneCharaSelect};
    bool releasedOnLeaving = false;
    for (int32_t i = 0; i < 6000 && scenes.size() < 6; ++i) {
        Frame();
        if (g_SceneState.scene == scenes.back()) continue;
        if (scenes.back() == kSceneWinDemo)
            releasedOnLeaving = g_BtlPlayerPool[0].moveList == nullptr && BtlCockpit_Get() == nullptr;
        scenes.push_back(g_SceneState.scene);
    }
    EXPECT_EQ(scenes, (std::vector<int32_t>{kSceneCharaSelect, kSceneVsScreen, kSceneBattle, kSceneWinDemo,
                                            kSceneCharaSelect, kSceneVsScreen}));
    ASSERT_FALSE(g_visits.empty());
    EXPECT_TRUE(g_visits[0].cockpitLoaded) << "the VS loader made the cockpit";
    EXPECT_TRUE(g_visits[0].fightersLoaded);
    EXPECT_TRUE(g_visits[0].fightersPlacedWithFullLife);
    EXPECT_TRUE(g_visits[0].winMarksFresh);
    EXPECT_EQ(WinDemo_Scene().winner, 1);
    EXPECT_EQ(PostMatchChoiceKind, kPostMatchCharaSelect) << "a CPU-only menu chooses by itself";
    EXPECT_TRUE(releasedOnLeaving) << "the battle data goes with the way back to character select";
}

// Versus CPU as the main menu starts it: player 1 chooses on the select
// screen with pad 0 and then plays side 0 from it; the CPU plays side 1.
TEST_F(FlowScenes, InVersusCpuSide0IsThePlayersAndSide1TheCpus) {
    SceneProc_StartMode(0, kPlayKindVersusCpu, -1, kSubModeCpuBattle, 1, -1, 0);
    ASSERT_EQ(g_SceneState.scene, kSceneCharaSelect);
    Frame();
    for (int32_t press = 0; press < 3; ++press) {  // the fighter, its colour, then the stage
        pads.Press(0, 0, pads.Decide());
        Frame();
    }
    pads.Clear();
    ASSERT_TRUE(RunUntilScene(kSceneWinDemo));
    ASSERT_EQ(g_visits.size(), 1u);
    EXPECT_TRUE(g_visits[0].human[0]);
    EXPECT_FALSE(g_visits[0].cpuController[0]);
    EXPECT_FALSE(g_visits[0].human[1]);
    EXPECT_TRUE(g_visits[0].cpuController[1]);
    EXPECT_EQ(g_BtlPlayerRecords[0].isHuman, 1);
    EXPECT_EQ(g_BtlPlayerRecords[1].isHuman, 0);
}

// The way from the main menu's CPU-against-CPU start into the battle, frame
// by frame as the shell runs it (the scene, then the list drawn over a blue
// clear): character select gives both sides to the CPU, and the frame that
// enters the battle is the now-loading screen, black all over, as the
// battle sets its round up behind it.
TEST_F(FlowScenes, CpuAgainstCpuFromTheMenuHandsOverToTheBattleOnTheNowLoadingScreen) {
    MainMenu_StartByKey("VersusCvC_Auto", 0);
    ASSERT_EQ(g_SceneState.scene, kSceneCharaSelect);
    int32_t handOvers = 0;
    for (int32_t i = 0; i < 3000 && g_SceneState.scene != kSceneWinDemo; ++i) {
        const int32_t scene = g_SceneState.scene;
        SceneProc_Dispatch(1);
        const bool enteringBattle = scene == kSceneVsScreen && g_SceneState.scene == kSceneBattle;
        if (enteringBattle) {
            ++handOvers;
            const DrawNode* cover = DrawList_Default()->layers[kNowLoadingLayer].next;
            EXPECT_TRUE(cover && cover->kind == kDrawCmdQuad) << "the now-loading screen's cover is queued";
        }
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF0000FFu);
        ASSERT_EQ(DrawList_Flush(nullptr), 1);
        DrawList_Reset(nullptr);
        if (enteringBattle) {
            const ImagePixels screen = Picture();
            EXPECT_TRUE(std::all_of(screen.argb.begin(), screen.argb.end(),
                                    [](uint32_t p) { return (p & 0xFFFFFFu) == 0; }))
                << "the hand-over frame is black all over";
        }
        if (SceneResourceThread_Current()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    g_CpuVersusCpuAuto = CpuVersusCpuAuto{};
    EXPECT_EQ(g_SceneState.scene, kSceneWinDemo);
    EXPECT_EQ(handOvers, 1);
    ASSERT_EQ(g_visits.size(), 1u);
    EXPECT_FALSE(g_visits[0].human[0]);
    EXPECT_FALSE(g_visits[0].human[1]);
    EXPECT_TRUE(g_visits[0].cpuController[0]);
    EXPECT_TRUE(g_visits[0].cpuController[1]);
}

TEST_F(FlowScenes, SinglePlayTalksBeforeTheFightOnTheVsScreenAndAModeWithoutTalksGoesOnAtOnce) {
    struct Case {
        const char* what;
        int32_t subMode;
        bool toldByTheWinnerDemo;
        bool talks;
    };
    const Case cases[] = {{"arcade", kSubModeNormal, false, true},
                          {"time attack has no talks", kSubModeTimeAttack, false, false},
                          {"the winner demo told it before the fight again", kSubModeNormal, true, false}};
    g_TalkMessageOptions.unattended = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBattleDataForHumanSide0();
        g_BtlModeInfo.playKind = kPlayKindSingle;
        g_BtlModeInfo.subMode = c.subMode;
        if (c.toldByTheWinnerDemo) Talk_MarkVsReachedFromTalk();
        Scene_Change(kSceneVsScreen);
        int32_t talkFrames = 0;
        for (int32_t i = 0; i < 3000 && g_SceneState.scene != kSceneBattle; ++i) {
            // The player presses on through every page of the talk.
            const bool talking = VsScreen_Scene().phase == kVsPhaseTalk;
            pads.Press(0, 0, talking ? pads.Decide() : 0);
            Frame();
            if (talking) ++talkFrames;
        }
        pads.Clear();
        EXPECT_EQ(g_SceneState.scene, kSceneBattle);
        EXPECT_EQ(talkFrames > 0, c.talks) << talkFrames << " frames of talk";
        EXPECT_EQ(Talk_Engine(), nullptr) << "the talk is released before the battle";
    }
    g_TalkMessageOptions = TalkMessageOptions{};
}

TEST_F(FlowScenes, SinglePlayWinnerDemoPlaysTheTalkAfterAWinAndBeforeTheFightAgainAfterALoss) {
    struct Case {
        const char* what;
        int32_t winner;
        int32_t stageIndex;
        const char* script;
    };
    const Case cases[] = {{"a win: the talk after the fight", 0, 0, "_60_01.txt"},
                          {"a loss in the first fight: the course's start talk", 1, 0, "_00.txt"},
                          {"a loss later: the talk before that fight", 1, 1, "_40_02.txt"}};
    g_TalkMessageOptions.unattended = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadBattleDataForHumanSide0();
        g_BtlModeInfo.playKind = kPlayKindSingle;
        g_BtlModeInfo.subMode = kSubModeNormal;
        g_BtlRoundState.winner = c.winner;
        g_BtlPlayerRecords[0].stageIndex = c.stageIndex;
        Scene_Change(kSceneWinDemo);
        for (int32_t i = 0; i < 3 && WinDemo_Scene().phase == kWinDemoIdle; ++i) Frame();
        ASSERT_EQ(WinDemo_Scene().phase, kWinDemoTalk);
        ASSERT_NE(Talk_Engine(), nullptr);
        EXPECT_NE(std::string(Talk_Engine()->scriptPath).find(c.script), std::string::npos)
            << Talk_Engine()->scriptPath;
        int32_t talkFrames = 0;
        for (; talkFrames < 3000 && WinDemo_Scene().phase == kWinDemoTalk; ++talkFrames) {
            pads.Press(0, 0, pads.Decide());
            Frame();
        }
        pads.Clear();
        EXPECT_EQ(WinDemo_Scene().phase, kWinDemoShowing) << talkFrames << " frames of talk";
        EXPECT_EQ(Talk_Engine(), nullptr) << "the talk is released before the result";
        // Only the talk before the fight fought again spares the VS screen
        // its own copy.
        EXPECT_EQ(Talk_TakeVsReachedFromTalk(), c.stageIndex > 0 && c.winner == 1);
        SceneWinDemo_Release();
        CharaSel_ReleaseResources();
        CharaSel_ReleaseBattleData();
    }
    g_BtlPlayerRecords[0].stageIndex = 0;
    g_TalkMessageOptions = TalkMessageOptions{};
}

TEST_F(FlowScenes, PostMatchMenuTakesTheHumanSidesChoice) {
    struct Case {
        const char* name;
        std::vector<uint8_t> dirs;  // entered one a frame before decide
        int32_t scene;
        int32_t choice;
        bool dataKept;
    } cases[] = {
        {"decide at once: rematch", {}, kSceneVsScreen, kPostMatchRematch, true},
        {"down, decide: character select", {2}, kSceneCharaSelect, kPostMatchCharaSelect, false},
        {"down twice: the main menu, through the title", {2, 2}, kSceneTitle, kPostMatchMainMenu, false},
        {"up wraps to the main menu", {8}, kSceneTitle, kPostMatchMainMenu, false},
        {"up twice: character select", {8, 8}, kSceneCharaSelect, kPostMatchCharaSelect, false},
        {"down three times wraps back to rematch", {2, 2, 2}, kSceneVsScreen, kPostMatchRematch, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBattleDataForHumanSide0();
        g_BtlRoundState.winner = 0;
        Scene_Change(kSceneWinDemo);
        for (int32_t i = 0; i <= kWinDemoAutoChoiceFrames; ++i) Frame();
        ASSERT_EQ(g_SceneState.scene, kSceneWinDemo) << "with a person present the menu waits";
        ASSERT_EQ(WinDemo_Scene().phase, kWinDemoMenu);
        for (uint8_t dir : c.dirs) {
            pads.Press(0, dir);
            Frame();
        }
        pads.Press(1, 0, pads.Decide());
        Frame();
        EXPECT_EQ(g_SceneState.scene, kSceneWinDemo) << "the CPU side's pad has no say";
        pads.Press(0, 0, pads.Decide());
        Frame();
        pads.Clear();
        EXPECT_EQ(g_SceneState.scene, c.scene);
        EXPECT_EQ(PostMatchChoiceKind, c.choice);
        if (c.choice == kPostMatchMainMenu) EXPECT_EQ(g_SceneState.titleReturnValue, 1) << "the title passes on";
        EXPECT_EQ(g_BtlPlayerPool[0].moveList != nullptr, c.dataKept);
        SceneWinDemo_Release();
        VsScreen_Release();
        CharaSel_ReleaseResources();
        CharaSel_ReleaseBattleData();
    }
}

// After a recorded match the menu has a fourth entry, "Save replay": it
// saves once and keeps the menu open; a failed save may be tried again.
TEST_F(FlowScenes, PostMatchMenuSavesTheRecordedReplayOnce) {
    static int32_t saves = 0;
    static bool saveWorks = false;
    struct Case {
        const char* name;
        bool works;
        int32_t presses;
        int32_t saves;
        int32_t saved;
    } cases[] = {
        {"one press writes it", true, 1, 1, 1},
        {"a second press writes nothing more", true, 2, 1, 1},
        {"a failed save is tried again", false, 2, 2, -1},
    };
    FlowReplayServices services;
    services.canSave = [] { return true; };
    services.save = [] {
        ++saves;
        return saveWorks;
    };
    FlowReplay_SetServices(services);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saves = 0;
        saveWorks = c.works;
        LoadBattleDataForHumanSide0();
        g_BtlRoundState.winner = 0;
        Scene_Change(kSceneWinDemo);
        for (int32_t i = 0; i <= kWinDemoMenuAfterFrames; ++i) Frame();
        ASSERT_EQ(WinDemo_Scene().entries, 4);
        pads.Press(0, 8);  // up from rematch wraps to the last entry
        Frame();
        for (int32_t press = 0; press < c.presses; ++press) {
            pads.Press(0, 0, pads.Decide());
            Frame();
            pads.Clear();
            Frame();
        }
        EXPECT_EQ(g_SceneState.scene, kSceneWinDemo);
        EXPECT_EQ(WinDemo_Scene().phase, kWinDemoMenu);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(WinDemo_Scene().replaySaved, c.saved);
        SceneWinDemo_Release();
        CharaSel_ReleaseResources();
        CharaSel_ReleaseBattleData();
    }
    FlowReplay_SetServices(FlowReplayServices{});
}

TEST_F(FlowScenes, RematchShowsTheSameFightersInTheSameColoursAndEntersTheBattleWithTheDataKept) {
    LoadBattleDataForHumanSide0();
    Scene_Change(kSceneVsScreen);
    ASSERT_TRUE(RunUntilScene(kSceneWinDemo));
    ASSERT_EQ(g_visits.size(), 1u);
    while (WinDemo_Scene().phase != kWinDemoMenu) Frame();
    pads.Press(0, 0, pads.Decide());
    Frame();
    pads.Clear();
    ASSERT_EQ(g_SceneState.scene, kSceneVsScreen);
    ASSERT_TRUE(RunUntilScene(kSceneWinDemo));
    ASSERT_EQ(g_visits.size(), 2u);
    EXPECT_TRUE(g_visits[1].fightersLoaded);
    EXPECT_TRUE(g_visits[1].fightersPlacedWithFullLife);
    EXPECT_TRUE(g_visits[1].winMarksFresh) << "a rematch is a new match";
    EXPECT_TRUE(g_visits[1].cockpitLoaded);
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(g_BtlPlayerRecords[side].chara, side);
        EXPECT_EQ(g_BtlPlayerRecords[side].color, side);
    }
}

// Decide cuts the VS screen short once it loaded and a moment passed, but
// only from a side a person plays; otherwise it holds its full time.
TEST_F(FlowScenes, VsScreenHoldsUnlessAPersonSkipsIt) {
    const struct {
        const char* name;
        int32_t pad;
        int32_t leavesAfter;  // frames
    } cases[] = {
        {"the person's decide skips", 0, kVsSkipAfterFrames},
        {"the CPU side's pad does not", 1, kVsHoldFrames},
    };
    LoadBattleDataForHumanSide0();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene_Change(kSceneVsScreen);
        Frame();
        while (VsScreen_Scene().phase == kVsPhaseLoading) Frame();
        const int32_t loaded = VsScreen_Scene().frame;
        while (g_SceneState.scene == kSceneVsScreen && VsScreen_Scene().frame < kVsHoldFrames + loaded) {
            pads.Press(c.pad, 0, pads.Decide());
            Frame();
        }
        pads.Clear();
        EXPECT_EQ(g_SceneState.scene, kSceneBattle);
        EXPECT_EQ(VsScreen_Scene().frame, std::max(loaded + 1, c.leavesAfter));
    }
}

// A message sequence started while the VS screen holds keeps it in its
// message state, polling the sequence, past the hold; the answer that ends
// the sequence lets the battle begin.
TEST_F(FlowScenes, VsScreenWaitsInItsMessageStateWhileASequenceRuns) {
    LoadBattleDataForHumanSide0();
    MsgFlow_Init();
    g_MsgFlow.messages.assign(kMsgFlowEntries, "text");
    Scene_Change(kSceneVsScreen);
    Frame();
    while (VsScreen_Scene().phase == kVsPhaseLoading) Frame();
    constexpr int32_t kClosingMessage = 3;
    g_MsgFlow.active = 1;
    g_MsgFlow.currentKind = kClosingMessage;
    MsgFlow_Enter(kClosingMessage);
    for (int32_t i = 0; i < kVsHoldFrames + 10; ++i) Frame();
    EXPECT_EQ(g_SceneState.scene, kSceneVsScreen) << "the battle waits for the sequence";
    EXPECT_EQ(VsScreen_Scene().phase, kVsPhaseMessages);
    EXPECT_EQ(g_MsgFlow.dialog->visible, 1);
    g_MsgFlow.dialog->result = kDlgResultAccepted;
    Frame();
    EXPECT_EQ(MsgFlow_IsActive(), 0);
    for (int32_t i = 0; i < 10 && g_SceneState.scene == kSceneVsScreen; ++i) Frame();
    EXPECT_EQ(g_SceneState.scene, kSceneBattle);
    MsgFlow_Release();
}

TEST_F(FlowScenes, VsScreenWithoutItsOptionalFilesStillEntersTheBattle) {
    const TempFolder empty("talvorin-flow");
    Os_SetGameFolder(empty.Path().string());
    Scene_Change(kSceneVsScreen);
    ASSERT_TRUE(RunUntilScene(kSceneWinDemo));
    ASSERT_EQ(g_visits.size(), 1u);
    EXPECT_EQ(BtlComboPattern_Get(), nullptr);
}

TEST_F(FlowScenes, VsScreenAndWinnerDemoScreenshots) {
    LoadBattleDataForHumanSide0();
    Scene_Change(kSceneVsScreen);
    Frame();
    while (VsScreen_Scene().phase == kVsPhaseLoading) Frame();
    ASSERT_EQ(VsScreen_Scene().phase, kVsPhaseHolding);
    Shoot([] { VsScreen_Scene().Draw(); });
    EXPECT_TRUE(std::filesystem::exists(taken / "00000000.png"));
    // The plates' bars in the sides' colours; side 0's fighter in its first
    // colour's red vest, side 1's in its second colour's green coat.
    EXPECT_GT(Channel(Pixel(200, 58), 16), 200);
    EXPECT_GT(Channel(Pixel(1080, 58), 0), 200);
    EXPECT_GT(Channel(Pixel(260, 186), 16), Channel(Pixel(260, 186), 8) + 100);
    EXPECT_GT(Channel(Pixel(1020, 186), 8), Channel(Pixel(1020, 186), 16) + 60);

    ASSERT_TRUE(RunUntilScene(kSceneWinDemo));
    while (WinDemo_Scene().phase != kWinDemoMenu) Frame();
    Shoot([] { WinDemo_Scene().Draw(); });
    EXPECT_TRUE(std::filesystem::exists(taken / "00000001.png"));
    // The winner, side 1, in its green coat on a plate with blue bars; the
    // menu's chosen entry is marked.
    EXPECT_GT(Channel(Pixel(200, 142), 0), 200);
    EXPECT_LT(Channel(Pixel(200, 142), 16), 120);
    EXPECT_GT(Channel(Pixel(300, 270), 8), Channel(Pixel(300, 270), 16) + 60);
    EXPECT_EQ(Pixel(802, 414) & 0xFFFFFF, 0xFFFFFFu);
}

// The win message's sheet is lost with the device; rebuilt, it holds the
// same lines again.
TEST_F(FlowScenes, TheWinMessageIsRenderedAgainAfterADeviceReset) {
    CWinMessageTexture message;
    EXPECT_FALSE(message.Exists());
    EXPECT_FALSE(message.Rebuild()) << "nothing to render yet";
    ASSERT_TRUE(message.SetMessage("1P WINS\r\nPERFECT", "MS UI Gothic", 32, 100, 200));
    EXPECT_TRUE(message.Exists());
    EXPECT_EQ(message.lines, (std::vector<std::string>{"1P WINS", "PERFECT"}));
    const std::vector<int32_t> widths = message.texture.widths;
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_GT(widths[0], 0);

    message.texture.Release();  // what a device reset leaves
    EXPECT_FALSE(message.Exists());
    ASSERT_TRUE(message.Rebuild());
    EXPECT_TRUE(message.Exists());
    EXPECT_EQ(message.texture.widths, widths);
    message.Draw(700);
    EXPECT_GT(DrawList_Default()->nextFree, 0) << "the lines are queued";
    DrawList_Reset(nullptr);
}

// The frame step's overlay over a black screen: on the title the credit
// line shows at the bottom, a side that entered stops asking for a start,
// and hidden or in the game it shows nothing.
TEST_F(FlowScenes, TheCreditOverlayShowsTheCreditLineOnTheTitleOnly) {
    DrawList_Init(&g_OverlayList, 4, 200);
    const struct {
        const char* name;
        int32_t displayMode, hidden, sideEntered;
        bool line, side0Prompt;
    } cases[] = {
        {"title", kCreditDisplayTitle, 0, -1, true, true},
        {"side 0 entered", kCreditDisplayTitle, 0, 0, true, false},
        {"hidden", kCreditDisplayTitle, 1, -1, false, false},
        {"in the game", kCreditDisplayGame, 0, -1, false, false},
    };
    const auto lit = [](int32_t left, int32_t right) {
        const ImagePixels screen = Picture();
        int32_t count = 0;
        for (int32_t y = 680; y < 720; ++y)
            for (int32_t x = left; x < right; ++x) count += (screen.argb[size_t(y) * kScreenWidth + size_t(x)] & 0xFFFFFF) != 0;
        return count;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppCredit_Reset();
        AppCredit().SetDisplayMode(c.displayMode);
        AppCredit().SetHidden(c.hidden);
        if (c.sideEntered >= 0) AppCredit().MarkEntered(c.sideEntered);
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        CreditOverlay_Draw();
        EXPECT_EQ(lit(540, 740) > 0, c.line) << "FREE PLAY in the middle";
        EXPECT_EQ(lit(100, 300) > 0, c.side0Prompt) << "PRESS START under side 0";
    }
    AppCredit_Reset();
    g_OverlayList.Release();
}

}  // namespace
