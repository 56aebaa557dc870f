/*
 * Checks that the global direction tables survive a trip through bytes: twenty four-byte words,
 * highest byte first, two for each of ten directions. Direction_Mirror reads the same global that
 * Load fills, so a loaded entry takes effect at once. Because the tests edit that global directly,
 * the fixture puts its defaults back after each one.
 */
#include "chara/objects/direction_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "chara/objects/key_state.h"

namespace {

class DirectionTablesTest : public ::testing::Test {
protected:
    void TearDown() override { g_DirectionTables = DirectionTables{}; }
};

TEST_F(DirectionTablesTest, SaveWritesTenPairsOfWordsMirrorThenReversal) {
    std::vector<uint8_t> bytes(80);
    ASSERT_EQ(DirectionTables_Save(bytes.data(), bytes.size()), 80u);
    // Direction 1 has mirror 3 and reversal 9; direction 2 mirrors to itself and reverses to 8.
    const uint8_t firstPairs[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 9, 0, 0, 0, 2, 0, 0, 0, 8};
    EXPECT_TRUE(std::equal(std::begin(firstPairs), std::end(firstPairs), bytes.begin()));
    EXPECT_EQ(DirectionTables_Save(bytes.data(), 79), 0u) << "a table that does not fit is not written";
}

TEST_F(DirectionTablesTest, LoadOverwritesBothTablesAndTheKeyStatesReadThem) {
    std::vector<uint8_t> bytes(80);
    g_DirectionTables.mirror[6] = 1;
    g_DirectionTables.reversal[2] = 5;
    ASSERT_EQ(DirectionTables_Save(bytes.data(), bytes.size()), 80u);
    g_DirectionTables = DirectionTables{};
    ASSERT_EQ(DirectionTables_Load(bytes.data(), bytes.size()), 80u);
    EXPECT_EQ(g_DirectionTables.reversal[2], 5);
    EXPECT_EQ(Direction_Mirror(6), 1);
}

// A table entry that is no direction, or bytes cut short, leave both tables
// as they were.
TEST_F(DirectionTablesTest, ABadOrShortTableIsRefusedWhole) {
    std::vector<uint8_t> bytes(80);
    ASSERT_EQ(DirectionTables_Save(bytes.data(), bytes.size()), 80u);
    const DirectionTables before = g_DirectionTables;
    struct Case {
        size_t byte;  // the low byte of an entry word
        uint8_t value;
    };
    // The value 10 is one past the last direction, 9. Byte 40 is the top byte of word 10, which is
    // mirror[5].
    for (const Case& c : {Case{3, 10}, Case{79, 200}, Case{40, 0xFF}}) {
        std::vector<uint8_t> bad = bytes;
        bad[c.byte] = c.value;
        // The bytes hold 3 for this entry, so a surviving 7 shows that nothing was copied before
        // the refusal.
        g_DirectionTables.mirror[1] = 7;
        EXPECT_EQ(DirectionTables_Load(bad.data(), bad.size()), 0u) << "byte " << c.byte;
        EXPECT_EQ(g_DirectionTables.mirror[1], 7) << "byte " << c.byte;
        g_DirectionTables = before;
    }
    EXPECT_EQ(DirectionTables_Load(bytes.data(), 79), 0u);
}

}  // namespace
