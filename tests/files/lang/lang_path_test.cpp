// Language and region folders as search prefixes.
#include "../file_test_support.h"

#include "files/file_text.h"
#include "files/lang_path.h"
#include "platform/store/store_user.h"

namespace {
// The language state and the messages outlive a test and are not covered by ResetFileLayer, so
// this fixture clears them itself. A test writes the list files, runs LangPath_StartUp and then
// looks at the search slots: 0 for the static folder, 1 for the language, 2 for the region.
class LangPathTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        // Other tests leave names such as koreana or klingon behind, so the store is set back to
        // English each time.
        StoreUser_SetLanguage("english");
        LangPath_Clear();
    }
    void TearDown() override {
        SysMessage_Clear();
        FileLayerTest::TearDown();
    }
    void WriteGameFile(const std::string& path, const std::string& text) { WriteDiskFile(gameFolder / path, text); }
    // Reads by the bare path through the search slots, so the text returned tells which folder
    // won.
    std::string ReadGameFile(const char* path) {
        FileText text;
        return text.Load(path) ? std::string(text.Data(), text.Size()) : "<missing>";
    }
    // The rows stand in the order of the language numbers, japanese 0 to spanish 8; selecting
    // language 0 therefore puts jp/ into its slot.
    static constexpr const char* kFullList =
        "japanese,jp/\r\nenglish,en/\r\ntchinese,tc/\r\nschinese,sc/\r\nkoreana,kr/\r\n"
        "french,fr/\r\nitalian,it/\r\ngerman,ge/\r\nspanish,sp/\r\n";
};

TEST_F(LangPathTest, EnglishTablesAreFoundStaticFolderFirstThenLanguageThenRegionThenBare) {
    WriteGameFile("System/LanguageFirstPathList.csv", kFullList);
    WriteGameFile("System/RegionPathList.csv", "region,ww/\r\n");
    LangPath_StartUp();
    EXPECT_EQ(DxFile_GetSearchPath(0), "___St/");
    EXPECT_EQ(DxFile_GetSearchPath(1), "en/");
    EXPECT_EQ(DxFile_GetSearchPath(2), "ww/");
    EXPECT_EQ(DxFile_GetSearchPath(3), "");

    const char* path = "System/str_jp/table.csv";
    // The copies are added from the weakest place to the strongest, and each read must find the
    // newest. In the opposite order the first copy would hide the others.
    WriteGameFile(path, "bare");
    EXPECT_EQ(ReadGameFile(path), "bare");
    WriteGameFile(std::string("ww/") + path, "region");
    EXPECT_EQ(ReadGameFile(path), "region");
    WriteGameFile(std::string("en/") + path, "english");
    EXPECT_EQ(ReadGameFile(path), "english");
    WriteGameFile(std::string("___St/") + path, "static");
    EXPECT_EQ(ReadGameFile(path), "static");

    LangPath_SelectLanguage(0);
    EXPECT_EQ(DxFile_GetSearchPath(0), "___St/");
    EXPECT_EQ(DxFile_GetSearchPath(1), "jp/") << "a change to Japanese replaces only the language slot";
    EXPECT_EQ(DxFile_GetSearchPath(2), "ww/");
    // Nine rows are numbered 0 to 8, so 9 is the first number without one.
    LangPath_SelectLanguage(9);
    EXPECT_EQ(DxFile_GetSearchPath(1), "jp/") << "a language without a row changes nothing";
}

TEST_F(LangPathTest, ShortOrMissingListsLeaveTheirSlotsEmpty) {
    // Fewer than nine rows: the missing languages have no folder.
    WriteGameFile("System/LanguageFirstPathList.csv", "japanese,jp/\r\nenglish,en/\r\n");
    LangPath_StartUp();
    EXPECT_STREQ(LangPath_GetFolder(1), "en/");
    EXPECT_STREQ(LangPath_GetFolder(4), "");
    // A missing row and a number out of range both give an empty string and not null, so the
    // result can be used as text without a check.
    EXPECT_STREQ(LangPath_GetFolder(-1), "");
    EXPECT_EQ(DxFile_GetSearchPath(2), "") << "no region list";

    // The store client in Korean, whose row is missing: the language slot empties.
    StoreUser_SetLanguage("koreana");
    LangPath_SelectStoreLanguage();
    // Unlike the number 9 in the test above, Korean is a known language without a folder here. Its
    // slot is emptied instead of keeping en/, which would show the wrong language.
    EXPECT_EQ(DxFile_GetSearchPath(1), "");

    // Without the folder list the region still goes to slot 2.
    for (int slot = 0; slot < kDxFileSearchSlots; ++slot) DxFile_SetSearchPath(slot, "");
    std::filesystem::remove(gameFolder / "System/LanguageFirstPathList.csv");
    WriteGameFile("System/RegionPathList.csv", "region,ww/\r\n");
    LangPath_StartUp();
    EXPECT_EQ(DxFile_GetSearchPath(0), "___St/");
    EXPECT_EQ(DxFile_GetSearchPath(1), "");
    EXPECT_EQ(DxFile_GetSearchPath(2), "ww/");

    // A region list without a folder cell leaves slot 2 empty.
    DxFile_SetSearchPath(2, "");
    // Slot 2 still held ww/ from the start-up before, so it was emptied first; otherwise an
    // untouched slot and a filled one would look the same.
    WriteGameFile("System/RegionPathList.csv", "region\r\n");
    LangPath_StartUp();
    EXPECT_EQ(DxFile_GetSearchPath(2), "");
}

TEST_F(LangPathTest, LongListsAndFolderNamesAreCutSafely) {
    // A list longer than the 1 KiB the lists are meant to stay under, and a
    // folder name over 31 characters.
    std::string list = "japanese," + std::string(40, 'j') + "/\r\nenglish,en/\r\n";
    // The filler comes after the two rows that matter, so the list grows past its intended size
    // while both rows must still be read.
    list += std::string(2000, '#') + "\r\n";
    WriteGameFile("System/LanguageFirstPathList.csv", list);
    LangPath_StartUp();
    // The cut at 31 characters also loses the closing slash of the name; the English row behind it
    // is not affected.
    EXPECT_EQ(std::string(LangPath_GetFolder(0)), std::string(31, 'j'));
    EXPECT_EQ(DxFile_GetSearchPath(1), "en/");
}

TEST_F(LangPathTest, StoreLanguageNamesMapToLanguagesAndUnknownNamesToEnglish) {
    const std::pair<const char*, int32_t> cases[] = {{"japanese", 0}, {"english", 1}, {"tchinese", 2},
                                                     {"schinese", 3}, {"koreana", 4}, {"french", 5},
                                                     {"italian", 6},  {"german", 7},  {"spanish", 8},
                                                     {"klingon", 1},  {"", 1}};
    // An unknown or empty name gives the same 1 as english, so the result alone does not tell
    // whether the name was known.
    for (const auto& [name, language] : cases) {
        StoreUser_SetLanguage(name);
        EXPECT_EQ(StoreLanguage_ToLanguageType(), language) << name;
    }
}

TEST_F(LangPathTest, SystemMessagesComeFromTheLanguageFolder) {
    WriteGameFile("System/LanguageFirstPathList.csv", kFullList);
    LangPath_StartUp();
    // The file does not exist yet: loading fails, and a lookup gives null instead of a text.
    EXPECT_FALSE(SysMessage_Load());
    EXPECT_EQ(SysMessage_Get(0), nullptr);
    WriteGameFile("en/System/str_jp/SystemMessage.csv", "0,first\r\n1,second\r\n2\r\n");
    // The file lies only under en/, so it is found through the language slot that LangPath_StartUp
    // filled.
    ASSERT_TRUE(SysMessage_Load());
    EXPECT_STREQ(SysMessage_Get(0), "first");
    EXPECT_STREQ(SysMessage_Get(1), "second");
    // Row 2 has a number but no text, and number 4 has no row. Both give null, so a caller has to
    // check before using a message.
    EXPECT_EQ(SysMessage_Get(2), nullptr);
    EXPECT_EQ(SysMessage_Get(4), nullptr);
    SysMessage_Clear();
    EXPECT_EQ(SysMessage_Get(0), nullptr);
}
}  // namespace
