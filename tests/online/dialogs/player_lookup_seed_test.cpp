// The look-up fuzz target's entry in the ordinary run: a record the game
// writes, whole, cut short and with bytes flipped, under filters of every
// choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/net_online_data.h"
#include "net/net_record_codec.h"

// Hands a series of byte strings straight to the fuzz entry point, so an ordinary test run reaches
// the same code without a fuzzing engine. WrittenRecord serialises one filled record; the test
// derives its variants from that image, puts a choice byte and a character byte in front of each,
// and expects 0 back from every call.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> WrittenRecord() {
    NetOnlineData record;
    std::snprintf(record.stats.header.name, sizeof record.stats.header.name, "%s", "Sable");
    for (int32_t i = 0; i < 6; ++i) {
        NetOnlineData_CountMatch(record, i % 3, i == 5, 2, false, i % 2 == 0);
        uint16_t column[kNetLogRows] = {};
        column[kNetLogRowDate] = 2026;
        column[kNetLogRowDate + 1] = 12;
        column[kNetLogRowDate + 2] = 20;
        column[kNetLogRowChara] = uint16_t(i % 3);
        column[kNetLogRowResult] = uint16_t(i % 3);
        NetBattleLog_PushColumn(record.log, column);
    }
    std::vector<uint8_t> image(kNetSaveImageBytes);
    NetOnlineData_SaveWrite(record, image.data());
    return image;
}

TEST(PlayerLookupFuzz, AWrittenRecordWholeCutAndFlippedUnderEveryFilter) {
    const std::vector<uint8_t> image = WrittenRecord();
    // The empty vector leaves the target with nothing but the two leading bytes.
    std::vector<std::vector<uint8_t>> records = {image, {image.begin(), image.begin() + 4096}, {}};
    for (size_t at : {size_t(8), size_t(200), size_t(5000), image.size() - 1}) {
        records.push_back(image);
        // XOR with 0xFF changes all eight bits, so the byte is sure to differ, and each flip
        // starts from a fresh copy of the image.
        records.back()[at] ^= 0xFF;
    }
    for (const std::vector<uint8_t>& record : records) {
        // Seven records, 54 choices and four characters make 1,512 calls.
        for (int pick = 0; pick < 54; ++pick) {
            for (uint8_t chara : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(200)}) {
                std::vector<uint8_t> input = {uint8_t(pick), chara};
                input.insert(input.end(), record.begin(), record.end());
                EXPECT_EQ(LLVMFuzzerTestOneInput(input.data(), input.size()), 0);
            }
        }
    }
}

}  // namespace
