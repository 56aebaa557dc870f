// Tutorial texts drawn by TutorialMenu_Draw on the headless OpenGL stack
// with the staged sample game's fonts, icon atlas, window skin and string
// keys, in Japanese and in English: a "/key" text wrapped at the menu's
// width with colour escapes, inline icons and a highlighted word, against
// stored goldens; and the lesson attribute icons cut from the sample's
// tutorial skin. The picture of each run is also kept in the build folder.
#include "gfx/gfx_fixture.h"
#include "gfx/golden_image.h"
#include "gfx/fonts/font_test_support.h"

#include <fstream>
#include <string>
#include <vector>

#include "files/lang_path.h"
#include "files/string_list.h"
#include "gfx/bm_font.h"
#include "gfx/font_manager.h"
#include "gfx/tex_tile_set.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "tutorial/ex_string_keys.h"
#include "tutorial/tutorial_icons.h"
#include "tutorial/tutorial_text.h"

namespace {
constexpr int32_t kWidth = 880;
constexpr int32_t kHeight = 300;
constexpr int32_t kWrapWidth = 816;

class TutorialTextPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenTestWindow(kWidth, kHeight, &backend); }
    static void TearDownTestSuite() { CloseTestWindow(&backend); }
    void SetUp() override {
        Gpu_SetBackend(backend.get());
        StartTestDevice(kWidth, kHeight);
        UseStagedGame(user.Path().string(), TALVORIN_TEXT_STAGE);
        DrawList_InitDefault();
        GlyphList_Build();
    }
    void TearDown() override {
        ExStringKeys_List().Clear();
        SysString_Load("missing.ini");
        SysWinSkin_Release();
        FontExList_Release();
        BMFont_ResetSizeTable();
        BMFont_ReleaseAll();
        GlyphList_Free();
        DrawList_FreeDefault();
        StopTestDevice();
        backend->CollectGarbage();
        Gpu_SetBackend(nullptr);
    }

    void DrawTexts(int32_t language) {
        BMFont_ResetSizeTable();
        ASSERT_TRUE(BMFont_LoadSizeTable());
        BMFont_LoadLanguageSet(0);
        if (language != 0) BMFont_LoadLanguageSet(language);
        ASSERT_TRUE(FontExList_Build());
        LangPath_SelectLanguage(language);
        ASSERT_EQ(SysString_Load(), 1);
        ASSERT_GT(SysWinSkin_Load(), 0);
        ExStringKeys_Load();

        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF203040u);
        int32_t height = 0;
        const TutorialTextSize title =
            TutorialMenu_Draw(32, 16, 0, ExStringKeys_Resolve("/tuto_walk"), 0xFFFFD040, 0xFF000000, 255, 10, &height);
        EXPECT_GT(title.advance, 0);
        const TutorialTextSize body = TutorialMenu_Draw(32, 64, kWrapWidth, ExStringKeys_Resolve("/tuto_sample_text"),
                                                        0xFFFFFFFF, 0xFF000000, 255, 10, &height);
        EXPECT_GT(height, 0) << "the text wraps";
        EXPECT_LE(body.widest, kWrapWidth);
        TutorialMenu_Draw(32, 64 + height + 48, kWrapWidth, ExStringKeys_Resolve("/tuto_walk_start"), 0xFFFFFFFF, 0,
                          160, 10, nullptr);
        DrawList_Flush(nullptr);
    }

    void ExpectGolden(const char* name) {
        const ImagePixels picture = ReadBackBuffer(kWidth, kHeight);
        std::vector<uint8_t> png;
        ASSERT_TRUE(Png_Encode(picture, &png));
        std::ofstream(std::string(TALVORIN_TUTORIAL_PICTURES) + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        const size_t lit = ExpectMatchesGolden(picture, std::string(TALVORIN_TUTORIAL_GOLDENS) + "/" + name + ".png");
        EXPECT_GT(lit, size_t(kWidth) * kHeight / 2) << "the background and the text were drawn";
    }

    static inline std::unique_ptr<GpuBackend> backend;
    TempGameFolder user;
};

// Both sample filters, then each with the kinds of a lesson after it: the
// first with all three sample kinds, the second with one kind bit alone.
TEST_F(TutorialTextPictureTest, LessonIconsMatchTheirGolden) {
    ASSERT_GT(SysWinSkin_Load(), 0);
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF203040u);
    int32_t x = 32;
    x += TutorialIcons_DrawFilter(1, x, 40, 0xFFFFFFFF, 10);
    EXPECT_EQ(TutorialIcons_DrawItemType(7, x + 8, 40, 0xFFFFFFFF, 10), 3 * 144);
    x = 32;
    x += TutorialIcons_DrawFilter(2, x, 120, 0xFFFFFFFF, 10);
    EXPECT_EQ(TutorialIcons_DrawOne(3, x + 8, 120, 0x80FFFFFF, 10), 144) << "drawn half faded";
    DrawList_Flush(nullptr);
    ExpectGolden("tutorial_icons");
}

TEST_F(TutorialTextPictureTest, JapaneseTextsMatchTheirGolden) {
    DrawTexts(0);
    ExpectGolden("tutorial_text_jp");
}

TEST_F(TutorialTextPictureTest, EnglishTextsMatchTheirGolden) {
    DrawTexts(1);
    ExpectGolden("tutorial_text_en");
}
}  // namespace
