// Message textures in real pixels on the headless OpenGL stack, with the
// sample fonts, icons and picture glyphs of the staged sample game: a
// Japanese and an English message with ruby, emphasis, colour tags, icons
// and a picture glyph, whole and half revealed, against stored goldens; the
// marker form of a ruby draws the same texels as the tag form; a texture that
// is no render target receives its text through the staging copy.
#include "../gfx_fixture.h"
#include "../golden_image.h"
#include "../fonts/font_test_support.h"

#include <algorithm>
#include <string>
#include <vector>

#include "files/code_page.h"
#include "gfx/bm_font.h"
#include "gfx/simple_message_texture.h"
#include "gfx/tex_tile_set.h"

namespace {
// The screen holds two drawings of a message, the whole one at the top and the partly revealed one
// from y 160, half of the height.
constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 320;
constexpr int32_t kMainSlot = 2;
constexpr int32_t kSmallSlot = 3;

// A message of fixed lines, text id n on line n.
class LinesMessage : public CSimpleMessageTexture {
public:
    std::vector<std::string> lines;
    // Not owned; the fixture lends its own images.
    CD3DXFontManageCgImageFontData* images = nullptr;

protected:
    void DrawTexts(CD3DXFontManageEx& manager, void*) override {
        // The image font goes in before the first line, because the lines may hold picture glyph
        // tags.
        manager.SetImageFont(images);
        for (size_t i = 0; i < lines.size(); ++i) {
            // DrawLine takes writable text, so each line is passed as a copy with its own
            // terminator. The originals stay as they were and a second AddText can draw them
            // again.
            std::vector<char> text(lines[i].begin(), lines[i].end());
            text.push_back(0);
            DrawLine(manager, int32_t(i), text.data());
        }
    }
};

class TextTexturePictureTest : public ::testing::Test {
protected:
    // The window and its backend are opened once for the whole suite, while each test starts and
    // stops its own device on them.
    static void SetUpTestSuite() { OpenTestWindow(kWidth, kHeight, &backend); }
    static void TearDownTestSuite() { CloseTestWindow(&backend); }
    void SetUp() override {
        // The backend has to be in place before the device starts.
        Gpu_SetBackend(backend.get());
        StartTestDevice(kWidth, kHeight);
        UseStagedGame(user.Path().string(), TALVORIN_TEXT_STAGE);
        DrawList_InitDefault();
        GlyphList_Build();
        DxDevice_SetRenderTarget(0, nullptr);
        // An opaque black back buffer gives the goldens a fixed background.
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    }
    void TearDown() override {
        // What the test loaded is released while the device still runs. The backend collects its
        // garbage after the device has stopped, and only then is it taken out of use.
        message.Release();
        images.Clear();
        IconTable_Clear();
        FontExList_Release();
        BMFont_ReleaseAll();
        GlyphList_Free();
        DrawList_FreeDefault();
        StopTestDevice();
        backend->CollectGarbage();
        Gpu_SetBackend(nullptr);
    }

    void LoadLanguage(int32_t language) {
        BMFont_ResetSizeTable();
        ASSERT_TRUE(BMFont_LoadSizeTable());
        // Set 0 is loaded for each language, and another language's set goes on top of it. The
        // font list is built once the sets are in.
        BMFont_LoadLanguageSet(0);
        if (language != 0) BMFont_LoadLanguageSet(language);
        ASSERT_TRUE(FontExList_Build());
        IconTable_Set();
        ASSERT_TRUE(images.Load(32, 32));
        // Text encodes by this kind, so LoadLanguage has to run before any text is converted.
        kind = language;
    }
    std::string Text(const char* utf8) const {
        std::string out;
        EXPECT_TRUE(CodePage_FromUtf8(kind, utf8, out)) << utf8;
        return out;
    }

    // Renders the lines into a message sheet, then queues them whole at the
    // top of the screen and the first pieces of them below, and flushes.
    void DrawMessage(const std::vector<const char*>& utf8Lines, int32_t reveal) {
        ASSERT_TRUE(message.texture.Create(0, kWidth, 256));
        message.SetLayoutAndColour(0, 0, 8, 16, 48, 0xFFFFFFFFu, 0xFF000000u);
        message.SetMainFont("TitleGothic", kMainSlot, 28, true);
        message.SetRubyFont("TitleGothic", 14);
        message.SetEmphasisFont("TitleGothic", 2, 12);
        // Ruby and emphasis share one font slot.
        message.fonts.rubyFont = message.fonts.emphasisFont = kSmallSlot;
        // The lines are added to those already held, so a second call in the same test would fail
        // the width count below.
        for (const char* line : utf8Lines) message.lines.push_back(Text(line));
        // This must come before AddText, which reaches DrawTexts and passes the images on.
        message.images = &images;
        message.AddText(message.fonts, nullptr);
        EXPECT_EQ(message.texture.widths.size(), utf8Lines.size());
        EXPECT_EQ(message.RenderLines(-1), int32_t(utf8Lines.size()));
        // Nothing is on the screen yet: both RenderLines calls only queue quads, and the flush
        // draws them together.
        message.texture.drawY = 160;
        message.RenderLines(reveal);
        DrawList_Flush(nullptr);
    }

    // A manager with its own texture, drawing one text; the texture's pixels.
    std::vector<uint32_t> RenderAlone(const char* utf8, int32_t width, int32_t height) {
        FontCreateDesc desc;
        desc.textureWidth = width;
        desc.textureHeight = height;
        desc.font.height = 28;
        CD3DXFontManageEx manager(desc);
        manager.drawer.fontIndex = kMainSlot;
        manager.rubyDrawer.fontIndex = kSmallSlot;
        manager.rubyDrawer.pixelSize = 14;
        std::string text = Text(utf8);
        // The text is drawn between BeginTarget and EndTarget. The pixels are read after that, but
        // before the manager that made the texture goes out of scope.
        manager.BeginTarget();
        manager.DrawText(0, 20, text.data(), 0xFFFFFFFFu, 0);
        manager.EndTarget();
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        EXPECT_EQ(DxDevice_ReadPixels(DxTex_GetSurface(manager.Target()), 0, 0, width, height, pixels.data()), 1);
        return pixels;
    }

    void ExpectGolden(const char* name) {
        const size_t lit = ExpectMatchesGolden(ReadBackBuffer(kWidth, kHeight),
                                               std::string(TALVORIN_TEXT_GOLDENS) + "/" + name + ".png");
        // At least one percent of the screen, 3072 pixels, must be lit. Otherwise an empty picture
        // could match an empty golden.
        EXPECT_GT(lit, size_t(kWidth) * kHeight / 100) << "the message was drawn";
    }

    // Static because the suite's set-up and tear-down run without a fixture object.
    static inline std::unique_ptr<GpuBackend> backend;
    TempGameFolder user;
    LinesMessage message;
    CD3DXFontManageCgImageFontData images;
    int32_t kind = 0;
};

TEST_F(TextTexturePictureTest, JapaneseMessageMatchesItsGolden) {
    LoadLanguage(0);
    // The first line holds a ruby in both forms, tags and markers. In the third, the second colour
    // tag returns to white after the red words.
    DrawMessage({"\\@RUBY_S@<0,0>かくとう\\@RUBY_E@<>格闘\\@RUBY_D@<0>の道は《一歩＜いっぽ＞ずつ。",
                 "今日の\\@TXE_S@<0,\"・\">修行\\@TXE_E@<>は●＜特別＞だ。",
                 "\\@COLOR@<255,96,96,255>赤い\\@COLOR@<255,255,255,255>文字と \\sf000 \\sf001 \\@CG_IMAGE@<0,4>"},
                12);
    ExpectGolden("message_jp");
}

TEST_F(TextTexturePictureTest, EnglishMessageMatchesItsGolden) {
    LoadLanguage(1);
    // The last two literals have no comma between them and join into one, so the message has three
    // lines, not four.
    DrawMessage({"The \\@RUBY_S@<0,0>way of the fist\\@RUBY_E@<>Kenpo\\@RUBY_D@<0> is walked 《one step＜a time＞.",
                 "Today's \\@TXE_S@<3,14,4,\"*\">training\\@TXE_E@<> is ●＜special＞.",
                 "\\@COLOR@<255,96,96,255>Red words\\@COLOR@<255,255,255,255> and \\sf000 \\sf001 "
                 "\\@CG_IMAGE@<0,4>"},
                20);
    ExpectGolden("message_en");
}

TEST_F(TextTexturePictureTest, AfterADeviceResetTheRestoredSheetRendersTheMessageAgain) {
    LoadLanguage(0);
    // The reveal of -1 draws the lower copy whole too, which the two full drawings after the reset
    // have to match.
    DrawMessage({"\\@RUBY_S@<0,0>かくとう\\@RUBY_E@<>格闘\\@RUBY_D@<0>の道", "\\sf002 \\@COLOR@<255,96,96,255>赤い"}, -1);
    const ImagePixels before = ReadBackBuffer(kWidth, kHeight);

    DxDevice_SimulateLost();
    ASSERT_EQ(DxDevice_Reset(), 1);
    // Restoring brings back the sheet but not its text, which is why AddText runs again below.
    message.texture.RestoreTexture();
    // The buffer starts with ones, so a read that wrote nothing could not pass for an empty sheet.
    std::vector<uint32_t> empty(size_t(kWidth) * 256, 1);
    ASSERT_EQ(DxDevice_ReadPixels(DxTex_GetSurface(message.texture.sheet), 0, 0, kWidth, 256, empty.data()), 1);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint32_t pixel) { return pixel == 0; }))
        << "the restored sheet is empty";

    message.AddText(message.fonts, nullptr);
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    // Whatever is left in the queue must not be drawn along with the new quads.
    DrawList_Reset(nullptr);
    // DrawMessage left drawY at 160, so the upper copy needs it set back.
    message.texture.drawY = 0;
    message.RenderLines(-1);
    message.texture.drawY = 160;
    message.RenderLines(-1);
    DrawList_Flush(nullptr);
    // Compared pixel by pixel with no tolerance, since the same backend drew both.
    EXPECT_TRUE(ReadBackBuffer(kWidth, kHeight).argb == before.argb);
}

TEST_F(TextTexturePictureTest, TheMarkerFormOfARubyDrawsWhatTheTagFormDraws) {
    LoadLanguage(0);
    // The tag form gives the reading first and the base text after it, the marker form the base
    // text first. Both must end up as the same pixels.
    const std::vector<uint32_t> tags =
        RenderAlone("\\@RUBY_S@<0,0>いっぽ\\@RUBY_E@<>一歩\\@RUBY_D@<0>ずつ", 256, 64);
    const std::vector<uint32_t> markers = RenderAlone("《一歩＜いっぽ＞ずつ", 256, 64);
    size_t lit = 0;
    for (const uint32_t pixel : tags) lit += pixel >> 24 != 0;
    // Two blank textures would be equal as well, so enough texels must have some alpha.
    EXPECT_GT(lit, 200u);
    EXPECT_TRUE(tags == markers);
    // The ruby sits above the base line: texels above y 20 are drawn.
    size_t above = 0;
    // The first 256 * 20 texels are rows 0 to 19, the ones above the y at which the text was
    // drawn.
    for (size_t i = 0; i < size_t(256) * 20; ++i) above += tags[i] >> 24 != 0;
    EXPECT_GT(above, 20u);
}

TEST_F(TextTexturePictureTest, ATextureThatIsNoRenderTargetGetsItsTextThroughTheStagingCopy) {
    LoadLanguage(0);
    DxTexHandle texture = DxTex_CreateManaged(128, 64, kDxFmtA8R8G8B8);
    ASSERT_NE(texture, nullptr);
    {
        // The inner block ends the manager before its target is locked and released.
        CD3DXFontManageEx manager;
        manager.SetTarget(texture);
        manager.drawer.fontIndex = kMainSlot;
        manager.drawer.pixelSize = 28;
        char text[] = "Ready";
        manager.BeginTarget();
        manager.DrawText(4, 4, text, 0xFF40C0FFu, 0);
        manager.EndTarget();
    }
    const uint32_t* pixels = static_cast<const uint32_t*>(DxTex_Lock(texture));
    ASSERT_NE(pixels, nullptr);
    size_t lit = 0;
    // The texels are read as one unbroken run, which relies on a pitch of 128 * 4 = 512 bytes.
    for (size_t i = 0; i < size_t(128) * 64; ++i) lit += pixels[i] >> 24 != 0;
    DxTex_Unlock(texture);
    EXPECT_GT(lit, 100u);
    DxTex_Release(texture);
}
}  // namespace
