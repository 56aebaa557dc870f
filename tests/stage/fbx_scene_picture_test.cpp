// 3D scenes in real pixels on the headless OpenGL stack (Mesa's software
// rasteriser): the sample scene against its golden picture, the clear colour
// where nothing is drawn, additive and alpha blending, the built-in program
// without an effect holder, and culling by winding as Direct3D names it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "gfx/dx_device.h"
#include "gfx/golden_image.h"
#include "scene_test_device.h"
#include "support/gl_picture.h"

namespace {

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int32_t tolerance = 3) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int32_t a = int32_t(actual >> shift & 0xFF), e = int32_t(expected >> shift & 0xFF);
        if (std::abs(a - e) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof text, "got 0x%08X, want 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

class FbxScenePictureTest : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        folder.Use();
        depth = DxDevice_Get()->depthStencil;
        if (depth) depth->AddRef();
        ResetSceneModule();
    }
    void TearDown() override {
        ResetSceneModule();
        if (depth) depth->Release();
        GlPictureTest::TearDown();
    }

    // The scene drawn into the back buffer with its depth surface, the camera
    // at eye looking at the point at.
    void Draw(DxVec3 eye, DxVec3 at = {0.0f, 0.0f, 0.0f}) {
        g_FbxExpView.depthCell = &depth;
        g_FbxExpView.targetCell = &backBuffer;
        FbxExpView_SetSize(float(kWidth), float(kHeight), 0.9f);
        FbxExp_SetTargetCell(&backBuffer);
        FbxExp_SetDepthCell(&depth);
        FbxExp_ResetCamera(0.9f);
        FbxExp_GetCamera().SetView(&eye, &at);
        FbxExp_DrawStageScene(false, false);
    }

    // Draws a scene written from the description, looking along +z.
    void DrawFixture(const char* description, int32_t cullMode = 0) {
        folder.Scene("fixture.fbx", FileFrom(description));
        FbxExp_LoadScene("fixture.fbx");
        g_FbxExpView.cullMode = cullMode;
        Draw({0.0f, 0.0f, -10.0f});
    }

    GpuSurface* depth = nullptr;
    GpuSurface* backBuffer = nullptr;
    SceneFolder folder;
};

TEST_F(FbxScenePictureTest, TheSampleSceneMatchesItsGolden) {
    // The staged sample game holds the scene, its textures and the effect.
    Os_SetGameFolder(TALVORIN_GFX_TEST_DATA);
    ASSERT_EQ(FbxShader_Setup(), 1);
    FbxExp_LoadScene("bg/sample3d/bg.fbx");
    ASSERT_GT(FbxExp_GetScene()->nodes.size(), 5u);
    FbxExpView_SetAnimMode(2, 40);
    g_FbxExpView.frame = 20;
    Draw({0.0f, 5.0f, -19.0f}, {0.0f, 3.2f, 0.0f});
    const ImagePixels picture = Picture();
    EXPECT_TRUE(Near(picture.argb[5], kFbxExpClearColour)) << "the sky above the courtyard is the clear colour";
    const size_t lit = ExpectMatchesGolden(ImageHalved(picture), std::string(TALVORIN_GOLDEN_DIR) + "/sample3d.png");
    EXPECT_GT(lit, size_t(kWidth * kHeight / 8));
}

TEST_F(FbxScenePictureTest, AdditiveMeshesAddAndAlphaMeshesBlend) {
    FbxShader_Setup();
    DrawFixture(R"(
material red diffuse 0.5 0 0 1
material blue diffuse 0 0 1 0.5
mesh glow blend add
quad 2 2 material red at -2 -1 0
mesh pane blend alpha
quad 2 2 material blue at 2 -1 0
)");
    // The clear colour is (0, 100, 0).
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), kFbxExpClearColour)) << "between the cards nothing is drawn";
    EXPECT_TRUE(Near(Pixel(5, 5), kFbxExpClearColour));
    // The world matrix mirrors z, not x: looking along +z the card at x = -2 is on the left.
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 200, kHeight / 2), 0xFF7F6400u)) << "red 127 added";
    EXPECT_TRUE(Near(Pixel(kWidth / 2 + 200, kHeight / 2), 0xFF003280u)) << "half blue over the green";
}

TEST_F(FbxScenePictureTest, WithoutAnEffectHolderTheBuiltInProgramDraws) {
    DrawFixture("material m\nmesh card\nquad 2 2 material m colour 1 1 0 1 at 0 -1 0\n");
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), 0xFFFFFF00u));
}

// Corners of the card's first triangle on the screen (y down), from the same
// matrices the draw uses: Direct3D's viewport mapping of clip space.
double ScreenArea() {
    const CFbxExp_Mesh& card = dynamic_cast<const CFbxExp_Mesh&>(*FbxExp_GetScene()->nodes[1]);
    const DxMatrix wvp = DxMatrix_Multiply(DxMatrix_Multiply(g_FbxExpView.world, g_FbxExpView.view),
                                           g_FbxExpView.projection);
    double x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        const FbxExpVertex& v = card.vertices[size_t(card.indexLists[0].indices[size_t(i)])];
        const DxVec4 c = DxVec3_Transform({v.x, v.y, v.z}, wvp);
        x[i] = (c.x / c.w + 1.0) * kWidth / 2;
        y[i] = (1.0 - c.y / c.w) * kHeight / 2;
    }
    return (x[0] * y[1] - x[1] * y[0]) + (x[1] * y[2] - x[2] * y[1]) + (x[2] * y[0] - x[0] * y[2]);
}

TEST_F(FbxScenePictureTest, CullModesDropTheWindingDirect3DWouldDrop) {
    FbxShader_Setup();
    const char* card = "material m diffuse 1 1 1 1\nmesh card\nquad 2 2 material m at 0 -1 0\n";
    DrawFixture(card, 0);
    ASSERT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), 0xFFFFFFFFu)) << "mode 0 draws both windings";
    // On a screen whose y runs down, a positive area runs clockwise.
    const bool clockwise = ScreenArea() > 0.0;
    for (int32_t mode : {1, 2}) {
        DrawFixture(card, mode);
        const bool dropped = Near(Pixel(kWidth / 2, kHeight / 2), kFbxExpClearColour);
        EXPECT_EQ(dropped, (mode == 1) == clockwise) << "cull mode " << mode << ", the card runs "
                                                      << (clockwise ? "clockwise" : "counter-clockwise");
    }
}

// A card whose picture shows a disc, a translucent bar and one faint texel
// over wide transparent stretches is cut into the cells that show anything;
// cut or whole (derived again from what was read), it draws the same pixels
// over the card behind it, in every cull mode.
TEST_F(FbxScenePictureTest, ACardCutIntoItsShownCellsDrawsThePictureItDrewWhole) {
    FbxShader_Setup();
    ImagePixels picture;
    picture.width = 160;
    picture.height = 96;
    picture.argb.assign(size_t(picture.width * picture.height), 0x00FFFFFFu);
    auto at = [&](int32_t x, int32_t y) -> uint32_t& { return picture.argb[size_t(y * picture.width + x)]; };
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            const int32_t dx = x - 40, dy = y - 60;
            if (dx * dx + dy * dy < 20 * 20) at(x, y) = 0xFFC04020u | uint32_t((x * 3) & 0xFF) << 8;
            if (x >= 90 && x < 150 && y >= 70 && y < 78) at(x, y) = 0x80206090u;
        }
    at(120, 10) = 0x01FFFFFFu;
    std::vector<uint8_t> png;
    ASSERT_TRUE(Png_Encode(picture, &png, true));
    folder.folder.Write("card.png", std::string(png.begin(), png.end()));
    const char* description = R"(
texture card card.png
material wall diffuse 0.2 0.3 0.4 1
material card texture card
mesh wall
quad 8 5 material wall at 0 -2.5 -2
mesh card blend alpha
quad 5 3 material card at 0.3 -1.4 0
)";
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        DrawFixture(description, mode);
        const ImagePixels cut = Picture();
        CFbxExp_Mesh* found = nullptr;
        for (const auto& node : FbxExp_GetScene()->nodes)
            if (auto* mesh = dynamic_cast<CFbxExp_Mesh*>(node.get()); mesh && mesh->groups.size() == 1 &&
                FbxExp_GetScene()->materials[size_t(mesh->groups[0]->materialIndex)]->textureIndex == 0)
                found = mesh;
        ASSERT_NE(found, nullptr);
        CFbxExp_Mesh& card = *found;
        ASSERT_GT(card.vertices.size(), 4u) << "the card was cut";
        const size_t cells = (picture.width / 32) * (picture.height / 32);
        EXPECT_LT(card.indexLists[0].indices.size(), cells * 6) << "and leaves cells out";
        FbxExpMesh_Derive(card);
        ASSERT_EQ(card.vertices.size(), 4u);
        DxDevice_SetRenderTarget(0, nullptr);
        Draw({0.0f, 0.0f, -10.0f});
        const ImagePixels whole = Picture();
        size_t differing = 0;
        for (size_t i = 0; i < cut.argb.size(); ++i) differing += (cut.argb[i] ^ whole.argb[i]) & 0xFFFFFFu;
        EXPECT_EQ(differing, 0u) << "pixels that differ between the cut card and the whole one";
        if (mode != 0) continue;
        size_t disc = 0;
        for (const uint32_t pixel : cut.argb) disc += (pixel >> 16 & 0xFF) > 0xA0;
        EXPECT_GT(disc, 1000u) << "the disc shows, unculled";
    }
}

}  // namespace
