/*
 * Checks how a change request is replaced by another, how its move codes are indexed, and how
 * requests and records are stored as bytes. Assign decides by priority and the force flag whether
 * the incoming request is taken, and keeps some words of the target. MvChangeRecord then takes its
 * values from a request through TakeFrom. Save and Load return the number of bytes handled, or 0
 * when the buffer is too short or its contents do not add up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "script/move_request_snapshot.h"

namespace {

MvChangeRequest Request(const char* name, int32_t priority) {
    MvChangeRequest request;
    request.mvName = name;
    request.priority = priority;
    return request;
}

TEST(MoveRequestTest, APendingRequestGivesWayOnlyToAnEqualOrHigherPriorityUnlessForced) {
    struct Case {
        int32_t pending;
        int32_t incoming;
        int32_t force;
        bool taken;
    };
    // Without force the incoming priority must be at least the pending one: 3 against 5 is
    // refused, 5 against 5 is taken. With force even 0 replaces 10.
    const Case cases[] = {
        {5, 3, 0, false}, {5, 5, 0, true}, {3, 5, 0, true}, {10, 0, 1, true}, {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        MvChangeRequest next = Request("Mv_First", c.pending);
        EXPECT_EQ(next.Assign(Request("Mv_Second", c.incoming), c.force), c.taken ? 1 : 0) << c.pending;
        EXPECT_EQ(next.mvName, c.taken ? "Mv_Second" : "Mv_First") << c.pending;
        // A refused request must leave the pending one whole, so name and priority are both
        // compared with the old values.
        EXPECT_EQ(next.priority, c.taken ? c.incoming : c.pending) << c.pending;
    }
}

TEST(MoveRequestTest, AssignKeepsTheFinalizeCodeAndSparkWordsAndMarksOnlyThreeDotsForDeletion) {
    MvChangeRequest move;
    move.finalizeCode = 7;
    move.sparkDisableAttack = 8;
    move.sparkDisableMove = 9;
    MvChangeRequest request = Request("Mv_Next", 0);
    request.cmdNumber = 11;
    request.moveCodeEx[7] = 12;
    request.mvAction = 13;
    // These 99s differ from the 7 and 8 already in the target, so copying them by mistake would
    // show.
    request.finalizeCode = 99;
    request.sparkDisableAttack = 99;
    move.Assign(request, 1);
    EXPECT_EQ(move.cmdNumber, 11);
    EXPECT_EQ(move.moveCodeEx[7], 12);
    EXPECT_EQ(move.mvAction, 13);
    EXPECT_EQ(move.finalizeCode, 7);
    EXPECT_EQ(move.sparkDisableAttack, 8);
    EXPECT_EQ(move.sparkDisableMove, 9);

    // The name has to be exactly three dots; four dots or two do not set the flag, which rules out
    // a prefix test.
    for (const char* name : {"...", "....", "..", ""}) {
        MvChangeRequest next;
        next.Assign(Request(name, 0), 1);
        EXPECT_EQ(next.deleteFlag, std::string(name) == "..." ? 1 : 0) << name;
    }
}

TEST(MoveRequestTest, MoveCodesOutsideTheEightAreReadAsZeroAndNeverWritten) {
    int32_t codes[kMoveCodeCount] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The values just outside 0 to 7 come first, then the extremes of int32_t, where index
    // arithmetic could overflow.
    for (int32_t index : {-1, 8, 100, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(MoveCode_Get(codes, index), 0) << index;
        MoveCode_Set(codes, index, 42);
    }
    // Index 7 is the last one that may be written. The comparison below also proves that none of
    // the 42s landed in the array.
    MoveCode_Set(codes, 7, 80);
    const int32_t expected[kMoveCodeCount] = {1, 2, 3, 4, 5, 6, 7, 80};
    for (int32_t i = 0; i < kMoveCodeCount; ++i) EXPECT_EQ(codes[i], expected[i]);
    EXPECT_EQ(MoveCode_Get(codes, 0), 1);
}

TEST(MoveRequestTest, SnapshotsHaveTheirFixedSizesAndRoundTripByteForByte) {
    MvChangeRequest move = Request("Mv_Neutral", -3);
    move.cmdNumber = -1;
    move.moveCodeEx[2] = 0x12345678;
    move.finalizeState = kFinalizeDone;
    move.mvAction = 31;
    std::vector<uint8_t> bytes(MvChangeRequest_SnapshotSize(move));
    // The name "Mv_Neutral" takes 10 of the 86 bytes, so the rest of a request takes 76; the size
    // grows with the name.
    ASSERT_EQ(bytes.size(), 86u);
    ASSERT_EQ(MvChangeRequest_Save(move, bytes.data(), bytes.size()), 86u);
    EXPECT_EQ(bytes[0], 0xFF);  // big-endian -1
    // The length fills bytes 8 to 11 with the high byte first, so 10 sits in the last of them and
    // the characters begin at byte 12.
    EXPECT_EQ(bytes[11], 10);   // the name's length
    EXPECT_EQ(bytes[12], 'M');

    MvChangeRequest loaded;
    ASSERT_EQ(MvChangeRequest_Load(loaded, bytes.data(), bytes.size()), 86u);
    // Saving the loaded request again and comparing the bytes covers the stored fields at once,
    // without naming each one.
    std::vector<uint8_t> again(86);
    MvChangeRequest_Save(loaded, again.data(), again.size());
    EXPECT_EQ(again, bytes);
    EXPECT_EQ(loaded.priority, -3);

    MvChangeRecord previous;
    previous.TakeFrom(move);
    // A record stores less than a request: 56 bytes besides the name instead of 76.
    EXPECT_EQ(MvChangeRecord_SnapshotSize(previous), 56u + 10u);
    std::vector<uint8_t> recordBytes(MvChangeRecord_SnapshotSize(previous));
    ASSERT_EQ(MvChangeRecord_Save(previous, recordBytes.data(), recordBytes.size()), recordBytes.size());
    MvChangeRecord recordLoaded;
    ASSERT_EQ(MvChangeRecord_Load(recordLoaded, recordBytes.data(), recordBytes.size()), recordBytes.size());
    EXPECT_EQ(recordLoaded.mvName, "Mv_Neutral");
    EXPECT_EQ(recordLoaded.moveCodeEx[2], 0x12345678);
    EXPECT_EQ(recordLoaded.mvAction, 31);
}

TEST(MoveRequestTest, ACutOrLyingSnapshotReadsNothingAndAShortBufferTakesNoWrite) {
    const MvChangeRequest move = Request("Mv_Walk", 4);
    std::vector<uint8_t> bytes(MvChangeRequest_SnapshotSize(move));
    MvChangeRequest_Save(move, bytes.data(), bytes.size());
    EXPECT_EQ(MvChangeRequest_Save(move, bytes.data(), bytes.size() - 1), 0u);

    std::vector<uint8_t> lying = bytes;
    // Byte 8 is the high byte of the length, so the 7 of "Mv_Walk" becomes 0x7F000007, over two
    // billion.
    lying[8] = 0x7F;  // a name length far beyond the buffer
    // The sizes stop before the first byte, inside the length, right after the 7 characters of the
    // name, and one byte before the end. Load must leave the target untouched in each case, so it
    // cannot keep fields it read before noticing the cut.
    for (size_t size : {size_t(0), size_t(11), size_t(12 + 7), bytes.size() - 1}) {
        MvChangeRequest kept = Request("Mv_Kept", 9);
        EXPECT_EQ(MvChangeRequest_Load(kept, bytes.data(), size), 0u) << size;
        EXPECT_EQ(kept.mvName, "Mv_Kept") << size;
        EXPECT_EQ(kept.priority, 9) << size;
    }
    MvChangeRequest kept = Request("Mv_Kept", 9);
    EXPECT_EQ(MvChangeRequest_Load(kept, lying.data(), lying.size()), 0u);
    EXPECT_EQ(kept.mvName, "Mv_Kept");
}

}  // namespace
