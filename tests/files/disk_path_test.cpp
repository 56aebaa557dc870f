/*
 * Checks how game paths become disk paths: whether a path belongs to the user folder, where a read
 * or a write of it lands, and how a name is made fit to be one file name. The tests start from the
 * fixture's fresh game and user folders and build the expected strings from those roots.
 */
#include "files/file_test_support.h"

namespace {

class DiskPathTest : public FileLayerTest {};

TEST_F(DiskPathTest, WritableFoldersAndWritesLiveUnderTheUserFolder) {
    const std::pair<const char*, bool> cases[] = {
        {"Save\\zevor.ini", true}, {"./winsave/_save_playtime.dat", true}, {".\\Replay", true},
        {"screenshot/0.png", true}, {"d\\tv00.idx", false}, {"System/a.csv", false},
        {"Saves/x", false},         {"/tmp/Save", false},    {"", false},
    };
    for (const auto& [path, user] : cases) EXPECT_EQ(DiskPath_IsUserPath(path), user) << path;
    EXPECT_EQ(DiskPath_Locate("Save\\zevor.ini", DiskPathUse::Read), userFolder.string() + "/Save/zevor.ini");
    EXPECT_EQ(DiskPath_Locate("d\\tv00.idx", DiskPathUse::Read), gameFolder.string() + "/d/tv00.idx");
    // The use decides here: this path is outside the writable folders, yet a write of it still
    // goes to the user folder.
    EXPECT_EQ(DiskPath_Locate("_Sysinfo.txt", DiskPathUse::Write), userFolder.string() + "/_Sysinfo.txt");
}

TEST_F(DiskPathTest, PathsNeverClimbAboveTheirFolder) {
    EXPECT_EQ(DiskPath_Locate("../../etc/passwd", DiskPathUse::Read), gameFolder.string() + "/etc/passwd");
    // The first .. removes Save and the second has nothing left to remove, so x stays directly
    // under the user folder.
    EXPECT_EQ(DiskPath_Locate("Save/../../x", DiskPathUse::Write), userFolder.string() + "/x");
    EXPECT_EQ(DiskPath_Locate("a/./b/../c", DiskPathUse::Read), gameFolder.string() + "/a/c");
}

TEST_F(DiskPathTest, ExistingComponentsKeepTheirDiskSpelling) {
    WriteDiskFile(gameFolder / "BattleRes/Talk/Script.ini", "x");
    // The parts new and x.ini are not on disk and keep the caller's spelling.
    EXPECT_EQ(DiskPath_Locate("battleres\\talk\\new\\x.ini", DiskPathUse::Read),
              gameFolder.string() + "/BattleRes/Talk/new/x.ini");
    EXPECT_EQ(DiskPath_Kind(DiskPath_Locate("BATTLERES/talk/script.INI", DiskPathUse::Read)), DiskEntryKind::File);
}

TEST_F(DiskPathTest, SafeFileNames) {
    // Replacement goes byte by byte, so the backslash byte 0x5C becomes _ even after 0x83. A dot
    // is replaced when it leads the name or touches another dot.
    const std::pair<std::string, std::string> cases[] = {
        {"Player1", "Player1"},
        {"../../etc/passwd", "______etc_passwd"},
        {"a\\b/c", "a_b_c"},
        {"..", "__"},
        {".hidden", "_hidden"},
        {"x..y", "x__y"},
        {"name.dat", "name.dat"},
        {std::string("tab\tnul\0x", 9), "tab_nul_x"},
        {"what?<>:\"|*", "what_______"},
        {"", "_"},
        {"\x83\x5C\x83\x41", "\x83_\x83\x41"},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(DxFile_SafeFileName(name), expected) << name;
}

}  // namespace
