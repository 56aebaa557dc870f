// People play the running game through the scripted input, the way a person
// at the keyboard or a pad does: they press through the boot logos and the
// title, choose versus CPU or versus player in the main menu, keys pick the
// fighter in character select, walk, jump, guard and hit in the battle, and
// the match ends in the winner demo.
#include <gtest/gtest.h>

#include <string>

#include "battle/loop/pause_pre_step.h"
#include "battle/loop/round_intro.h"
#include "battle/pause_menu/pause_menu.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "menu/option_apply.h"
#include "menu/system_setting_record.h"
#include "sprite/script_table_readers.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kToFight = 3000;
constexpr int64_t kMatchFrames = 30000;
// Within reach of the fighters' normals, in position units.
constexpr int32_t kClose = 20000;

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }
bool RoundOpens() { return InScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn(); }
// "Fight" has been called.
bool Fighting() { return RoundOpens() && g_BtlRoundIntroState == 0; }
PLAYER_DATA& Fighter(int32_t side) { return g_BtlPlayerPool[side]; }

// A press every `every` frames of `key` on `device`, held for 4 frames,
// `times` times, with `held` kept down throughout.
std::string Presses(const std::string& device, const std::string& held, const std::string& key, int every,
                    int times) {
    std::string script;
    for (int i = 0; i < times; ++i) {
        script += std::to_string(1 + i * every) + " " + device + " " + held + " " + key + "\n";
        script += std::to_string(5 + i * every) + " " + device + " " + held + "\n";
    }
    return script;
}

// The main menu's versus items: Versus is the second top item, and its
// sub-menu holds versus player, then versus CPU.
constexpr int32_t kVersusItem = 1;
constexpr int32_t kVersusPlayer = 0;
constexpr int32_t kVersusCpu = 1;

// The players take the first fighters and their first colours with the
// decide input, side 0 the stage select's random position with a third
// press, and the game goes through the VS screen into the round's
// opening, where the fighters stand whatever the players hold until
// "Fight" is called.
void ChooseAndFight(GameRun& game, const std::string& decide, const std::string& holdDuringOpening) {
    ASSERT_TRUE(InScene(kSceneCharaSelect));
    game.Input(decide);
    ASSERT_TRUE(game.StepUntil(RoundOpens, kToFight)) << "scene " << g_SceneState.scene;
    const int32_t start[2] = {Fighter(0).posX, Fighter(1).posX};
    int32_t held[2] = {start[0], start[1]};
    game.Input(holdDuringOpening);
    // The frame that calls "Fight" already runs the fight.
    ASSERT_TRUE(game.StepUntil(
        [&] {
            if (Fighting()) return true;
            held[0] = Fighter(0).posX;
            held[1] = Fighter(1).posX;
            return false;
        },
        kToFight));
    EXPECT_EQ(held[0], start[0]) << "side 0 stood through the round call";
    EXPECT_EQ(held[1], start[1]) << "side 1 stood through the round call";
}

class PersonMatchTest : public ::testing::Test {
protected:
    TempFolder temp{"talvorin-person"};
    GameRunOptions options{{}, temp.Path() / "user"};
};

TEST_F(PersonMatchTest, TheKeyboardPlayerWalksJumpsGuardsHitsAndPlaysTheMatchOut) {
    const int status = GameRun::Play(options, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("key J", "key S", kVersusItem, kVersusCpu));
        ChooseAndFight(game, "1 key J\n5 key -\n40 key J\n44 key -\n80 key J\n84 key -\n", "1 key D\n");
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_EQ(Fighter(0).isCpu, 0);
        ASSERT_EQ(Fighter(1).isCpu, 1);

        // D walks player 1 towards the CPU.
        const int32_t start = Fighter(0).posX;
        EXPECT_TRUE(game.StepUntil([] { return Fighter(0).IsMoveName("Mv_Walk"); }, 10));
        for (int i = 0; i < 30; ++i) game.Step();
        EXPECT_GT(Fighter(0).posX, start) << "walked right";

        // W jumps as soon as the fighter is free (the CPU's orb may be
        // holding it, or its attack may cut the take-off short, so W is
        // pressed again): it leaves the ground and comes down again.
        bool leftGround = false;
        for (int attempt = 0; attempt < 5 && !leftGround; ++attempt) {
            game.Input("1 key W\n");
            EXPECT_TRUE(game.StepUntil([] { return Fighter(0).IsMoveName("Mv_Jump"); }, 300));
            game.Input("1 key -\n");
            leftGround = game.StepUntil([] { return Fighter(0).posY != 0; }, 20);
        }
        EXPECT_TRUE(leftGround) << "left the ground";
        EXPECT_TRUE(game.StepUntil([] { return Fighter(0).posY == 0; }, 300)) << "landed";

        // Close to the CPU, holding S and A (down-back) guards its attacks.
        game.Input("1 key D\n");
        EXPECT_TRUE(game.StepUntil([] { return Fighter(1).posX - Fighter(0).posX < kClose; }, 600)) << "walked in";
        game.Input("1 key S A\n");
        EXPECT_TRUE(game.StepUntil([] { return Fighter(0).IsMoveName("Mv_Guard"); }, 1800)) << "guarded an attack";

        // Walking in with U (the light attack) takes the CPU's life.
        game.Input(Presses("key", "D", "U", 12, 150));
        EXPECT_TRUE(game.StepUntil([] { return Fighter(1).hp < Fighter(1).hpMax; }, 1800)) << "hit the CPU";

        // Kept up, the attack decides the match one way or the other.
        game.Input(Presses("key", "D", "U", 12, 2000));
        EXPECT_TRUE(game.StepUntil([] { return InScene(kSceneWinDemo); }, kMatchFrames)) << "scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
}

// Two people, each on a pad: both choose with A (decide), player 1 walks in
// and attacks while player 2 stands, and player 1 wins the match.
TEST_F(PersonMatchTest, TwoPeopleOnPadsPlayAMatchToTheWinnerDemo) {
    options.inputScript = "1 pad1\n1 pad2\n";
    const int status = GameRun::Play(options, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("pad1 a", "pad1 down", kVersusItem, kVersusPlayer));
        ChooseAndFight(game,
                       "1 pad1 a\n1 pad2 a\n5 pad1\n5 pad2\n"
                       "40 pad1 a\n40 pad2 a\n44 pad1\n44 pad2\n80 pad1 a\n84 pad1\n",
                       "1 pad1 right\n1 pad2 right\n");
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(Fighter(0).isCpu, 0);
        EXPECT_EQ(Fighter(1).isCpu, 0);
        game.Input("1 pad2\n" + Presses("pad1", "right", "x", 12, 2000));
        EXPECT_TRUE(game.StepUntil([] { return InScene(kSceneWinDemo); }, kMatchFrames)) << "scene " << g_SceneState.scene;
        EXPECT_GT(Fighter(0).hp, 0);
    });
    EXPECT_EQ(status, 0);
}

// Two people at one keyboard, the keyboard playing player 2 as well: player
// 1 on W A S D with J to decide, player 2 on the arrows with keypad 1. Both
// choose, and in the battle each side walks only with its own keys while the
// other stands (apart first, then back, so neither pushes the other).
TEST_F(PersonMatchTest, TwoPeopleAtOneKeyboardEachSideObeysOnlyItsOwnKeys) {
    const int status = GameRun::Play(options, [](GameRun& game) {
        // The keyboard plays player 2 from the start, so it can take that
        // side in the controller select.
        ASSERT_TRUE(game.StepUntil([] { return InScene(kSceneBoot); }, 2000));
        SystemSetting_Live().SetWord(kSetKeyboardPlayer2, 1);
        Option_ApplySettings();
        ASSERT_TRUE(game.WalkToMode("key J", "key S", kVersusItem, kVersusPlayer, "key Keypad_1"));
        ChooseAndFight(game, "1 key J Keypad_1\n5 key -\n40 key J Keypad_1\n44 key -\n80 key J\n84 key -\n", "1 key D Left\n");
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_EQ(Fighter(0).isCpu, 0);
        EXPECT_EQ(Fighter(1).isCpu, 0);

        const struct {
            const char* keys;
            int32_t walker;
            int32_t towards;  // +1 right, -1 left
        } walks[] = {{"A", 0, -1}, {"Right", 1, +1}, {"D", 0, +1}, {"Left", 1, -1}};
        for (const auto& walk : walks) {
            SCOPED_TRACE(walk.keys);
            game.Input("1 key -\n");
            for (int i = 0; i < 20; ++i) game.Step();
            const int32_t start[2] = {Fighter(0).posX, Fighter(1).posX};
            game.Input(std::string("1 key ") + walk.keys + "\n");
            for (int i = 0; i < 30; ++i) game.Step();
            const int32_t moved = Fighter(walk.walker).posX - start[walk.walker];
            EXPECT_GT(moved * walk.towards, 0) << "side " << walk.walker << " walked";
            EXPECT_EQ(Fighter(1 - walk.walker).posX, start[1 - walk.walker]) << "the other side stood";
        }
    });
    EXPECT_EQ(status, 0);
}

// Every move of the sample fighters from the keyboard (player 1, facing
// right) and from a pad (player 2, facing left), each started while both
// fighters stand free.
TEST_F(PersonMatchTest, EveryMoveComesOutFromTheKeyboardAndFromAPad) {
    options.inputScript = "1 pad1\n1 pad2\n";
    const int status = GameRun::Play(options, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("key J", "key S", kVersusItem, kVersusPlayer));
        ChooseAndFight(game,
                       "1 key J\n1 pad2 a\n5 key -\n5 pad2\n"
                       "40 key J\n40 pad2 a\n44 key -\n44 pad2\n80 key J\n84 key -\n",
                       "1 pad1\n1 pad2\n");
        if (::testing::Test::HasFatalFailure()) return;
        const struct {
            const char* move;
            const char* keys;  // player 1's keyboard
            const char* pad;   // player 2's pad
        } moves[] = {
            {"Mv_Crouch", "1 key S\n", "1 pad2 down\n"},
            {"Mv_Jump", "1 key W\n", "1 pad2 up\n"},
            {"Mv_Dash", "1 key D\n3 key -\n5 key D\n8 key -\n", "1 pad2 left\n3 pad2\n5 pad2 left\n8 pad2\n"},
            {"Mv_Attack_A", "1 key U\n4 key -\n", "1 pad2 x\n4 pad2\n"},
            {"Mv_Attack_B", "1 key I\n4 key -\n", "1 pad2 y\n4 pad2\n"},
            {"Mv_Attack_C", "1 key K\n4 key -\n", "1 pad2 b\n4 pad2\n"},
            {"Mv_Special", "1 key S\n4 key S D\n7 key D\n9 key D U\n12 key -\n",
             "1 pad2 down\n4 pad2 down left\n7 pad2 left\n9 pad2 left x\n12 pad2\n"},
            {"Mv_Throw", "1 key D K\n4 key -\n", "1 pad2 left b\n4 pad2\n"},
            {"Mv_AirAttack", "1 key W\n4 key -\n14 key U\n17 key -\n", "1 pad2 up\n4 pad2\n14 pad2 x\n17 pad2\n"},
        };
        const auto bothFree = [] { return Fighter(0).IsMoveName("Mv_Neutral") && Fighter(1).IsMoveName("Mv_Neutral"); };
        for (int32_t side = 0; side < 2; ++side)
            for (const auto& m : moves) {
                SCOPED_TRACE(std::string(side == 0 ? "keyboard " : "pad ") + m.move);
                game.Input("1 pad1\n1 pad2\n");
                ASSERT_TRUE(game.StepUntil(bothFree, 600));
                game.Input(std::string("1 pad1\n1 pad2\n") + (side == 0 ? m.keys : m.pad));
                EXPECT_TRUE(game.StepUntil([&] { return Fighter(side).IsMoveName(m.move); }, 30))
                    << Fighter(side).move.mvName;
            }
    });
    EXPECT_EQ(status, 0);
}

// Start on a pad pauses the versus fight and freezes it; start again
// resumes it. The round's opening refuses a pause, and with hold-to-pause on
// a hold let go after 19 frames pauses nothing while 20 frames do.
TEST_F(PersonMatchTest, StartPausesAVersusFightAndASecondPressResumesIt) {
    options.inputScript = "1 pad1\n1 pad2\n";
    const int status = GameRun::Play(options, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("pad1 a", "pad1 down", kVersusItem, kVersusPlayer));
        game.Input("1 pad1 a\n1 pad2 a\n5 pad1\n5 pad2\n40 pad1 a\n40 pad2 a\n44 pad1\n44 pad2\n80 pad1 a\n84 pad1\n");
        ASSERT_TRUE(game.StepUntil(RoundOpens, kToFight)) << "scene " << g_SceneState.scene;
        ASSERT_EQ(g_BtlModeInfo.playKind, kPlayKindVersusPlayers);
        // The opening refuses.
        game.Input("1 pad1 start\n4 pad1\n");
        for (int i = 0; i < 6; ++i) game.Step();
        EXPECT_FALSE(Fighting()) << "still in the opening";
        EXPECT_EQ(BtlPause_GetKind(), kBtlPauseNone) << "no pause during the round's opening";
        game.Input("1 pad1\n1 pad2\n");
        ASSERT_TRUE(game.StepUntil(Fighting, kToFight));

        // Player 2 walks; start on player 1's pad freezes everything.
        game.Input("1 pad2 left\n");
        for (int i = 0; i < 20; ++i) game.Step();
        game.Input("1 pad1 start\n1 pad2 left\n4 pad1\n4 pad2 left\n");
        EXPECT_TRUE(game.StepUntil([] { return BtlPause_GetKind() == kBtlPauseMenu; }, 4));
        const int32_t frozen = Fighter(1).posX;
        const int32_t clock = g_BtlModeInfo.frameCounter;
        for (int i = 0; i < 60; ++i) game.Step();
        EXPECT_EQ(Fighter(1).posX, frozen) << "nothing moves while paused";
        EXPECT_EQ(g_BtlModeInfo.frameCounter, clock);
        EXPECT_EQ(BtlPause_GetKind(), kBtlPauseMenu);

        // Player 2's start leaves player 1's pause; player 1's start, once
        // the menu has opened, resumes as the menu closes.
        game.Input("1 pad2 start left\n4 pad2 left\n");
        for (int i = 0; i < 6; ++i) game.Step();
        EXPECT_EQ(BtlPause_GetKind(), kBtlPauseMenu);
        game.Input("1 pad1 start\n1 pad2 left\n4 pad1\n4 pad2 left\n");
        EXPECT_TRUE(game.StepUntil([] { return BtlPause_GetKind() == kBtlPauseNone; }, kPauseCloseFrames + 4));
        EXPECT_TRUE(game.StepUntil([&] { return Fighter(1).posX != frozen; }, 10)) << "the fight goes on";

        // Hold-to-pause: 19 frames held pause nothing, 20 do.
        BtlPauseMenuServices menu;
        menu.holdToPauseOption = [] { return true; };
        BtlPauseMenu_SetServices(menu);
        game.Input("1 pad1 start\n20 pad1\n");
        for (int i = 0; i < 24; ++i) game.Step();
        EXPECT_EQ(BtlPause_GetKind(), kBtlPauseNone) << "let go after 19 frames";
        game.Input("1 pad1 start\n");
        EXPECT_TRUE(game.StepUntil([] { return BtlPause_GetKind() == kBtlPauseMenu; }, 24)) << "held 20 frames";
        BtlPauseMenu_SetServices({});
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
