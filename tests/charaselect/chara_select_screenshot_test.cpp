// The select screen in a headless window over the staged sample game: side
// 0 picks Kesra and turns to his second colour, side 1 moves over to Ombrel
// and picks him; the screen is saved as a screenshot and
// its pixels checked. Then both decide and side 0 picks a stage (a second
// screenshot), steps back to its colours and picks again; the battle data
// loads on the loader thread and the game moves on to the battle with the
// records written. Two CPU sides fight on a random stage. In a room battle's
// select a side played on another machine shows the room's pick: the
// watcher's screen and player 1's show the same fighters, and once both are
// decided the select hands them to the room. The room's menu steps and
// draws over a room battle's select, which reads no pad while it shows, and
// the plates carry the room's names of the two players. A Japanese game's
// select and stage select speak Japanese.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "battle/records/chara_table.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_side_record.h"
#include "charaselect/battle_data_load.h"
#include "charaselect/bg_select.h"
#include "charaselect/chara_select_scene.h"
#include "charaselect/select_keys.h"
#include "charaselect/select_online_setup.h"
#include "charaselect/select_records.h"
#include "charaselect/select_texts.h"
#include "files/code_page.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/screenshot.h"
#include "scene/sys_window.h"
#include "script/move_list.h"
#include "select_pads.h"
#include "shell/scene_state.h"
#include "stage/stage_list.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/staged_screens.h"

namespace {

int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

class CharaSelectScreenshot : public GlPictureTest<kScreenWidth, kScreenHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        taken = KeptScreenshots_Start(TALVORIN_SCREENSHOT_DIR);
        StagedScreens_Start();
        CharaSel_ResetRecords();
        SceneState_Reset();
        g_BtlModeInfo = BtlModeInfo{};
        g_BtlModeInfo.playKind = kPlayKindVersusPlayers;
        ASSERT_EQ(BtlBg_LoadStageList(), 1);
    }
    void TearDown() override {
        CharaSel_ReleaseResources();
        CharaSel_ReleaseBattleData();
        BgSelect_Get().ReleaseResources();
        BtlBg_FreeStageList();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }

    // One frame: the pads as given, then the screen's step.
    void Frame(int32_t pad = 0, uint8_t dir = 0, uint32_t mask = 0) {
        pads.Press(pad, dir, mask);
        scene.Update();
        pads.Clear();
    }

    // Draws the screen and saves it as the next screenshot.
    void SaveShot(const char* name) {
        Shoot([this] { scene.Draw(); });
        EXPECT_TRUE(std::filesystem::exists(taken / name));
    }

    std::filesystem::path taken;  // where this test's screenshots go
    ScriptedMenuPads pads;
    CCharaSelectScene& scene = CharaSelect_Scene();
};

TEST_F(CharaSelectScreenshot, BothSidesChooseThenTheBattleDataLoadsAndTheBattleFollows) {
    scene.Start(kEnteredJust);
    ASSERT_EQ(scene.phase, kCharaSelPhaseChoosing);
    Frame(0, 0, pads.Decide());  // side 0: Kesra
    Frame(0, 6);                 // ... in its second colour
    Frame(1, 6);                 // side 1: over to Ombrel
    Frame(1, 0, pads.Decide());
    Frame();
    ASSERT_EQ(g_CharaSelSides[0].state, kSideColouring);
    ASSERT_EQ(g_CharaSelSides[1].state, kSideColouring);
    EXPECT_EQ(g_CharaSelSides[0].chara, 0);
    EXPECT_EQ(g_CharaSelSides[0].color, 1);
    EXPECT_EQ(g_CharaSelSides[1].chara, 1);
    EXPECT_EQ(g_CharaSelSides[1].color, 0);

    SaveShot("00000000.png");

    // Side 0's preview wears Kesra's second colour, a light blue vest (his
    // first is red), side 1's Ombrel's first colour, a deep blue coat; the
    // cursors frame cells 0 and 1 in the sides' colours; the grid's cells
    // show the portraits' skin. The previews show the fighters' standing
    // pictures a little larger than in battle.
    const uint32_t left = Pixel(210, 172), right = Pixel(1080, 180);
    EXPECT_GT(Channel(left, 8), Channel(left, 16) + 60) << std::hex << left;
    EXPECT_GT(Channel(left, 0), Channel(left, 16) + 100) << std::hex << left;
    EXPECT_GT(Channel(right, 0), Channel(right, 16) + 100) << std::hex << right;
    EXPECT_GT(Channel(Pixel(527, 590), 16), 200);
    EXPECT_GT(Channel(Pixel(643, 590), 0), 200);
    EXPECT_LT(Channel(Pixel(643, 590), 16), 120);

    Frame(0, 0, pads.Decide());
    Frame(1, 0, pads.Decide());
    // Versus: the stage select opens for side 0, the first person, on the
    // random position; right twice goes to the second stage.
    ASSERT_EQ(scene.phase, kCharaSelPhaseStage);
    Frame(1, 6);
    Frame(0, 6);
    Frame(0, 6);
    EXPECT_EQ(BgSelect_Get().cursor, 2) << "side 1 does not move it";
    SaveShot("00000001.png");
    // The cursor frames the third thumbnail (the second stage, whose
    // painted sky is the pale grey-blue of dawn).
    const uint32_t cursor = Pixel(650, 147), thumbnail = Pixel(700, 170);
    EXPECT_GT(Channel(cursor, 16), 200) << std::hex << cursor;
    EXPECT_LT(Channel(cursor, 0), 100) << std::hex << cursor;
    EXPECT_GT(Channel(thumbnail, 0), 90) << std::hex << thumbnail;

    // Cancel takes side 0 back to its colours; deciding again reopens the
    // select, where the pick is made.
    Frame(0, 0, pads.Cancel());
    ASSERT_EQ(scene.phase, kCharaSelPhaseChoosing);
    EXPECT_EQ(g_CharaSelSides[0].state, kSideColouring);
    EXPECT_EQ(g_CharaSelSides[1].state, kSideDecided);
    Frame(0, 0, pads.Decide());
    ASSERT_EQ(scene.phase, kCharaSelPhaseStage);
    Frame(0, 6);
    Frame(0, 0, pads.Decide());
    EXPECT_EQ(g_CharaSelWords.stage, 1);
    ASSERT_EQ(scene.phase, kCharaSelPhaseLoading);
    for (int i = 0; i < 5000 && scene.phase == kCharaSelPhaseLoading; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(scene.phase, kCharaSelPhaseDone) << scene.message;
    EXPECT_EQ(g_SceneState.scene, kSceneBattle);
    EXPECT_EQ(g_BtlPlayerRecords[0].chara, 0);
    EXPECT_EQ(g_BtlPlayerRecords[0].color, 1);
    EXPECT_EQ(g_BtlPlayerRecords[1].chara, 1);
    EXPECT_EQ(g_BtlPlayerRecords[1].isHuman, 1);
    ASSERT_NE(g_BtlPlayerPool[1].moveList, nullptr);
    EXPECT_EQ(g_BtlPlayerPool[1].moveList->TableName(), "OMBREL_MoveTable");
}

// A room battle's select on a machine that only watches and on player 1's:
// the room holds side 0's pick (Kesra in his second colour, not decided
// yet) and, for the watcher, side 1's (Ombrel in his first); player 1 picks
// Ombrel with the machine's one pad (pad 0). A press on another pad moves
// nothing on either machine, and both screens show the same two fighters as
// they are picked; only player 1's shows a key guide, its own.
TEST_F(CharaSelectScreenshot, ARoomBattlesSelectShowsThePicksOfTheOtherMachinesAlike) {
    struct Machine {
        const char* name;
        int32_t localSide;
    };
    const Machine machines[] = {{"watcher", -1}, {"player 1", 1}};
    std::vector<ImagePixels> screens;
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.name);
        CharaSel_ResetRecords();
        g_CharaSelOnlineSetup = CharaSelOnlineSetup();
        g_CharaSelOnlineSetup.active = true;
        g_CharaSelOnlineSetup.localSide = machine.localSide;
        for (CharaSelOnlineChoice& side : g_CharaSelOnlineSetup.side) side.value1 = kCharaSelOnlineNoPick;
        scene.Start(kEnteredJust);
        Frame(1, 6);
        EXPECT_EQ(g_CharaSelSides[0].state, kSideChoosing) << "nobody picked yet";
        EXPECT_EQ(g_CharaSelSides[0].cursorColumn, 0) << "pad 1 moves nothing";
        EXPECT_EQ(g_CharaSelSides[1].cursorColumn, 0) << "pad 1 moves nothing";
        g_CharaSelOnlineSetup.side[0] = {0, 1, 0};
        if (machine.localSide < 0) g_CharaSelOnlineSetup.side[1] = {1, 0, 0};
        Frame(1, 0, pads.Decide());
        if (machine.localSide == 1) {
            Frame(0, 6);
            Frame(0, 0, pads.Decide());
        }
        Frame();
        EXPECT_EQ(g_CharaSelSides[0].state, kSideColouring);
        EXPECT_EQ(g_CharaSelSides[0].chara, 0);
        EXPECT_EQ(g_CharaSelSides[0].color, 1);
        EXPECT_EQ(g_CharaSelSides[1].state, kSideColouring);
        EXPECT_EQ(g_CharaSelSides[1].chara, 1);
        EXPECT_EQ(g_CharaSelSides[1].color, 0);
        SaveShot(machine.localSide < 0 ? "00000000.png" : "00000001.png");
        screens.push_back(Picture());
        // Kesra's light blue vest, Ombrel's deep blue coat, as in the
        // select played on one machine.
        const uint32_t left = Pixel(210, 172), right = Pixel(1080, 180);
        EXPECT_GT(Channel(left, 0), Channel(left, 16) + 100) << std::hex << left;
        EXPECT_GT(Channel(right, 0), Channel(right, 16) + 100) << std::hex << right;
        // The key guide at the foot: player 1's own keys in its side's
        // blue; none for the machine that only watches, whose pad picks
        // nothing.
        int32_t guide = 0;
        for (int32_t y = 684; y < 716; ++y)
            for (int32_t x = 300; x < 980; ++x) guide += Channel(Pixel(x, y), 0) > 150;
        if (machine.localSide < 0)
            EXPECT_EQ(guide, 0);
        else
            EXPECT_GT(guide, 200);

        // The room's word that side 0 decided; a pick the table cannot
        // select (as a damaged message could carry) leaves it choosing.
        g_CharaSelOnlineSetup.side[0].decided = 1;
        Frame();
        EXPECT_EQ(g_CharaSelSides[0].state, kSideDecided);
        g_CharaSelOnlineSetup.side[0] = {200, 9, 1};
        Frame();
        EXPECT_EQ(g_CharaSelSides[0].state, kSideChoosing);
        scene.Release();
    }
    g_CharaSelOnlineSetup = CharaSelOnlineSetup();
    ASSERT_EQ(screens.size(), 2u);
    ASSERT_EQ(screens[0].argb.size(), screens[1].argb.size());
    size_t same = 0;
    for (size_t at = 0; at < screens[0].argb.size(); ++at) same += screens[0].argb[at] == screens[1].argb[at];
    EXPECT_GT(same, screens[0].argb.size() * 95 / 100) << "the two machines' screens differ";
}

// Player 1's select in a room battle whose side 0 the room holds decided:
// cancel while choosing does not leave the select, a decided fighter is
// final, and once both fighters have shown decided for the hold the select
// ends in the room's scene with both in the select slots; the room loads
// the battle itself.
TEST_F(CharaSelectScreenshot, ARoomBattlesSelectHandsBothDecidedFightersToTheRoom) {
    g_CharaSelOnlineSetup = CharaSelOnlineSetup();
    g_CharaSelOnlineSetup.active = true;
    g_CharaSelOnlineSetup.localSide = 1;
    g_CharaSelOnlineSetup.afterScene = kSceneRoomWait;
    g_CharaSelOnlineSetup.side[0] = {0, 1, 1};
    scene.Start(kEnteredJust);
    Frame(0, 0, pads.Cancel());
    EXPECT_EQ(scene.phase, kCharaSelPhaseChoosing) << "a room battle's select is not left";
    Frame(0, 6);
    Frame(0, 0, pads.Decide());
    Frame(0, 0, pads.Decide());
    ASSERT_EQ(g_CharaSelSides[1].state, kSideDecided);
    int32_t held = 1;
    for (; held < 2 * kCharaSelOnlineHoldFrames && !g_CharaSelOnlineSetup.finished; ++held) {
        Frame(0, 0, pads.Cancel());
        EXPECT_EQ(g_CharaSelSides[1].state, kSideDecided) << "a decided fighter is final";
    }
    EXPECT_TRUE(g_CharaSelOnlineSetup.finished);
    EXPECT_EQ(held, kCharaSelOnlineHoldFrames) << "both fighters show decided for the hold";
    EXPECT_EQ(scene.phase, kCharaSelPhaseDone);
    EXPECT_EQ(g_SceneState.scene, kSceneRoomWait);
    EXPECT_EQ(g_BtlSelectSlots[0].chara, 0);
    EXPECT_EQ(g_BtlSelectSlots[0].color, 1);
    EXPECT_EQ(g_BtlSelectSlots[1].chara, 1);
    EXPECT_EQ(g_BtlSelectSlots[1].color, 0);
    scene.Release();
    g_CharaSelOnlineSetup = CharaSelOnlineSetup();
}

// The room's frame over a room battle's select, as the room menu hands it.
struct RoomFrame {
    static inline int32_t overlays = 0;
    static inline bool menuShown = false;
    static void Overlay() { ++overlays; }
    static bool PadTaken() { return menuShown; }
    static bool SideName(int32_t side, std::string* name) {
        *name = side == 0 ? "Dusk Owner" : "Searcher";
        return true;
    }
};

TEST_F(CharaSelectScreenshot, TheRoomsMenuRunsOverARoomBattlesSelectTakesItsPadAndThePlatesNameThePlayers) {
    CharaSelOnlineFrame frame;
    frame.overlay = RoomFrame::Overlay;
    frame.padTaken = RoomFrame::PadTaken;
    CharaSelOnline_SetFrame(frame);
    RoomFrame::overlays = 0;
    RoomFrame::menuShown = true;
    // Outside a room battle the room's menu is nowhere.
    scene.Start(kEnteredJust);
    CharaSelect_Step();
    EXPECT_EQ(RoomFrame::overlays, 0);
    scene.Release();

    g_CharaSelOnlineSetup = CharaSelOnlineSetup();
    g_CharaSelOnlineSetup.active = true;
    g_CharaSelOnlineSetup.localSide = 1;
    for (CharaSelOnlineChoice& side : g_CharaSelOnlineSetup.side) side.value1 = kCharaSelOnlineNoPick;
    scene.Start(kEnteredJust);
    for (int32_t i = 0; i < 3; ++i) {
        pads.Press(0, i == 0 ? 6 : 0, i == 1 ? pads.Decide() : 0);
        CharaSelect_Step();
        pads.Clear();
    }
    EXPECT_EQ(RoomFrame::overlays, 3) << "the menu steps once a frame over the select";
    EXPECT_EQ(g_CharaSelSides[1].cursorColumn, 0) << "the menu has the pad";
    EXPECT_EQ(g_CharaSelSides[1].state, kSideChoosing);
    RoomFrame::menuShown = false;
    Frame(0, 6);
    EXPECT_EQ(g_CharaSelSides[1].cursorColumn, 1) << "the pad is the select's again";

    // The plates: "PLAYER 1" and "PLAYER 2" without the room's names, the
    // members' names with them.
    const auto plates = [&](const char* kept) {
        SaveShot("00000000.png");
        KeptScreenshots_Keep(TALVORIN_SCREENSHOT_DIR, kept);
        const ImagePixels picture = Picture();
        std::vector<uint32_t> band;
        for (int32_t y = 550; y < 584; ++y)
            for (int32_t x = 48; x < 1232; ++x) band.push_back(picture.argb[size_t(y) * kScreenWidth + size_t(x)]);
        return band;
    };
    const std::vector<uint32_t> unnamed = plates("room_select_unnamed.png");
    frame.sideName = RoomFrame::SideName;
    CharaSelOnline_SetFrame(frame);
    std::string name;
    EXPECT_TRUE(CharaSelOnline_SideName(0, &name));
    EXPECT_EQ(name, "Dusk Owner");
    const std::vector<uint32_t> named = plates("room_select_names.png");
    size_t differ = 0;
    for (size_t at = 0; at < named.size(); ++at) differ += named[at] != unnamed[at];
    EXPECT_GT(differ, 200u) << "the plates show other names";
    scene.Release();
    g_CharaSelOnlineSetup = CharaSelOnlineSetup();
    EXPECT_FALSE(CharaSelOnline_SideName(0, &name)) << "no room battle, no room names";
    CharaSelOnline_SetFrame(CharaSelOnlineFrame());
}

TEST_F(CharaSelectScreenshot, TwoCpuSidesFightOnARandomStageWithoutAnyoneAsked) {
    g_CpuVersusCpuAuto.flag = 1;
    g_BtlModeInfo.playKind = kPlayKindVersusCpu;
    scene.Start(kEnteredJust);
    Frame();
    g_CpuVersusCpuAuto.flag = 0;
    ASSERT_EQ(scene.phase, kCharaSelPhaseLoading);
    EXPECT_GE(g_CharaSelWords.stage, 1);
    EXPECT_LE(g_CharaSelWords.stage, 3) << "one of the sample stages";
    EXPECT_EQ(BgSelect_Get().visible, 0);
    for (int i = 0; i < 5000 && scene.phase == kCharaSelPhaseLoading; ++i) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(scene.phase, kCharaSelPhaseDone) << scene.message;
}

// Set to Japanese, the select's words come from the Japanese table: its
// heading, the side's state and colour, the key guide and the stage
// select's heading. The screens are kept to be looked at; without the
// table the words are the English ones.
TEST_F(CharaSelectScreenshot, AJapaneseGamesSelectAndStageSelectShowJapaneseWords) {
    const auto japanese = [](int32_t row) {
        std::string text;
        EXPECT_TRUE(CodePage_ToUtf8(CodePage_Japanese, CharaSelText_Get(row), text));
        return text;
    };
    // The screens after this one are the staged game's as it starts.
    struct StartUpLanguageAgain {
        ~StartUpLanguageAgain() {
            LangPath_StartUp();
            BMFont_LoadLanguageSet(0);
            CharaSelText_Load();
        }
    } again;
    LangPath_SelectLanguage(CodePage_Japanese);
    BMFont_LoadLanguageSet(CodePage_Japanese);
    scene.Start(kEnteredJust);
    EXPECT_EQ(japanese(kSelTextTitle), "キャラクターセレクト");
    EXPECT_EQ(japanese(kSelTextColourKeys), "左右: カラー");
    std::string guide;
    ASSERT_TRUE(CodePage_ToUtf8(CodePage_Japanese, KeyConfig_GuideLine(0), guide));
    // Decide and cancel may be swapped; each word stays by its key.
    for (const char* words : {"W A S D 移動 / U 弱 / I 中 / K 強 / ", " 決定 / ", " 戻る"})
        EXPECT_NE(guide.find(words), std::string::npos) << guide;
    Frame(0, 0, pads.Decide());
    Frame();
    SaveShot("00000000.png");
    KeptScreenshots_Keep(TALVORIN_SCREENSHOT_DIR, "chara_select_japanese.png");
    Frame(0, 0, pads.Decide());
    Frame(1, 0, pads.Decide());
    Frame(1, 0, pads.Decide());
    ASSERT_EQ(scene.phase, kCharaSelPhaseStage);
    EXPECT_EQ(japanese(kSelTextStageTitle), "ステージセレクト");
    // The first shot was moved away: the next one takes its name.
    SaveShot("00000000.png");
    KeptScreenshots_Keep(TALVORIN_SCREENSHOT_DIR, "stage_select_japanese.png");

    LangPath_StartUp();
    CharaSelText_Load();
    EXPECT_STREQ(CharaSelText_Get(kSelTextTitle), "CHARACTER SELECT") << "no language chosen: no table";
}

}  // namespace
