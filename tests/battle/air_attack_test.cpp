// The air kick comes out: a person's pad jumps the fighter and presses the
// kick while it is in the air, and the fighter starts its air attack, for
// both sample fighters. Kesra's CPU, whose script jumps in and kicks, kicks
// in the air too. The pad is driven as a person's reaches the battle: the
// raw pad table, converted by the menu pad input before every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "battle/loop/round_intro.h"
#include "chara/input/fighter_commands.h"
#include "chara/moves/move_change.h"
#include "chara/objects/frame_attributes.h"
#include "input/numpad_direction.h"
#include "input/pad_config.h"
#include "input/pad_input.h"
#include "input/pad_raw.h"
#include "shell/scene_state.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kStartLimit = 400;
constexpr int32_t kRiseLimit = 30;
constexpr int32_t kMoveLimit = 10;
constexpr int32_t kCpuFrameLimit = 60000;
constexpr int32_t kCpuRounds = 3;

// Raw bit 5 is pad button 1, which the default assignment makes B.
constexpr int32_t kRawButtonB = 1 << 5;
constexpr int32_t kAirKickPattern = 27;  // both sample fighters' "airkick"

// A battle whose two sides are people on pads 0 and 1 with the pads'
// default button assignment. Side 1 holds nothing and stands.
class PadBattle {
public:
    explicit PadBattle(int32_t chara) : battle_{Options(chara)} {
        g_MenuPadInput = g_BattlePadInput = &pads_;
        PadRaw_Clear();
        for (int32_t pad = 0; pad < 2; ++pad) PadConfig_FillDefaults(*PadConfig_GetRecord(pad));
    }
    ~PadBattle() {
        g_MenuPadInput = g_BattlePadInput = nullptr;
        PadRaw_Clear();
        for (int32_t pad = 0; pad < 2; ++pad) *PadConfig_GetRecord(pad) = PadButtonConfig{};
    }
    PadBattle(const PadBattle&) = delete;
    PadBattle& operator=(const PadBattle&) = delete;

    static BattleHarnessOptions Options(int32_t chara) {
        BattleHarnessOptions options;
        options.chara[0] = chara;
        options.chara[1] = 1 - chara;
        options.control[0] = options.control[1] = 0;
        return options;
    }

    // Steps through the round's intro into the fight.
    bool Fight() {
        if (!battle_.Ready()) return false;
        int32_t frames = 0;
        for (; g_BtlRoundIntroState == 0 && frames < kStartLimit; ++frames) Frame(kDirNone, 0);
        for (; g_BtlRoundIntroState != 0 && frames < kStartLimit; ++frames) Frame(kDirNone, 0);
        return frames < kStartLimit;
    }

    // One battle frame with side 0's pad holding a direction and buttons.
    void Frame(int32_t direction, int32_t buttons) {
        g_PadRawRecords[0].dir = direction;
        g_PadRawRecords[0].buttons = buttons;
        pads_.Update();
        battle_.Step();
    }

    // Presses B and holds it until side 0's move changes; the new move's
    // name, "" when none came.
    std::string PressKick() {
        PLAYER_DATA& fighter = BattleHarness::Fighter(0);
        const std::string before = fighter.move.mvName;
        for (int32_t i = 0; i < kMoveLimit; ++i) {
            Frame(kDirNone, kRawButtonB);
            if (fighter.move.mvName != before) return fighter.move.mvName;
        }
        return "";
    }

    const std::string& Error() const { return battle_.Error(); }

private:
    BattleHarness battle_;
    CPadInput_Windows pads_{0};
};

TEST(AirAttackTest, APersonsKickInTheAirStartsTheAirAttack) {
    for (int32_t chara : {0, 1}) {
        SCOPED_TRACE(chara);
        PadBattle fight{chara};
        ASSERT_TRUE(fight.Fight()) << fight.Error();
        PLAYER_DATA& fighter = BattleHarness::Fighter(0);

        // Up: the jump leaves the ground after its take-off frames.
        int32_t rise = 0;
        for (; rise < kRiseLimit && fighter.GetMoveKind() != kPostureAir; ++rise) fight.Frame(kDirUp, 0);
        ASSERT_LT(rise, kRiseLimit) << "the jump never left the ground";
        ASSERT_EQ(fighter.move.mvName, "Mv_Jump");
        fight.Frame(kDirNone, 0);

        EXPECT_EQ(fight.PressKick(), "Mv_AirAttack");
        EXPECT_EQ(fighter.anim.action, kAirKickPattern);
        EXPECT_EQ(Chara_PositionState(fighter), kPostureAir);
    }
}

// A press makes one attack: the attack uses up the presses of its command,
// so the long input window of a one-button command does not start it again
// when the attack is over.
TEST(AirAttackTest, OnePressMakesOneAttack) {
    for (int32_t chara : {0, 1}) {
        SCOPED_TRACE(chara);
        PadBattle fight{chara};
        ASSERT_TRUE(fight.Fight()) << fight.Error();
        PLAYER_DATA& fighter = BattleHarness::Fighter(0);
        std::set<int32_t> attacks;  // the unique ids of the attacks that started
        for (int32_t frame = 0; frame < 240; ++frame) {
            fight.Frame(kDirNone, frame < 2 ? kRawButtonB : 0);
            if (fighter.move.mvName == "Mv_Attack_B") attacks.insert(fighter.stateWords[kStateWordMoveId]);
        }
        EXPECT_EQ(attacks.size(), 1u);
        EXPECT_EQ(fighter.move.mvName, "Mv_Neutral");
    }
}

// Kesra's CPU against a fighter that stands still and keeps its life, so
// that the rounds last until the CPU has jumped in and kicked.
TEST(AirAttackTest, KesrasCpuKicksInTheAir) {
    BattleHarnessOptions options;
    options.chara[1] = 1;
    options.control[1] = 0;
    options.rounds = kCpuRounds;
    BattleHarness battle{options};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    PLAYER_DATA& kesra = BattleHarness::Fighter(0);
    PLAYER_DATA& target = BattleHarness::Fighter(1);
    int32_t life = 0;
    int32_t frames = 0;
    for (; frames < kCpuFrameLimit && g_SceneState.scene == kSceneBattle; ++frames) {
        life = std::max(life, target.hp);
        target.hp = life;
        battle.Step();
        if (kesra.move.mvName == "Mv_AirAttack") break;
    }
    EXPECT_EQ(kesra.move.mvName, "Mv_AirAttack") << "after " << frames << " frames";
    EXPECT_EQ(kesra.anim.action, kAirKickPattern);
}

}  // namespace
