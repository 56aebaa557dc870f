// The practice dummy's recordings as the battle fills and reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "battle/input/battle_input_history.h"
#include "battle/input/dummy_recording.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/online_input_state.h"
#include "chara/state/replay_state.h"
#include "input/input_lock.h"
#include "input/pad_input.h"

namespace {

// Drives the dummy's two tracks through their step functions, with a fake that reports every pad
// as present. While a track records, BtlInput_Record folds a pad into a side's word and the step
// stores both words as four bytes; while it plays, the step reads them back and they can take the
// place of a side's pad. The input code reaches tracks and pads through globals, so the fixture
// points these at its own members and clears them after each test.
class PadsForRecording : public CPadInput {
public:
    int32_t IsPadPresent(int32_t) const override { return 1; }
};

class DummyRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_BtlDummyRecording = &recording;
        for (BtlDummyTrack* track : {&recording.record, &recording.playback}) {
            track->frames = storage.data();
            track->frameBytes = storage.size();
        }
        g_BattlePadInput = &pads;
        PadInputLock_Reset();
        BtlInput_Reset();
    }
    // The globals outlive the fixture, so they must let go of its members, and a mode, replay or
    // online flag must not reach the next test.
    void TearDown() override {
        g_BtlDummyRecording = nullptr;
        g_BattlePadInput = nullptr;
        g_BtlOnlineInputState = BtlOnlineInputState{};
        g_BtlModeInfo = BtlModeInfo{};
        BtlReplayState_Reset();
        BtlInput_Reset();
    }
    // Directions are keypad digits, 6 forward and 5 neutral. Clearing the buttons first keeps an
    // earlier call's button from staying held; a negative button holds none.
    void Hold(int32_t pad, uint8_t dir, int32_t button) {
        pads.pads[pad].dir = PadDirWord{dir, kPadDirUnchanged, kPadDirUnchanged, 0};
        for (uint8_t& flags : pads.pads[pad].buttons) flags = 0;
        if (button >= 0) pads.pads[pad].buttons[button] = kPadHeld;
    }
    BtlDummyRecording recording;
    // The frames of a free slot in the training recorder: 64 KiB.
    std::vector<uint8_t> storage = std::vector<uint8_t>(65536);
    PadsForRecording pads;
};

TEST_F(DummyRecordingTest, RecordsUntilTheBufferIsFullThenPlaysBack) {
    // Both buffers run the same way, each under its own state.
    struct Buffer {
        BtlDummyTrack* track;
        int32_t (*step)();
    };
    for (const Buffer b : {Buffer{&recording.record, BtlInput_RecordStep}, Buffer{&recording.playback, BtlInput_PlaybackStep}}) {
        BtlDummyTrack& t = *b.track;
        t.state = kDummyRecording;
        int32_t stored = 0;
        // 20000 steps overrun the buffer: at four bytes a frame 65536 bytes take 16384 frames, and
        // the remaining 3616 steps add 0.
        for (int32_t frame = 0; frame < 20000; ++frame) {
            t.sideWords[0] = uint16_t(frame);
            t.sideWords[1] = uint16_t(~frame);
            stored += b.step();
        }
        EXPECT_EQ(stored, 16384);
        EXPECT_EQ(t.full, 1);
        EXPECT_EQ(t.recordedLength, 4 * 16384);

        t.state = kDummyPlaying;
        // Recording left full set, so it is cleared and the frame rewound before playback. The
        // length is in bytes: 4 * 3 is three frames, which the loop repeats over the seven steps.
        t.full = 0;
        t.frame = 0;
        t.loop = 1;
        t.playbackLength = 4 * 3;
        uint16_t played[7];
        for (uint16_t& word : played) {
            ASSERT_EQ(b.step(), 1);
            word = t.sideWords[0];
        }
        const uint16_t expected[] = {0, 1, 2, 0, 1, 2, 0};
        EXPECT_TRUE(std::equal(std::begin(played), std::end(played), std::begin(expected)));
        EXPECT_EQ(t.sideWords[1], uint16_t(~0));
        t.state = kDummyOff;
    }
}

TEST_F(DummyRecordingTest, ALengthLimitStopsIt) {
    recording.record.state = kDummyRecording;
    // The limit counts frames, not bytes: ten of the thirty steps store, and full stays 0 because
    // the buffer itself still has room.
    recording.record.lengthLimit = 10;
    int32_t stored = 0;
    for (int32_t frame = 0; frame < 30; ++frame) stored += BtlInput_RecordStep();
    EXPECT_EQ(stored, 10);
    EXPECT_EQ(recording.record.full, 0);
}

TEST_F(DummyRecordingTest, ReplaysAndOnlineBattlesLeaveItAlone) {
    recording.record.state = kDummyRecording;
    recording.playback.state = kDummyPlaying;
    EXPECT_TRUE(BtlInput_IsRecordState(1));
    EXPECT_TRUE(BtlInput_IsPlaybackState(0));
    // A held direction and button make a word that is not zero, so the zero side word checked
    // below shows that BtlInput_Record kept out.
    Hold(0, 6, 0);
    for (int32_t outside : {0, 1}) {
        g_BtlOnlineInputState.active = outside;
        g_BtlReplayState.playback = 1 - outside;
        BtlInput_Record(0, false);
        EXPECT_EQ(BtlInput_RecordStep(), 0);
        EXPECT_EQ(BtlInput_PlaybackStep(), 0);
        EXPECT_FALSE(BtlInput_IsRecordState(1));
        EXPECT_FALSE(BtlInput_IsPlaybackState(0));
        uint16_t word = 0;
        EXPECT_FALSE(BtlInput_DummyWord(1, word));
    }
    EXPECT_EQ(recording.record.frame, 0);
    EXPECT_EQ(recording.record.sideWords[0], 0);
    g_BtlOnlineInputState = BtlOnlineInputState{};
    BtlReplayState_Reset();
    // With the online and replay states cleared again, the null recording is the reason left for
    // the step to return 0.
    g_BtlDummyRecording = nullptr;
    EXPECT_EQ(BtlInput_RecordStep(), 0);
}

TEST_F(DummyRecordingTest, RecordingTakesThePadWordMirroredAsAsked) {
    recording.playback.state = kDummyRecording;
    Hold(1, 3, 1);  // down-forward, button B
    BtlInput_Record(1, true);
    // Mirroring turns direction 3 into 1 in the high byte; button 1 is in the pair of bits 0 and
    // 1, which folds to bit 0, giving 0x101.
    EXPECT_EQ(recording.playback.sideWords[1], 0x101);  // down-back, the first pair
    EXPECT_EQ(recording.record.sideWords[1], 0);        // the record state is off
    BtlInput_Record(1, false);
    EXPECT_EQ(recording.playback.sideWords[1], 0x301);
    // The frame's step runs the second buffer while it is on.
    BtlInput_SetDelay(0);
    EXPECT_EQ(recording.playback.frame, 1);
    EXPECT_EQ(recording.playback.recordedLength, 4);
}

// While the player's pad drives the dummy (the pads swapped to record it),
// the dummy's words are kept as its side's; a recording that waits for the
// first input stores nothing before it.
TEST_F(DummyRecordingTest, ASwappedPadRecordsAsTheFighterItDrives) {
    g_BtlModeInfo.playKind = kPlayKindTraining;
    g_BtlModeInfo.sideSwap = 1;
    BtlDummyTrack& t = recording.playback;
    t.state = kDummyRecording;
    t.waitForInput = 1;
    Hold(0, 5, -1);
    BtlInput_Record(0, false);
    // The step answers 1 even while it waits, so the unmoved frame, not the return value, shows
    // that the neutral pad was not stored.
    EXPECT_EQ(BtlInput_PlaybackStep(), 1);
    EXPECT_EQ(t.frame, 0) << "nothing stored before the first input";
    Hold(0, 6, 0);
    BtlInput_Record(0, false);
    EXPECT_EQ(t.sideWords[1], 0x601);
    EXPECT_EQ(t.sideWords[0], 0);
    EXPECT_EQ(BtlInput_PlaybackStep(), 1);
    EXPECT_EQ(t.recordedLength, 4);
    // Side 0's word fills bytes 0 and 1, so side 1's 0x601 starts at byte 2, low byte first.
    EXPECT_EQ(storage[2], 0x01);
    EXPECT_EQ(storage[3], 0x06);
}

TEST_F(DummyRecordingTest, PlayedWordsReplaceThePadOfTheirSide) {
    g_BtlModeInfo.humanSide = 0;
    Hold(0, 6, -1);
    Hold(1, 4, -1);
    struct Case {
        int32_t recordState;
        int32_t playbackState;
        int32_t playKind;
        uint8_t side0;  // the direction each side's entry 0 shows
        uint8_t side1;
    };
    const Case cases[] = {
        {kDummyOff, kDummyPlaying, kPlayKindVersusCpu, 6, 2},    // the second buffer drives the dummy's side
        {kDummyPlaying, kDummyPlaying, kPlayKindVersusCpu, 6, 4}, // not while both play
        {kDummyPlaying, kDummyOff, kPlayKindTraining, 6, 8},      // the record drives side 1 in training
        {kDummyPlaying, kDummyOff, kPlayKindVersusCpu, 6, 4},     // ... and only there
    };
    for (const Case& c : cases) {
        recording.record.state = c.recordState;
        recording.playback.state = c.playbackState;
        // The high byte is the direction, so each source shows its own digit: 6 and 4 from the
        // pads, 2 from the second buffer, 8 from the record. Entry 0 then tells which one won.
        recording.playback.sideWords[0] = recording.playback.sideWords[1] = 0x0201;
        recording.record.sideWords[0] = recording.record.sideWords[1] = 0x0800;
        // The played words are the ones already read for this frame.
        recording.playback.loop = recording.record.loop = 0;
        recording.playback.full = recording.record.full = 1;
        g_BtlModeInfo.playKind = c.playKind;
        BtlInput_Reset();
        BtlInput_SetDelay(0);
        EXPECT_EQ(BtlInput_GetEntry(0).Direction(), c.side0) << c.recordState << c.playbackState << c.playKind;
        EXPECT_EQ(BtlInput_GetEntry(1).Direction(), c.side1) << c.recordState << c.playbackState << c.playKind;
    }
}

// The direction goes in the high byte, and button bits 2n and 2n+1 fold into bit n. In
// 0b1000000010 bits 1 and 9 are set, which become bits 0 and 4, or 0x11; the five pairs end at bit
// 9, so 0xC00 is lost.
TEST(DummyRecordingWord, ButtonPairsFoldIntoTheLowBits) {
    EXPECT_EQ(BtlInput_FoldWord(6, 0), 0x600);
    EXPECT_EQ(BtlInput_FoldWord(2, 0b11), 0x201);
    EXPECT_EQ(BtlInput_FoldWord(3, 0b1000000010), 0x311);
    EXPECT_EQ(BtlInput_FoldWord(5, 0xC00), 0x500);  // buttons beyond the pairs drop
}

}  // namespace
