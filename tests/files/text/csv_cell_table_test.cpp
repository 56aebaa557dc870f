/*
 * Checks the CSV reader from the bare cell table up to the language-dependent text tables.
 * CsvCellTable splits a buffer in place, CsvFileTable adds file loading and a current row that
 * moves from section to section, and the text tables keep just the first cells. Parser tests work
 * on memory alone; the rest use files on disk or in a pack, and a failed load must leave a table
 * empty.
 */
#include "files/csv_cell_table.h"

#include <filesystem>
#include <string>
#include <vector>

#include "files/file_test_support.h"
#include "files/text_table.h"

namespace {

// The text in a block of exactly its length plus the terminator, so that a
// read past the end shows under AddressSanitizer.
struct ParsedText {
    explicit ParsedText(const std::string& text) : bytes(text.begin(), text.end()) {
        bytes.push_back('\0');
        // The length passed leaves out the terminator, though the buffer contains it.
        table.Parse(bytes.data(), uint32_t(text.size()));
    }

    // A missing cell becomes a visible marker, as a null pointer cannot be made into a
    // std::string.
    std::string Cell(uint32_t column, uint32_t row) const {
        const char* cell = table.GetCell(column, row);
        return cell ? cell : "<null>";
    }

    // Parsing works in place in this buffer, so it must live as long as cells are read.
    std::vector<char> bytes;
    CsvCellTable table;
};

TEST(CsvCellTableTest, SplitsRowsAndCellsInPlace) {
    struct Case {
        std::string text;
        std::vector<std::vector<std::string>> rows;  // cells read with GetCell
    };
    // A row ends at CR LF only, so a lone LF stays text, and a final CR LF opens one more row
    // without cells. Empty cells read as null. Quotes protect commas and line breaks, a cell of
    // just two quotes yields one quote, and the bytes 1, 2 2 and FF read back as a comma, a line
    // break and a quote.
    const std::vector<Case> cases = {
        {"a,\"b,c\",d\r\n", {{"a", "b,c", "d", "<null>"}, {"<null>"}}},
        {"\"x\r\ny\",z\r\nw", {{"x\r\ny", "z"}, {"w", "<null>"}}},
        {"\"say \"\"hi\"\"\",\"\"\r\n", {{"say \"hi\"", "\""}, {"<null>"}}},
        {"a\x01" "b,c\x02\x02" "d,\xFF", {{"a,b", "c\r\nd", "\""}}},
        {"a\nb,c\nd", {{"a\nb", "c\nd", "<null>"}}},
        {"x,y", {{"x", "y", "<null>", "<null>"}}},
        {"one\r\n\r\n,two", {{"one"}, {"<null>", "<null>"}, {"<null>", "two"}}},
        {"a,\nb\r\nc", {{"a", "<null>"}, {"c"}}},
        {"", {{"<null>"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ParsedText parsed(c.text);
        ASSERT_EQ(parsed.table.RowCount(), c.rows.size());
        for (uint32_t row = 0; row < c.rows.size(); ++row) {
            for (uint32_t column = 0; column < c.rows[row].size(); ++column)
                EXPECT_EQ(parsed.Cell(column, row), c.rows[row][column]) << "row " << row << " column " << column;
        }
        EXPECT_EQ(parsed.table.GetCell(0, parsed.table.RowCount()), nullptr);
        EXPECT_EQ(parsed.table.GetCell(200, 0), nullptr);
    }
}

TEST(CsvCellTableTest, TextTableRowsEndAtTheFirstRowWithoutAFirstCell) {
    // The sixth row has an empty first cell and ends the collection, so t6 is not reached and five
    // rows remain.
    ParsedText parsed("t0\r\nt1,x\r\nt2\r\nt3\r\nt4\r\n,skipped\r\nt6\r\n");
    std::vector<const char*> rows;
    parsed.table.CollectFirstCells(rows);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_STREQ(rows[1], "t1");
    EXPECT_STREQ(rows[4], "t4");
}

TEST(CsvCellTableTest, SectionCodesByKindAndLanguage) {
    const char* codes[] = {"ac", "jp", "us", "eu", "t_cn", "s_cn", "kr", "fr", "it", "ge", "sp"};
    for (int32_t kind = 0; kind < 11; ++kind) EXPECT_STREQ(CsvSection_Code(kind), codes[kind]);
    EXPECT_STREQ(CsvSection_Code(11), "jp");
    EXPECT_STREQ(CsvSection_Code(-1), "jp");
    // Languages are numbered without ac and eu, so language 1 is us, which is kind 2. Numbers out
    // of range fall back to jp.
    const char* languageCodes[] = {"jp", "us", "t_cn", "s_cn", "kr", "fr", "it", "ge", "sp"};
    for (int32_t language = 0; language < 9; ++language)
        EXPECT_STREQ(CsvSection_Code(CsvSection_KindForLanguage(language)), languageCodes[language]);
    EXPECT_STREQ(CsvSection_Code(CsvSection_KindForLanguage(9)), "jp");
}

class CsvFileTableTest : public FileLayerTest {};

TEST_F(CsvFileTableTest, SeeksLanguageSectionsUntilTheStopRow) {
    // Counted from 0, jp is row 2, us row 4, the stop row 5 and fr row 6; the comment and the
    // empty line count as rows.
    WriteDiskFile(gameFolder / "grpdat/BootLogo/boot_logo.csv",
                  "// logos\r\n"
                  "\r\n"
                  "jp,logo_a,1,2\r\n"
                  ",logo_b,3,4\r\n"
                  "us,logo_c,5,6\r\n"
                  "-1\r\n"
                  "fr,logo_d,7,8\r\n");
    CsvFileTable table;
    ASSERT_TRUE(table.Load("grpdat/BootLogo/boot_logo.csv"));
    ASSERT_TRUE(table.SeekSection(CsvSection_Jp));
    EXPECT_EQ(table.CurrentRow(), 2u);
    EXPECT_STREQ(table.GetSectionCell(1, 0), "logo_a");
    // The second argument counts rows from the current one, so 1 reads row 3, which has no section
    // code of its own.
    EXPECT_STREQ(table.GetSectionCell(1, 1), "logo_b");
    ASSERT_TRUE(table.SeekSection(CsvSection_KindForLanguage(1)));
    EXPECT_STREQ(table.GetSectionCell(3, 0), "6");
    // "-1" ends every search, even for a section that follows it.
    table.SetCurrentRow(0);
    EXPECT_FALSE(table.SeekSection(CsvSection_Fr));
    // The failed search stays on the stop row, so repeating it fails again; only a start behind
    // that row reaches fr.
    EXPECT_EQ(table.CurrentRow(), 5u);
    EXPECT_FALSE(table.SeekSection(CsvSection_Fr));
    table.SetCurrentRow(6);
    EXPECT_TRUE(table.SeekSection(CsvSection_Fr));
    EXPECT_FALSE(table.SeekSection(CsvSection_Kr));

    table.Release();
    EXPECT_EQ(table.Table().RowCount(), 0u);
    EXPECT_FALSE(table.Load("grpdat/BootLogo/missing.csv"));
    EXPECT_FALSE(table.SeekSection(CsvSection_Jp));
}

TEST_F(CsvFileTableTest, ShortReadsLoadNothing) {
    BuildAndRegisterPack({{"System/str_jp/Cut.csv", "a,b\r\nc,d\r\n"}});
    // The index still gives 10 bytes while the data file ends after 4, so the read comes up short.
    std::filesystem::resize_file(DataFileOf("System/str_jp/Cut.csv"), 4);
    CsvFileTable table;
    EXPECT_FALSE(table.Load("System/str_jp/Cut.csv"));
    EXPECT_EQ(table.Table().RowCount(), 0u);
    CCsvTextData text;
    EXPECT_FALSE(text.Load("System/str_jp/Cut.csv"));
    EXPECT_EQ(text.Count(), 0u);
}

// The language is chosen by the folder the file is found in: the same path
// under the language prefix wins over the bare path.
TEST_F(CsvFileTableTest, TextTablesFollowTheLanguageFolder) {
    BuildAndRegisterPack({
        {"System/str_jp/SaveLoadText.csv", "セーブ\r\nロード\r\n"},
        {"lang_us/System/str_jp/SaveLoadText.csv", "Save\r\n\"Load, then play\"\r\n\r\nhidden\r\n"},
        {"System/str_jp/Utf8.csv", "utf8 row\r\n"},
    });
    CCsvTextData texts;
    ASSERT_TRUE(texts.Load("System/str_jp/SaveLoadText.csv"));
    EXPECT_STREQ(texts.Get(0), "セーブ");

    // The prefix matters when a file is opened, so the texts already loaded change only with the
    // next Load.
    DxFile_SetSearchPath(1, "lang_us/");
    ASSERT_TRUE(texts.Load("System/str_jp/SaveLoadText.csv"));
    // The empty row ends the list, which keeps "hidden" out of the count.
    ASSERT_EQ(texts.Count(), 2u);
    EXPECT_STREQ(texts.Get(0), "Save");
    EXPECT_STREQ(texts.Get(1), "Load, then play");
    // An index past the end gives an empty string, not null.
    EXPECT_STREQ(texts.Get(2), "");

    EXPECT_FALSE(texts.Load("System/str_jp/None.csv"));
    EXPECT_EQ(texts.Count(), 0u);

    CUtf8TextData_Reload();
    // The prefix is still set, but this file exists only under the bare path, so the search must
    // fall back to it.
    EXPECT_STREQ(Utf8TextData().Data().Get(0), "utf8 row");
    // This table is shared beyond the test, so its rows are dropped here.
    Utf8TextData().Clear();
}

}  // namespace
