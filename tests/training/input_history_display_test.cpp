// The input-history display's bookkeeping: distinct inputs make new rows, a
// held input counts up in place, the facing mirrors the stick, off, frozen
// and CPU-driven sides, and the snapshot that reproduces the rings exactly
// and refuses what no display holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/objects/battle_object.h"
#include "support/input_history_builder.h"
#include "training/input_history_display.h"

namespace {

// Drives the input-history display without a battle: scripted key states go into two bare
// fighters, one update runs per frame, and the rings are read back as text. Play and Rows are the
// two ends of that path, with disp holding the rings between them. Neither helper resets anything,
// so a second Play in a test builds on the rows and key states the first one left.
class InputHistoryDisplayTest : public testing::Test {
protected:
    void SetUp() override {
        BtlInputDisp_Init(disp, &hidden);
        for (int32_t side = 0; side < kInputDispSides; ++side) {
            disp.sides[side].object = &fighters[side];
            disp.sides[side].mode = kInputDispOn;
        }
    }
    // Plays written frames ("6*3 6A 2") on side 0 (side 1 holds neutral).
    void Play(const std::string& frames, int32_t side = 0) {
        for (const TestKeyFrame& frame : KeyFramesOf(frames)) {
            const uint32_t direction = frame.direction == 5 ? 0 : frame.direction;
            // The direction sits in the top byte and the buttons in the low bits, so 6A becomes
            // 0x06000001; the notation's neutral 5 is stored as 0.
            fighters[side].keyState.current = direction << 24 | frame.buttons;
            BtlInputDisp_Update(disp);
        }
    }
    // The side's rows, newest first, as "direction:buttons:frames".
    std::vector<std::string> Rows(int32_t side = 0) const {
        std::vector<std::string> rows;
        const BtlInputDispSide& s = disp.sides[side];
        for (int32_t i = 0; i < kInputDispEntries; ++i) {
            // Older entries lie before the head; adding the ring size keeps the index from going
            // negative, so head 2 and i 5 give (2 - 5 + 16) % 16 = 13.
            const BtlInputDispEntry& e = s.entries[(s.head - i + kInputDispEntries) % kInputDispEntries];
            if (e.frames == 0) break;
            rows.push_back(std::to_string(e.direction) + ":" + std::to_string(e.buttons) + ":" + std::to_string(e.frames));
        }
        return rows;
    }

    // The display keeps this word's address, so it must live as long as disp.
    int32_t hidden = 0;
    PLAYER_DATA fighters[2];
    BtlInputDisp disp;
};

TEST_F(InputHistoryDisplayTest, InitLaysTheSidesOutAtBothEdges) {
    EXPECT_EQ(disp.enabled, 1);
    EXPECT_EQ(disp.ownerHide, &hidden);
    EXPECT_EQ(disp.sides[0].rightSide, 0);
    EXPECT_EQ(disp.sides[1].rightSide, 1);
    EXPECT_EQ(disp.sides[1].topY, 180);
    EXPECT_EQ(disp.sides[1].rows, 16);
    EXPECT_EQ(disp.sides[1].wideCount, 1);
    BtlInputDisp_Clear(disp);
    EXPECT_EQ(disp.enabled, 0);
    EXPECT_EQ(disp.sides[0].object, nullptr);
    EXPECT_EQ(disp.sides[1].rightSide, 1) << "the layout stays";
}

TEST_F(InputHistoryDisplayTest, DistinctInputsMakeRowsAndAHeldOneCountsUp) {
    struct Case {
        const char* name;
        const char* frames;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"held forward", "6*20000", {"6:0:20000"}},
        {"a motion", "2*3 3 6A", {"6:1:1", "3:0:1", "2:0:3"}},
        {"a button tapped every other frame", "A 5 A 5", {"0:0:1", "0:1:1", "0:0:1", "0:1:1"}},
        {"all four buttons", "ABCD*2", {"0:15:2"}},
    };
    for (const Case& c : cases) {
        // Empties the rings, or the rows of the case before would follow the expected ones.
        SetUp();
        Play(c.frames);
        EXPECT_EQ(Rows(), c.rows) << c.name;
    }
}

TEST_F(InputHistoryDisplayTest, TheSeventeenthInputOverwritesTheOldest) {
    Play("1 2 3 4 6 7 8 9 1 2 3 4 6 7 8 9 1");
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows.front(), "1:0:1");
    EXPECT_EQ(rows.back(), "2:0:1") << "the first input is gone";
}

TEST_F(InputHistoryDisplayTest, AFighterFacingLeftShowsTheStickAsPressed) {
    fighters[0].muki = 1;
    Play("3 6 2 8 5 1");
    // The key state is relative to the facing, so 3, 6 and 1 come out as 1, 4 and 3, while 2, 8
    // and neutral stay as they are.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"3:0:1", "0:0:1", "8:0:1", "2:0:1", "4:0:1", "1:0:1"}));
}

TEST_F(InputHistoryDisplayTest, OffCpuAndMissingSidesShowNothing) {
    disp.sides[0].mode = kInputDispOff;
    Play("6*4 2");
    EXPECT_TRUE(Rows().empty());
    disp.sides[0].mode = kInputDispOn;
    Play("2*2");
    // The last frame played while off was also a 2, so a count of 3 would mean it had been
    // recorded.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2:0:2"})) << "what came before is gone";

    fighters[0].isCpu = 1;
    Play("6");
    EXPECT_TRUE(Rows().empty());
    fighters[0].isCpu = 0;
    disp.sides[0].object = nullptr;
    Play("6");
    EXPECT_TRUE(Rows().empty());
}

TEST_F(InputHistoryDisplayTest, AFrozenSideKeepsItsRowsAndGoesOnCountingLater) {
    Play("6*3 2*2");
    disp.sides[0].mode = kInputDispFrozen;
    Play("4*10");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2:0:2", "6:0:3"}));
    disp.sides[0].mode = kInputDispOn;
    // The 2 is matched against the newest row, not the 4s passed over while frozen, so that row's
    // count goes from 2 to 3.
    Play("2");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"2:0:3", "6:0:3"}));
}

TEST_F(InputHistoryDisplayTest, ASnapshotReproducesTheRingsAndHeads) {
    Play("6*5 2 3 6A");
    // Side 0 still holds 6A during these eight frames, so its newest row counts on from 1 to 9.
    Play("4*7 1B", 1);
    std::vector<uint8_t> snapshot(kInputDispSnapshotBytes + 8);
    ASSERT_EQ(BtlInputDisp_Serialize(disp, snapshot.data(), snapshot.size()), kInputDispSnapshotBytes);
    const std::vector<std::string> rows0 = Rows(0), rows1 = Rows(1);
    // Eighteen separate runs replace all sixteen entries of side 0's ring, so rows that match
    // afterwards must come from the snapshot.
    Play("8*30 2 4 6 8 1 3 7 9 A B C D 2 4 6 8 1");
    ASSERT_EQ(BtlInputDisp_Deserialize(disp, snapshot.data(), kInputDispSnapshotBytes), kInputDispSnapshotBytes);
    EXPECT_EQ(Rows(0), rows0);
    EXPECT_EQ(Rows(1), rows1);
    EXPECT_EQ(disp.sides[0].object, &fighters[0]) << "the fighters are not in the snapshot";
    std::vector<uint8_t> again(kInputDispSnapshotBytes);
    ASSERT_EQ(BtlInputDisp_Serialize(disp, again.data(), again.size()), kInputDispSnapshotBytes);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), snapshot.begin()));
    // The first word is the enabled word, big-endian.
    EXPECT_EQ(snapshot[3], 1);
}

TEST_F(InputHistoryDisplayTest, ASnapshotNoDisplayHoldsIsRefusedWithoutChange) {
    Play("6*5 2");
    std::vector<uint8_t> snapshot(kInputDispSnapshotBytes);
    ASSERT_EQ(BtlInputDisp_Serialize(disp, snapshot.data(), snapshot.size()), kInputDispSnapshotBytes);
    EXPECT_EQ(BtlInputDisp_Serialize(disp, snapshot.data(), kInputDispSnapshotBytes - 1), 0u);
    const std::vector<std::string> rows = Rows();
    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
        size_t size;
    };
    // Each case spoils one thing in a good snapshot. Words are big-endian, so + 3 reaches a low
    // byte (head 16, just past 0 to 15) and 0x80 in the first byte sets the sign. At 216 bytes a
    // side, the last case lands in side 1's row count. The cut-short case writes 0 over a 0,
    // leaving only the size wrong.
    const Case cases[] = {
        {"cut short", 0, 0, kInputDispSnapshotBytes - 1},
        {"head past the ring", 4 + 3, 16, kInputDispSnapshotBytes},
        {"negative head", 4, 0x80, kInputDispSnapshotBytes},
        {"more rows than entries", 4 + 216 + 16 + 3, 17, kInputDispSnapshotBytes},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = snapshot;
        bad[c.at] = c.value;
        // Moves the live rows away from the snapshot's, so even a partial restore would show.
        Play("4");
        const std::vector<std::string> before = Rows();
        EXPECT_EQ(BtlInputDisp_Deserialize(disp, bad.data(), c.size), 0u) << c.name;
        EXPECT_EQ(Rows(), before) << c.name;
    }
}

}  // namespace
