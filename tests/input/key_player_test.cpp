// Keyboard players: the per-frame flags, their auto-repeat and history, the
// cancelling of opposite directions, the second player's option, and the
// readers at a read delay.
#include <gtest/gtest.h>

#include <initializer_list>

#include "input/fake_pad_backend.h"
#include "input/key_player.h"

namespace {

// Player 1's slot k is key 'A' + k, player 2's is 0x60 + k.
uint8_t g_rows[kKeyPlayerCount * kKeyPlayerSlots];
int32_t g_player2 = 1;
int32_t g_overlay = 0;

uint8_t Key(int32_t player, int32_t slot) { return uint8_t((player == 0 ? 'A' : 0x60) + slot); }

class KeyPlayerTest : public InputDeviceTest {
protected:
    void SetUp() override {
        InputDeviceTest::SetUp();
        KeyPlayers_Reset();
        for (int32_t p = 0; p < kKeyPlayerCount; ++p)
            for (int32_t k = 0; k < kKeyPlayerSlots; ++k) g_rows[p * kKeyPlayerSlots + k] = Key(p, k);
        g_player2 = 1;
        g_overlay = 0;
        Input_SetServices({.storeOverlayActive = [] { return g_overlay; },
                           .keyboardPlayer2 = [] { return g_player2; },
                           .playKeyRows = [] { return static_cast<const uint8_t*>(g_rows); }});
        Start();
    }
    void TearDown() override {
        KeyPlayers_Reset();
        InputDeviceTest::TearDown();
    }

    // One stepped frame with these slots of a player held.
    void Hold(int32_t player, std::initializer_list<int32_t> slots) {
        keys.clear();
        for (int32_t slot : slots) keys.push_back(Key(player, slot));
        Frame();
    }
    static uint8_t Now(const uint8_t (&flags)[kKeyPlayerCount][kKeyPlayerSlots][kKeyPlayerHistory], int32_t player,
                       int32_t slot) {
        return flags[player][slot][0];
    }
};

TEST_F(KeyPlayerTest, AHeldKeyTriggersOnItsPressThenEveryFourFramesAfterTwenty) {
    std::vector<int32_t> triggered, pressed;
    for (int32_t frame = 0; frame <= 33; ++frame) {
        Hold(0, {kKeySlotFirstAttack});
        if (Now(g_KeyPlayerState.trigger, 0, kKeySlotFirstAttack)) triggered.push_back(frame);
        if (Now(g_KeyPlayerState.pressed, 0, kKeySlotFirstAttack)) pressed.push_back(frame);
        EXPECT_EQ(g_KeyPlayerState.heldFrames[0][kKeySlotFirstAttack][0], frame);
    }
    EXPECT_EQ(triggered, (std::vector<int32_t>{0, 24, 28, 32}));
    EXPECT_EQ(pressed, (std::vector<int32_t>{0}));
    Hold(0, {});
    EXPECT_EQ(Now(g_KeyPlayerState.held, 0, kKeySlotFirstAttack), 0);
    EXPECT_EQ(g_KeyPlayerState.heldFrames[0][kKeySlotFirstAttack][0], 0);
    // The history keeps the frames before: the press 34 frames ago is gone,
    // the last repeat (frame 32) is two entries back.
    EXPECT_EQ(g_KeyPlayerState.trigger[0][kKeySlotFirstAttack][2], 1);
    EXPECT_EQ(g_KeyPlayerState.held[0][kKeySlotFirstAttack][8], 1);
}

TEST_F(KeyPlayerTest, OppositeDirectionsCancelAndTheReadersFavourUpAndRight) {
    struct Case {
        std::initializer_list<int32_t> slots;
        int32_t direction;
    };
    const Case cases[] = {
        {{}, 0},
        {{kKeySlotUp}, 8},
        {{kKeySlotUp, kKeySlotRight}, 9},
        {{kKeySlotUp, kKeySlotLeft}, 7},
        {{kKeySlotDown}, 2},
        {{kKeySlotDown, kKeySlotRight}, 3},
        {{kKeySlotDown, kKeySlotLeft}, 1},
        {{kKeySlotRight}, 6},
        {{kKeySlotLeft}, 4},
        {{kKeySlotUp, kKeySlotDown}, 0},
        {{kKeySlotUp, kKeySlotDown, kKeySlotRight}, 6},
        {{kKeySlotUp, kKeySlotDown, kKeySlotLeft}, 4},
        {{kKeySlotUp, kKeySlotDown, kKeySlotLeft, kKeySlotRight}, 0},
    };
    for (const Case& c : cases) {
        Hold(1, {});  // every case starts with fresh presses
        Hold(1, c.slots);
        EXPECT_EQ(KeyPlayer_GetDirection(1), c.direction) << c.direction;
        EXPECT_EQ(KeyPlayer_GetDirection(0), 0);
    }
    // Both held: neither counts as held, and the counters do not run, so
    // the pair never repeats.
    for (int32_t frame = 0; frame < 30; ++frame) Hold(0, {kKeySlotUp, kKeySlotDown});
    EXPECT_EQ(Now(g_KeyPlayerState.held, 0, kKeySlotUp), 0);
    EXPECT_EQ(Now(g_KeyPlayerState.held, 0, kKeySlotDown), 0);
    EXPECT_EQ(g_KeyPlayerState.heldFrames[0][kKeySlotUp][0], 0);
    EXPECT_EQ(KeyPlayer_GetDirection(0), 0);
    for (int32_t player : {-1, 2}) EXPECT_EQ(KeyPlayer_GetDirection(player), 0);
}

TEST_F(KeyPlayerTest, ButtonBitsOfThePressedKeys) {
    struct Case {
        std::initializer_list<int32_t> slots;
        int32_t bits;
    };
    const Case cases[] = {
        {{4, 6}, 5},        {{5, 7}, 10},  {{8}, 3},  {{9, 10}, 15},        {{11}, 7},
        {{5, 12}, 15},      {{13}, 16},    {{14}, 32}, {{12, 13, 15}, 15 | 16 | 64},
        {{kKeySlotUp}, 0},  {{}, 0},
    };
    for (const Case& c : cases) {
        Hold(0, {});
        Hold(0, c.slots);
        EXPECT_EQ(KeyPlayer_GetButtonBits(0), c.bits) << c.bits;
        // A key still held the next frame is no longer pressed.
        Hold(0, c.slots);
        EXPECT_EQ(KeyPlayer_GetButtonBits(0), 0) << c.bits;
    }
    for (int32_t player : {-1, 2}) EXPECT_EQ(KeyPlayer_GetButtonBits(player), 0);
}

// The battle's readers see a key for as long as it is held, whatever the
// read delay, so a fighter keeps walking and a button stays down.
TEST_F(KeyPlayerTest, TheBattleReadersTakeTheKeysHeldThisFrame) {
    KeyPlayer_SetReadDelay(3);
    struct Case {
        std::initializer_list<int32_t> slots;
        int32_t direction;
        int32_t bits;
    };
    const Case cases[] = {
        {{kKeySlotUp, kKeySlotRight, 4}, 9, 1},
        {{kKeySlotDown, kKeySlotLeft, 9}, 1, 9},
        {{kKeySlotUp, kKeySlotDown}, 0, 0},
        {{kKeySlotRight, kKeySlotAllFour, 14}, 6, 15 | 32},
    };
    for (const Case& c : cases) {
        for (int32_t frame = 0; frame < 30; ++frame) {
            Hold(1, c.slots);
            EXPECT_EQ(KeyInput_GetDirection(1), c.direction) << c.direction << " frame " << frame;
            EXPECT_EQ(KeyInput_GetButtonBits(1), c.bits) << c.bits << " frame " << frame;
        }
        EXPECT_EQ(KeyInput_GetDirection(0), 0);
        Hold(1, {});
        EXPECT_EQ(KeyInput_GetDirection(1), 0);
        EXPECT_EQ(KeyInput_GetButtonBits(1), 0);
    }
    for (int32_t player : {-1, 2}) {
        EXPECT_EQ(KeyInput_GetDirection(player), 0);
        EXPECT_EQ(KeyInput_GetButtonBits(player), 0);
    }
}

TEST_F(KeyPlayerTest, TheReadDelayReportsAPressThatManyFramesLate) {
    KeyPlayer_SetReadDelay(3);
    Hold(0, {kKeySlotFirstAttack, kKeySlotFirstExtra});
    std::vector<int32_t> seen;
    for (int32_t frame = 1; frame <= 6; ++frame) {
        if (KeyPlayer_GetButtonBits(0) == (1 | 16) && KeyPlayer_GetTrigger13(0)) seen.push_back(frame - 1);
        Hold(0, {});
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{3}));
    // A delay beyond the history reads its oldest entry.
    KeyPlayer_SetReadDelay(40);
    EXPECT_EQ(KeyPlayer_GetReadDelay(), kKeyPlayerHistory - 1);
    KeyPlayer_SetReadDelay(-2);
    EXPECT_EQ(KeyPlayer_GetReadDelay(), 0);
}

TEST_F(KeyPlayerTest, TheSecondPlayerNeedsItsOptionAndTheOverlayBlanksBoth) {
    g_player2 = 0;
    for (int32_t frame = 0; frame < 3; ++frame) Hold(1, {kKeySlotUp, kKeySlotFirstAttack});
    EXPECT_EQ(Now(g_KeyPlayerState.held, 1, kKeySlotUp), 0);
    EXPECT_EQ(Now(g_KeyPlayerState.held, 1, kKeySlotFirstAttack), 0);

    // Turned on, the keys count; turned off while held, nothing stays held.
    g_player2 = 1;
    Hold(1, {kKeySlotUp, kKeySlotFirstAttack});
    EXPECT_EQ(Now(g_KeyPlayerState.held, 1, kKeySlotUp), 1);
    Hold(1, {});
    Hold(1, {kKeySlotUp, kKeySlotFirstAttack});
    EXPECT_EQ(KeyPlayer_GetButtonBits(1), 1);
    EXPECT_EQ(KeyPlayer_GetDirection(1), 8);
    g_player2 = 0;
    Hold(1, {kKeySlotUp, kKeySlotFirstAttack});
    for (int32_t slot = 0; slot < kKeyPlayerSlots; ++slot) {
        EXPECT_EQ(Now(g_KeyPlayerState.held, 1, slot), 0) << slot;
        EXPECT_EQ(Now(g_KeyPlayerState.pressed, 1, slot), 0) << slot;
    }
    EXPECT_EQ(KeyPlayer_GetButtonBits(1), 0);

    // The first player plays on; the store overlay silences both.
    Hold(0, {kKeySlotRight});
    EXPECT_EQ(KeyPlayer_GetDirection(0), 6);
    g_overlay = 1;
    Hold(0, {kKeySlotRight});
    EXPECT_EQ(Now(g_KeyPlayerState.held, 0, kKeySlotRight), 0);
    EXPECT_EQ(g_KeyPlayerState.trigger[0][kKeySlotRight][1], 1);
}

TEST_F(KeyPlayerTest, WithoutSettingsRowsTheStartRowsApply) {
    Input_SetServices({});
    keys = {'W', 'U'};
    Frame();
    EXPECT_EQ(KeyPlayer_GetDirection(0), 8);
    EXPECT_EQ(KeyPlayer_GetButtonBits(0), 1);
    // An unassigned slot (code 0) is never down.
    EXPECT_EQ(Now(g_KeyPlayerState.held, 0, 14), 0);
}

}  // namespace
