// What a super and a pause look like, drawn by the battle on the headless
// OpenGL stack in a battle of the sample fighters over the stage: the
// black-out with the cut-in background behind the fighters, the
// hold-to-pause gauge with "PLAYER 1 PAUSE" (in Japanese in a Japanese
// game), and a fighter trailing after-images inside its aura. Each screen is
// halved and compared with a stored golden.
#include <algorithm>
#include <string>

#include "battle/camera/aura_drawing.h"
#include "battle/camera/battle_camera.h"
#include "battle/camera/cut_in_blackout.h"
#include "battle/camera/object_drawing.h"
#include "battle/loop/pause_pre_step.h"
#include "chara/effects/after_images.h"
#include "chara/effects/aura.h"
#include "chara/motion/chara_animation.h"
#include "files/code_page.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "scene/sys_string.h"
#include "sprite/chara_tech.h"
#include "support/battle_harness.h"
#include "support/gl_picture.h"
#include "support/stage_on_screen.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int32_t kStandApart = 180;  // pixels either side of the centre
constexpr int32_t kIntroFrames = 4;
// Languages (files/lang_path.h).
constexpr int32_t kJapanese = 0, kEnglish = 1;

uint32_t Brightness(uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); }

class SuperPicture : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
        DrawList_Init(&list, kDefaultDrawListLayers, 1024);
        BattleHarnessOptions options;
        options.chara[1] = 1;
        battle = std::make_unique<BattleHarness>(options);
        ASSERT_TRUE(battle->Ready()) << battle->Error();
        for (int32_t i = 0; i < kIntroFrames; ++i) battle->Step();
        for (int32_t side : {0, 1}) {
            PLAYER_DATA& fighter = BattleHarness::Fighter(side);
            fighter.posX = (side == 0 ? -kStandApart : kStandApart) * 128;
            fighter.posY = 0;
            fighter.muki = fighter.mukiLast = uint8_t(side);
            Chara_SetActionFrame(fighter, 0, 0);
        }
        stage.Load();
    }
    void TearDown() override {
        battle.reset();
        stage.Release();
        DrawList_Free(&list);
        GlPictureTest::TearDown();
    }

    // The stage, both fighters with what they trail, and whatever `extra`
    // queues on top.
    template <typename Extra>
    ImagePixels Screen(Extra extra) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF000000u);
        DrawList_Reset(&list);
        stage.Draw(&list);
        for (int32_t side : {1, 0}) {
            BtlChara_DrawOverlays(BattleHarness::Fighter(side), &list);
            BtlChara_Draw(BattleHarness::Fighter(side), &list);
        }
        extra();
        EXPECT_EQ(DrawList_Flush(&list), 1);
        return Picture();
    }
    static std::string Golden(const char* name) { return std::string(TALVORIN_BATTLE_GOLDENS) + "/" + name; }

    DxDrawList list;
    StageOnScreen stage;
    std::unique_ptr<BattleHarness> battle;
};

TEST_F(SuperPicture, ASupersBlackOutDarkensTheStageBehindTheCutInBackground) {
    const ImagePixels plain = Screen([] {});
    BtlCutInRequest request;
    request.Init(0);
    request.phaseLength = {6, 60, 6};
    request.Restart();
    BtlCutIn_Enqueue(request);
    for (int32_t i = 0; i < 12; ++i) BtlCutIn_Update();
    ASSERT_GT(BtlCutIn_HoldCounter(), 0) << "the black-out holds";
    const ImagePixels screen = Screen([&] { BtlCutIn_Draw(&list); });
    ExpectMatchesGolden(ImageHalved(screen), Golden("super_black_out.png"));
    // The sky above the cut-in band goes dark; the band shows its light
    // streaks and dark ground.
    const size_t sky = size_t(40) * kWidth + kWidth / 2;
    EXPECT_LT(Brightness(screen.argb[sky]), Brightness(plain.argb[sky]) / 4);
    int32_t streak = 0;
    for (int32_t x = 0; x < kWidth; ++x)
        streak = std::max<int32_t>(streak, int32_t(Brightness(screen.argb[size_t(380 - 120) * kWidth + size_t(x)])));
    EXPECT_GT(streak, 300) << "a light streak crosses the band";
    BtlCutIn_Reset();
}

TEST_F(SuperPicture, AHeldPauseShowsWhoPausesAndHowFarTheHoldHasCome) {
    // The words are the system word of the game's language in its system
    // font: a Japanese game says who pauses in Japanese.
    std::string japanese;
    ASSERT_TRUE(CodePage_FromUtf8(CodePage_Japanese, "プレイヤー1 ポーズ", japanese));
    const struct {
        int32_t language;
        std::string words;
        const char* golden;
    } cases[] = {
        {kEnglish, "PLAYER 1 PAUSE", "player_1_pause.png"},
        {kJapanese, japanese, "player_1_pause_japanese.png"},
    };
    LangPath_StartUp();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        BMFont_LoadLanguageSet(kJapanese);
        if (c.language != kJapanese) BMFont_LoadLanguageSet(c.language);
        LangPath_SelectLanguage(c.language);
        ASSERT_EQ(SysString_Load(), 1);
        EXPECT_EQ(SysWord_FormatNumber(SysString_Get(kSysStrPlayerPause), 1), c.words);
        const ImagePixels screen =
            Screen([&] { EXPECT_TRUE(BtlPause_DrawHoldGauge(&list, 0, 14, kPauseHoldFrames)); });
        ExpectMatchesGolden(ImageHalved(screen), Golden(c.golden));
        // The bar is light up to 14/20 of its length, dark beyond.
        const auto at = [&](int32_t x, int32_t y) { return Brightness(screen.argb[size_t(y) * kWidth + size_t(x)]); };
        EXPECT_GT(at(590 + 30, 161), at(590 + 90, 161) + 200);
        // The words above it.
        int32_t lit = 0;
        for (int32_t y = 130; y < 152; ++y)
            for (int32_t x = 540; x < 740; ++x) lit += at(x, y) > 450;
        EXPECT_GT(lit, 60) << c.words;
    }
    SysString_Load("missing.ini");
    BMFont_ReleaseAll();
    LangPath_Clear();
}

TEST_F(SuperPicture, AFighterTrailsAfterImagesInsideItsAura) {
    PLAYER_DATA& fighter = BattleHarness::Fighter(0);
    AfterImageState& images = fighter.afterImage;
    Afterimage_Reset(images);
    Afterimage_Setup(images, {0, 18, 2, 1, 0xC0FF8040u});
    for (int32_t age : {12, 8, 4}) {
        AfterImageImage image;
        image.x = fighter.posX - age * 10 * 128;
        image.y = fighter.posY;
        image.facing = fighter.muki;
        image.mode = 0;
        image.life = 18;
        image.remaining = int16_t(18 - age);
        image.blend = 1;
        image.colour = images.colour;
        images.images.push_back(image);
    }
    ASSERT_NE(fighter.auraEffect, nullptr) << "the round gave the first slot its aura";
    BtlAura& aura = *fighter.auraEffect;
    Aura_Start(aura, {1, 100, 0, 1.0f, 0, 20, 0xFFFF5020u, 0xFFFFE070u, 0xFF000000u});
    for (int32_t i = 0; i < 6; ++i) Aura_Update(aura);
    const ImagePixels screen = Screen([] {});
    ExpectMatchesGolden(ImageHalved(screen), Golden("after_images_and_aura.png"));
    EXPECT_NE(Aura_Front(0), nullptr) << "the aura drew through its targets";

    // Around the fighter, beyond its own outline, the glow lights the stage;
    // where it stood, its after-images add their colour.
    aura.mode = -1;
    const ImagePixels imagesOnly = Screen([] {});
    Afterimage_Reset(images);
    const ImagePixels bare = Screen([] {});
    const auto warmer = [](const ImagePixels& a, const ImagePixels& b) {
        int32_t count = 0;
        for (size_t i = 0; i < a.argb.size(); ++i) count += (a.argb[i] >> 16 & 0xFF) > (b.argb[i] >> 16 & 0xFF) + 20;
        return count;
    };
    EXPECT_GT(warmer(screen, imagesOnly), 1000) << "the aura adds its colour around the fighter";
    EXPECT_GT(warmer(imagesOnly, bare), 1000) << "the after-images add theirs";
    Aura_ReleaseAll();
    EXPECT_EQ(Aura_Front(0), nullptr);
}

}  // namespace
