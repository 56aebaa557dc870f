// The online records: their byte layouts (sizes, round trips, foreign
// records refused whole), the saved online data on disk, the rank tables,
// the battle log, the profile's display slots and the selection checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "files/disk_file.h"
#include "net/net_online_save.h"
#include "net/net_rank.h"
#include "net/net_record_codec.h"
#include "online_record_fixture.h"
#include "platform/os/folders.h"
#include "services/rtc_tick.h"
#include "support/temp_folder.h"

namespace {

// 2026-12-15 12:00:00 UTC.
constexpr uint32_t kNow = 1797336000u;

// Puts the shared state of the record code into a known form before each test: a clock standing at
// kNow, no services, three reset records and both level-down marks clear. The codecs, the rank
// code and the save file all work on these globals, so a test that left a service or a clock
// behind would change the result of the next one.
class OnlineRecords : public testing::Test {
protected:
    void SetUp() override {
        RtcTick_SetServerClock([] { return kNow; });
        NetRecord_SetServices({});
        g_NetOnlineLocal.Reset();
        g_NetOnlineSide[0].Reset();
        g_NetOnlineSide[1].Reset();
        g_NetRankLevelDown[0] = g_NetRankLevelDown[1] = 0;
    }
    void TearDown() override {
        RtcTick_SetServerClock(nullptr);
        NetRecord_SetServices({});
        // Cleared here and not in the test that sets it, so that a test ending early cannot make
        // later file writes fail.
        DiskFile_SetFaultHook(nullptr);
    }
};

// The saved image also serves as a way to compare records: equal images mean equal saved fields.
// This needs the standing clock, since the time of saving is written into the image.
std::vector<uint8_t> SaveImage(const NetOnlineData& record) {
    std::vector<uint8_t> image(kNetSaveImageBytes);
    NetOnlineData_SaveWrite(record, image.data());
    return image;
}

// Writes the bytes a member sends: the 177 of the public profile, the 20870 of the member data and
// one more, 21048 together. The level-down mark is set unless the caller says otherwise, so that a
// receiver's mark can be seen to change from 0 to 1.
std::vector<uint8_t> Exchange(const NetOnlineData& record, bool levelDown = true) {
    std::vector<uint8_t> bytes(kNetMemberExchangeBytes);
    EXPECT_EQ(NetMemberExchange_Write(record, false, levelDown, bytes.data(), bytes.size()), kNetMemberExchangeBytes);
    return bytes;
}

// The buffer is 100 bytes larger than needed and is then cut to the count SaveState returns. The
// size of the result is therefore what the writer reports, not what the caller expected.
std::vector<uint8_t> Snapshot() {
    std::vector<uint8_t> bytes(kNetOnlineSnapshotBytes + 100);
    bytes.resize(NetOnlineData_SaveState(bytes.data(), bytes.size()));
    return bytes;
}

// Runs one layout writer into an empty buffer and returns how much it wrote, so that each part of
// a record can be measured alone.
template <typename Write>
size_t WrittenBytes(Write write) {
    std::vector<uint8_t> out;
    ByteWriter w(out);
    write(w);
    return w.Size();
}

// What the saved form carries, field by field.
void ExpectSameSaved(const NetOnlineData& a, const NetOnlineData& b) {
    const NetStatsArea &x = a.stats, &y = b.stats;
    EXPECT_EQ(x.header.accountId, y.header.accountId);
    EXPECT_STREQ(x.header.name, y.header.name);
    EXPECT_TRUE(std::equal(std::begin(x.header.cardWords), std::end(x.header.cardWords), y.header.cardWords));
    // For some arrays only the last element is compared. The parts are read one after another, so
    // a wrong width earlier in the layout would shift the later values and show up there.
    EXPECT_EQ(x.header.slotValues[2][2], y.header.slotValues[2][2]);
    EXPECT_EQ(std::vector<int32_t>({x.rankLevel, x.rankPoints, x.rankStep, x.grade, x.headerWord, x.loadWord}),
              std::vector<int32_t>({y.rankLevel, y.rankPoints, y.rankStep, y.grade, y.headerWord, y.loadWord}));
    EXPECT_EQ(x.lastOpponent, y.lastOpponent);
    EXPECT_EQ(x.operationWord, y.operationWord);
    // Slots run from 0 to 28. The loop takes in the two past the characters, 27 and 28, which hold
    // sums over several characters.
    for (int32_t s = 0; s < kNetSlots; ++s) {
        EXPECT_EQ(x.room[s].streak, y.room[s].streak);
        EXPECT_EQ(x.chara[s].points, y.chara[s].points);
        EXPECT_TRUE(std::equal(std::begin(x.chara[s].monthWins), std::end(x.chara[s].monthWins), y.chara[s].monthWins));
        EXPECT_TRUE(std::equal(std::begin(x.chara[s].bestStreak), std::end(x.chara[s].bestStreak), y.chara[s].bestStreak));
        EXPECT_EQ(x.casual[s], y.casual[s]);
        EXPECT_TRUE(a.colours[s].Equals(b.colours[s]));
        EXPECT_EQ(a.histories[s].count, b.histories[s].count);
        // The bits are compared as raw bytes because the count alone would not show that results
        // had changed places.
        EXPECT_EQ(0, std::memcmp(a.histories[s].bits, b.histories[s].bits, kNetHistoryBytes));
    }
    EXPECT_EQ(a.selection.character, b.selection.character);
    EXPECT_EQ(a.selection.packedWord, b.selection.packedWord);
    EXPECT_EQ(a.selection.customWords[5], b.selection.customWords[5]);
    for (int32_t r = 0; r < kNetLogRows; ++r) {
        EXPECT_EQ(a.log.rows[r].total, b.log.rows[r].total);
        EXPECT_EQ(0, std::memcmp(a.log.rows[r].values, b.log.rows[r].values, sizeof a.log.rows[r].values));
    }
    EXPECT_EQ(a.log.maxima[1], b.log.maxima[1]);
    EXPECT_TRUE(std::equal(std::begin(a.extra), std::end(a.extra), b.extra));
}

// ---------------------------------------------------------------- sizes

TEST_F(OnlineRecords, LayoutsHaveTheirSizes) {
    const NetOnlineData record = PopulatedRecord(1);
    // The sizes build on each other, with 29 slots throughout: 348 is 29 rooms of 12 bytes, 406 is
    // 29 colour choices of 14, 638 is 29 histories of 22. A character takes 700 bytes, 4 for the
    // points and six tables of 29 four-byte counts, which makes 20300. A log row is 100 two-byte
    // values and a four-byte total. A size that changes here changes what peers and old save files
    // are read as.
    const struct {
        const char* layout;
        size_t bytes, expected;
    } cases[] = {
        {"colour choice", WrittenBytes([&](ByteWriter& w) { NetColourChoice_Write(w, record.colours[0]); }), 14},
        {"match entry", WrittenBytes([&](ByteWriter& w) { NetMatchEntry_Write(w, record.selection, false); }), 50},
        {"extended match entry", WrittenBytes([&](ByteWriter& w) { NetMatchEntry_Write(w, record.selection, true); }), 76},
        {"history", WrittenBytes([&](ByteWriter& w) { NetNameEntry_Write(w, record.histories[0]); }), 22},
        {"packed history", WrittenBytes([&](ByteWriter& w) { NetNameEntry_Pack(w, record.histories[0]); }), 21},
        {"log row", WrittenBytes([&](ByteWriter& w) { NetBattleLogRow_Write(w, record.log.rows[0]); }), 204},
        {"battle log", WrittenBytes([&](ByteWriter& w) { NetBattleLog_Write(w, record.log); }), 52232},
        {"room statistics", WrittenBytes([&](ByteWriter& w) { NetRoomStats_Write(w, record.stats); }), 348},
        {"character statistics", WrittenBytes([&](ByteWriter& w) { NetCharStats_Write(w, record.stats); }), 20300},
        {"casual counts", WrittenBytes([&](ByteWriter& w) { NetCasualCounts_Write(w, record.stats); }), 116},
        {"profile header", WrittenBytes([&](ByteWriter& w) { NetProfileHeader_Write(w, record.stats); }), 172},
        {"public profile", WrittenBytes([&](ByteWriter& w) { NetPublicProfile_Write(w, record, false); }), 177},
        {"member data", WrittenBytes([&](ByteWriter& w) { NetMemberData_Write(w, record); }), 20870},
        {"member exchange", Exchange(record).size(), 21048},
        {"snapshot of three default records", Snapshot().size(), 64269},
    };
    for (const auto& c : cases) EXPECT_EQ(c.bytes, c.expected) << c.layout;
    // The saved content ends at 74338: the save time is its last field.
    const std::vector<uint8_t> image = SaveImage(record);
    // The time is big-endian, in the last four bytes of the content. What follows up to the full
    // image size is zero padding, which the next check covers.
    EXPECT_EQ(Be_ReadU32(image.data() + kNetSaveContentBytes - 4), kNow);
    EXPECT_TRUE(std::all_of(image.begin() + kNetSaveContentBytes, image.end(), [](uint8_t b) { return b == 0; }));
    NetSessionWords words{{1, 2}, {3, 4, 5}};
    uint8_t bytes[32];
    EXPECT_EQ(NetSessionWords_Write(words, bytes, sizeof bytes), kNetSessionWordsBytes);
    NetSessionWords back;
    EXPECT_EQ(NetSessionWords_Read(back, bytes, kNetSessionWordsBytes), kNetSessionWordsBytes);
    EXPECT_EQ(back.matchSerials[2], 5u);
    // Input one byte short is refused with 0, not read as far as it goes.
    EXPECT_EQ(NetSessionWords_Read(back, bytes, kNetSessionWordsBytes - 1), 0u);
}

TEST_F(OnlineRecords, FieldsKeepTheirByteOrderAndWidth) {
    NetOnlineData record;
    // Eight different bytes show the order at once: the highest comes first, at offset 160 of the
    // 172-byte header.
    record.stats.lastOpponent = 0x0102030405060708ull;
    std::vector<uint8_t> header;
    ByteWriter w(header);
    NetProfileHeader_Write(w, record.stats);
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 160, header.begin() + 168),
              std::vector<uint8_t>({1, 2, 3, 4, 5, 6, 7, 8}));

    // Only the first two words are given and the rest are zero. 0xFFFF must come back as 65535 and
    // 0x8000 as 32768; a signed read would give -1 and -32768.
    const uint8_t colour[kNetColourChoiceBytes] = {0xFF, 0xFF, 0x80, 0x00};
    ByteReader r(colour, sizeof colour);
    NetMemberSlotParam choice;
    NetColourChoice_Read(r, choice);
    EXPECT_EQ(choice.kind, 65535);
    EXPECT_EQ(choice.values[0], 0x8000);
    // The 14 bytes are the kind and six values of two bytes each, which leaves no room for the set
    // mark. Reading a choice is what sets it.
    EXPECT_EQ(choice.set, 1);
}

TEST_F(OnlineRecords, BasicMatchEntryLeavesTheExtendedFieldsReset) {
    NetMatchEntry entry;
    entry.Set(3, 44, 2, 7, 1, 5, 6);
    entry.extended = 1;
    entry.firstId = 99;
    entry.wordZ = 0xFFFF;
    for (bool extended : {false, true}) {
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        NetMatchEntry_Write(w, entry, extended);
        NetMatchEntry back;
        // The target starts with a 7, so a basic read that merely skipped the field would leave 7
        // and fail. It has to write 0.
        back.firstId = 7;
        ByteReader r(bytes.data(), bytes.size());
        NetMatchEntry_Read(r, back, extended);
        EXPECT_EQ(back.character, 3);
        // The last two arguments of Set share one word, the second moved up by four bits: 5 + 6 *
        // 16 = 101.
        EXPECT_EQ(back.packedWord, 5 + 6 * 16);
        EXPECT_EQ(back.flagA, 0);
        EXPECT_EQ(back.set, 1);
        EXPECT_EQ(back.firstId, extended ? 99u : 0u);
        EXPECT_EQ(back.wordZ, extended ? 0xFFFF : 0);
        EXPECT_EQ(back.extended, extended ? 1 : 0);
    }
}

// ---------------------------------------------------------------- saved data

TEST_F(OnlineRecords, SavedDataRoundTripsByteForByte) {
    const NetOnlineData populated = PopulatedRecord(7);
    const std::vector<uint8_t> image = SaveImage(populated);
    std::string problem;
    NetOnlineData back;
    ASSERT_TRUE(NetOnlineData_SaveRead(back, image.data(), image.size(), &problem)) << problem;
    ExpectSameSaved(populated, back);
    EXPECT_EQ(back.stats.lastSaveTime, kNow);
    // Writing the loaded record again compares every saved byte, including fields that
    // ExpectSameSaved only samples.
    EXPECT_EQ(SaveImage(back), image);
}

TEST_F(OnlineRecords, OlderSavedVersionsAreUpgraded) {
    const NetOnlineData populated = PopulatedRecord(8);
    // Version 0 is expected to load with a rank step of 0. Had the seed drawn 0 here, that case
    // would pass without proving anything.
    ASSERT_NE(populated.stats.rankStep, 0);
    const std::vector<uint8_t> current = SaveImage(populated);
    // An image of another version; those before 2 hold no casual counts, so
    // the save time comes where they were.
    auto image = [&](uint32_t version) {
        std::vector<uint8_t> bytes(current);
        Be_WriteU32(bytes.data(), version);
        if (version >= kNetSaveVersion) return bytes;
        // With 74338 bytes of content, the casual counts start at 74338 - 4 - 116 = 74218. The
        // older image has its save time there, and everything from 74222 on is cleared.
        const size_t casualAt = kNetSaveContentBytes - 4 - kNetCasualBytes;
        std::copy(current.begin() + kNetSaveContentBytes - 4, current.begin() + kNetSaveContentBytes,
                  bytes.begin() + casualAt);
        std::fill(bytes.begin() + casualAt + 4, bytes.end(), 0);
        return bytes;
    };
    // Each row gives a version and what should survive it. Version 0 loses the rank step and the
    // casual counts, version 1 only the casual counts, and a version above the current one is read
    // in the current layout and loses nothing.
    const struct {
        uint32_t version;
        int32_t rankStep;
        uint32_t casual;
    } cases[] = {
        {0, 0, 0},
        {1, populated.stats.rankStep, 0},
        {3, populated.stats.rankStep, populated.stats.casual[4]},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = image(c.version);
        NetOnlineData back;
        std::string problem;
        ASSERT_TRUE(NetOnlineData_SaveRead(back, bytes.data(), bytes.size(), &problem)) << c.version << ": " << problem;
        EXPECT_EQ(back.stats.rankStep, c.rankStep) << c.version;
        EXPECT_EQ(back.stats.casual[4], c.casual) << c.version;
        EXPECT_EQ(back.stats.lastSaveTime, kNow) << c.version;
        // An older image is raised to the current version on reading, while a newer one keeps its
        // own number.
        EXPECT_EQ(back.stats.version, std::max(c.version, kNetSaveVersion)) << c.version;
        EXPECT_EQ(back.stats.rankLevel, populated.stats.rankLevel) << c.version;
    }
}

TEST_F(OnlineRecords, EveryTruncationOfSavedDataIsRefused) {
    const std::vector<uint8_t> image = SaveImage(PopulatedRecord(9));
    NetOnlineData record = PopulatedRecord(10);
    const std::vector<uint8_t> before = SaveImage(record);
    // The loop runs over each shorter length from 0 up, so an image that lacks only part of its
    // zero padding is refused as well.
    for (size_t size = 0; size < image.size(); ++size) {
        std::string problem;
        ASSERT_FALSE(NetOnlineData_SaveRead(record, image.data(), size, &problem)) << size;
    }
    // One comparison after the loop is enough: a change made by any of the refused reads would
    // still be there.
    EXPECT_EQ(SaveImage(record), before);
}

TEST_F(OnlineRecords, DamagedSavedDataIsRefusedWhole) {
    const NetOnlineData populated = PopulatedRecord(11);
    const std::vector<uint8_t> good = SaveImage(populated);
    // Offsets within the image: the header starts at 8.
    const size_t name = 8 + 64, level = 8 + 132, logAt = 8 + 172 + 348 + 20300 + 50 + 406 + 638;
    // Each case breaks one rule a record keeps: names end in a zero, levels stop at 9, points at
    // 100 and histories at 100 results. The last two break sums. A flipped history bit no longer
    // agrees with the stored wins, and a flipped byte after the row's 100 values no longer agrees
    // with their total.
    const struct {
        const char* damage;
        std::function<void(std::vector<uint8_t>&)> apply;
    } cases[] = {
        {"name without its zero", [&](std::vector<uint8_t>& b) { std::fill(b.begin() + name, b.begin() + name + 64, 'x'); }},
        {"rank level 10", [&](std::vector<uint8_t>& b) { Be_WriteU32(b.data() + level, 10); }},
        {"rank points 101", [&](std::vector<uint8_t>& b) { Be_WriteU32(b.data() + level + 4, 101); }},
        {"history count 101", [&](std::vector<uint8_t>& b) { Be_WriteU32(b.data() + logAt - 638, 101); }},
        {"history wins not its bits", [&](std::vector<uint8_t>& b) { b[logAt - 638 + 8] ^= 1; }},
        {"log total not its row's sum", [&](std::vector<uint8_t>& b) { b[logAt + 200] ^= 1; }},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image(good);
        c.apply(image);
        // The target holds another seed's values, so that even one field copied before the refusal
        // would show in its image.
        NetOnlineData record = PopulatedRecord(12);
        const std::vector<uint8_t> before = SaveImage(record);
        std::string problem;
        EXPECT_FALSE(NetOnlineData_SaveRead(record, image.data(), image.size(), &problem)) << c.damage;
        EXPECT_FALSE(problem.empty()) << c.damage;
        EXPECT_EQ(SaveImage(record), before) << c.damage;
    }
}

// Adds a user folder of its own to the fixture, so that saving and loading go through real files
// without touching the player's.
class OnlineSaveFile : public OnlineRecords {
protected:
    void SetUp() override {
        // The base set-up has to be called by hand, since this override replaces it. Without it
        // the clock and the global records would carry over from the test before.
        OnlineRecords::SetUp();
        Os_SetUserFolder(user.Path().string());
    }
    std::filesystem::path File() const { return user / "winsave" / "online_data.dat"; }
    static std::vector<uint8_t> Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    TempFolder user{"online-save"};
};

TEST_F(OnlineSaveFile, LocalRecordIsWrittenAndLoadedAtStartUp) {
    // No file exists yet. Loading reports false and the local record stays as Reset left it, with
    // no character chosen.
    EXPECT_FALSE(NetOnlineSave_Load());
    EXPECT_EQ(g_NetOnlineLocal.selection.character, -1);
    const NetOnlineData populated = PopulatedRecord(13);
    g_NetOnlineLocal = populated;
    ASSERT_TRUE(NetOnlineSave_Write());
    const std::vector<uint8_t> written = Read(File());
    EXPECT_EQ(written.size(), kNetSaveImageBytes);
    g_NetOnlineLocal.Reset();
    ASSERT_TRUE(NetOnlineSave_Load());
    ExpectSameSaved(populated, g_NetOnlineLocal);
    // The source id is not restored from the drawn value. After a load it is the server clock's
    // time, here kNow.
    EXPECT_EQ(g_NetOnlineLocal.sourceId, kNow);
    ASSERT_TRUE(NetOnlineSave_Write());
    // Loading and saving again must not drift. With the clock standing still the second file
    // equals the first byte for byte.
    EXPECT_EQ(Read(File()), written);
}

TEST_F(OnlineSaveFile, FailedWriteKeepsTheOldFile) {
    g_NetOnlineLocal = PopulatedRecord(14);
    ASSERT_TRUE(NetOnlineSave_Write());
    const std::vector<uint8_t> old = Read(File());
    g_NetOnlineLocal = PopulatedRecord(15);
    // The two steps fail in different places: at Write the new data never gets out whole, at
    // Rename it is out but not yet in place. The old file has to survive both.
    for (DiskFileStep failing : {DiskFileStep::Write, DiskFileStep::Rename}) {
        // The hook captures nothing, so the step to fail reaches it through a static. It is
        // assigned on its own line because a static's initialiser would run only in the first
        // round.
        static DiskFileStep s_failing;
        s_failing = failing;
        // The hook answers true to let a step go ahead and false to make it fail.
        DiskFile_SetFaultHook([](DiskFileStep step) { return step != s_failing; });
        EXPECT_FALSE(NetOnlineSave_Write());
        EXPECT_EQ(Read(File()), old);
    }
}

TEST_F(OnlineSaveFile, DamagedFileIsKeptBesideTheNewOne) {
    std::vector<uint8_t> damaged = SaveImage(PopulatedRecord(16));
    // Cut to 5000 bytes, the image ends inside the character statistics and cannot load.
    damaged.resize(5000);
    user.Write("winsave/online_data.dat", std::string(damaged.begin(), damaged.end()));
    EXPECT_FALSE(NetOnlineSave_Load());
    EXPECT_EQ(g_NetOnlineLocal.stats.rankLevel, 0);
    ASSERT_TRUE(NetOnlineSave_Write());
    // After the next save the damaged bytes are found under the same name with .bak added, so what
    // the player had is not overwritten.
    EXPECT_EQ(Read(std::filesystem::path(File()) += ".bak"), damaged);
    EXPECT_EQ(Read(File()).size(), kNetSaveImageBytes);
}

TEST_F(OnlineSaveFile, LoadingMendsStoredSelectionsAndUnlocksRewards) {
    // Static because the service callbacks capture nothing. It is emptied first, since it would
    // otherwise keep its pairs if the test were run again in one process.
    static std::vector<std::pair<int32_t, int32_t>> s_unlocked;
    s_unlocked.clear();
    NetRecordServices services;
    // Colours from 42 up count as unlocked here, which makes the three stored colours below take
    // three different ways: 44 is kept, 7 is locked, and 47 passes this callback but is still
    // turned to 0, being no valid colour.
    services.colourUnlocked = [](int32_t, int32_t colour) { return colour >= 42; };
    services.unlockRewards = [](int32_t slot, int32_t points) { s_unlocked.push_back({slot, points}); };
    NetRecord_SetServices(services);
    NetOnlineData record = PopulatedRecord(17);
    record.selection.character = 1000;
    record.colours[3].kind = 44;
    record.colours[4].kind = 7;
    record.colours[5].kind = 47;
    g_NetOnlineLocal = record;
    ASSERT_TRUE(NetOnlineSave_Write());
    ASSERT_TRUE(NetOnlineSave_Load());
    EXPECT_EQ(g_NetOnlineLocal.selection.character, 0);
    EXPECT_EQ(g_NetOnlineLocal.colours[3].kind, 44);
    EXPECT_EQ(g_NetOnlineLocal.colours[4].kind, 0);
    EXPECT_EQ(g_NetOnlineLocal.colours[5].kind, 0);
    // Rewards are offered once for each slot from 0 to 27, in order and with that slot's points;
    // slot 28 is left out.
    ASSERT_EQ(s_unlocked.size(), 28u);
    EXPECT_EQ(s_unlocked[27], std::make_pair(27, record.stats.chara[27].points));
}

// ---------------------------------------------------------------- member exchange

TEST_F(OnlineRecords, MemberExchangeFillsTheSideRecord) {
    NetOnlineData sender = PopulatedRecord(20);
    sender.selection.stage = 0;
    const std::vector<uint8_t> bytes = Exchange(sender);
    std::string problem;
    ASSERT_TRUE(NetMemberExchange_Take(1, bytes.data(), bytes.size(), &problem)) << problem;
    const NetOnlineData& side = g_NetOnlineSide[1];
    EXPECT_STREQ(side.profile.name, sender.profile.name);
    EXPECT_EQ(side.disconnects, sender.disconnects);
    EXPECT_EQ(side.stats.rankPoints, sender.stats.rankPoints);
    EXPECT_EQ(side.stats.chara[28].monthWins[3], sender.stats.chara[28].monthWins[3]);
    EXPECT_EQ(side.selection.character, sender.selection.character);
    EXPECT_EQ(side.charaBytes[28], sender.charaBytes[28]);
    EXPECT_EQ(g_NetRankLevelDown[1], 1);
    // Not part of the exchange.
    EXPECT_EQ(side.log.rows[0].total, 0u);
    // Only the side named in the call is filled.
    EXPECT_EQ(g_NetOnlineSide[0].profile.name[0], 0);

    std::vector<uint8_t> hidden(kNetMemberExchangeBytes);
    // With the second argument true the name goes out empty, but the account id is still sent, so
    // the receiver can tell members apart.
    NetMemberExchange_Write(sender, true, false, hidden.data(), hidden.size());
    // The public profile leads the exchange, so its first bytes can be taken alone without the
    // member data.
    ASSERT_TRUE(NetMemberExchange_TakeProfile(0, hidden.data(), kNetPublicProfileBytes, &problem)) << problem;
    EXPECT_EQ(g_NetOnlineSide[0].profile.name[0], 0);
    EXPECT_EQ(g_NetOnlineSide[0].profile.accountId, sender.profile.accountId);
}

TEST_F(OnlineRecords, ForeignMemberDataFailingItsChecksChangesNothing) {
    NetOnlineData sender = PopulatedRecord(21);
    sender.selection.stage = 0;
    // The member data starts at 177 and its match entry at 177 + 172 + 348 + 20300 = 20997. The
    // header offsets are the same as in the saved image, where the header starts at 8 instead.
    const size_t member = kNetPublicProfileBytes, entry = member + 172 + 348 + 20300;
    const struct {
        const char* damage;
        std::function<void(std::vector<uint8_t>&)> apply;
    } cases[] = {
        {"profile name without its zero", [](std::vector<uint8_t>& b) { std::fill(b.begin() + 24, b.begin() + 88, 'x'); }},
        {"header name without its zero",
         [&](std::vector<uint8_t>& b) { std::fill(b.begin() + member + 64, b.begin() + member + 128, 'x'); }},
        {"rank level 10", [&](std::vector<uint8_t>& b) { Be_WriteU32(b.data() + member + 132, 10); }},
        {"rank step -1", [&](std::vector<uint8_t>& b) { Be_WriteU32(b.data() + member + 140, 0xFFFFFFFF); }},
        {"frame-rate grade 6", [&](std::vector<uint8_t>& b) { Be_WriteU32(b.data() + member + 144, 6); }},
        {"character 1000", [&](std::vector<uint8_t>& b) { Be_WriteU32(b.data() + entry, 1000); }},
        {"colour 47", [&](std::vector<uint8_t>& b) { Be_WriteU32(b.data() + entry + 4, 47); }},
        {"stage 5 with flag B clear", [&](std::vector<uint8_t>& b) { Be_WriteU32(b.data() + entry + 32, 5); }},
        {"cut short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
    };
    for (const auto& c : cases) {
        // Side 1 is filled again for each case with values unlike the sender's, so a partly taken
        // exchange cannot pass unnoticed.
        g_NetOnlineSide[1] = PopulatedRecord(22);
        g_NetRankLevelDown[1] = 0;
        const std::vector<uint8_t> before = SaveImage(g_NetOnlineSide[1]);
        // The profile comes first in the bytes. A reader that stored it before checking the rest
        // would change the account id even when the damage sits in the member data, so it is
        // compared directly.
        const uint64_t disconnects = g_NetOnlineSide[1].disconnects, account = g_NetOnlineSide[1].profile.accountId;
        std::vector<uint8_t> bytes = Exchange(sender);
        c.apply(bytes);
        std::string problem;
        EXPECT_FALSE(NetMemberExchange_Take(1, bytes.data(), bytes.size(), &problem)) << c.damage;
        EXPECT_FALSE(problem.empty()) << c.damage;
        EXPECT_EQ(SaveImage(g_NetOnlineSide[1]), before) << c.damage;
        EXPECT_EQ(g_NetRankLevelDown[1], 0) << c.damage;
        EXPECT_EQ(g_NetOnlineSide[1].disconnects, disconnects) << c.damage;
        EXPECT_EQ(g_NetOnlineSide[1].profile.accountId, account) << c.damage;
    }
    std::vector<uint8_t> bytes = Exchange(sender);
    std::fill(bytes.begin() + 24, bytes.begin() + 88, 'x');
    std::string problem;
    const uint64_t before = g_NetOnlineSide[1].profile.accountId;
    EXPECT_FALSE(NetMemberExchange_TakeProfile(1, bytes.data(), kNetPublicProfileBytes, &problem));
    // The shorter call gives one byte less than a whole profile. Neither call may replace the
    // account id.
    EXPECT_FALSE(NetMemberExchange_TakeProfile(1, bytes.data(), kNetPublicProfileBytes - 1, &problem));
    EXPECT_EQ(g_NetOnlineSide[1].profile.accountId, before);
}

// ---------------------------------------------------------------- snapshot

TEST_F(OnlineRecords, SnapshotRoundTripsTheThreeRecords) {
    // Three seeds make the records differ, so that a load which mixed them up would not give back
    // the same snapshot.
    g_NetOnlineLocal = PopulatedRecord(30);
    g_NetOnlineSide[0] = PopulatedRecord(31);
    g_NetOnlineSide[1] = PopulatedRecord(32);
    const std::vector<uint8_t> saved = Snapshot();
    ASSERT_EQ(saved.size(), kNetOnlineSnapshotBytes);
    // A copy, because the loop below changes the global itself.
    const NetOnlineData side1 = g_NetOnlineSide[1];
    // All three records are changed in the fields the snapshot carries: counts, matches, a history
    // and one of the extra words. Loading has to undo each of these.
    for (NetOnlineData* record : {&g_NetOnlineLocal, &g_NetOnlineSide[0], &g_NetOnlineSide[1]}) {
        NetOnlineData_CountMatch(*record, 3, false, 4, true, true);
        NetOnlineData_SetMatches(*record, 5);
        record->histories[2].Push(1);
        record->extra[kNetExtraRankPlaced] = 77;
        // This word is changed too, but the snapshot leaves it out, so 88 must still be there
        // after the load.
        record->extra[0] = 88;
    }
    ASSERT_EQ(NetOnlineData_LoadState(saved.data(), saved.size()), kNetOnlineSnapshotBytes);
    EXPECT_EQ(Snapshot(), saved);
    const NetOnlineData& back = g_NetOnlineSide[1];
    EXPECT_EQ(back.matches, side1.matches);
    EXPECT_EQ(back.stats.chara[3].matches[28], side1.stats.chara[3].matches[28]);
    EXPECT_EQ(back.histories[2].count, side1.histories[2].count);
    EXPECT_EQ(back.extra[kNetExtraRankPlaced], side1.extra[kNetExtraRankPlaced]);
    // Fields the snapshot does not hold stay as they are.
    EXPECT_EQ(back.extra[0], 88u);
}

TEST_F(OnlineRecords, SnapshotHoldingWhatNoSaveWritesChangesNothing) {
    g_NetOnlineSide[0] = PopulatedRecord(33);
    std::vector<uint8_t> saved = Snapshot();
    // The last history of side 1 claims 101 results.
    Be_WriteU32(saved.data() + saved.size() - 8, 101);
    // The live record has to differ from the one in the snapshot, or a wrongly accepted load would
    // leave no trace.
    g_NetOnlineSide[0] = PopulatedRecord(34);
    const std::vector<uint8_t> before = Snapshot();
    EXPECT_EQ(NetOnlineData_LoadState(saved.data(), saved.size()), 0u);
    EXPECT_EQ(NetOnlineData_LoadState(before.data(), before.size() - 1), 0u);
    EXPECT_EQ(Snapshot(), before);
}

// ---------------------------------------------------------------- rank

TEST_F(OnlineRecords, RankMovesAsTheTablesSay) {
    // Points run from -100 to 100, steps from 0 to 3 and levels from 0 to 9. A full gauge goes to
    // the next step at 0 points, and from step 3 to the next level at step 0. An empty one goes
    // down a step, and from step 0 down a level to step 3, but only with the level-down mark set.
    // Where there is nowhere to go the points stay at the limit.
    const struct {
        const char* name;
        int32_t level, step, points;
        bool levelDown;
        int32_t opponent;
        bool won;
        int32_t newLevel, newStep, newPoints, direction;
    } cases[] = {
        {"top rank stays", 9, 3, 90, false, 9, true, 9, 3, 100, 0},
        {"bottom rank stays", 0, 0, -95, true, 0, false, 0, 0, -100, 0},
        {"no level-down keeps the level", 3, 0, -95, false, 4, false, 3, 0, -100, 0},
        {"level-down falls a level", 3, 0, -95, true, 4, false, 2, 3, 0, -1},
        {"a full gauge climbs a level", 4, 3, 90, false, 4, true, 5, 0, 0, 1},
        {"a full gauge climbs a step", 2, 1, 50, false, 2, true, 2, 2, 0, 1},
        {"an empty gauge falls a step", 2, 1, -95, false, 2, false, 2, 0, 0, -1},
        {"level 7 losing to level 9", 7, 1, 0, false, 9, false, 7, 1, -6, 0},
        {"level 0 winning against level 9", 0, 0, 0, false, 9, true, 0, 1, 0, 1},
        {"level 3 beating level 0 gains nothing", 3, 2, 10, false, 0, true, 3, 2, 10, 0},
        {"own level 10 changes nothing", 10, 0, 40, false, 3, true, 10, 0, 40, 0},
    };
    for (const auto& c : cases) {
        NetOnlineData record;
        record.stats.rankLevel = c.level;
        record.stats.rankStep = c.step;
        record.stats.rankPoints = c.points;
        // The mark belongs to a side, not to the record, so it has to be set before Apply and at
        // the same index as the side passed in.
        g_NetRankLevelDown[1] = c.levelDown ? 1 : 0;
        NetRank_Apply(record, 1, c.level, c.opponent, c.won);
        const NetRankChange& change = g_NetRankChange[1];
        EXPECT_EQ(std::vector<int32_t>({record.stats.rankLevel, record.stats.rankStep, record.stats.rankPoints}),
                  std::vector<int32_t>({c.newLevel, c.newStep, c.newPoints}))
            << c.name;
        // The change record keeps both ends of the move. Its direction tells of steps and levels
        // only: in the case that goes from -95 to -100 the points move and the direction is 0.
        EXPECT_EQ(std::vector<int32_t>({change.oldLevel, change.newLevel, change.oldStep, change.newStep,
                                        change.oldPoints, change.newPoints, change.direction}),
                  std::vector<int32_t>({c.level, c.newLevel, c.step, c.newStep, c.points, c.newPoints, c.direction}))
            << c.name;
    }
    // The first argument is the opponent's level and the last the player's own: 7 losing to 9
    // costs 6 points. The 100 below fills an empty-handed gauge in one win, which is the climb
    // from level 0 in the table.
    EXPECT_EQ(NetRank_Delta(9, false, 7), -6);
    EXPECT_EQ(NetRank_Delta(9, true, 0), 100);
    EXPECT_EQ(NetRank_Delta(10, true, 1), 0);
    // Four steps to a level: 9 * 4 + 3 = 39. A step or level outside its range gives -1, not the
    // index of a neighbour.
    EXPECT_EQ(NetRank_GradeIndex(9, 3), 39);
    EXPECT_EQ(NetRank_GradeIndex(2, 4), -1);
    EXPECT_EQ(NetRank_GradeIndex(-1, 0), -1);
}

// ---------------------------------------------------------------- battle log and profile

TEST_F(OnlineRecords, BattleLogKeepsTotalsAndMaxima) {
    NetBattleLog log;
    uint32_t newest100 = 0;
    // One push more than a row holds. The first value, 600, drops out, and the total has to lose
    // it again: 600 * (2 + ... + 101) = 3090000, well beyond 16 bits.
    for (uint32_t i = 1; i <= 101; ++i) {
        log.Push(24, uint16_t(i * 600));
        if (i > 1) newest100 += uint16_t(i * 600);
    }
    EXPECT_EQ(log.rows[24].total, newest100);
    // The newest value is at index 0, so the oldest one left, from the second push, is at 99.
    EXPECT_EQ(log.rows[24].values[99], uint16_t(2 * 600));
    EXPECT_EQ(log.maxima[0], 0u);
    // Rows outside the log are passed over without touching a neighbour.
    log.Push(256, 5);
    log.Push(-1, 5);
    for (uint16_t value : {7, 65535, 3}) log.Push(25, value);
    EXPECT_EQ(NetBattleLog_RowMax(log, 25), 65535);
    uint32_t max = 0;
    EXPECT_TRUE(log.GetMax(25, &max));
    EXPECT_EQ(max, 65535u);
    // Only some rows have a kept maximum. Row 24 has none, so GetMax refuses it although the row
    // is full.
    EXPECT_FALSE(log.GetMax(24, &max));
    EXPECT_EQ(NetBattleLog_RowMax(log, 26), 0);
    // Index 100 is one past the row and changes nothing. Index 1 held 65535, and replacing it has
    // to take that out of the total before adding 10.
    log.rows[25].SetValue(100, 9);
    log.rows[25].SetValue(1, 10);
    EXPECT_EQ(log.rows[25].total, 7u + 10u + 3u);
}

TEST_F(OnlineRecords, BattleLogRebuildTakesThePassingEntries) {
    static const int32_t s_ids[] = {11, 12};
    NetRecordServices services;
    // Filters name a character by its index, while the log stores ids. With this table index 1
    // stands for id 12.
    services.characterId = [](int32_t index) { return index >= 0 && index < 2 ? s_ids[index] : -1; };
    NetRecord_SetServices(services);
    NetBattleLog source;
    // Oldest first: (year, month, day, character, result).
    const uint16_t entries[][5] = {{2026, 11, 30, 11, 0}, {2026, 12, 1, 12, 1}, {2026, 12, 15, 11, 2},
                                   {2026, 12, 15, 12, 0}, {2025, 12, 15, 11, 0}};
    for (const auto& e : entries) {
        // One column is one battle, spread over the rows: year, month, day, 12, 0 and the
        // character's id. The maximum row gets the day times 100, so that the view's maximum can
        // be worked out from its days.
        uint16_t column[kNetLogRows] = {e[0], e[1], e[2], 12, 0, e[3]};
        column[kNetLogRowResult] = e[4];
        column[kNetLogRowMaxA] = uint16_t(e[2] * 100);
        NetBattleLog_PushColumn(source, column);
    }
    // Despite its name this collects the days, from row 2, newest first. It stops at a zero year,
    // which marks an unused column.
    auto chara = [](const NetBattleLog& log) {
        std::vector<uint16_t> ids;
        for (int32_t j = 0; j < kNetLogEntries && log.rows[0].values[j] != 0; ++j) ids.push_back(log.rows[2].values[j]);
        return ids;
    };
    // The five filter values are codes. A count of 2 leaves just the newest battle and 3 leaves
    // none; a date of 1 keeps the clock's month and 2 its day. The last entry pushed has the same
    // month and day but the year before, so both date filters have to drop it. Result 1 keeps the
    // zeros, and result 2 keeps ones and twos alike.
    const struct {
        int32_t count, date, charaMode, index, result;
        std::vector<uint16_t> days;
    } cases[] = {
        {0, 0, 0, 0, 0, {15, 15, 15, 1, 30}},
        {2, 0, 0, 0, 0, {15}},
        {3, 0, 0, 0, 0, {}},
        {0, 1, 0, 0, 0, {15, 15, 1}},
        {0, 2, 0, 0, 0, {15, 15}},
        {0, 5, 0, 0, 0, {}},
        {0, 0, 1, 1, 0, {15, 1}},
        {0, 0, 0, 0, 1, {15, 15, 30}},
        {0, 0, 0, 0, 2, {15, 1}},
        {0, 0, 0, 0, 3, {}},
    };
    for (const auto& c : cases) {
        NetBattleLogFilter filter;
        filter.Set(c.count, c.date, c.charaMode, c.index, c.result);
        NetBattleLog view;
        view.Rebuild(filter, source);
        EXPECT_EQ(chara(view), c.days) << c.count << " " << c.date << " " << c.charaMode << " " << c.result;
        uint32_t total = 0;
        for (uint16_t day : c.days) total += day;
        // Totals and maxima belong to the view and are built from the entries that passed, not
        // copied from the source. Unfiltered, the days sum to 76 and the maximum is 30 * 100 =
        // 3000.
        EXPECT_EQ(view.rows[2].total, total);
        EXPECT_EQ(view.maxima[0], c.days.empty() ? 0u : *std::max_element(c.days.begin(), c.days.end()) * 100u);
    }
}

TEST_F(OnlineRecords, DisplaySlotsShowWhatTheirKindsSay) {
    // Static so that the callback, which captures nothing, sees the values the test puts in
    // between two evaluations.
    static uint32_t s_c[kNetSinglePlayEntries];
    NetRecordServices services;
    services.singlePlayTables = [](uint32_t a[], uint32_t b[], uint32_t c[]) {
        a[3] = 40;
        b[27] = 9;
        std::copy(s_c, s_c + kNetSinglePlayEntries, c);
    };
    NetRecord_SetServices(services);
    NetOnlineData record;
    record.selection.Set(4, 0, 0, 0, 0, 0, 0);
    record.stats.chara[4].points = 1234;
    record.stats.chara[4].matches[kNetSlotAll] = 20;
    record.stats.chara[4].wins[kNetSlotAll] = 12;
    // Puts one kind into slot 1, evaluates, and returns the slot's three values. On the way it
    // checks that kind and values were also copied to the statistics header, which is sent and
    // saved apart from the profile.
    auto eval = [&](uint8_t kind, bool own, int32_t mode = kNetRecentKeep, int32_t result = -1) {
        record.profile.slotKinds[1] = kind;
        NetProfile_EvalDisplaySlots(record, own, mode, result);
        EXPECT_EQ(record.stats.header.slotKinds[1], kind);
        EXPECT_TRUE(std::equal(record.profile.slotValues[1], record.profile.slotValues[1] + 3,
                               record.stats.header.slotValues[1]));
        const uint32_t* v = record.profile.slotValues[1];
        return std::vector<uint32_t>({v[0], v[1], v[2]});
    };
    using V = std::vector<uint32_t>;
    EXPECT_EQ(eval(kNetShowPoints, false), V({1234, 0, 0}));
    EXPECT_EQ(eval(kNetShowMatchesWins, false), V({20, 12, 0}));
    EXPECT_EQ(eval(kNetShowWins, false), V({12, 0, 0}));
    EXPECT_EQ(eval(kNetShowSingleA, true), V({40, 0, 0}));
    EXPECT_EQ(eval(kNetShowSingleB, true), V({0, 9, 0}));
    EXPECT_EQ(eval(kNetShowSingleC, true), V({0, 0, 0}));
    s_c[1] = 7;
    s_c[2] = 5;
    EXPECT_EQ(eval(kNetShowSingleC, true), V({5, 0, 0}));
    EXPECT_EQ(eval(kNetShowSingleC, false), V({5, 0, 0}));  // another's profile keeps its triple
    EXPECT_EQ(eval(200, true), V({0, 0, 0}));
    // The slot speaks of the chosen character. Without a chosen one there are no points to show,
    // though character 4 still has its 1234.
    record.selection.set = 0;
    EXPECT_EQ(eval(kNetShowPoints, false), V({0, 0, 0}));

    // Ten earlier results, then a win: only the newest ten codes stay.
    record.profile.slotValues[1][0] = 0xFFFFF;
    EXPECT_EQ(eval(kNetShowRecent, false, kNetRecentPush, 0), V({0xFFFFDu, 0, 0}));
    EXPECT_EQ(eval(kNetShowRecent, false, kNetRecentPush, -1), V({0xFFFF7u, 0, 0}));
    for (uint16_t result : {kNetLogLost, kNetLogWon}) {
        uint16_t column[kNetLogRows] = {2026};
        column[kNetLogRowResult] = result;
        NetBattleLog_PushColumn(record.log, column);
    }
    // Taken from the log instead, the newest battle is again lowest: the win as 1, the loss before
    // it as 2 moved up by two, together 9. Columns never filled add nothing.
    EXPECT_EQ(eval(kNetShowRecent, false, kNetRecentFromLog), V({1u | 2u << 2, 0, 0}));
}

TEST_F(OnlineRecords, SelectionsAndColoursAreMadeValid) {
    NetRecordServices services;
    services.stageExists = [](int32_t stage) { return stage >= 0 && stage < 3; };
    services.colourUnlocked = [](int32_t, int32_t colour) { return colour >= 42; };
    // The words tell which character and which custom colour were asked for. Custom colours are
    // counted from 42, so character 2 with colour 44 asks for number 2 and gets 22.
    services.customColour = [](int32_t character, int32_t custom, int32_t out[]) {
        std::fill(out, out + kNetCustomColourWords, character * 10 + custom);
        return true;
    };
    NetRecord_SetServices(services);

    NetMatchEntry reset;
    // An entry nobody has filled is valid as it is: -1 as the character means none chosen and is
    // not mended to 0.
    EXPECT_EQ(std::vector<int32_t>({reset.flagA, reset.flagB, reset.wordB, reset.character, reset.colour,
                                    reset.customWords[0], reset.customWords[5]}),
              std::vector<int32_t>({0, 1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(NetMatchEntry_Validate(reset));

    NetMatchEntry remote;
    remote.Set(1000, 44, 2, 0, 0, 0, 0);
    std::fill(std::begin(remote.customWords), std::end(remote.customWords), 9);
    // False means something had to be mended, not that the entry is unusable. Character, colour
    // and custom words are put back, while stage 2 exists and stays.
    EXPECT_FALSE(NetMatchEntry_Validate(remote));
    EXPECT_EQ(std::vector<int32_t>({remote.character, remote.colour, remote.customWords[0], remote.stage}),
              std::vector<int32_t>({0, 0, -1, 2}));
    remote.SetStage(7);
    // SetStage leaves the flag at 0. It turns to 1 only when validation has had to replace the
    // stage, here 7 by 0.
    EXPECT_EQ(remote.flagA, 0);
    EXPECT_FALSE(NetMatchEntry_Validate(remote));
    EXPECT_EQ(std::vector<int32_t>({remote.stage, remote.flagA}), std::vector<int32_t>({0, 1}));
    // A fresh entry has flag B at 1, and its stage is then not looked at: the same 7 passes that
    // was just mended after SetStage.
    NetMatchEntry unvalidated;
    unvalidated.stage = 7;
    EXPECT_TRUE(NetMatchEntry_Validate(unvalidated));

    NetOnlineData record;
    record.colours[2] = NetColourChoice_Build(2, 44);
    EXPECT_EQ(record.colours[2].values[0], 22);
    record.colours[3] = NetColourChoice_Build(3, 5);
    record.colours[4].kind = 9;  // never set: left alone
    record.colours[27] = NetColourChoice_Build(27, 5);  // no such character
    NetColourChoice_Validate(record);
    EXPECT_EQ(record.colours[2].kind, 44);
    EXPECT_EQ(record.colours[3].kind, 0);
    // The choice is mended, not withdrawn: the colour falls back to 0 and the slot still counts as
    // set.
    EXPECT_EQ(record.colours[3].set, 1);
    EXPECT_EQ(record.colours[4].kind, 9);
    EXPECT_EQ(record.colours[27].kind, 5);

    NetMemberSlotParam a = NetColourChoice_Build(1, 43), b = a;
    // Equals compares what was chosen and leaves the set mark out.
    b.set = 0;
    EXPECT_TRUE(a.Equals(b));
    NetMatchEntry_SetCustomWords(record.selection, 6, 45);
    EXPECT_EQ(record.selection.customWords[0], 63);
    // Colour 3 is not a custom one, so the words from the call before, 6 * 10 + 3 = 63, are left
    // standing.
    NetMatchEntry_SetCustomWords(record.selection, 6, 3);
    EXPECT_EQ(record.selection.customWords[0], 63);
}

// ---------------------------------------------------------------- statistics

TEST_F(OnlineRecords, MatchResultsCountInTheirCells) {
    NetOnlineData record;
    // A win of character 3 over character 5 lands in six cells: rows 3 and 27, each in columns 5,
    // 27 and 28. Row 28 stays empty until the call below passes true as the third argument.
    NetOnlineData_CountMatch(record, 3, false, 5, true, true);
    NetOnlineData_CountStreak(record, 3, false, 5, true, true);
    const NetCharStats* chara = record.stats.chara;
    EXPECT_EQ(std::vector<uint32_t>({chara[3].wins[5], chara[3].wins[27], chara[27].wins[5], chara[27].wins[27],
                                     chara[3].wins[28], chara[27].wins[28], chara[28].wins[28], chara[28].wins[5]}),
              std::vector<uint32_t>({1, 1, 1, 1, 1, 1, 0, 0}));
    NetOnlineData_CountMatch(record, 3, true, 5, true, false);
    NetOnlineData_CountStreak(record, 3, true, 5, true, false);
    EXPECT_EQ(chara[28].matches[28], 1u);
    EXPECT_EQ(chara[28].wins[28], 0u);
    // The loss ends the running streak, but the best one keeps its 1.
    EXPECT_EQ(chara[3].streak[27], 0u);
    EXPECT_EQ(chara[3].bestStreak[27], 1u);

    // Counters stop at their largest value. One more match must not wrap a full counter to 0. The
    // disconnects stop likewise, but at the largest signed value, and a negative number of matches
    // becomes 0.
    record.stats.chara[3].matches[7] = 0xFFFFFFFFu;
    NetOnlineData_CountMatch(record, 3, false, 7, false, false);
    EXPECT_EQ(record.stats.chara[3].matches[7], 0xFFFFFFFFu);
    NetOnlineData_CountMatch(record, 40, false, 7, false, true);  // no such slot: nothing
    record.disconnects = uint64_t(INT64_MAX);
    NetOnlineData_IncDisconnects(record);
    EXPECT_EQ(record.disconnects, uint64_t(INT64_MAX));
    NetOnlineData_SetMatches(record, -4);
    EXPECT_EQ(record.matches, 0u);
}

TEST_F(OnlineRecords, MonthCountersStartAgainInANewMonth) {
    NetOnlineData record;
    NetOnlineData_CountMonth(record, 2, false, 4, false, true);  // never stamped: nothing cleared
    // A cell no counted match touches. It shows later that a new month clears the whole table and
    // not just the row being counted.
    record.stats.chara[9].monthMatches[1] = 5;
    NetOnlineData_CountMonth(record, 2, false, 4, false, true);
    EXPECT_EQ(record.stats.chara[2].monthWins[4], 2u);
    NetOnlineData_StampMonth(record);
    EXPECT_EQ(std::vector<int32_t>({record.stats.stampYear, record.stats.stampMonth}), std::vector<int32_t>({2026, 12}));
    NetOnlineData_CountMonth(record, 2, false, 4, false, false);
    EXPECT_EQ(record.stats.chara[2].monthMatches[4], 3u);
    // The stamp now says November while the clock says December. The next count clears the month
    // tables first and then adds its own match, which leaves 1 match and no wins.
    record.stats.stampMonth = 11;
    NetOnlineData_CountMonth(record, 2, false, 4, false, false);
    EXPECT_EQ(record.stats.chara[2].monthMatches[4], 1u);
    EXPECT_EQ(record.stats.chara[2].monthWins[4], 0u);
    EXPECT_EQ(record.stats.chara[9].monthMatches[1], 0u);
}

TEST_F(OnlineRecords, BestAndMostPlayedCharacters) {
    NetOnlineData record;
    EXPECT_EQ(NetOnlineData_BestCharacter(record), -1);
    EXPECT_EQ(NetOnlineData_MostPlayed(record), -1);
    NetOnlineData_SetPoints(record, 5, 900);  // points but no matches
    NetOnlineData_SetPoints(record, 2, 300);
    NetOnlineData_SetPoints(record, 8, 300);
    record.stats.chara[2].matches[27] = 4;
    record.stats.chara[8].matches[27] = 6;
    // Character 5 has the most points but no matches in column 27, so it is passed over. Of the
    // two tied at 300 the lower index is taken.
    EXPECT_EQ(NetOnlineData_BestCharacter(record), 2);
    EXPECT_EQ(NetOnlineData_BestPoints(record), 300);
    EXPECT_EQ(NetOnlineData_MostPlayed(record), 8);
    NetOnlineData_SetPoints(record, 28, 1000);
    record.stats.chara[28].matches[27] = 7;
    // Setting the points of slot 28 also leaves slot 27 at 1000.
    EXPECT_EQ(record.stats.chara[27].points, 1000);
    EXPECT_EQ(NetOnlineData_BestCharacter(record), 28);
    EXPECT_EQ(NetOnlineData_MostPlayed(record), 28);
    NetOnlineData_CountCasual(record, 8);
    NetOnlineData_CountRoom(record, 8, true);
    NetOnlineData_CountRoomStreak(record, 8, true);
    NetOnlineData_CountRoomStreak(record, 27, false);
    // Six matches, one casual game and one room match make 8. Slot 27 gets 2, since the casual
    // game and the room match are counted there as well as under the character.
    EXPECT_EQ(NetOnlineData_TotalPlays(record, 8), 8u);
    EXPECT_EQ(NetOnlineData_TotalPlays(record, 27), 2u);
    EXPECT_EQ(NetOnlineData_TotalPlays(record, -1), 0u);
    // The lost streak was given for slot 27 alone, so character 8 keeps its own.
    EXPECT_EQ(record.stats.room[8].streak, 1u);
    EXPECT_EQ(record.stats.room[27].streak, 0u);
}

TEST_F(OnlineRecords, HistoriesKeepTheNewestHundredResults) {
    NetNameEntry entry;
    entry.Push(1);
    // These hundred push the first win out. A win at every fourth place makes 25, so a count that
    // forgot to subtract the dropped one would show 26.
    for (int32_t i = 0; i < 100; ++i) entry.Push(i % 4 == 0 ? 1 : 0);
    EXPECT_EQ(entry.count, 100u);
    EXPECT_EQ(entry.wins, 25u);
    EXPECT_TRUE(entry.IsConsistent());
    // The last result pushed, at i = 99, was a loss, and the lowest bit of the first byte is 0.
    EXPECT_EQ(entry.bits[0] & 1, 0);
}

}  // namespace
