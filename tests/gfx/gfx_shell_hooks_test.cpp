// The shell reaches the device only through the table the graphics layer
// hands over.
#include "gfx_fixture.h"

#include "gfx/gfx_shell_hooks.h"
#include "gfx/screen_target.h"

namespace {
// Runs a frame, the end-of-frame releases and a device reset through the hook table, then checks
// the results on the recording backend and in the graphics layer's own state. Quads go into the
// default draw list, which SetUp creates and a null list argument selects. TearDown frees effects
// and that list before the device stops.
class GfxShellHooksTest : public RecordingDeviceTest {
protected:
    void SetUp() override {
        RecordingDeviceTest::SetUp();
        DrawList_InitDefault();
    }
    void TearDown() override {
        DxEffect_ReleaseAll();
        DrawList_FreeDefault();
        RecordingDeviceTest::TearDown();
    }
    // Filled in when the fixture is constructed, before SetUp starts a device, so building the
    // table must not need one.
    const ShellHooks hooks = Gfx_ShellHooks();
};

TEST_F(GfxShellHooksTest, FramesDrawIntoTheScreenTargetWhichThePresentPutsOnTheBackBuffer) {
    Gfx_CreateScreenResources();
    const uint32_t screenTarget = DxTex_GetTexture(ScreenTarget_Current())->Id();
    // Drops the events of creating the screen resources, so the counts below cover this frame
    // alone.
    gpu.Forget();
    DrawList_AddSolidRect(nullptr, 0, 0, 8, 8, 0xFFFFFFFFu, 1, 0);
    hooks.frame.resetDrawLists();
    DrawList_AddSolidRect(nullptr, 0, 0, 8, 8, 0xFFFFFFFFu, 1, 0);
    hooks.frame.bindScreenTarget(true);
    // The flush comes after the bind, so the queued quad is drawn into the screen target that the
    // present then samples.
    hooks.flushScreen();
    hooks.frame.present(ScreenPresent_BuildParams(1280, 720, 0, false, false));
    // The call before this one draws the picture; together the two must record a single Present.
    hooks.frame.presentNow();
    EXPECT_EQ(gpu.Count(GpuEventKind::Clear), 1);
    const std::vector<GpuEvent> draws = gpu.Draws();
    ASSERT_EQ(draws.size(), 2u) << "the quad queued before the reset is gone";
    EXPECT_EQ(draws[0].texture, 0u) << "the scene's quad";
    EXPECT_EQ(draws[1].texture, screenTarget) << "the present samples the screen target";
    EXPECT_EQ(gpu.Count(GpuEventKind::Present), 1);
    int32_t width = 0, height = 0;
    hooks.frame.backBufferSize(&width, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    Gfx_ReleaseScreenResources();
}

TEST_F(GfxShellHooksTest, FrameReleasesEndTheFramesEffectTags) {
    DxEffect_Load("Shader/test_effect.txt", 1, "Tint");
    ASSERT_NE(DxEffTag_NewByName("Tint"), nullptr);
    // Tags last for one frame: both the index and the count go back to 0, while the effect itself
    // stays loaded until TearDown.
    hooks.frameReleases();
    EXPECT_EQ(DxEffTag_CurrentIndex(), 0);
    EXPECT_EQ(DxEffTag_Count(), 0);
}

TEST_F(GfxShellHooksTest, LostDeviceIsReportedAndResetThroughTheDisplayServices) {
    EXPECT_FALSE(hooks.frame.deviceLost());
    DxDevice_SimulateLost();
    EXPECT_TRUE(hooks.frame.deviceLost());
    EXPECT_TRUE(hooks.display.deviceLost());
    EXPECT_TRUE(hooks.display.deviceReadyForReset());
    // Size and vsync are handed over before the reset, and the device must carry them after it: a
    // width of 960, and the immediate interval for vsync off.
    hooks.display.setBackBufferSize(960, 540);
    hooks.display.setVSync(false);
    EXPECT_TRUE(hooks.resetDevice());
    EXPECT_FALSE(hooks.display.deviceLost());
    EXPECT_EQ(DxDevice_GetBackBufferWidth(), 960);
    EXPECT_EQ(DxDevice_Get()->params.presentationInterval, kDxPresentIntervalImmediate);
}
}  // namespace
