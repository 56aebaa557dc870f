// Replace-word files: missing, empty and normal files, the look-up order of
// the two lists, and clearing.
#include "gfx/fonts/font_test_support.h"

#include <fstream>
#include <string>

#include "gfx/bm_font.h"
#include "systext/replace_system_words.h"

namespace {
// Writes small CSV files into a temporary game folder, loads them as replace-word lists and looks
// words up. One test works on a single list, the other on the two global lists through
// SysText_FindReplaceWord. The lists, the font's list pointer and the replacement switch outlive a
// test, so TearDown puts them back.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class ReplaceWordsTest : public ::testing::Test {
protected:
    void SetUp() override { folder.Use(); }
    void TearDown() override {
        ReplaceWords_ClearAll();
        BMFont_SetReplaceWordList(nullptr);
        g_WordReplacementSwitch = 0;
    }
    TempGameFolder folder;
};

TEST_F(ReplaceWordsTest, PairsRunUpToTheFirstIncompleteRow) {
    // The quotes keep the comma inside one cell. The fourth row has an empty second cell, so
    // reading stops with three pairs and never reaches the last row.
    folder.Write("words.csv", Bytes("kg_return,%CANCEL%\r\nkg_ok,%OK%\r\nkg_quoted,\"a, b\"\r\nnoreplacement,\r\n"
                                    "after,X\r\n"));
    CReplaceSystemWordData words(8);
    ASSERT_TRUE(words.Load("words.csv"));
    ASSERT_EQ(words.Pairs().size(), 3u);
    EXPECT_STREQ(words.Find("kg_return")->replacement, "%CANCEL%");
    EXPECT_STREQ(words.Find("kg_quoted")->replacement, "a, b");
    EXPECT_EQ(words.Find("KG_RETURN"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(words.Find("after"), nullptr) << "pairs end at the row without a replacement";
    // A non-zero switch hides the pairs without removing them.
    g_WordReplacementSwitch = 1;
    EXPECT_EQ(words.Find("kg_ok"), nullptr);
    g_WordReplacementSwitch = 0;

    // The list still holds three pairs here, so this also shows that a failed load drops the old
    // ones.
    EXPECT_FALSE(words.Load("missing.csv"));
    EXPECT_TRUE(words.Pairs().empty()) << "a failed load leaves the list empty";
    std::ofstream(folder / "empty.csv").close();
    // The file was made behind the folder helper's back, so remembered directory listings must be
    // dropped for it to be found.
    DiskPath_ForgetListings();
    EXPECT_TRUE(words.Load("empty.csv")) << "read, with no pairs";
    EXPECT_TRUE(words.Pairs().empty());
}

TEST_F(ReplaceWordsTest, TheKeyGuideListIsAskedBeforeTheFontsList) {
    folder.Write(kKeyGuideReplaceWordFile, Bytes("kg_return,%CANCEL%\r\nshared,from key guide\r\n"));
    EXPECT_FALSE(ReplaceWords_LoadAll()) << "the global list is missing";
    folder.Write(kGlobalReplaceWordFile, Bytes("shared,from global\r\nteam,Talvorin\r\n"));
    ASSERT_TRUE(ReplaceWords_LoadAll());
    // The global list is reached through the font's pointer, so it must be set before the
    // look-ups.
    BMFont_SetReplaceWordList(&GlobalReplaceWords);

    const char* replacement = nullptr;
    // The result is the tag's length with both brackets, 8 for <shared>, which tells a caller how
    // much text to skip.
    EXPECT_EQ(SysText_FindReplaceWord("<shared> rest", &replacement), 8);
    EXPECT_STREQ(replacement, "from key guide");
    EXPECT_EQ(SysText_FindReplaceWord("<team>", &replacement), 6);
    EXPECT_STREQ(replacement, "Talvorin");
    EXPECT_EQ(SysText_FindReplaceWord("<nobody>", &replacement), 0);
    EXPECT_EQ(replacement, nullptr);
    EXPECT_EQ(SysText_FindReplaceWord("team>", &replacement), 0);
    EXPECT_EQ(SysText_FindReplaceWord("<team", &replacement), 0) << "an unterminated tag";

    // The font still points at the global list, which is now empty but alive, so the last look-up
    // simply finds nothing.
    ReplaceWords_ClearAll();
    EXPECT_TRUE(KeyGuideReplaceWords.Pairs().empty());
    EXPECT_TRUE(GlobalReplaceWords.Pairs().empty());
    EXPECT_EQ(SysText_FindReplaceWord("<team>", &replacement), 0);
}
}  // namespace
