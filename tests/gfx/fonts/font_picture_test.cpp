// A test line in each shipped language, drawn with the sample fonts (made by
// talvorin-bmfont at build time) left-aligned, centred and right-aligned, on
// the headless OpenGL stack; the picture must match its stored golden.
// TALVORIN_UPDATE_GOLDENS=1 writes the goldens instead.
#include "font_test_support.h"
#include "support/gl_picture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "files/code_page.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "platform/store/store_user.h"

namespace {
// Draws twelve copies of a text line into a 1280 x 720 picture and compares that picture with a
// stored one. SetUp mounts the staged game and an empty draw list; DrawLanguage loads the fonts,
// converts the line to the language's code page, queues it and flushes the list. ExpectGolden
// reads the finished picture, so it has to come after DrawLanguage.
constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;
constexpr int32_t kChannelTolerance = 24;
// Software rasterisers may differ on a few edge pixels.
constexpr double kMismatchShare = 0.002;

class FontPictureTest : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        // The user member made its own folder the game folder when it was constructed, so this
        // call has to come later to put the stage in its place.
        UseStagedGame(user.Path().string(), TALVORIN_FONT_STAGE);
        DrawList_Init(&list, 16, 2000);
    }
    void TearDown() override {
        BMFont_ReleaseAll();
        list.Release();
        GlPictureTest::TearDown();
    }

    // Four fonts, each drawing the line left, centred and right.
    void DrawLanguage(const char* utf8Line, int32_t language) {
        BMFont_ResetSizeTable();
        ASSERT_TRUE(BMFont_LoadSizeTable());
        // Set 0 goes in first and the language's own set over it, since English takes its larger
        // faces from Japanese. For language 0 the same set is loaded twice.
        BMFont_LoadLanguageSet(0);
        BMFont_LoadLanguageSet(language);
        std::string line;
        ASSERT_TRUE(CodePage_FromUtf8(language, utf8Line, line));
        EXPECT_EQ(BMFontSlots[0]->kind, language) << "English borrows only its larger faces from Japanese";
        int32_t y = 16;
        for (int32_t slot = 0; slot < 4; ++slot) {
            CBMFont* font = BMFontSlots[slot];
            ASSERT_NE(font, nullptr);
            ASSERT_TRUE(font->loaded) << "slot " << slot;
            // ScaleY is a percentage and the division drops the fraction: a line height of 33 at
            // 50 gives 16.
            const int32_t lineHeight = font->m_file.lineHeight * font->ScaleY() / 100;
            const uint32_t width = font->DrawString(&list, 16, y, line.c_str(), 0xFFFFFFFFu, 1);
            EXPECT_EQ(width, font->GetStringWidth(line.c_str()));
            // A font uses three line heights plus gaps of 8, 8 and 16: at a line height of 20 that
            // is 92 pixels, so the next font starts at y = 108.
            y += lineHeight + 8;
            font->DrawStringCentered(&list, kWidth / 2, y, line.c_str(), 0xFFFFC040u, 1);
            y += lineHeight + 8;
            font->DrawStringRight(&list, kWidth - 16, y, line.c_str(), 0xFF40C0FFu, 1);
            y += lineHeight + 16;
        }
        DrawList_Flush(&list);
    }

    void ExpectGolden(const char* name) {
        const ImagePixels picture = Picture();
        const std::string path = std::string(TALVORIN_FONT_GOLDENS) + "/" + name + ".png";
        // The variable's presence counts, not its value, and the run then ends without comparing
        // anything.
        if (std::getenv("TALVORIN_UPDATE_GOLDENS")) {
            std::vector<uint8_t> png;
            ASSERT_TRUE(Png_Encode(picture, &png));
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << "no golden " << path;
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        ImagePixels golden;
        ASSERT_TRUE(Png_Decode(bytes.data(), uint32_t(bytes.size()), &golden));
        // The loop below indexes the golden with the picture's index, so a golden of another size
        // must stop here.
        ASSERT_EQ(golden.width, kWidth);
        ASSERT_EQ(golden.height, kHeight);
        size_t lit = 0, mismatched = 0;
        for (size_t i = 0; i < picture.argb.size(); ++i) {
            const uint32_t a = picture.argb[i], b = golden.argb[i];
            if (a & 0xFFFFFFu) ++lit;
            for (int shift = 0; shift < 24; shift += 8) {
                // The casts to signed keep a darker channel from wrapping: 16 against 32 is a
                // difference of 16. Alpha is not compared, and the break counts a pixel once
                // however many channels differ.
                if (std::abs(int32_t(a >> shift & 0xFF) - int32_t(b >> shift & 0xFF)) > kChannelTolerance) {
                    ++mismatched;
                    break;
                }
            }
        }
        // More than 9216 of the 921600 pixels must be lit, or a blank picture could pass against a
        // blank golden.
        EXPECT_GT(lit, picture.argb.size() / 100) << "the text was drawn";
        // The limit is 1843.2, so 1843 differing pixels still pass.
        EXPECT_LE(double(mismatched), kMismatchShare * double(picture.argb.size()))
            << mismatched << " pixels differ from " << path;
    }

    TempGameFolder user;
    DxDrawList list;
};

TEST_F(FontPictureTest, JapaneseLineMatchesItsGolden) {
    DrawLanguage("あいうえお アイウエオ 「通信エラー発生！」 Ready? 123", 0);
    ExpectGolden("font_line_jp");
}

TEST_F(FontPictureTest, EnglishLineMatchesItsGolden) {
    DrawLanguage("The quick brown fox: ROUND 1, FIGHT! (x3)", 1);
    ExpectGolden("font_line_en");
}
}  // namespace
