// The first page of a sample fighter's talk script laid out by the
// interpreter into a message page, on the headless OpenGL stack with the
// staged sample game's fonts, name table, script and message configuration,
// in Japanese and in English, against stored goldens.
#include "gfx/gfx_fixture.h"
#include "gfx/golden_image.h"
#include "gfx/fonts/font_test_support.h"

#include <string>
#include <vector>

#include "battle/records/mode_info.h"
#include "files/code_page.h"
#include "gfx/bm_font.h"
#include "gfx/message_texture.h"
#include "gfx/tex_tile_set.h"
#include "recording_talk_engine.h"
#include "talk_staged_game.h"
#include "talk/talk_ini_cache.h"
#include "talk/talk_message_config.h"
#include "talk/talk_message_draw.h"
#include "talk/talk_script_file.h"

namespace {
// The scene's opening before the first page: background, music, Kesra.
const std::vector<std::string> kOpeningTags{"@BG_IN@", "@BGM_PLAY@", "@CHARA_IN@"};
constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 200;

class TalkPagePictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OpenTestWindow(kWidth, kHeight, &backend); }
    static void TearDownTestSuite() { CloseTestWindow(&backend); }
    void SetUp() override {
        Gpu_SetBackend(backend.get());
        TalkStage_Start(kWidth, kHeight, user.Path().string());
        TalkScript_SetPrefixLookup(GameMode_GetTalkPrefix);
    }
    void TearDown() override {
        TalkScript_SetPrefixLookup(nullptr);
        page.Release();
        TalkStage_Stop();
        backend->CollectGarbage();
        Gpu_SetBackend(nullptr);
    }

    // Lays out the first page of the fighter's first script in the language
    // and draws the page at the top left of the screen.
    void DrawFirstPage(int32_t language, const char* fighter) {
        TalkStage_UseLanguage(language, kTalkMessageConfig);

        char path[kTalkPathCapacity];
        ASSERT_TRUE(BuildTalkScriptPath(0, fighter, 0, -1, path, sizeof path));
        ASSERT_TRUE(script.LoadFile(path)) << path;
        ASSERT_TRUE(draw.LoadNameTable(language));
        ASSERT_TRUE(page.Create(0, kWidth, 256));
        draw.Attach(&engine, &page);

        TalkLayoutValues values;
        values.fontHeight = TalkConfig_Value(kTalkMessageNormalFontH);
        values.rubyHeight = TalkConfig_Value(kTalkMessageRubyFontH);
        values.emphasisHeight = TalkConfig_Value(kTalkMessageEmphasisFontH);
        values.emphasisLineOffset = TalkConfig_Value(kTalkMessageEmphasisAddY);
        values.lineOffsetX = 16;
        values.lineHeight = TalkConfig_MessageLineHeight();
        draw.SetUp(script.Text(), uint32_t(script.size), values);
        draw.RunUntilStop();

        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        page.drawY = 8;
        EXPECT_EQ(page.RenderLines(-1), 2);
        DrawList_Flush(nullptr);
    }

    void ExpectGolden(const char* name) {
        const size_t lit = TalkStage_ExpectGolden(name, kWidth, kHeight);
        EXPECT_GT(lit, size_t(kWidth) * kHeight / 100) << "the page was drawn";
    }

    static inline std::unique_ptr<GpuBackend> backend;
    TempGameFolder user;
    CTalkScriptFileData script;
    CMessageTexture page;
    RecordingTalkEngine engine;
    CD3DXTalkMessageDraw draw;
};

TEST_F(TalkPagePictureTest, TheFirstJapanesePageMatchesItsGolden) {
    DrawFirstPage(0, "kesra");
    EXPECT_EQ(draw.StopCode(), kTalkStopPage);
    std::string speaker;
    ASSERT_TRUE(CodePage_FromUtf8(0, "name ケスラ 3 0", speaker));
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"system 0", "system 2", speaker}));
    EXPECT_EQ(engine.sceneTags, kOpeningTags);
    ExpectGolden("talk_page_jp");
}

TEST_F(TalkPagePictureTest, TheFirstEnglishPageMatchesItsGolden) {
    DrawFirstPage(1, "kesra");
    EXPECT_EQ(draw.StopCode(), kTalkStopPage);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"system 0", "system 2", "name Kesra 3 0"}));
    EXPECT_EQ(engine.sceneTags, kOpeningTags);
    ExpectGolden("talk_page_en");
}
}  // namespace
