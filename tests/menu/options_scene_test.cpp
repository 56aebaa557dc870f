// The options scene driven through the pad state as a player would: now
// loading, the list's fade, moves (one buffered while a label slides),
// entries with and without pages, leaving to the main menu or the language
// reload with every save written once, the direct page mode, and a writer
// that fails before its rename.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "files/disk_file.h"
#include "input/numpad_direction.h"
#include "input/pad_test_fixture.h"
#include "menu/menu_shell_hooks.h"
#include "menu/options_scene.h"
#include "platform/os/folders.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save.h"
#include "scene/option_page.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"
#include "shell/settings_file.h"
#include "support/menu_cues.h"
#include "support/temp_folder.h"

namespace {

// A press sets both bits for a single frame, as Frame clears the buttons again after the scene has
// run.
constexpr uint8_t kListPressed = kPadHeld | kPadPressed;
constexpr int32_t kListDecide = 3;
constexpr int32_t kListCancel = 2;

// Counts the rename steps of file writes. The fault hook is a lambda without captures, so the
// count has to live outside the fixture.
int g_renames = 0;

class OptionsSceneTest : public PadViewTest {
protected:
    // Both folders point at the temporary one before the settings are read, so saves land there.
    // The language is set after the read, which could otherwise replace it.
    void SetUp() override {
        PadViewTest::SetUp();
        Os_SetGameFolder(folder.Path().string());
        Os_SetUserFolder(folder.Path().string());
        Menu_InstallOptionPages();
        OptionsScene_Register();
        Settings_Reset();
        Settings_Read();
        g_DisplaySettings.Language = 1;
        g_renames = 0;
        // A hook returning true lets the step go ahead; returning false makes it fail, as the last
        // scene test uses. This one only counts.
        DiskFile_SetFaultHook([](DiskFileStep step) {
            if (step == DiskFileStep::Rename) ++g_renames;
            return true;
        });
    }
    // The hook goes first, so nothing done during the rest of the teardown is counted. The scene,
    // pages and settings are globals that would carry over into the next test.
    void TearDown() override {
        DiskFile_SetFaultHook(nullptr);
        OptionsScene_Reset();
        SceneProc_Reset();
        OptionPage_UnregisterAll();
        OptionPage_SetServices({});
        Settings_Reset();
        SceneState_Reset();
        PadViewTest::TearDown();
    }

    // Runs one frame with at most one button and one direction. The defaults, -1 and 0, mean no
    // input.
    void Frame(int32_t button = -1, uint8_t dir = 0) {
        if (button >= 0) menu.pads[0].buttons[button] = kListPressed;
        if (dir) menu.pads[0].dir = menu.pads[0].repeatDir = Dir(dir, dir, 0);
        // Through the scene switcher, which runs scene 22 only while it is current.
        SceneProc_Dispatch(1);
        // Without this the press would still be down in the next frame and tests could not tell
        // one press from several.
        std::fill(std::begin(menu.pads[0].buttons), std::end(menu.pads[0].buttons), 0);
        menu.pads[0].dir = menu.pads[0].repeatDir = PadDirWord{};
    }
    // Enters scene 22 and waits out the loader; the frames it showed the
    // now-loading screen.
    int32_t EnterAndLoad() {
        // The change is requested first and the first frame acts on it, so that frame is counted
        // separately before the loop.
        Scene_Change(kSceneOptions);
        Frame();
        int32_t loadingFrames = OptionsScene_IsLoading() ? 1 : 0;
        // The comparison relies on the loading states coming first in the enum. The millisecond
        // sleep gives the loader real time to finish, and 5000 rounds keep a stuck loader from
        // hanging the test.
        for (int i = 0; i < 5000 && (OptionsScene_State() <= kOptionsLoading); ++i) {
            Frame();
            if (OptionsScene_IsLoading()) ++loadingFrames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return loadingFrames;
    }
    // Brings a test to the resting list: load, then one frame for each fade step. Cues played on
    // the way are dropped, so a later Take returns just what the test itself caused.
    void ToList() {
        EnterAndLoad();
        for (int i = 0; i < kOptionsFadeFrames; ++i) Frame();
        // A failed ASSERT in a helper returns from the helper alone; the calling test still runs
        // on.
        ASSERT_EQ(OptionsScene_State(), kOptionsList);
        cues.Take();
    }
    void GoTo(int32_t entry) {
        // Down is pressed on frames 0, 6, 12 and so on, which gives each label time to slide. 120
        // frames allow 20 presses before the search gives up.
        for (int i = 0; i < 120 && OptionsScene_Cursor() != entry; ++i) Frame(-1, i % 6 == 0 ? kDirDown : 0);
        ASSERT_EQ(OptionsScene_Cursor(), entry);
        // Idle frames let the last label come to rest, so the next input is not held back by the
        // slide.
        for (int i = 0; i < 6; ++i) Frame();
        cues.Take();
    }

    TempFolder folder;
    MenuCueRecorder cues;
};

TEST_F(OptionsSceneTest, NowLoadingThenTheListFadesInOverTwelveFrames) {
    EXPECT_GE(EnterAndLoad(), 1) << "the now-loading screen shows while the loader runs";
    ASSERT_EQ(OptionsScene_State(), kOptionsFadeIn);
    // Frames 1 to kOptionsFadeFrames - 1 must still be fading; the single frame after the loop
    // completes the fade.
    for (int i = 1; i < kOptionsFadeFrames; ++i) {
        Frame();
        EXPECT_EQ(OptionsScene_State(), kOptionsFadeIn) << "frame " << i;
    }
    Frame();
    EXPECT_EQ(OptionsScene_State(), kOptionsList);
    EXPECT_EQ(OptionsScene_Cursor(), 0);
}

TEST_F(OptionsSceneTest, ASecondDownWhileTheLabelSlidesMovesOnceItRests) {
    ToList();
    Frame(-1, kDirDown);
    EXPECT_EQ(OptionsScene_Cursor(), 1);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{150});
    // This press arrives during the slide and must be neither lost nor acted on at once.
    Frame(-1, kDirDown);
    EXPECT_EQ(OptionsScene_Cursor(), 1) << "remembered while label 1 slides";
    int frames = 0;
    // No further input is given here, so the move to entry 2 can come from the remembered press
    // alone. The limit of 20 ends the loop if it never happens.
    while (OptionsScene_Cursor() == 1 && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(OptionsScene_Cursor(), 2);
    EXPECT_LE(frames, 5);
    // Three ups go from entry 2 to 1, to 0 and then round to the last entry, with idle frames
    // between them for the slides.
    Frame(-1, kDirUp);
    for (int i = 0; i < 6; ++i) Frame();
    Frame(-1, kDirUp);
    for (int i = 0; i < 6; ++i) Frame();
    Frame(-1, kDirUp);
    EXPECT_EQ(OptionsScene_Cursor(), kOptionsLeaveEntry) << "up on the first entry wraps to the last";
}

TEST_F(OptionsSceneTest, EntriesOpenTheirPagesOrStayInTheListWithoutOne) {
    // Registering null replaces the page installed in SetUp, which leaves the entry in the list
    // with nothing to open.
    OptionPage_Register(kOptionPageKeyboard, nullptr);
    ToList();
    GoTo(kOptionPageKeyboard);
    Frame(kListDecide);
    EXPECT_EQ(OptionsScene_State(), kOptionsList) << "no keyboard page registered";
    // A refused entry plays cue 143; an entry that opens its page plays 156, as checked below.
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{143});

    for (int i = 0; i < 120 && OptionsScene_Cursor() != kOptionPageGame; ++i) Frame(-1, i % 6 == 0 ? kDirUp : 0);
    for (int i = 0; i < 6; ++i) Frame();
    cues.Take();
    Frame(kListDecide);
    EXPECT_EQ(OptionsScene_State(), kOptionsPage);
    EXPECT_EQ(cues.Take(), std::vector<int32_t>{156});
    // The page gets idle frames to open before the cancel, and up to six more afterwards to close.
    for (int i = 0; i < 4; ++i) Frame();
    Frame(kListCancel);
    for (int i = 0; i < 6 && OptionsScene_State() == kOptionsPage; ++i) Frame();
    EXPECT_EQ(OptionsScene_State(), kOptionsList) << "the page's back returns to the list";
    // Backing out of a page must not count as leaving the options, so no exit is requested and the
    // scene stays current.
    EXPECT_FALSE(OptionsScene_IsExitRequested());
    EXPECT_EQ(g_SceneState.scene, kSceneOptions);
}

TEST_F(OptionsSceneTest, LeavingFadesOutToTheMainMenuOrTheReloadAndSavesOnce) {
    struct Case {
        const char* what;
        // True leaves by deciding on the last entry, false by cancelling from wherever the cursor
        // is.
        bool viaEntry9;
        bool languageChanged;
        int32_t scene;
    } cases[] = {
        {"decide on entry 9", true, false, kSceneMainMenu},
        {"cancel on the list", false, false, kSceneMainMenu},
        {"cancel after a language change", false, true, kSceneLoading},
    };
    // What one write of every save file and the settings file renames.
    g_renames = 0;
    // The expected count is measured rather than written down, so it follows the number of save
    // files.
    SaveDataAccess_SaveAll();
    Settings_Write();
    const int once = g_renames;
    // With a baseline of zero, the comparisons below would pass even if nothing were written.
    ASSERT_GT(once, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case enters with language 1, so the switch to 0 below happens while the scene is
        // open.
        g_DisplaySettings.Language = 1;
        ToList();
        if (c.viaEntry9) GoTo(kOptionsLeaveEntry);
        if (c.languageChanged) g_DisplaySettings.Language = 0;
        g_SystemSave.dirty = true;
        g_renames = 0;
        Frame(c.viaEntry9 ? kListDecide : kListCancel);
        EXPECT_EQ(cues.Take(), std::vector<int32_t>{c.viaEntry9 ? 156 : 143});
        EXPECT_EQ(OptionsScene_State(), kOptionsLeaving);
        // The scene must not change before the fade is over. The two frames after this loop finish
        // it and switch; the check comes after both, so it does not fix which one does.
        for (int i = 1; i < kOptionsFadeFrames; ++i) Frame();
        EXPECT_EQ(g_SceneState.scene, kSceneOptions) << "still fading";
        Frame();
        Frame();
        EXPECT_EQ(g_SceneState.scene, c.scene);
        EXPECT_EQ(g_renames, once) << "every save file and the settings file, once";
        // The flag set above is expected to survive the way to the main menu and to be cleared on
        // the way to the reload.
        EXPECT_EQ(g_SystemSave.dirty, !c.languageChanged);
        // One more frame in the new scene shows that the saving is not repeated.
        Frame();
        EXPECT_EQ(g_renames, once);
        SceneState_Reset();
    }
}

TEST_F(OptionsSceneTest, DirectModeFinishesWithoutAFadeAndWithoutAPageAtOnce) {
    // The count is one past the last page kind, so there is no page to open and the mode ends
    // without an update.
    OptionsScene_OpenPage(kOptionPageKindCount, 50);
    EXPECT_TRUE(OptionsScene_IsFinished());
    EXPECT_TRUE(OptionsScene_IsExitRequested()) << "nothing to show: as if the player left";
    OptionsScene_Release();

    OptionsScene_OpenPage(kOptionPageGame, 50);
    EXPECT_FALSE(OptionsScene_IsFinished());
    EXPECT_EQ(OptionsScene_GetOpenPageKind(), kOptionPageGame);
    for (int i = 0; i < 5000 && OptionsScene_State() <= kOptionsLoading; ++i) {
        // Direct mode is driven by its own update, not through the scene switcher, so Frame is not
        // used and the cancel below is set and cleared by hand.
        OptionsScene_Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(OptionsScene_State(), kOptionsPage) << "straight to the page, no fade";
    for (int i = 0; i < 4; ++i) OptionsScene_Update();
    menu.pads[0].buttons[kListCancel] = kListPressed;
    OptionsScene_Update();
    menu.pads[0].buttons[kListCancel] = 0;
    for (int i = 0; i < 4; ++i) OptionsScene_Update();
    EXPECT_TRUE(OptionsScene_IsFinished());
    EXPECT_EQ(OptionsScene_State(), kOptionsFinished);
    OptionsScene_Release();
    EXPECT_EQ(OptionsScene_GetOpenPageKind(), -1);
}

// Reads the bytes unchanged for comparison. A file that cannot be opened gives an empty string,
// which is why the test checks first that both files exist.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(OptionsSceneTest, AWriterFailingBeforeItsRenameKeepsThePreviousFilesWhole) {
    ToList();
    Frame(kListCancel);
    for (int i = 0; i < kOptionsFadeFrames + 2; ++i) Frame();
    const std::filesystem::path ini = folder.Path() / "Save/zevor.ini";
    const std::filesystem::path save = folder.Path() / "winsave/_save_gamesetting.dat";
    ASSERT_TRUE(std::filesystem::exists(ini));
    ASSERT_TRUE(std::filesystem::exists(save));
    const std::string iniBefore = Read(ini), saveBefore = Read(save);

    SceneState_Reset();
    // Differs from the value already on disk, so a write that got through would change the file.
    g_DisplaySettings.Brightness = 1;
    // Steps before the rename succeed, so new data may be written, but it must not take the place
    // of the old file.
    DiskFile_SetFaultHook([](DiskFileStep step) { return step != DiskFileStep::Rename; });
    ToList();
    Frame(kListCancel);
    for (int i = 0; i < kOptionsFadeFrames + 2; ++i) Frame();
    // A failed save does not keep the player in the options.
    EXPECT_EQ(g_SceneState.scene, kSceneMainMenu);
    EXPECT_EQ(Read(ini), iniBefore);
    EXPECT_EQ(Read(save), saveBefore);
    DiskFile_SetFaultHook(nullptr);
    // The 1 was set in memory alone; after the reset and a fresh read the brightness is 4 again.
    Settings_Reset();
    Settings_Read();
    EXPECT_EQ(g_DisplaySettings.Brightness, 4) << "the previous file still loads";
}

TEST(SystemSaveApplyTest, AShortImageIsRefusedAndChangesNothing) {
    // The filler makes even a partial copy into the live settings visible.
    std::vector<uint8_t> image(kSystemSaveBytes, 0xAB);
    const std::vector<uint8_t> before(SystemSave_Settings(), SystemSave_Settings() + kSystemSettingsBytes);
    // One byte short of the end of the settings block, the largest size that must still be
    // refused.
    EXPECT_FALSE(SystemSave_Apply(image.data(), kSystemSettingsOffset + kSystemSettingsBytes - 1));
    EXPECT_FALSE(SystemSave_Apply(nullptr, kSystemSaveBytes));
    EXPECT_EQ(std::vector<uint8_t>(SystemSave_Settings(), SystemSave_Settings() + kSystemSettingsBytes), before);
}

}  // namespace
