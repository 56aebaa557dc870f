/*
 * Checks how an attack on one fighter's frame becomes a contact record on another. The tests place
 * fighters by pixel, give the attacker's frame boxes and an attack record, pass a list of objects
 * to a detection pass, and then read the contacts on the target and the hit budget on the
 * attacker. Further tests call the condition, relation, stale-record and box search functions
 * directly. Tests that loop over cases reset the object pool and the patterns first, since the
 * fixture only ever adds boxes to a frame.
 */
#include "chara/hits/hit_detection.h"

#include <gtest/gtest.h>

#include "hit_fixture.h"

namespace {

using HitDetectionTest = HitTest;

// The array is static so that the pointer outlives the call, which also means that the next call
// overwrites it. It takes at most 12 objects, and slots past the given ones keep older pointers,
// so the count passed beside the list has to match.
CHARA_DATA* const* ListOf(std::initializer_list<CHARA_DATA*> objects) {
    static CHARA_DATA* list[12];
    std::copy(objects.begin(), objects.end(), list);
    return list;
}

// The attacker stands at 0 facing right or left; its attack boxes reach
// towards the defender, whose hurt box spans x - 20 to x + 20 pixels.
TEST_F(HitDetectionTest, AttackBoxesAgainstHurtBoxes) {
    // The boxes are relative to the attacker's foot as if it faced right, while rect is the
    // expected overlap in world pixels and is read only when hits is true.
    struct Case {
        const char* what;
        bool facingLeft;
        int32_t defenderX;
        std::vector<Kdx6Box> boxes;
        uint8_t hurtMask;
        bool hits;
        ContactRect rect;  // pixels
    };
    // A defender at 60 has a hurt box from 40 to 80, so an attack box from 30 to 50 leaves 40 to
    // 50. At 70 the hurt box begins at 50 and the shared edge has no width, which is a miss.
    // Facing left turns 30..50 into -50..-30, and against -80..-40 that leaves -50..-40. In the
    // last row 0..5 misses, 45..90 is cut to 45..80, and the third box is not used although it
    // overlaps too.
    const Case cases[] = {
        {"overlap in front", false, 60, {{30, -80, 50, -60, 0}}, 0, true, {40, -80, 50, -60}},
        {"only the edges touch", false, 70, {{30, -80, 50, -60, 0}}, 0, false, {}},
        {"touching from above", false, 40, {{30, -130, 50, -100, 0}}, 0, false, {}},
        {"facing left mirrors the box", true, -60, {{30, -80, 50, -60, 0}}, 0, true, {-50, -80, -40, -60}},
        {"facing left, defender behind", true, 60, {{30, -80, 50, -60, 0}}, 0, false, {}},
        {"masks that share a bit never meet", false, 60, {{30, -80, 50, -60, 1}}, 1, false, {}},
        {"the first box that overlaps decides", false, 60, {{0, -10, 5, -5, 0}, {45, -50, 90, -40, 0}, {30, -80, 50, -60, 0}}, 0, true,
         {45, -50, 80, -40}},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& a = Fighter(0, 0, 0, c.facingLeft);
        PLAYER_DATA& d = Fighter(1, 1, c.defenderX);
        // Only hurt box 1 gets the mask. Box 0 has the same span and keeps flag 0, so the expected
        // miss also relies on an ordinary attack not being tested against box 0.
        const_cast<Kdx6Box&>(*d.frameRecord->hurtBoxes[1]).flag = c.hurtMask;
        // Each call fills the next free attack box slot of the same frame and sets the hits left
        // to 1 again, so three boxes still make one attack with one hit.
        for (const Kdx6Box& box : c.boxes) Attack(a, box);
        BtlHit_DetectMulti(a, ListOf({&a, &d}), 2);
        // An assertion rather than an expectation, because the lines below read contacts[0].
        ASSERT_EQ(d.contactCount, c.hits ? 1 : 0) << c.what;
        if (!c.hits) {
            EXPECT_EQ(a.remainingHits, 1) << c.what;
            continue;
        }
        const ContactRect& r = d.contacts[0].rect;
        // Contact rectangles are in position units of 1/128 pixel, so a left edge of 40 pixels is
        // stored as 5120.
        EXPECT_EQ(r.left, c.rect.left * 128) << c.what;
        EXPECT_EQ(r.top, c.rect.top * 128) << c.what;
        EXPECT_EQ(r.right, c.rect.right * 128) << c.what;
        EXPECT_EQ(r.bottom, c.rect.bottom * 128) << c.what;
        EXPECT_EQ(d.contacts[0].object, &a);
        EXPECT_EQ(BtlHitRecord_AttackData(d.contacts[0]), a.frameRecord->at.get()) << c.what;
        EXPECT_EQ(a.remainingHits, 0) << c.what;
        EXPECT_EQ(a.hitCount, 1) << c.what;
    }
}

// Each fighter reaches the other: a's box covers 10 to 40 against a hurt box from 30 to 70, and
// b's mirrored box also covers 10 to 40, against -20 to 20. Being hit in the first pass must not
// cancel b's own attack in the second.
TEST_F(HitDetectionTest, TradeHitsLandOnBoth) {
    PLAYER_DATA& a = Fighter(0, 0, 0);
    PLAYER_DATA& b = Fighter(1, 1, 50, true);
    Attack(a, {10, -80, 40, -60, 0});
    Attack(b, {10, -80, 40, -60, 0});
    CHARA_DATA* const* list = ListOf({&a, &b});
    BtlHit_DetectMulti(a, list, 2);
    BtlHit_DetectMulti(b, list, 2);
    EXPECT_EQ(a.contactCount, 1);
    EXPECT_EQ(b.contactCount, 1);
    EXPECT_EQ(a.contacts[0].object, &b);
    EXPECT_EQ(b.contacts[0].object, &a);
}

TEST_F(HitDetectionTest, HitConditionsAgainstTheTargetsState) {
    struct Case {
        uint32_t conditions;
        uint8_t posture;
        bool inReaction;
        bool guarding;
        bool allowed;
    };
    // Posture 0 is standing, 1 airborne and 2 crouching. 0x400000 lifts the refusal of 0x800 when
    // the reacting target is guarding, and 0x10000 lets 0x100 hit a standing target that is in a
    // reaction. 0x40000000 allows the hit only when it stands alone: joined with 0x100 it leaves
    // the standing target refused.
    const Case cases[] = {
        {0x100, 0, false, false, false},       // not against standing
        {0x100, 2, false, false, true},        // crouching is hit
        {0x400, 2, false, false, false},       // not against crouching
        {0x200, 1, false, false, false},       // not against airborne
        {0x40000000, 0, false, false, true},   // no conditions at all
        {0x40000100, 0, false, false, false},  // not only the no-conditions bit
        {0x4000, 0, false, false, false},      // only a target in a reaction
        {0x4000, 0, true, false, true},
        {0x800, 0, true, false, false},        // not a target in a reaction
        {0x800 | 0x400000, 0, true, true, true},
        {0x1000, 0, true, true, false},        // not a guarding target
        {0x10000 | 0x100, 0, true, false, true},  // any reaction overrides the posture
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& a = Fighter(0, 0, 0);
        PLAYER_DATA& d = Fighter(1, 1, 40);
        Attack(a, {10, -80, 40, -60, 0}, c.conditions);
        // The posture is written into the frame's own record, so the fighter must already have its
        // frame.
        SetPosture(d, c.posture);
        if (c.inReaction) d.boundPending.kind = kReactionPlain;
        d.guardStatus = c.guarding ? 1 : 0;
        EXPECT_EQ(BtlHit_ConditionAllows(a, d), c.allowed) << std::hex << c.conditions << " posture " << int(c.posture);
    }
}

TEST_F(HitDetectionTest, ATargetTakesAtMostEightRecords) {
    PLAYER_DATA& d = Fighter(0, 1, 0);
    // Setting the counter is enough to make the target full. The attack box covers -30 to 0 and
    // overlaps the hurt box from -20, so the limit is what turns the hit away; b is on the
    // attacker's side and is no target.
    d.contactCount = kBtlHitRecordMax;
    PLAYER_DATA& a = Fighter(1, 0, -40);
    PLAYER_DATA& b = Fighter(2, 0, -40);
    Attack(a, {10, -80, 40, -60, 0});
    BtlHit_DetectMulti(a, ListOf({&d, &a, &b}), 3);
    EXPECT_EQ(d.contactCount, kBtlHitRecordMax);
    EXPECT_EQ(a.remainingHits, 1);  // every target was full: the hit is kept
    EXPECT_EQ(a.hitCount, 0);
}

// Both defenders stand at 40 with the same hurt box, and the one that is not linked comes earlier
// in the list. Only the link can make the later one win, and the single-target pass ends with that
// one hit.
TEST_F(HitDetectionTest, SingleTargetTriesTheLinkedTargetFirst) {
    g_BtlPlayerRecords[1].teamFlag = kSideTag;
    g_BtlPlayerRecords[1].activeMember = 0;
    PLAYER_DATA& a = Fighter(0, 0, 0);
    PLAYER_DATA& first = Fighter(1, 1, 40);
    PLAYER_DATA& linked = Fighter(3, 1, 40);
    // With activeMember at 0, this makes pool slot 3 the active member of the tag side.
    g_BtlPlayerRecords[1].memberSlot[0] = 3;
    Attack(a, {10, -80, 40, -60, 0}, 0, kAttackSingleTarget);
    a.linkedTarget = &linked;
    BtlHit_DetectSingle(a, ListOf({&a, &first, &linked}), 3);
    EXPECT_EQ(linked.contactCount, 1);
    EXPECT_EQ(first.contactCount, 0);
    EXPECT_EQ(a.hitThisFrame, 1);
    // The attacker itself receives both timers. Entry 0 is the one that turns strikes away in the
    // relation test below.
    EXPECT_EQ(a.mutekiTimers[0], 4);
    EXPECT_EQ(a.mutekiTimers[1], 4);
    // A multi-target pass leaves single-target attacks alone.
    PLAYER_DATA& other = Fighter(4, 0, 0);
    // From 0 the box reaches 10 to 40 and the linked target spans 20 to 60, so the positions alone
    // would give a second contact.
    Attack(other, {10, -80, 40, -60, 0}, 0, kAttackSingleTarget);
    BtlHit_DetectMulti(other, ListOf({&other, &linked}), 2);
    EXPECT_EQ(linked.contactCount, 1);
}

TEST_F(HitDetectionTest, ThrowsAgainstJumpingAndHitStunnedTargets) {
    struct Case {
        const char* what;
        uint32_t conditions;
        uint8_t posture;
        bool inReaction;
        bool caught;
    };
    // A throw: single-target, body box only, not against airborne targets
    // nor targets in a reaction.
    const Case cases[] = {
        {"standing", 0x200 | 0x800, 0, false, true},
        {"jumping", 0x200 | 0x800, 1, false, false},
        {"hit-stunned", 0x200 | 0x800, 0, true, false},
        {"an air throw catches the jumping", 0x100 | 0x400 | 0x800, 1, false, true},
    };
    // The throw box covers 0 to 20 and the hurt box 10 to 50, so the boxes overlap in all cases
    // and the conditions decide. The air throw refuses standing with 0x100 and crouching with
    // 0x400, which leaves the airborne target.
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& a = Fighter(0, 0, 0);
        PLAYER_DATA& d = Fighter(1, 1, 30, true);
        Attack(a, {0, -80, 20, -20, 0}, c.conditions, kAttackSingleTarget | kAttackBodyBoxOnly);
        SetPosture(d, c.posture);
        if (c.inReaction) d.boundPending.kind = kReactionPlain;
        BtlHit_DetectSingle(a, ListOf({&a, &d}), 2);
        EXPECT_EQ(d.contactCount, c.caught ? 1 : 0) << c.what;
    }
}

TEST_F(HitDetectionTest, CatchMaskSetsTheCatchResultInsteadOfARecord) {
    PLAYER_DATA& a = Fighter(0, 0, 0);
    PLAYER_DATA& d = Fighter(1, 1, 40);
    Attack(a, {10, -80, 40, -60, 0});
    // The masks 0x6 and 0x4 share 0x4, and that shared bit is what ends up in catchResult. The
    // catch replaces the contact and does not use up the attacker's hit.
    a.attributeMask = {0x6, 0, 0, 10};
    d.catchMask = {0x4, 0, 0, 10};
    BtlHit_DetectMulti(a, ListOf({&a, &d}), 2);
    EXPECT_EQ(d.contactCount, 0);
    EXPECT_EQ(d.catchResult, 0x4u);
    EXPECT_EQ(a.remainingHits, 1);
}

TEST_F(HitDetectionTest, RelationRules) {
    struct Case {
        const char* what;
        void (*setUp)(PLAYER_DATA& a, PLAYER_DATA& d);
        int32_t relation;
    };
    // The relation is asked for without a detection pass, so no box geometry is involved. Groups 2
    // and 3 share bit 2 and exclude each other, while 2 and 1 share nothing and the hit stands. A
    // wallCount of 3 reaches the cap unless hitLimitCancel is set.
    const Case cases[] = {
        {"plain", [](PLAYER_DATA&, PLAYER_DATA&) {}, kRelationHit},
        {"same side", [](PLAYER_DATA&, PLAYER_DATA& d) { d.side = 0; }, kRelationNone},
        {"target holds a captive", [](PLAYER_DATA& a, PLAYER_DATA& d) { d.captureLink = &a; }, kRelationNone},
        {"hit three times", [](PLAYER_DATA&, PLAYER_DATA& d) { d.wallCount = 3; }, kRelationNone},
        {"hit three times, cap lifted", [](PLAYER_DATA&, PLAYER_DATA& d) { d.wallCount = 3; d.hitLimitCancel = 1; }, kRelationHit},
        {"strike invulnerable", [](PLAYER_DATA&, PLAYER_DATA& d) { d.mutekiTimers[0] = 1; }, kRelationNone},
        {"not hittable", [](PLAYER_DATA&, PLAYER_DATA& d) { d.existFlags = kHitStateNoHits; }, kRelationNone},
        {"groups share a bit", [](PLAYER_DATA& a, PLAYER_DATA& d) { a.invAtkFlag = {2, 0, 0, 5}; d.invDefFlag = {3, 0, 0, 5}; }, kRelationNone},
        {"groups apart", [](PLAYER_DATA& a, PLAYER_DATA& d) { a.invAtkFlag = {2, 0, 0, 5}; d.invDefFlag = {1, 0, 0, 5}; }, kRelationHit},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& a = Fighter(0, 0, 0);
        PLAYER_DATA& d = Fighter(1, 1, 40);
        const Kdx6AtRecord& at = Attack(a, {10, -80, 40, -60, 0});
        // Runs last so that a case can override what the fixture has set, such as the side.
        c.setUp(a, d);
        EXPECT_EQ(BtlHit_Relation(a, at, d), c.relation) << c.what;
    }
}

TEST_F(HitDetectionTest, StaleRecordsMoveDown) {
    PLAYER_DATA& d = Fighter(0, 1, 0);
    PLAYER_DATA& a = Fighter(1, 0, 0);
    PL_EFFECT& gone = TestEffect(0, a);
    BtlHitRecord_Append(d, gone, {1, 1, 1, 1});
    BtlHitRecord_Append(d, a, {2, 2, 2, 2});
    // The record holds a pointer to the effect, so an effect released after its contact was
    // recorded leaves a stale entry. Dropping it moves the second record into slot 0 and clears
    // the pointer in slot 1.
    gone.inUse = 0;
    BtlHitRecord_DropStale(d);
    ASSERT_EQ(d.contactCount, 1);
    EXPECT_EQ(d.contacts[0].object, &a);
    EXPECT_EQ(d.contacts[1].object, nullptr);
}

}  // namespace

namespace {

using BoxSearchTest = HitTest;

// All three stand close enough to touch: self covers -20 to 20, the ally and the enemy 10 to 50,
// and the enemy's mirrored attack box -10 to 30. The results therefore depend only on the
// arguments.
TEST_F(BoxSearchTest, FindsTheFirstObjectWhoseBoxesTouch) {
    PLAYER_DATA& self = Fighter(0, 0, 0);
    PLAYER_DATA& ally = Fighter(1, 0, 30);
    PLAYER_DATA& enemy = Fighter(2, 1, 30, true);
    Attack(enemy, {0, -80, 40, -60, 0}, 0x1);
    // Hurt boxes of other sides: the enemy, not the ally before it.
    EXPECT_EQ(BtlBox_FindOverlap(self, 2, 2, 0, 1, 0), &enemy);
    // With 1 as the fourth argument the search covers the searcher's own side, and it returns the
    // ally rather than the searcher itself.
    EXPECT_EQ(BtlBox_FindOverlap(self, 2, 2, 1, 1, 0), &ally);
    // Attack boxes by filter: standing-guardable multi-target passes 1, not 2.
    EXPECT_EQ(BtlBox_FindOverlap(self, 2, 0, 0, 1, 1), &enemy);
    EXPECT_EQ(BtlBox_FindOverlap(self, 2, 0, 0, 1, 2), nullptr);
    enemy.remainingHits = 0;
    EXPECT_EQ(BtlBox_FindOverlap(self, 2, 0, 0, 1, 1), nullptr);
    EXPECT_EQ(BtlBox_FindOverlap(self, 2, 0, 0, 1, 11), &enemy);  // 10 and above ignore the hits left
    EXPECT_EQ(BtlBox_FindOverlap(self, 2, 2, 0, 0, 0), nullptr);   // no group searched
}

TEST(BoxFilterTest, FiltersByTargetCountAndGuardableHeight) {
    struct Case {
        uint8_t flags;
        uint32_t conditions;
        int32_t filter;
        int32_t allows;
    };
    // The columns are flags, conditions, filter and result. Filter 1 passes condition 0x1 with
    // flags 0, but refuses 0x4 and refuses flags 1; filters 4 and 5 pass 0x1 and 0x4 with flags 1.
    // Filters 0 and 9 pass attacks that have neither condition bit.
    const Case cases[] = {
        {0, 0x1, 1, 1}, {0, 0x4, 1, 0}, {0, 0x4, 2, 1}, {1, 0x1, 1, 0}, {0, 0, 3, 1}, {1, 0, 6, 0},
        {1, 0x1, 4, 1}, {1, 0x4, 5, 1}, {1, 0x1, 7, 1}, {0, 0x4, 8, 1}, {0, 0, 0, 1}, {1, 0, 9, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BtlBox_FilterAllows(c.flags, c.conditions, c.filter), c.allows) << int(c.flags) << " " << c.filter;
}

}  // namespace
