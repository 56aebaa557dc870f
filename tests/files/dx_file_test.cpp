/*
 * Drives CDxFile and the path functions around it over packs, loose files and memory blocks.
 * Opening tries the filled search slots in order and then the bare name, and a name may be met in
 * a pack or on disk. A file is then read from its position or written, and a block allocated by a
 * read can be taken over by the caller. Writes go to the user folder and replace the old file only
 * on Close.
 */
#include <cstring>

#include "files/file_archiver.h"
#include "files/file_test_support.h"
#include "files/ini_file.h"

namespace {

// Adds readers that turn a failure into a marker text, so a test can compare content and failure
// in the same way.
class DxFileTest : public FileLayerTest {
protected:
    static std::string ReadAll(CDxFile& file) {
        void* data = nullptr;
        // A null buffer makes Read allocate the block itself. TakeData passes it to the caller, so
        // it has to be freed here once the text is copied.
        if (!file.Read(nullptr, 0, 0)) return "<unread>";
        data = file.TakeData();
        std::string text(static_cast<const char*>(data), file.GetTransferred());
        FileArchiver_FreeData(data);
        return text;
    }

    static std::string OpenAndRead(const char* path) {
        CDxFile file;
        if (!file.Open(path)) return "<not found>";
        return ReadAll(file);
    }
};

TEST_F(DxFileTest, PrefixedPackEntryWinsAndReadsLikeAFile) {
    BuildAndRegisterPack({{"___St/System/a.csv", "0123456789"}, {"System/a.csv", "bare"}, {"other/pad.bin", "pad"}});
    DxFile_SetSearchPath(0, "___St/");
    // A leading ./, the letter case and the kind of slash make no difference to the pack lookup.
    for (const char* path : {"System/a.csv", "./System/a.csv", "system\\A.CSV"}) {
        CDxFile file;
        ASSERT_EQ(file.Open(path), 1) << path;
        EXPECT_TRUE(file.IsPackBacked());
        EXPECT_EQ(file.GetKind(), DxFileKind_Read);
        EXPECT_EQ(file.GetSize(), 10u);
        char first[5];
        char second[5];
        ASSERT_EQ(file.Read(first, 5, 5), 1);
        ASSERT_EQ(file.Read(second, 5, 5), 1);
        EXPECT_EQ(std::string(first, 5) + std::string(second, 5), "0123456789");
        // The two reads have moved the position to 10, so only this seek lets ReadAll see the
        // whole text again.
        EXPECT_EQ(file.Seek(0, DxFileSeek_Begin), 0u);
        EXPECT_EQ(ReadAll(file), "0123456789");
    }
    // An empty string clears the slot, and the same name now reaches the bare pack entry.
    DxFile_SetSearchPath(0, "");
    EXPECT_EQ(OpenAndRead("System/a.csv"), "bare");
}

TEST_F(DxFileTest, SearchOrderOverPrefixesPackAndDisk) {
    BuildAndRegisterPack({{"lang/text.csv", "pack lang"}});
    WriteDiskFile(gameFolder / "text.csv", "bare disk");
    WriteDiskFile(gameFolder / "region/text.csv", "disk region");
    std::filesystem::create_directories(gameFolder / "first/text.csv");  // a folder only: passed over
    DxFile_SetSearchPath(0, "./first/");
    DxFile_SetSearchPath(1, "region/");
    DxFile_SetSearchPath(2, "lang/");
    // The prefix is stored without the leading ./ it was set with.
    EXPECT_EQ(DxFile_GetSearchPath(0), "first/");
    // Slot order counts before the kind of source: the loose file under slot 1 wins over the pack
    // entry under slot 2.
    EXPECT_EQ(OpenAndRead("text.csv"), "disk region");
    DxFile_SetSearchPath(1, "");
    EXPECT_EQ(OpenAndRead("text.csv"), "pack lang");
    DxFile_SetSearchPath(2, "");
    EXPECT_EQ(OpenAndRead("text.csv"), "bare disk");
    EXPECT_EQ(OpenAndRead("missing.csv"), "<not found>");

    std::string resolved;
    DxFile_SetSearchPath(1, "region/");
    // Resolving returns the first name that is a file, without its ./, and hands back the given
    // name when there is none.
    DxFile_ResolvePath("./text.csv", resolved);
    EXPECT_EQ(resolved, "region/text.csv");
    DxFile_ResolvePath("nowhere.csv", resolved);
    EXPECT_EQ(resolved, "nowhere.csv");
    std::string name;
    DxFile_MakeSearchName(1, "./x.csv", name);
    EXPECT_EQ(name, "region/x.csv");
    // No prefix is put in front for slot 4, and the ./ stays, while slot 1 above drops it before
    // joining.
    DxFile_MakeSearchName(4, "./x.csv", name);
    EXPECT_EQ(name, "./x.csv");
}

TEST_F(DxFileTest, WholeFileBlocksArePageRoundedWithTwoZeroBytes) {
    WriteDiskFile(gameFolder / "five.txt", "abcde");
    WriteDiskFile(gameFolder / "empty.txt", "");
    CDxFile file;
    ASSERT_EQ(file.Open("five.txt"), 1);
    ASSERT_EQ(file.Read(nullptr, 0, 0), 1);
    // The capacity is the file size rounded up to 4096, so 5 bytes give 4096 and an empty file
    // gives 0. The two zero bytes come on top of the content.
    EXPECT_EQ(file.GetCapacity(), 4096u);
    EXPECT_EQ(file.GetTransferred(), 5u);
    auto* block = static_cast<char*>(file.TakeData());
    EXPECT_EQ(std::string(block), "abcde");
    // The content fills 0 to 4, so index 6 is the second of the two zero bytes; the string
    // comparison above relies on the first.
    EXPECT_EQ(block[6], 0);
    // The block was taken out of the file, so it outlives Close and is freed on its own
    // afterwards.
    file.Close();
    FileArchiver_FreeData(block);

    ASSERT_EQ(file.Open("empty.txt"), 1);
    ASSERT_EQ(file.Read(nullptr, 0, 0), 1);
    EXPECT_EQ(file.GetCapacity(), 0u);
    EXPECT_EQ(file.GetTransferred(), 0u);
    auto* empty = static_cast<char*>(file.TakeData());
    // Even with a capacity of 0 there is a real block, so a loader can look at its first byte
    // without a special case.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    FileArchiver_FreeData(empty);
}

TEST_F(DxFileTest, CallerBuffersAndMemoryFilesBoundTheTransfer) {
    WriteDiskFile(gameFolder / "ten.bin", "0123456789");
    CDxFile file;
    ASSERT_EQ(file.Open("ten.bin"), 1);
    char buffer[4] = {};
    // A size of 0 with a real buffer is refused; it is the null buffer that asks for an allocated
    // block.
    EXPECT_EQ(file.Read(buffer, 0, 0), 0);
    // A count of 0 asks for as much as fits, so the buffer size cuts the ten bytes to four.
    ASSERT_EQ(file.Read(buffer, 4, 0), 1);
    EXPECT_EQ(file.GetTransferred(), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(file.PollRead(0), 2);

    std::vector<uint8_t> block(100);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i);
    CDxFile memory;
    ASSERT_EQ(memory.OpenMemory(block.data(), 100), 1);
    uint8_t out[100];
    for (uint32_t count : {32u, 4u, 4u}) ASSERT_EQ(memory.Read(out, sizeof(out), count), 1);
    EXPECT_EQ(memory.GetPosition(), 40u);
    // The reads of 32, 4 and 4 bytes end at 40, so 60 of the 100 bytes asked for are left. Each
    // byte holds its own index, which makes the first one 40.
    ASSERT_EQ(memory.Read(out, sizeof(out), 100), 1);
    EXPECT_EQ(memory.GetTransferred(), 60u);
    EXPECT_EQ(out[0], 40);
    // A read at the end still succeeds with 0 bytes transferred, so callers must look at the count
    // and not only at the result.
    EXPECT_EQ(memory.Read(out, sizeof(out), 1), 1);
    EXPECT_EQ(memory.GetTransferred(), 0u);
}

TEST_F(DxFileTest, SeekKeepsTheStartWhenTheTargetLeavesTheRange) {
    CDxFile file;
    std::vector<uint8_t> block(50);
    file.OpenMemory(block.data(), 50);
    struct Case {
        int64_t distance;
        int32_t origin;
        uint32_t expected;
    };
    // The rows share one file and depend on their order: 20, then 5 more gives 25, then -30 would
    // fall below zero and leaves 25. Going past the end is allowed, as 25 + 100 = 125 in a block
    // of 50. A refused target yields the offset of the origin, not the old position: 0x100000000
    // from the beginning gives 0, though the file stood at 125.
    const Case cases[] = {
        {-10, DxFileSeek_Begin, 0},     {0, DxFileSeek_End, 50},         {-60, DxFileSeek_End, 50},
        {20, DxFileSeek_Begin, 20},     {5, DxFileSeek_Current, 25},     {-30, DxFileSeek_Current, 25},
        {100, DxFileSeek_Current, 125}, {0x100000000, DxFileSeek_Begin, 0}, {0, DxFileSeek_Current, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(file.Seek(c.distance, c.origin), c.expected) << c.distance;
}

TEST_F(DxFileTest, ClosedAndWrongKindObjectsRefuseTransfers) {
    CDxFile file;
    char buffer[4];
    EXPECT_EQ(file.Read(buffer, 4, 4), 0);
    EXPECT_EQ(file.Write("x", 1), 0);
    EXPECT_EQ(file.GetSize(), 0u);
    // Closing is harmless on an object that was never opened, and may be repeated.
    file.Close();
    file.Close();
    EXPECT_EQ(file.GetKind(), DxFileKind_Closed);
    ASSERT_EQ(file.OpenWrite("w.dat"), 1);
    EXPECT_EQ(file.Read(buffer, 4, 4), 0);
    WriteDiskFile(gameFolder / "a.txt", "a");
    // The object is still open for writing; Open moves it to reading without a Close in between.
    ASSERT_EQ(file.Open("a.txt"), 1);
    EXPECT_EQ(file.Write("x", 1), 0);
    EXPECT_EQ(ReadAll(file), "a");
}

TEST_F(DxFileTest, ExistenceAndDirectoryTests) {
    BuildAndRegisterPack({{"packed/only.txt", "p"}});
    WriteDiskFile(gameFolder / "loose/file.txt", "l");
    std::vector<std::string> reports;
    // The hook is a plain function, so its lambda cannot capture the local list and reaches it
    // through this static pointer.
    static std::vector<std::string>* sink = nullptr;
    sink = &reports;
    DxFile_SetLogHook([](const char* text) { sink->push_back(text); }, 1);
    EXPECT_EQ(DxFile_Exists(""), 0);
    EXPECT_EQ(DxFile_Exists("packed/only.txt"), 1);
    EXPECT_EQ(DxFile_Exists("./LOOSE/File.txt"), 1);
    EXPECT_EQ(DxFile_Exists("loose"), 0);
    EXPECT_EQ(DxFile_Exists("missing.txt"), 0);
    // The empty name fails without a report. A folder is no file to DxFile_Exists, so loose is
    // reported like a missing name.
    EXPECT_EQ(reports, (std::vector<std::string>{"file not found.  -> loose", "file not found.  -> missing.txt"}));
    // No such folder is on disk; it exists only as the first part of a pack entry's path, and that
    // is enough.
    EXPECT_NE(DxFile_DirExists("packed"), 0);
    EXPECT_NE(DxFile_DirExists("Loose"), 0);
    EXPECT_EQ(DxFile_DirExists("nowhere"), 0);
    DxFile_SetSearchPath(0, "pre/");
    WriteDiskFile(gameFolder / "pre/inner/x.txt", "x");
    // The folder lies only under pre/, so the directory test goes through the search slots too.
    EXPECT_NE(DxFile_DirExists("inner"), 0);
}

TEST_F(DxFileTest, PathHelpers) {
    // A .. removes the part before it, or nothing at the start, and a closing separator is
    // dropped. A doubled slash inside the path stays.
    const std::pair<const char*, const char*> normalised[] = {
        {"a/./b/../c", "a/c"}, {"../x", "x"}, {"a\\b\\", "a/b"}, {"a//b", "a//b"}, {"./a\\b/c", "a/b/c"},
    };
    std::string out;
    for (const auto& [path, expected] : normalised) {
        DxFile_NormalizePath(out, path);
        EXPECT_EQ(out, expected) << path;
    }
    // The directory keeps its slashes as written and its last separator, so directory plus file
    // name gives the input back.
    DxFile_GetDirectory(out, "d\\sub/file.ext");
    EXPECT_EQ(out, "d\\sub/");
    DxFile_GetFileName(out, "d\\sub/file.ext");
    EXPECT_EQ(out, "file.ext");
    DxFile_GetDirectory(out, "file.ext");
    EXPECT_EQ(out, "");
}

TEST_F(DxFileTest, OverlongPrefixedNamesArePassedOver) {
    WriteDiskFile(gameFolder / "n.txt", "bare");
    // The prefix has kGamePathMax - 1 characters, and n.txt makes it kGamePathMax + 4. That name
    // is skipped and the search goes on to the bare one.
    DxFile_SetSearchPath(0, (std::string(kGamePathMax - 2, 'p') + "/").c_str());
    EXPECT_EQ(OpenAndRead("n.txt"), "bare");
    EXPECT_EQ(OpenAndRead(std::string(kGamePathMax + 1, 'n').c_str()), "<not found>");
}

// A pack data file shorter than its index says ends the read short; the
// loaders see transferred != size and give up instead of waiting for ever.
TEST_F(DxFileTest, TruncatedPackDataEndsTheReadShort) {
    BuildAndRegisterPack({{"cut/a.ini", "[A]\r\nKey=1\r\n"}});
    // The content is 12 bytes long; four are left, [A] and the carriage return.
    std::filesystem::resize_file(DataFileOf("cut/a.ini"), 4);
    CDxFile file;
    ASSERT_EQ(file.Open("cut/a.ini"), 1);
    ASSERT_EQ(file.Read(nullptr, 0, 0), 1);
    EXPECT_EQ(file.GetTransferred(), 4u);
    // The size still comes from the index, and comparing it with the 4 bytes transferred is how a
    // short read is noticed.
    EXPECT_EQ(file.GetSize(), 12u);
    CIniFile ini;
    EXPECT_EQ(ini.Load("cut/a.ini"), 0);
    std::filesystem::resize_file(DataFileOf("cut/a.ini"), 0);
    EXPECT_EQ(ini.Load("cut/a.ini"), 0);
    std::filesystem::remove(DataFileOf("cut/a.ini"));
    // With the data file gone, Open itself fails, although the index still lists the entry.
    EXPECT_EQ(file.Open("cut/a.ini"), 0);
}

TEST_F(DxFileTest, WritesGoUnderTheUserFolderAndReplaceTheFileWhole) {
    std::filesystem::create_directories(userFolder / "Save");
    WriteDiskFile(userFolder / "Save/slot.dat", "old content that is long");
    CDxFile file;
    ASSERT_EQ(file.OpenWrite(".\\save\\slot.dat"), 1);
    ASSERT_EQ(file.Write("new", 3), 1);
    // Until Close a reader finds the old file complete, so a write that stops half way does not
    // damage it.
    EXPECT_EQ(ReadDiskFile(userFolder / "Save/slot.dat"), "old content that is long");
    file.Close();
    EXPECT_EQ(ReadDiskFile(userFolder / "Save/slot.dat"), "new");
    EXPECT_EQ(OpenAndRead("SAVE/slot.dat"), "new");
    // A single entry means that no helper file is left behind and that the spelling save made no
    // second folder or file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(userFolder / "Save"), {}), 1);

    // OpenWrite does not create folders; DxFile_MakeDirectories has to come first, as in the next
    // lines.
    EXPECT_EQ(file.OpenWrite("nofolder/x.dat"), 0);
    ASSERT_EQ(DxFile_MakeDirectories("winsave\\userdata"), 1);
    ASSERT_EQ(file.OpenWrite("./winsave/userdata/p.dat"), 1);
    file.Close();
    EXPECT_TRUE(std::filesystem::is_regular_file(userFolder / "winsave/userdata/p.dat"));
    EXPECT_FALSE(std::filesystem::exists(gameFolder / "winsave"));
}

TEST_F(DxFileTest, DiskLookupsIgnoreLetterCaseAndSeeNewFiles) {
    WriteDiskFile(gameFolder / "System/Foo.TXT", "foo");
    EXPECT_EQ(OpenAndRead("system\\foo.txt"), "foo");
    // This file appears after System has been searched once and without the file layer being told.
    // The lookup must find it without a call to DiskPath_ForgetListings.
    WriteDiskFile(gameFolder / "System/New.txt", "new");
    EXPECT_EQ(OpenAndRead("SYSTEM/NEW.TXT"), "new");
}

TEST_F(DxFileTest, ArchiveRegistryIsEmpty) {
    // The values agree with a sum of each character times 9 times the square of its index: abc
    // gives 97 * 0 + 98 * 9 + 99 * 36 = 4446. The first character therefore counts for nothing,
    // and a lone z gives 0.
    EXPECT_EQ(FileArchiver_NameHash("abc"), 4446u);
    EXPECT_EQ(FileArchiver_NameHash("z"), 0u);
    // Characters count as signed: 0xff is -1, and at index 1 it adds -9.
    EXPECT_EQ(FileArchiver_NameHash("\xff\xff"), uint32_t(-9));
    uint32_t size = 5;
    EXPECT_EQ(FileArchiver_FindEntry("./anything", &size), nullptr);
    // A miss also sets the size, so the 5 from before cannot be taken for a result.
    EXPECT_EQ(size, 0u);
    FileArchiver_FreeData(nullptr);
}

}  // namespace
