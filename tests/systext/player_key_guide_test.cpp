// The online menus' key guides speak to the device their player last pressed
// on, whatever the 4 s alternation shows; other scenes, a settings choice of
// pad marks or keys only, and the time before the first press keep the
// alternation.
#include <gtest/gtest.h>

#include <vector>

#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/fake_clock.h"
#include "systext/key_glyph.h"
#include "systext/key_guide.h"
#include "systext/systext_shell_hooks.h"

namespace {

class PlayerKeyGuide : public ::testing::Test {
protected:
    void SetUp() override {
        saved = g_FrameServices;
        savedScene = g_SceneState.scene;
        g_FrameServices = Systext_ShellHooks().frame;
        KeyGuide_Reset();
    }
    void TearDown() override {
        g_FrameServices = saved;
        g_SceneState.scene = savedScene;
        g_KeyGuideSettings = KeyGuideSettings{};
        KeyGuide_Reset();
    }
    // The modes shown over `steps` alternation intervals.
    std::vector<int32_t> Modes(int steps) {
        std::vector<int32_t> modes;
        for (int i = 0; i < steps; ++i) {
            clock.AdvanceMs(4001);
            KeyGuide_Alternate();
            modes.push_back(KeyGuide_Mode());
        }
        return modes;
    }

    FakeClock clock;
    FrameServices saved;
    int32_t savedScene = 0;
};

TEST_F(PlayerKeyGuide, TheOnlineMenusShowThePressedDevicesGlyphsThroughTheAlternation) {
    g_SceneState.scene = kSceneOnlineMenu;
    EXPECT_EQ(Modes(2), (std::vector<int32_t>{1, 0})) << "before any press the alternation shows";
    KeyGuide_NotePress(kKeyGuideKeyboard1);
    EXPECT_EQ(Modes(3), (std::vector<int32_t>{1, 1, 1})) << "a keyboard player sees keys";
    KeyGuide_NotePress(kKeyGuidePad);
    EXPECT_EQ(Modes(3), (std::vector<int32_t>{0, 0, 0})) << "a pad player sees the pad's marks";
    KeyGuide_NotePress(kKeyGuideKeyboard2);
    EXPECT_EQ(Modes(2), (std::vector<int32_t>{2, 2})) << "the second keyboard's keys";
    KeyGuide_NotePress(7);
    EXPECT_EQ(KeyGuide_Mode(), kKeyGuideKeyboard2) << "a mode outside 0-2 is no device";

    // Back in the main menu the alternation shows again.
    g_SceneState.scene = kSceneMainMenu;
    KeyGuide_Reset();
    KeyGuide_NotePress(kKeyGuideKeyboard1);
    EXPECT_EQ(Modes(2), (std::vector<int32_t>{1, 0}));
}

TEST_F(PlayerKeyGuide, ASettingsChoiceOfMarksOrKeysWinsOverThePressedDevice) {
    g_SceneState.scene = kSceneOnlineMenu;
    KeyGuide_NotePress(kKeyGuideKeyboard1);
    g_KeyGuideSettings.keyGuideMode = kKeyGuideSettingPad;
    KeyGuide_FrameUpdate();
    EXPECT_EQ(KeyGuide_Mode(), kKeyGuidePad);
    KeyGuide_NotePress(kKeyGuidePad);
    g_KeyGuideSettings.keyGuideMode = kKeyGuideSettingKeyboard;
    KeyGuide_FrameUpdate();
    EXPECT_EQ(KeyGuide_Mode(), kKeyGuideKeyboard1);
}

}  // namespace
