/*
 * Checks the list that sets the order in which characters are updated: how it is built, grown,
 * thinned out and saved. A rebuild starts it afresh from the object pools; during a frame entries
 * are only appended, marked or emptied, so that indices hold until a compaction closes the gaps.
 * The fighter queries use a separate set of indices into the same list, which has to follow every
 * such change. Most checks turn the list into short names, f for the fighter pool and e for the
 * effect pool with the slot number, and compare the whole order at once.
 */
#include "chara/objects/update_list.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "chara/hits/grab_release.h"
#include "chara/state/battle_flow_state.h"
#include "character_loop_fixture.h"

namespace {

using UpdateListTest = CharacterLoopTest;

// The entries in list order by name; an emptied entry shows as "none" instead of being skipped, so
// that gaps can be checked too.
std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) {
        const CHARA_DATA* object = g_BtlCharaUpdateList.entries[i].object;
        names.push_back(object ? CharacterLoopTest::Name(*object) : "none");
    }
    return names;
}

TEST_F(UpdateListTest, RebuildListsFieldObjectsThenTagMembersOffTheFieldThenEffects) {
    // The objects are made out of slot order on purpose: the expected order comes from the slots
    // and the groups, not from the time of creation.
    PLAYER_DATA& partner = Fighter(1, 0);
    partner.playerFlags |= kPlayerFlag_TagPartner;
    Fighter(3, 1);
    PLAYER_DATA& active = Fighter(0, 0);
    PLAYER_DATA& subChara = Fighter(2, 0);  // a fighter-pool slot holding a sub-character
    subChara.objectType = kObjectTypeSubCharaFirst;
    // Its owner is off the field, yet the sub-character is listed among the field objects: only
    // the tag flag on the object itself moves it back.
    subChara.ownerPlayer = &partner;
    Effect(7, active);
    Effect(4, partner);
    g_BtlEffectPool[5].objectType = 254;  // not in use

    BtlCharaUpdateList_Rebuild();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"f0", "f2", "f3", "f1", "e4", "e7"}));
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i) EXPECT_EQ(g_BtlCharaUpdateList.entries[i].flags, 0);
}

TEST_F(UpdateListTest, TheTalkDemoFilterListsOnlyPlayerSlotsFourToTen) {
    PLAYER_DATA& low = Fighter(3, 0);
    PLAYER_DATA& demo = Fighter(4, 0);
    Fighter(10, 1);
    Fighter(11, 1);
    Effect(0, low);
    Effect(1, demo);
    PL_EFFECT& subOfDemo = Effect(2, demo, kObjectTypeSubCharaFirst);
    subOfDemo.playerNo = 3;  // a sub-character counts for its player's slot
    PL_EFFECT& lone = Effect(3, low, kObjectTypeSubCharaFirst);
    lone.playerLink = nullptr;
    lone.playerNo = 9;  // without a player it counts for its own

    // Fighters 3 and 11 fall outside the range. Effect 0 goes with its fighter in slot 3, while
    // effect 2 stays because its player is in slot 4, whatever its own number 3 says. Effect 3 has
    // no player, so its own 9 lets it in.
    g_BtlTalkDemoFilter = 1;
    BtlCharaUpdateList_Rebuild();
    EXPECT_EQ(Listed(), (std::vector<std::string>{"f4", "f10", "e1", "e2", "e3"}));
}

TEST_F(UpdateListTest, CompactionDropsEmptyAndDeadEntriesKeepingOrder) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PL_EFFECT& first = Effect(0, fighter);
    PL_EFFECT& gone = Effect(1, fighter);
    PL_EFFECT& last = Effect(2, fighter);
    BtlCharaUpdateList_Rebuild();
    BtlCharaUpdateList_Append(first);  // listed twice, as after a requeue
    // Written by hand, because Append takes an object and cannot make an empty entry. The list is
    // now f0, e0, e1, e2, e0, none, e2.
    g_BtlCharaUpdateList.entries[g_BtlCharaUpdateList.count++] = BtlUpdateEntry{nullptr, 0};
    BtlCharaUpdateList_Append(last);
    gone.inUse = 0;

    BtlCharaUpdateList_Compact();
    // The dead effect and the empty entry go, but doubles stay: compaction does not look for
    // repeated objects.
    EXPECT_EQ(Listed(), (std::vector<std::string>{"f0", "e0", "e2", "e0", "e2"}));
    // The second e0 moved from index 4 to 3 and took its pending flag along.
    EXPECT_EQ(g_BtlCharaUpdateList.entries[3].flags, kUpdateFirstPending);
}

TEST_F(UpdateListTest, RemovedAndDeadEntriesAreNotLiveAndAFullListRefusesAppends) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PL_EFFECT& effect = Effect(0, fighter);
    BtlCharaUpdateList_Rebuild();
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(1), &effect);
    BtlCharaUpdateList_MarkRemoved(effect);
    // Marking leaves the entry in its place, so a pass over the list keeps its indices; only
    // LiveAt stops giving the object out.
    EXPECT_EQ(g_BtlCharaUpdateList.entries[1].flags, kUpdateRemoved);
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(1), nullptr);
    fighter.inUse = 0;
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(0), nullptr);
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(-1), nullptr);
    // Index 2 equals the count, the first one past the end.
    EXPECT_EQ(BtlCharaUpdateList_LiveAt(2), nullptr);

    // Only the count is raised, which is enough for Append to refuse. A refusal must leave the
    // count alone.
    g_BtlCharaUpdateList.count = kBtlUpdateListCapacity;
    EXPECT_FALSE(BtlCharaUpdateList_Append(effect));
    EXPECT_EQ(g_BtlCharaUpdateList.count, kBtlUpdateListCapacity);
}

// The names of the entries the fighter queries walk.
std::vector<std::string> FighterPoolListed() {
    std::vector<std::string> names;
    // The object is used without a null check, so the walk must give only indices of filled
    // entries.
    for (const int32_t i : BtlCharaUpdateList_FighterPoolEntries())
        names.push_back(CharacterLoopTest::Name(*g_BtlCharaUpdateList.entries[i].object));
    return names;
}

TEST_F(UpdateListTest, TheFighterQueriesWalkTheFighterPoolEntriesThroughEveryChange) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PLAYER_DATA& other = Fighter(3, 1);
    PLAYER_DATA& late = Fighter(5, 1);
    // Taken out of use for the rebuild, so that the fighter can join later through Append.
    late.inUse = 0;
    PL_EFFECT& effect = Effect(1, fighter);
    Effect(2, other);
    BtlCharaUpdateList_Rebuild();
    EXPECT_EQ(FighterPoolListed(), (std::vector<std::string>{"f0", "f3"}));

    late.inUse = 1;
    BtlCharaUpdateList_Append(late);  // created during the frame, after the effects
    BtlCharaUpdateList_Append(effect);
    // The list is f0, f3, e1, e2, f5, e1, so the fighters sit at indices 0, 1 and 4. The effect
    // appended last must not show up among them.
    EXPECT_EQ(FighterPoolListed(), (std::vector<std::string>{"f0", "f3", "f5"}));
    uint8_t bytes[256];
    const size_t length = BtlCharaUpdateList_Save(bytes, sizeof bytes);

    other.inUse = 0;
    BtlCharaUpdateList_Compact();  // indices move down past the dropped fighter
    EXPECT_EQ(Listed(), (std::vector<std::string>{"f0", "e1", "e2", "f5", "e1"}));
    // Fighter 5 has moved from index 4 to 3. An index kept from before would now name an effect.
    EXPECT_EQ(FighterPoolListed(), (std::vector<std::string>{"f0", "f5"}));

    // The saved list names this fighter, so it is put back in use before the load brings its entry
    // back.
    other.inUse = 1;
    ASSERT_EQ(BtlCharaUpdateList_Load(bytes, length), length);
    EXPECT_EQ(FighterPoolListed(), (std::vector<std::string>{"f0", "f3", "f5"}));
    BtlCharaUpdateList_Reset();
    EXPECT_TRUE(BtlCharaUpdateList_FighterPoolEntries().empty());
}

// The released fighter is listed again behind its thrower, its first update
// pending, its earlier entry left empty so that no entry moves under a pass;
// with the position check the larger left-right order entry (the one that
// faces left at one x) goes to whichever fighter was thrown to the right.
TEST_F(UpdateListTest, AThrowReleaseListsTheThrownFighterLastAndOrdersTheSidesByTheThrow) {
    PLAYER_DATA& held = Fighter(0, 0);
    PLAYER_DATA& thrower = Fighter(1, 1);
    Effect(2, thrower);
    // The release never makes up order values, it only swaps the two if they are the wrong way
    // round. In the first row the held fighter has 0 and the thrower 1, but the one thrown right
    // needs the larger, so they become 1 and 0. Rule 2 turns the direction round for the same
    // facing.
    const struct {
        uint8_t throwerFacing;  // 1 looks left
        int32_t posCheck;
        int32_t heldOrder, throwerOrder;  // before
        int32_t heldAfter, throwerAfter;
    } cases[] = {
        {0, 1, 0, 1, 1, 0},  // thrown to the thrower's right: it faces left
        {0, 1, 1, 0, 1, 0},  // already so
        {1, 1, 1, 0, 0, 1},  // thrown to the left
        {0, 2, 1, 0, 0, 1},  // the other rule: against the thrower's facing
        {0, 0, 0, 1, 0, 1},  // no position check
        {0, 1, 0, 0, 0, 0},  // equal entries stay equal
    };
    for (const auto& c : cases) {
        // The release before left an empty entry and a new one at the end, so each row needs a
        // fresh list f0, f1, e2.
        BtlCharaUpdateList_Rebuild();
        thrower.muki = c.throwerFacing;
        g_BtlSideOrderTable[0] = c.heldOrder;
        g_BtlSideOrderTable[1] = c.throwerOrder;
        Chara_ThrowRelease(held, thrower, held.boundNext.vectorSet, c.posCheck);
        EXPECT_EQ(g_BtlSideOrderTable[0], c.heldAfter) << "facing " << int(c.throwerFacing) << " check " << c.posCheck;
        EXPECT_EQ(g_BtlSideOrderTable[1], c.throwerAfter);
        EXPECT_EQ(Listed(), (std::vector<std::string>{"none", "f1", "e2", "f0"}));
        EXPECT_EQ(g_BtlCharaUpdateList.entries[3].flags, kUpdateFirstPending);
        EXPECT_EQ(BtlCharaUpdateList_LiveAt(0), nullptr);
        EXPECT_EQ(FighterPoolListed(), (std::vector<std::string>{"f1", "f0"}));
    }
    // The table is global, so it is cleared for the tests that follow.
    g_BtlSideOrderTable[0] = g_BtlSideOrderTable[1] = 0;
}

// Each entry's object and flags, as the list holds them.
std::vector<std::pair<const CHARA_DATA*, uint8_t>> ListEntries() {
    // Pointers and flags instead of names, because names would hide a flag lost on the way.
    std::vector<std::pair<const CHARA_DATA*, uint8_t>> entries;
    for (int32_t i = 0; i < g_BtlCharaUpdateList.count; ++i)
        entries.emplace_back(g_BtlCharaUpdateList.entries[i].object, g_BtlCharaUpdateList.entries[i].flags);
    return entries;
}

TEST_F(UpdateListTest, TheSnapshotBlockGivesBackEveryEntryInOrderWithItsFlags) {
    PLAYER_DATA& fighter = Fighter(1, 0);
    PL_EFFECT& early = Effect(9, fighter);
    PL_EFFECT& created = Effect(3, fighter);
    BtlCharaUpdateList_Rebuild();
    BtlCharaUpdateList_Append(created);  // created during the frame: after the older effect
    BtlCharaUpdateList_MarkRemoved(early);
    // An empty entry has to survive the round trip as well, or the entries behind it would change
    // their indices.
    g_BtlCharaUpdateList.entries[g_BtlCharaUpdateList.count++] = BtlUpdateEntry{nullptr, 0};
    const auto saved = ListEntries();

    uint8_t bytes[256];
    const size_t length = BtlCharaUpdateList_Save(bytes, sizeof bytes);
    // A count of four bytes and five bytes per entry: with f1, e3, e9, e3 and the empty one that
    // is 4 + 25 = 29.
    ASSERT_EQ(length, 4u + 5u * saved.size());
    uint8_t again[256];
    // One byte too few answers 0, so a caller never takes part of a list for a whole one.
    EXPECT_EQ(BtlCharaUpdateList_Save(again, length - 1), 0u) << "a short buffer";

    // The rebuild drops the double, the empty entry and the removed mark, so that what is compared
    // below can only come from the load.
    BtlCharaUpdateList_Rebuild();  // the list a later frame holds
    ASSERT_EQ(BtlCharaUpdateList_Load(bytes, length), length);
    EXPECT_EQ(ListEntries(), saved);
    ASSERT_EQ(BtlCharaUpdateList_Save(again, sizeof again), length);
    // Saving the loaded list gives the same bytes again, so nothing in the block depends on how
    // the list came about.
    EXPECT_EQ(std::vector<uint8_t>(again, again + length), std::vector<uint8_t>(bytes, bytes + length));
}

TEST_F(UpdateListTest, ASnapshotBlockThatCannotBeTheListIsRefusedAndTheListKept) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    Effect(2, fighter);
    BtlCharaUpdateList_Rebuild();
    const auto kept = ListEntries();
    // The count is read with its highest byte first, so 0x08, 0x01 means 2049. The third block
    // counts two entries but has the bytes of one. The last has the right length, so only the
    // handle itself can give it away.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"count beyond the capacity", {0, 0, 0x08, 0x01}},
        {"fewer entries than counted", {0, 0, 0, 2, 0, 0, 0, 1, 0}},
        {"a handle outside the pools", {0, 0, 0, 1, 0x7f, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The empty block has no bytes to point to, so the length must be checked before the first
        // read.
        EXPECT_EQ(BtlCharaUpdateList_Load(c.bytes.data(), c.bytes.size()), 0u) << c.name;
        // The list must be whole after each refusal: a load that wrote entries before it found the
        // fault would show here.
        EXPECT_EQ(ListEntries(), kept) << c.name;
    }
}

}  // namespace
