// The board result lists: ids asked for and the 33rd ignored, rows filled
// with their names cut to 63 bytes, a new kind emptying the lists but not
// the own rows or the board record, the wide row's fixed header, and the
// board record built empty.
#include "online/dialogs/board_results.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The result object is shared by the whole program, so it is emptied before and after each test. r
// refers to that object itself and therefore sees whatever the free functions change.
class BoardResults : public ::testing::Test {
protected:
    void SetUp() override { NetBoardResult_Reset(); }
    void TearDown() override { NetBoardResult_Reset(); }
    NetBoardResult& r = NetBoardResult_Get();
};

TEST_F(BoardResults, IdsAreAskedForUpToThirtyTwoAKind) {
    // AppendId takes no kind; the id goes to the list of the kind set last.
    NetBoardResult_SetKind(3);
    for (int32_t id = 1; id <= 33; ++id) NetBoardResult_AppendId(id);
    EXPECT_EQ(r.counts[3], 32) << "the 33rd id is ignored";
    // The last slot still holds id 32, so the 33rd neither grew the list nor overwrote its end.
    EXPECT_EQ(r.rows[3][31].header.id, 32);
    EXPECT_EQ(r.rows[3][31].header.status, kNetBoardRowRequested);
    // The wide kind keeps its rows in an array of its own but is counted in the same counts table.
    NetBoardResult_SetKind(kNetBoardWideKind);
    NetBoardResult_AppendId(7);
    EXPECT_EQ(r.counts[kNetBoardWideKind], 1);
    EXPECT_EQ(r.wideRows[0].header.id, 7);
    NetBoardResult_SetKind(9);
    NetBoardResult_AppendId(1);
    for (int32_t count : r.counts) EXPECT_EQ(count, 0) << "a kind past 6 takes nothing";
}

TEST_F(BoardResults, AFilledRowKeepsSixtyThreeBytesOfItsName) {
    NetBoardRowHeader header;
    header.Set(5, 0x1122334455667788ull, 1, 2, 3, 12, 4, std::string(80, 'n').c_str());
    EXPECT_EQ(std::string(header.name), std::string(63, 'n'));
    // 21 three-byte letters and one more: the cut keeps the whole 21.
    std::string letters;
    // Each letter takes three bytes in UTF-8, so 22 of them make 66 bytes and the limit of 63
    // falls exactly between two letters.
    for (int32_t n = 0; n < 22; ++n) letters += "\xE3\x81\x82";
    NetBoardRowHeader kana;
    kana.Set(1, 0, 0, 0, 0, 0, 0, letters.c_str());
    EXPECT_EQ(std::string(kana.name), letters.substr(0, 63));
    // The extra byte in front moves the limit into a letter: 1 + 20 * 3 = 61 bytes fit, and the
    // 21st letter would end at 64, so it is dropped whole.
    letters = "x" + letters;
    kana.Set(1, 0, 0, 0, 0, 0, 0, letters.c_str());
    EXPECT_EQ(std::string(kana.name), letters.substr(0, 61)) << "no half letter at the end";
    EXPECT_EQ(header.status, kNetBoardRowFilled);
    EXPECT_EQ(header.rank, 12);
    NetBoardRow row;
    row.header = header;
    row.values[0] = 900;
    // Append is given its kind as an argument and stops at the same 32 rows as AppendId.
    for (int32_t n = 0; n < 33; ++n) NetBoardResult_Append(0, row);
    EXPECT_EQ(r.counts[0], 32);
    EXPECT_EQ(r.rows[0][0].values[0], 900);
    EXPECT_EQ(r.rows[0][0].header.accountId, 0x1122334455667788ull);
    NetBoardWideRow wide;
    // The wide row is handed a fully filled header, but only its id and account id are kept. The
    // rank becomes -1, and the name is left out.
    wide.header = header;
    wide.values[5] = 77;
    NetBoardResult_AppendWide(wide);
    const NetBoardRowHeader& w = r.wideRows[0].header;
    EXPECT_EQ(w.id, 5);
    EXPECT_EQ(w.accountId, 0x1122334455667788ull);
    EXPECT_EQ(w.rank, -1);
    EXPECT_EQ(w.word1 + w.word2 + w.word3 + w.word4, 0);
    EXPECT_EQ(std::string(w.name), "") << "the wide row has no name";
    EXPECT_EQ(r.wideRows[0].values[5], 77);
}

TEST_F(BoardResults, ANewKindKeepsTheOwnRowsAndTheBoardRecord) {
    NetBoardRow mine;
    mine.header.id = 3;
    mine.values[1] = 42;
    // The row's status is not set by the test; SetOwn itself marks it filled, while ResetOwn
    // leaves its row marked as requested.
    NetBoardResult_SetOwn(2, mine);
    NetBoardResult_ResetOwn(4);
    r.record.name = "Kestrel";
    r.record.kind = 5;
    NetBoardResult_SetKind(1);
    NetBoardResult_AppendId(1);
    // Changing the kind empties the list of the kind just left, so the id appended to kind 1 is
    // gone.
    NetBoardResult_SetKind(2);
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.counts[1], 0);
    EXPECT_EQ(r.rows[1][0].header.status, kNetBoardRowEmpty);
    EXPECT_EQ(r.own[2].values[1], 42);
    EXPECT_EQ(r.own[2].header.status, kNetBoardRowFilled);
    EXPECT_EQ(r.own[4].header.status, kNetBoardRowRequested);
    EXPECT_EQ(r.record.name, "Kestrel");
    // A full reset, unlike a new kind, also clears the own rows and the board record.
    NetBoardResult_Reset();
    EXPECT_EQ(r.own[2].header.status, kNetBoardRowEmpty);
    EXPECT_EQ(r.record.kind, 0);
    EXPECT_TRUE(r.record.name.empty());
}

TEST(BoardRecord, IsBuiltEmptyWithItsCharacterRowsNumbered) {
    NetBoardRecord record;
    // Values are written first so that Clear has something to remove and the checks do not merely
    // see a newly built record.
    record.ids[3] = 8;
    record.charas[4].values[0] = 9;
    record.stampText = "2024/03/05 07:09:00";
    record.Clear();
    for (int32_t id : record.ids) EXPECT_EQ(id, -1);
    // Each character row carries its own index after clearing, not 0, while its values do go back
    // to 0.
    for (int32_t n = 0; n < kNetSlots; ++n) {
        EXPECT_EQ(record.charas[size_t(n)].chara, n);
        EXPECT_EQ(record.charas[size_t(n)].values[0], 0);
    }
    EXPECT_TRUE(record.stampText.empty());
    const NetBoardRecord copy = record;
    EXPECT_EQ(copy.charas[28].chara, 28);
}

}  // namespace
