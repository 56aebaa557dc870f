/*
 * Feeds one player's inputs into the queue and reads them back, confirmed or predicted. AddInput
 * stores an input under its frame plus the delay and writes that frame back into the input, or
 * NullFrame when it was not stored. GetInput answers true with a stored input, or false with a
 * prediction that repeats the last one; later inputs are then compared with what was predicted.
 * The frame GetInput last asked for also limits what DiscardConfirmedFrames may drop.
 */
#include "rollback/input_queue.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kSize = 4;

// The value sits in the first and last byte, so a copy or a clearing that stops early can be seen.
GameInput Input(int32_t frame, uint8_t value) {
    GameInput input;
    const uint8_t bytes[kSize] = {value, 0, 0, value};
    input.Init(frame, bytes, kSize);
    return input;
}

// Stores frames first..last, frame f with value f + 1; checks each is stored
// under its own frame.
void AddFrames(InputQueue& queue, int32_t first, int32_t last) {
    for (int32_t frame = first; frame <= last; ++frame) {
        // With frame + 1 as the value, frame 0 holds 1 and can't be mistaken for a zero filler.
        GameInput input = Input(frame, uint8_t(frame + 1));
        queue.AddInput(input);
        ASSERT_EQ(input.frame, frame);
    }
}

uint8_t StoredValue(const InputQueue& queue, int32_t frame) {
    GameInput out;
    EXPECT_TRUE(queue.GetConfirmedInput(frame, &out)) << "frame " << frame;
    return out.bits[0];
}

TEST(InputQueue, FirstInputWithADelayStoresZeroFillersBeforeIt) {
    InputQueue queue;
    queue.Init(kSize);
    queue.SetFrameDelay(2);
    GameInput input = Input(0, 9);
    queue.AddInput(input);
    EXPECT_EQ(input.frame, 2);
    EXPECT_EQ(StoredValue(queue, 0), 0);
    EXPECT_EQ(StoredValue(queue, 1), 0);
    EXPECT_EQ(StoredValue(queue, 2), 9);
}

TEST(InputQueue, RaisingTheDelayRepeatsTheLastInput) {
    InputQueue queue;
    queue.Init(kSize);
    AddFrames(queue, 0, 10);
    queue.SetFrameDelay(2);
    GameInput input = Input(11, 99);
    queue.AddInput(input);
    EXPECT_EQ(input.frame, 13);
    // Frame 11 now lands on 13, so 11 and 12 are filled with copies of frame 10, whose value is
    // 11.
    EXPECT_EQ(StoredValue(queue, 11), 11);
    EXPECT_EQ(StoredValue(queue, 12), 11);
    EXPECT_EQ(StoredValue(queue, 13), 99);
}

TEST(InputQueue, LoweringTheDelayDropsInputsUntilTheFramesCatchUp) {
    InputQueue queue;
    queue.Init(kSize);
    queue.SetFrameDelay(2);
    for (int32_t frame = 0; frame <= 5; ++frame) {
        GameInput input = Input(frame, 1);
        queue.AddInput(input);
        ASSERT_EQ(input.frame, frame + 2);
    }
    // The queue already holds frames up to 5 + 2 = 7. Without a delay, inputs 6 and 7 would land
    // on frames that are taken, and 8 is the first free one.
    queue.SetFrameDelay(0);
    for (int32_t frame : {6, 7}) {
        GameInput input = Input(frame, 1);
        queue.AddInput(input);
        EXPECT_EQ(input.frame, GameInput::NullFrame) << frame;
    }
    GameInput input = Input(8, 1);
    queue.AddInput(input);
    EXPECT_EQ(input.frame, 8);
}

TEST(InputQueue, NothingReceivedPredictsZero) {
    InputQueue queue;
    queue.Init(kSize);
    // Starts with another frame and value, so the zeros below must have been written by GetInput.
    GameInput out = Input(5, 7);
    EXPECT_FALSE(queue.GetInput(0, &out));
    EXPECT_EQ(out.frame, 0);
    EXPECT_EQ(out.size, kSize);
    EXPECT_EQ(out.bits[0], 0);
    EXPECT_EQ(out.bits[3], 0);
}

TEST(InputQueue, PredictionRepeatsTheLastInputAndEndsOnlyWhenItHeld) {
    struct Case {
        const char* name;
        uint8_t frame6;
        int32_t first_incorrect;
    };
    const Case cases[] = {
        {"prediction right", 6, GameInput::NullFrame},
        {"frame 6 differs", 42, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputQueue queue;
        queue.Init(kSize);
        AddFrames(queue, 0, 5);
        GameInput out;
        EXPECT_FALSE(queue.GetInput(6, &out));
        EXPECT_EQ(out.bits[0], 6);  // frame 5's input
        EXPECT_FALSE(queue.GetInput(7, &out));
        EXPECT_EQ(out.bits[0], 6);
        EXPECT_EQ(out.frame, 7);

        GameInput six = Input(6, c.frame6);
        queue.AddInput(six);
        // Frame 7 carries the same value as frame 6. In the second case both differ from the
        // predicted 6, and the earlier frame is the one reported.
        GameInput seven = Input(7, c.frame6);
        queue.AddInput(seven);
        EXPECT_EQ(queue.GetFirstIncorrectFrame(), c.first_incorrect);
        // A prediction that held ends: frame 7 is now confirmed. One that
        // failed goes on, so frame 7 still comes predicted.
        EXPECT_EQ(queue.GetInput(7, &out), c.first_incorrect == GameInput::NullFrame);
    }
}

TEST(InputQueue, EqualComparesBitsAndSizeButNotFrames) {
    EXPECT_TRUE(Input(3, 5).Equal(Input(9, 5)));
    EXPECT_FALSE(Input(3, 5).Equal(Input(3, 6)));
    GameInput shorter = Input(3, 5);
    // The bytes stay the same; the size alone makes the two unequal.
    shorter.size = 2;
    EXPECT_FALSE(Input(3, 5).Equal(shorter));
}

TEST(InputQueue, DiscardKeepsWhatWasLastAskedFor) {
    InputQueue queue;
    queue.Init(kSize);
    AddFrames(queue, 0, 25);
    GameInput out;
    ASSERT_TRUE(queue.GetInput(15, &out));
    // Frame 15 was the last one asked for, so 16 to 20 must survive although the call names 20.
    queue.DiscardConfirmedFrames(20);
    ASSERT_TRUE(queue.GetInput(16, &out));
    EXPECT_EQ(out.bits[0], 17);
    EXPECT_TRUE(queue.GetInput(20, &out));
}

// A peer can name any frame: a full ring refuses inputs instead of writing
// over what it holds, and a frame far ahead stops filling once the ring is
// full instead of looping through every frame in between.
TEST(InputQueue, AFullRingRefusesInputsAndKeepsWhatItHolds) {
    InputQueue queue;
    queue.Init(kSize);
    AddFrames(queue, 0, InputQueue::kLength - 1);
    // Frames 0 to kLength - 1 fill the ring, so this is the first input without room.
    GameInput next = Input(InputQueue::kLength, 1);
    queue.AddInput(next);
    EXPECT_EQ(next.frame, GameInput::NullFrame);
    EXPECT_EQ(StoredValue(queue, 0), 1);
    EXPECT_EQ(StoredValue(queue, InputQueue::kLength - 1), uint8_t(InputQueue::kLength));

    InputQueue far;
    far.Init(kSize);
    GameInput leap = Input(1 << 30, 1);
    far.AddInput(leap);
    EXPECT_EQ(leap.frame, GameInput::NullFrame);
}

}  // namespace
