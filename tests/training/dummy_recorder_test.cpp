// The practice dummy's recordings in training, driven by scripted training
// buttons over a storage laid out as the recorder's: standby and recording
// by the record button, playback of random enabled slots, the REPTYPE
// triggers and the full recording.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/input/dummy_recording.h"
#include "chara/state/battle_flow_state.h"
#include "input/player_pad.h"
#include "support/fake_clock.h"
#include "training/battle_input_display.h"
#include "training/dummy_recorder.h"
#include "training/training_settings.h"

namespace {

// Ten fixed slots of 6553 bytes, each with a length word.
struct Slots {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(10 * 6553);
    uint32_t lengths[10] = {};
};
Slots g_slots;
int32_t g_resets = 0;
int32_t g_dummyState = 1;
bool g_padDriven[2] = {};
bool g_swapped = false;

DummySlotStorage FakeStorage() {
    DummySlotStorage s;
    s.frames = [](int32_t k) { return g_slots.bytes.data() + 6553 * k; };
    s.room = [](int32_t) { return size_t(6553); };
    s.length = [](int32_t k) { return g_slots.lengths[k]; };
    s.place = [](int32_t k) { g_slots.lengths[k] = 0; };
    s.setLength = [](int32_t k, uint32_t bytes) { g_slots.lengths[k] = bytes; };
    s.clear = [](int32_t k) { g_slots.lengths[k] = 0; };
    return s;
}

class DummyRecorderTest : public testing::Test {
protected:
    void SetUp() override {
        g_slots = Slots{};
        g_resets = 0;
        g_dummyState = 1;
        g_BtlModeInfo.playKind = kPlayKindTraining;
        TrainingSettings_Reset();
        DummyRecorderHooks hooks;
        hooks.playerSide = [] { return 0; };
        hooks.roundReset = [](int32_t, int32_t) { ++g_resets; };
        hooks.dummyState = [] { return g_dummyState; };
        hooks.setPadDriven = [](int32_t side, bool pad) { g_padDriven[side] = pad; };
        hooks.swapPads = [](bool swap) { g_swapped = swap; };
        DummyRec_SetHooks(hooks);
        DummyRec_SetStorage(FakeStorage());
        DummyRec_Attach();
        DummyRec_Stop();
        g_DummyButtons = DummyButtonState{};
        g_TrainingSettings.dummyRunState = 0;
    }
    void TearDown() override {
        DummyRec_Stop();
        g_BtlModeInfo = BtlModeInfo{};
        TrainingSettings_Reset();
    }
    // One pre-step with the record and play buttons as given; `was` the
    // buttons of the frame before (for the pressed edges).
    int32_t Step(bool rec, bool play = false) {
        DummyButtons b{rec, rec && !lastRec, play, play && !lastPlay};
        lastRec = rec;
        lastPlay = play;
        const int32_t full = DummyRec_PreStep(b);
        // The battle steps the dummy's track once a frame.
        if (DummyRec_State() != 0) {
            g_BtlDummyRecording->playback.sideWords[1] = 0x0601;
            BtlInput_PlaybackStep();
        }
        return full;
    }
    void Fill(int32_t slot, int32_t frames) {
        g_slots.lengths[slot] = uint32_t(4 * frames);
        TrainingSettings_Set(kSetSlotSelected + 4 * slot, 1);
    }
    bool lastRec = false;
    bool lastPlay = false;
};

TEST_F(DummyRecorderTest, ThePressEntersStandbyAndAThirtyFrameHoldRecords) {
    TrainingSettings_Set(kSetSlotInUse, 4);
    Step(true);
    EXPECT_EQ(g_DummyButtons.quick, kQuickStandby);
    EXPECT_TRUE(g_swapped) << "the player's pad drives the dummy";
    for (int i = 0; i < 29; ++i) Step(true);
    EXPECT_EQ(DummyRec_State(), 0);
    Step(true);
    EXPECT_EQ(DummyRec_State(), 1) << "30 more held frames in standby";
    EXPECT_EQ(DummyRec_Slot(), 4);
    EXPECT_EQ(TrainingSettings_Get(kSetSlotSelected + 16), 1);
    for (int i = 0; i < 20; ++i) Step(true);
    Step(false);
    EXPECT_EQ(DummyRec_State(), 1) << "letting go of the hold that started it does not end it";
    Step(true);
    Step(false);
    Step(false);
    EXPECT_EQ(DummyRec_State(), 0) << "a press and release ends it";
    EXPECT_FALSE(g_swapped);
    EXPECT_GT(g_slots.lengths[4], 0u);
}

TEST_F(DummyRecorderTest, AShortPressKeepsStandbyUntilAnotherPressAndRelease) {
    Step(true);
    for (int i = 0; i < 5; ++i) Step(false);
    EXPECT_EQ(g_DummyButtons.quick, kQuickStandby);
    Step(true);
    Step(false);
    EXPECT_NE(g_DummyButtons.quick, kQuickStandby);
    EXPECT_FALSE(g_swapped) << "the pad is back on the player";
    EXPECT_EQ(DummyRec_State(), 0);
}

TEST_F(DummyRecorderTest, PlaybacksPickOnlyEnabledSlotsThatHoldFrames) {
    FakeClock clock;
    Fill(2, 10);
    Fill(5, 10);
    TrainingSettings_Set(kSetSlotSelected + 4 * 7, 1);  // enabled but empty
    g_slots.lengths[8] = 40;                              // full but not enabled
    std::set<int32_t> picked;
    for (int i = 0; i < 200; ++i) {
        clock.AdvanceMs(0.37 * i);
        picked.insert(DummyRec_PickSlot());
    }
    EXPECT_EQ(picked, (std::set<int32_t>{2, 5}));
    DummyRec_ClearSlot(2);
    DummyRec_ClearSlot(5);
    EXPECT_EQ(DummyRec_PickSlot(), -1) << "deleted slots stay enabled yet unplayable";
}

TEST_F(DummyRecorderTest, RepType1LoopsUntilTheRecordButtonStopsIt) {
    Fill(3, 5);
    TrainingSettings_Set(kSetRepType, 1);
    Step(false, true);
    Step(false, false);
    ASSERT_EQ(DummyRec_State(), 2);
    for (int i = 0; i < 40; ++i) Step(false);
    EXPECT_EQ(DummyRec_State(), 2) << "it loops";
    EXPECT_EQ(g_TrainingSettings.dummyRunState, kRunPlaying);
    Step(true);
    EXPECT_EQ(DummyRec_State(), 0);
}

TEST_F(DummyRecorderTest, RepType2PlaysOnlyAfterTheDummyWasHitAndCanAct) {
    Fill(1, 5);
    TrainingSettings_Set(kSetRepType, 2);
    g_TrainingSettings.dummyRunState = kRunArmed;
    for (int i = 0; i < 10; ++i) Step(false);
    EXPECT_EQ(DummyRec_State(), 0) << "never hit yet";
    g_dummyState = -1;
    Step(false);
    g_dummyState = 0;
    Step(false);
    EXPECT_EQ(DummyRec_State(), 0) << "still in its reaction";
    g_dummyState = 1;
    Step(false);
    EXPECT_EQ(DummyRec_State(), 2);
}

TEST_F(DummyRecorderTest, AFullRecordingAsksForTheMenuAndKeepsWhatWasRecorded) {
    DummyRec_StartRecording(0);
    int32_t full = 0;
    int32_t frames = 0;
    while (!full && frames < 2000) {
        full = Step(false);
        ++frames;
    }
    EXPECT_EQ(full, 1);
    EXPECT_EQ(DummyRec_Frame(), 1499);
    EXPECT_EQ(DummyRec_FinishRecording(), 1);
    EXPECT_EQ(g_slots.lengths[0], 4u * 1499);
    EXPECT_EQ(DummyRec_State(), 0);
    EXPECT_EQ(DummyRec_FinishRecording(), 0);
}

// Both training buttons down, one of them pressed now, open the menu once;
// while the chord stays held neither button starts the standby, and once
// both are up the chord works again.
TEST_F(DummyRecorderTest, TheTwoButtonChordOpensTheMenuOncePerPress) {
    DummyRec_PreStep({});  // the latch a new battle sets goes with no button held
    EXPECT_FALSE(DummyRec_CheckMenuChord({true, true, false, false})) << "the record button alone";
    EXPECT_TRUE(DummyRec_CheckMenuChord({true, false, true, true}));
    EXPECT_FALSE(DummyRec_CheckMenuChord({true, false, true, false})) << "still held";
    lastRec = lastPlay = true;
    Step(true, true);
    EXPECT_EQ(g_DummyButtons.quick, kQuickIdle) << "the chord's buttons start no standby";
    Step(false, false);
    EXPECT_TRUE(DummyRec_CheckMenuChord({true, true, true, true}));
}

// With INPUTDISP on, recording shows the dummy's input and keeps the
// player's history as it stood; otherwise a side shows while a pad drives
// it, and the dummy without a pad while it plays a recording.
TEST_F(DummyRecorderTest, TheInputHistoryFollowsRecordingAndPlayback) {
    const PlayerPadTable savedTable = g_PlayerPadTable;
    g_PlayerPadTable.pad[0] = 0;
    g_PlayerPadTable.pad[1] = kNoPad;
    TrainingSettings_Set(kTrainingInputDispOffset, 1);
    BattleInputDisp_Setup(nullptr);
    const auto modes = [] {
        BattleInputDisp_Overlay(true);
        return std::vector<int32_t>{g_BtlInputHistoryDisp.sides[0].mode, g_BtlInputHistoryDisp.sides[1].mode};
    };
    EXPECT_EQ(modes(), (std::vector<int32_t>{kInputDispOn, kInputDispOff})) << "idle";
    DummyRec_StartRecording(2);
    EXPECT_EQ(modes(), (std::vector<int32_t>{kInputDispFrozen, kInputDispOn})) << "recording";
    DummyRec_Stop();
    Fill(2, 30);
    DummyRec_StartPlayback(2, 0);
    EXPECT_EQ(modes(), (std::vector<int32_t>{kInputDispOn, kInputDispOn})) << "playing back";
    TrainingSettings_Set(kTrainingInputDispOffset, 0);
    EXPECT_EQ(modes(), (std::vector<int32_t>{kInputDispOff, kInputDispOff})) << "switched off";
    g_PlayerPadTable = savedTable;
}

}  // namespace
