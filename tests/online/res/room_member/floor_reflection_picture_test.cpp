// The floor reflection in real pixels on the headless OpenGL stack: what is
// captured above the floor line shows below it, flipped, at half height and
// translucent, each avatar's image meeting its own feet; a capture that
// could not be made leaves the screen alone.
#include "support/gl_picture.h"

#include "online/res/room_member/floor_reflection.h"

namespace {
constexpr uint32_t kRed = 0xFFFF0000u;

class FloorReflectionPictureTest : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        DrawList_Init(nullptr, 64, 64);
    }
    void TearDown() override {
        NetFloorReflection_Release();
        g_NetFloorReflection.floorY = NetFloorReflection::kFloorLine;
        DrawList_FreeDefault();
        GlPictureTest::TearDown();
    }
    // An opaque 8 x 8 square at (640, y) of a capture whose floor line is
    // floorY, then the capture painted and drawn to the screen.
    static void CaptureSquareAndDraw(int32_t floorY, int32_t y = 400) {
        g_NetFloorReflection.floorY = floorY;
        if (DxDrawList* list = NetFloorReflection_Capture()) DrawList_AddSolidRect(list, 640, y, 8, 8, kRed, 0, 0);
        NetFloorReflection_Render();
        NetFloorReflection_Draw();
        DrawList_Flush(nullptr);
        DrawList_Reset(nullptr);
    }
    static uint32_t Red(uint32_t argb) { return (argb >> 16) & 0xFF; }
};

TEST_F(FloorReflectionPictureTest, SquareShowsMirroredBelowTheFloorAtHalfHeightAndAlpha120) {
    NetFloorReflection_Create();
    ASSERT_NE(g_NetFloorReflection.texture, nullptr);
    CaptureSquareAndDraw(500);

    // Capture rows 400-407 land on screen rows 750 - row / 2: 546.5-550.
    const uint32_t mirrored = Pixel(643, 548);
    EXPECT_NEAR(int32_t(Red(mirrored)), 120, 3) << std::hex << mirrored;
    EXPECT_EQ(mirrored & 0xFFFFu, 0u) << "red alone, blended over black";
    EXPECT_EQ(Red(Pixel(643, 544)), 0u) << "half height: four rows, not eight";
    EXPECT_EQ(Red(Pixel(643, 553)), 0u);
    EXPECT_EQ(Red(Pixel(650, 548)), 0u) << "full width: eight columns stay eight";
    EXPECT_EQ(Red(Pixel(643, 403)), 0u) << "the capture itself is not on the screen";
    EXPECT_EQ(g_NetFloorReflection.drawList.nextFree, 0) << "the list is empty after the painting";
}

TEST_F(FloorReflectionPictureTest, EachFramePaintsAFreshCapture) {
    NetFloorReflection_Create();
    CaptureSquareAndDraw(500);
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    // Nothing captured this frame: the square of the last one is gone.
    NetFloorReflection_Render();
    NetFloorReflection_Draw();
    DrawList_Flush(nullptr);
    DrawList_Reset(nullptr);
    EXPECT_EQ(Red(Pixel(643, 548)), 0u);
}

TEST_F(FloorReflectionPictureTest, CreatingTwiceKeepsTheFirstTextureAndReleaseWithoutCreateDoesNothing) {
    NetFloorReflection_Release();
    EXPECT_FALSE(g_NetFloorReflection.created);
    const size_t registered = DxLostRes_GetRegistry().size();
    NetFloorReflection_Create();
    const DxTexHandle first = g_NetFloorReflection.texture;
    NetFloorReflection_Create();
    EXPECT_EQ(g_NetFloorReflection.texture, first);
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered + 1);
    NetFloorReflection_Release();
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered);
    EXPECT_EQ(NetFloorReflection_Capture(), nullptr) << "no list once released";
}

TEST_F(FloorReflectionPictureTest, CaptureWithoutTextureNeverTouchesTheScreen) {
    g_NetFloorReflection.width = GpuTexture::kMaxSize + 1;
    NetFloorReflection_Create();
    g_NetFloorReflection.width = 1280;
    ASSERT_TRUE(g_NetFloorReflection.created);
    ASSERT_EQ(g_NetFloorReflection.texture, nullptr);
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF203040u);
    CaptureSquareAndDraw(500);
    EXPECT_EQ(Pixel(643, 403), 0xFF203040u) << "no clear and no painting on the back buffer";
    EXPECT_EQ(Pixel(643, 548), 0xFF203040u);
    EXPECT_EQ(g_NetFloorReflection.drawList.nextFree, 0) << "the list is still emptied";
}

TEST_F(FloorReflectionPictureTest, EveryAvatarsMirrorImageMeetsItsOwnFeet) {
    NetFloorReflection_Create();
    for (const int32_t feet : {327, 408, 540}) {
        SCOPED_TRACE(feet);
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        // A square whose bottom edge is the avatar's feet.
        CaptureSquareAndDraw(NetFloorReflection::kFloorLine, NetFloorReflection_CaptureY(feet) - 8);
        EXPECT_GT(Red(Pixel(643, feet + 2)), 100u) << "just below the feet";
        EXPECT_EQ(Red(Pixel(643, feet - 2)), 0u) << "nothing above them";
        EXPECT_EQ(Red(Pixel(643, feet + 6)), 0u) << "half the height";
    }
}

TEST(FloorReflectionPlacement, RectangleRunsFromFloorPlusHalfUpByHalfTheHeight) {
    struct Case {
        int32_t floorY, y;
    } cases[] = {{500, 750}, {0, 0}, {101, 151}, {-40, -60}};
    for (const Case& c : cases) EXPECT_EQ(NetFloorReflection_DrawY(c.floorY), c.y) << c.floorY;
    EXPECT_EQ(NetFloorReflection_DrawHeight(720), -360);
    EXPECT_EQ(NetFloorReflection_DrawY(500) + NetFloorReflection_DrawHeight(720), 390);
}
}  // namespace
