// The stun bars of a side's active fighter: what the reaction gives and how
// the two bars and their frame are queued.
#include "battle/hud/stun_bar.h"

#include "chara/objects/object_pools.h"
#include "cockpit_fixture.h"

namespace {

class StunBarTest : public CockpitTest {
protected:
    void SetUp() override {
        CockpitTest::SetUp();
        for (int32_t side = 0; side < 2; ++side) {
            PLAYER_DATA& fighter = g_BtlPlayerPool[side];
            fighter.inUse = 1;
            fighter.side = uint8_t(side);
        }
    }
    void TearDown() override {
        for (int32_t side = 0; side < 2; ++side) {
            g_BtlPlayerPool[side].inUse = 0;
            g_BtlPlayerPool[side].boundNext = ReactionRecord{};
        }
        CockpitTest::TearDown();
    }
    static void React(int32_t side, int32_t kind, int32_t guard, int32_t left, int32_t frames) {
        ReactionRecord& r = g_BtlPlayerPool[side].boundNext;
        r.kind = kind;
        r.guardReaction = guard;
        r.framesLeft = left;
        r.stepFrames = frames;
    }
};

// The fraction is what is left of the reaction in 1/10000; a reaction of no
// length (or a broken negative one) counts as whole instead of dividing by 0.
TEST_F(StunBarTest, TheFractionOfTheReactionLeft) {
    struct Case {
        int32_t kind, guard, left, frames;
        int32_t stun, fraction;
    };
    const Case cases[] = {
        {kReactionNone, 0, 10, 20, kStunNone, 0},     {kReactionPlain, 0, 10, 20, kStunHit, 5000},
        {kReactionNamedStep, 1, 3, 9, kStunGuard, 3333}, {kReactionPlain, 0, 7, 0, kStunHit, 10000},
        {kReactionPlain, 0, 7, -4, kStunHit, 10000},
    };
    for (const Case& c : cases) {
        React(0, c.kind, c.guard, c.left, c.frames);
        BtlStunBar bar{0};
        EXPECT_EQ(BtlStunBar_Get(bar), c.fraction) << c.left << "/" << c.frames;
        EXPECT_EQ(bar.kind, c.stun);
    }
    g_BtlPlayerPool[0].inUse = 0;
    BtlStunBar bar{0};
    EXPECT_EQ(BtlStunBar_Get(bar), 0);
    EXPECT_EQ(bar.kind, kStunNone);
}

// Side 0's bars end at x 290 and grow leftwards, side 1's start at x 990;
// 45 frames fill 290 pixels and longer reactions are cut there.
TEST_F(StunBarTest, BarsGrowFromTheMiddleOverABlackFrame) {
    struct Case {
        int32_t side, kind, left, frames;
        uint32_t leftColour, totalColour;
        int32_t leftX, leftW, totalX, totalW, frameX;
    };
    const Case cases[] = {
        {0, kReactionPlain, 9, 18, 0xFFE16C00u, 0xFFA0A000u, 290 - 58, 58, 290 - 116, 116, -1},
        {1, kReactionNamedStep, 45, 90, 0xFFFFFFFFu, 0xFF0894FFu, 990, 290, 990, 290, 989},
    };
    for (const Case& c : cases) {
        React(c.side, c.kind, 0, c.left, c.frames);
        BtlStunBar bar{c.side};
        BtlStunBar_Draw(bar, &list, 320);
        const std::vector<QueuedRect> rects = Queued();
        ASSERT_EQ(rects.size(), 3u);
        EXPECT_EQ(rects[0].x, c.leftX);
        EXPECT_EQ(rects[0].w, c.leftW);
        EXPECT_EQ(rects[0].colour, c.leftColour);
        EXPECT_EQ(rects[1].x, c.totalX);
        EXPECT_EQ(rects[1].w, c.totalW);
        EXPECT_EQ(rects[1].colour, c.totalColour);
        EXPECT_EQ(rects[2].x, c.frameX);
        EXPECT_EQ(rects[2].y, 233);
        EXPECT_EQ(rects[2].w, 292);
        EXPECT_EQ(rects[2].h, 4);
        for (const QueuedRect& r : rects) EXPECT_EQ(r.layer, 321);
        React(c.side, kReactionNone, 0, 0, 0);
    }
    BtlStunBar idle{0};
    BtlStunBar_Draw(idle, &list, 320);
    EXPECT_TRUE(Queued().empty());
}

}  // namespace
