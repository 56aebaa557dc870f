// A team's member switch: who may switch, what the entering member takes
// over, the side's active member, and the script native of a tag side.
#include <algorithm>

#include "battle_object_fixture.h"
#include "chara/state/battle_side_record.h"
#include "chara/state/team_switch.h"

namespace {

// Makes side 0 a tag pair of pool slots 0 and 2, which is why the tests create their fighters
// there. The record is a global reached by reference, so it is put back to its defaults before and
// after each test.
class TeamSwitch : public BattleObjectTest {
protected:
    void SetUp() override {
        BattleObjectTest::SetUp();
        record = BTL_PLAYER_RECORD{};
        record.teamFlag = kSideTag;
        record.memberSlot[0] = 0;
        record.memberSlot[1] = 2;
    }
    void TearDown() override {
        record = BTL_PLAYER_RECORD{};
        BattleObjectTest::TearDown();
    }
    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[0];
};

TEST_F(TeamSwitch, TheEnteringMemberTakesTheSidesStateAndTheRecordFlips) {
    PLAYER_DATA& active = TestFighter(0, 0);
    PLAYER_DATA& waiting = TestFighter(2, 0);
    // Without this flag the second fighter does not count as waiting, and the switch is refused.
    waiting.objectFlags |= kObjFlagReserveMember;
    active.isCpu = 1;
    active.muki = 1;
    // These values differ from what the waiting fighter holds, so finding them there afterwards
    // shows that they were taken over. Place and life are set on both fighters to show the
    // opposite.
    active.pp[63] = 77;
    active.cmdInfo[0].commands[1][4] = 9;
    active.playerWords[2] = -5;
    active.SetPairValue({3, 4});
    active.posX = 12800;
    active.hp = 3000;
    waiting.posX = -999;
    waiting.hp = 10000;

    EXPECT_EQ(BtlTeam_SwitchMember(active, waiting), 1);
    EXPECT_EQ(record.activeMember, 1);
    EXPECT_EQ(waiting.objectFlags & kObjFlagReserveMember, 0u);
    EXPECT_NE(active.objectFlags & kObjFlagReserveMember, 0u);
    // The leaving member is marked with 1 and the entering one with 0, while both get the same
    // timer.
    EXPECT_EQ(active.memberLeft, 1);
    EXPECT_EQ(waiting.memberLeft, 0);
    EXPECT_EQ(active.memberTimer, kTeamSwitchFrames);
    EXPECT_EQ(waiting.memberTimer, kTeamSwitchFrames);
    EXPECT_EQ(waiting.isCpu, 1);
    EXPECT_EQ(waiting.muki, 1);
    EXPECT_EQ(waiting.pp[63], 77);
    EXPECT_EQ(waiting.cmdInfo[0].commands[1][4], 9);
    EXPECT_EQ(waiting.playerWords[2], -5);
    EXPECT_EQ(waiting.GetPairValue().b, 4);
    EXPECT_EQ(waiting.posX, -999) << "each member keeps its own place";
    EXPECT_EQ(waiting.hp, 10000) << "and its own life";

    // The same call again: the first is hidden now, so nothing changes.
    EXPECT_EQ(BtlTeam_SwitchMember(active, waiting), 0);
    EXPECT_EQ(record.activeMember, 1);
}

TEST_F(TeamSwitch, MembersOfTwoSidesOrInTheWrongPlacesDoNotSwitch) {
    PLAYER_DATA& a = TestFighter(0, 0);
    PLAYER_DATA& b = TestFighter(1, 1);
    PLAYER_DATA& c = TestFighter(2, 0);
    // With the flag set on b, the different side is the only reason left for the refusal.
    b.objectFlags |= kObjFlagReserveMember;
    EXPECT_EQ(BtlTeam_SwitchMember(a, b), 0) << "other sides";
    EXPECT_EQ(BtlTeam_SwitchMember(a, c), 0) << "the second is not waiting";
    c.objectFlags |= kObjFlagReserveMember;
    // Now c is waiting as it should, so the refusal comes from a being hidden too.
    a.objectFlags |= kObjFlagReserveMember;
    EXPECT_EQ(BtlTeam_SwitchMember(a, c), 0) << "the first is hidden";
    EXPECT_EQ(record.activeMember, 0);
    // A refused switch starts no timer and leaves the record as it was.
    EXPECT_EQ(c.memberTimer, 0);
}

}  // namespace
