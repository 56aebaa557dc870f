// The front end on the sample game folder in a headless window: the boot
// sequence (scene 10) with its caution step and logos, the notice picture
// (34), the title (3) and the main menu (5), entered through the scene
// switcher and played with fake pads, as the game runs them. Screenshots
// of each are saved and checked in real pixels.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "boot/boot_shell_hooks.h"
#include "boot/mode_start.h"
#include "chara/state/battle_flow_state.h"
#include "files/code_page.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/screenshot.h"
#include "input/numpad_direction.h"
#include "input/pad_test_fixture.h"
#include "menu/boot_logo.h"
#include "menu/boot_sequence.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "menu/menu_screen_test.h"
#include "menu/menu_shell_hooks.h"
#include "menu/options_scene.h"
#include "scene/option_text.h"
#include "scene/pad_select.h"
#include "menu/title_scene.h"
#include "battle/records/finish_list.h"
#include "battle/records/system_voice.h"
#include "files/csv_cell_table.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_flow.h"
#include "support/temp_folder.h"
#include "files/dx_file.h"
#include "files/file_text.h"
#include "sprite/pat_file.h"
#include "flow/app_credit.h"
#include "flow/win_demo.h"
#include "sound/bgm_player.h"
#include "sound/sound_device.h"
#include "sound/sound_output.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "script/scene_vm.h"
#include "shell/debug_menu.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "systext/replace_system_words.h"

namespace {

// With decide and cancel swapped, as the game starts: decide is button 3,
// cancel button 2; button 0 is the quick-training button; 8 START, 9 SELECT.
constexpr int32_t kDecide = 3;
constexpr int32_t kCancel = 2;
constexpr int32_t kStart = 8;
constexpr int32_t kSelect = 9;

int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }
int32_t Brightest(uint32_t argb) { return std::max({Channel(argb, 16), Channel(argb, 8), Channel(argb, 0)}); }

class FrontEnd : public MenuScreenTest {
protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        LoadLanguage(1);
        Boot_RegisterScenes();
        Menu_InstallOptionPages();
        Menu_RegisterFrontEnd();
        drawOnDemand = true;
        SceneState_Reset();
        BootLogo_Reset();
        BootSequence_Reset();
        MainMenu_Reset();
        shots = TALVORIN_SCREENSHOT_DIR;
        Os_SetUserFolder(shots.string());
    }
    void TearDown() override {
        DropLastFrame();
        DebugMenu_RequestAtStart(false);
        TitleScene_Reset();
        MainMenu_Reset();
        BootSequence_Reset();
        BootLogo_Reset();
        OptionsScene_Reset();
        OptionText_Release();
        {
            SceneVmLock lock = SceneVm_Lock();
            SceneVm_Release();
        }
        SceneProc_Reset();
        g_CpuVersusCpuAuto = CpuVersusCpuAuto{};
        MenuScreenTest::TearDown();
    }

    // Frames until done() (at most limit, with a moment for loader threads).
    bool RunUntil(const std::function<bool()>& done, int32_t limit = 3000) {
        for (int32_t i = 0; i < limit && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    void Shoot(const char* name) {
        DrawLastFrame();
        Screenshot_Request();
        EXPECT_EQ(Screenshot_Save(nullptr), 1);
        shotNames.push_back(name);
    }

    // A pixel of the last frame, drawn.
    uint32_t Pixel(int32_t x, int32_t y) {
        DrawLastFrame();
        return MenuScreenTest::Pixel(x, y);
    }

    // The main menu entered, loaded and faded in, at rest on its first item.
    void EnterMainMenu() {
        MainMenuCursorPos = 0;
        Scene_Change(kSceneMainMenu);
        ASSERT_TRUE(RunUntil([] { return MainMenu_State() == kMainMenuInput; }));
    }
    // The labels come to rest after a move.
    void Settle() {
        for (int32_t i = 0; i < 6; ++i) Frame();
    }

    std::filesystem::path shots;
    std::vector<std::string> shotNames;
};

// A logo lasts its duration and 8 frames; the cover fades it in over 30
// frames and out over its last 30; after the last logo (and the opening
// movie) comes the title, and the logos count as seen.
TEST_F(FrontEnd, BootSequenceShowsEachLogoForItsDurationThenTheTitle) {
    BootLogo_ReadTable();
    ASSERT_STREQ(g_BootLogo.entries[0].picture, "grpdat/BootLogo/logo00");
    ASSERT_EQ(g_BootLogo.entries[0].duration, 240);
    ASSERT_EQ(g_BootLogo.entries[1].duration, 180);
    EXPECT_EQ(g_BootLogo.entries[2].picture[0], '\0') << "the -1 row ends the section";
    BootLogo_Start();
    Frame();
    EXPECT_EQ(g_BootScene.state, kBootStateLogos) << "the first caution call ends at once";
    // Frames each logo is stepped (and drawn), counted by its entry.
    int32_t shown[2] = {};
    int32_t movieFrames = 0;
    bool lettering = false;
    for (int32_t frames = 0; g_SceneState.scene == kSceneBoot && frames < 1000; ++frames) {
        const bool logo = g_BootScene.state == kBootStateLogos && g_BootLogo.index < 2;
        const int32_t index = g_BootLogo.index;
        // The movie plays by the wall clock, which a test's frames outrun:
        // START skips it once it has begun.
        const bool movie = g_BootScene.state == kBootStateMovie;
        Frame(movie && ++movieFrames > 30 ? kStart : -1);
        if (logo) ++shown[index];
        if (frames != 120) continue;
        Shoot("logo");
        // Fully shown: the lettering on the dark card.
        for (int32_t x = 400; x < 880 && !lettering; x += 4) lettering = Channel(Pixel(x, 330), 16) > 200;
    }
    EXPECT_EQ(shown[0], 240 + 8) << "a logo lasts D + 8 frames";
    EXPECT_EQ(shown[1], 180 + 8);
    EXPECT_GT(movieFrames, 0) << "the opening movie follows the logos";
    EXPECT_TRUE(lettering);
    EXPECT_EQ(g_SceneState.scene, kSceneTitle);
    EXPECT_TRUE(BootLogo_WasSeen());
}

TEST_F(FrontEnd, LogoCoverFadesInAndOut) {
    const struct {
        int32_t frame, alpha;
    } cases[] = {{0, 255}, {1, 247}, {15, 128}, {29, 9}, {30, 0}, {209, 0}, {210, 0}, {225, 127}, {240, 255}, {247, 255}};
    for (const auto& c : cases) EXPECT_EQ(BootLogo_CoverAlpha(c.frame, 240), c.alpha) << c.frame;
}

// The banner shows only when the caution step runs a third time (scene 10
// entered again with bit 0x80), for one frame.
TEST_F(FrontEnd, CautionBannerOnTheThirdRun) {
    BootLogo_ReadTable();
    for (int32_t run = 0; run < 3; ++run) {
        Scene_Change(kSceneBoot, kEnteredJust | kBootEnteredCautionAgain);
        if (run < 2) {
            Frame();
            continue;
        }
        Frame();
        Shoot("caution");
    }
    int32_t red = 0;
    for (int32_t x = 400; x < 880; x += 2)
        for (int32_t y = 52; y < 100; y += 2) red += Channel(Pixel(x, y), 16) > 200 && Channel(Pixel(x, y), 8) < 80;
    EXPECT_GT(red, 20) << "\"CAUTION\" in red";
}

// The skip rules, on a table of three logos whose second ends everything.
TEST_F(FrontEnd, BootLogoSkipRules) {
    const auto fill = [] {
        BootLogo_Reset();
        const int32_t jumps[] = {1, kBootLogoSkipEndsAll, 1};
        for (int32_t i = 0; i < 3; ++i) {
            BootLogoEntry& e = g_BootLogo.entries[i];
            std::snprintf(e.picture, sizeof e.picture, "grpdat/BootLogo/logo%02d", i);
            e.duration = 240;
            e.skipFrom = 60;
            e.skipJump = jumps[i];
            e.sound = -1;
        }
        g_BootLogo.restart = 1;
    };
    // Steps the logos with decide on the given logo frame; answers the frame
    // and index after that step.
    const auto stepTo = [this](int32_t pressAt) {
        for (int32_t i = 0; i < 2000; ++i) {
            const bool press = g_BootLogo.frame == pressAt;
            if (press) pads.menu.pads[0].buttons[kDecide] = kPadHeld | kPadPressed;
            const int32_t ended = BootLogo_Step();
            pads.menu.pads[0].buttons[kDecide] = 0;
            DrawList_Reset(nullptr);
            if (press || ended) return ended;
            ++g_BootLogo.frame;
        }
        return -1;
    };
    fill();
    EXPECT_EQ(stepTo(40), 0);
    EXPECT_EQ(g_BootLogo.frame, 40) << "before the skip-from frame decide does nothing";
    fill();
    g_BootLogo.entries[0].skipFrom = 10;
    EXPECT_EQ(stepTo(20), 0);
    EXPECT_EQ(g_BootLogo.frame, 20 - 30 + 240) << "fading in: the matching point of the fade-out";
    fill();
    EXPECT_EQ(stepTo(100), 0);
    EXPECT_EQ(g_BootLogo.frame, 240 - 30) << "held: the start of the fade-out";
    fill();
    BootLogo_MarkSeen();
    EXPECT_EQ(stepTo(5), 0);
    EXPECT_EQ(g_BootLogo.index, 1) << "once seen, decide ends the logo";
    EXPECT_EQ(g_BootLogo.frame, 0);
    EXPECT_EQ(BootLogo_Step(), 0);
    EXPECT_EQ(g_BootLogo.frame, 30) << "the next logo begins fully shown";
    fill();
    g_BootLogo.index = 1;
    g_BootLogo.restart = 0;
    g_BootLogo.frame = 1;
    EXPECT_EQ(stepTo(100), 1) << "skip jump 65565 ends the sequence at once";
    g_BootLogo.seen = 0;
}

// A skip jump the data supplies that leads past the eight entries ends the
// sequence instead of reading past them.
TEST_F(FrontEnd, SkipJumpOutsideTheTableEndsTheSequence) {
    for (const int32_t jump : {7, -3, 100000}) {
        BootLogo_Reset();
        BootLogoEntry& e = g_BootLogo.entries[0];
        std::snprintf(e.picture, sizeof e.picture, "grpdat/BootLogo/logo00");
        e.duration = 100;
        e.skipFrom = 0;
        e.skipJump = jump;
        g_BootLogo.entries[7] = e;
        g_BootLogo.entries[7].skipJump = 1;
        g_BootLogo.frame = 40;
        pads.menu.pads[0].buttons[kDecide] = kPadHeld | kPadPressed;
        BootLogo_Step();
        pads.menu.pads[0].buttons[kDecide] = 0;
        int32_t ended = 0;
        bool reachedLast = false;
        for (int32_t i = 0; i < 300 && !ended; ++i) {
            ++g_BootLogo.frame;
            ended = BootLogo_Step();
            reachedLast = reachedLast || g_BootLogo.index == 7;
        }
        DrawList_Reset(nullptr);
        EXPECT_EQ(ended, 1) << jump;
        EXPECT_EQ(reachedLast, jump == 7) << "entry 7 is inside the table, the others are not";
    }
}

// A picture path longer than the entry's 64 bytes is cut, not written past.
TEST_F(FrontEnd, LongLogoPathIsCut) {
    const std::filesystem::path game = shots / "long-path-game";
    std::filesystem::create_directories(game / "grpdat" / "BootLogo");
    std::ofstream(game / "grpdat" / "BootLogo" / "boot_logo.csv")
        << "us,a,1,1,1,1\r\njp," << std::string(100, 'p') << ",240,60,1,-1\r\n,-1\r\n";
    Os_SetGameFolder(game.string());
    BootLogo_ReadTable();
    Os_SetGameFolder(TALVORIN_GFX_TEST_DATA);
    EXPECT_EQ(std::string(g_BootLogo.entries[0].picture), std::string(63, 'p'));
    EXPECT_EQ(g_BootLogo.entries[0].duration, 240);
    EXPECT_EQ(g_BootLogo.entries[1].picture[0], '\0');
}

TEST_F(FrontEnd, TitleKeyGuideByLanguage) {
    EXPECT_STREQ(Title_KeyGuide(1), "%START%%OK%Main Menu %SELECT%Game Close");
    EXPECT_STREQ(Title_KeyGuide(7), Title_KeyGuide(1));
    // The others come in their language's code page, which the text drawer reads.
    const struct {
        int32_t language;
        const char* utf8;
    } cases[] = {
        {CodePage_Japanese, "%START%%OK%メインメニューへ %SELECT%ゲーム終了"},
        {CodePage_TraditionalChinese, "%START%%OK%主菜單 %SELECT%遊戲結束"},
        {CodePage_SimplifiedChinese, "%START%%OK%主菜单 %SELECT%游戏结束"},
        {CodePage_Korean, "%START%%OK%메인메뉴로 %SELECT%게임종료"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::string back;
        ASSERT_TRUE(CodePage_ToUtf8(c.language, Title_KeyGuide(c.language), back));
        EXPECT_EQ(back, c.utf8);
        EXPECT_STRNE(Title_KeyGuide(c.language), c.utf8);
    }
}

// The title runs its script and key guide; decide or START on a pad leaves
// after 16 fade frames for the main menu (side 1 from pads 1-3), SELECT
// closes the game.
TEST_F(FrontEnd, TitleLeavesByThePadThatPressed) {
    const struct {
        const char* name;
        int32_t pad, button;
        int32_t scene, entered, side;
    } cases[] = {
        {"decide on pad 0", 0, kDecide, kSceneMainMenu, kEnteredJust, 0},
        {"START on pad 0", 0, kStart, kSceneMainMenu, kEnteredJust, 0},
        {"decide on pad 2", 2, kDecide, kSceneMainMenu, kEnteredJust, 1},
        {"SELECT closes the game", 1, kSelect, kSceneExit, kEnteredExit, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo.side = 0;
        Scene_Change(kSceneTitle);
        Frame();
        Frame();
        ASSERT_EQ(g_TitleScene.state, kTitleRunning);
        EXPECT_EQ(g_TitleScene.scriptLoaded, 1) << "the sample's title script";
        Frame(c.button, 0, c.pad);
        for (int32_t i = 0; i < kTitleLeaveFrames - 1; ++i) {
            EXPECT_EQ(g_SceneState.scene, kSceneTitle) << "fading, frame " << i;
            Frame();
        }
        Frame();
        EXPECT_EQ(g_SceneState.scene, c.scene);
        EXPECT_EQ(g_SceneEntered, c.entered);
        if (c.side >= 0) EXPECT_EQ(g_BtlModeInfo.side, c.side);
        EXPECT_EQ(g_TitleScene.finalized, 1);
        SceneState_Reset();
    }
}

// Changed settings or progress are saved, with auto-save on, once the main
// menu has faded in and before it takes input; the save's dialogs are drawn
// over it. Without a change it takes input at once.
TEST_F(FrontEnd, MainMenuSavesChangesBeforeItTakesInput) {
    TempFolder user{"talvorin-main-menu-save"};
    Os_SetUserFolder(user.Path().string());
    SaveDataFlow_Init();
    SaveDataFlow_SetAutoAnswer(true);
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        SceneState_Reset();
        MainMenu_Reset();
        SystemSave_Settings()[kSysSettingAutoSave] = 1;
        g_SystemSave.dirty = changed;
        Scene_Change(kSceneMainMenu);
        bool saving = false;
        for (int32_t i = 0; i < 3000 && MainMenu_State() != kMainMenuInput; ++i) {
            Frame();
            saving = saving || MainMenu_State() == kMainMenuSaving;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_EQ(MainMenu_State(), kMainMenuInput);
        EXPECT_EQ(saving, changed);
        EXPECT_FALSE(g_SystemSave.dirty) << "saved";
        EXPECT_FALSE(SaveDataFlow_IsBusy());
    }
    SaveDataFlow_Release();
    g_SystemSave.dirty = false;
    Os_SetUserFolder(shots.string());
}

// Every system voice the options offer has its main-menu navigator (six
// poses) and a voice for each menu item that names one, and its title call.
TEST_F(FrontEnd, EverySystemVoiceHasItsNavigatorItemVoicesAndTitleCall) {
    ASSERT_TRUE(BtlSysVoice_LoadTable());
    MainMenuTable table;
    {
        FileText text;
        ASSERT_TRUE(text.Load("System/str_jp/MainMenuCSText.csv"));
        CsvCellTable cells;
        cells.Parse(text.Data(), text.Size());
        MainMenu_ParseTable(cells, &table);
    }
    for (const BtlSysVoiceEntry& voice : BtlSysVoice_Table()) {
        if (voice.name == "random") continue;
        SCOPED_TRACE(voice.name);
        std::string navi = voice.name;
        navi[0] = char(std::tolower(static_cast<unsigned char>(navi[0])));
        FileText pat;
        ASSERT_TRUE(pat.Load(("./grpdat/MainMenuCS/menucha/menucha_" + navi + ".pat").c_str()));
        std::unique_ptr<PAniDataRecord> record(
            PAniData_ParseMemory(reinterpret_cast<const uint8_t*>(pat.Data()), pat.Size(), false));
        ASSERT_TRUE(record);
        for (int32_t pose = 0; pose < 6; ++pose) {
            char name[16];
            std::snprintf(name, sizeof name, "menucha%03d", pose);
            bool found = false;
            for (const auto& pattern : record->patterns) found = found || std::strcmp(pattern->name.data(), name) == 0;
            EXPECT_TRUE(found) << name;
        }
        const auto exists = [&](const std::string& path) {
            CDxFile file;
            return file.Open((path + ".wav").c_str()) != 0;
        };
        EXPECT_TRUE(exists("./se/mainmenu_se/" + voice.name + "/sys_010_s_0600")) << "the title call";
        int32_t voices = 0;
        for (int32_t entry = 0; entry < kMainMenuRows; ++entry) {
            if (table.voices[entry] < 0) continue;
            char path[96];
            std::snprintf(path, sizeof path, "./se/mainmenu_se/%s/sys_010_s_07%02d", voice.name.c_str(), table.voices[entry]);
            EXPECT_TRUE(exists(path)) << path;
            ++voices;
        }
        EXPECT_GT(voices, 0) << "the table names the items' voices";
    }
}

// Thirty idle seconds (1801 frames of the running title) and the attract
// demo starts on the next, without a sound: both sides to the CPU, the fighters loaded at the
// VS step, the battle in its demo mode.
TEST_F(FrontEnd, TitleStartsTheAttractDemoAfterThirtyIdleSeconds) {
    Scene_Change(kSceneTitle);
    ASSERT_TRUE(RunUntil([] { return g_TitleScene.state == kTitleRunning; }, 10));
    for (int32_t i = 0; i < kTitleIdleLimit + 1; ++i) Frame();
    EXPECT_EQ(g_TitleScene.result, kTitleResultNone) << "still waiting after 1801 idle frames";
    Frame();
    EXPECT_EQ(g_TitleScene.result, kTitleResultAttract);
    for (int32_t i = 0; i < kTitleLeaveFrames && g_SceneState.scene == kSceneTitle; ++i) Frame();
    EXPECT_EQ(g_SceneState.scene, kSceneVsScript);
    EXPECT_EQ(g_BtlModeInfo.demoMode, 1);
    EXPECT_EQ(g_CpuVersusCpuAuto.flag, 1);
    EXPECT_EQ(AppCredit().displayMode, kCreditDisplayAttract) << "the credit line shows the attract demo's form";
}

// The title call speaks 30 frames into the running title and the music
// starts on the frame after it has ended.
TEST_F(FrontEnd, TitleCallSpeaksThenTheMusicStarts) {
    // A sound output the test drains a frame's samples from, as a device would.
    AudioDeviceConfig config;
    config.mode = AudioOutputMode::Pull;
    ASSERT_EQ(Sound_Init(config), 1);
    CDSoundDevice* device = Sound_GetDevice();
    const uint32_t perFrame = uint32_t(device->rate / 60);
    std::vector<int16_t> mix(size_t(perFrame) * 2);
    const auto step = [&] {
        Frame();
        device->output->Mix(mix.data(), perFrame);
    };
    Scene_Change(kSceneTitle);
    for (int32_t i = 0; i < 10 && g_TitleScene.state != kTitleRunning; ++i) step();
    ASSERT_EQ(g_TitleScene.state, kTitleRunning);
    ASSERT_TRUE(g_TitleScene.voice) << "the sample's title call";
    while (g_TitleScene.stateFrames < kTitleCallFrame) {
        EXPECT_EQ(g_TitleScene.voiceState, kTitleVoiceWaiting);
        step();
    }
    EXPECT_EQ(g_TitleScene.voiceState, kTitleVoicePlaying);
    EXPECT_NE(Bgm_GetPlayingNo(), kMainMenuBgm) << "no music while the call speaks";
    for (int32_t i = 0; i < 600 && g_TitleScene.voiceState != kTitleVoiceDone; ++i) step();
    EXPECT_EQ(g_TitleScene.voiceState, kTitleVoiceDone);
    EXPECT_EQ(Bgm_GetCurrentNo(), kMainMenuBgm) << "the menu music, which the main menu carries on";
    EXPECT_EQ(Bgm_GetPlayingNo(), kMainMenuBgm);
    TitleScene_Reset();
    Sound_Shutdown();
}

// The online layer's part of the title's hand-over, by what it reports.
TEST(TitleOnline, HandOverFollowsTheOnlineLayer) {
    const auto view = [](int32_t online, int32_t room, int32_t match, int32_t battle, int32_t ret, int32_t link,
                         bool waiting) {
        TitleOnlineView v;
        v.online = online, v.roomBattle = room, v.matchFlags[1] = match, v.battleState = battle;
        v.returnFlag = ret, v.linkState = link, v.waitingForJoin = waiting;
        return v;
    };
    const struct {
        const char* name;
        TitleOnlineView view;
        int32_t postMatch;
        TitleOnlineStep step;
        int32_t scene;
    } cases[] = {
        {"offline: no part", view(0, 0, 0, 0, 0, 0, false), 0, kTitleOnlineNone, 0},
        {"a join waits: online menus", view(0, 0, 0, 0, 0, 0, true), 0, kTitleOnlineHandOver, kSceneOnlineMenu},
        {"the menus asked back", view(0, 0, 0, 0, 1, 0, false), 0, kTitleOnlineHandOver, kSceneOnlineMenu},
        {"a closing link holds a frame", view(1, 0, 0, 0, 0, 4, false), 0, kTitleOnlineWait, 0},
        {"battle word with a join waiting skips the link", view(0, 0, 0, 2, 0, 4, true), 0, kTitleOnlineHandOver,
         kSceneOnlineMenu},
        {"room battle and rematch: VS screen", view(0, 1, 0, 0, 0, 0, false), kPostMatchRematch,
         kTitleOnlineHandOver, kSceneVsScreen},
        {"room battle, other choice: online menus", view(0, 1, 0, 0, 0, 0, false), kPostMatchMainMenu,
         kTitleOnlineHandOver, kSceneOnlineMenu},
        {"a match flag: online menus", view(0, 1, 1, 0, 0, 0, false), kPostMatchRematch, kTitleOnlineHandOver,
         kSceneOnlineMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Title_OnlineStep(c.view), c.step);
        if (c.step == kTitleOnlineHandOver) EXPECT_EQ(Title_OnlineScene(c.view, c.postMatch), c.scene);
    }
}

TEST_F(FrontEnd, TitlePassesStraightOnAndHonoursRequests) {
    const struct {
        const char* name;
        int32_t titleReturn, request, entered;
        int32_t scene, sceneEntered;
    } cases[] = {
        {"after a forced return", 1, 0, kEnteredJust, kSceneMainMenu, kEnteredJust},
        {"the single-player entry: the single-player menu's mode list", 1, 0, kTitleEnteredSingleMenu,
         kSceneSingleMenu, 17},
        {"training requested after the match", 0, 2, kEnteredJust, kSceneCharaSelect, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneState_Reset();
        g_SceneState.titleReturnValue = c.titleReturn;
        g_SceneState.pendingStartRequest = c.request;
        Scene_Change(kSceneTitle, c.entered);
        for (int32_t i = 0; i < 4 * kTitleLeaveFrames && g_SceneState.scene == kSceneTitle; ++i) Frame();
        EXPECT_EQ(g_SceneState.scene, c.scene);
        EXPECT_EQ(g_SceneEntered, c.sceneEntered);
        if (c.request == 2) EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindTraining);
    }
}

// The boot sequence and the title put the game at rest on their first
// frame: what the last battle loaded for its fighters (here their finish
// list) is released.
TEST_F(FrontEnd, BootSequenceAndTitleReleaseTheLastBattlesFighters) {
    for (const int32_t scene : {kSceneBoot, kSceneTitle}) {
        SCOPED_TRACE(scene);
        g_BtlFinishList.entries = {BtlFinishEntry{"KO", 0, 1, 0}};
        Scene_Change(scene);
        Frame();
        EXPECT_TRUE(g_BtlFinishList.entries.empty());
    }
}

TEST_F(FrontEnd, TitleScreenshotShowsTheScriptPictureAndTheKeyGuide) {
    Scene_Change(kSceneTitle);
    for (int32_t i = 0; i < 40; ++i) Frame();
    Shoot("title");
    EXPECT_GT(Brightest(Pixel(640, 600)), 20) << "the script's backdrop, not the black cover";
    bool guide = false;
    for (int32_t x = 1000; x < 1240 && !guide; x += 2)
        for (int32_t y = 688; y < 712 && !guide; ++y) guide = Brightest(Pixel(x, y)) > 220;
    EXPECT_TRUE(guide) << "the key guide ends at x 1240";
}

// Where each main-menu action leads: its scene, or the "not available yet"
// notice for what this game does not have yet. Paths are the top row and,
// inside a group, the sub row; the debug menu's row is there with the debug
// option (--debug-menu).
TEST_F(FrontEnd, EveryMainMenuActionReachesItsSceneOrTheNotice) {
    constexpr int32_t kNotice = -1;
    OptionText_Load();
    DebugMenu_RequestAtStart(true);
    const struct {
        int32_t action, top, sub;
        int32_t scene;
    } cases[] = {
        {kMainMenuActionSingle, 0, -1, kSceneSingleMenu}, {kMainMenuActionVersusPlayer, 1, 0, kSceneCharaSelect},
        {kMainMenuActionVersusCpu, 1, 1, kSceneCharaSelect}, {kMainMenuActionWatch, 1, 2, kSceneCharaSelect},
        {kMainMenuActionReplays, 1, 3, kSceneReplayList}, {kMainMenuActionOnline, 2, -1, kNotice},
        {kMainMenuActionTraining, 3, 0, kSceneCharaSelect},       {kMainMenuActionTutorial, 3, 1, kSceneTutorialStart},
        {kMainMenuActionMissions, 3, 2, kSceneCharaSelect}, {kMainMenuActionCustomize, 4, -1, kNotice},
        {kMainMenuActionGallery, 5, -1, kSceneGallery},     {kMainMenuActionOptions, 6, -1, kSceneOptions},
        {kMainMenuActionTitle, 7, -1, kSceneTitle},     {kMainMenuActionDebugMenu, 8, -1, kSceneDebugMenu},
        {kMainMenuActionSurvival, 9, -1, kSceneCharaSelect}, {kMainMenuActionTimeAttack, 10, -1, kSceneCharaSelect},
        {kMainMenuActionScoreAttack, 11, -1, kSceneCharaSelect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.action));
        SceneState_Reset();
        g_CpuVersusCpuAuto = CpuVersusCpuAuto{};
        EnterMainMenu();
        for (int32_t i = 0; i < c.top; ++i) {
            Frame(-1, kDirDown);
            Settle();
        }
        if (c.sub >= 0) {
            Frame(kDecide);
            ASSERT_EQ(MainMenu_Level(), 1);
            for (int32_t i = 0; i < c.sub; ++i) {
                Frame(-1, kDirDown);
                Settle();
            }
        }
        ASSERT_EQ(MainMenu_FindAction(*MainMenu_LoadedTable(), MainMenuCursorPos), c.action);
        Frame(kDecide);
        if (c.scene == kNotice) {
            EXPECT_TRUE(MainMenu_NoticeOpen());
            ASSERT_TRUE(RunUntil([] { return !MainMenu_NoticeOpen(); }, 20) == false) << "the notice waits";
            for (int32_t i = 0; i < 12; ++i) Frame();
            Frame(kDecide);
            EXPECT_TRUE(RunUntil([] { return !MainMenu_NoticeOpen(); }, 40)) << "decide closes the notice";
            EXPECT_EQ(MainMenu_State(), kMainMenuInput);
            EXPECT_EQ(g_SceneState.scene, kSceneMainMenu);
        } else {
            // The versus modes go ahead through the first item of their
            // rule page.
            if (MainMenu_State() == kMainMenuOptionPage) {
                ASSERT_TRUE(OptionText_Get(kOptionRowLeave)) << "the rule page's go-ahead item has its label";
                ASSERT_TRUE(RunUntil([] { return OptionsScene_State() == kOptionsPage; }, 600));
                for (int32_t i = 0; i < 6; ++i) Frame();
                Frame(kDecide);
                ASSERT_TRUE(RunUntil([] { return MainMenu_State() != kMainMenuOptionPage; }, 20));
            }
            // Versus play, the practice modes and the challenges then ask for
            // the controllers: each player's pad takes a free side and
            // confirms it.
            const bool asks = c.action == kMainMenuActionVersusPlayer || c.action == kMainMenuActionVersusCpu ||
                              (c.action >= kMainMenuActionTraining && c.action <= kMainMenuActionMissions) ||
                              c.action >= kMainMenuActionSurvival;
            EXPECT_EQ(MainMenu_State() == kMainMenuPadSelect, asks);
            if (MainMenu_State() == kMainMenuPadSelect) {
                ASSERT_TRUE(RunUntil([] { return PadSelect_Get().state == kPadSelectChoosing; }, 600));
                const int32_t players = PadSelect_Get().mode == kPadSelectBothSides ? 2 : 1;
                EXPECT_EQ(players, c.action == kMainMenuActionVersusPlayer ? 2 : 1);
                for (int32_t pad = 0; pad < players; ++pad)
                    for (int32_t press = 0; press < 2; ++press) Frame(kDecide, 0, pad);
                ASSERT_TRUE(RunUntil([] { return MainMenu_State() != kMainMenuPadSelect; }, 60));
            }
            EXPECT_TRUE(RunUntil([] { return g_SceneState.scene != kSceneMainMenu; }, kMainMenuFadeFrames + 2));
            EXPECT_EQ(g_SceneState.scene, c.scene);
            if (c.action == kMainMenuActionVersusPlayer) EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindVersusPlayers);
            if (c.action == kMainMenuActionVersusCpu) EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindVersusCpu);
            EXPECT_EQ(g_CpuVersusCpuAuto.flag, c.action == kMainMenuActionWatch ? 1 : 0);
            if (c.action == kMainMenuActionTitle) EXPECT_EQ(g_SceneState.titleReturnValue, 0);
        }
        MainMenu_Reset();
        OptionsScene_Reset();
        TitleScene_Reset();
    }
}

// Without the debug option the main menu has no debug row: the rows below
// it move up, and the last top row leads where it always did.
TEST_F(FrontEnd, WithoutTheDebugOptionTheMainMenuHasNoDebugRow) {
    OptionText_Load();
    EnterMainMenu();
    const MainMenuTable* table = MainMenu_LoadedTable();
    ASSERT_NE(table, nullptr);
    for (int32_t top = 0; top < table->topCount; ++top) {
        EXPECT_NE(table->topEntry[top], kMainMenuActionDebugMenu) << "top row " << top;
        EXPECT_EQ(MainMenu_FindAction(*table, top), table->topEntry[top]) << "top row " << top;
    }
    EXPECT_EQ(MainMenu_FindAction(*table, 8), kMainMenuActionSurvival);
    EXPECT_EQ(MainMenu_FindAction(*table, 10), kMainMenuActionScoreAttack);
    EXPECT_EQ(MainMenu_FindAction(*table, 101), kMainMenuActionVersusCpu);
}

TEST_F(FrontEnd, MainMenuCursorWrapsAndCancelGoesBack) {
    EnterMainMenu();
    const MainMenuTable& table = *MainMenu_LoadedTable();
    // Without the debug option its row is not among them either.
    EXPECT_EQ(table.topCount, 11) << "the closing row never shows";
    EXPECT_EQ(table.entryCount, 19);
    Frame(-1, kDirUp);
    EXPECT_EQ(MainMenuCursorPos, 10) << "up on the first item wraps to the last shown";
    Settle();
    Frame(-1, kDirDown);
    EXPECT_EQ(MainMenuCursorPos, 0);
    Settle();
    Frame(-1, kDirDown);
    Settle();
    Frame(kDecide);
    ASSERT_EQ(MainMenuCursorPos, 100);
    Frame(-1, kDirUp);
    EXPECT_EQ(MainMenuCursorPos, 103) << "up on the first sub-item wraps to the last";
    Settle();
    Frame(-1, kDirDown);
    EXPECT_EQ(MainMenuCursorPos, 100);
    Frame(kCancel);
    EXPECT_EQ(MainMenu_Level(), 0) << "cancel inside a sub-menu only closes it";
    EXPECT_EQ(MainMenuCursorPos, 1);
    EXPECT_EQ(g_SceneState.scene, kSceneMainMenu);
    Frame(kCancel);
    EXPECT_TRUE(RunUntil([] { return g_SceneState.scene != kSceneMainMenu; }, kMainMenuFadeFrames + 2));
    EXPECT_EQ(g_SceneState.scene, kSceneTitle);
}

// A direction pressed while the current label still slides is carried out
// once it rests.
TEST_F(FrontEnd, MainMenuKeepsAMoveGivenWhileTheLabelSlides) {
    EnterMainMenu();
    Frame(-1, kDirDown);
    ASSERT_EQ(MainMenuCursorPos, 1);
    Frame(-1, kDirDown);
    EXPECT_EQ(MainMenuCursorPos, 1) << "the label still slides";
    Settle();
    EXPECT_EQ(MainMenuCursorPos, 2);
}

// Entering with the cursor inside a sub-menu puts it on the group's item.
TEST_F(FrontEnd, MainMenuReturnsToTheGroupItem) {
    MainMenuCursorPos = 102;
    Scene_Change(kSceneMainMenu);
    ASSERT_TRUE(RunUntil([] { return MainMenu_State() == kMainMenuInput; }));
    EXPECT_EQ(MainMenuCursorPos, 1);
    EXPECT_EQ(MainMenu_Level(), 0);
}

TEST_F(FrontEnd, MainMenuScreenshotsWithASubMenuAndTheNotice) {
    EnterMainMenu();
    Frame(-1, kDirDown);
    Settle();
    Frame(kDecide);
    Settle();
    Shoot("main menu with the versus sub-menu");
    // Lettering of the sub labels beside the list, and of the top list.
    const auto lettered = [this](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int32_t count = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x) count += Brightest(Pixel(x, y)) > 220;
        return count;
    };
    EXPECT_GT(lettered(440, 140, 620, 164), 20) << "\"Versus Player\" beside the list";
    EXPECT_GT(lettered(440, 260, 620, 284), 20) << "\"Replays\", the group's last";
    EXPECT_GT(lettered(90, 100, 260, 124), 20) << "the top list";
    Frame(kCancel);
    Settle();
    // "Online", which this game does not have yet.
    Frame(-1, kDirDown);
    Settle();
    Frame(kDecide);
    ASSERT_TRUE(MainMenu_NoticeOpen());
    for (int32_t i = 0; i < 12; ++i) Frame();
    Shoot("the notice");
    EXPECT_GT(Brightest(Pixel(640, 360)), 40) << "the dialog over the menu";
}

// Scene 34 ("--mode notice"): the picture fades in over 60
// frames, cannot be cut short before frame 180 of its hold, holds 600
// frames and then leaves for the title, which passes on to the main menu.
TEST_F(FrontEnd, NoticePictureFadesHoldsAndLeavesForTheTitle) {
    Scene_Change(kSceneNotice);
    std::vector<int32_t> covers;
    for (int32_t i = 0; i < 60; ++i) {
        Frame();
        covers.push_back(g_NoticeScene.state == kNoticeFadeIn ? NoticeImage_CoverAlpha() : 0);
    }
    EXPECT_EQ(covers[0], 251) << "(1 - x) x 255 after the first frame";
    EXPECT_EQ(covers[29], 128);
    Frame();
    ASSERT_EQ(g_NoticeScene.state, kNoticeHold);
    Shoot("notice picture");
    EXPECT_GT(Brightest(Pixel(640, 200)), 200) << "the picture's heading";
    while (g_NoticeScene.counter < kNoticeSkipFrom) Frame(kStart);
    EXPECT_EQ(g_NoticeScene.state, kNoticeHold) << "START before frame 180 of the hold does nothing";
    Frame(kStart);
    EXPECT_EQ(g_NoticeScene.state, kNoticeFadeOut);
    for (int32_t i = 0; i < 61 && g_SceneState.scene == kSceneNotice; ++i) Frame();
    EXPECT_EQ(g_SceneState.scene, kSceneTitle);
    EXPECT_EQ(g_SceneEntered, kEnteredJust);
    EXPECT_EQ(g_SceneState.titleReturnValue, 1);
    EXPECT_EQ(g_BtlModeInfo.titleReturn[0], 1);

    Scene_Change(kSceneNotice);
    int32_t held = 0;
    for (int32_t frames = 0; g_SceneState.scene == kSceneNotice && frames < 1000; ++frames) {
        Frame();
        held += g_NoticeScene.state == kNoticeHold;
    }
    EXPECT_EQ(held, kNoticeHoldFrames) << "without input it holds 600 frames";
}

}  // namespace
