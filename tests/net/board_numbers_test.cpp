// The post-match menu's board numbers and the details blocks of the five
// uploads of a match result, byte for byte.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/postmatch/score_uploads.h"

namespace {

// The expected values fit 30 boards to a rule: rule 9 ranks on 210 + 9 * 30 = 480. A character's
// board follows its rule's rank board, so rule 1 with character 5 gives 240 + 1 + 5 = 246. Rules
// outside 0 to 9 give -1.
TEST(BoardNumbers, RankAndCharacterBoardsOfEachRule) {
    EXPECT_EQ(NetScore_RankBoard(0), 210);
    EXPECT_EQ(NetScore_RankBoard(9), 480);
    EXPECT_EQ(NetScore_RankBoard(10), -1);
    EXPECT_EQ(NetScore_RankBoard(-1), -1);
    EXPECT_EQ(NetScore_CharaBoard(1, 5), 246);
    EXPECT_EQ(NetScore_CharaBoard(0, 0), 211);
    EXPECT_EQ(NetScore_CharaBoard(10, 0), -1);
}

// Nearly every byte of the wide fields differs from the others, so a swapped byte order or two
// exchanged fields show up in the golden blocks.
NetMatchResult Sample() {
    NetMatchResult r;
    r.valid = 1;
    r.board0 = 0x0A;
    r.score0 = 100;
    r.value1 = 0x01020304;
    r.value2 = 0x05060708;
    r.value4 = 0x090A0B0C;
    r.kindWord = 0x1122;
    r.word108 = 0x33445566;
    // Only two characters are copied, without a terminator; Text() expects the rest of the field
    // to be zero.
    std::memcpy(r.text.data(), "Ab", 2);
    r.word160 = 0x7788;
    r.word162 = 0x99AA;
    r.word164 = 0xBBCCDDEE;
    const int32_t colours[kNetCustomColourWords] = {1, 2, 3, 4, 5, 6};
    r.param0.Set(7, colours);
    r.param1.Set(8, colours);
    r.param2.Set(9, colours);
    return r;
}

std::vector<uint8_t> Text() {
    std::vector<uint8_t> text(kNetResultTextBytes, 0);
    text[0] = 'A';
    text[1] = 'b';
    return text;
}

// Seven big-endian 16-bit words: the kind, then the six colours narrowed from 32 bits.
std::vector<uint8_t> Param(uint8_t kind) { return {0, kind, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6}; }

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(BoardNumbers, TheFiveDetailsBlocksAreTheGoldenBytes) {
    const NetMatchResult r = Sample();
    const std::vector<uint8_t> lead = {0, 0, 0, 4, 0x11, 0x22};
    const std::vector<uint8_t> words = {0x77, 0x88, 0x99, 0xAA};
    const std::vector<uint8_t> w108 = {0x33, 0x44, 0x55, 0x66};
    const std::vector<uint8_t> w164 = {0xBB, 0xCC, 0xDD, 0xEE};
    // Uploads 2 to 4 add word164 and share param2, and upload 3 has no value of its own after the
    // lead.
    const std::vector<uint8_t> golden[kNetMatchUploads] = {
        Join({lead, {0, 0, 0, 0x0A}, words, w108, Text(), Param(7)}),
        Join({lead, {1, 2, 3, 4}, words, w108, Text(), Param(8)}),
        Join({lead, {5, 6, 7, 8}, words, w108, Text(), w164, Param(9)}),
        Join({lead, words, w108, Text(), w164, Param(9)}),
        Join({lead, {9, 10, 11, 12}, words, w108, Text(), w164, Param(9)}),
    };
    // Only the first number, 0x0A, comes from the sample, as its board0.
    const int32_t boards[kNetMatchUploads] = {0x0A, 27, 30, 150, 180};
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload) {
        EXPECT_EQ(NetMatchResult_Details(r, upload), golden[upload]) << upload;
        EXPECT_LE(golden[upload].size(), 189u) << "fits the score's information";
        EXPECT_EQ(NetMatchResult_Board(r, upload), boards[upload]);
    }
}

}  // namespace
