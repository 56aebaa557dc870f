/*
 * Checks how a member's profile is packed into room messages and unpacked again. Most tests make a
 * round trip: fill a NetRoomMemberInfo, turn it into a message, store that into a fresh one and
 * compare, so a field lost or swapped on either side shows. The single profiles also pass through
 * their byte form, while the summary is stored straight from the built message.
 */
#include "net/rooms/room_profile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The cases sit on both sides of the limit: up to a second counter of 100 the first must reach 20,
// and at 1000 it must reach 200, a fifth.
TEST(RoomProfile, RatioFlagOfTheTwoCounters) {
    const struct {
        uint64_t first, second;
        uint16_t flag;
    } cases[] = {{0, 0, 0}, {0, 5000, 0}, {20, 99, 1}, {19, 99, 0}, {20, 100, 1}, {19, 100, 0}, {200, 1000, 1},
                 {199, 1000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(NetRoomProfile_RatioFlag(c.first, c.second), c.flag) << c.first << ", " << c.second;
}

TEST(RoomProfile, PartsBlockReadBackGivesTheSameBytes) {
    std::vector<uint8_t> block(36);
    // The cast wraps after sixteen bytes, so the block runs F0 to FF and then 00 to 13. The high
    // bytes also make the first words negative.
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(0xF0 + i);
    NetRoomMemberInfo info;
    NetRoomProfile_StoreParts(block.data(), block.size(), &info);
    EXPECT_EQ(NetRoomProfile_ReadParts(info), block);
    EXPECT_EQ(info.partsBlock[0], int32_t(0xF0F1F2F3));
}

TEST(RoomProfile, ProfilesTravelWholeAndANameWithoutItsZeroIsCut) {
    NetRoomMemberInfo sent;
    sent.totalBattles = 999, sent.setWins = 4, sent.winStreak = 12, sent.levelByte = 7, sent.kindWord = kOwnKindWord;
    sent.ratioFlag = 1, sent.accountId = 0x0102030405060708ull, sent.cardWords[3] = 0xABCD, sent.partBytes[2] = 9;
    sent.partsBlock[8] = -5, sent.tableValue = 77, sent.profileByte = 3, sent.lastWord = 0x1234;
    std::snprintf(sent.name, sizeof sent.name, "%s", "Mika");
    for (uint16_t kind : {11, 12}) {
        RoomMessage message = kind == 11 ? NetRoomProfile_OwnMessage(sent, 1, 2) : NetRoomProfile_SlotMessage(sent, 1);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(RoomMessage_Build(message, &bytes)) << kind;
        RoomMessage read;
        ASSERT_TRUE(RoomMessage_Read(bytes.data(), bytes.size(), &read)) << kind;
        NetRoomMemberInfo got;
        NetRoomProfile_Store(read, true, &got);
        EXPECT_EQ(got.state, kProfileFilled);
        EXPECT_STREQ(got.name, "Mika");
        EXPECT_EQ(got.accountId, sent.accountId);
        EXPECT_EQ(got.cardWords[3], 0xABCD);
        EXPECT_EQ(got.partBytes[2], 9);
        EXPECT_EQ(got.partsBlock[8], -5);
        EXPECT_EQ(got.lastWord, 0x1234);
        // Kind 11 carries no tallies, so these stay at the zero of a fresh info.
        EXPECT_EQ(got.winStreak, kind == 12 ? 12u : 0u) << "the tallies are the host's";
        EXPECT_EQ(got.totalBattles, kind == 12 ? 999u : 0u);

        // Sixty-four bytes of name and no zero.
        std::memset(read.bytes[1].data(), 'x', read.bytes[1].size());
        // The name block is now full, so storing has to add the zero itself, behind all 64
        // characters.
        NetRoomProfile_Store(read, true, &got);
        EXPECT_EQ(std::strlen(got.name), 64u);
        NetRoomMemberInfo unnamed;
        NetRoomProfile_Store(read, false, &unnamed);
        EXPECT_EQ(unnamed.name[0], 0) << "the own slot's name is not taken over";
    }
}

TEST(RoomProfile, TheSummaryCarriesEverySlotsTalliesAndValues) {
    NetRoomMemberInfo sent[2];
    sent[1].totalWins = 998, sent[1].setLosses = 3, sent[1].valueB = 0xDEADBEEF, sent[1].kindWord = kOwnKindWord;
    // 70000 does not fit in 16 bits, so a streak cut to a short word would show.
    sent[1].ratioFlag = 1, sent[1].accountId = 0x99, sent[1].cardWords[0] = 0x4321, sent[1].winStreak = 70000;
    sent[1].lastWord = 0xFFFF;
    const RoomMessage message = NetRoomProfile_SummaryMessage(sent, 2);
    ASSERT_EQ(message.bytes[0].size(), 2u * 53);
    NetRoomMemberInfo got[2];
    NetRoomProfile_StoreSummary(message, got, 2);
    EXPECT_EQ(got[1].totalWins, 998u);
    EXPECT_EQ(got[1].setLosses, 3u);
    EXPECT_EQ(got[1].valueB, 0xDEADBEEFu);
    EXPECT_EQ(got[1].kindWord, kOwnKindWord);
    EXPECT_EQ(got[1].accountId, 0x99u);
    EXPECT_EQ(got[1].cardWords[0], 0x4321);
    EXPECT_EQ(got[1].winStreak, 70000u);
    EXPECT_EQ(got[1].lastWord, 0xFFFF);
    NetRoomMemberInfo untouched[3];
    // The block holds 2 * 53 = 106 bytes where three members need 159, so nothing is stored, not
    // even the slots it does cover.
    NetRoomProfile_StoreSummary(message, untouched, 3);
    EXPECT_EQ(untouched[1].totalWins, 0u) << "a summary of another member count is not stored";
}

}  // namespace
