/*
 * Checks how a fighter's input is picked, recorded and recognised. A numeric move code from the
 * dummy or the CPU queue is decoded into a training list, group and entry, and the entry found
 * gives a command and a stick direction that goes into the key state. Two globals feed the stubbed
 * services, so a test sets a code and then asks for a pick. Further tests send a key state through
 * the dummy recorder and back, and run the button detectors over a growing input history.
 */
#include "chara/input/fighter_input_sources.h"

#include <gtest/gtest.h>

#include "battle_state_fixture.h"
#include "chara/input/command_detectors.h"
#include "chara/input/fighter_input_services.h"
#include "chara/state/training_state.h"
#include "support/input_history_builder.h"

namespace {

int32_t g_dummyCode = 0;
int32_t g_queuedCode = 0;

// Training list 1, group 1 (codes 102xxx), entry 5: command 7, stick 6.
FighterInputServices SourceServices() {
    FighterInputServices services;
    services.dummyDecide = [](CHARA_DATA&, int32_t&) { return g_dummyCode; };
    // Taking the code also sets it to 0, so a second pick in the same test finds nothing queued.
    services.cpuTakeQueuedCode = [](CHARA_DATA&) { return std::exchange(g_queuedCode, 0); };
    services.trainingCmdFind = [](int32_t list, int32_t group, int32_t entry, TrainingCmdEntry& out) {
        // A failed lookup leaves out untouched, so the caller has to supply the neutral result
        // itself.
        if (list != 1 || group != 1 || entry != 5) return false;
        out = TrainingCmdEntry{7, 6, 0x30};
        return true;
    };
    return services;
}

class InputSourceTest : public BattleStepTest {
protected:
    void SetUp() override {
        BattleStepTest::SetUp();
        BtlTrainingState_Reset();
        g_dummyCode = g_queuedCode = 0;
        FighterInput_SetServices(SourceServices());
    }
    void TearDown() override {
        FighterInput_SetServices({});
        BtlTrainingState_Reset();
        BattleStepTest::TearDown();
    }
};

TEST_F(InputSourceTest, MoveCodesNameTrainingListEntries) {
    struct Case {
        int32_t code;
        BtlMoveCode decoded;
        int32_t command;
        uint8_t stick;
        int32_t recoverFlags;
    };
    // In 102005 the leading 1 is the list, the next two digits less one are the group (02 gives
    // 1), and 005 is the entry. 100005 therefore has group -1, which names no entry and gives
    // command 0 with a neutral stick.
    const Case cases[] = {
        {102005, {1, 1, 5}, 7, 6, 0x30},
        {100005, {1, -1, 5}, 0, 5, 0},
        {102006, {1, 1, 6}, 0, 5, 0},
    };
    for (const Case& c : cases) {
        const BtlMoveCode decoded = BtlMoveCode_Decode(c.code);
        EXPECT_EQ(decoded.list, c.decoded.list) << c.code;
        EXPECT_EQ(decoded.group, c.decoded.group) << c.code;
        EXPECT_EQ(decoded.entry, c.decoded.entry) << c.code;

        PLAYER_DATA& fighter = TestFighter(0, 0);
        KeyState_SetStick(fighter.keyState, 5);
        // Starts at a value no row expects, so a failed lookup is seen to clear the flags to 0 and
        // not merely leave them alone.
        fighter.recoverMvFlags = 9;
        g_dummyCode = c.code;
        int32_t takeOver = 0;
        EXPECT_EQ(Chara_PickMoveCode(fighter, takeOver), c.command) << c.code;
        EXPECT_EQ(KeyState_Direction(fighter.keyState.current), c.stick) << c.code;
        EXPECT_EQ(fighter.recoverMvFlags, c.recoverFlags) << c.code;
    }
}

TEST_F(InputSourceTest, TheCpuReadersQueuedCodeIsUsedOnceAndLocksStopEveryPick) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.isCpu = 1;
    int32_t takeOver = 0;
    g_queuedCode = 102005;
    EXPECT_EQ(Chara_PickMoveCode(fighter, takeOver), 7);
    EXPECT_EQ(Chara_PickMoveCode(fighter, takeOver), 0);

    g_dummyCode = 102005;
    g_BtlControlLock = 1;
    EXPECT_EQ(Chara_PickMoveCode(fighter, takeOver), 0);
    // The lock is lifted before finishState is set, so the next pick is refused by the finish
    // alone.
    g_BtlControlLock = 0;
    g_BtlRoundFlow.finishState = 1;
    EXPECT_EQ(Chara_PickMoveCode(fighter, takeOver), 0);
}

TEST_F(InputSourceTest, TheDummyRecorderPacksAKeyStateIntoOneByteAndPlaysItBack) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    g_BtlRoundFlow.phase = 2;
    BtlTrainingRecorder& recorder = g_BtlTrainingRecorder;
    recorder.state = kRecorderRecording;
    recorder.recordingTime = 60;
    KeyState_SetStick(fighter.keyState, 6);
    KeyState_SetButtons(fighter.keyState, 0x5);
    // Two equal steps in a row become one entry with a run of 2, not two entries.
    Chara_DummyRecorderStep(fighter, 2);
    Chara_DummyRecorderStep(fighter, 2);
    Chara_DummyRecorderStep(fighter, 4);  // no such track
    ASSERT_EQ(recorder.recordings.size(), 1u);
    const BtlTrainingTrack& track = recorder.recordings[0].tracks[2];
    ASSERT_EQ(track.entries.size(), 1u);
    // The stick fills the high four bits and the buttons the low four: 6 and 0x5 give 0x65.
    EXPECT_EQ(track.entries[0].value, 0x65);
    EXPECT_EQ(track.entries[0].run, 2);

    recorder.state = kRecorderPlaying;
    KeyState_Clear(fighter.keyState);
    Chara_DummyRecorderStep(fighter, 2);
    EXPECT_EQ(fighter.keyState.current, uint32_t(6) << 24 | 0x5);
    // A paused track is left alone; a track without entries plays neutral.
    recorder.paused = 1;
    recorder.pausedParity = 0;
    KeyState_Clear(fighter.keyState);
    Chara_DummyRecorderStep(fighter, 2);
    EXPECT_EQ(fighter.keyState.current, 0u);
    recorder.paused = 0;
    // A button is left down beforehand, so a result of 0 shows that the step wrote neutral.
    fighter.keyState.current = 0x1;
    Chara_DummyRecorderStep(fighter, 1);
    EXPECT_EQ(fighter.keyState.current, 0u);
}

TEST_F(InputSourceTest, DetectorsHoldWhileTheirButtonsAreHeldAndFallBackOnRelease) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Frame {
        const char* input;
        int32_t detect1;
        int32_t detect2;
    };
    // The rows form one continuous history, so their order matters. Either A or B alone keeps the
    // first detector on after 2AB, and C alone keeps the second on after BC.
    const Frame frames[] = {
        {"5", 0, 0}, {"2AB", 1, 0}, {"A", 1, 0}, {"A", 1, 0}, {"B", 1, 0}, {"5", 0, 0},
        {"BC", 0, 1}, {"C", 0, 1}, {"5", 0, 0}, {"5", 0, 0},
    };
    for (const Frame& frame : frames) {
        AppendFrames(fighter.inputHistory, frame.input);
        Player_CheckDetectors(fighter);
        EXPECT_EQ(fighter.detectState, frame.detect1) << frame.input;
        EXPECT_EQ(fighter.detectState2, frame.detect2) << frame.input;
    }
    EXPECT_EQ(CommandCheck(fighter.inputHistory, "", CmdMatchContext{}), 0);
}

}  // namespace
