/*
 * Checks the queries that ask about the players together: whether one of them attacks, decides or
 * presses START, and which game buttons they press. Presses are written straight into the menu and
 * battle records, and the play type, single-player slot and skipped slot come from services that
 * the tests steer through globals. The answers also depend on the player-to-pad table, the button
 * assignments and the input lock.
 */
#include <gtest/gtest.h>

#include "input/input_services.h"
#include "input/pad_config.h"
#include "input/pad_test_fixture.h"
#include "input/players_query.h"

namespace {

constexpr uint8_t kPlayerPressedNow = kPadHeld | kPadPressed;
constexpr int32_t kStartButton = 8;
constexpr int32_t kDecideButton = 3;  // with the swap flag set

// The service lambdas capture nothing and read these globals, so a test changes an answer by
// assignment without installing the services again. A skipped slot of -1 matches no slot.
int32_t g_playType = 0;
int32_t g_singleSlot = 0;
int32_t g_skippedSlot = -1;

class PlayersQueryTest : public PadViewTest {
protected:
    void SetUp() override {
        PadViewTest::SetUp();
        g_playType = g_singleSlot = 0;
        g_skippedSlot = -1;
        // The button assignments are global and one test rewrites them, so each test begins from
        // the defaults.
        for (int32_t pad = 0; pad < kPadCount; ++pad) PadConfig_FillDefaults(*PadConfig_GetRecord(pad));
        InputServices input;
        input.playType = [] { return g_playType; };
        Input_SetServices(input);
        PlayersInputServices services;
        services.singlePlayerSlot = [] { return g_singleSlot; };
        services.slotSkipped = [](int32_t slot) { return slot == g_skippedSlot; };
        Players_SetServices(services);
    }
    void TearDown() override {
        Input_SetServices({});
        Players_SetServices({});
        PadViewTest::TearDown();
    }

    void Press(TestPadInput& input, int32_t pad, int32_t button) { input.pads[pad].buttons[button] = kPlayerPressedNow; }

    // Nothing steps these records, so a press stays until it is cleared here. Directions are left
    // as they are.
    void ReleaseAll() {
        for (TestPadInput* input : {&menu, &battle})
            for (PadRecord& record : input->pads)
                for (uint8_t& flags : record.buttons) flags = 0;
    }
};

TEST_F(PlayersQueryTest, EitherPlayersAttackStartOrMenuDecideCounts) {
    struct Case {
        const char* name;
        bool battlePad;  // else the menu pad
        int32_t pad;
        int32_t button;
        bool locked;
        int32_t answer;
    };
    const Case cases[] = {
        {"attack B on player 1", true, 0, 1, false, 1},
        {"attack A on player 2", true, 1, 0, false, 1},
        {"a button that is no attack", true, 0, 5, false, 0},
        {"START", true, 1, kStartButton, false, 1},
        {"a pad nobody uses", true, 2, 0, false, 0},
        {"menu decide", false, 0, kDecideButton, false, 1},
        {"menu decide under a lock", false, 0, kDecideButton, true, 0},
        {"menu attack is not enough", false, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        ReleaseAll();
        PadInputLock_Reset();
        if (c.locked) PadInputLock_Push(1);
        Press(c.battlePad ? battle : menu, c.pad, c.button);
        EXPECT_EQ(Players_AnyAttackOrStart(), c.answer) << c.name;
    }

    // A player moved to another pad is read there; a player without a pad
    // is not read at all.
    ReleaseAll();
    // By default player 2 is read from pad 1, so a press on pad 3 counts only once the table sends
    // the player there.
    Press(battle, 3, 2);
    EXPECT_EQ(Players_AnyAttackOrStart(), 0);
    g_PlayerPadTable.pad[1] = 3;
    EXPECT_EQ(Players_AnyAttackOrStart(), 1);
    g_PlayerPadTable.pad[1] = kNoPad;
    EXPECT_EQ(Players_AnyAttackOrStart(), 0);
}

TEST_F(PlayersQueryTest, DecideOnTheBattlePadCountsOnlyWhileTheAttackButtonsAreUnassigned) {
    // Player 1's attack buttons sit elsewhere, away from decide's button.
    PadButtonConfig& record = *PadConfig_GetRecord(0);
    // Rows 0 to 3 get 20 to 23, so decide's button 3 is no attack and does not count. Once the
    // rows are unassigned, the same press is accepted as decide.
    for (int32_t row = 0; row < 4; ++row) record.assignment[row] = 20 + row;
    Press(battle, 0, kDecideButton);
    EXPECT_EQ(Players_AnyAttackOrStart(), 0);
    for (int32_t row = 0; row < 4; ++row) record.assignment[row] = kUnassigned;
    EXPECT_EQ(Players_AnyAttackOrStart(), 1);
}

TEST_F(PlayersQueryTest, ActiveSlotsFollowThePlayTypeAndSkipSlotsTheModeExcludes) {
    Press(battle, 1, 0);  // player 2 presses A
    struct Case {
        int32_t playType;
        int32_t singleSlot;
        int32_t skipped;
        int32_t attack;
        int32_t decideOrStart;
    };
    const Case cases[] = {
        {1, 0, -1, 1, 1}, {2, 0, -1, 0, 0}, {2, 1, -1, 1, 1}, {0, 0, -1, 0, 0},
        {3, 1, -1, 1, 1}, {4, 0, -1, 1, 0}, {1, 0, 1, 0, 1},
    };
    // With play type 2 and single slot 0, player 2 is not read; with slot 1 it is. Type 4 still
    // counts the attack but neither decide nor START. The last row skips slot 1, which silences
    // only the attack query.
    for (const Case& c : cases) {
        g_playType = c.playType;
        g_singleSlot = c.singleSlot;
        g_skippedSlot = c.skipped;
        EXPECT_EQ(Players_AnyAttackOrStartActive(), c.attack) << c.playType << " " << c.singleSlot;
        // Pressed only after the attack query, which would also accept START. Both are cleared at
        // the end of the pass, while the A press stays for the next row.
        Press(battle, 1, kDecideButton);
        Press(battle, 1, kStartButton);
        EXPECT_EQ(Players_AnyDecide(), c.decideOrStart) << c.playType << " " << c.singleSlot;
        EXPECT_EQ(Players_AnyStart(), c.decideOrStart) << c.playType << " " << c.singleSlot;
        battle.pads[1].buttons[kDecideButton] = battle.pads[1].buttons[kStartButton] = 0;
    }
}

TEST_F(PlayersQueryTest, TheGameButtonMaskGathersBothPlayersMenuPressesAndDecideAsA) {
    Press(menu, 0, 2);
    Press(menu, 1, 1);
    // Button 2 of pad 0 and button 1 of pad 1 give 0x4 | 0x2. Decide then adds its own bit 3 and
    // bit 0 for A, making 0xF.
    EXPECT_EQ(Players_GameButtonMask(), 0x6);
    Press(menu, 1, kDecideButton);
    EXPECT_EQ(Players_GameButtonMask(), 0xF);
    PadInputLock_Push(1);
    EXPECT_EQ(Players_GameButtonMask(), 0);
}

}  // namespace
