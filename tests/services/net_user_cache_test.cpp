// Account and member records, and the cache of users met online.
#include "services/net_user_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Tests set this number and read it back unchanged as an entry's utcTick, so the expected stamps
// are exact.
uint32_t g_now = 1000;
uint32_t TestClock() { return g_now; }

class UserCache : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 1000;
        RtcTick_SetServerClock(TestClock);
        cache_.Clear();
    }
    // The server clock hook is global; without this, later tests in the same program would keep
    // reading g_now.
    void TearDown() override { RtcTick_SetServerClock(nullptr); }
    void Enter(uint64_t id, const char* name) {
        char onlineId[kOnlineIdBytes];
        NpMemberRecord_SetOnlineId(onlineId, name);
        cache_.Enter(id, onlineId, 60);
    }
    // Find and Entry are used with the cache's lock held. The pointer is read after the guard is
    // gone, which works because the tests change the cache from this one thread.
    const NetUserCacheEntry* Found(uint64_t id) {
        std::lock_guard<std::mutex> guard(cache_.Lock());
        int index = 0;
        return cache_.Find(id, &index) ? &cache_.Entry(index) : nullptr;
    }
    NetUserCache cache_;
};

TEST_F(UserCache, TheHundredTwentyNinthUserEvictsTheOneSeenLeastRecently) {
    // Enters ids 999 down to 872 at seconds 1001 to 1128, a distinct time for each. Touching 999
    // at 1129 leaves 998, seen at 1002, as the oldest, so evicting by lowest id (872) or by first
    // entered (999) would fail the test.
    for (uint64_t id = 1; id <= 128; ++id) {
        ++g_now;
        Enter(1000 - id, "someone");
    }
    // The first user entered is seen again, so the second is now the oldest.
    ++g_now;
    cache_.TouchLastSeen(999);
    ++g_now;
    Enter(5000, "newcomer");
    EXPECT_EQ(Found(998), nullptr);
    ASSERT_NE(Found(999), nullptr);
    ASSERT_NE(Found(5000), nullptr);
    EXPECT_STREQ(Found(5000)->onlineId, "newcomer");
    EXPECT_EQ(Found(5000)->state, NetUserState::Entered);
    for (uint64_t id = 3; id <= 128; ++id) EXPECT_NE(Found(1000 - id), nullptr) << id;
}

TEST_F(UserCache, EnteringAgainOverwritesTheOneEntry) {
    Enter(42, "first");
    g_now = 2000;
    Enter(42, "second");
    const NetUserCacheEntry* entry = Found(42);
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->onlineId, "second");
    EXPECT_EQ(entry->enteredAt.utcTick, 2000);
    EXPECT_EQ(entry->lastSeen.utcTick, 2000);
    // The lifetime goes in as 60 seconds and is kept in microseconds.
    EXPECT_EQ(entry->lifetimeUs, 60 * 1000000LL);
    // Taken after Found has returned: Found locks the same mutex, and std::mutex is not recursive.
    // Insert then answers false because 42 already has its entry.
    std::lock_guard<std::mutex> guard(cache_.Lock());
    EXPECT_FALSE(cache_.Insert(42));
}

TEST_F(UserCache, TouchingANewUserOnlyInsertsItAndStaleMarksNeedAUser) {
    cache_.TouchLastSeen(7);
    ASSERT_NE(Found(7), nullptr);
    EXPECT_EQ(Found(7)->state, NetUserState::Inserted);
    EXPECT_EQ(Found(7)->lastSeen.utcTick, 1000);
    cache_.MarkStale(7);
    EXPECT_EQ(Found(7)->state, NetUserState::Stale);
    // Id 0 marks the free entries; nothing may change them through it.
    cache_.MarkStale(0);
    Enter(0, "nobody");
    cache_.TouchLastSeen(0);
    // Looking up id 0 lands on a free entry, so a write made through id 0 would show here as a
    // state or a name.
    const NetUserCacheEntry* free = Found(0);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->state, NetUserState::Free);
    EXPECT_EQ(free->onlineId[0], 0);
}

TEST(AccountRecords, PlatformNamesAndCodes) {
    struct Case {
        const char* name;
        int32_t code;
    };
    // Names match with their case: "steam" gives 0, as the empty name does.
    for (const Case& c : {Case{"PS4", 3}, Case{"STEAM", 4}, Case{"steam", 0}, Case{"", 0}})
        EXPECT_EQ(NetPlatform_FromName(c.name), c.code) << c.name;
    struct Kind {
        int32_t kind;
        const char* name;
    };
    // These kinds are numbered differently from the codes above: STEAM is code 4 there but kind 5
    // here, where 4 is PS5. The two functions are not inverses.
    for (const Kind& k : {Kind{0, "NONE"}, Kind{2, "NONE"}, Kind{3, "PS4"}, Kind{4, "PS5"}, Kind{5, "STEAM"},
                          Kind{6, "INVALID"}, Kind{-1, "INVALID"}})
        EXPECT_STREQ(NetPlatform_Name(k.kind), k.name) << k.kind;
}

TEST(AccountRecords, TextWireFormAndComparison) {
    const NpAccountIdRecord record = NpAccountIdRecord_FromId(0x0102030405060708ull, 4);
    uint8_t wire[12];
    NpAccountIdRecord_Serialize(record, wire);
    // The id goes out most significant byte first, then the platform as four bytes in the same
    // order.
    const uint8_t expected[12] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 4};
    EXPECT_EQ(std::memcmp(wire, expected, 12), 0);

    const NpAccountIdRecord largest = NpAccountIdRecord_FromId(~0ull, 0);
    const NpAccountIdRecord same = NpAccountIdRecord_FromId(0x0102030405060708ull, 0);
    // Equal ids compare as 1, not 0, and the platform plays no part: 4 against 0 is still the same
    // account.
    EXPECT_EQ(NpAccountIdRecord_Compare(record, same), 1);
    EXPECT_EQ(NpAccountIdRecord_Compare(record, largest), kAccountIdsDiffer);
}

TEST(AccountRecords, OnlineIdsKeepFortyCharacters) {
    char field[kOnlineIdBytes];
    // Filled with 'x' so that bytes left unwritten behind the name are noticed.
    std::memset(field, 'x', sizeof field);
    const std::string longName(41, 'a');
    NpMemberRecord_SetOnlineId(field, longName.c_str());
    EXPECT_EQ(std::string(field), std::string(40, 'a'));
    for (size_t i = 40; i < kOnlineIdBytes; ++i) EXPECT_EQ(field[i], 0) << i;
}

}  // namespace
