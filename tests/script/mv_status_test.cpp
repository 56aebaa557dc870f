/*
 * Checks how a hit word is decoded into an MvHitStatus and how both status types are stored as
 * bytes. Decoding takes the word and a timer and fills type, position and marks. Save and Load
 * work on blocks of fixed size, 40 bytes for MvStatus and 14 for MvHitStatus, with the high byte
 * first, and return 0 without touching anything when the given size is smaller.
 */
#include <gtest/gtest.h>

#include <vector>

#include "script/mv_status.h"

namespace {

using BtlMvFunc::MvHitStatus;
using BtlMvFunc::MvStatus;

TEST(MvStatusTest, TheHitStatusReadsTypePositionAndMarksFromTheHitWord) {
    struct Case {
        uint32_t word;
        uint16_t timer;
        MvHitStatus expected;  // Type, PosState, isDown, Count, isFirstUpdate, isCatchFlag, isMoveable
    };
    // Bits act in combination: 0x4 with 0x400 gives type 0x15, yet 0x400 alone gives 0. Likewise
    // 0x10 gives position 5 and adding 0x20 makes it 2. The timer is passed through as Count.
    const Case cases[] = {
        {0x0, 7, {0, 0, 0, 7, 0, 0, 0}},
        {0x4 | 0x400, 0, {0x15, 0, 0, 0, 0, 0, 0}},
        {0x400, 0, {0, 0, 0, 0, 0, 0, 0}},
        {0x2 | 0x80, 3, {0xA, 0, 0, 3, 0, 0, 0}},
        {0x2 | 0x1 | 0x4, 0, {0x6, 0, 0, 0, 0, 0, 0}},
        {0x8 | 0x10000 | 0x20000, 0, {0x61, 0, 0, 0, 0, 0, 0}},
        {0x10, 0, {0, 5, 0, 0, 0, 0, 0}},
        {0x10 | 0x20, 0, {0, 2, 0, 0, 0, 0, 0}},
        {0x100 | 0x1000 | 0x2000, 0, {0, 0, 1, 0, 1, 0, 1}},
        {0x8000, 0, {0, 0, 0, 0, 0, 1, 0}},
        {0x4000 | 0x8000, 0, {0, 0, 0, 0, 0, 3, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(BtlMvFunc::MvHitStatus_FromWord(c.word, c.timer), c.expected) << c.word;
}

TEST(MvStatusTest, StatusesRoundTripThroughTheirBigEndianSnapshots) {
    MvStatus status;
    status.CharaNo = 3;
    status.CallCount = 2;
    status.FrameCallCount = 1;
    status.MvCount = 0x01020304;
    status.MvCountFrame = -5;
    status.isUpdate = 1;
    status.DataPattern = 40;
    status.DataFrame = 6;
    status.DataDelayVal = 10000;
    status.flags = 0xC;
    status.FrameID = -2;
    status.Param3 = 255;
    std::vector<uint8_t> bytes(BtlMvFunc::kMvStatusSnapshotSize);
    ASSERT_EQ(MvStatus_Save(status, bytes.data(), bytes.size()), 40u);
    // Bytes 6 to 13 hold MvCount and then MvCountFrame, four bytes each; -5 is stored as FF FF FF
    // FB.
    const std::vector<uint8_t> counters(bytes.begin() + 6, bytes.begin() + 14);
    EXPECT_EQ(counters, (std::vector<uint8_t>{1, 2, 3, 4, 0xFF, 0xFF, 0xFF, 0xFB}));
    // Param3 closes the block in two bytes, so 255 is 00 FF.
    EXPECT_EQ(bytes[38], 0);
    EXPECT_EQ(bytes[39], 255);
    MvStatus loaded;
    ASSERT_EQ(MvStatus_Load(loaded, bytes.data(), bytes.size()), 40u);
    EXPECT_EQ(loaded, status);

    const MvHitStatus hit{0x15, 2, 1, 300, 1, 3, 1};
    std::vector<uint8_t> hitBytes(BtlMvFunc::kMvHitStatusSnapshotSize);
    ASSERT_EQ(MvHitStatus_Save(hit, hitBytes.data(), hitBytes.size()), 14u);
    // Seven members of two bytes make 14. Count is the fourth, at byte 6, and 300 is 0x012C.
    EXPECT_EQ(hitBytes[6], 0x01);
    EXPECT_EQ(hitBytes[7], 0x2C);
    MvHitStatus hitLoaded;
    ASSERT_EQ(MvHitStatus_Load(hitLoaded, hitBytes.data(), hitBytes.size()), 14u);
    EXPECT_EQ(hitLoaded, hit);
}

TEST(MvStatusTest, ShortBuffersWriteAndReadNothing) {
    MvStatus status;
    status.CharaNo = 9;
    // One byte less than the 40 needed. The 0xAA filling reveals a partial write, and a partial
    // read would replace the CharaNo of 9.
    std::vector<uint8_t> bytes(39, 0xAA);
    EXPECT_EQ(MvStatus_Save(status, bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(bytes, std::vector<uint8_t>(39, 0xAA));
    EXPECT_EQ(MvStatus_Load(status, bytes.data(), bytes.size()), 0u);
    EXPECT_EQ(status.CharaNo, 9);

    MvHitStatus hit{1, 2, 3, 4, 5, 6, 7};
    // The buffer itself is longer, so it is the size passed in, one short of 14, that decides.
    EXPECT_EQ(MvHitStatus_Save(hit, bytes.data(), 13), 0u);
    EXPECT_EQ(MvHitStatus_Load(hit, bytes.data(), 13), 0u);
    EXPECT_EQ(hit, (MvHitStatus{1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
