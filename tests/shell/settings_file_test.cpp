/*
 * Takes the settings through their round trip: Settings_Read loads Save/zevor.ini from the user
 * folder into g_DisplaySettings, and Settings_Write puts that struct back on disk. Most tests
 * write a file, read it, change a field and compare the struct or the bytes. A read has to come
 * before the first write, or no settings file is made. The remaining tests cover neighbours that
 * use the same folders: save paths, the store user, the language search paths and the pack index.
 * Settings and store user are global, so the fixture resets both around each test.
 */
#include "shell/settings_file.h"

#include <cinttypes>
#include <cstring>
#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "files/disk_file.h"
#include "files/dx_file.h"
#include "files/file_test_support.h"
#include "files/ini_file.h"
#include "files/lang_path.h"
#include "files/pack_index_format.h"
#include "platform/os/folders.h"
#include "platform/store/store_user.h"
#include "shell/pack_opener.h"

namespace {

class SettingsFileTest : public FileLayerTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so both resets run within its
        // lifetime.
        FileLayerTest::SetUp();
        StoreUser_Reset();
        Settings_Reset();
    }
    void TearDown() override {
        Settings_Reset();
        StoreUser_Reset();
        FileLayerTest::TearDown();
    }

    void WriteSettings(const std::string& text) { WriteDiskFile(userFolder / "Save/zevor.ini", text); }
    std::string SettingsText() { return ReadDiskFile(userFolder / "Save/zevor.ini"); }

    // Gives local time as 14 digits with the year first, the form UpdateTime has in the file.
    // Fixed width and that order make a plain string comparison a comparison of times.
    static std::string LocalStamp(time_t when) {
        struct tm local {};
        localtime_r(&when, &local);
        char stamp[32];
        std::strftime(stamp, sizeof(stamp), "%Y%m%d%H%M%S", &local);
        return stamp;
    }
};

// A key the file lacks reads as a fresh file would have it (a brightness of
// 0 would be a black screen, a position of 0 a window in the corner).
TEST_F(SettingsFileTest, MissingKeysOfAnExistingFileKeepTheirFreshValues) {
    WriteSettings("[System]\r\nLanguage=German\r\n[Display]\r\nAntialias= 2\r\n");
    // The file has no Brightness, so this leftover 9 must give way to the fresh value and not
    // survive the read.
    g_DisplaySettings.Brightness = 9;
    Settings_Read();
    // A newly built struct holds the fresh values; the two keys present in the file are then set
    // by hand, German being 7.
    DisplaySettings fresh;
    fresh.Language = 7;
    fresh.Antialias = 2;
    const DisplaySettings& read = g_DisplaySettings;
    // Comparing vectors prints all ten values when one of them differs.
    EXPECT_EQ(std::vector<int32_t>({read.Language, read.UseVSync, read.PosX, read.PosY, read.ResolutionType,
                                    read.FullScreen, read.Antialias, read.Brightness, read.AspectRatio,
                                    read.CharacterQualityUp}),
              std::vector<int32_t>({fresh.Language, fresh.UseVSync, fresh.PosX, fresh.PosY, fresh.ResolutionType,
                                    fresh.FullScreen, fresh.Antialias, fresh.Brightness, fresh.AspectRatio,
                                    fresh.CharacterQualityUp}));
}

// Random or zero bytes are damage, not an edit: the file is kept as
// zevor.ini.bak, the start values stay, and the next write is a clean file
// with none of the damage in it.
TEST_F(SettingsFileTest, ADamagedFileIsKeptAsABackupAndWrittenAfresh) {
    std::string random(600, 0);
    uint32_t x = 3;
    // A linear congruential generator with a fixed seed gives the same bytes on each run, so a
    // failure can be repeated. The top byte is taken because the low bits of such a generator
    // repeat after short periods. The unsigned arithmetic wraps without undefined behaviour.
    for (char& c : random) c = char((x = x * 1103515245u + 12345u) >> 24);
    // The last case is readable text apart from three zero bytes. They are enough to make the
    // whole file count as damaged, so its German is not taken over and Language stays 1.
    const std::string cases[] = {random, std::string(64, '\0'),
                                 std::string("[System]\r\nLanguage=German\r\n") + std::string(3, '\0') + "[Display]\r\n"};
    for (const std::string& damaged : cases) {
        Settings_Reset();
        WriteSettings(damaged);
        // A damaged file leaves the struct as it was, so the 7 stays. A sound file that lacks the
        // key would set it to its fresh value instead.
        g_DisplaySettings.Brightness = 7;
        Settings_Read();
        EXPECT_EQ(g_DisplaySettings.Brightness, 7) << "the start values stay";
        EXPECT_EQ(g_DisplaySettings.Language, 1);
        EXPECT_EQ(ReadDiskFile(userFolder / "Save/zevor.ini.bak"), damaged);
        ASSERT_TRUE(Settings_Write());
        const std::string text = SettingsText();
        EXPECT_EQ(text.find('\0'), std::string::npos);
        EXPECT_NE(text.find("Brightness= 7"), std::string::npos) << text;
        // The random case alone is 600 bytes long, so a write that carried it along would go over
        // this limit.
        EXPECT_LT(text.size(), 400u) << text;
        Settings_Reset();
        Settings_Read();
        EXPECT_EQ(g_DisplaySettings.Brightness, 7);
    }
}

TEST_F(SettingsFileTest, LanguageNamesAndRanges) {
    struct Case {
        const char* text;
        int32_t language;
        int32_t fullScreen;
        int32_t aspect;
    };
    // Names must match in case: "german" is not "German" and falls back to 1, as an empty or
    // absent name does. The two numbers differ when out of range: FullScreen falls back to 0, so 5
    // reads as 0, while AspectRatio goes to the nearest end, so 7 reads as 3 and -2 as 0.
    const Case cases[] = {
        {"[System]\r\nLanguage=german\r\n", 1, 0, 0},
        {"[System]\r\nLanguage=ChineseS\r\n[Display]\r\nFullScreen= 2\r\nAspectRatio= 3\r\n", 3, 2, 3},
        {"[System]\r\nLanguage=\r\n[Display]\r\nFullScreen= 5\r\nAspectRatio= 7\r\n", 1, 0, 3},
        {"[Display]\r\nFullScreen= -1\r\nAspectRatio= -2\r\n", 1, 0, 0},
    };
    for (const Case& c : cases) {
        Settings_Reset();
        WriteSettings(c.text);
        Settings_Read();
        EXPECT_EQ(g_DisplaySettings.Language, c.language) << c.text;
        EXPECT_EQ(g_DisplaySettings.FullScreen, c.fullScreen) << c.text;
        EXPECT_EQ(g_DisplaySettings.AspectRatio, c.aspect) << c.text;
    }
}

TEST_F(SettingsFileTest, WriteCreatesTheFoldersAndAllElevenKeys) {
    Settings_Read();
    EXPECT_EQ(g_DisplaySettings.Brightness, 4);  // no file: start values
    g_DisplaySettings.PosX = 120;
    g_DisplaySettings.PosY = -7;
    g_DisplaySettings.Language = 0;
    // The stamp has whole seconds and the clock may tick during the write, so the test brackets it
    // between two readings instead of expecting one value.
    const std::string before = LocalStamp(time(nullptr));
    Settings_Write();
    const std::string after = LocalStamp(time(nullptr));

    char perUser[64];
    std::snprintf(perUser, sizeof(perUser), "Save/{%" PRIu64 "}", StoreUser_Id());
    // The write makes the per-user folder as well, although the settings file itself lies directly
    // in Save.
    EXPECT_TRUE(std::filesystem::is_directory(userFolder / perUser));
    const std::string text = SettingsText();
    // Pins the order of sections and keys, the CR LF line ends, and the space that follows the
    // equals sign for numbers but not for names or the stamp. regex_match has to cover the whole
    // text, so an extra line fails as well.
    const std::regex layout(
        "\\[System\\]\r\nLanguage=Japanese\r\nUseVSync= 1\r\n"
        "\\[Display\\]\r\nPosX= 120\r\nPosY= -7\r\nResolutionType= 0\r\nFullScreen= 0\r\nAntialias= 0\r\n"
        "Brightness= 4\r\nAspectRatio= 0\r\nCharacterQualityUp= 1\r\n"
        "\\[Other\\]\r\nUpdateTime=([0-9]{14})\r\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, layout)) << text;
    EXPECT_LE(before, match[1].str());
    EXPECT_GE(after, match[1].str());
}

TEST_F(SettingsFileTest, NumbersAreHeldToTheirRangesOnReadingAndWriting) {
    // held: what the file's value reads as; top: what the largest number the
    // game could hold is written (and read back) as.
    struct Case {
        const char* key;
        const char* value;
        // A pointer to member lets one loop read and set a different field for each row.
        int32_t DisplaySettings::*field;
        int32_t held, top;
    };
    // Most fields go to the nearest end of their range: ResolutionType 40 reads as 8, and PosY
    // -2000000000 as -32767. The 14-digit Brightness does not fit in 32 bits and must still read
    // as 9, not as a wrapped number. FullScreen is the exception: too large a value becomes 0, not
    // the highest mode, both in held and in top.
    const Case cases[] = {
        {"Brightness", "2147483647", &DisplaySettings::Brightness, 9, 9},
        {"Brightness", "-2147483648", &DisplaySettings::Brightness, 0, 9},
        {"Brightness", "99999999999999", &DisplaySettings::Brightness, 9, 9},
        {"Brightness", "6", &DisplaySettings::Brightness, 6, 9},
        {"ResolutionType", "40", &DisplaySettings::ResolutionType, 8, 8},
        {"Antialias", "-5", &DisplaySettings::Antialias, 0, 3},
        {"PosX", "2000000000", &DisplaySettings::PosX, 32767, 32767},
        {"PosY", "-2000000000", &DisplaySettings::PosY, -32767, 32767},
        {"CharacterQualityUp", "3", &DisplaySettings::CharacterQualityUp, 1, 1},
        {"FullScreen", "9", &DisplaySettings::FullScreen, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        Settings_Reset();
        WriteSettings(std::string("[Display]\r\n") + c.key + "=" + c.value + "\r\n");
        Settings_Read();
        EXPECT_EQ(g_DisplaySettings.*c.field, c.held);
        g_DisplaySettings.*c.field = INT32_MAX;
        EXPECT_TRUE(Settings_Write());
        Settings_Reset();
        Settings_Read();
        EXPECT_EQ(g_DisplaySettings.*c.field, c.top);
    }
}

TEST_F(SettingsFileTest, AByteOrderMarkKeepsTheFirstSection) {
    // The three bytes are the UTF-8 byte order mark, which sits right before the first bracket.
    // Both System values differ from their start value of 1, so a section lost behind the mark
    // would show.
    WriteSettings("\xEF\xBB\xBF[System]\r\nLanguage=German\r\nUseVSync= 0\r\n[Display]\r\nBrightness= 6\r\n");
    Settings_Read();
    EXPECT_EQ(g_DisplaySettings.Language, 7);
    EXPECT_EQ(g_DisplaySettings.UseVSync, 0);
    EXPECT_EQ(g_DisplaySettings.Brightness, 6);
    ASSERT_TRUE(Settings_Write());
    const std::string text = SettingsText();
    // A writer that missed the marked section would add a second one, and the first and last match
    // would then lie apart.
    EXPECT_EQ(text.find("[System]"), text.rfind("[System]")) << "the writer finds the marked section too:\n" << text;
}

TEST_F(SettingsFileTest, AFailedWriteSaysSoAndKeepsThePreviousFile) {
    WriteSettings("[System]\r\nLanguage=German\r\n[Display]\r\nBrightness= 6\r\n");
    Settings_Read();
    const std::string before = SettingsText();
    for (const DiskFileStep failing : {DiskFileStep::Write, DiskFileStep::Rename}) {
        // Static because the hook lambda captures nothing and so could not reach the loop
        // variable.
        static DiskFileStep s_failing;
        s_failing = failing;
        // The hook answers false for the step that is to fail and true for the others.
        DiskFile_SetFaultHook([](DiskFileStep step) { return step != s_failing; });
        g_DisplaySettings.Brightness = 2;
        EXPECT_FALSE(Settings_Write());
        // Taken out again before the next round, as the hook would otherwise go on failing that
        // step.
        DiskFile_SetFaultHook(nullptr);
        EXPECT_EQ(SettingsText(), before);
        Settings_Reset();
        Settings_Read();
        EXPECT_EQ(g_DisplaySettings.Brightness, 6);
    }
}

TEST_F(SettingsFileTest, WriteThenReadGivesTheSameSettings) {
    Settings_Read();
    // Values away from the start values, such as Brightness 9 against 4 and UseVSync 0 against 1,
    // so that a dropped key shows.
    DisplaySettings chosen;
    chosen.Language = 8;
    chosen.UseVSync = 0;
    chosen.PosX = 33;
    chosen.PosY = 44;
    chosen.ResolutionType = 5;
    chosen.FullScreen = 2;
    chosen.Antialias = 2;
    chosen.Brightness = 9;
    chosen.AspectRatio = 3;
    chosen.CharacterQualityUp = 0;
    g_DisplaySettings = chosen;
    Settings_Write();
    g_DisplaySettings.Language = 42;  // out of range: written as English
    Settings_Write();
    Settings_Reset();
    Settings_Read();
    chosen.Language = 1;
    // Compares the whole struct in one go, so a field added later is covered too. This needs a
    // struct without padding, as padding bytes may differ between equal values.
    EXPECT_EQ(std::memcmp(&g_DisplaySettings, &chosen, sizeof(chosen)), 0);
}

TEST_F(SettingsFileTest, NothingIsWrittenBeforeTheFileWasRead) {
    // Writing at this point would put start values over whatever the player's file held.
    Settings_Write();
    EXPECT_EQ(SettingsText(), "<missing>");
    EXPECT_TRUE(std::filesystem::is_directory(userFolder / "Save"));  // the save folder is still made
}

TEST_F(SettingsFileTest, SaveFolderPaths) {
    const uint64_t id = StoreUser_Id();
    EXPECT_NE(id, 0u);
    StoreUser_Reset();
    EXPECT_EQ(StoreUser_Id(), id);  // kept in the user folder
    char expected[64];
    std::snprintf(expected, sizeof(expected), "Save/{%" PRIu64 "}", id);
    EXPECT_EQ(SaveFolder_GetPath(false), "Save");
    EXPECT_EQ(SaveFolder_GetPath(true), expected);
    EXPECT_EQ(SaveFolder_FilePath(true, "a.dat"), std::string(expected) + "/a.dat");
    // True says that something was created and false that nothing was left to create, so the
    // second answer is not an error.
    EXPECT_TRUE(SaveFolder_Ensure());
    EXPECT_FALSE(SaveFolder_Ensure());
}

TEST_F(SettingsFileTest, StoreLanguageComesFromTheSettings) {
    EXPECT_EQ(StoreUser_Language(), "english");
    StoreUser_SetLanguage("japanese");
    EXPECT_EQ(StoreUser_Language(), "japanese");
    // The reset drops the language set above, so the id and language checked next come from the
    // file written here.
    StoreUser_Reset();
    WriteDiskFile(userFolder / "store_user.txt", "id=77\nlanguage=german\n");
    EXPECT_EQ(StoreUser_Id(), 77u);
    EXPECT_EQ(StoreUser_Language(), "german");
    EXPECT_GT(StoreUser_ServerTime(), 1600000000);
}

TEST_F(SettingsFileTest, TheSettingsLanguageChoosesTheLanguageFolder) {
    WriteDiskFile(gameFolder / "System/LanguageFirstPathList.csv",
                  "japanese,jp/\r\nenglish,en/\r\ntchinese,tc/\r\nschinese,sc/\r\nkoreana,\r\n");
    WriteDiskFile(gameFolder / "System/RegionPathList.csv", "region,ww/\r\n");
    LangPath_Clear();
    LangPath_StartUp();
    ASSERT_EQ(DxFile_GetSearchPath(1), "en/") << "the store client's language at start-up";
    // The settings number picks a row of the list counted from 0: 3 gives "sc/" and 4 the empty
    // folder of koreana. 9 and -1 lie outside the five rows and fall back to the first, "jp/".
    const struct {
        int32_t language;
        const char* folder;
    } cases[] = {{3, "sc/"}, {0, "jp/"}, {9, "jp/"}, {-1, "jp/"}, {4, ""}};
    for (const auto& c : cases) {
        g_DisplaySettings.Language = c.language;
        LangPath_SelectSettingLanguage();
        EXPECT_EQ(DxFile_GetSearchPath(1), c.folder) << c.language;
        // Slot 1 alone follows the language; slots 0 and 2 have to keep their folders.
        EXPECT_EQ(DxFile_GetSearchPath(0), "___St/") << c.language;
        EXPECT_EQ(DxFile_GetSearchPath(2), "ww/") << c.language;
    }
    LangPath_Clear();
}

TEST_F(SettingsFileTest, PackOpenerNeedsAllThirtyIndexFilesAndSaysWhatIsWrong) {
    std::string problem;
    BuildPack({{"System/_sysfont.ini", "[DATA00]\r\n"}});
    EXPECT_TRUE(Shell_OpenPackIndex(&problem));
    EXPECT_EQ(DxFile_Exists("System/_sysfont.ini"), 1);
    Shell_ClosePackIndex();
    EXPECT_EQ(PackIndex_TableCount(), 0);

    const std::filesystem::path index = gameFolder / "d" / kPackIndexFileNames[3];
    std::vector<uint8_t> corrupt(kPackHeaderSize, 0);
    corrupt[0] = 1;  // one directory record, but the block ends after the header
    // The damage is never undone: each row spoils or removes more than the one before, up to the
    // game folder itself. The rows therefore depend on their order, and each message has to name
    // the outermost thing that is wrong.
    const struct {
        const char* broken;
        // These lambdas capture the path and the bytes by reference, which a plain function
        // pointer cannot hold.
        std::function<void()> breakIt;
        const char* says;
    } cases[] = {
        {"records past the end",
         [&] { WriteDiskFile(index, std::string(corrupt.begin(), corrupt.end())); },
         "pack index \"d/tv03.idx\" holds records that do not fit inside it"},
        {"empty index", [&] { WriteDiskFile(index, ""); }, "pack index \"d/tv03.idx\" is empty or cut short"},
        {"missing index", [&] { std::filesystem::remove(index); }, "pack index \"d/tv03.idx\" is missing"},
        {"no pack folder", [&] { std::filesystem::remove_all(gameFolder / "d"); }, "there is no pack folder \"d\""},
        {"no game folder", [&] { std::filesystem::remove_all(gameFolder); }, "\" does not exist"},
    };
    for (const auto& c : cases) {
        c.breakIt();
        problem.clear();
        EXPECT_FALSE(Shell_OpenPackIndex(&problem)) << c.broken;
        // The broken index is the fourth, with sound ones before it, so 0 shows that a failed open
        // keeps none of the tables.
        EXPECT_EQ(PackIndex_TableCount(), 0) << c.broken;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        // Whatever the cause, the message gives the absolute game folder and the option that
        // changes it.
        EXPECT_NE(problem.find("game folder \"" + Os_AbsolutePath(gameFolder.string())), std::string::npos) << problem;
        EXPECT_NE(problem.find("--game-dir"), std::string::npos) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
    }
}

TEST_F(SettingsFileTest, SampleGameFolderOpensAndReads) {
    // Swaps the fixture's game folder for the sample one named at build time, so this test depends
    // on that folder's contents.
    Os_SetGameFolder(TALVORIN_GAME_DIR);
    std::string problem;
    ASSERT_TRUE(Shell_OpenPackIndex(&problem)) << problem;
    CIniFile fonts;
    ASSERT_EQ(fonts.Load("./System/_sysfont.ini"), 1);
    EXPECT_EQ(fonts.GetInt("DATA00", "FontWidth", 0), 16);
    CDxFile version;
    ASSERT_EQ(version.Open("grpdat/Network/csv/ver_btl.txt"), 1);
    EXPECT_TRUE(version.IsPackBacked());
    // Zeroed, and read one byte short of its size, so the text is ended by a zero for the string
    // comparison.
    char text[8] = {};
    ASSERT_EQ(version.Read(text, sizeof(text) - 1, 0), 1);
    EXPECT_STREQ(text, "100");
}

}  // namespace
