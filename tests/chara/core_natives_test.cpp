/*
 * Checks the ::BMvCore natives that give scripts handles to battle objects, and those that answer
 * questions about the side and mode. A test places fighters and effects in the global pools, links
 * them, and runs a script as one of them. NameOf turns a handle into its object's move name, or
 * "-" when it names nothing, and Text() brings that string back for comparison. Natives that look
 * for enemies need the update list rebuilt after the objects are placed. Tests that care about
 * stack depth push the current object by hand instead of using RunAs.
 */
#include <gtest/gtest.h>

#include "battle_natives_fixture.h"
#include "chara/natives/core_natives.h"
#include "chara/natives/script_query_services.h"
#include "chara/objects/update_list.h"

namespace {

using CoreNativesTest = BattleNativesTest;

// Returns the same fighter it was given, so a fighter can be placed and named in one expression.
// The move name is what identifies the fighter in the script's answer.
PLAYER_DATA& Named(PLAYER_DATA& fighter, const char* move) {
    fighter.move.mvName = move;
    return fighter;
}

TEST_F(CoreNativesTest, TheEnemySearchTakesTheActiveFighterInPlayWithinTheLength) {
    struct Case {
        int32_t x, y;       // the enemy's visible offset from the seeker
        int32_t type;       // 1 straight, else horizontal
        int32_t length;     // 0: any
        uint8_t outOfPlay;
        int32_t aliveValue; // -1: the alive slot does not run
        bool found;
    };
    // The length is inclusive: 100 is found and 101 is not. Type 0 ignores height, so 5000 up at
    // 60 across still counts as 60. Type 1 measures the straight line: 60 and 80 give 100, while
    // 70 and 80 give about 106 and fail.
    const Case cases[] = {
        {100, 0, 0, 100, 0, -1, true},    {101, 0, 0, 100, 0, -1, false},  {-101, 5000, 0, 0, 0, -1, true},
        {60, 80, 1, 100, 0, -1, true},    {60, 81, 1, 100, 0, -1, true},    // 100.8 truncates to 100
        {70, 80, 1, 100, 0, -1, false},   {60, 5000, 0, 100, 0, -1, true}, {0, 0, 0, 0, 1, -1, false},
        {0, 0, 0, 0, 1, 1, true},         {0, 0, 0, 0, 0, 0, false},
    };
    DefineNameOf();
    PLAYER_DATA& seeker = Named(TestFighter(0, 0), "Seeker");
    PLAYER_DATA& enemy = Named(TestFighter(1, 1), "Enemy");
    Named(TestFighter(3, 1), "Bench");  // not its side's active fighter
    TestEffect(0, enemy);               // no fighter
    // The effect is put on the enemy's side so that its side alone cannot be what rules it out.
    g_BtlEffectPool[0].side = 1;
    BtlCharaUpdateList_Rebuild();
    // Position and origin add up: the seeker stands at 1000 + 200 = 1200 and the enemy at 1100 + x
    // + 100 = 1200 + x. Their distance is therefore exactly the case's x, which a search comparing
    // posX alone would miss by 100.
    seeker.posX = 1000;
    seeker.originX = 200;
    seeker.posY = -300;
    for (const Case& c : cases) {
        enemy.posX = 1100 + c.x;
        enemy.originX = 100;
        enemy.posY = -300 + c.y;
        enemy.outOfPlay = c.outOfPlay;
        enemy.aliveFlag = {};
        // A running alive slot overrules outOfPlay in both directions: value 1 makes an
        // out-of-play enemy found, and value 0 hides one that is in play. The slot was cleared
        // just above so that no case inherits the previous one.
        if (c.aliveValue >= 0) enemy.aliveFlag = {uint8_t(c.aliveValue), 0, 0, 10};
        RunAs(seeker, "result <- NameOf(::BMvCore.GetEnemyCharaData({ type = " + std::to_string(c.type) +
                          ", length = " + std::to_string(c.length) + " }));");
        EXPECT_EQ(Text(), c.found ? "Enemy" : "-") << c.x << "," << c.y << " type " << c.type;
    }
    enemy.posX = 1300 + 100000;
    enemy.aliveFlag = {};
    enemy.outOfPlay = 0;
    // Neither call has a length to apply: the near search takes none, and the second gets a number
    // where a table is expected. Both still find the enemy 100200 away.
    RunAs(seeker, "result <- NameOf(::BMvCore.GetNearEnemyCharaData()) + NameOf(::BMvCore.GetEnemyCharaData(5));");
    EXPECT_EQ(Text(), "EnemyEnemy");
}

TEST_F(CoreNativesTest, AFinderWalksTheCreatedObjectsOfOneTeamOrAll) {
    DefineNameOf();
    PLAYER_DATA& parent = Named(TestFighter(0, 0), "Parent");
    const int32_t teams[] = {1, 3, 3};
    // The gap at index 1 is deliberate. The count is of objects, not of list places, so a count of
    // 3 still reaches the third child at index 3.
    parent.myObjects = {&g_BtlEffectPool[0], nullptr, &g_BtlEffectPool[1], &g_BtlEffectPool[2]};
    parent.myObjectCount = 3;
    for (int32_t i = 0; i < 3; ++i) {
        PL_EFFECT& child = TestEffect(i, parent);
        child.teamId = teams[i];
        child.move.mvName = "Child" + std::to_string(i);
    }
    // Asks four times for at most three children, so the last answer shows that a finished walk
    // keeps giving empty handles.
    Run("function Walk(f, team) { local s = \"\"; for (local i = 0; i < 4; ++i) s += NameOf(f.Get(team)) + \";\"; "
        "return s; }");
    // Team -1 matches any team. SetFirst rewinds the finder, without which the second walk would
    // continue from the end of the first.
    RunAs(parent, "local f = ::BMvCore.CFindObject(); result <- Walk(f, 3); f.SetFirst(); result += Walk(f, -1);");
    EXPECT_EQ(Text(), "Child1;Child2;-;-;Child0;Child1;Child2;-;");

    // The count ends the walk even where the list goes on.
    parent.myObjectCount = 1;
    // Child0 belongs to team 1 and uses up the count of one, so the team 3 children behind it are
    // not reached.
    RunAs(parent, "result <- Walk(::BMvCore.CFindObject(), 3);");
    EXPECT_EQ(Text(), "-;-;-;-;");

    PLAYER_DATA& childless = Named(TestFighter(2, 0), "Childless");
    RunAs(childless, "result <- Walk(::BMvCore.CFindObject(), -1);");
    EXPECT_EQ(Text(), "-;-;-;-;");
}

TEST_F(CoreNativesTest, PushesThatNameNoObjectKeepTheStackBalanced) {
    DefineNameOf();
    PLAYER_DATA& fighter = Named(TestFighter(0, 0), "Self");
    Named(TestFighter(1, 1), "Enemy");
    BtlCharaUpdateList_Rebuild();
    // A known entry at the bottom makes the depths below countable, and gives the failed push an
    // object to repeat.
    g_BtlStatusStack.Push({BtlObj_GetHandle(&fighter), 0});

    // An empty handle answers 0 but still adds an entry, a second one for the current object. A
    // script that pairs its push and pop without looking at the answer therefore does not pop its
    // caller's entry.
    EXPECT_EQ(Run("result <- ::BMvCore.PushCharaData(::BMvCore.CCharaData());"), 0);
    EXPECT_EQ(g_BtlStatusStack.Depth(), 2u);
    EXPECT_EQ(g_BtlStatusStack.Top().object, BtlObj_GetHandle(&fighter));
    EXPECT_EQ(Run("result <- ::BMvCore.PopCharaData();"), 1);
    EXPECT_EQ(g_BtlStatusStack.Depth(), 1u);

    // The handle's own push differs: when it fails it adds nothing, so a script must not pop after
    // it.
    EXPECT_EQ(Run("result <- ::BMvCore.CCharaData().push();"), 0);
    EXPECT_EQ(g_BtlStatusStack.Depth(), 1u);

    Run("local h = ::BMvCore.GetNearEnemyCharaData(); ::BMvCore.PushCharaData(h); "
        "result <- ::BMvTbl.GetMvName(); ::BMvCore.PopCharaData(); result += ::BMvTbl.GetMvName();");
    EXPECT_EQ(Text(), "EnemySelf");
    EXPECT_EQ(g_BtlStatusStack.Depth(), 1u);
    g_BtlStatusStack.Clear();

    // Without a current object every handle is empty.
    EXPECT_EQ(Run("result <- ::BMvCore.GetMyCharaData().IsDone + ::BMvCore.GetPlayerCharaData().isdone();"), 0);
    EXPECT_EQ(Run("result <- ::BMvCore.GetTagStatus() + ::BMvCore.GetCharaNo();"), 0);
}

TEST_F(CoreNativesTest, AKeptHandleOnAFreedObjectNamesNothingEvenWhenItsSlotIsTakenAgain) {
    DefineNameOf();
    PLAYER_DATA& fighter = Named(TestFighter(0, 0), "Owner");
    PL_EFFECT& effect = TestEffect(7, fighter);
    effect.move.mvName = "Old";
    effect.ownerPlayer = &fighter;
    // Stored in a root slot so that the handle outlives this run and can be used after the effect
    // is gone. The 1 in "Old1" is the answer of isPlayer for an effect whose owner is set.
    RunAs(effect, "kept <- ::BMvCore.GetMyCharaData(); result <- NameOf(kept) + kept.isPlayer();");
    EXPECT_EQ(Text(), "Old1");

    PLAYER_DATA& rival = Named(TestFighter(1, 1), "Rival");
    fighter.lastDamageLink = &rival;
    // The first round leaves the slot empty, and the second fills it with a new effect of another
    // owner. A handle that remembered just the slot would pass the first round and wrongly name
    // "New" in the second.
    for (bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "slot taken again" : "freed");
        effect.Reset(kObjectTypeFreed);
        if (taken) {
            TestEffect(7, rival).move.mvName = "New";
            g_BtlEffectPool[7].ownerPlayer = &rival;
        }
        g_BtlStatusStack.Push({BtlObj_GetHandle(&fighter), 0});
        EXPECT_EQ(Run("result <- kept.push();"), 0);
        EXPECT_EQ(Run("result <- kept.isPlayer();"), 0);
        EXPECT_EQ(Run("result <- kept.isdone();"), 1);  // a copy: it says what it said when made
        // As with an empty handle, this adds a second entry for the current object, which is why
        // the move name read next is "Owner" and one Pop follows.
        EXPECT_EQ(Run("result <- ::BMvCore.PushCharaData(kept);"), 0);
        Run("result <- ::BMvTbl.GetMvName();");
        EXPECT_EQ(Text(), "Owner");
        g_BtlStatusStack.Pop();
        // The link was set to the rival beforehand, so a stale handle that cleared or replaced it
        // would show.
        Run("::BMvCore.SetLastDamageCharaData(kept);");
        EXPECT_EQ(fighter.lastDamageLink, &rival);
        g_BtlStatusStack.Clear();
    }
    EXPECT_EQ(g_BtlEffectPool[7].move.mvName, "New");
}

TEST_F(CoreNativesTest, LastContactLinksNameTheObjectOrItsPlayer) {
    DefineNameOf();
    PLAYER_DATA& victim = Named(TestFighter(0, 0), "Victim");
    PLAYER_DATA& attacker = Named(TestFighter(1, 1), "Attacker");
    PL_EFFECT& shot = TestEffect(0, attacker);
    shot.move.mvName = "Shot";
    victim.lastDamageLink = &shot;
    victim.lastHitLink = &attacker;
    // Argument 0 asks for the linked object itself and 1 for its player: the shot gives "Shot",
    // then "Attacker". A fighter is its own player, and the catch link, which was not set, gives
    // "-".
    RunAs(victim, "result <- NameOf(::BMvCore.GetLastDamageCharaData(0)) + NameOf(::BMvCore.GetLastDamageCharaData(1)) "
                  "+ NameOf(::BMvCore.GetLastHitCharaData(1)) + NameOf(::BMvCore.GetLastCatchCharaData(0));");
    EXPECT_EQ(Text(), "ShotAttackerAttacker-");
    shot.inUse = 0;
    // The link still points at the shot, but an object no longer in use yields an empty handle.
    EXPECT_EQ(RunAs(victim, "result <- ::BMvCore.GetLastDamageCharaData(0).IsDone;"), 0);

    struct Case {
        const char* handle;
        CHARA_DATA* expected;
    };
    PL_EFFECT& sub = TestEffect(1, attacker, kObjectTypeSubCharaFirst);
    sub.objectFlags = 0x8000;
    victim.lastDamageLink = &shot;
    // The order matters for the first row, which expects the shot to stay linked: a handle whose
    // IsDone was set to 0 is ignored. An empty handle marked as done is accepted and clears the
    // link.
    const Case cases[] = {
        {"local h = ::BMvCore.GetNearEnemyCharaData(); h.IsDone = 0; return h;", &shot},
        {"local h = ::BMvCore.CCharaData(); h.IsDone = 1; return h;", nullptr},
        {"return ::BMvCore.GetMyCharaData();", &victim},
    };
    BtlCharaUpdateList_Rebuild();
    for (const Case& c : cases) {
        RunAs(victim, std::string("function Make() {") + c.handle + "} ::BMvCore.SetLastDamageCharaData(Make());");
        EXPECT_EQ(victim.lastDamageLink, c.expected) << c.handle;
    }
    // A handle on this sub-character is stored as the link to its player, so the attacker is
    // expected and not the sub-character itself.
    RunAs(sub, "sub <- ::BMvCore.GetMyCharaData();");
    RunAs(victim, "::BMvCore.SetLastDamageCharaData(sub);");
    EXPECT_EQ(victim.lastDamageLink, &attacker);
}

TEST_F(CoreNativesTest, CaptureParentPlayerAndParameterHandles) {
    DefineNameOf();
    PLAYER_DATA& fighter = Named(TestFighter(0, 0), "Fighter");
    PLAYER_DATA& held = Named(TestFighter(1, 1), "Held");
    PLAYER_DATA& other = Named(TestFighter(2, 1), "Other");
    PL_EFFECT& effect = TestEffect(0, fighter);
    effect.move.mvName = "Effect";
    effect.captureLink = &other;
    // The five names are joined in a fixed order: capture, parent, player, parameter 0, parameter
    // 1.
    const char* script = "result <- NameOf(::BMvCore.GetCaptureCharaData()) + NameOf(::BMvCore.GetParentCharaData()) "
                         "+ NameOf(::BMvCore.GetPlayerCharaData()) + NameOf(::BMvCore.GetParamCharaData(0)) "
                         "+ NameOf(::BMvCore.GetParamCharaData(1));";
    RunAs(effect, script);
    EXPECT_EQ(Text(), "OtherFighterFighter--");
    // With both links set, the fighter's takes precedence over the effect's own, so "Held"
    // replaces "Other".
    fighter.captureLink = &held;
    BtlCore_SetParamObject(&other);
    RunAs(effect, script);
    EXPECT_EQ(Text(), "HeldFighterFighterOther-");
}

TEST_F(CoreNativesTest, TagNativesFollowTheSideRecord) {
    DefineNameOf();
    PLAYER_DATA& first = Named(TestFighter(0, 0), "First");
    PLAYER_DATA& second = Named(TestFighter(2, 0), "Second");
    const char* script = "result <- \"\" + ::BMvCore.GetTagStatus() + \";\" + NameOf(::BMvCore.GetPertnerCharaData()) + "
                         "\";\" + NameOf(::BMvCore.GetActiveCharaData()) + \";\" + ::BMvCore.Vostrel_CallSwitch();";
    RunAs(first, script);
    // Without a tag record the status is -1, there is no partner, the fighter itself counts as
    // active, and the switch call answers 0 as no service is set.
    EXPECT_EQ(Text(), "-1;-;First;0");

    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[0];
    record.teamFlag = kSideTag;
    // The members are named by fighter slot, so 0 and 2 are First and Second, and activeMember 1
    // picks Second.
    record.memberSlot[0] = 0;
    record.memberSlot[1] = 2;
    record.activeMember = 1;
    BtlScriptQueryServices queries;
    // Returns the side plus one, so the 1 expected for side 0 shows that the side was passed on.
    queries.tagSwitch = [](int32_t side) { return side + 1; };
    BtlScriptQueries_SetServices(queries);
    // The second member is on the field; the first waits as the partner.
    first.playerFlags = kPlayerFlag_TagPartner;
    RunAs(first, script);
    EXPECT_EQ(Text(), "0;Second;Second;1");
    RunAs(second, script);
    EXPECT_EQ(Text(), "1;First;Second;1");
    second.inUse = 0;
    EXPECT_EQ(RunAs(first, "result <- ::BMvCore.GetPertnerCharaData().IsDone;"), 0);
}

TEST_F(CoreNativesTest, SideAndModeAnswersComeFromTheirOwners) {
    PLAYER_DATA& fighter = TestFighter(0, 1);
    // The weights keep the larger answers in separate digits, while the last three natives share
    // the ones digit. With side 1 the services give 4, 2, 1 and 6, and the remaining 1 comes from
    // the last two natives.
    const char* script = "result <- ::BMvCore.GetCharaNo() * 1000 + ::BMvCore.GetBossFlag() * 100 + "
                         "::BMvCore.GetBossRushFlag() * 10 + ::BMvCore.VsScreen_GetCharaNo() + "
                         "::BMvCore.IsKdx6Squirrel() + ::BMvCore.CallEntryBCCachePreTransfer({ pat = 1 });";
    EXPECT_EQ(RunAs(fighter, script), 0);
    BtlScriptQueryServices queries;
    queries.sideCharaNo = [](int32_t side) { return side * 4; };
    queries.sideBossFlag = [](int32_t side) { return side * 2; };
    queries.bossRush = [] { return 1; };
    queries.vsScreenCharaNo = [] { return 6; };
    BtlScriptQueries_SetServices(queries);
    EXPECT_EQ(RunAs(fighter, script), 4000 + 200 + 10 + 6 + 1);
}

}  // namespace
