/*
 * Checks how two sides' picks and one shared pick are reset, packed into a nine-byte record and
 * updated by single entries. The record holds three bytes for each side and then three shared
 * ones, and the tests use it to compare the whole state after each change.
 */
#include "net/rooms/chara_sync.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CharaSync, AResetLeavesOnlySideOnesFirstValue) {
    NetCharaSync sync;
    sync.side[0] = {1, 2, 3};
    sync.shared = {1, 4, 5};
    sync.Reset();
    EXPECT_EQ(NetCharaSync_WriteAll(sync), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(sync.side[1].value1, 1);
}

TEST(CharaSync, TheWholeRecordCarriesTheSharedValuesTheOtherWayRound) {
    NetCharaSync sync;
    sync.side[0] = {1, 10, 11};
    sync.side[1] = {0, 20, 21};
    sync.shared = {1, 30, 31};
    const std::vector<uint8_t> wire = NetCharaSync_WriteAll(sync);
    EXPECT_EQ(wire, (std::vector<uint8_t>{1, 10, 11, 0, 20, 21, 1, 31, 30}));
    NetCharaSync back;
    ASSERT_TRUE(NetCharaSync_ReadAll(wire.data(), wire.size(), &back));
    // Reading has to swap the shared values back: if it kept 31, 30 as they came, writing again
    // would give 30, 31 and differ from the wire.
    EXPECT_EQ(NetCharaSync_WriteAll(back), wire);
    EXPECT_FALSE(NetCharaSync_ReadAll(wire.data(), wire.size() - 1, &back));
}

// A side entry takes five bytes and a shared one four, so the length is judged by the kind in the
// first byte. The shared entry made from 3 and 4 ends up as 4, 3 in the record.
TEST(CharaSync, EntriesOfBothFormsAreStoredAndBrokenOnesChangeNothing) {
    const struct {
        std::vector<uint8_t> entry;
        bool read, decided;
        std::vector<uint8_t> record;
    } cases[] = {
        {NetCharaSync_SideEntry(0, 5, 6, true), true, true, {1, 5, 6, 0, 1, 0, 0, 0, 0}},
        {NetCharaSync_SideEntry(1, 7, 8, false), true, false, {0, 0, 0, 0, 7, 8, 0, 0, 0}},
        {NetCharaSync_SharedEntry(3, 4, true), true, true, {0, 0, 0, 0, 1, 0, 1, 4, 3}},
        {{0, 2, 1, 1, 1}, false, false, {0, 0, 0, 0, 1, 0, 0, 0, 0}},  // a third side
        {{0, 1, 1, 1}, false, false, {0, 0, 0, 0, 1, 0, 0, 0, 0}},     // short
        {{1, 1, 1, 1, 1}, false, false, {0, 0, 0, 0, 1, 0, 0, 0, 0}},  // overlong
        {{2, 1, 1, 1}, false, false, {0, 0, 0, 0, 1, 0, 0, 0, 0}},     // another kind
        {{}, false, false, {0, 0, 0, 0, 1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        NetCharaSync sync;
        // Each case starts from the reset record, so a rejected entry must leave exactly its
        // single 1 behind.
        sync.Reset();
        bool decided = false;
        EXPECT_EQ(NetCharaSync_ReadEntry(c.entry.data(), c.entry.size(), &sync, &decided), c.read);
        EXPECT_EQ(decided, c.decided);
        EXPECT_EQ(NetCharaSync_WriteAll(sync), c.record);
    }
}

}  // namespace
