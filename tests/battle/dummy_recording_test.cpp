// The practice dummy's recording as the battle fills and reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "battle/battle_input_history.h"
#include "battle/dummy_recording.h"
#include "chara/battle_flow_state.h"
#include "chara/online_input_state.h"
#include "chara/replay_state.h"

namespace {

class DummyRecordingTest : public ::testing::Test {
protected:
    void SetUp() override { g_BtlDummyRecording = &recording; }
    void TearDown() override {
        g_BtlDummyRecording = nullptr;
        g_BtlOnlineInputState = BtlOnlineInputState{};
        BtlReplayState_Reset();
    }
    BtlDummyRecording recording;
};

TEST_F(DummyRecordingTest, RecordsUntilTheBufferIsFullThenPlaysBack) {
    recording.recordState = kDummyRecording;
    int32_t stored = 0;
    for (int32_t frame = 0; frame < 20000; ++frame) {
        recording.sideWords[0] = uint16_t(frame);
        recording.sideWords[1] = uint16_t(~frame);
        stored += BtlInput_RecordStep();
    }
    EXPECT_EQ(stored, 16384);
    EXPECT_EQ(recording.full, 1);
    EXPECT_EQ(recording.recordedLength, 4 * 16384);

    recording.recordState = kDummyPlaying;
    recording.full = 0;
    recording.frame = 0;
    recording.loop = 1;
    recording.playbackLength = 4 * 3;
    uint16_t played[7];
    for (uint16_t& word : played) {
        ASSERT_EQ(BtlInput_RecordStep(), 1);
        word = recording.sideWords[0];
    }
    const uint16_t expected[] = {0, 1, 2, 0, 1, 2, 0};
    EXPECT_TRUE(std::equal(std::begin(played), std::end(played), std::begin(expected)));
    EXPECT_EQ(recording.sideWords[1], uint16_t(~0));
}

TEST_F(DummyRecordingTest, ALengthLimitStopsIt) {
    recording.recordState = kDummyRecording;
    recording.lengthLimit = 10;
    int32_t stored = 0;
    for (int32_t frame = 0; frame < 30; ++frame) stored += BtlInput_RecordStep();
    EXPECT_EQ(stored, 10);
    EXPECT_EQ(recording.full, 0);
}

TEST_F(DummyRecordingTest, ReplaysAndOnlineBattlesLeaveItAlone) {
    recording.recordState = kDummyRecording;
    EXPECT_TRUE(BtlInput_IsRecordState(1));
    EXPECT_FALSE(BtlInput_IsRecordState(0));
    for (int32_t outside : {0, 1}) {
        g_BtlOnlineInputState.active = outside;
        g_BtlReplayState.playback = 1 - outside;
        EXPECT_EQ(BtlInput_RecordStep(), 0);
        EXPECT_FALSE(BtlInput_IsRecordState(1));
    }
    EXPECT_EQ(recording.frame, 0);
    g_BtlDummyRecording = nullptr;
    g_BtlOnlineInputState = BtlOnlineInputState{};
    BtlReplayState_Reset();
    EXPECT_EQ(BtlInput_RecordStep(), 0);
}

TEST_F(DummyRecordingTest, ThePlayedWordDrivesTheDummySideOnly) {
    g_BtlModeInfo.humanSide = 0;
    recording.recordState = kDummyPlaying;
    recording.sideWords[1] = 0x0301;
    BtlInput_Reset();
    BtlInput_SetDelay(0);
    EXPECT_EQ(BtlInput_GetEntry(1).Direction(), 3);
    EXPECT_EQ(BtlInput_GetEntry(1).Buttons(), 1u);
    EXPECT_EQ(BtlInput_GetEntry(0).Direction(), kBtlInputNeutral);
    g_BtlModeInfo = BtlModeInfo{};
}

TEST(DummyRecordingWord, ButtonPairsFoldIntoTheLowBits) {
    EXPECT_EQ(BtlInput_FoldWord(6, 0), 0x600);
    EXPECT_EQ(BtlInput_FoldWord(2, 0b11), 0x201);
    EXPECT_EQ(BtlInput_FoldWord(3, 0b1000000010), 0x311);
    EXPECT_EQ(BtlInput_FoldWord(5, 0xC00), 0x500);  // buttons beyond the pairs drop
}

}  // namespace
