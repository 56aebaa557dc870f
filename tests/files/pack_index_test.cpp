/*
 * Exercises the pack index through its free functions: tables go in as byte blocks or as a whole
 * folder, and paths are then looked up in what was registered. Most tests build a block with Table
 * and pass it to PackIndex_AddTable, while the folder tests work on files on disk. The registered
 * tables are state outside the test objects, and the table counts checked here hold only if each
 * test starts with an empty index. Tests that register again clear the index first, or the
 * leftovers would answer.
 */
#include <cstring>

#include "files/byte_order.h"
#include "files/pack_index_format.h"
#include "files/file_test_support.h"

namespace {

// The header word is fixed at 7, which a later test reads back from a location. A failed build is
// reported with EXPECT because ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> Table(const std::string& dataFile, const std::vector<PackTableDir>& dirs) {
    std::vector<uint8_t> block;
    EXPECT_TRUE(PackIndex_WriteTable(dataFile, 7, dirs, block));
    return block;
}

class PackIndexTest : public FileLayerTest {};

TEST_F(PackIndexTest, LooksUpPathsWithoutRegardToCaseOrSeparator) {
    BuildAndRegisterPack({{"Data/sub/x.csv", "xx"}, {"a/b.txt", "bbb"}, {"top.txt", "t"}});
    struct Case {
        const char* path;
        bool found;
        uint32_t size;
    };
    // The sizes 2, 3 and 1 tell which file was hit. The misses show that the whole directory must
    // match, not just its tail: sub/x.csv is not found although Data/sub/x.csv exists.
    const Case cases[] = {
        {"DATA/Sub/X.CSV", true, 2}, {"Data\\sub\\x.csv", true, 2}, {"./a/b.txt", true, 3},
        {"a\\b.txt", true, 3},       {"top.txt", true, 1},          {"./TOP.TXT", true, 1},
        {"sub/x.csv", false, 0},     {"x.csv", false, 0},           {"Data/x.csv", false, 0},
        {"a/b.txt/", false, 0},      {"", false, 0},
    };
    for (const Case& c : cases) {
        PackFileLocation location;
        EXPECT_EQ(PackIndex_LookupFile(c.path, &location), c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(location.size, c.size) << c.path;
        }
    }
    PackFileLocation dotted;
    PackFileLocation plain;
    ASSERT_TRUE(PackIndex_LookupFile("./a/b.txt", &dotted));
    ASSERT_TRUE(PackIndex_LookupFile("a\\b.txt", &plain));
    // Comparing raw memory also covers the bytes behind the name's terminator, so both spellings
    // must fill the whole struct alike.
    EXPECT_EQ(0, std::memcmp(&dotted, &plain, sizeof(dotted)));
}

TEST_F(PackIndexTest, FirstTableListingADirectoryDecides) {
    ASSERT_TRUE(PackIndex_AddTable(Table("one.dat", {{"Data", {{"a.txt", 1, 0}}}})));
    // Without regard to case, this data directory is the same as Data in one.dat. The search stops
    // at the first table listing the directory, so b.txt stays hidden although it is registered.
    ASSERT_TRUE(PackIndex_AddTable(Table("two.dat", {{"data", {{"b.txt", 2, 0}}}, {"Other", {{"c.txt", 3, 0}}}})));
    PackFileLocation location;
    EXPECT_TRUE(PackIndex_LookupFile("data/a.txt", &location));
    EXPECT_STREQ(location.dataFileName, "one.dat");
    EXPECT_FALSE(PackIndex_LookupFile("Data/b.txt", nullptr));
    ASSERT_TRUE(PackIndex_LookupFile("other/c.txt", &location));
    EXPECT_STREQ(location.dataFileName, "two.dat");
    EXPECT_EQ(location.headerWord, 7u);
    int table = 0;
    int file = 0;
    // Both outputs start at 0, so the -1 values below must have been written by the failed search.
    EXPECT_FALSE(PackIndex_FindFile("Data\\b.txt", &table, &file));
    EXPECT_EQ(table, -1);
    EXPECT_EQ(file, -1);
}

TEST_F(PackIndexTest, DirectoryTest) {
    ASSERT_TRUE(PackIndex_AddTable(Table("d.dat", {{"Data\\sub", {}}, {"Top", {}}})));
    // Only Data\sub is listed, yet its parent Data is found too. Top2 fails because a listed name
    // must not match as the mere beginning of a longer one.
    const std::pair<const char*, bool> cases[] = {
        {"Data", true},      {"data\\sub\\", true}, {"./Data/Sub/", true}, {"Top/anything", true},
        {"Data\\sub", true}, {"Other", false},      {"Top2", false},       {"Data/other/", false},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(PackIndex_HasDirectory(path), expected) << path;
}

TEST_F(PackIndexTest, RefusesThe129thTable) {
    for (int i = 0; i < kPackIndexMaxTables; ++i) {
        const std::string dir = "t" + std::to_string(i);
        // Each table needs its own directory name, since a shared one would be answered by the
        // first table alone. The size equals the table number, so t127 must give 127.
        ASSERT_TRUE(PackIndex_AddTable(Table("x.dat", {{dir, {{"f.txt", uint32_t(i), 0}}}})));
    }
    EXPECT_FALSE(PackIndex_AddTable(Table("x.dat", {{"late", {{"f.txt", 1, 0}}}})));
    EXPECT_EQ(PackIndex_TableCount(), kPackIndexMaxTables);
    EXPECT_FALSE(PackIndex_LookupFile("late/f.txt", nullptr));
    PackFileLocation location;
    ASSERT_TRUE(PackIndex_LookupFile("t0/f.txt", &location));
    ASSERT_TRUE(PackIndex_LookupFile("t127/f.txt", &location));
    EXPECT_EQ(location.size, 127u);
}

TEST_F(PackIndexTest, LocationCarriesTheWholeDataFileNameField) {
    std::vector<uint8_t> block = Table("ab.dat", {{"", {{"f.txt", 1, 0}}}});
    // The name field starts at byte 12 of the block. "ab.dat" ends with its terminator at index 6,
    // so 7 and 47 lie behind it and survive only if the field is copied whole rather than as a
    // string.
    block[12 + 7] = 'Z';
    block[12 + 47] = 'Q';
    ASSERT_TRUE(PackIndex_AddTable(block));
    PackFileLocation location;
    ASSERT_TRUE(PackIndex_LookupFile("f.txt", &location));
    EXPECT_STREQ(location.dataFileName, "ab.dat");
    EXPECT_EQ(location.dataFileName[7], 'Z');
    EXPECT_EQ(location.dataFileName[47], 'Q');
}

TEST_F(PackIndexTest, TablesWhoseRecordsLeaveTheBlockAreRefused) {
    const std::vector<uint8_t> good = Table("x.dat", {{"a", {{"f.txt", 1, 0}, {"g.txt", 1, 1}}}});
    // The undamaged block has to fit, otherwise the refusals below would prove nothing.
    ASSERT_TRUE(PackIndex_TableFits(good));
    struct Damage {
        // One 32-bit word is overwritten at the offset, then the block is cut to the length to
        // keep; SIZE_MAX cuts nothing.
        const char* what;
        size_t at;
        uint32_t value;
        size_t keep;
    };
    // The cases that write 1 at offset 0 leave the directory count as it was, so only the cut does
    // damage. 0x7FFFFFFF is positive when signed, but multiplied by a record size it no longer
    // fits in 32 bits.
    const Damage cases[] = {
        {"cut inside the header", 0, 1, 40},
        {"negative directory count", 0, 0xFFFFFFFFu, SIZE_MAX},
        {"directory count past the block", 0, 1000, SIZE_MAX},
        {"huge directory count", 0, 0x7FFFFFFFu, SIZE_MAX},
        {"file count past the block", kPackHeaderSize, 3, SIZE_MAX},
        {"negative first file", kPackHeaderSize + 4, 0xFFFFFFFFu, SIZE_MAX},
        {"first file past the block", kPackHeaderSize + 4, 0x7FFFFFF0u, SIZE_MAX},
        {"file records cut off", 0, 1, good.size() - 1},
    };
    for (const Damage& damage : cases) {
        std::vector<uint8_t> block = good;
        Le_WriteU32(block.data() + damage.at, damage.value);
        if (damage.keep < block.size()) block.resize(damage.keep);
        EXPECT_FALSE(PackIndex_TableFits(block)) << damage.what;
        EXPECT_FALSE(PackIndex_AddTable(block)) << damage.what;
    }
    EXPECT_EQ(PackIndex_TableCount(), 0);
}

// Every single-byte corruption of a table is either refused at registration
// or answers look-ups from inside its block (the sanitizer build checks it).
TEST_F(PackIndexTest, CorruptTablesNeverReadOutsideTheirBlock) {
    const std::vector<uint8_t> good = Table("x.dat", {{"dir\\a", {{"f.txt", 1, 0}}}, {"b", {{"g.txt", 2, 1}}}});
    for (size_t at = 0; at < good.size(); ++at) {
        for (uint8_t value : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0xFF)}) {
            std::vector<uint8_t> block = good;
            block[at] = value;
            // Without this, an earlier variant could answer for the current one, and the table
            // limit would soon refuse all further blocks.
            PackIndex_Clear();
            if (!PackIndex_AddTable(block)) continue;
            PackFileLocation location;
            PackIndex_LookupFile("dir/a/f.txt", &location);
            PackIndex_LookupFile("b/g.txt", &location);
            PackIndex_HasDirectory("dir");
        }
    }
}

TEST_F(PackIndexTest, PathsLongerThanTheGameBuffersAreRefused) {
    std::string longDir(kGamePathMax, 'a');
    ASSERT_TRUE(PackIndex_AddTable(Table("x.dat", {{"a", {{"f.txt", 1, 0}}}})));
    EXPECT_FALSE(PackIndex_LookupFile((longDir + "/f.txt").c_str(), nullptr));
    EXPECT_FALSE(PackIndex_HasDirectory((longDir + "/").c_str()));
    EXPECT_TRUE(PackIndex_LookupFile(("./" + std::string("a/f.txt")).c_str(), nullptr));
}

TEST_F(PackIndexTest, FolderRegistrationNeedsEveryIndexFileWhole) {
    BuildPack({{"a/b.txt", "b"}});
    ASSERT_TRUE(PackFolder_Register("d"));
    // One pack folder registers a table per index file, even though this pack holds a single
    // source file.
    EXPECT_EQ(PackIndex_TableCount(), kPackIndexFileCount);
    EXPECT_TRUE(PackIndex_LookupFile("A/B.TXT", nullptr));

    PackIndex_Clear();
    // The other index files are still intact, so a count of 0 shows that registration is all or
    // nothing.
    std::filesystem::resize_file(gameFolder / "d" / kPackIndexFileNames[5], 10);
    EXPECT_FALSE(PackFolder_Register("d"));
    EXPECT_EQ(PackIndex_TableCount(), 0);

    // Building again restores the shortened index file, leaving the removed one as the only
    // defect.
    BuildPack({{"a/b.txt", "b"}});
    std::filesystem::remove(gameFolder / "d" / kPackIndexFileNames[29]);
    EXPECT_FALSE(PackFolder_Register("d"));
    EXPECT_EQ(PackIndex_TableCount(), 0);
}

TEST_F(PackIndexTest, BuilderRefusesPathsTheIndexCannotHold) {
    // Look-ups ignore case, so names differing only in case could not be told apart. The last two
    // names are as long as the size constant of their field.
    const std::vector<std::vector<std::pair<std::string, std::string>>> refused = {
        {{"Data/a.txt", "1"}, {"data/b.txt", "2"}},
        {{"a/File.txt", "1"}, {"a/FILE.TXT", "2"}},
        {{"../escape.txt", "1"}},
        {{"a//b.txt", "1"}},
        {{std::string(kPackDirPathSize, 'd') + "/f.txt", "1"}},
        {{"a/" + std::string(kPackFileNameSize, 'f'), "1"}},
    };
    for (const auto& files : refused) {
        std::vector<PackSourceFile> sources;
        for (const auto& [path, text] : files) sources.push_back({path, Bytes(text)});
        std::string error;
        EXPECT_FALSE(PackFolder_Build(sources, (gameFolder / "d").string(), error)) << files[0].first;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
