// Frame stepping of kdx6 cursors: timing, end actions, loops, pending changes,
// command jumps, locks and the cursor snapshot.
#include "sprite/kdx6_step.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds small patterns in memory from rows of frame settings and drives a cursor through them,
// one KDX6_FrameStep at a time. The cursor finds its frame by pattern and frame number in the list
// it points to, so a test can replace a pattern between runs. The events record works both ways:
// lock and command go in with the step, and frameChanged, patternChanged, jumped and stopped come
// out. The last test saves a cursor to bytes and restores it.
struct FrameSpec {
    uint16_t duration;
    uint8_t endAction;
    uint8_t endFlags = 0;
    int16_t jumpTarget = 0;
    int16_t loopCount = 0;
    int16_t loopExit = 0;
    int16_t commandJump = 0;
};

// Replaces whatever the slot held. The number is used as an index unchecked, so it must be a valid
// slot of the list.
void AddPattern(Kdx6PatternList* list, int number, std::initializer_list<FrameSpec> frames) {
    auto pattern = std::make_unique<Kdx6Pattern>();
    for (const FrameSpec& spec : frames) {
        auto frame = std::make_unique<Kdx6Frame>();
        Kdx6FrameDisplay& d = frame->display;
        d.duration = spec.duration;
        d.endAction = spec.endAction;
        d.endFlags = spec.endFlags;
        d.jumpTarget = spec.jumpTarget;
        d.loopCount = spec.loopCount;
        d.loopExit = spec.loopExit;
        d.commandJumpTarget = spec.commandJump;
        pattern->frames.push_back(std::move(frame));
    }
    list->patterns[size_t(number)] = std::move(pattern);
}

struct StepFixture : ::testing::Test {
    Kdx6PatternList list;
    Kdx6AnimCursor cursor;
    void SetUp() override { cursor.data = &list; }
    // Steps until the frame changes; answers how many steps that took.
    int StepsUntilFrameChange(int limit = 50) {
        for (int i = 1; i <= limit; ++i) {
            // A fresh record for each step keeps an earlier frameChanged from being counted again.
            Kdx6StepEvents e;
            KDX6_FrameStep(&cursor, &e);
            if (e.frameChanged) return i;
        }
        return -1;
    }
};

TEST_F(StepFixture, FramesLastTheirDurationAtEverySpeed) {
    // A duration of 3 lasts 3 + 1 steps at speeds 128 and 256, but 2 x 3 + 1 at 64: halving 128
    // stretches the frame, doubling it does not shorten it.
    struct Case {
        int speed;
        int stepsAfterEntry;  // steps from entering frame 1 to leaving it
    } cases[] = {{128, 4}, {256, 4}, {64, 7}};
    for (const Case& c : cases) {
        AddPattern(&list, 0, {{0, Kdx6End_NextFrame}, {3, Kdx6End_NextFrame}, {100, Kdx6End_Stop}});
        cursor = Kdx6AnimCursor{};
        // The assignment above also cleared the list pointer that SetUp had set.
        cursor.data = &list;
        cursor.speed = c.speed;
        ASSERT_GE(StepsUntilFrameChange(), 1);
        ASSERT_EQ(cursor.frame, 1);
        EXPECT_EQ(StepsUntilFrameChange(), c.stepsAfterEntry) << c.speed;
        EXPECT_EQ(cursor.frame, 2);
    }
}

TEST_F(StepFixture, PendingFrameCountsTheApplyingStep) {
    AddPattern(&list, 0, {{50, Kdx6End_NextFrame}, {3, Kdx6End_NextFrame}, {50, Kdx6End_Stop}});
    cursor.pendingFrame = 1;
    Kdx6StepEvents e;
    EXPECT_EQ(KDX6_FrameStep(&cursor, &e), 1);
    EXPECT_EQ(cursor.frame, 1);
    EXPECT_EQ(cursor.elapsed, 1);
    // The applying step already left elapsed at 1, so three more steps end the frame, against four
    // when an end action enters it.
    EXPECT_EQ(StepsUntilFrameChange(), 3);
}

TEST_F(StepFixture, SpeedZeroNeverEnds) {
    AddPattern(&list, 0, {{2, Kdx6End_NextFrame}, {2, Kdx6End_Stop}});
    cursor.speed = 0;
    EXPECT_EQ(StepsUntilFrameChange(20), -1);
    EXPECT_EQ(cursor.progress, 0.0f);
}

TEST_F(StepFixture, LoopCounterLeavesTheLoopOnTheThirdPass) {
    // Frame 0 loads the counter with 3; frame 2 jumps back to frame 1 until
    // the counter runs out, then exits to frame 3.
    AddPattern(&list, 0,
               {{0, Kdx6End_NextFrame, 0, 0, 3},
                {0, Kdx6End_NextFrame},
                {0, Kdx6End_JumpInPattern, Kdx6EndFlag_LoopCounter, 1, 0, 3},
                {50, Kdx6End_Stop}});
    cursor.pendingFrame = 0;
    std::vector<int> visited;
    // The limit of 20 makes an endless loop fail in the comparison below instead of hanging the
    // test.
    for (int i = 0; i < 20 && cursor.frame != 3; ++i) {
        Kdx6StepEvents e;
        KDX6_FrameStep(&cursor, &e);
        if (e.frameChanged) visited.push_back(cursor.frame);
    }
    // Frame 2 is reached three times: twice it jumps back to frame 1, and the third time it exits.
    // Entering frame 0 is not recorded as a change.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 1, 2, 1, 2, 3}));
}

TEST_F(StepFixture, PredictionTakesTheExitOnlyForCounterOne) {
    // Frames 7 and 9 do not exist in this pattern; both the prediction and the step just yield the
    // number.
    AddPattern(&list, 0, {{5, Kdx6End_JumpInPattern, Kdx6EndFlag_LoopCounter, 7, 0, 9}});
    cursor.loopCounter = 0;
    EXPECT_EQ(Kdx6AnimCursor_PredictNextFrame(&cursor, -1, -1), 7);
    cursor.loopCounter = 1;
    EXPECT_EQ(Kdx6AnimCursor_PredictNextFrame(&cursor, -1, -1), 9);
    // The step itself takes the exit with the counter at 0.
    cursor.loopCounter = 0;
    // Elapsed equal to the duration makes the very next step run the end action.
    cursor.elapsed = 5;
    Kdx6StepEvents e;
    KDX6_FrameStep(&cursor, &e);
    EXPECT_EQ(cursor.frame, 9);
}

TEST_F(StepFixture, LockKeepsThePatternButStillJumps) {
    AddPattern(&list, 0, {{0, Kdx6End_GoToPattern, 0, 4}});
    AddPattern(&list, 4, {{9, Kdx6End_Stop}});
    Kdx6StepEvents locked;
    locked.lock = 1;
    KDX6_FrameStep(&cursor, &locked);
    EXPECT_EQ(cursor.pattern, 0);
    EXPECT_EQ(locked.jumped, 1);
    EXPECT_EQ(locked.patternChanged, 0);
    Kdx6StepEvents free;
    // The locked step left the cursor in pattern 0, so the same end action runs again and now gets
    // through.
    KDX6_FrameStep(&cursor, &free);
    EXPECT_EQ(cursor.pattern, 4);
    EXPECT_EQ(free.patternChanged, 1);
}

TEST_F(StepFixture, PendingPatternDropsThePendingFrame) {
    AddPattern(&list, 0, {{9, Kdx6End_Stop}});
    // Five frames make the requested frame 4 a real one, so landing on frame 0 shows the request
    // was dropped and not merely out of range.
    AddPattern(&list, 10, {{9, Kdx6End_Stop}, {9, Kdx6End_Stop}, {9, Kdx6End_Stop}, {9, Kdx6End_Stop}, {9, 3}});
    cursor.pendingPattern = 10;
    cursor.pendingFrame = 4;
    Kdx6StepEvents e;
    KDX6_FrameStep(&cursor, &e);
    EXPECT_EQ(cursor.pattern, 10);
    EXPECT_EQ(cursor.frame, 0);
    EXPECT_EQ(cursor.pendingFrame, -1);
}

TEST_F(StepFixture, StopHaltsAndCommandJumpStillWorks) {
    AddPattern(&list, 0, {{0, Kdx6End_Stop, Kdx6EndFlag_CommandToPattern, 0, 0, 0, 2}});
    AddPattern(&list, 2, {{9, Kdx6End_Stop}});
    Kdx6StepEvents e;
    KDX6_FrameStep(&cursor, &e);
    EXPECT_EQ(e.stopped, 1);
    EXPECT_EQ(cursor.elapsed, -1);
    // While halted, with elapsed at -1, a pending frame is neither applied nor cleared. Only the
    // command moves the cursor, to pattern 2, and elapsed stays at -1 even then.
    cursor.pendingFrame = 0;
    Kdx6StepEvents waiting;
    EXPECT_EQ(KDX6_FrameStep(&cursor, &waiting), 0);
    EXPECT_EQ(cursor.pendingFrame, 0);
    Kdx6StepEvents command;
    command.command = 1;
    EXPECT_EQ(KDX6_FrameStep(&cursor, &command), 1);
    EXPECT_EQ(cursor.pattern, 2);
    EXPECT_EQ(cursor.elapsed, -1);
}

TEST_F(StepFixture, MissingFramesStepNothing) {
    Kdx6StepEvents e;
    EXPECT_EQ(KDX6_FrameStep(&cursor, &e), 0);
    EXPECT_EQ(cursor.stepCount, 0);
    // With a single frame, the next-frame action carries the cursor to frame 1, past the end,
    // where a further step returns 0 just as it did for the empty slot.
    AddPattern(&list, 0, {{0, Kdx6End_NextFrame}});
    KDX6_FrameStep(&cursor, &e);
    EXPECT_EQ(cursor.frame, 1);
    EXPECT_EQ(KDX6_FrameStep(&cursor, &e), 0);
    cursor.data = nullptr;
    EXPECT_EQ(Kdx6AnimCursor_GetEndAction(&cursor), 0);
}

TEST_F(StepFixture, SnapshotRoundTripsWithListId) {
    AddPattern(&list, 0, {{4, Kdx6End_NextFrame}, {4, Kdx6End_Stop}});
    cursor.speed = 96;
    for (int i = 0; i < 3; ++i) {
        Kdx6StepEvents e;
        KDX6_FrameStep(&cursor, &e);
    }
    cursor.reserved = -7;
    uint8_t buffer[kKdx6CursorSnapshotSize];
    ASSERT_EQ(Kdx6AnimCursor_SaveState(&cursor, buffer), 65);
    float progress;
    // Progress is stored low byte first, unlike the pattern, speed and list id, which put the high
    // byte first. The memcpy therefore expects a little-endian host.
    const uint8_t le[4] = {buffer[44], buffer[45], buffer[46], buffer[47]};
    std::memcpy(&progress, le, 4);
    EXPECT_EQ(progress, cursor.progress);
    EXPECT_GT(progress, 0.0f);
    EXPECT_EQ(buffer[3], 0);  // pattern 0, big-endian
    EXPECT_EQ(buffer[35], 96);
    Kdx6AnimCursor loaded;
    // Byte 56 holds the stepped flag. A 7 loads as 1 and is saved again as 1, so the byte is set
    // to 1 before the two buffers are compared.
    buffer[56] = 7;
    ASSERT_EQ(Kdx6AnimCursor_LoadState(&loaded, buffer), 65);
    EXPECT_EQ(loaded.stepped, 1);
    uint8_t again[kKdx6CursorSnapshotSize];
    Kdx6AnimCursor_SaveState(&loaded, again);
    buffer[56] = 1;
    EXPECT_EQ(std::memcmp(buffer, again, sizeof buffer), 0);
    // The loaded cursor was never given a list; the pointer comes from the list id in bytes 61 to
    // 64.
    EXPECT_EQ(loaded.data, &list);
    // A list that is gone is not revived by an old snapshot.
    uint32_t goneId;
    {
        // The id is taken while the list lives and used after the scope has destroyed it. Since
        // the cursor still points to the live list, the load has to clear that pointer.
        Kdx6PatternList gone;
        goneId = gone.id;
    }
    buffer[61] = uint8_t(goneId >> 24);
    buffer[62] = uint8_t(goneId >> 16);
    buffer[63] = uint8_t(goneId >> 8);
    buffer[64] = uint8_t(goneId);
    Kdx6AnimCursor_LoadState(&loaded, buffer);
    EXPECT_EQ(loaded.data, nullptr);
}

}  // namespace
