// The replay files in real pixels against stored goldens: the browser over a
// fixture folder (a sub-folder, replays, one of another version in its
// colour, one cut short, a Japanese name) with the cursor on the other
// version and on the cut one, with their messages in the panel; and the
// replay menu scene around it, faded in over its background.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <fstream>
#include <thread>

#include "files/byte_order.h"
#include "files/disk_path.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "platform/os/folders.h"
#include "replay/browser/replay_browser.h"
#include "replay/browser/replay_menu_scene.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/scene_state.h"
#include "support/gl_picture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

void WriteReplay(const fs::path& path, uint32_t version, uint16_t year) {
    CReplayFile replay;
    replay.header.date[0] = year;
    replay.header.date[1] = 12;
    replay.header.date[2] = 15;
    replay.header.winner = 0;
    replay.header.sides[1].cpu = 1;
    std::vector<uint8_t> bytes = replay.WriteAll();
    Le_WriteU32(&bytes[16], version);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A replay of one round whose file ends in the middle of its inputs: its
// header reads, its rounds do not.
void WriteCutReplay(const fs::path& path) {
    CReplayFile replay;
    ReplayInputSet& round = replay.Round(0);
    for (int32_t frame = 0; frame < 600; ++frame) ReplayInputStream_Append(round.streams[0], uint8_t(frame / 7 % 16));
    std::vector<uint8_t> bytes = replay.WriteAll();
    bytes.resize(bytes.size() - 300);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ReplayBrowserPicture : public GlPictureTest<kScreenWidth, kScreenHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        Os_SetUserFolder(user.Path().string());
        LangPath_StartUp();
        BMFont_LoadLanguageSet(0);
        ASSERT_EQ(SysString_Load(), 1);
        ASSERT_GE(SysWinSkin_Load(), 1);
        DrawList_InitDefault();
        const fs::path replay = user.Path() / "Replay";
        fs::create_directories(replay / "tournament");
        WriteReplay(replay / "first_match.rep", kReplayVersion, 2026);
        WriteReplay(replay / "second_match.rep", kReplayVersion, 2025);
        WriteReplay(replay / "older_build.rep", 0xC0000002u, 2024);
        WriteReplay(replay / "\xE3\x83\xAA\xE3\x83\x97\xE3\x83\xAC\xE3\x82\xA4.rep", kReplayVersion, 2026);
        WriteCutReplay(replay / "cut_short.rep");
        DiskPath_ForgetListings();
    }
    void TearDown() override {
        ReplayMenu_Reset();
        DrawList_FreeDefault();
        SysWinSkin_Release();
        GlPictureTest::TearDown();
    }
    static void WaitFor(const CReplayFilerLayer& browser) {
        for (int32_t pass = 0; pass < 20000 && !browser.Settled(); ++pass)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(browser.Settled());
    }
    void ExpectPicture(const std::function<void()>& draw, const char* name) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        DrawList_Reset(DrawList_Default());
        draw();
        ASSERT_EQ(DrawList_Flush(nullptr), 1);
        const size_t lit = ExpectMatchesGolden(ImageHalved(ReadBackBuffer(kScreenWidth, kScreenHeight)),
                                               std::string(TALVORIN_SAVE_GOLDENS) + "/" + name + ".png");
        EXPECT_GT(lit, 1000u);
    }

    const TempFolder user{"talvorin-replay-browser-picture"};
};

TEST_F(ReplayBrowserPicture, TheBrowserShowsAnotherVersionInItsColourWithItsMessage) {
    CReplayFilerLayer browser;
    browser.layer = kReplayMenuLayer;
    browser.currentPath = "./Replay";
    browser.Open();
    WaitFor(browser);
    ASSERT_EQ(browser.Entries().size(), 6u);
    while (browser.Entries()[size_t(browser.Cursor())].name != "older_build.rep") {
        browser.direction = 2;
        browser.Update();
        WaitFor(browser);
    }
    ASSERT_EQ(browser.Panel().code, -1);
    ExpectPicture([&] { browser.Draw(); }, "replay_browser_other_version");
    browser.Close();
}

// The screen's title and key guide over the list; a replay cut short is
// listed in grey, the panel says it is damaged, and decide does not play it.
TEST_F(ReplayBrowserPicture, ACutShortReplayIsListedAsDamagedAndCannotBeChosen) {
    CReplayFilerLayer browser;
    browser.layer = kReplayMenuLayer;
    browser.currentPath = "./Replay";
    browser.Open();
    WaitFor(browser);
    while (browser.Entries()[size_t(browser.Cursor())].name != "cut_short.rep") {
        browser.direction = 2;
        browser.Update();
        WaitFor(browser);
    }
    browser.direction = 0;
    EXPECT_EQ(browser.Entries()[size_t(browser.Cursor())].status, kEntryDamaged);
    ASSERT_EQ(browser.Panel().code, -5);
    ExpectPicture([&] { browser.Draw(); }, "replay_browser_damaged");
    browser.action = kFilerActionDecide;
    browser.Update();
    EXPECT_EQ(browser.state, kFilerBrowsing) << "a damaged replay is not chosen";
    browser.Close();
}

TEST_F(ReplayBrowserPicture, TheReplayMenuFadesInOverItsBackground) {
    g_SceneEntered = kEnteredJust;
    SceneReplayVSMenu_Step();
    ASSERT_NE(ReplayMenu_Scene(), nullptr);
    WaitFor(*ReplayMenu_Scene()->browser);
    // Sixteen frames of fade: the last one shows the scene.
    for (int32_t frame = 0; frame < 15; ++frame) {
        DrawList_Reset(DrawList_Default());
        SceneReplayVSMenu_Step();
        EXPECT_NE(ReplayMenu_Scene()->fade, kMenuShown) << frame;
    }
    ExpectPicture([] { SceneReplayVSMenu_Step(); }, "replay_menu");
    EXPECT_EQ(ReplayMenu_Scene()->fade, kMenuShown);
    EXPECT_FLOAT_EQ(ReplayMenu_Scene()->alpha, 0.0f);
    EXPECT_FALSE(SceneProc_ReplayMenuStateIs4());
    // Cancelled, the scene fades out over sixteen frames and is done: its
    // state is 4 on the frame it finishes, and then it is gone.
    ReplayMenu_Scene()->browser->state = kFilerCancelled;
    int32_t frames = 0;
    while (ReplayMenu_Scene() && frames < 40) {
        EXPECT_FALSE(SceneProc_ReplayMenuStateIs4()) << frames;
        SceneReplayVSMenu_Step();
        ++frames;
    }
    EXPECT_EQ(ReplayMenu_Scene(), nullptr);
    EXPECT_FALSE(SceneProc_ReplayMenuStateIs4());
}

}  // namespace
