/*
 * Checks how a player's held battle keys become a numpad-style direction and a mask of button
 * bits, using a global record that the tests fill directly.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "input/key_input.h"

namespace {

class KeyInputTest : public ::testing::Test {
protected:
    void SetUp() override { g_KeyBattleRecord = KeyBattleRecord{}; }
    void TearDown() override { g_KeyBattleRecord = KeyBattleRecord{}; }

    // Clears the whole record first, so keys from an earlier case or the other player cannot leak
    // into this one.
    static void Hold(int32_t player, std::initializer_list<int32_t> keys) {
        g_KeyBattleRecord = KeyBattleRecord{};
        for (int32_t key : keys) g_KeyBattleRecord.held[player][key] = 1;
    }
};

TEST_F(KeyInputTest, DirectionsGiveUpPriorityOverDownAndRightOverLeft) {
    struct Case {
        std::initializer_list<int32_t> keys;
        int32_t direction;
    };
    const Case cases[] = {
        {{}, 0},
        {{kBattleKeyUp, kBattleKeyDown}, 8},
        {{kBattleKeyUp, kBattleKeyRight}, 9},
        {{kBattleKeyUp, kBattleKeyLeft}, 7},
        {{kBattleKeyDown, kBattleKeyRight, kBattleKeyLeft}, 3},
        {{kBattleKeyDown, kBattleKeyLeft}, 1},
        {{kBattleKeyDown}, 2},
        {{kBattleKeyLeft, kBattleKeyRight}, 6},
        {{kBattleKeyLeft}, 4},
    };
    for (const Case& c : cases) {
        Hold(1, c.keys);
        EXPECT_EQ(KeyInput_GetDirection(1), c.direction);
        // Only player 1 holds keys here, so a nonzero answer for player 0 would mean the rows are
        // mixed up.
        EXPECT_EQ(KeyInput_GetDirection(0), 0);
    }
    // A player number outside the two rows gives 0, as -1 does for the button bits below.
    EXPECT_EQ(KeyInput_GetDirection(2), 0);
}

TEST_F(KeyInputTest, ButtonBitsCombineAndTheAllFourKeyGivesExactlyFifteen) {
    struct Case {
        std::initializer_list<int32_t> keys;
        int32_t bits;
    };
    // Bits are joined by OR and not added. Key 12 sets all of 15 and key 5 sets 2, which is
    // already inside it, so the pair gives 15 where a sum would give 17.
    const Case cases[] = {
        {{4, 6}, 5},
        {{8}, 3},
        {{9, 10}, 15},
        {{11}, 7},
        {{5, 12}, 15},
        {{12, 13, 15}, 15 | 16 | 64},
        {{14}, 32},
    };
    for (const Case& c : cases) {
        Hold(0, c.keys);
        EXPECT_EQ(KeyInput_GetButtonBits(0), c.bits);
    }
    EXPECT_EQ(KeyInput_GetButtonBits(-1), 0);
}

}  // namespace
