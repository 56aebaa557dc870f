// The temple gate by night with the plainest passes (no bloom, no
// anti-aliasing, no multisampling) on the headless OpenGL stack: drawn
// straight into a 1280 x 720 target where its composite would lie, and
// through its scene target and composite over a wider one, the two pictures
// are the same to the bit, and the scene covers the screen.
#include <cstdint>
#include <vector>

#include "battle/camera/battle_camera.h"
#include "gfx/draw_list.h"
#include "gfx/dx_texture.h"
#include "sprite/chara_tech.h"
#include "stage/fbx_scene_render.h"
#include "stage/fbx_scene_view.h"
#include "stage/stage_list.h"
#include "support/gl_picture.h"
#include "support/stage_on_screen.h"

namespace {

constexpr int32_t kStageWidth = 1280, kStageHeight = 720;
// Wider than the stage's targets: the composite path draws there.
constexpr int32_t kWideWidth = kStageWidth + 64;
constexpr int32_t kTempleGate = 3;

class StageStraightPicture : public GlPictureTest<kWideWidth, kStageHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
        DrawList_Init(&list, kDefaultDrawListLayers, 256);
        BtlCamera_Construct();
        Os_SetGameFolder(TALVORIN_STAGE_GAME);
        stage.Load(kTempleGate);
        auto* entry = const_cast<BgListEntry*>(BtlBg_GetStageEntry(kTempleGate));
        ASSERT_NE(entry, nullptr);
        entry->bloomEnable = entry->fxaaEnable = entry->msaa = 0;
        square = DxTex_CreateRenderTarget(kStageWidth, kStageHeight, kDxFmtA8R8G8B8);
        ASSERT_NE(square, nullptr);
    }
    void TearDown() override {
        if (square) DxTex_Release(square);
        stage.Release();
        list.Release();
        CharaTech_ReleaseAll();
        GlPictureTest::TearDown();
    }

    // The stage drawn into the bound target through the list, read back from
    // the stage's 1280 x 720 corner of `surface` (null: the back buffer).
    std::vector<uint32_t> Drawn(GpuSurface* surface) {
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF000000u);
        DrawList_Reset(&list);
        stage.Draw(&list);
        EXPECT_EQ(DrawList_Flush(&list), 1);
        DrawList_Reset(&list);
        std::vector<uint32_t> pixels(size_t(kStageWidth) * kStageHeight);
        EXPECT_EQ(DxDevice_ReadPixels(surface, 0, 0, kStageWidth, kStageHeight, pixels.data()), 1);
        // Only the colour is shown; the targets' alpha is not.
        for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
        return pixels;
    }

    DxDrawList list;
    StageOnScreen stage;
    DxTexHandle square = nullptr;
};

TEST_F(StageStraightPicture, DrawnStraightItShowsWhatItsCompositeShows) {
    DxDevice_SetRenderTarget(0, nullptr);
    const std::vector<uint32_t> composited = Drawn(nullptr);
    DxDevice_SetRenderTargetTexture(square);
    const std::vector<uint32_t> straight = Drawn(DxTex_GetSurface(square));
    DxDevice_SetRenderTarget(0, nullptr);

    size_t differing = 0, lit = 0;
    for (size_t i = 0; i < straight.size(); ++i) {
        differing += straight[i] != composited[i];
        lit += straight[i] != 0xFF000000u && straight[i] != (kFbxExpClearColour | 0xFF000000u);
    }
    EXPECT_EQ(differing, 0u) << "pixels that differ between the straight draw and the composite";
    EXPECT_GT(lit, straight.size() / 2) << "the scene covers the screen";

    // The wall's and the props' pictures show nothing across wide
    // stretches: their cards were cut into cells.
    size_t cut = 0;
    for (const auto& node : FbxExp_GetScene()->nodes)
        if (const auto* mesh = dynamic_cast<const CFbxExp_Mesh*>(node.get()))
            cut += mesh->vertices.size() > 4;
    EXPECT_GE(cut, 2u) << "the wall and the props' layers are cut into cells";
}

}  // namespace
