// The shell reaches the device only through its hook tables.
#include "gfx_fixture.h"

#include "gfx/screen_target.h"
#include "gfx/shell_hooks.h"
#include "shell/frame_step.h"
#include "shell/main_loop.h"
#include "shell/startup.h"

namespace {
// Runs the frame and display hooks as the shell would and checks the result on the recording
// device. SetUp registers the hooks and creates the default draw list; TearDown puts empty tables
// back, so no hook outlives its test. A frame goes through the hooks in a fixed order: reset the
// lists, bind and clear the screen target, flush the scene, draw the present, then show it.
class ShellHooksTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        Gfx_RegisterShellHooks();
        DrawList_InitDefault();
    }
    void TearDown() override {
        DxEffect_ReleaseAll();
        DrawList_FreeDefault();
        g_FrameServices = FrameServices{};
        g_DisplayHooks = DisplayHooks{};
        g_StartupHooks = StartupHooks{};
        RecordingDeviceTest::TearDown();
    }
};

TEST_F(ShellHooksTest, FramesDrawIntoTheScreenTargetWhichThePresentPutsOnTheBackBuffer) {
    Gfx_CreateScreenResources();
    // The texture's id is taken now so that the present's draw can be recognised by what it
    // samples.
    const uint32_t screenTarget = DxTex_GetTexture(ScreenTarget_Current())->Id();
    gpu.Forget();
    DrawList_AddSolidRect(nullptr, 0, 0, 8, 8, 0xFFFFFFFFu, 1, 0);
    g_FrameServices.resetDrawLists();
    DrawList_AddSolidRect(nullptr, 0, 0, 8, 8, 0xFFFFFFFFu, 1, 0);
    g_FrameServices.bindScreenTarget(true);
    g_FrameServices.flushScreen();
    // Adds the second draw, which samples the screen target; presentNow then shows the back buffer
    // without drawing.
    g_FrameServices.present(ScreenPresent_BuildParams(1280, 720, 0, false, false));
    g_FrameServices.presentNow();
    EXPECT_EQ(gpu.Count(GpuEventKind::Clear), 1);
    const std::vector<GpuEvent> draws = gpu.Draws();
    ASSERT_EQ(draws.size(), 2u) << "the quad queued before the reset is gone";
    EXPECT_EQ(draws[0].texture, 0u) << "the scene's quad";
    EXPECT_EQ(draws[1].texture, screenTarget) << "the present samples the screen target";
    EXPECT_EQ(gpu.Count(GpuEventKind::Present), 1);
    int32_t width = 0, height = 0;
    g_FrameServices.backBufferSize(&width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    Gfx_ReleaseScreenResources();
}

TEST_F(ShellHooksTest, FrameReleasesEndTheFramesEffectTags) {
    DxEffect_Load("Shader/test_effect.txt", 1, "Tint");
    // A live tag must exist first, or the zero index and count below would prove nothing.
    ASSERT_NE(DxEffTag_NewByName("Tint"), nullptr);
    g_FrameServices.frameReleases();
    EXPECT_EQ(DxEffTag_CurrentIndex(), 0);
    EXPECT_EQ(DxEffTag_Count(), 0);
}

TEST_F(ShellHooksTest, LostDeviceIsReportedAndResetThroughTheDisplayHooks) {
    EXPECT_FALSE(g_FrameServices.deviceLost());
    DxDevice_SimulateLost();
    EXPECT_TRUE(g_FrameServices.deviceLost());
    EXPECT_TRUE(g_DisplayHooks.deviceLost());
    EXPECT_TRUE(g_DisplayHooks.deviceReadyForReset());
    // The new size and the vertical sync choice are handed over before the reset, as the reset is
    // what applies them.
    g_DisplayHooks.setBackBufferSize(960, 540);
    g_DisplayHooks.setVSync(false);
    EXPECT_TRUE(g_DisplayHooks.resetDevice());
    EXPECT_FALSE(g_DisplayHooks.deviceLost());
    EXPECT_EQ(DxDevice_GetBackBufferWidth(), 960);
    EXPECT_EQ(DxDevice_Get()->params.presentationInterval, kDxPresentIntervalImmediate);
}
}  // namespace
