// The battle's input history: the delay, external inputs and what a fighter
// reads of it.
#include <gtest/gtest.h>

#include <vector>

#include "battle/input/battle_input_history.h"
#include "chara/state/online_input_state.h"
#include "chara/state/replay_state.h"
#include "input/input_lock.h"
#include "input/key_player.h"
#include "input/pad_config.h"
#include "input/pad_input.h"

namespace {

class AllPadsPresent : public CPadInput {
public:
    int32_t IsPadPresent(int32_t) const override { return 1; }
};

class BattleInputHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        g_BattlePadInput = &pads;
    }
    void TearDown() override {
        g_BattlePadInput = nullptr;
        Clear();
    }
    static void DefaultConfigs() {
        for (int32_t pad = 0; pad < 2; ++pad) PadConfig_FillDefaults(*PadConfig_GetRecord(pad));
        PadConfig_FillDefaults(PadConfigSys_Get().defaults);
    }
    static void Clear() {
        for (int32_t pad = 0; pad < 2; ++pad) *PadConfig_GetRecord(pad) = PadButtonConfig{};
        PadConfigSys_Get().defaults = PadButtonConfig{};
        PadInputLock_Reset();
        BtlInput_Reset();
        g_BtlOnlineInputState = BtlOnlineInputState{};
        BtlReplayState_Reset();
    }
    void Hold(int32_t pad, uint8_t dir, int32_t button) {
        pads.pads[pad].dir = PadDirWord{dir, kPadDirUnchanged, kPadDirUnchanged, 0};
        for (uint8_t& flags : pads.pads[pad].buttons) flags = 0;
        if (button >= 0) pads.pads[pad].buttons[button] = kPadHeld;
    }

    AllPadsPresent pads;
};

TEST_F(BattleInputHistoryTest, ADelayedPressReachesTheFrontThatManyFramesLater) {
    struct Case {
        int32_t delay;
        int32_t arrives;  // frames after the press
    };
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{8, 8}, Case{9, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.delay);
        BtlInput_Reset();
        Hold(0, 0, -1);
        for (int32_t i = 0; i < 10; ++i) BtlInput_SetDelay(c.delay);
        Hold(0, 3, 2);  // down-forward and button C, for one frame
        BtlInput_SetDelay(c.delay);
        Hold(0, 0, -1);
        for (int32_t frame = 0; frame <= 10; ++frame) {
            if (frame) BtlInput_SetDelay(c.delay);
            const BtlInputEntry& front = BtlInput_GetEntry(0);
            const bool pressed = frame == c.arrives;
            EXPECT_EQ(front.Direction(), pressed ? 3 : kBtlInputNeutral) << "frame " << frame;
            EXPECT_EQ(front.Buttons(), pressed ? 4u : 0u) << "frame " << frame;
        }
        EXPECT_EQ(BtlInput_GetEntry(1).Direction(), kBtlInputNeutral);
    }
}

TEST_F(BattleInputHistoryTest, FightersReadTheFrontTurnedByTheirFacing) {
    DefaultConfigs();
    Hold(1, 6, 0);
    BtlInput_SetDelay(0);
    EXPECT_EQ(BtlInput_ReadTurned(1, 0), 6u << 24 | 1u);
    EXPECT_EQ(BtlInput_ReadTurned(1, 1), 4u << 24 | 1u);
    EXPECT_EQ(BtlInput_ReadTurned(0, 0), 0u);  // neutral reads as no direction
    EXPECT_EQ(BtlInput_ReadTurned(5, 0), 0u);
}

TEST_F(BattleInputHistoryTest, AHeldShortcutRepeatsEveryNineteenFrames) {
    DefaultConfigs();
    PadConfig_GetRecord(0)->assignment[4] = 5;  // A+B on button 5
    PadConfig_GetRecord(1)->assignment[1] = 7;  // B moved to button 7 on pad 1
    Hold(0, 0, 5);
    Hold(1, 0, 7);
    std::vector<int32_t> shortcutFrames;
    for (int32_t frame = 0; frame < 40; ++frame) {
        BtlInput_SetDelay(0);
        const uint32_t buttons = BtlInput_ReadTurned(0, 0);
        if (buttons == 3u) shortcutFrames.push_back(frame);
        else EXPECT_EQ(buttons, 0u) << frame;  // the mapping is held
        EXPECT_EQ(BtlInput_ReadTurned(1, 0), 2u) << frame;  // another pad maps on
    }
    EXPECT_EQ(shortcutFrames, (std::vector<int32_t>{0, 19, 38}));

    // The system configuration has the defaults: button 5 is nothing there.
    BtlInputEntry entry = BtlInput_GetEntry(0);
    EXPECT_EQ(BtlInput_MapButtons(-1, entry), 0u);
    entry.bytes[4 + 3] = 1;  // button 3: D
    EXPECT_EQ(BtlInput_MapButtons(-1, entry), 8u);
    EXPECT_EQ(BtlInput_MapButtons(4, entry), 0u);  // no such pad
}

TEST_F(BattleInputHistoryTest, OutsideInputsGoStraightToTheFront) {
    Hold(0, 6, 0);
    g_BtlOnlineInputState.active = 1;
    g_BtlOnlineInputState.dir[0] = 2;
    g_BtlOnlineInputState.buttons[0] = 0x801;
    g_BtlOnlineInputState.dir[1] = 9;
    BtlInput_SetDelay(4);
    EXPECT_EQ(BtlInput_GetEntry(0).Direction(), 2);
    EXPECT_EQ(BtlInput_GetEntry(0).Buttons(), 0x801u);
    EXPECT_EQ(BtlInput_GetEntry(1).Direction(), 9);
    // The pad was not read into the history.
    EXPECT_EQ(g_BtlInputHistory.entries[0][4].Direction(), kBtlInputNeutral);
}

// During a replay's playback the replay's input fills the history; a side
// a person took over from it reads its pad, its buttons mapped by its
// configuration, while the other side keeps the replay's.
TEST_F(BattleInputHistoryTest, ASideTakenOverFromAReplayReadsItsPad) {
    DefaultConfigs();
    g_BtlReplayState.playback = 1;
    g_BtlOnlineInputState.dir[0] = 2;
    g_BtlOnlineInputState.dir[1] = 9;
    Hold(0, 6, 0);
    BtlInput_SetDelay(0);
    EXPECT_EQ(BtlInput_GetEntry(0).Direction(), 2) << "the replay's input";
    g_BtlReplayState.padSides = 1;
    BtlInput_SetDelay(0);
    EXPECT_EQ(BtlInput_GetEntry(0).Direction(), 6);
    EXPECT_EQ(BtlInput_GetEntry(1).Direction(), 9);
    EXPECT_EQ(BtlInput_ReadTurned(0, 0) >> 24, 6u);
    EXPECT_NE(BtlInput_ReadTurned(0, 0) & 0xFFFFu, 0u) << "button 0 as side 0's configuration gives it";
}

// The keyboard player of a side plays on its battle keys (the key record):
// their direction where the pad gives none, their game buttons on the pad
// buttons of the side's configuration; a held input lock reads nothing.
TEST_F(BattleInputHistoryTest, ASidesKeyboardPlayerPlaysOnItsBattleKeys) {
    DefaultConfigs();
    PadConfig_GetRecord(1)->assignment[0] = 6;  // side 1's A on button 6
    const auto holdKeys = [](int32_t player, std::initializer_list<int32_t> slots) {
        KeyPlayers_Reset();
        for (int32_t slot : slots) g_KeyPlayerState.held[player][slot][0] = 1;
    };
    Hold(0, 0, -1);
    Hold(1, 0, -1);
    holdKeys(0, {kKeySlotRight, kKeySlotFirstAttack + 2});
    BtlPadInput read = BtlInput_ReadSidePad(0);
    EXPECT_EQ(read.direction, 6);
    EXPECT_EQ(read.buttons, 1u << 2);
    BtlInput_SetDelay(0);
    EXPECT_EQ(BtlInput_ReadTurned(0, 0), 6u << 24 | 4u) << "C, as the fighter takes it";
    EXPECT_EQ(BtlInput_ReadTurned(1, 0), 0u) << "player 1's keys are not side 1's";

    holdKeys(1, {kKeySlotUp, kKeySlotFirstAttack});
    read = BtlInput_ReadSidePad(1);
    EXPECT_EQ(read.direction, 8);
    EXPECT_EQ(read.buttons, 1u << 6);
    // The pad's own direction comes first; its buttons and the keys' add up.
    Hold(1, 2, 1);
    read = BtlInput_ReadSidePad(1);
    EXPECT_EQ(read.direction, 2);
    EXPECT_EQ(read.buttons, 1u << 6 | 1u << 1);

    PadInputLock_Push(1);
    read = BtlInput_ReadSidePad(1);
    EXPECT_EQ(read.direction, kBtlInputNeutral);
    EXPECT_EQ(read.buttons, 0u);
    KeyPlayers_Reset();
}

}  // namespace
