// The developer's scene list and the settings test screen driven through the
// pad state, without a window: the list's cursor, cancel and the entries
// that skip the controller select; the test screen's cursor, value limits,
// cues, texts, and what Exit and cancel write.
#include <gtest/gtest.h>

#include <string>

#include "files/disk_file.h"
#include "input/pad_test_fixture.h"
#include "menu/testmode/debug_scene_list.h"
#include "menu/testmode/settings_test_screen.h"
#include "platform/os/folders.h"
#include "replay/save/save_record_rules.h"
#include "replay/save/save_records.h"
#include "sound/sound_settings.h"
#include "support/menu_cues.h"
#include "support/temp_folder.h"

namespace {

// Both are indexes into a pad's `buttons` array, as Give uses them; -1 in their place stands for
// no button.
constexpr int32_t kTestDecide = 3;
constexpr int32_t kTestCancel = 2;

// Every test starts with the user folder on a temporary one, the save records reset and the test
// screen's cursor on row 0. Input goes in through Give, one frame at a time, and writes are seen
// only as a count.
class TestModeScreens : public PadViewTest {
protected:
    void SetUp() override {
        PadViewTest::SetUp();
        Os_SetUserFolder(folder.Path().string());
        SaveDataFiles_Reset();
        settingsTestCursor = 0;
        g_writes = 0;
        // Only the rename step counts, so a record saved in several steps adds one. The hook goes
        // in after the reset, which leaves that out of the count.
        DiskFile_SetFaultHook([](DiskFileStep step) {
            if (step == DiskFileStep::Rename) ++g_writes;
            return true;
        });
    }
    void TearDown() override {
        // Taken out before the reset, so that neither it nor a later test runs through this hook.
        DiskFile_SetFaultHook(nullptr);
        SaveDataFiles_Reset();
        PadViewTest::TearDown();
    }
    // One frame of input on a pad: a button pressed, a direction newly given.
    void Give(int32_t pad, int32_t button, uint8_t dir) {
        // All pads are cleared first, so a frame carries only what this call names and nothing is
        // held over from the last one.
        for (int32_t p = 0; p < kPadCount; ++p) {
            std::fill(std::begin(menu.pads[p].buttons), std::end(menu.pads[p].buttons), 0);
            menu.pads[p].dir = menu.pads[p].repeatDir = PadDirWord{};
        }
        if (button >= 0) menu.pads[pad].buttons[button] = kPressedNow;
        // Directions are numbered as on a numeric keypad: 8 up, 2 down, 4 left, 6 right. 0 gives
        // none.
        if (dir) menu.pads[pad].dir = menu.pads[pad].repeatDir = Dir(dir, dir, 0);
    }
    // Returns what the screen returns: 0 while it stays, `kSettingsTestLeave` once it is done.
    int32_t TestFrame(int32_t button = -1, uint8_t dir = 0) {
        Give(0, button, dir);
        return SceneProc_SettingsTest();
    }
    void ListFrame(int32_t pad, int32_t button = -1, uint8_t dir = 0) {
        Give(pad, button, dir);
        DebugList_Input();
    }

    // Static because the hook is a lambda without captures and can't reach a member of the fixture
    // object.
    static int g_writes;
    TempFolder folder{"talvorin-test-mode"};
    MenuCueRecorder cues{{152, 2}};
};
int TestModeScreens::g_writes = 0;

TEST_F(TestModeScreens, TheCursorWrapsAndMovingOntoSeVolumePlaysItsSample) {
    TestFrame(-1, 8);
    EXPECT_EQ(settingsTestCursor, kSettingsTestRows - 1);
    TestFrame(-1, 2);
    EXPECT_EQ(settingsTestCursor, 0);
    // Drops the cues of the two wraps, so that the next Take holds only the step from row 7 to row
    // 8.
    cues.Take();
    settingsTestCursor = 7;
    TestFrame(-1, 2);
    EXPECT_EQ(cues.Take(), (std::vector<int32_t>{152, 2}));
}

TEST_F(TestModeScreens, ValuesKeepToTheirLimits) {
    // `row` places the cursor and `type` picks the stored value, so the two must name the same
    // setting. WinCount 3 pushed right stays 3, while volume 95 pushed right ends on 100.
    const struct {
        int32_t row, type, start, dir, expected;
    } cases[] = {
        {2, kTestWinCount, 3, 6, 3}, {2, kTestWinCount, 1, 4, 1},  {8, kTestSeVolume, 5, 4, 0},
        {8, kTestSeVolume, 95, 6, 100}, {0, kTestDifficulty, 4, 6, 4}, {11, kTestDemoSound, 1, 4, 0},
    };
    for (const auto& c : cases) {
        settingsTestCursor = c.row;
        if (c.type == kTestSeVolume) SoundSetting_Get().se = c.start;
        else if (c.type == kTestWinCount) SaveRecord_SetWord(kSaveRecordGameSetting, kGameSettingRounds, c.start);
        else if (c.type == kTestDifficulty) SaveRecord_SetWord(kSaveRecordGameSetting, kGameSettingLevel, c.start);
        else SaveRecord_SetWord(kSaveRecordGameSetting, kGameSettingOnOff, c.start);
        // Emptied for each case, so the first cue below belongs to this key press.
        cues.Take();
        EXPECT_EQ(TestFrame(-1, uint8_t(c.dir)), 0);
        EXPECT_EQ(SettingsTest_Value(c.type), c.expected) << "row " << c.row << " from " << c.start;
        EXPECT_EQ(cues.Take().front(), 152) << "row " << c.row;
    }
    EXPECT_EQ(g_writes, 0) << "changes alone write nothing";
}

TEST_F(TestModeScreens, ValueTextsStayInsideTheirTables) {
    const struct {
        int32_t type;
        SaveRecordId record;
        uint32_t offset;
        int32_t stored;
        const char* shown;
    } cases[] = {
        {kTestCharaSelectTime, kSaveRecordGameSetting, kGameSettingSelectOption, 0, "Infinity"},
        {kTestCharaSelectTime, kSaveRecordGameSetting, kGameSettingSelectOption, 5, "60"},
        {kTestTimeSpeed, kSaveRecordGameSetting, kGameSettingTimeKind, 9, "Fastest"},
        {kTestVsModeType, kSaveRecordGameSetting, kGameSettingVsWinLimit, -3, "OFF"},
        {kTestAcStartTime, kSaveRecordGameSettingEx, 12, 0, "600 sec."},
        {kTestAcTimeBonus, kSaveRecordGameSettingEx, 16, 12, "240 sec."},
    };
    // The order matters for the check after the loop: asking for the text is what puts the stored
    // index right.
    for (const auto& c : cases) {
        SaveRecord_SetWord(c.record, c.offset, c.stored);
        EXPECT_EQ(SettingsTest_ValueText(c.type), c.shown) << c.type << " stored " << c.stored;
    }
    // A stored "AcTraining" 0 becomes 4 in the record too.
    EXPECT_EQ(SaveRecord_Word(kSaveRecordGameSettingEx, 12), 4);
}

TEST_F(TestModeScreens, ExitWritesTheThreeRecordsAndCancelNothing) {
    settingsTestCursor = 5;
    EXPECT_EQ(TestFrame(kTestCancel), kSettingsTestLeave);
    EXPECT_EQ(g_writes, 0);
    // Down and decide in one frame act on the row highlighted before.
    settingsTestCursor = kSettingsTestRows - 1;
    // The cursor is on the last row, Exit. Decide acts there and the screen leaves, although the
    // same frame's down wraps the cursor to 0.
    Give(0, kTestDecide, 2);
    EXPECT_EQ(SceneProc_SettingsTest(), kSettingsTestLeave);
    EXPECT_EQ(settingsTestCursor, 0);
    EXPECT_EQ(g_writes, 3);
    // Left or right with cancel: the value changes and the screen stays.
    settingsTestCursor = 0;
    // The mirror of the cancel above: with a direction in the same frame, cancel does not leave.
    Give(0, kTestCancel, 6);
    EXPECT_EQ(SceneProc_SettingsTest(), 0);
}

TEST_F(TestModeScreens, TheListCancelsToTheTitleAndStartsScreensWithoutPads) {
    for (int32_t pad : {0, 1}) {
        MainMenu_BuildItems();
        // One step down first, so that cancel is seen to choose "ReturnTitle" from another entry.
        ListFrame(pad, -1, 2);
        ListFrame(pad, kTestCancel);
        ASSERT_EQ(g_SceneMainMenu.decided, 1) << pad;
        EXPECT_STREQ(g_SceneMainMenu.entries[size_t(g_SceneMainMenu.chosen)].key, "ReturnTitle");
        EXPECT_EQ(g_SceneMainMenu.chosenSide, pad);
    }
    for (const char* key : {"CsStory", "ReplayViewer", "Option", "ProcTest", "RankingView", "ReturnTitle", "NetWork"}) {
        // Each key must be in the list, because the walk down ends only on a match.
        MainMenu_BuildItems();
        while (std::string(g_SceneMainMenu.entries[size_t(g_SceneMainMenu.cursor)].key) != key) ListFrame(0, -1, 2);
        // Pad 0 moved the cursor and pad 1 decides: the side recorded is the one that decided.
        ListFrame(1, kTestDecide);
        EXPECT_EQ(g_SceneMainMenu.decided, 1) << key;
        EXPECT_EQ(g_SceneMainMenu.state, kDebugListChoosing) << key;
        EXPECT_EQ(g_SceneMainMenu.chosenSide, 1) << key;
    }
    MainMenu_BuildItems();
    ListFrame(0, kTestDecide);
    EXPECT_EQ(g_SceneMainMenu.decided, 0) << "training asks for its pad first";
    EXPECT_EQ(g_SceneMainMenu.state, kDebugListPadSelect);
    // Pads 2 and 3 do not drive the list.
    MainMenu_BuildItems();
    // Cancel and down together, so either one getting through would show in `decided` or `cursor`.
    ListFrame(2, kTestCancel, 2);
    ListFrame(3, kTestDecide, 2);
    EXPECT_EQ(g_SceneMainMenu.cursor, 0);
    EXPECT_EQ(g_SceneMainMenu.decided, 0);
    DebugList_Release();
    EXPECT_EQ(MainMenu_PlayerCount("VersusPcBattle"), 2);
    EXPECT_EQ(MainMenu_PlayerCount(nullptr), 0);
}

}  // namespace
