/*
 * Checks three text stores by feeding them text in memory and files in the scratch game folder,
 * then reading back what they kept. Keyed texts are filled by hand or from sections of an attached
 * ini text, numbered strings from a data section, and cells from CSV text. A failed lookup is
 * expected to give an empty string instead of null, so the checks compare texts directly. Loading
 * normally replaces the old content, and several checks reuse one object to show it.
 */
#include "files/string_list.h"

#include <string>
#include <vector>

#include "files/file_test_support.h"
#include "files/ini_file.h"

namespace {

TEST(StringKeyListTest, AddReplaceAndFindByKey) {
    CExStringKeyList list;
    EXPECT_EQ(list.Add("title", "first"), CExStringKeyList::Add_Added);
    EXPECT_EQ(list.Add("title", "second"), CExStringKeyList::Add_Replaced);
    // Keys differ by letter case, so "Title" becomes a second entry beside "title"; with the two
    // refused keys the count stays at 2.
    EXPECT_EQ(list.Add("Title", "case"), CExStringKeyList::Add_Added);
    EXPECT_EQ(list.Add("", "x"), CExStringKeyList::Add_Refused);
    EXPECT_EQ(list.Add(nullptr, "x"), CExStringKeyList::Add_Refused);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_STREQ(list.Find("title"), "second");
    EXPECT_STREQ(list.Find("Title"), "case");
    EXPECT_STREQ(list.Find("missing"), "");
    EXPECT_STREQ(list.Find(nullptr), "");

    // Many keys share buckets; each still finds its own text.
    for (int i = 0; i < 2000; ++i) list.Add(("key" + std::to_string(i)).c_str(), std::to_string(i * 7).c_str());
    for (int i = 0; i < 2000; i += 97) EXPECT_EQ(list.Find(("key" + std::to_string(i)).c_str()), std::to_string(i * 7));
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_STREQ(list.Find("key0"), "");
}

TEST(StringKeyListTest, LoadsKeyValueLinesOfNamedSections) {
    const std::string text =
        "[menu]\r\n"
        "start = Start game // shown on the title\r\n"
        "\tindented = skipped\r\n"
        "// comment = skipped\r\n"
        "\r\n"
        "   \r\n"
        "no separator here\r\n"
        "quit,Quit\r\n"
        "empty =   \r\n"
        "tabbed\tkey = tab value  \r\n"
        "[talk]\r\n"
        "hello=Hello, there\r\n"
        "[other]\r\n"
        "never=read\r\n";
    CIniFile ini;
    ASSERT_EQ(ini.Attach(text.c_str()), 1);
    CExStringKeyList list;
    list.Add("kept", "only with keep");
    const char* sections[] = {"menu", "talk", "absent"};
    // The absent section does not fail the load. Without keep the list is emptied first, so "kept"
    // is gone.
    EXPECT_EQ(list.LoadIniSections(&ini, sections, 3, false), 1);
    EXPECT_STREQ(list.Find("kept"), "");
    EXPECT_STREQ(list.Find("start"), "Start game");
    EXPECT_STREQ(list.Find("quit"), "Quit");
    // The key ends at its first blank, so "tabbed\tkey" is stored as "tabbed".
    EXPECT_STREQ(list.Find("tabbed"), "tab value");
    EXPECT_STREQ(list.Find("hello"), "Hello, there");
    EXPECT_STREQ(list.Find("indented"), "");
    EXPECT_STREQ(list.Find("never"), "");
    // The four are start, quit, tabbed and hello. A key without a value, a line without a
    // separator and an indented line add nothing.
    EXPECT_EQ(list.GetCount(), 4u);

    const char* other[] = {"other"};
    EXPECT_EQ(list.LoadIniSections(&ini, other, 1, true), 1);
    EXPECT_STREQ(list.Find("never"), "read");
    EXPECT_STREQ(list.Find("start"), "Start game");
    // A null ini fails, yet without keep the old texts are still dropped.
    EXPECT_EQ(list.LoadIniSections(nullptr, other, 1, false), 0);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(CsvStringTableTest, QuotedFieldsLoseLineBreaksAndKeepEmptyCells) {
    CsvStringTable table;
    table.Parse("a, b ,\"c\r\nd\",\"\"\r\n\"x\"\"y\"junk,z\r\n\r\n\"open");
    // The blank line between the second and third rows makes no row of its own, and the unclosed
    // quote still yields "open".
    ASSERT_EQ(table.GetRowCount(), 3);
    const std::vector<std::vector<std::string>> rows = {{"a", " b ", "cd", ""}, {"x\"y", "z"}, {"open"}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < int(rows[size_t(row)].size()); ++column)
            EXPECT_EQ(table.GetCell(row, column), rows[size_t(row)][size_t(column)]) << row << "," << column;
    }
    EXPECT_STREQ(table.GetCell(1, 2), "");
    EXPECT_STREQ(table.GetCell(3, 0), "");
    EXPECT_STREQ(table.GetCell(-1, 0), "");

    table.Parse("k,v\r\n");
    // A line break at the very end opens one more, empty row, and even an empty text counts as one
    // row.
    ASSERT_EQ(table.GetRowCount(), 2);
    EXPECT_STREQ(table.GetCell(1, 0), "");
    table.Parse("");
    EXPECT_EQ(table.GetRowCount(), 1);
}

class StringListFileTest : public FileLayerTest {};

TEST_F(StringListFileTest, NumberedStringsFromTheDataSection) {
    WriteDiskFile(gameFolder / "bg/BgList_str.txt",
                  "[data]\r\n000 = Harbour\r\n005=Old Town // night\r\n003 =\r\n1000=too far\r\n[more]\r\n006=other\r\n");
    WriteDiskFile(gameFolder / "System/BtlCharaTbl_str.ini", "[names]\r\n000=Rin\r\n");
    CExStringList list;
    ASSERT_TRUE(list.Load("./bg/BgList_str.txt"));
    // The count is the highest accepted number plus one: 005 gives 6, with gaps reading as empty.
    // 1000 lies past the last slot, 999, and 006 stands in another section.
    EXPECT_EQ(list.GetCount(), 6);
    EXPECT_STREQ(list.Get(0), "Harbour");
    EXPECT_STREQ(list.Get(5), "Old Town");
    for (int n : {1, 3, 4, 6, -1, 999}) EXPECT_STREQ(list.Get(n), "") << n;
    EXPECT_EQ(list.GetMaxCount(), 1000);

    // A file without the data section loads successfully but leaves no strings from the previous
    // file.
    EXPECT_TRUE(list.Load("./System/BtlCharaTbl_str.ini"));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(list.Load("./bg/missing.txt"));

    WriteDiskFile(gameFolder / "System/table.csv", "a,\"b\"\r\n");
    CsvStringTable table;
    ASSERT_TRUE(table.Load("System/table.csv"));
    EXPECT_STREQ(table.GetCell(0, 1), "b");
    EXPECT_FALSE(table.Load("System/none.csv"));
    EXPECT_EQ(table.GetRowCount(), 0);
}

}  // namespace
