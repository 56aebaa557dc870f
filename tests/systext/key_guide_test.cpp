// The key-guide mode's alternation every 4 s, the settings hand-over and the
// frame step's hooks.
#include <gtest/gtest.h>

#include <vector>

#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/fake_clock.h"
#include "systext/key_glyph.h"
#include "systext/key_guide.h"
#include "systext/systext_shell_hooks.h"

namespace {
// Drives the key guide with a fake clock and checks which mode it shows and how often the glyph
// set is rebuilt. The fixture installs the shell's frame table in g_FrameServices, then swaps two
// entries for lambdas that count into g_glyphSetUpdates and answer from g_guidePad. A test steers
// the guide through g_guidePad, the scene and g_KeyGuideSettings, advances the clock, calls
// KeyGuide_Alternate and reads KeyGuide_Mode, in that order. Tests about the hand-over put real
// entries of the table back first.
int g_glyphSetUpdates = 0;
int32_t g_guidePad = -1;

class KeyGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table and the scene are global to the process. They must be copied before the next
        // lines overwrite them, or TearDown would leave these lambdas to later tests.
        saved = g_FrameServices;
        savedScene = g_SceneState.scene;
        g_FrameServices = Systext_ShellHooks().frame;
        // The entries are plain function pointers, so the lambdas can capture nothing; that is why
        // the counter and the pad are globals.
        g_FrameServices.glyphSetUpdate = [] { ++g_glyphSetUpdates; };
        g_FrameServices.keyGuidePad = [] { return g_guidePad; };
        g_glyphSetUpdates = 0;
        g_guidePad = -1;
        KeyGuide_Reset();
    }
    void TearDown() override {
        g_FrameServices = saved;
        g_SceneState.scene = savedScene;
        // The settings are global as well: twoPlayerKeyboard left at 1 would add a mode to the
        // next test's cycle.
        g_KeyGuideSettings = KeyGuideSettings{};
        KeyGuide_Reset();
    }
    // The modes after each of `steps` intervals just over 4 s.
    std::vector<int32_t> Modes(int steps) {
        std::vector<int32_t> modes;
        for (int i = 0; i < steps; ++i) {
            // One millisecond past the interval, so each pass makes exactly one move when the
            // guide is free to alternate.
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

TEST_F(KeyGuideTest, TheModeMovesOnlyAfterMoreThanFourSeconds) {
    clock.AdvanceMs(4000);
    KeyGuide_Alternate();
    EXPECT_EQ(KeyGuide_Mode(), kKeyGuidePad) << "4000 ms exactly is not past the interval";
    EXPECT_EQ(g_glyphSetUpdates, 0);
    clock.AdvanceMs(1);
    KeyGuide_Alternate();
    EXPECT_EQ(KeyGuide_Mode(), kKeyGuideKeyboard1);
    EXPECT_EQ(g_glyphSetUpdates, 1) << "each move rebuilds the glyph set";
    // This is 8000 ms since the reset but only 3999 since the move, so the mode stays.
    clock.AdvanceMs(3999);
    KeyGuide_Alternate();
    EXPECT_EQ(KeyGuide_Mode(), kKeyGuideKeyboard1) << "the interval restarted at the move";
}

TEST_F(KeyGuideTest, TheCycleFollowsTheOptionTheSceneAndThePad) {
    g_SceneState.scene = kSceneTitle;
    EXPECT_EQ(Modes(4), (std::vector<int32_t>{1, 0, 1, 0})) << "one keyboard player";

    g_KeyGuideSettings.twoPlayerKeyboard = 1;
    for (const int32_t scene : {kSceneTitle, kSceneMainMenu, kSceneOptions, kSceneGallery, kSceneCustomize,
                                kSceneReplayList}) {
        // Without the reset the second scene would start from mode 1, where the last list ended,
        // and read 2, 0, 1, 2.
        KeyGuide_Reset();
        g_SceneState.scene = scene;
        EXPECT_EQ(Modes(4), (std::vector<int32_t>{1, 2, 0, 1})) << "both keyboards in front-end scene " << scene;
    }
    KeyGuide_Reset();
    // Outside the front-end scenes the two-player option no longer adds a third mode; the leading
    // pad picks which keyboard alternates with the pad marks.
    g_SceneState.scene = kSceneBattle;
    g_guidePad = 1;
    EXPECT_EQ(Modes(3), (std::vector<int32_t>{2, 0, 2})) << "the second player's keys while pad 1 leads";
    KeyGuide_Reset();
    g_guidePad = 0;
    EXPECT_EQ(Modes(3), (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(KeyGuideTest, ANewSettingRestartsTheIntervalOnce) {
    clock.AdvanceMs(3000);
    // The argument is a setting, not a mode: the shown mode is still the pad's at the end of the
    // test.
    KeyGuide_SetMode(2);
    EXPECT_EQ(g_glyphSetUpdates, 1);
    KeyGuide_SetMode(2);
    EXPECT_EQ(g_glyphSetUpdates, 1) << "the same setting changes nothing";
    clock.AdvanceMs(3000);
    KeyGuide_Alternate();
    EXPECT_EQ(KeyGuide_Mode(), kKeyGuidePad) << "6 s since start, but only 3 s since the new setting";
}

// The game's own glyph-set update holds the alternation to the setting.
TEST_F(KeyGuideTest, TheSettingHoldsTheGuideToPadMarksOrKeys) {
    // Replaces the counting lambda from SetUp, which does nothing to the mode.
    g_FrameServices.glyphSetUpdate = Systext_ShellHooks().frame.glyphSetUpdate;
    g_SceneState.scene = kSceneBattle;
    struct Case {
        int32_t setting;
        int32_t guidePad;
        std::vector<int32_t> modes;
    };
    const Case cases[] = {
        {kKeyGuideSettingFree, 0, {1, 0, 1}},
        {kKeyGuideSettingPad, 0, {0, 0, 0}},
        {kKeyGuideSettingKeyboard, 0, {1, 1, 1}},
        {kKeyGuideSettingKeyboard, 1, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        KeyGuide_Reset();
        g_guidePad = c.guidePad;
        g_KeyGuideSettings.keyGuideMode = c.setting;
        // Hands the setting over before the steps, since Modes itself calls only
        // KeyGuide_Alternate.
        g_FrameServices.keyGuideUpdate();
        EXPECT_EQ(Modes(3), c.modes) << "setting " << c.setting << ", pad " << c.guidePad;
    }
    g_KeyGuideSettings.twoPlayerKeyboard = 1;
    g_SceneState.scene = kSceneTitle;
    KeyGuide_Reset();
    g_KeyGuideSettings.keyGuideMode = kKeyGuideSettingKeyboard;
    g_FrameServices.keyGuideUpdate();
    EXPECT_EQ(Modes(3), (std::vector<int32_t>{2, 1, 2})) << "the front-end menus cycle through both keyboards";
}

TEST_F(KeyGuideTest, TheHandedOverTableGivesTheSettingsToTheFrameStep) {
    g_FrameServices = Systext_ShellHooks().frame;
    ASSERT_NE(g_FrameServices.keyGuideUpdate, nullptr);
    ASSERT_NE(g_FrameServices.twoPlayerKeyboardOption, nullptr);
    EXPECT_EQ(g_FrameServices.glyphSetUpdate, &GlyphSet_UpdateFromDevice);
    // Swapped in only after the pointer check above, to count the rebuilds.
    g_FrameServices.glyphSetUpdate = [] { ++g_glyphSetUpdates; };
    g_KeyGuideSettings.twoPlayerKeyboard = 1;
    EXPECT_EQ(g_FrameServices.twoPlayerKeyboardOption(), 1);
    g_KeyGuideSettings.keyGuideMode = 1;
    g_KeyGuideSettings.glyphKind = 3;
    g_FrameServices.keyGuideUpdate();
    // The first call sees two changed values, the setting and the glyph kind, and rebuilds once;
    // the second sees none.
    g_FrameServices.keyGuideUpdate();
    EXPECT_EQ(g_KeyGuideGlyphState.setting, 1);
    EXPECT_EQ(g_KeyGuideGlyphState.glyphKind, 3);
    EXPECT_EQ(g_glyphSetUpdates, 1) << "only a changed setting rebuilds the glyph set";
}
}  // namespace
