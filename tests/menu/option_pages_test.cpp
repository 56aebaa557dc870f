// The System, Sound, Display, Game and Controller pages played through the
// pad state on the sample game's English texts: what each change stores and
// when, what leaving answers, the factory values and colours, values from a
// damaged save or settings file held to their choices, and the results
// reaching the sound, the main loop's display request and the battle's pad
// maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "input/numpad_direction.h"
#include "input/pad_config.h"
#include "input/pad_test_fixture.h"
#include "menu/menu_shell_hooks.h"
#include "menu/option_apply.h"
#include "menu/option_controller_page.h"
#include "menu/option_sound_page.h"
#include "menu/option_system_page.h"
#include "menu/system_setting_record.h"
#include "files/lang_path.h"
#include "platform/os/folders.h"
#include "platform/store/store_user.h"
#include "replay/save/system_save.h"
#include "scene/option_text.h"
#include "shell/game_thread.h"
#include "shell/main_loop.h"
#include "shell/settings_file.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_output.h"
#include "support/menu_cues.h"
#include "support/temp_folder.h"

namespace {

// With the fixture's swap flag decide is button 3 and cancel button 2.
constexpr int32_t kDecide = 3;
constexpr int32_t kCancel = 2;

// Drives one option page at a time by calling its Update directly, without the options scene
// around it. What the options do after a page, such as Option_ApplySettings, a test calls itself,
// which lets it tell what the page stores from what takes effect later.
class OptionPagesTest : public PadViewTest {
protected:
    // The folders and the store language come first because the language path and the texts loaded
    // after them depend on both. The user folder is a fresh temporary one, so Settings_Read finds
    // no settings file and each test starts without one.
    void SetUp() override {
        PadViewTest::SetUp();
        Os_SetGameFolder(TALVORIN_SAMPLE_DATA);
        Os_SetUserFolder(folder.Path().string());
        StoreUser_SetLanguage("english");
        LangPath_StartUp();
        OptionText_Load();
        OptionHelp_Load();
        Menu_InstallSettingServices();
        Menu_InstallOptionPages();
        SystemSave_Reset();
        Settings_Reset();
        Settings_Read();
        DisplayRequest_Set(DisplayRequest{});
        Sound_SetDemoSceneFlag(0);
    }
    // The page has to go before the pads do: destroying the sound page puts the default key repeat
    // back into the pad records. The settings and the display request are global, so they are
    // reset here to keep them out of the next test.
    void TearDown() override {
        page.reset();
        OptionPage_UnregisterAll();
        OptionPage_SetServices({});
        PadConfig_SetServices({});
        OptionText_Release();
        OptionHelp_Release();
        Settings_Reset();
        DisplayRequest_Set(DisplayRequest{});
        PadViewTest::TearDown();
    }

    // The page of the kind built and opened as the options list opens it,
    // its opening frames run.
    void Open(int32_t kind, int32_t pad = 0) {
        // Assigning the new page destroys the one opened before, so references into the old page
        // end here.
        page = OptionPage_Create(kind);
        ASSERT_TRUE(page);
        // The controller page seats this pad in panel 0; the tests of the other pages leave it at
        // pad 0.
        page->targetPad = pad;
        page->BuildItems();
        page->StartOpen(kOptionPageFadeSteps, kOptionInputAny);
        for (int i = 0; i < kOptionPageFadeSteps; ++i) page->Update();
        cues.Take();
    }
    // One frame with buttons pressed this frame and a direction pressed (or
    // held, for hold) on a pad.
    int32_t Frame(std::initializer_list<int32_t> buttons = {}, uint8_t dir = 0, int32_t pad = 0, bool hold = false) {
        for (int32_t button : buttons) menu.pads[pad].buttons[button] = kPressedNow;
        if (dir) menu.pads[pad].dir = menu.pads[pad].repeatDir = hold ? Dir(dir) : Dir(dir, dir, 0);
        const int32_t result = page->Update();
        // Only buttons and directions are cleared, on all pads, not the whole records: these also
        // hold the repeat delays and intervals that the sound page sets and its test reads.
        for (auto& each : menu.pads) {
            std::fill(std::begin(each.buttons), std::end(each.buttons), 0);
            each.dir = each.repeatDir = PadDirWord{};
        }
        return result;
    }
    // Moves the cursor and drops the cues of the way, so a cue that arriving on the row causes is
    // gone too.
    void Down(int32_t steps) {
        for (int32_t i = 0; i < steps; ++i) Frame({}, kDirDown);
        cues.Take();
    }
    // A file that cannot be opened reads as an empty string, so a search in it fails instead of
    // crashing.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::filesystem::path IniPath() const { return folder.Path() / "Save" / "zevor.ini"; }

    TempFolder folder;
    MenuCueRecorder cues{{6, 143, 150, 156}};
    std::unique_ptr<COptionCSComponent> page;
};

TEST_F(OptionPagesTest, TheLanguageChangesAtOnceAndLeavingAsksForTheReloadWithTheIniWritten) {
    g_DisplaySettings.Language = 1;
    Open(kOptionPageSystem);
    ASSERT_STREQ(page->GetLabel(kSystemItemLanguage), "Language");
    EXPECT_EQ(page->GetChoice(kSystemItemLanguage), 1);
    EXPECT_EQ(page->GetValueColor(kSystemItemLanguage, 1, kOptionColourNormal), kOptionColourNormal)
        << "the store's language is the factory value";
    // The item's index is also the number of steps down to it, as the cursor opens on row 0.
    Down(kSystemItemLanguage);
    EXPECT_EQ(Frame({}, kDirLeft), kOptionPageStay);
    EXPECT_EQ(g_DisplaySettings.Language, 0) << "moved without a decide";
    EXPECT_EQ(SystemSetting_Live().Byte(kSetLanguage), 0);
    EXPECT_EQ(page->GetValueColor(kSystemItemLanguage, 0, kOptionColourNormal), kOptionColourChanged);
    EXPECT_TRUE(g_SystemSave.dirty);
    ASSERT_FALSE(std::filesystem::exists(IniPath()));

    // Leaving is what writes the file. With the language moved from 1 to 0 the answer is the
    // reload one, not the plain kOptionPageLeave.
    EXPECT_EQ(Frame({kCancel}), kOptionPageLeaveReload);
    EXPECT_EQ(cues.Take(), (std::vector<int32_t>{150, 156}));
    EXPECT_NE(Read(IniPath()).find("Language=Japanese"), std::string::npos) << Read(IniPath());
}

TEST_F(OptionPagesTest, SystemValuesFromADamagedSaveReadAsZeroAndResetRespectsADisabledAutoSave) {
    // `record` is a view onto the live settings, not a copy: what is set here reaches the page,
    // and what the page stores is read back through it below.
    SystemSettingRecord record = SystemSetting_Live();
    // Modes outside their choices, 3 and 9 here, fall back to 0, while the on/off flag takes any
    // value but 0 as on, so its 7 becomes 1.
    record.SetWord(kSetKeyGuideMode, 3);
    record.SetWord(kSetButtonIconStyle, 9);
    record.SetByte(kSetAutoSave, 0);
    record.SetByte(kSetVsScreenFlagA, 7);
    Open(kOptionPageSystem);
    EXPECT_EQ(page->GetChoice(kSystemItemKeyGuide), 0);
    EXPECT_EQ(page->GetChoice(kSystemItemIconStyle), 0);
    EXPECT_EQ(page->GetChoice(kSystemItemVsScreenA), 1);
    Frame();
    EXPECT_EQ(record.Word(kSetKeyGuideMode), 0) << "written back sane";
    EXPECT_EQ(record.Word(kSetButtonIconStyle), 0);
    EXPECT_EQ(record.Byte(kSetVsScreenFlagA), 1);

    // Reset passes over a greyed item: auto-save is first set to 0 and returns to its factory 1
    // only while enabled. The key guide, set to 2, shows that the rest is reset in both cases.
    struct Case {
        bool autoSaveDisabled;
        int32_t autoSave;
    } cases[] = {{false, 1}, {true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.autoSaveDisabled ? "auto-save greyed" : "auto-save enabled");
        Open(kOptionPageSystem);
        page->SetChoice(kSystemItemAutoSave, 0);
        page->DisableItem(kSystemItemAutoSave, c.autoSaveDisabled);
        page->SetChoice(kSystemItemKeyGuide, 2);
        Down(kSystemItemReset);
        EXPECT_EQ(Frame({kDecide}), kOptionPageStay);
        EXPECT_EQ(record.Byte(kSetAutoSave), c.autoSave);
        EXPECT_EQ(record.Word(kSetKeyGuideMode), 0);
        EXPECT_TRUE(std::filesystem::exists(IniPath())) << "reset writes the settings file";
    }
}

TEST_F(OptionPagesTest, TheKeyboardForPlayerTwoIsStoredAtOnceAndTheOptionsHandItToTheInput) {
    Open(kOptionPageSystem);
    Down(kSystemItemKeyboardPlayer2);
    Frame({}, kDirRight);
    EXPECT_EQ(SystemSetting_Live().Word(kSetKeyboardPlayer2), 1);
    // The page only stores the word; the input's side of it changes when the options apply the
    // record.
    Option_ApplySettings();
    EXPECT_EQ(Option_KeyboardPlayer2(), 1) << "the keyboard now also plays pad slot 1";
    Frame({}, kDirLeft);
    Option_ApplySettings();
    EXPECT_EQ(Option_KeyboardPlayer2(), 0);
}

TEST_F(OptionPagesTest, SoundChangesAreHeardAtOnceAndThePageKeepsItsOwnKeyRepeat) {
    Open(kOptionPageSound);
    // Delay and interval for each repeat stage. They are read from pad 2 although pad 0 opened the
    // page, since the page sets its repeat on the other pads as well.
    for (int32_t stage = 0; stage < kRepeatStageCount; ++stage) {
        const int32_t expected[3][2] = {{20, 1}, {60, 4}, {0, 2}};
        EXPECT_EQ(menu.pads[2].delay[stage], expected[stage][0]);
        EXPECT_EQ(menu.pads[2].interval[stage], expected[stage][1]);
    }
    Option_ApplySettings();
    // The mixer's volume is the stored percentage times 100: 25 gives 2500, and one step right,
    // 26, gives 2600.
    EXPECT_EQ(SoundEffect_GetTypeVolume(SeVolumeType_Effect), 2500);
    Down(kSoundPageEffectItem);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{}) << "the sample started on arrival was taken with the moves";
    Frame({}, kDirRight);
    EXPECT_EQ(SystemSetting_Live().Byte(kSetSeVolume), 26) << "stored in the frame of the change";
    Option_ApplySettings();
    EXPECT_EQ(SoundEffect_GetTypeVolume(SeVolumeType_Effect), 2600) << "what the mixer plays effects at";

    // The sample effect repeats every 60 frames while the cursor stays.
    int32_t samples = 0;
    // 120 frames hold two full periods of 60, wherever in a period the count begins.
    for (int i = 0; i < 120; ++i) {
        Frame();
        for (int32_t cue : cues.Take()) samples += cue == kSoundPageSampleEffect;
    }
    EXPECT_EQ(samples, 2);
    // 70 frames are longer than one period, so a sample still repeating would show up beside the
    // 150 of the cursor's move.
    Frame({}, kDirDown);
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{150}) << "none once the cursor has left";

    // The default repeat comes back with the page's destruction, not with a leave answer, so it
    // holds however the page is closed.
    page.reset();
    for (int32_t stage = 0; stage < kRepeatStageCount; ++stage) {
        EXPECT_EQ(menu.pads[2].delay[stage], kRepeatDefaultDelay);
        EXPECT_EQ(menu.pads[2].interval[stage], kRepeatDefaultInterval);
    }
}

TEST_F(OptionPagesTest, APercentageAbove100IsHeldTo100AndResetGivesTheFactoryVolumes) {
    SystemSetting_Live().SetByte(kSetBgmVolume, 200);
    // The master volume lives in the save image outside the settings record, and its factory value
    // is 100 where the other three have 25.
    g_SystemSave.image[kSysMasterVolume] = 7;
    Open(kOptionPageSound);
    EXPECT_EQ(page->GetChoice(1), 100);
    Frame();
    EXPECT_EQ(SystemSetting_Live().Byte(kSetBgmVolume), 100);
    // Row 4, below the volumes, is the reset row.
    Down(4);
    Frame({kDecide});
    EXPECT_EQ(g_SystemSave.image[kSysMasterVolume], 100);
    for (SettingField field : {kSetBgmVolume, kSetSeVolume, kSetVoiceVolume}) EXPECT_EQ(SystemSetting_Live().Byte(field), 25);
    for (int32_t item = 0; item < kSoundPageVolumes; ++item)
        EXPECT_EQ(page->GetValueColor(item, page->GetChoice(item), kOptionColourNormal), kOptionColourNormal);
}

TEST_F(OptionPagesTest, DisplayValuesOutsideTheirChoicesAreHeldAndDecideFilesOneRequestTheMainLoopApplies) {
    // The stream creates the file but not its folder, so Save has to exist first.
    std::filesystem::create_directories(folder.Path() / "Save");
    std::ofstream(IniPath()) << "[System]\nUseVSync=1\n[Display]\nResolutionType=12\nFullScreen=5\nBrightness=15\nAntialias=3\n";
    Settings_Reset();
    // SetUp read the settings before this file existed, so they are read again.
    Settings_Read();
    Open(kOptionPageDisplay);
    // Resolution 12 is held to its last choice, 8, and brightness 15 to 9, but a full-screen value
    // of 5 becomes 0.
    EXPECT_EQ(page->GetChoice(0), 8);
    EXPECT_EQ(page->GetChoice(1), 0);
    EXPECT_EQ(page->GetChoice(3), 3) << "antialiasing keeps its fourth choice";
    EXPECT_EQ(page->GetChoice(4), 9);
    // Writing right after opening shows that the held values also went back into the settings and
    // are not just displayed.
    ASSERT_TRUE(Settings_Write());
    const std::string written = Read(IniPath());
    for (const char* line : {"ResolutionType= 8", "FullScreen= 0", "Brightness= 9"})
        EXPECT_NE(written.find(line), std::string::npos) << line << "\n" << written;

    // Stepping and leaving asks for nothing.
    Frame({}, kDirLeft);
    // Cancel drops the step: the page opened next starts from resolution 8 again.
    EXPECT_EQ(Frame({kCancel}), kOptionPageLeave);
    EXPECT_FALSE(DisplayRequest_Get().Pending());

    Open(kOptionPageDisplay);
    // Resolution goes from 8 to 7 on row 0, then brightness from 9 to 8 on row 4; both wait for
    // the decide.
    Frame({}, kDirLeft);
    Down(4);
    Frame({}, kDirLeft);
    EXPECT_FALSE(DisplayRequest_Get().Pending()) << "nothing before decide";
    EXPECT_EQ(g_DisplaySettings.Brightness, 9);
    Frame({kDecide});
    const DisplayRequest request = DisplayRequest_Get();
    // 7 is the stepped resolution; the 0, 1 and 3 match the held full-screen value and the file's
    // UseVSync and Antialias. The decide was pressed on the brightness row, so it files the whole
    // mode from any of these rows.
    EXPECT_EQ(request, (DisplayRequest{0, 7, 1, 3})) << "all of the mode from one decide";
    EXPECT_EQ(g_DisplaySettings.Brightness, 8) << "brightness at once";
    EXPECT_EQ(Display_AntialiasSamples(3), kAntialiasHighestSamples);
    // Stands in for the main loop, which applies the request; only then does the resolution
    // setting become 7.
    EXPECT_TRUE(Display_ApplyModeChange(request));
    EXPECT_EQ(g_DisplaySettings.ResolutionType, 7);
    EXPECT_EQ(Settings_ResolutionSize(g_DisplaySettings.ResolutionType).width, 2560);
}

TEST_F(OptionPagesTest, GameValuesAreStoredOnChangeAndResetStoresTheFactoryRules) {
    SystemSettingRecord record = SystemSetting_Live();
    record.SetByte(kSetCpuLevel, 5);
    record.SetByte(kSetNetLevel, 0);
    Open(kOptionPageGame);
    // The level is stored one higher than its choice: 5 shows as choice 4, and a step left to
    // choice 3 stores 4.
    EXPECT_EQ(page->GetChoice(0), 4);
    Frame({}, kDirLeft);
    EXPECT_EQ(record.Byte(kSetCpuLevel), 4) << "the choice plus one, in the frame of the change";
    // Ten steps down from row 0 reach the reset row.
    Down(10);
    Frame({kDecide});
    // Matched by index with `fields` below; the two lists have to keep the same order.
    const uint8_t expected[] = {3, 2, 2, 2, 2, 0};
    const SettingField fields[] = {kSetCpuLevel, kSetArcadeRounds, kSetVersusRounds, kSetArcadeTime, kSetVersusTime,
                                   kSetOverlayMenuHold};
    for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(record.Byte(fields[i]), expected[i]) << fields[i];
    EXPECT_EQ(record.Byte(kSetNetLevel), 2);
    EXPECT_EQ(g_SystemSave.image[kSysNetOptionA], 0);
    EXPECT_EQ(g_SystemSave.image[kSysNetOptionB], 1);
}

TEST(ControllerIdsTest, StoredButtonsAndIdsConvertBothWays) {
    // Indexed by stored button. Button 8 has no id, hence its -1.
    const int32_t ids[] = {7, 6, 4, 5, 11, 8, 12, 9, -1, 15, 13, 10};
    for (int32_t button = 0; button < 12; ++button) {
        EXPECT_EQ(ControllerPage_IdOfButton(button), ids[button]) << button;
        if (ids[button] >= 0) {
            EXPECT_EQ(ControllerPage_ButtonOfId(ids[button]), button);
        }
    }
    // -1 has to be refused before any search by id: it stands in the table at button 8, which a
    // plain search would return.
    for (int32_t id : {-1, 0, 3, 14, 16}) EXPECT_EQ(ControllerPage_ButtonOfId(id), -1) << id;
    EXPECT_EQ(ControllerPage_IdOfButton(-1), -1);
}

TEST_F(OptionPagesTest, ControllerAssignmentsSwapClearAndReachTheBattlesPadMap) {
    // Points at pad 0's row in the live settings, one signed byte for each button row, -1 meaning
    // none. The page's writes show through it at once.
    int8_t* row = reinterpret_cast<int8_t*>(SystemSetting_Live().Data() + kSetPadRows);
    row[3] = 8;
    Open(kOptionPageController);
    const auto& panel = static_cast<COptionController&>(*page).Panel(0);
    ASSERT_EQ(panel.pad, 0);
    EXPECT_EQ(panel.ids[3], -1) << "a stored 8 shows as none";
    Frame();
    EXPECT_EQ(row[3], -1) << "and is written back as none";

    // Down from the exit row wraps to row 0; a button pressed there does
    // nothing until decide makes the row wait for one, then button 9 is
    // assigned.
    Frame({}, kDirDown);
    ASSERT_EQ(panel.row, 0);
    Frame({9});
    EXPECT_EQ(row[0], 0) << "no row waits";
    // The decide press only starts the wait and is not taken as the button itself; the next
    // frame's press is.
    Frame({kDecide});
    EXPECT_TRUE(panel.waiting);
    Frame({9});
    EXPECT_FALSE(panel.waiting);
    // The panel keeps the id, the settings keep the button: button 9 has id 15.
    EXPECT_EQ(panel.ids[0], 15);
    EXPECT_EQ(row[0], 9);
    // Button 1 belongs to row 1: pressed on row 0 the two swap.
    Frame({kDecide});
    Frame({1});
    // Row 0 held 9 and row 1 held 1, so after the swap neither button is lost or assigned twice.
    EXPECT_EQ(row[0], 1);
    EXPECT_EQ(row[1], 9);
    // Holding right clears the row on the 16th frame.
    for (int i = 0; i < kControllerClearHold - 1; ++i) Frame({}, kDirRight, 0, true);
    // One frame short of kControllerClearHold leaves the button alone. The last argument makes the
    // direction held without being pressed anew, so the hold counts up and no new press restarts
    // it.
    EXPECT_EQ(row[0], 1);
    Frame({}, kDirRight, 0, true);
    EXPECT_EQ(row[0], -1);

    // The battle's map follows once the options apply the record.
    Frame({}, kDirDown);
    Frame({kDecide});
    Frame({4});
    // Until this call the new assignment is only in the settings record; here it reaches the pad
    // configuration that the battle reads.
    Option_ApplySettings();
    PadState view;
    // Set by hand, without Frame, because the press is to be read through the battle's button map
    // and not by the page.
    menu.pads[0].buttons[4] = kPressedNow;
    PadState_GetPad(view, 0, 0);
    const int32_t bRow = 1;
    EXPECT_EQ(PadConfig_GetRecord(0)->assignment[bRow], 4);
    EXPECT_EQ(GameButtons_Pressed(*PadConfig_GetRecord(0), view, 0), g_GameButtonTable[bRow].gameBits);
}

// Back leaves the panel from any row, unless a row waits for a button (back
// is then the button assigned); the reset row gives the factory layout back.
TEST_F(OptionPagesTest, BackLeavesAControllerPanelAndItsResetGivesTheFactoryLayoutBack) {
    int8_t* row = reinterpret_cast<int8_t*>(SystemSetting_Live().Data() + kSetPadRows);
    uint8_t defaults[kSettingRecordBytes];
    SystemSettingRecord_Defaults(defaults, 0);
    // Points into `defaults`, so that buffer has to live as long as the comparisons at the end of
    // the test.
    const int8_t* factory = SystemSettingRecord(defaults).PadRow(0);
    std::copy(factory, factory + kControllerButtonRows, row);
    Open(kOptionPageController);
    const auto& panel = static_cast<COptionController&>(*page).Panel(0);
    Frame({}, kDirDown);
    Frame({kDecide});
    // While a row waits, cancel is captured like any other button and the panel stays open.
    Frame({kCancel});
    EXPECT_EQ(row[0], kCancel) << "the waiting row takes back as its button";
    // Up twice from row 0: the reset row, then decide.
    Frame({}, kDirUp);
    Frame({}, kDirUp);
    ASSERT_EQ(panel.row, kControllerResetRow);
    Frame({kDecide});
    EXPECT_EQ(std::vector<int8_t>(row, row + kControllerButtonRows), std::vector<int8_t>(factory, factory + kControllerButtonRows))
        << "the reset restores what a new save starts with";
    // One step up from the reset row is a button row with nothing waiting, so the same cancel now
    // leaves and is not assigned.
    Frame({}, kDirUp);
    EXPECT_EQ(Frame({kCancel}), kOptionPageLeave) << "back on a button row leaves";
    EXPECT_EQ(std::vector<int8_t>(row, row + kControllerButtonRows), std::vector<int8_t>(factory, factory + kControllerButtonRows));
}

TEST_F(OptionPagesTest, APadThatLeavesAPanelCannotJoinTheOtherInTheSameFrame) {
    Open(kOptionPageController, 1);
    const auto& controller = static_cast<COptionController&>(*page);
    ASSERT_EQ(controller.Panel(0).pad, 1);
    // The sub button both leaves a panel and joins a free one. Panel B is free here, so if the one
    // press were read twice, pad 1 would sit down in B and the page would stay open.
    EXPECT_EQ(Frame({kSubButton}, 0, 1), kOptionPageLeave) << "pad 1 leaves panel A; both are empty";

    Open(kOptionPageController, 1);
    // Taken anew because Open destroyed the page that `controller` refers to.
    const auto& second = static_cast<COptionController&>(*page);
    Frame({kSubButton}, 0, 2);
    EXPECT_EQ(second.Panel(1).pad, 2) << "pad 2 joins panel B with its sub button";
    // Panel A empties, but pad 2 still holds panel B, so the page stays until that pad leaves as
    // well.
    Frame({kSubButton}, 0, 1);
    EXPECT_EQ(second.Panel(0).pad, -1);
    EXPECT_EQ(second.Panel(1).pad, 2);
    EXPECT_EQ(Frame({kSubButton}, 0, 2), kOptionPageLeave) << "the last panel left";
}

}  // namespace
