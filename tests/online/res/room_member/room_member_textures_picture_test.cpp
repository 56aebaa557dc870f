// The room member screen's own textures on the headless OpenGL stack: each
// of the next match's two panels owns a 512 x 512 render target, made when
// the screen opens and registered for the device reset, which makes it
// again (the next frame paints it); closing the screen lets go of the
// panels' textures and the floor capture.
#include "support/gl_picture.h"

#include "flow/scene_fade.h"
#include "gfx/dx_effect.h"
#include "online/res/room_member/floor_reflection.h"
#include "online/res/room_member/room_member_screen.h"
#include "online/ui/net_menu_bg.h"

namespace {

class RoomMemberTexturesPictureTest : public GlPictureTest<64, 64> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        DrawList_Init(nullptr, 1600, 256);
        SceneFade_Reset();
        NetMenuBg_Reset();
    }
    void TearDown() override {
        screen.Reset();
        NetFloorReflection_Release();
        SceneFade_Reset();
        NetMenuBg_Reset();
        DrawList_FreeDefault();
        GlPictureTest::TearDown();
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            screen.Update(room, "Room", occupied);
            screen.Draw(room);
            DrawList_Reset(nullptr);
        }
    }

    NetRoomMemberScreen screen;
    NetRoomInfoRecord room;
    std::array<bool, kNetRoomMemberRows> occupied{};
};

TEST_F(RoomMemberTexturesPictureTest, EachPanelOwnsATextureThatADeviceResetMakesAgainAndClosingLetsGo) {
    const size_t registered = DxLostRes_GetRegistry().size();
    screen.Open(0, NetEntryState(), 0, 1, 1);
    for (const NetRoomPlayerPanel& panel : screen.panels) {
        ASSERT_NE(panel.texture.Texture(), nullptr);
        EXPECT_EQ(DxTex_GetWidth(panel.texture.Texture()), 512);
        EXPECT_EQ(panel.texture.Height(), 512);
    }
    EXPECT_NE(screen.panels[0].texture.Texture(), screen.panels[1].texture.Texture()) << "one each";
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered + 3) << "both panels and the floor capture";
    Frames(12);
    ASSERT_EQ(screen.state, kRoomScreenShown);

    const DxTexHandle before = screen.panels[1].texture.Texture();
    DxDevice_SimulateLost();
    DxEffect_LostAll();
    ASSERT_EQ(DxDevice_Reset(), 1);
    DxEffect_ResetAll();
    EXPECT_EQ(screen.panels[1].texture.Texture(), before) << "the same handle";
    for (const NetRoomPlayerPanel& panel : screen.panels)
        EXPECT_NE(DxTex_GetSurface(panel.texture.Texture()), nullptr) << "made again";
    Frames(2);

    screen.RequestClose(0);
    Frames(26);
    ASSERT_EQ(screen.state, kRoomScreenClosed);
    for (const NetRoomPlayerPanel& panel : screen.panels) EXPECT_EQ(panel.texture.Texture(), nullptr);
    EXPECT_FALSE(g_NetFloorReflection.created);
    EXPECT_EQ(DxLostRes_GetRegistry().size(), registered);
}

}  // namespace
