// The marks beside a pair of players frame by frame: the slide and fade in
// from the player's outer side, a change of kind shown at once, a change
// of player that slides the old mark out before the new one comes in, and
// the two tints.
#include <gtest/gtest.h>

#include "online/screens/profile/pair_marks.h"

namespace {

NetPairMarks Marks(int32_t kind0, int32_t kind1) {
    NetPairMarks marks;
    marks.valid = 1;
    marks.players[0].kind = kind0;
    marks.players[1].kind = kind1;
    return marks;
}

// Frames until the item leaves the state, at most 30.
int32_t RunWhile(NetTwoMoverItem& item, int32_t state, int32_t player, const NetPairMarks& marks) {
    int32_t frames = 0;
    while (item.State() == state && frames < 30) {
        item.Update(player, marks);
        ++frames;
    }
    return frames;
}

TEST(PairMarks, AMarkSlidesInFromItsPlayersSide) {
    for (const int32_t player : {0, 1}) {
        NetTwoMoverItem item;
        item.Restart();
        const NetPairMarks marks = player == 0 ? Marks(1, 0) : Marks(0, 2);
        item.Update(player, marks);
        ASSERT_EQ(item.State(), kNetMarkComing);
        EXPECT_EQ(item.Player(), player);
        EXPECT_EQ(item.Offset(), player == 0 ? -200 : 200);
        EXPECT_EQ(item.Alpha(), 0);
        EXPECT_EQ(RunWhile(item, kNetMarkComing, player, marks), NetTwoMoverItem::kSteps);
        EXPECT_EQ(item.State(), kNetMarkShown);
        EXPECT_EQ(item.Offset(), 0);
        EXPECT_EQ(item.Alpha(), 255);
    }
}

TEST(PairMarks, WaitingItemsIgnoreMissingMarksAndOtherPlayers) {
    NetTwoMoverItem item;
    item.Restart();
    for (const int32_t player : {-1, 2, 0}) {
        item.Update(player, Marks(0, 1));
        EXPECT_EQ(item.State(), kNetMarkWaiting) << player;
    }
    item.Update(0, Marks(3, 0));  // not a kind
    EXPECT_EQ(item.State(), kNetMarkWaiting);
    NetTwoMoverItem idle;
    idle.Update(0, Marks(1, 0));
    EXPECT_EQ(idle.State(), kNetMarkIdle);
}

TEST(PairMarks, AChangeOfKindStaysShownAndAChangeOfPlayerSlidesOut) {
    NetTwoMoverItem item;
    item.Restart();
    item.Update(0, Marks(1, 1));
    RunWhile(item, kNetMarkComing, 0, Marks(1, 1));
    item.Update(0, Marks(2, 1));
    EXPECT_EQ(item.State(), kNetMarkShown);
    // The player moves to 1: the old mark leaves to the left first.
    item.Update(1, Marks(2, 1));
    ASSERT_EQ(item.State(), kNetMarkLeaving);
    EXPECT_EQ(item.Player(), 0);
    EXPECT_EQ(RunWhile(item, kNetMarkLeaving, 1, Marks(2, 1)), NetTwoMoverItem::kSteps);
    EXPECT_EQ(item.Offset(), -200);
    EXPECT_EQ(item.Alpha(), 0);
    EXPECT_EQ(item.State(), kNetMarkWaiting);
    EXPECT_EQ(item.Player(), -1);
    item.Update(1, Marks(2, 1));
    EXPECT_EQ(item.Player(), 1);
    EXPECT_EQ(item.Offset(), 200);
    // A kind of 0 makes the shown mark leave too.
    RunWhile(item, kNetMarkComing, 1, Marks(2, 1));
    item.Update(1, Marks(2, 0));
    EXPECT_EQ(item.State(), kNetMarkLeaving);
}

TEST(PairMarks, TintsMakeGreenRedOrWhite) {
    struct Case {
        int32_t kind, alpha, tint;
        uint32_t colour;
    };
    const Case cases[] = {
        {1, 255, 255, 0xFFFFFFFFu}, {2, 255, 255, 0xFFFFFFFFu}, {1, 255, 0, 0xFF00FF00u},
        {2, 255, 0, 0xFFFF0000u},   {1, 128, 64, 0x8040FF40u},  {2, 0, 16, 0x00FF1010u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NetPlayerPairText_Colour(c.kind, c.alpha, c.tint), c.colour) << c.kind << " " << c.tint;
}

}  // namespace
