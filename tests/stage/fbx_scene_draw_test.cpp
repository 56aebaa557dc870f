// Loading and drawing 3D scenes on the recording backend: the view's reset
// and texture lookups, loads on a loader thread, the animation modes, and
// what the draw asks of the device (buffers once, 32-bit indices, blending,
// the node filter, the effect's three states, meshes that cannot be drawn).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/gpu/gpu_objects.h"
#include "platform/gpu/recording_backend.h"
#include "platform/os/log.h"
#include "scene_test_device.h"
#include "support/gl_picture.h"

namespace {

DxMatrix Key(float value) {
    DxMatrix m;
    for (float& e : m.m) e = value;
    return m;
}

// A track of n keys, key k holding k in every element.
CFbxExp_Anime Track(int32_t n) {
    CFbxExp_Anime anime;
    anime.tracks.push_back(std::make_unique<CFbxExp_AnimeNode>());
    for (int32_t k = 0; k < n; ++k) anime.tracks[0]->keys.push_back(Key(float(k)));
    return anime;
}

TEST(FbxSceneAnimationTest, EachModeMapsFramesToKeys) {
    // Key k holds k, so the expected number tells which keys were used. In mode 2 with 4 frames
    // per key, frame 6 is 2 frames past key 1, so 1 + 2/4 = 1.5. With 3 keys, frame 10 is 2 frames
    // past key 2; the key after it wraps to 0, and halfway from 2 to 0 is 1.0.
    const struct {
        const char* what;
        int32_t keys, frame, mode, framesPerKey;
        float expected;
    } cases[] = {
        {"mode 0 wraps: frame 31 of 30 keys", 30, 31, 0, 0, 1.0f},
        {"mode 1 odd frame: mean of keys 3 and 4", 30, 7, 1, 0, 3.5f},
        {"mode 1 even frame: key 4", 30, 8, 1, 0, 4.0f},
        {"mode 2, 4 frames per key: halfway from 1 to 2", 30, 6, 2, 4, 1.5f},
        {"mode 2 wraps: key 2 blended with key 0", 3, 10, 2, 4, 1.0f},
        {"mode 2 with 0 frames per key counts 1", 30, 5, 2, 0, 5.0f},
    };
    for (const auto& c : cases) {
        const CFbxExp_Anime anime = Track(c.keys);
        EXPECT_EQ(FbxExpAnime_Evaluate(anime, 0, c.frame, c.mode, c.framesPerKey).m[0], c.expected) << c.what;
    }
    const CFbxExp_Anime anime = Track(3);
    const DxMatrix identity = DxMatrix_Identity();
    for (const auto& [track, mode] : {std::pair{0, 3}, std::pair{0, -1}, std::pair{5, 0}, std::pair{-1, 2}})
        EXPECT_EQ(0, std::memcmp(FbxExpAnime_Evaluate(anime, track, 4, mode, 2).m, identity.m, sizeof identity.m))
            << "track " << track << " mode " << mode;
    // Wrapping a frame over the key count has nothing to divide by here, so an empty track must be
    // caught before the wrap.
    EXPECT_EQ(0, std::memcmp(FbxExpAnime_Evaluate(Track(0), 0, 4, 0, 0).m, identity.m, sizeof identity.m))
        << "an empty track";
}

TEST(FbxSceneViewTest, ResetAndAnimModeStoreTheirValues) {
    // These values are set away from the reset ones first; otherwise the checks on them would pass
    // even if the reset left them alone.
    g_FbxExpView.frame = 9;
    g_FbxExpView.nodeFilter = 3;
    FbxExpView_Reset();
    EXPECT_EQ(g_FbxExpView.fieldOfView, 1.3962634f);
    EXPECT_EQ(g_FbxExpView.width, 1024.0f);
    EXPECT_EQ(g_FbxExpView.height, 512.0f);
    EXPECT_EQ(g_FbxExpView.frame, 0);
    EXPECT_EQ(g_FbxExpView.nodeFilter, -1);
    // Mode 2 divides the frame by framesPerKey, so a 0 is stored as 1. Mode 1 has no such
    // division, and its 0 is kept as given.
    FbxExpView_SetAnimMode(2, 0);
    EXPECT_EQ(g_FbxExpView.framesPerKey, 1);
    FbxExpView_SetAnimMode(1, 0);
    EXPECT_EQ(g_FbxExpView.framesPerKey, 0);
}

TEST(FbxSceneViewTest, TexturesAreLookedUpInsideTheGameData) {
    // Both separators end up as '/', leading ones go, and the extension is cut only at a dot after
    // the last separator: in a.b\sky the dot belongs to a folder and stays. The name is bounded
    // too: 100 x's and .png come out as 63 x's.
    const struct {
        const char* folder;
        std::string name;
        std::string path;
    } cases[] = {
        {"bg\\bg001", "sky.png", "bg/bg001/sky"},
        {"", "sky.png", "sky"},
        {"", "/sky.png", "sky"},
        {"bg", "a.b\\sky", "bg/a.b/sky"},
        {"bg", "sky", "bg/sky"},
        {"bg", std::string(100, 'x') + ".png", "bg/" + std::string(63, 'x')},
        {"\\\\root", "sky.png", "root/sky"},
    };
    for (const auto& c : cases) EXPECT_EQ(FbxExpView_TexturePath(c.folder, c.name), c.path) << c.folder;
    EXPECT_EQ(FbxExpView_TexturePath(std::string(300, 'f'), "sky").size(), kFbxExpMaxTexturePath);
    const std::pair<const char*, const char*> folders[] = {
        {"bg\\bg001\\bg.fbx", "bg\\bg001"}, {"bg.fbx", ""}, {"bg//bg.fbx", "bg"}, {"a/b\\c.fbx", "a/b"}};
    for (const auto& [path, folder] : folders) EXPECT_EQ(FbxExp_FolderOf(path), folder) << path;
}

// Gives each test a recording backend, a 1280 x 720 device, its own scene folder and a freshly
// reset scene module. The scene state is global, so without the reset before and after, a frame,
// filter or scene set by one test would leak into the next.
class FbxSceneDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gpu_SetBackend(&gpu);
        StartTestDevice(1280, 720);
        scenes = std::make_unique<SceneFolder>();
        ResetSceneModule();
        gpu.Forget();
    }
    void TearDown() override {
        ResetSceneModule();
        scenes.reset();
        StopTestDevice();
        Gpu_SetBackend(nullptr);
    }

    // Loads the fixture as bg/test/bg.fbx with a picture for its texture.
    void LoadTree() {
        scenes->Scene("bg/test/bg.fbx", FileFrom(kTwoMeshTree));
        scenes->Picture("bg/test/sky.png", 0xFF3366CCu);
        // The path has backslashes although the file was written with '/'. A failed ASSERT returns
        // from this helper only, so the calling test would go on without its scene.
        ASSERT_EQ(FbxExp_LoadScene("bg\\test\\bg.fbx"), 1);
    }

    std::vector<GpuEvent> Draws() const { return gpu.Draws(); }

    GpuRecordingBackend gpu;
    std::unique_ptr<SceneFolder> scenes;
};

// The floor's uv of 1.5 runs past the picture's edge and needs wrapping. Wrapping the card as well
// would let filtering at its top edge mix in texels from the bottom row.
TEST_F(FbxSceneDrawTest, OnlyAMeshWhosePictureRepeatsWrapsItsTextureCoordinates) {
    FbxShader_Setup();
    scenes->Scene("bg/test/bg.fbx", FileFrom(R"(
texture sky sky.png
material painted texture sky
mesh card
quad 2 2 material painted
mesh floor
plane 4 4 material painted uv 1.5 1
)"));
    scenes->Picture("bg/test/sky.png", 0xFF3366CCu);
    ASSERT_EQ(FbxExp_LoadScene("bg\\test\\bg.fbx"), 1);
    FbxExp_DrawStageScene(false, false);
    const std::vector<GpuEvent> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].sampler.addressV, GpuAddress::Clamp) << "the card: its top row never samples its bottom";
    EXPECT_EQ(draws[1].sampler.addressU, GpuAddress::Wrap) << "the floor repeats its picture";
}

TEST_F(FbxSceneDrawTest, MeshesDrawWithTheirVertexLayoutBlendAndThirtyTwoBitIndices) {
    FbxShader_Setup();
    ASSERT_EQ(g_FbxShader.loaded, 1);
    for (int32_t technique = 0; technique < kFbxTechCount; ++technique)
        EXPECT_NE(g_FbxShader.techniques[technique], 0) << kFbxShaderTechniqueNames[technique];
    for (int32_t parameter = 0; parameter < kFbxParCount; ++parameter)
        EXPECT_NE(g_FbxShader.parameters[parameter], 0) << kFbxShaderParameterNames[parameter];
    LoadTree();
    FbxExp_DrawStageScene(false, false);
    const std::vector<GpuEvent> draws = Draws();
    ASSERT_EQ(draws.size(), 3u) << "the additive card, the alpha card and the sign";
    for (const GpuEvent& draw : draws) {
        EXPECT_EQ(draw.layout, GpuVertexLayout::Mesh);
        EXPECT_EQ(draw.indexBits, 32);
        EXPECT_EQ(draw.c, 6u) << "two triangles";
        EXPECT_EQ(draw.sampler.addressU, GpuAddress::Clamp) << "a picture shown once holds its edges";
    }
    EXPECT_EQ(draws[0].blend.dstColor, GpuBlendFactor::One) << "blend mode 1 adds";
    EXPECT_EQ(draws[1].blend.dstColor, GpuBlendFactor::InvSrcAlpha);
    EXPECT_EQ(draws[0].blend.dstAlpha, GpuBlendFactor::One);
    EXPECT_EQ(draws[0].texture, 0u) << "untextured material";
    EXPECT_NE(draws[2].texture, 0u) << "the sign's picture";
    EXPECT_EQ(gpu.Count(GpuEventKind::WriteBuffer), 6) << "one vertex and one index buffer per mesh";

    // Forgetting here makes the counts below cover the second draw alone. The second argument of
    // FbxExp_DrawStageScene is what advances the frame: true takes it from 0 to 1, false then
    // leaves it at 1.
    gpu.Forget();
    FbxExp_DrawStageScene(false, true);
    EXPECT_EQ(Draws().size(), 3u);
    EXPECT_EQ(gpu.Count(GpuEventKind::WriteBuffer), 0) << "buffers are made once";
    EXPECT_EQ(g_FbxExpView.frame, 1);
    FbxExp_DrawStageScene(false, false);
    EXPECT_EQ(g_FbxExpView.frame, 1) << "the frame only advances when asked";
}

TEST_F(FbxSceneDrawTest, TheNodeFilterDrawsOneMeshWithItsAncestorsMatrices) {
    FbxShader_Setup();
    LoadTree();
    // Node 5 is the sign, and frame 2 picks the third key of the walker above it. Elements 12 and
    // 13 are the x and y of the translation, so the world matrix joins the walker's x of 3 with
    // the sign's y of 2, though the filter names only the sign.
    g_FbxExpView.nodeFilter = 5;
    g_FbxExpView.frame = 2;
    FbxExp_DrawStageScene(false, false);
    ASSERT_EQ(Draws().size(), 1u);
    const DxMatrix& world = g_FbxExpView.world;
    EXPECT_EQ(world.m[12], 3.0f) << "the walker's third key";
    EXPECT_EQ(world.m[13], 2.0f) << "the sign's own key";
}

// FbxShader_Setup decides the state. Before it is called there is no holder and the built-in
// program draws; after a call on a file it cannot use there is a holder with loaded at 0, and the
// meshes are skipped. The third state, a loaded effect, is the one that tests with a good setup
// draw in.
TEST_F(FbxSceneDrawTest, TheEffectsThreeStatesDecideHowMeshesDraw) {
    LoadTree();
    FbxExp_DrawStageScene(false, false);
    EXPECT_EQ(Draws().size(), 3u) << "no holder: each group once with the built-in program";

    scenes->folder.Write("shader/fbxshader.txt", "[technique X]\npass Nowhere Nothing\n");
    FbxShader_Setup();
    EXPECT_EQ(g_FbxShader.loaded, 0);
    gpu.Forget();
    FbxExp_DrawStageScene(false, false);
    EXPECT_TRUE(Draws().empty()) << "a holder without an effect draws nothing";
    EXPECT_EQ(gpu.Count(GpuEventKind::Clear), 1) << "the target is still cleared";
}

TEST_F(FbxSceneDrawTest, FogAndTheLightSetTheirStoredValues) {
    FbxShader_Setup();
    LoadTree();
    FbxExpFog fog;
    fog.enable = 1;
    // Linear fog divides by end - start, which is 0 for 5 and 5. The end is moved to 5.01, which
    // leaves a range of 0.01.
    fog.start = fog.end = 5.0f;
    FbxExp_SetFog(fog);
    FbxExp_DrawStageScene(false, false);
    EXPECT_EQ(g_FbxExpRender.fog.end, 5.01f) << "no division by zero";
    fog.enable = 0;
    fog.colour[0] = fog.colour[3] = 1.0f;
    FbxExp_SetFog(fog);
    FbxExpLight light;
    light.enable = 1;
    FbxExp_SetLight(light);
    FbxExp_DrawStageScene(false, false);
    for (float c : g_FbxExpRender.fog.colour) EXPECT_EQ(c, 0.0f) << "fog off zeroes its colour";
    EXPECT_EQ(g_FbxShader.lightOn, 1);
}

TEST_F(FbxSceneDrawTest, ASceneOfTheRootAloneDrawsNothingButClears) {
    scenes->Scene("root.fbx", FileFrom(""));
    FbxExp_LoadScene("root.fbx");
    ASSERT_EQ(FbxExp_GetScene()->nodes.size(), 1u);
    FbxExp_DrawStageScene(false, false);
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(gpu.Count(GpuEventKind::Clear), 1);
}

// A software renderer pays a whole target of writes for each clear: the
// stage pass clears its colour once (the view's render, before the scene's
// meshes) and its depth once, in the first clear, with the depth bound that
// the stage objects are tested against afterwards.
TEST_F(FbxSceneDrawTest, TheStagePassClearsItsColourAndItsDepthOnceEach) {
    LoadTree();
    // The fixture gives the scene no depth surface, which is why the other tests that count clears
    // expect one. With a surface set, the depth gets a clear of its own.
    GpuSurface* depth = DxDevice_CreateDepthSurface(1280, 720, kDxFmtD16, 0);
    ASSERT_NE(depth, nullptr);
    FbxExp_SetDepthCell(&depth);
    FbxExp_DrawStageScene(false, false);
    std::vector<uint32_t> clears;
    for (const GpuEvent& event : gpu.events)
        if (event.kind == GpuEventKind::Clear) clears.push_back(event.a);
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_EQ(clears[0], uint32_t(kGpuClearDepth)) << "the depth alone first";
    EXPECT_EQ(clears[1], uint32_t(kGpuClearColor)) << "then the colour, once";
    EXPECT_FALSE(Draws().empty());
    // The cell is the address of the local pointer, so it must be taken back before this test
    // returns. The device lets go of the surface next, and last the test drops the reference it
    // got by creating it.
    FbxExp_SetDepthCell(nullptr);
    DxDevice_SetDepthStencil(nullptr);
    depth->Release();
}

// 7 / 3 gives 2 whole triangles, so 6 indices are drawn and the seventh is left out.
TEST_F(FbxSceneDrawTest, SevenIndicesDrawTwoTriangles) {
    scenes->Scene("seven.fbx", SevenIndexFile());
    FbxExp_LoadScene("seven.fbx");
    FbxExp_DrawStageScene(false, false);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].c, 6u);
}

TEST_F(FbxSceneDrawTest, AMeshWhoseBufferCannotBeMadeIsSkippedAndTheRestDraw) {
    LoadTree();
    // The pane keeps its group but loses its vertices: no vertex buffer of 0 bytes exists.
    auto& pane = static_cast<CFbxExp_Mesh&>(*FbxExp_GetScene()->nodes[3]);
    // FbxExpMesh_Derive rebuilds the device vertices from sourceVertices, so clearing them must be
    // followed by the derive. Both come before the first draw, because the buffers are made there
    // once and would otherwise already exist.
    pane.sourceVertices.clear();
    FbxExpMesh_Derive(pane);
    FbxExp_DrawStageScene(false, false);
    EXPECT_EQ(Draws().size(), 2u);
    EXPECT_TRUE(pane.buffersFailed);
    EXPECT_EQ(pane.vertexBuffer, nullptr);
}

TEST_F(FbxSceneDrawTest, AFileThatCannotBeOpenedIsLoggedAndLeavesAnEmptyScene) {
    const std::filesystem::path log = scenes->folder / "game.log";
    ASSERT_TRUE(Log_StartFile(log.string()));
    EXPECT_EQ(FbxExp_LoadScene("bg\\missing\\bg.fbx"), 1);
    // The explicit length of 6 keeps the NUL that ends the magic, so the file passes the magic
    // test and breaks for want of the bytes after it.
    scenes->folder.Write("bad.fbx.bin", std::string("fbxex\0", 6));
    EXPECT_EQ(FbxExp_LoadScene("bad.fbx"), 1);
    Log_StopFile();
    ASSERT_NE(FbxExp_GetScene(), nullptr);
    EXPECT_TRUE(FbxExpScene_IsEmpty(*FbxExp_GetScene()));
    std::ifstream in(log);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("3D scene bg\\missing\\bg.fbx.bin cannot be opened"), std::string::npos) << text;
    EXPECT_NE(text.find("3D scene bad.fbx.bin is cut short or broken"), std::string::npos) << text;
}

TEST_F(FbxSceneDrawTest, TexturesThatFailLeaveNullEntriesOfTheRightLength) {
    scenes->Scene("bg/test/bg.fbx", FileFrom(kTwoMeshTree));
    FbxExp_LoadScene("bg/test/bg.fbx");
    // No picture was written for sky.png, so its upload fails. The entry stays in the list as
    // null, since materials refer to textures by index and a dropped entry would shift the ones
    // after it.
    FbxExpView_UploadTextures();
    ASSERT_EQ(g_FbxExpView.diffuse.size(), 1u);
    EXPECT_EQ(g_FbxExpView.diffuse[0], nullptr);
    FbxExp_DrawStageScene(false, false);
    EXPECT_EQ(Draws().size(), 3u) << "the sign draws untextured";
    EXPECT_EQ(Draws()[2].texture, 0u);
}

TEST_F(FbxSceneDrawTest, ALoaderThreadOnlyDecodesAndASecondLoadFreesTheFirst) {
    const int32_t textures = GpuTexture_LiveCount();
    scenes->Scene("bg/test/bg.fbx", FileFrom(kTwoMeshTree));
    scenes->Picture("bg/test/sky.png", 0xFF3366CCu);
    std::thread loader([] { FbxExp_LoadScene("bg/test/bg.fbx"); });
    loader.join();
    EXPECT_EQ(GpuTexture_LiveCount(), textures) << "no texture made on the loader thread";
    EXPECT_EQ(g_FbxExpView.pictures.size(), 1u);
    FbxExp_DrawStageScene(false, false);
    EXPECT_EQ(GpuTexture_LiveCount(), textures + 1) << "made at the first draw";

    auto& glow = static_cast<CFbxExp_Mesh&>(*FbxExp_GetScene()->nodes[2]);
    GpuBuffer* buffer = glow.vertexBuffer;
    ASSERT_NE(buffer, nullptr);
    // The extra reference keeps the buffer alive past the release of its scene; a count of 1
    // afterwards means that only the test still holds it. Without it, reading the count would
    // touch a freed object.
    buffer->AddRef();
    FbxExp_LoadScene("bg/test/bg.fbx");
    EXPECT_EQ(buffer->RefCount(), 1u) << "the first scene's buffers are released";
    buffer->Release();
    FbxExp_DrawStageScene(false, false);
    EXPECT_EQ(GpuTexture_LiveCount(), textures + 1) << "the first scene's texture is released";

    FbxExp_ReleaseScene();
    FbxExp_ReleaseScene();
    EXPECT_EQ(GpuTexture_LiveCount(), textures);
    EXPECT_EQ(FbxExp_GetScene(), nullptr);
}

// A load spreads the pictures over its frames, one a call, on the game
// thread; the draw then finds the texture made and makes none.
TEST_F(FbxSceneDrawTest, APictureBecomesItsTextureOneACallBeforeTheFirstDraw) {
    const int32_t textures = GpuTexture_LiveCount();
    scenes->Scene("bg/test/bg.fbx", FileFrom(kTwoMeshTree));
    scenes->Picture("bg/test/sky.png", 0xFF3366CCu);
    std::thread loader([] { FbxExp_LoadScene("bg/test/bg.fbx"); });
    loader.join();
    EXPECT_EQ(GpuTexture_LiveCount(), textures);
    // True says that this call made a texture, false that no picture is waiting. With one picture
    // the first call gives true and the second false.
    EXPECT_TRUE(FbxExpView_UploadNextTexture());
    EXPECT_EQ(GpuTexture_LiveCount(), textures + 1);
    ASSERT_EQ(g_FbxExpView.diffuse.size(), 1u);
    EXPECT_NE(g_FbxExpView.diffuse[0], nullptr);
    EXPECT_FALSE(FbxExpView_UploadNextTexture()) << "none left";
    EXPECT_TRUE(g_FbxExpView.pictures.empty());
    FbxExp_DrawStageScene(false, false);
    EXPECT_EQ(GpuTexture_LiveCount(), textures + 1) << "the draw made none";
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_NE(Draws()[2].texture, 0u) << "the sign draws with its texture";
}

TEST_F(FbxSceneDrawTest, TheDeferredReleaseRunsWhenItsCountdownEnds) {
    LoadTree();
    // From 2 the first tick leaves 1 and the scene stays; the second reaches 0 and releases it.
    FbxExp_ReleaseSceneAfter(2);
    FbxExp_TickDeferredRelease();
    EXPECT_NE(FbxExp_GetScene(), nullptr);
    FbxExp_TickDeferredRelease();
    EXPECT_EQ(FbxExp_GetScene(), nullptr);
    EXPECT_EQ(FbxExp_DeferredReleaseFrames(), 0);
}

}  // namespace
