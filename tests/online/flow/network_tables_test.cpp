// The network tables: the first cells of each file in reading order, null
// for what the file does not have; a reload replaces every table; the
// sample game's tables; the time-stamp text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_test_support.h"
#include "files/lang_path.h"
#include "online/flow/network_tables.h"

namespace {

std::vector<char> Text(const std::string& text) {
    std::vector<char> bytes(text.begin(), text.end());
    // The reader expects a whole file's bytes with a closing NUL, so even an empty file arrives as
    // one byte. That keeps it distinct from a missing file, which is passed as a vector with no
    // bytes at all.
    bytes.push_back('\0');
    return bytes;
}

// The texts as strings, "(null)" for a null one.
std::vector<std::string> Texts(const NetTextTable& table) {
    std::vector<std::string> out;
    for (const char* text : table.texts) out.push_back(text ? text : "(null)");
    return out;
}

TEST(NetworkTables, CellsAreTakenInReadingOrderAndWhatIsMissingIsNull) {
    struct Case {
        const char* name;
        std::string file;
        size_t count;
        std::vector<std::string> texts;
    };
    // An empty line uses up one place and so does an empty cell. With "a", an empty line, then
    // ",b" and a count of 4, the result is "a", null for the line, null for the cell before the
    // comma, and "b". Cells beyond the count are dropped, and places beyond the last cell stay
    // null.
    const std::vector<Case> cases = {
        {"one a row", "a\r\nb\r\nc\r\n", 3, {"a", "b", "c"}},
        {"rows of several cells", "a,b\r\nc,d,e\r\n", 5, {"a", "b", "c", "d", "e"}},
        {"a short file fills with null", "a\r\nb", 4, {"a", "b", "(null)", "(null)"}},
        {"an empty line and an empty cell", "a\r\n\r\n,b\r\n", 4, {"a", "(null)", "(null)", "b"}},
        {"a quoted comma stays in its cell", "\"x, y\",z\r\n", 2, {"x, y", "z"}},
        {"more cells than the table", "a,b,c\r\nd\r\n", 2, {"a", "b"}},
        {"an empty file", "", 2, {"(null)", "(null)"}},
    };
    for (const Case& c : cases) {
        NetTextTable table;
        NetTextTable_Take(table, Text(c.file), c.count);
        EXPECT_EQ(Texts(table), c.texts) << c.name;
    }
    NetTextTable missing;
    // No bytes, not even the NUL: the table must still get its full count of places, all null, so
    // that callers can index it without asking whether the file was there.
    NetTextTable_Take(missing, {}, 3);
    EXPECT_EQ(Texts(missing), (std::vector<std::string>{"(null)", "(null)", "(null)"})) << "a missing file";
}

TEST(NetworkTables, TheTimeStampIsEmptyForZeroAndADateAndTimeOtherwise) {
    EXPECT_EQ(NetTime_FormatTick(0), "");
    for (const int64_t value : {int64_t(1), int64_t(1700000000), int64_t(-5)}) {
        const std::string text = NetTime_FormatTick(value);
        // The length is asserted first because the indexes below would run past a shorter text.
        // Four digits of year put the slash at 4, the ten characters of the date put the space at
        // 10, and two digits of hour put the colon at 13. The digits themselves are left
        // unchecked.
        ASSERT_EQ(text.size(), 19u) << value;
        EXPECT_EQ(text[4], '/');
        EXPECT_EQ(text[10], ' ');
        EXPECT_EQ(text[13], ':');
    }
}

class NetworkTablesFiles : public FileLayerTest {
protected:
    void Write(const char* path, const std::string& text) { WriteDiskFile(gameFolder / path, text); }
    void TearDown() override {
        // The tables are global and would otherwise carry one test's texts into the next.
        NetworkTables_Release();
        FileLayerTest::TearDown();
    }
};

TEST_F(NetworkTablesFiles, AReloadReplacesEveryTableAndAMissingFileLeavesItsTableNull) {
    Write(kNetKickFile, "first\r\n");
    Write(kNetOldKeyFile, "key\r\n");
    NetworkTables_Load();
    // The texts point into the table's own block, so a pointer taken here must not be kept across
    // the reload below.
    EXPECT_STREQ(g_NetworkTables.kick.texts[0], "first");
    EXPECT_STREQ(g_NetworkTables.oldKey.texts[0], "key");
    EXPECT_EQ(g_NetworkTables.extraMenu.texts.size(), kNetExtraMenuTexts);
    EXPECT_EQ(g_NetworkTables.extraMenu.texts[0], nullptr) << "extra_menu.csv is missing";

    // The language changes: the new files, and none of the old blocks.
    Write(kNetKickFile, "second,x\r\n");
    // With its file gone, the table has to lose "key" on the reload; a loader that skipped missing
    // files would leave the old text standing.
    std::filesystem::remove(gameFolder / kNetOldKeyFile);
    NetworkTables_Load();
    EXPECT_STREQ(g_NetworkTables.kick.texts[0], "second");
    EXPECT_STREQ(g_NetworkTables.kick.texts[1], "x");
    EXPECT_EQ(g_NetworkTables.oldKey.texts.size(), kNetOldKeyTexts);
    EXPECT_EQ(g_NetworkTables.oldKey.texts[0], nullptr);
    EXPECT_TRUE(g_NetworkTables.oldKey.block.empty());

    NetworkTables_Release();
    // Release nulls the texts but leaves the places there, so indexing still works afterwards.
    EXPECT_EQ(g_NetworkTables.kick.texts[0], nullptr);
    EXPECT_TRUE(g_NetworkTables.kick.block.empty());
}

}  // namespace

// The sample game's tables, in both languages: every text there.
class NetworkTablesSample : public FileLayerTest {
protected:
    void TearDown() override {
        NetworkTables_Release();
        FileLayerTest::TearDown();
    }
};

TEST_F(NetworkTablesSample, TheSampleGameHasEveryTextInBothLanguages) {
    Os_SetGameFolder(TALVORIN_STAGED_GAME);
    for (const char* language : {"en/", "jp/"}) {
        SCOPED_TRACE(language);
        // The search path has to change before the load, since the tables keep the texts of the
        // last load until the next one.
        DxFile_SetSearchPath(kLangPathLanguageSlot, language);
        NetworkTables_Load();
        for (const NetTextTable* table : {&g_NetworkTables.oldKey, &g_NetworkTables.extraMenu, &g_NetworkTables.kick})
            for (size_t i = 0; i < table->texts.size(); ++i) EXPECT_NE(table->texts[i], nullptr) << "text " << i;
        EXPECT_STRNE(g_NetworkTables.kick.texts[0], g_NetworkTables.kick.texts[1]);
    }
}
