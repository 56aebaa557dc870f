// The customize scene's driver frame by frame over sub-menus of the test's
// own: black and loading until both loads are done, the 12-frame fade-in
// before the first Update, kind 13 fading out and, once the loader ended,
// the sub-menu gone and the main menu chosen in the same frame; a streaming
// sub-menu's loader ends on `closing` before the switch; a forced return to
// the title closes the open dialog declined and lets the scene go.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "playercard/customize/customize_menu.h"
#include "playercard/customize/customize_scene.h"
#include "scene/scene_leave.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"
#include "shell/scene_state.h"

namespace {

// What the test's sub-menu did, and what it answers.
struct Record {
    std::atomic<bool> gate{true};      // Load waits while false
    std::atomic<bool> stream{false};   // Load goes on until `closing`
    std::atomic<bool> sawClosing{false};
    int32_t updates = 0;
    int32_t updatesBeforeActive = 0;
    int32_t answer = kCustomizeStay;
    bool deleted = false;
};
Record* g_record = nullptr;

class TestMenu final : public CCustomizeMenuBase {
public:
    ~TestMenu() override { g_record->deleted = true; }
    void Load() override {
        while (!g_record->gate.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loaded.store(1);
        while (g_record->stream.load() && !closing.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (g_record->stream.load()) g_record->sawClosing.store(true);
    }
    int32_t Update() override {
        ++g_record->updates;
        if (CustomizeScene_View().state != kCustomizeActive) ++g_record->updatesBeforeActive;
        return g_record->answer;
    }
    void Draw(uint32_t, int32_t) override {}
};

std::unique_ptr<CCustomizeMenuBase> MakeTestMenu(int32_t) {
    g_record->deleted = false;
    return std::make_unique<TestMenu>();
}

class CustomizeSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_record = &record_;
        SceneResourceThread_SetWaitOnPoll(false);
        CustomizeScene_SetMenuMaker(MakeTestMenu);
        SceneState_Reset();
        g_SceneState.scene = kSceneCustomize;
        g_SceneEntered = kEnteredJust;
    }
    void TearDown() override {
        CustomizeScene_Release();
        CustomizeScene_SetMenuMaker(nullptr);
        SceneLeave_SetServices(SceneLeaveServices{});
        SceneResourceThread_SetWaitOnPoll(true);
        SceneState_Reset();
        g_record = nullptr;
    }

    // Frames until the scene stands in the state; false after `limit`.
    static bool RunUntil(int32_t state, int32_t limit = 2000) {
        for (int32_t i = 0; i < limit; ++i) {
            if (CustomizeScene_View().state == state) return true;
            CustomizeScene_Proc();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    Record record_;
};

TEST_F(CustomizeSceneTest, TheDriverLoadsFadesInRunsAndLeavesForTheMainMenu) {
    record_.gate = false;
    CustomizeScene_Proc();
    ASSERT_TRUE(RunUntil(kCustomizeMenuLoading));
    for (int32_t i = 0; i < 20; ++i) CustomizeScene_Proc();
    EXPECT_EQ(CustomizeScene_View().state, kCustomizeMenuLoading) << "loading until the sub-menu's Load is done";
    record_.gate = true;
    ASSERT_TRUE(RunUntil(kCustomizeFadingIn));
    int32_t fading = 0;
    while (CustomizeScene_View().state == kCustomizeFadingIn && fading < 100) {
        CustomizeScene_Proc();
        ++fading;
    }
    EXPECT_NEAR(fading, kCustomizeFadeFrames, 1);
    EXPECT_EQ(record_.updates, 0) << "no Update before the fade-in ended";
    CustomizeScene_Proc();
    EXPECT_EQ(record_.updates, 1);

    record_.answer = kCustomizeLeave;
    CustomizeScene_Proc();
    EXPECT_EQ(CustomizeScene_View().state, kCustomizeFadingOut);
    record_.answer = kCustomizeStay;
    for (int32_t i = 0; i < 100 && CustomizeScene_View().exists; ++i) {
        CustomizeScene_Proc();
        EXPECT_EQ(record_.deleted, !CustomizeScene_View().exists) << "the sub-menu goes in the frame the scene goes";
    }
    EXPECT_FALSE(CustomizeScene_View().exists);
    EXPECT_TRUE(record_.deleted);
    EXPECT_EQ(g_SceneState.scene, kSceneMainMenu);
    EXPECT_EQ(record_.updatesBeforeActive, 0);
}

TEST_F(CustomizeSceneTest, AStreamingLoaderEndsOnClosingBeforeTheSwitch) {
    record_.stream = true;
    CustomizeScene_Proc();
    ASSERT_TRUE(RunUntil(kCustomizeActive));
    EXPECT_TRUE(CustomizeScene_View().loaderRunning) << "still streaming";
    record_.answer = kCustomizeCardParts;
    CustomizeScene_Proc();
    record_.answer = kCustomizeStay;
    ASSERT_TRUE(RunUntil(kCustomizeMenuLoading));
    EXPECT_TRUE(record_.sawClosing) << "the old loader saw closing and ended before the next sub-menu";
    record_.stream = false;
}

TEST_F(CustomizeSceneTest, AForcedReturnToTheTitleClosesTheDialogAndLetsTheSceneGo) {
    CustomizeScene_Proc();
    ASSERT_TRUE(RunUntil(kCustomizeActive));
    CustomizeMenu_OpenDialog(kDlgButtonsYesNo, {"question"});
    ASSERT_TRUE(CustomizeMenu_DialogOpen());
    SceneLeaveServices lost;
    lost.connectionLost = [] { return 1; };
    SceneLeave_SetServices(lost);
    CustomizeScene_Proc();
    EXPECT_FALSE(CustomizeMenu_DialogOpen());
    EXPECT_EQ(CustomizeMenu_Dialog().result, kDlgResultDeclined);
    EXPECT_FALSE(CustomizeScene_View().exists);
    EXPECT_TRUE(record_.deleted);
    EXPECT_EQ(g_SceneState.scene, kSceneTitle);
}

}  // namespace
