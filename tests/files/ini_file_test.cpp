/*
 * Covers both sides of INI handling: CIniFile, which finds values by section and key in a text,
 * and IniProfile_WriteString, which changes one key of a file in the user folder. An object opened
 * for writing passes its values on to that writer, and another one has to load the file to read
 * them back. Reading matches section and key names exactly, while the writer ignores their letter
 * case.
 */
#include "files/ini_file.h"

#include "files/file_test_support.h"

namespace {

class IniFileTest : public FileLayerTest {};

TEST_F(IniFileTest, ReadsValuesByTheLineRules) {
    const std::string text =
        "// settings\r\n"
        "[Display]\r\n"
        "PosX = 10 // left\r\n"
        "PosY\t= 20\r\n"
        "  Tabbed\t5\r\n"
        "Twice=1\r\n"
        "Twice=2\r\n"
        "Comma, 7 \r\n"
        "Scale=2.5\r\n"
        "Big=99999999999\r\n"
        "Empty=\r\n"
        "Next=3\r\n"
        "[Other]\r\n"
        "Key=other\r\n";
    CIniFile ini;
    ASSERT_EQ(ini.Attach(text.c_str()), 1);
    struct Case {
        const char* section;
        const char* key;
        int expected;
    };
    // A comma separates key and value like an equals sign, but a tab alone does not, so Tabbed
    // gives the default. The first of two equal keys wins. Empty gives 0 and not the default,
    // because the key is there, and its value does not run on into the next line. Big is held at
    // the largest int, and a key is looked for only inside its own section.
    const Case ints[] = {
        {"Display", "PosX", 10},  {"Display", "PosY", 20},         {"Display", "Tabbed", -1},
        {"Display", "Twice", 1},  {"Display", "Comma", 7},         {"Display", "Big", 2147483647},
        {"Display", "Empty", 0},  {"Display", "Key", -1},          {"Other", "PosX", -1},
        {"display", "PosX", -1},  {"Missing", "PosX", -1},         {"Display", "posx", -1},
    };
    for (const Case& c : ints) EXPECT_EQ(ini.GetInt(c.section, c.key, -1), c.expected) << c.section << "/" << c.key;
    char out[16];
    EXPECT_EQ(ini.GetString("Display", "PosX", out, sizeof(out)), 2);
    EXPECT_STREQ(out, "10");
    // Four bytes hold three characters and the closing zero; the result is the length copied, 3,
    // not the full 5.
    EXPECT_EQ(ini.GetString("Other", "Key", out, 4), 3);
    EXPECT_STREQ(out, "oth");
    EXPECT_EQ(ini.GetString("Other", "None", out, sizeof(out)), 0);
    // The buffer still held oth, so a missing key has to empty it.
    EXPECT_STREQ(out, "");
    EXPECT_FLOAT_EQ(ini.GetFloat("Display", "Scale", 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(ini.GetFloat("Display", "Nope", 1.5f), 1.5f);
    EXPECT_EQ(ini.HasSection("Other"), 1);
    // With a null key the lookup stops at the section and returns the same pointer as FindSection.
    EXPECT_EQ(ini.GetValue("Other", nullptr), ini.FindSection("Other"));
}

TEST_F(IniFileTest, LinesEndAtCrLfLfOrCr) {
    // Each text must give 1 in A and 2 in B. The commented [B] and Key=3 must not be taken for a
    // section or a value, and a key need not follow its header directly.
    const char* const texts[] = {
        "[A]\r\nKey=1\r\n[B]\r\nKey=2\r\n",
        "[A]\nKey=1\n[B]\nKey=2\n",
        "[A]\rKey=1\r[B]\rKey=2\r",
        "[A]\nKey=1\r\n[B]\rKey=2",
        "\n\n[A]\n\n  Key=1\t\n\n[B]\nKey=2\n\n",
        "// head\n[A]\nKey=1 // one\n// [B]\n[B]\n// Key=3\nKey=2",
        "[A]\nOther=x\nKey=1\n[B]\nLast=3\nKey=2",
        // A byte-order mark from an editor before the first section.
        "\xEF\xBB\xBF[A]\r\nKey=1\r\n[B]\r\nKey=2\r\n",
    };
    for (const char* text : texts) {
        CIniFile ini;
        ini.Attach(text);
        EXPECT_EQ(ini.GetInt("A", "Key", -1), 1) << text;
        EXPECT_EQ(ini.GetInt("B", "Key", -1), 2) << text;
        char value[16];
        // A length of 1 shows that line end, blanks and comment are all cut from the value.
        EXPECT_EQ(ini.GetString("A", "Key", value, sizeof(value)), 1) << text;
    }
}

TEST_F(IniFileTest, LongSectionNamesAreFoundByTheTextSearch) {
    const std::string name32(32, 'S');
    const std::string name80(80, 'L');
    const std::string text = "[" + name32 + "]\r\nKey=32\r\n[" + name80 + "]\r\nKey=80\r\n[Short]\r\nKey=1\r\n";
    CIniFile ini;
    ini.Attach(text.c_str());
    // The second pass repeats the lookups after each section has been found once, so an answer
    // that changed with earlier searches would show.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(ini.GetInt(name32.c_str(), "Key", -1), 32);
        EXPECT_EQ(ini.GetInt(name80.c_str(), "Key", -1), 80);
        EXPECT_EQ(ini.GetInt("Short", "Key", -1), 1);
    }
    EXPECT_EQ(ini.FindSection(std::string(300, 'x').c_str()), nullptr);
}

TEST_F(IniFileTest, LoadReadsThroughPacksAndDisk) {
    BuildAndRegisterPack({{"System/_sysfont.ini", "[DATA00]\r\nFontWidth = 16\r\n"}});
    CIniFile ini;
    ASSERT_EQ(ini.Load("./system/_SYSFONT.ini"), 1);
    EXPECT_EQ(ini.GetInt("DATA00", "FontWidth", 0), 16);
    EXPECT_EQ(ini.Load("missing.ini"), 0);
    // A failed Load also drops the file loaded before, so the default comes back and not 16.
    EXPECT_EQ(ini.GetInt("DATA00", "FontWidth", -1), -1);
}

TEST_F(IniFileTest, WriteModeForwardsToTheProfileWriter) {
    CIniFile ini;
    EXPECT_EQ(ini.WriteInt("A", "Key", 5), 0);
    // Opening succeeds although Save does not exist; the missing folder shows only when a value is
    // written.
    ASSERT_EQ(ini.OpenForWrite("Save\\test.ini"), 1);
    EXPECT_EQ(ini.WriteInt("A", "Key", 5), 0);  // the folder does not exist yet
    std::filesystem::create_directories(userFolder / "Save");
    ASSERT_EQ(ini.WriteInt("A", "Key", 5), 1);
    ASSERT_EQ(ini.WriteInt("A", "Neg", -3), 1);
    // An object in write mode answers reads with the default, even for the key it has just
    // written.
    EXPECT_EQ(ini.GetInt("A", "Key", -1), -1);
    // Numbers are written with a blank after the equals sign, which the reader skips.
    EXPECT_EQ(ReadDiskFile(userFolder / "Save/test.ini"), "[A]\r\nKey= 5\r\nNeg= -3\r\n");
    CIniFile reader;
    ASSERT_EQ(reader.Load("Save/test.ini"), 1);
    EXPECT_EQ(reader.GetInt("A", "Neg", 0), -3);
}

TEST_F(IniFileTest, ProfileWriterUpdatesOneKeyInPlace) {
    WriteDiskFile(userFolder / "winsave/ViewSetDlg.ini",
                  "; kept\r\n[data]\r\nalpha=1\r\n\r\nbeta = 2\r\n\r\n[Other]\nx=1\n");
    // The key line takes the caller's spelling, so beta becomes BETA, while the section header
    // keeps its own.
    ASSERT_TRUE(IniProfile_WriteString("./winsave/ViewSetDlg.ini", "Data", "BETA", " 9"));
    // A new key goes after the last key of its section, before the blank line that parts it from
    // [Other].
    ASSERT_TRUE(IniProfile_WriteString("./winsave/ViewSetDlg.ini", "Data", "gamma", "3"));
    ASSERT_TRUE(IniProfile_WriteString("./winsave/ViewSetDlg.ini", "New", "k", "v"));
    EXPECT_EQ(ReadDiskFile(userFolder / "winsave/ViewSetDlg.ini"),
              "; kept\r\n[data]\r\nalpha=1\r\n\r\nBETA= 9\r\ngamma=3\r\n\r\n[Other]\nx=1\n[New]\r\nk=v\r\n");
}

// Other lines keep their line ends; new lines take the file's first one.
TEST_F(IniFileTest, ProfileWriterKeepsLineEnds) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    };
    // A last line without a line end gets one when something follows it, but keeps none when only
    // its value changes. An empty file has no line end to copy and gets CR LF. In the mixed text
    // only the y line changes, and the CR LF after it stays.
    const Case cases[] = {
        {"[A]\nx=1\ny=2\n", "A", "x", "[A]\nx=9\ny=2\n"},
        {"[A]\nx=1\n[B]\ny=2\n", "A", "z", "[A]\nx=1\nz=9\n[B]\ny=2\n"},
        {"[A]\nx=1", "A", "z", "[A]\nx=1\nz=9\n"},
        {"[A]\nx=1", "A", "x", "[A]\nx=9"},
        {"[A]\r\nx=1", "B", "k", "[A]\r\nx=1\r\n[B]\r\nk=9\r\n"},
        {"[A]\r\nx=1\n[B]\ry=2\r\n\n", "b", "Y", "[A]\r\nx=1\n[B]\rY=9\r\n\n"},
        {"[A]\rx=1\r", "A", "z", "[A]\rx=1\rz=9\r"},
        {"", "A", "k", "[A]\r\nk=9\r\n"},
    };
    for (const Case& c : cases) {
        WriteDiskFile(userFolder / "Save/ends.ini", c.before);
        ASSERT_TRUE(IniProfile_WriteString("Save/ends.ini", c.section, c.key, "9")) << c.before;
        EXPECT_EQ(ReadDiskFile(userFolder / "Save/ends.ini"), c.after) << c.before;
    }
}

TEST_F(IniFileTest, ProfileWriterLeavesAnUnreadableFileAlone) {
    std::filesystem::create_directories(userFolder / "Save/locked.ini");  // there, but no text to read
    // Taking a failed read for an empty file would replace all the user's settings with a single
    // key, so the writer must refuse.
    EXPECT_FALSE(IniProfile_WriteString("Save/locked.ini", "A", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(userFolder / "Save/locked.ini"));
}

TEST_F(IniFileTest, ValueLength) {
    EXPECT_EQ(IniFile_ValueLength("10 // c"), 2);
    // Blanks before the line end are dropped, but the one between a and b counts, which makes 3.
    EXPECT_EQ(IniFile_ValueLength("a b \t\r\nnext"), 3);
    EXPECT_EQ(IniFile_ValueLength(""), 0);
}

}  // namespace
