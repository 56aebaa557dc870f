// The online rooms' fighters as a player sees them, over the staged sample
// game in a headless window: the menu background of the first stage, both
// sample avatars standing on the menu stage's light (the avatar set's load
// reads it), and both dot faces in colours 0 and 1 side by side, each drawn
// through its fighter's palette from the index texture the dot-face slot
// made. Saved as the screenshot avatars-and-faces and checked in pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "gfx/screenshot.h"
#include "online/res/avatar_draw_priority.h"
#include "online/res/avatar_set.h"
#include "online/res/dot_face.h"
#include "online/res/menu_bg_slot.h"
#include "online/res/resource_record.h"
#include "sprite/bmp_cut_pages.h"
#include "sprite/chara_light_draw.h"
#include "sprite/palette_texture.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/sample_fighters.h"
#include "support/staged_screens.h"

namespace {

constexpr int32_t kFaceScale = 4;
constexpr int32_t kFaceSide = 32 * kFaceScale;
constexpr int32_t kFaceTop = 120;
// The faces' left edges: Kesra in colours 0 and 1, then Ombrel in both.
constexpr int32_t kFaceLeft[4] = {280, 420, 720, 860};
// Where the avatars' feet stand.
constexpr int32_t kAvatarFootY = 600;
constexpr int32_t kAvatarX[2] = {480, 800};

int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

class AvatarsAndFaces : public GlPictureTest<kScreenWidth, kScreenHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(kShots);
        StagedScreens_Start();
        SampleFighters_UseTable();
    }
    void TearDown() override {
        NetMenuBgSlot_ReleaseAll();
        NetAvatarSet_Release(record);
        NetDotFace_ReleaseAll(record);
        for (auto& fighter : faceColours)
            for (PaletteTexture& colour : fighter) colour.ReleaseTexture();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }

    // The avatar of the entry in its colour 0, standing in its first frame
    // with its feet at (x, foot), lit by the menu stage.
    void DrawAvatar(NetAvatarEntry& entry, int32_t x) {
        CCharaDataSet& set = entry.holder->set;
        set.palette.Select(0, 0);
        ASSERT_EQ(set.CreateTextures(false), 1);
        const Kdx6FrameView view;
        Kdx6DrawRequest request;
        request.layerNumbers.fill(NetAvatar_Layer(entry.charaId));
        request.view = &view;
        request.data = set.data.patterns;
        request.cuts = set.data.cuts;
        request.paletteTexture = set.paletteTexture.Texture();
        request.cacheKeyBase = uint32_t(entry.charaId + 1) << 16;
        const DxMatrix place = DxMatrix_Translation(float(x), float(kAvatarFootY), 0);
        request.flat = &place;
        CharaLight_Draw(&request, nullptr, 0, 0, 0);
    }

    // The side-1 face of the fighter through its slot's palette of colour
    // `colour`, as the palette row the shader reads first.
    void DrawFace(int32_t chara, int32_t colour, int32_t left) {
        const NetDotFaceSlot& slot = record.dotFaces[size_t(chara)];
        const CharaPaletteBuffer* buffer = slot.palettes->set.palette.Buffer(colour);
        ASSERT_TRUE(buffer);
        const BmpCutPalette* rows[2] = {&(*buffer)[0], &(*buffer)[0]};
        PaletteTexture& palette = faceColours[size_t(chara)][size_t(colour)];
        PAni_MakePaletteTexturePixels(rows, 2, &palette);
        DxTexHandle paletteTexture = palette.Texture();
        DxTexHandle face = slot.faces[0].texture;
        ASSERT_TRUE(paletteTexture && face);
        if (CDxEffTag* tag = DxEffTag_NewByName("TecCharaDrawEx")) {
            const float row = 0;
            tag->SetFloatArray("fPalPlusV", &row, 1);
            tag->SetTexture("tex_Palette", paletteTexture->tex);
        }
        DrawList_AddTexRect(nullptr, face, left, kFaceTop, kFaceSide, kFaceSide, 0, 0, 32, 32, 0xFFFFFFFFu, 0,
                            kNetAvatarLayer, 100);
        DxEffTag_Clear();
    }

    static inline const std::string kShots = TALVORIN_SCREENSHOT_DIR;
    CNetworkMenuResourceData record;
    PaletteTexture faceColours[2][2];
};

TEST_F(AvatarsAndFaces, BothAvatarsOnTheMenuLightAndBothFacesInTwoColours) {
    NetMenuBgSlot_LoadFirstFree(record, 1);
    NetAvatarSet_Load(record);
    NetDotFace_LoadAll(record);
    NetAvatarSet& set = NetAvatarSet_Get();
    ASSERT_TRUE(set.entries[0].loaded && set.entries[2].loaded);

    Shoot([&] {
        NetMenuBgSlot_DrawAll();
        DrawAvatar(set.entries[0], kAvatarX[0]);
        DrawAvatar(set.entries[2], kAvatarX[1]);
        for (int32_t face = 0; face < 4; ++face) DrawFace(face / 2, face % 2, kFaceLeft[face]);
    });
    KeptScreenshots_Keep(kShots, "avatars-and-faces.png");

    // The background is the dim stage picture, not the black of the clear.
    EXPECT_GT(Pixel(40, 40) & 0xFFFFFFu, 0u);
    // Each face's lower middle is its fighter's clothes: the two colours
    // of one fighter differ there.
    const int32_t chest = kFaceTop + kFaceSide - 12;
    for (int32_t chara = 0; chara < 2; ++chara) {
        SCOPED_TRACE(chara);
        bool differ = false;
        for (int32_t x = 0; x < kFaceSide && !differ; x += 4)
            differ = Pixel(kFaceLeft[2 * chara] + x, chest) != Pixel(kFaceLeft[2 * chara + 1] + x, chest);
        EXPECT_TRUE(differ) << "colours 0 and 1 of one face look the same";
    }
    // The avatars stand above their feet: something brighter than the
    // background a little above each foot point.
    for (const int32_t x : kAvatarX) {
        int32_t brightest = 0;
        for (int32_t dx = -20; dx <= 20; dx += 2)
            for (int32_t dy = 10; dy <= 60; dy += 5) {
                const uint32_t p = Pixel(x + dx, kAvatarFootY - dy);
                brightest = std::max(brightest, Channel(p, 16) + Channel(p, 8) + Channel(p, 0));
            }
        EXPECT_GT(brightest, 200) << x;
    }
}

}  // namespace
