// The dummy's input recorder: fixed slot regions, the bound that keeps a long
// recording inside its slot and its storage, playback past a slot's end, and
// the first-input start.
#include <gtest/gtest.h>

#include <vector>

#include "battle/loop/battle_frame_services.h"
#include "boot/boot_services.h"
#include "boot/wakeup_load.h"
#include "replay/input_recorder.h"
#include "replay/replay_shell_hooks.h"
#include "shell/hook_call.h"
#include "battle/input/dummy_recording.h"
#include "training/battle_input_display.h"
#include "training/dummy_recorder.h"
#include "training/training_mode.h"

namespace {

class InputRecorderTest : public testing::Test {
protected:
    void SetUp() override {
        recorder.Attach(storage.data(), storage.size());
        recorder.fixedSlots = 1;
        recorder.counting = 1;
    }
    // Records frames of the given words into a slot.
    void Record(int32_t slot, int32_t frames, uint16_t first = 1) {
        recorder.state = kRecorderRecording;
        ASSERT_TRUE(recorder.StartSlot(slot));
        for (int32_t f = 0; f < frames; ++f) {
            recorder.input[0] = uint16_t(first + f);
            recorder.input[1] = uint16_t(0x8000 | f);
            recorder.Step();
        }
    }
    std::vector<uint8_t> storage = std::vector<uint8_t>(kRecorderStorageBytes + 16, 0xEE);
    ReplayPlayback recorder;
};

TEST_F(InputRecorderTest, FixedSlot9StartsAt58977AndHolds1499Frames) {
    Record(9, kRecorderFixedSlotFrames);
    EXPECT_EQ(recorder.EntryStart(9), 58977u);
    EXPECT_EQ(recorder.EntryLength(9), 4u * 1499);
    EXPECT_EQ(recorder.overflow, 0);
    EXPECT_TRUE(recorder.IsFull());
    // The last frame ends at byte 64,973 of the data area.
    EXPECT_EQ(storage[kRecorderDataBase + 64972], 0x85);
    EXPECT_EQ(storage[kRecorderDataBase + 64973], 0xEE);

    // A 1500th frame is not written, so the slot never runs into the next
    // one (nor, for slot 9, past the storage).
    recorder.input[0] = recorder.input[1] = 0x7777;
    EXPECT_EQ(recorder.Step(), 1);
    EXPECT_EQ(recorder.overflow, 1);
    EXPECT_EQ(recorder.EntryLength(9), 4u * 1499);
    EXPECT_EQ(storage[kRecorderDataBase + 64973], 0xEE);
}

TEST_F(InputRecorderTest, NeighbouringSlotsKeepTheirFrames) {
    Record(1, 20, 0x100);
    Record(0, 5000, 0x200);  // far more than a slot holds
    recorder.state = kRecorderPlaying;
    ASSERT_TRUE(recorder.StartSlot(1));
    EXPECT_EQ(recorder.length, 20);
    recorder.Step();
    EXPECT_EQ(recorder.input[0], 0x100);
}

TEST_F(InputRecorderTest, PlaybackPastTheSlotsEndGivesInputZero) {
    Record(3, 10);
    recorder.state = kRecorderPlaying;
    ASSERT_TRUE(recorder.StartSlot(-1));
    EXPECT_EQ(recorder.slot, 3);
    std::vector<uint16_t> played;
    for (int32_t f = 0; f < 12; ++f) {
        recorder.Step();
        played.push_back(recorder.input[0]);
    }
    EXPECT_EQ(played, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0}));
}

TEST_F(InputRecorderTest, WithoutAnEntryTheStepGivesZero) {
    ReplayPlayback none;
    none.Init();
    none.input[0] = 5;
    EXPECT_FALSE(none.StartSlot(0));
    EXPECT_EQ(none.Step(), 0);
    EXPECT_EQ(none.input[0], 0);
    recorder.state = kRecorderRecording;
    EXPECT_FALSE(recorder.StartSlot(kRecorderSlots));
    EXPECT_EQ(recorder.Step(), 0);
}

TEST_F(InputRecorderTest, TheFirstInputStartSkipsIdleFrames) {
    recorder.state = kRecorderRecording;
    recorder.waitForInput = 1;
    ASSERT_TRUE(recorder.StartSlot(2));
    for (uint16_t word : {0, 0, 0, 6, 0, 3}) {
        recorder.input[0] = word;
        recorder.input[1] = 0;
        recorder.Step();
    }
    EXPECT_EQ(recorder.frame, 3);
    recorder.state = kRecorderPlaying;
    ASSERT_TRUE(recorder.StartSlot(2));
    std::vector<uint16_t> played;
    for (int32_t f = 0; f < 3; ++f) {
        recorder.Step();
        played.push_back(recorder.input[0]);
    }
    EXPECT_EQ(played, (std::vector<uint16_t>{6, 0, 3}));
}

// The wake-up reaches both recorders and the battle's input history
// through the boot's seams, as the game runs them.
TEST(InputRecorderInstances, TheWakeUpSetsThemUpThroughTheBootSeams) {
    const BootServices kept = g_BootServices;
    const BtlFrameServices keptFrame = BtlFrame_Services();
    Replay_ShellHooks().loadGlobalResources();
    g_TrainingRecorder.Init();
    g_TakeoverRecorder.Init();
    Hook_Call(g_BootServices.data.resetReplayPlayback);
    Hook_Call(g_BootServices.data.loadPauseTraining);
    EXPECT_EQ(g_TrainingRecorder.fixedSlots, 1);
    EXPECT_EQ(g_TrainingRecorder.state, kRecorderIdle);
    EXPECT_GE(g_TrainingRecorder.storageSize, kRecorderStorageBytes);
    EXPECT_GE(g_TakeoverRecorder.storageSize, kRecorderStorageBytes);
    EXPECT_EQ(g_BtlInputHistoryDisp.enabled, 1);
    EXPECT_EQ(g_BtlInputHistoryDisp.sides[1].icons, &g_WakeupResources.monitor);
    // Training's overlay draws the input history with its own displays.
    EXPECT_EQ(BtlFrame_Services().trainingOverlays, &TrainingMode_Overlay);
    Boot_SetServices(kept);
    BtlFrame_SetServices(keptFrame);
}

// The practice dummy records into the training instance's storage in its
// layout: slot 3's entry starts at its fixed place and holds the frames the
// battle's dummy track wrote there, which the instance then plays back.
TEST(InputRecorderInstances, TheDummyRecordsIntoTheTrainingInstancesStorage) {
    const BootServices kept = g_BootServices;
    const BtlFrameServices keptFrame = BtlFrame_Services();
    Replay_ShellHooks().loadGlobalResources();
    Hook_Call(g_BootServices.data.loadPauseTraining);
    DummyRec_Attach();
    DummyRec_StartRecording(3);
    for (uint16_t frame = 0; frame < 5; ++frame) {
        g_BtlDummyRecording->playback.sideWords[1] = uint16_t(0x0600 | frame);
        BtlInput_PlaybackStep();
    }
    EXPECT_EQ(DummyRec_FinishRecording(), 1);
    EXPECT_EQ(g_TrainingRecorder.EntryStart(3), 3u * kRecorderFixedSlotBytes);
    EXPECT_EQ(g_TrainingRecorder.EntryLength(3), 20u);
    g_TrainingRecorder.state = kRecorderPlaying;
    ASSERT_TRUE(g_TrainingRecorder.StartSlot(3));
    EXPECT_EQ(g_TrainingRecorder.length, 5);
    for (uint16_t frame = 0; frame < 5; ++frame) {
        ASSERT_EQ(g_TrainingRecorder.Step(), 1);
        EXPECT_EQ(g_TrainingRecorder.input[1], uint16_t(0x0600 | frame));
    }
    DummyRec_ClearSlot(3);
    EXPECT_EQ(g_TrainingRecorder.EntryLength(3), 0u);
    g_TrainingRecorder.Init();
    g_BtlDummyRecording = nullptr;
    Boot_SetServices(kept);
    BtlFrame_SetServices(keptFrame);
}

}  // namespace
