// The player-result record against its files: what a damaged, short or
// forged file and a dangerous user name get, what the ini adds, and that a
// good file survives every one of them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/byte_order.h"
#include "platform/os/folders.h"
#include "playercard/record/player_result.h"
#include "playercard/record/player_result_snapshot.h"
#include "support/temp_folder.h"

namespace {
namespace fs = std::filesystem;

// Drives the player-result record through real files in a temp folder and checks both the record
// and the bytes left on disk. The fixture points the user folder there and resets the global
// records before each test; its helpers build a good block, name the paths and write damaged
// variants. The main file is only loaded, while a named user has a block that is loaded and saved
// plus an ini whose values go over the block. The later tests work in memory: points spent, colour
// unlocks, the id field upgrade, match data and the two-side snapshot.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PlayerResultTest : public testing::Test {
protected:
    // The local record and the two sides are globals that outlive a test, so services and records
    // are set back here. The folder comes first, so that whatever touches files afterwards works
    // inside the temp folder.
    void SetUp() override {
        Os_SetUserFolder(user.Path().string());
        PlayerResult_SetServices({});
        PlayerResult_InitAll();
    }
    fs::path UserFile(const std::string& name) const { return user / "winsave" / "userdata" / name; }
    fs::path MainFile() const { return user / "winsave" / "PlayerResult.dat"; }
    // Takes a full path, as UserFile and MainFile return it, and makes it relative because the
    // temp folder writes below its own root. The view carries an explicit size, so zero bytes in a
    // block do not end it early.
    void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) const {
        user.Write(fs::relative(path, user.Path()), std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    // A valid block with a title and a rating set, as a save leaves it.
    static std::vector<uint8_t> GoodBlock() {
        PlayerResultRecord record;
        record.loaded = 1;
        PlayerResult_Reset(record);
        PlayerResult_SetTitle(record, "Stone Fist");
        PlayerResult_SetRating(record, 4, 123456);
        // Comes last so that the check word covers the title and the rating set above.
        PlayerResult_StoreCheck(record);
        return {record.block.begin(), record.block.end()};
    }
    // isMainFile = 0 together with the name selects winsave/userdata/<name>.dat and .ini. Nothing
    // is read until PlayerResult_Load.
    static PlayerResultRecord NamedUser(const std::string& name) {
        PlayerResultRecord record;
        record.isMainFile = 0;
        record.userName = name;
        return record;
    }
    TempFolder user{"talvorin-player-result"};
};

// The check word recomputed the plain way, byte by byte and word by word.
uint32_t PlainCheckWord(const uint8_t* block) {
    // Both sums start at byte 4, past the check word itself, and wrap at their own width. The
    // result holds 0xAA in the low byte, the byte sum above it and the little-endian word sum in
    // the upper half. With 01 02 at bytes 4 and 5 and zeros after them, the sums are 3 and 0x0201,
    // which gives 0x020103AA.
    uint8_t byteSum = 0;
    uint16_t wordSum = 0;
    for (size_t i = 4; i < kPlayerResultBlockBytes; ++i) byteSum = uint8_t(byteSum + block[i]);
    for (size_t i = 4; i < kPlayerResultBlockBytes; i += 2) wordSum = uint16_t(wordSum + Le_ReadU16(block + i));
    return 0xAAu | uint32_t(byteSum) << 8 | uint32_t(wordSum) << 16;
}

TEST(PlayerResultBlock, CheckWordMatchesBytewiseSums) {
    std::vector<uint8_t> block(kPlayerResultBlockBytes);
    // i * 7 alone repeats every 256 bytes; the shifted term moves the pattern on by 8 each time,
    // so the stretches of the block differ.
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7 + (i >> 5));
    EXPECT_EQ(PlayerResult_CheckWordOf(block.data()), PlainCheckWord(block.data()));
    // All bits set makes both sums wrap as often as they can, which tests the carries of a faster
    // summation.
    block.assign(block.size(), 0xFF);
    EXPECT_EQ(PlayerResult_CheckWordOf(block.data()), PlainCheckWord(block.data()));
}

TEST(PlayerResultBlock, OnlineCopyLiesOverRowsFifteenToNineteen) {
    // Saves carry the 512-byte copy inside the match-up rows, so both stay
    // where they are: the copy starts in row 15 and ends in row 19.
    EXPECT_EQ((prb::kOnlineCopy - prb::kRows) / prb::kRowBytes, 15u);
    // The -1 addresses the copy's last byte; one past the end could already belong to the next
    // row.
    EXPECT_EQ((prb::kOnlineCopy + prb::kOnlineCopyBytes - 1 - prb::kRows) / prb::kRowBytes, 19u);
    // Checked at compile time: the rows of all fighters end before the options begin, and the 112
    // bytes from kSpLargest on stay inside the block.
    static_assert(prb::kRows + kPlayerResultCharas * prb::kRowBytes <= prb::kOptions);
    static_assert(prb::kSpLargest + 112 <= kPlayerResultBlockBytes);
}

TEST_F(PlayerResultTest, MainFileCasesLoadOrResetAndKeepTheDamagedFile) {
    const std::vector<uint8_t> good = GoodBlock();
    std::vector<uint8_t> changed = good;
    // A single flipped bit changes the byte sum, here by 16, so the stored check word no longer
    // fits.
    changed[5000] ^= 0x10;
    const std::vector<uint8_t> zero(kPlayerResultBlockBytes, 0);
    const std::vector<uint8_t> shortFile(good.begin(), good.begin() + 16000);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* bytes;
        bool keepsTitle;
        bool keptAsBak;
    };
    const Case cases[] = {
        {"valid", &good, true, false},
        {"zero bytes", &zero, false, true},
        {"one byte changed, check word not updated", &changed, false, true},
        {"16000 bytes", &shortFile, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the .bak of the case before, so that one found below comes from this load.
        fs::remove_all(user / "winsave");
        WriteFile(MainFile(), *c.bytes);
        PlayerResultRecord& local = PlayerResult_GetLocalRecord();
        PlayerResult_Load(local);
        EXPECT_TRUE(PlayerResult_IsValidBlock(local.block.data()));
        EXPECT_EQ(local.block[prb::kVersion], kPlayerResultVersion);
        // The check word is stored low byte first, so its fixed 0xAA is the block's first byte.
        EXPECT_EQ(local.block[0], 0xAA);
        EXPECT_EQ(PlayerResult_GetTitle(local), c.keepsTitle ? "Stone Fist" : "");
        EXPECT_EQ(PlayerResult_Validate(local), 1);
        EXPECT_EQ(fs::exists(user / "winsave" / "PlayerResult.dat.bak"), c.keptAsBak);
        if (c.keptAsBak) {
            EXPECT_EQ(ReadBytes(user / "winsave" / "PlayerResult.dat.bak"), *c.bytes);
        }
        // The start-up file is never written.
        EXPECT_EQ(PlayerResult_Save(local), 0);
        // Holds for the damaged cases too: the .bak is a copy, and the file itself stays in place
        // with its bytes unchanged.
        EXPECT_EQ(ReadBytes(MainFile()), *c.bytes);
    }
}

TEST_F(PlayerResultTest, MissingFileResetsWithFreshStamp) {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    // Zeroed first, so that a stamp other than 0 afterwards must come from the load.
    PlayerResult_SetWord(local, prb::kStamp, 0);
    EXPECT_EQ(PlayerResult_Load(local), 0);
    EXPECT_TRUE(PlayerResult_IsValidBlock(local.block.data()));
    EXPECT_NE(PlayerResult_Word(local, prb::kStamp), 0u);
    // Loading without a file must not create the save folder either.
    EXPECT_FALSE(fs::exists(user / "winsave"));
}

TEST_F(PlayerResultTest, NamedUserSavesAndLoadsBlockAndIni) {
    PlayerResultRecord saved = NamedUser("Kaito");
    saved.loaded = 1;
    PlayerResult_Reset(saved);
    PlayerResult_SetTitle(saved, "Wanderer");
    PlayerResult_SetRating(saved, 2, 700000);
    ASSERT_EQ(PlayerResult_Save(saved), 1);
    ASSERT_TRUE(fs::exists(UserFile("Kaito.dat")));
    EXPECT_EQ(fs::file_size(UserFile("Kaito.dat")), kPlayerResultBlockBytes);

    PlayerResultRecord loaded = NamedUser("Kaito");
    EXPECT_EQ(PlayerResult_Load(loaded), 1);
    EXPECT_EQ(PlayerResult_GetTitle(loaded), "Wanderer");
    EXPECT_EQ(PlayerResult_GetRating(loaded, 2), 700000);
    // No player name was set for this user, and the user name stands in for it.
    EXPECT_STREQ(loaded.displayName, "Kaito");
    EXPECT_EQ(loaded.block, saved.block);
}

TEST_F(PlayerResultTest, NewNamedUserStartsFromItsIniAndTheFirstSaveKeepsIt) {
    user.Write("winsave/userdata/Nao.ini", "[data]\nplayername=Naoko\ntitle=First Title\nguild=Guild\n");
    PlayerResultRecord record = NamedUser("Nao");
    // The ini alone is enough for a load to return 1; no Nao.dat exists yet.
    EXPECT_EQ(PlayerResult_Load(record), 1);
    EXPECT_STREQ(record.displayName, "Naoko");
    EXPECT_EQ(PlayerResult_GetTitle(record), "First Title");
    EXPECT_TRUE(PlayerResult_IsValidBlock(record.block.data()));
    ASSERT_EQ(PlayerResult_Save(record), 1);
    const std::vector<uint8_t> ini = ReadBytes(UserFile("Nao.ini"));
    EXPECT_NE(std::string(ini.begin(), ini.end()).find("title=First Title"), std::string::npos);
}

TEST_F(PlayerResultTest, NamedUserIniEditsApplyAndDamagedBlockResetsFirst) {
    PlayerResultRecord saved = NamedUser("Rin");
    saved.loaded = 1;
    PlayerResult_Reset(saved);
    PlayerResult_SetRating(saved, 1, 5000);
    PlayerResult_SetRating(saved, 3, 7000);
    ASSERT_EQ(PlayerResult_Save(saved), 1);
    const std::string longName(40, 'n');
    // Written after the save, so the ini disagrees with the stored block: rating 1 is 5000 there
    // against 0 here, rating 3 is 7000 against 9000. The name of 40 letters is longer than the
    // record takes and gets cut.
    user.Write("winsave/userdata/Rin.ini", "[data]\r\nplayername=" + longName +
                                               "\r\ntitle=Ini Title\r\ncomment=hello\r\nRIP_01=0\r\nRIP_03=9000\r\n");
    {
        SCOPED_TRACE("valid block: the ini's texts and ratings over it; RIP of 0 or missing keeps the stored one");
        PlayerResultRecord loaded = NamedUser("Rin");
        EXPECT_EQ(PlayerResult_Load(loaded), 1);
        EXPECT_EQ(PlayerResult_GetTitle(loaded), "Ini Title");
        EXPECT_EQ(PlayerResult_GetComment(loaded), "hello");
        EXPECT_EQ(PlayerResult_GetRating(loaded, 1), 5000);
        EXPECT_EQ(PlayerResult_GetRating(loaded, 3), 9000);
        EXPECT_EQ(std::string(loaded.displayName), longName.substr(0, kPlayerResultNameMax));
        EXPECT_TRUE(PlayerResult_IsValidBlock(loaded.block.data()));
    }
    {
        SCOPED_TRACE("damaged block: reset (kept as .bak), then the ini's texts applied");
        std::vector<uint8_t> bytes = ReadBytes(UserFile("Rin.dat"));
        // Flips one bit among the stored ratings and leaves the check word alone, so the whole
        // block is rejected and not just that rating.
        bytes[prb::kOptions + prb::kOptRatings + 8] ^= 0x01;
        WriteFile(UserFile("Rin.dat"), bytes);
        PlayerResultRecord loaded = NamedUser("Rin");
        EXPECT_EQ(PlayerResult_Load(loaded), 1);
        // The reset drops the stored 5000, and RIP_01=0 sets nothing in its place. Rating 3 is
        // 9000 again because the ini supplies it.
        EXPECT_EQ(PlayerResult_GetRating(loaded, 1), 0);
        EXPECT_EQ(PlayerResult_GetRating(loaded, 3), 9000);
        EXPECT_EQ(PlayerResult_GetTitle(loaded), "Ini Title");
        EXPECT_TRUE(PlayerResult_IsValidBlock(loaded.block.data()));
        EXPECT_EQ(ReadBytes(UserFile("Rin.dat.bak")), bytes);
    }
}

TEST_F(PlayerResultTest, UnsafeUserNamesAreRefusedAndWriteNothing) {
    // The name with \x01 is joined from two literals because a hex escape takes in every hex digit
    // after it: "a\x01b" would be the letter a and the single character 0x1B.
    for (const std::string& name : std::vector<std::string>{"", "..\\x", "../x", "a/b", "a\\b", "..", std::string("a\x01") + "b", std::string("tab\tname"),
                                   std::string(65, 'x')}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(PlayerResult_IsSafeUserName(name));
        PlayerResultRecord record = NamedUser(name);
        record.loaded = 1;
        PlayerResult_Reset(record);
        // Gives the record something to lose: the refused load returns 0 and must still leave an
        // empty title behind.
        PlayerResult_SetTitle(record, "keep out");
        EXPECT_EQ(PlayerResult_Load(record), 0);
        EXPECT_EQ(PlayerResult_GetTitle(record), "");
        EXPECT_EQ(PlayerResult_Save(record), 0);
    }
    // Checked after all the names, so a single save folder created by one of them fails the test.
    EXPECT_FALSE(fs::exists(user / "winsave"));
    EXPECT_FALSE(fs::exists(user.Path().parent_path() / "x.dat"));
    EXPECT_TRUE(PlayerResult_IsSafeUserName("Player_1"));
}

TEST_F(PlayerResultTest, SpendingIpCountsIntoPointsSpentUpToItsTop) {
    // Only a drop counts as spending: 5000 to 3000 adds 2000, while the rises to 5000 and 8000 add
    // nothing.
    PlayerResult_SetIp(5000);
    EXPECT_EQ(PlayerResult_PointsSpent(), 0u);
    PlayerResult_SetIp(3000);
    EXPECT_EQ(PlayerResult_GetIp(), 3000u);
    EXPECT_EQ(PlayerResult_PointsSpent(), 2000u);
    PlayerResult_SetIp(8000);
    EXPECT_EQ(PlayerResult_PointsSpent(), 2000u);
    // The drop to 0 would push the total far past 99999999, where it stops.
    PlayerResult_SetIp(999999999);
    PlayerResult_SetIp(0);
    EXPECT_EQ(PlayerResult_PointsSpent(), 99999999u);
    EXPECT_TRUE(PlayerResult_IsValidBlock(PlayerResult_GetLocalRecord().block.data()));
}

TEST_F(PlayerResultTest, ColourUnlocksFollowLoadedAndMask) {
    PlayerResultRecord record;
    PlayerResult_Reset(record);
    // Each fighter has a 4-byte mask, so this is fighter 5's, with bit 0 set. Bit 0 stands for
    // colour 10.
    PlayerResult_SetWord(record, prb::kUnlockMasks + 4 * 5, 1u);
    struct Case {
        uint32_t loaded;
        int32_t chara, colour;
        bool open;
    };
    // Colour 9 is open even when the record is not loaded. Colour 10 needs a loaded record and the
    // fighter's bit, so fighter 6 does not have it. Colour 42 would be bit 42 - 10 = 32, past the
    // mask, and needs only a loaded record. A negative colour is closed.
    const Case cases[] = {
        {1, 5, 9, true},  {1, 5, 42, true},  {1, 5, 10, true},  {1, 6, 10, false}, {1, 5, 11, false},
        {0, 5, 9, true},  {0, 5, 42, false}, {0, 5, 10, false}, {1, 5, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loaded " << c.loaded << " chara " << c.chara << " colour " << c.colour);
        record.loaded = c.loaded;
        EXPECT_EQ(PlayerResult_IsColourUnlocked(record, c.chara, c.colour), c.open);
    }
}

TEST_F(PlayerResultTest, UpgradeIdFieldsMovesOnce) {
    PlayerResultRecord record;
    PlayerResult_Reset(record);
    PlayerResult_SetWord(record, prb::kIdFields, 11);
    PlayerResult_SetWord(record, prb::kIdFields + 4, 22);
    PlayerResult_UpgradeIdFields(record);
    // The second call must find the marker in the first word and do nothing; another shift would
    // put the marker where 11 belongs.
    PlayerResult_UpgradeIdFields(record);
    EXPECT_EQ(PlayerResult_Word(record, prb::kIdFields), kPlayerResultUpgradeMarker);
    EXPECT_EQ(PlayerResult_Word(record, prb::kIdFields + 4), 11u);
    EXPECT_EQ(PlayerResult_Word(record, prb::kIdFields + 8), 22u);
    EXPECT_TRUE(PlayerResult_IsValidBlock(record.block.data()));
}

TEST_F(PlayerResultTest, MatchDataIsCutAndCheckedOnFill) {
    bool online = true;
    // A static pointer can be used in a lambda without a capture, which lets the service function
    // below read the local flag.
    static bool* onlineFlag = nullptr;
    onlineFlag = &online;
    PlayerResultServices services;
    services.onlineMatch = [] { return *onlineFlag; };
    PlayerResult_SetServices(services);
    PlayerResultMatchData data;
    std::memset(data.title, 'T', sizeof data.title);  // no terminating zero
    // 10 is the highest item that is kept; 11 and -3 both become 0.
    data.infoItems[0] = 11;
    data.infoItems[1] = 10;
    data.infoItems[2] = -3;
    data.ratings[2] = 765432;
    PlayerResultRecord& side = *PlayerResult_Side(1);
    PlayerResult_Prepare(side, false, &data);
    // The title arrives without a terminating zero, and the record keeps 63 characters of it so
    // that its own zero fits.
    EXPECT_EQ(PlayerResult_GetTitle(side), std::string(63, 'T'));
    EXPECT_EQ(PlayerResult_Word(side, prb::kInfoItems), 0u);
    EXPECT_EQ(PlayerResult_Word(side, prb::kInfoItems + 4), 10u);
    EXPECT_EQ(PlayerResult_Word(side, prb::kInfoItems + 8), 0u);
    EXPECT_EQ(PlayerResult_GetRating(side, 2), 765432);
    EXPECT_EQ(side.loaded, 1u);
    EXPECT_EQ(side.isFresh, 0u);
    // Takes the service out before the flag it reads goes out of scope.
    PlayerResult_SetServices({});
}

TEST_F(PlayerResultTest, SnapshotOfBothSidesRoundTrips) {
    for (int32_t s = 0; s < 2; ++s) {
        PlayerResultRecord& side = *PlayerResult_Side(s);
        PlayerResult_Prepare(side, true);
        // The two sides get different values, so swapped sides would show: -2000 and -4000 here,
        // ranks 7 and 8, ratings 120000 and 180000.
        side.ratingChange = -2000 * (s + 1);
        side.rankIndex[3] = 7 + s;
        PlayerResult_SetRating(side, 3, 60000 * (s + 2));
    }
    std::vector<uint8_t> image(2 * kPlayerResultSnapshotSideBytes);
    ASSERT_EQ(kPlayerResultSnapshotSideBytes, 16524u);
    // A buffer one byte too small is refused with 0 instead of being filled in part.
    EXPECT_EQ(PlayerResultSides_Save(image.data(), image.size() - 1), 0u);
    ASSERT_EQ(PlayerResultSides_Save(image.data(), image.size()), image.size());
    // Copied before InitAll clears the sides, so the later comparison has the saved values to go
    // by.
    const PlayerResultRecord before[2] = {g_PlayerResultSides[0], g_PlayerResultSides[1]};
    PlayerResult_InitAll();
    EXPECT_EQ(PlayerResultSides_Load(image.data(), image.size() - 1), 0u);
    // The refused load must leave the sides as InitAll set them, with no rating taken from the
    // short image.
    EXPECT_EQ(PlayerResult_GetRating(g_PlayerResultSides[0], 3), 0);
    ASSERT_EQ(PlayerResultSides_Load(image.data(), image.size()), image.size());
    for (int32_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        const PlayerResultRecord& r = g_PlayerResultSides[s];
        EXPECT_EQ(r.block, before[s].block);
        EXPECT_EQ(r.rankIndex, before[s].rankIndex);
        EXPECT_EQ(r.ratingChange, before[s].ratingChange);
        EXPECT_EQ(r.loaded, before[s].loaded);
        EXPECT_EQ(r.prepareCount, before[s].prepareCount);
    }
    // The leading words are big-endian.
    EXPECT_EQ(Be_ReadU32(image.data() + kPlayerResultSnapshotSideBytes + 20), uint32_t(-4000));
}
}  // namespace
