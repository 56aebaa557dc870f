// The stage's presentation on the recording backend: the multisample level
// the device allows, the bloom effect a radius picks, the clamped settings,
// the composite's colour, the guarded preparation, the off-screen passes of
// one frame; and the stage's battle state: its 12-byte colour block and its
// clock, which halts and holds stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "gfx/draw_list.h"
#include "platform/gpu/recording_backend.h"
#include "scene_fixtures.h"
#include "script/script_test_support.h"
#include "stage/stage_battle_state.h"
#include "stage/stage_list.h"
#include "stage/stage_load.h"
#include "stage/stage_presentation.h"
#include "stage/stage_scene_pass.h"
#include "stage/stage_services.h"
#include "support/gl_picture.h"

namespace {

// The halt service reads this on each call, so a test changes the halt simply by assigning it.
// Set-up puts it back to 0 because it outlives a test.
int32_t g_halt = 0;

// Draws a stage called "court" on a recording backend and judges the result by the recorded
// events. A test loads a stage, prepares the presentation, makes the targets, queues a frame with
// BtlBg_Draw and then flushes the list.
class StagePresentationTest : public ScriptHostTest {
protected:
    void SetUp() override {
        ScriptHostTest::SetUp();
        Gpu_SetBackend(&gpu);
        StartTestDevice(1280, 720);
        UseGameFolder(root / "game");
        std::filesystem::create_directories(root / "game" / "bg" / "court");
        BtlStageServices services;
        services.haltState = [] { return g_halt; };
        // The camera service reports success without filling in anything, so drawing goes ahead
        // with whatever the caller's structure already held.
        services.camera = [](BtlStageCamera*) { return true; };
        BtlStage_SetServices(services);
        g_halt = 0;
        // The tests queue the stage at 250, so the list needs more layers than that; 300 leaves
        // room.
        DrawList_Init(&list, 300, 64);
    }
    void TearDown() override {
        // The list and the stage are let go while the device still runs, and the backend is unset
        // only after the device has stopped.
        list.Release();
        BtlBg_ReleaseStage();
        BtlBg_FreeStageList();
        BtlStage_SetServices({});
        StopTestDevice();
        Gpu_SetBackend(nullptr);
    }
    void LoadStage(const std::string& entry) {
        // The entry text is spliced in after the folder. An empty text leaves just a trailing
        // comma, which the script accepts.
        WriteGameFile("bg/BgList.txt", "BgList <- { Bg_002 = { DataFile = \"court\", " + entry + " } };");
        ASSERT_EQ(BtlBg_LoadStageList(), 1);
        // This holds without a scene file too, so tests that need no picture can skip writing one.
        ASSERT_TRUE(BtlBg_LoadStage(2));
    }

    GpuRecordingBackend gpu;
    DxDrawList list;
};

TEST_F(StagePresentationTest, TheRenderSizeIsTheLargeOneUntilTargetsAreFirstMade) {
    float width = 0.0f, height = 0.0f;
    // No targets exist yet, so the answer is the fixed large size. Once they are made it follows
    // the device, which was started at 1280 by 720.
    BtlBg_GetRenderSize(&width, &height);
    EXPECT_EQ(width, 1920.0f);
    EXPECT_EQ(height, 1080.0f);
    LoadStage("MSAA = 8");
    BtlBg_InitRenderTargets();
    BtlBg_GetRenderSize(&width, &height);
    EXPECT_EQ(width, 1280.0f);
    EXPECT_EQ(height, 720.0f);
}

TEST_F(StagePresentationTest, TheMultisampleLevelComesDownToWhatTheDeviceOffers) {
    struct Case {
        int32_t deviceMax, asked, level;
    };
    // The level is the smaller of what is asked and what the device has, and anything below 2
    // turns multisampling off: 8 asked on a device of 4 gives 4, while 1 or -3 asked, or a device
    // of 0 or 1, gives 0.
    const Case cases[] = {{4, 8, 4}, {8, 8, 8}, {4, 2, 2}, {4, 1, 0}, {4, -3, 0}, {0, 8, 0}, {1, 4, 0}};
    for (const Case& c : cases) {
        gpu.maxSamples = c.deviceMax;
        EXPECT_EQ(BtlBg_MultisampleLevel(c.asked), c.level) << c.asked << " on a device of " << c.deviceMax;
    }
    gpu.maxSamples = 4;
    LoadStage("MSAA = 8");
    // The entry's value reaches the device through this call: 8 is asked, the device offers 4, and
    // the level read back is 4.
    BtlBg_InitRenderTargets();
    EXPECT_EQ(BtlBg_GetMultisampleLevel(), 4);
}

TEST_F(StagePresentationTest, TheBloomRadiusPicksItsEffectAndEverySettingIsHeldInRange) {
    struct Case {
        float radius;
        const char* effect;
    };
    // Up to 0.1 the plain effect serves. Above that the radius goes up to the next whole number,
    // so 0.11 picks 1, 2.3 picks 3 and 10.5 picks 11, which is also the ceiling for 400. NaN
    // compares false with everything and must still end in a valid name.
    const Case cases[] = {{0.05f, "bloom"},    {0.1f, "bloom"},      {0.11f, "bloom1_1"},
                          {2.3f, "bloom3_3"},  {10.0f, "bloom10_10"}, {10.5f, "bloom11_11"},
                          {400.0f, "bloom11_11"}, {std::numeric_limits<float>::quiet_NaN(), "bloom"}};
    for (const Case& c : cases) EXPECT_STREQ(BtlBg_BloomEffectName(c.radius), c.effect) << c.radius;

    BgListEntry entry;
    // The values chosen lie outside their ranges, some above and some below, so both ends of the
    // clamping are tried.
    entry.bloomBlurRadius = 40.0f;
    entry.bloomPower = 0.05f;
    entry.bloomBrightness = 9.0f;
    entry.bloomBiasG = -1.0f;
    entry.bloomAlpha = 3.0f;
    entry.fxaaThreshold = 2.0f;
    entry.fxaaLerpT = -0.5f;
    BtlBg_ApplyBloomParams(entry);
    BtlBg_ApplyFxaaParams(entry);
    const BgBloomParams& bloom = BtlBg_GetBloomParams();
    EXPECT_EQ(bloom.blurRadius, 10.0f);
    // The clamp comes before the choice of effect: a radius of 40 taken directly would pick
    // "bloom11_11", but held at 10 it picks "bloom10_10".
    EXPECT_STREQ(BtlBg_BloomEffectName(bloom.blurRadius), "bloom10_10");
    EXPECT_EQ(bloom.power, 0.1f);
    EXPECT_EQ(bloom.brightness, 2.0f);
    EXPECT_EQ(bloom.biasG, 0.0f);
    EXPECT_EQ(bloom.alpha, 1.0f);
    EXPECT_EQ(BtlBg_GetFxaaParams().threshold, 1.0f);
    EXPECT_EQ(BtlBg_GetFxaaParams().lerpT, 0.0f);
}

TEST_F(StagePresentationTest, TheCompositeScalesTheStageColoursChannelsAndKeepsItsAlpha) {
    // Colour channels come down to about two thirds: 0x80 (128) becomes 0x55 (85) and 0xFF (255)
    // becomes 0xAB (171). Alpha passes through, as 0x80 does in the second line.
    EXPECT_EQ(BtlBg_CompositeColour(0xFF808080u), 0xFF555555u);
    EXPECT_EQ(BtlBg_CompositeColour(0x80FFFFFFu), 0x80ABABABu);
    EXPECT_EQ(BtlBg_CompositeColour(0x00000000u), 0x00000000u);
}

TEST_F(StagePresentationTest, PreparingTwiceReleasesOnceUntilTheStageGoes) {
    LoadStage("");
    EXPECT_FALSE(BtlBg_IsReady());
    // Despite its name this call is the preparation: it drops old targets and marks the
    // presentation as prepared. The stage is ready only after the targets are made as well.
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
    EXPECT_TRUE(BtlBg_IsReady());
    BtlBg_ReleaseAll();
    EXPECT_TRUE(BtlBg_IsReady()) << "the second call keeps the targets";
    // Releasing the scene ends readiness and also lifts the guard, so the next preparation does
    // its work again instead of being skipped.
    BtlBg_ReleaseScene();
    EXPECT_FALSE(BtlBg_IsReady());
    ASSERT_TRUE(BtlBg_LoadStage(2));
    BtlBg_ReleaseAll();
    EXPECT_FALSE(BtlBg_IsReady()) << "prepared again, the targets wait to be made";
    BtlBg_InitRenderTargets();
    EXPECT_TRUE(BtlBg_IsReady());
}

TEST_F(StagePresentationTest, AFrameResolvesTheSceneOnceAndQueuesOneComposite) {
    const std::vector<uint8_t> scene = FileFrom(kTwoMeshTree);
    // The scene is read when the stage loads, so the file has to be there first. It carries the
    // writer's suffix after the scene path "bg/court/bg.fbx".
    WriteGameFile("bg/court/bg.fbx.bin", std::string(scene.begin(), scene.end()));
    LoadStage("MSAA = 4, BGBloomEnable = 1, BGTinyFXAAEnable = 1");
    BtlBg_Draw(&list, 250);
    EXPECT_EQ(gpu.Count(GpuEventKind::CopySurface), 0) << "nothing before the presentation is prepared";
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
    // Forgetting the record drops the events of making the targets, so the counts below belong to
    // this frame alone.
    gpu.Forget();
    BtlBg_Draw(&list, 250);
    // With four samples the scene has to be resolved into a plain texture before later passes can
    // read it; that is the one copy.
    EXPECT_EQ(gpu.Count(GpuEventKind::CopySurface), 1);
    gpu.Forget();
    EXPECT_EQ(DrawList_Flush(&list), 1);
    // The composite may be recorded as either kind of draw, so the two counts are added.
    EXPECT_EQ(gpu.Count(GpuEventKind::DrawUser) + gpu.Count(GpuEventKind::DrawIndexed), 1) << "the composite";

    // Without multisampling the scene is drawn straight into texture A.
    LoadStage("BGBloomEnable = 1, BGTinyFXAAEnable = 1");
    // The entry no longer asks for multisampling, so the targets made for four samples are dropped
    // and made again.
    BtlBg_ReleasePresentation();
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
    // Emptying the list keeps the first frame's composite from being counted for this one.
    DrawList_Reset(&list);
    gpu.Forget();
    BtlBg_Draw(&list, 250);
    EXPECT_EQ(gpu.Count(GpuEventKind::CopySurface), 0) << "no resolve";
    gpu.Forget();
    EXPECT_EQ(DrawList_Flush(&list), 1);
    EXPECT_EQ(gpu.Count(GpuEventKind::DrawUser) + gpu.Count(GpuEventKind::DrawIndexed), 1) << "the composite";

    WriteGameFile("bg/court/bg.fbx.bin", "not a scene");
    ASSERT_TRUE(BtlBg_LoadStage(2)) << "a broken scene still loads the stage";
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
    gpu.Forget();
    BtlBg_Draw(&list, 250);
    EXPECT_EQ(gpu.Count(GpuEventKind::CopySurface), 0) << "no scene, no passes";
    // The flush gives 1 here as well, though no composite is drawn, so its result says nothing
    // about how much was drawn; the event count below does.
    EXPECT_EQ(DrawList_Flush(&list), 1);
    EXPECT_EQ(gpu.Count(GpuEventKind::DrawUser) + gpu.Count(GpuEventKind::DrawIndexed), 0) << "and no composite";
}

// Texture B holds the scene through the anti-aliasing filter; with the
// filter off nothing copies A into B and the composite shows A itself (the
// grey mode keeps the composite, which a plain copy would leave out).
TEST_F(StagePresentationTest, WithoutAntiAliasingTheCompositeShowsTheSceneTextureWithoutACopy) {
    const std::vector<uint8_t> scene = FileFrom(kTwoMeshTree);
    WriteGameFile("bg/court/bg.fbx.bin", std::string(scene.begin(), scene.end()));
    LoadStage("BGTinyFXAAEnable = 1");
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
    // Grey mode stays on for both frames, so the filter is the only thing that differs between
    // them.
    BtlBg_SetGrayScale(true);
    struct Frame {
        int32_t offScreenDraws = 0;
        uint32_t lastOffScreenTexture = 0;
        uint32_t compositeTexture = 0;
    };
    auto drawFrame = [&](bool fxaa) {
        BgListEntry entry;
        entry.fxaaEnable = fxaa ? 1 : 0;
        // The filter is switched on the live settings, without loading the stage or making its
        // targets again, so both frames use the same textures and their numbers can be compared.
        BtlBg_ApplyFxaaParams(entry);
        Frame frame;
        gpu.Forget();
        BtlBg_Draw(&list, 250);
        const std::vector<GpuEvent> offScreen = gpu.Draws();
        frame.offScreenDraws = int32_t(offScreen.size());
        // With the filter on, the last draw off screen is the filter itself, which reads A and
        // writes B. The texture bound there therefore identifies A.
        if (!offScreen.empty()) frame.lastOffScreenTexture = offScreen.back().texture;
        // The record is split here: draws before this point were made while queueing, off screen,
        // and those after it come from the flush.
        gpu.Forget();
        EXPECT_EQ(DrawList_Flush(&list), 1);
        DrawList_Reset(&list);
        const std::vector<GpuEvent> composite = gpu.Draws();
        EXPECT_EQ(composite.size(), 1u) << "the composite";
        if (!composite.empty()) frame.compositeTexture = composite.back().texture;
        return frame;
    };
    const Frame filtered = drawFrame(true);
    const Frame plain = drawFrame(false);
    EXPECT_EQ(plain.offScreenDraws, filtered.offScreenDraws - 1) << "no copy into B";
    // Zero would mean that no texture was recorded, and two zeros would make the next comparison
    // pass for nothing.
    EXPECT_NE(filtered.lastOffScreenTexture, 0u);
    EXPECT_EQ(plain.compositeTexture, filtered.lastOffScreenTexture) << "the composite reads A, the copy's source";
    EXPECT_NE(filtered.compositeTexture, filtered.lastOffScreenTexture) << "with the filter it reads B";
    BtlBg_SetGrayScale(false);
}

// With no pass after the scene and a composite that would copy the scene's
// picture as it is, nothing is drawn off screen: the scene's meshes are
// drawn when the list is flushed, where the composite would lie, and no
// composite follows. Anything the composite changes (the filter, grey, a
// tint, a specular colour) keeps the off-screen passes and the composite.
TEST_F(StagePresentationTest, AScenePassedOnAsItIsIsDrawnStraightWhereItsCompositeWouldLie) {
    const std::vector<uint8_t> scene = FileFrom(kTwoMeshTree);
    WriteGameFile("bg/court/bg.fbx.bin", std::string(scene.begin(), scene.end()));
    LoadStage("MSAA = 0");
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
    struct Case {
        const char* name;
        bool fxaa, grey;
        uint32_t colour, specular;
        bool straight;
    };
    // The first case is the plain one, and each of the others changes exactly one setting, so a
    // failure names the setting that was missed.
    for (const Case& c : {Case{"plain", false, false, 0xFFFFFFFFu, 0, true},
                          Case{"filtered", true, false, 0xFFFFFFFFu, 0, false},
                          Case{"grey", false, true, 0xFFFFFFFFu, 0, false},
                          Case{"tinted", false, false, 0xFFC0C0C0u, 0, false},
                          Case{"see-through", false, false, 0x80FFFFFFu, 0, false},
                          Case{"specular", false, false, 0xFFFFFFFFu, 0xFF202020u, false}}) {
        SCOPED_TRACE(c.name);
        BgListEntry entry;
        entry.fxaaEnable = c.fxaa ? 1 : 0;
        BtlBg_ApplyFxaaParams(entry);
        BtlBg_SetGrayScale(c.grey);
        BtlBg_SetStageColour(c.colour);
        BtlBg_SetSpecular(c.specular);
        gpu.Forget();
        BtlBg_Draw(&list, 250);
        // Draws made before the flush are off-screen passes, so this number alone tells whether
        // the straight path was taken.
        const size_t atQueue = gpu.Draws().size();
        gpu.Forget();
        EXPECT_EQ(DrawList_Flush(&list), 1);
        DrawList_Reset(&list);
        size_t meshes = 0, screenQuads = 0;
        for (const GpuEvent& draw : gpu.Draws()) {
            // The vertex layout tells the scene from the composite: meshes use the mesh layout, a
            // full-screen quad the screen layout. Each comparison adds 0 or 1.
            meshes += draw.layout == GpuVertexLayout::Mesh;
            screenQuads += draw.layout == GpuVertexLayout::Screen;
        }
        if (c.straight) {
            EXPECT_EQ(atQueue, 0u) << "nothing off screen";
            EXPECT_GE(meshes, 2u) << "the meshes at the flush";
            EXPECT_EQ(screenQuads, 0u) << "no composite";
        } else {
            EXPECT_GE(atQueue, 2u) << "the scene off screen";
            EXPECT_EQ(meshes, 0u);
            EXPECT_EQ(screenQuads, 1u) << "the composite";
        }
    }
    // These settings are global and would otherwise carry over into the next test, where they
    // would force a composite.
    BtlBg_SetGrayScale(false);
    BtlBg_SetStageColour(0xFFFFFFFFu);
    BtlBg_SetSpecular(0);
}

// Under a super's black-out the stage is drawn only while the black-out
// runs and still lets it show, and never without a ready stage.
TEST_F(StagePresentationTest, UnderABlackOutTheStageShowsOnlyWhileTheBlackOutLetsItThrough) {
    EXPECT_FALSE(BtlBg_DrawUnderCutIn(&list, 250, 0.5f)) << "no stage";
    const std::vector<uint8_t> scene = FileFrom(kTwoMeshTree);
    WriteGameFile("bg/court/bg.fbx.bin", std::string(scene.begin(), scene.end()));
    LoadStage("MSAA = 4");
    BtlBg_ReleaseAll();
    BtlBg_InitRenderTargets();
    // Both ends are shut out: at 0 no black-out is running, and at 1 it hides the stage
    // completely. Anything between draws, even 0.01 and 0.99.
    const struct {
        float blackOut;
        bool drawn;
    } cases[] = {{0.0f, false}, {0.01f, true}, {0.5f, true}, {0.99f, true}, {1.0f, false}};
    for (const auto& c : cases) {
        gpu.Forget();
        EXPECT_EQ(BtlBg_DrawUnderCutIn(&list, 250, c.blackOut), c.drawn) << c.blackOut;
        // With four samples a drawn frame resolves exactly once, so the copy shows that the stage
        // was really drawn and not merely reported as drawn.
        EXPECT_EQ(gpu.Count(GpuEventKind::CopySurface), c.drawn ? 1 : 0) << c.blackOut;
    }
}

TEST_F(StagePresentationTest, TheColourBlockIsTwelveBigEndianBytesAndAShortOneChangesNothing) {
    BtlBg_ResetEffects();
    g_BtlBgColours.charaTint = 0x01020304;
    BtlBg_SetStageColour(0xFF808080u);
    BtlBg_SetSpecular(0x00112233u);
    uint8_t bytes[16] = {};
    ASSERT_EQ(BtlBg_SaveState(bytes, sizeof bytes), kBtlBgStateBytes);
    // The order is character tint, stage colour, specular, four bytes each with the highest first,
    // so 0x01020304 is stored as 1, 2, 3, 4.
    const uint8_t expected[12] = {1, 2, 3, 4, 0xFF, 0x80, 0x80, 0x80, 0x00, 0x11, 0x22, 0x33};
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);
    EXPECT_EQ(BtlBg_SaveState(bytes, 11), 0u) << "no room";

    // The reset puts the defaults back, so the values checked after loading can only have come
    // from the block.
    BtlBg_ResetEffects();
    EXPECT_EQ(BtlBg_LoadState(bytes, 11), 0u);
    EXPECT_EQ(g_BtlBgColours.stageColour, 0xFFFFFFFFu) << "a short block changes nothing";
    EXPECT_EQ(BtlBg_LoadState(bytes, 12), kBtlBgStateBytes);
    EXPECT_EQ(g_BtlBgColours.charaTint, 0x01020304);
    EXPECT_EQ(g_BtlBgColours.specular, 0x00112233u);
}

TEST_F(StagePresentationTest, TheStagesClockStopsWhileTheBattleIsHaltedOrHeld) {
    BtlBg_ResetEffects();
    struct Case {
        int32_t halt, clock;
    };
    // The clock runs on from case to case: the first update takes it from 0 to 1, the two halted
    // ones leave it at 1, and the last takes it to 2. A halt pauses the clock without resetting
    // it.
    const Case cases[] = {{0, 1}, {-1, 1}, {-2, 1}, {0, 2}};
    for (const Case& c : cases) {
        g_halt = c.halt;
        BtlBg_UpdateObjects();
        EXPECT_EQ(g_BtlBgClock, c.clock) << "halt " << c.halt;
    }
    uint8_t bytes[4];
    // The clock has a block of its own, four bytes, apart from the colours. Resetting before the
    // load proves that the 2 read back came from those bytes.
    ASSERT_EQ(BtlBg_SaveClock(bytes, sizeof bytes), 4u);
    BtlBg_ResetEffects();
    ASSERT_EQ(BtlBg_LoadClock(bytes, sizeof bytes), 4u);
    EXPECT_EQ(g_BtlBgClock, 2);
}

}  // namespace
