// The CPU opponent driving the sample fighter through the battle's own input
// step and command matcher.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chara/cpu/cpu_com.h"
#include "chara/cpu/cpu_com_install.h"
#include "chara/input/fighter_commands_install.h"
#include "chara/input/fighter_input_services.h"
#include "chara/loop/character_loop.h"
#include "chara/motion/chara_motion_install.h"
#include "chara/motion/motion_services.h"
#include "chara/moves/move_change.h"
#include "move_script_fixture.h"
#include "sound/sync_rand.h"

namespace {

// These tests let a CPU-controlled fighter play whole battle frames and judge it by the moves it
// enters and the stick, button and special outputs of its controller. A test loads two fighters,
// marks the one on side 1 as CPU, loads its controller, seeds the shared battle generator and
// steps the battle loop. Fighters, controllers, services and mode live in globals, so set-up and
// tear-down order matters. Two further tests look at the controller's reader itself: its recovery
// answers, and the difficulty settings it takes from the mode.
class CpuFighterTest : public MoveScriptTest {
protected:
    void SetUp() override {
        MoveScriptTest::SetUp();
        FighterInput_SetServices({});
        FighterCommands_InstallServices();
        BtlCom_InstallServices();
        // Again, now with the CPU family and the sample game's battle
        // scripts, which the fighters' scripts call.
        UseGameFolder(TALVORIN_SAMPLE_GAME);
        // The base fixture's registration ran before the CPU services were installed, so the VM is
        // registered a second time, and the base script is loaded only after that.
        BtlScriptVm_Register();
        BtlScriptVm_RegisterConsts();
        ASSERT_EQ(BtlCom_LoadBaseScript(), 1);
    }
    void TearDown() override {
        // The loaded skills hold functions of the script VM, so the controllers are released
        // before the base fixture tears down.
        CBtlCom_ReleaseAll();
        BtlScriptVm_SetFamily(BtlScriptFamily_CpuUpdateClass, nullptr);
        FighterInput_SetServices({});
        CharaMotion_SetServices({});
        MoveScriptTest::TearDown();
    }

    // Fills a pool slot from "./data/<name>". The neutral move is requested last, once the scripts
    // that define the fighter's moves are loaded.
    PLAYER_DATA& SampleFighter(int32_t slot, uint8_t side, int32_t x, uint8_t muki, const char* name = "sample") {
        PLAYER_DATA& fighter = TestFighter(slot, side);
        const std::string folder = std::string("./data/") + name;
        CharaSelect_LoadStatusScript(fighter, folder.c_str(), name, 0);
        CharaSelect_LoadBattleData(fighter, folder.c_str(), name, 0);
        fighter.posX = x;
        fighter.hp = 10000;
        fighter.muki = fighter.mukiLast = muki;
        Chara_RequestMove(fighter, "Mv_Neutral", 0);
        return fighter;
    }

    // The sample fighter standing on each side, side 1's driven by its CPU.
    PLAYER_DATA& SampleCpuFacingPlayer() {
        g_BtlRoundFlow.phase = 2;
        SampleFighter(0, 0, -60000, 0);
        PLAYER_DATA& cpu = SampleFighter(1, 1, 60000, 1);
        cpu.isCpu = 1;
        EXPECT_EQ(CBtlCom_LoadForCharacter(1, "./data/sample", "sample", 0), 1);
        CBtlCom_Get(1)->Attach(1);
        return cpu;
    }

    // The moves the CPU fighter went through and its sticks, over `frames`.
    std::set<std::string> Run(PLAYER_DATA& cpu, int32_t frames, std::set<int32_t>* sticks = nullptr) {
        std::set<std::string> moves;
        for (int32_t i = 0; i < frames; ++i) {
            BtlCharaUpdate_Loop();
            moves.insert(cpu.move.mvName);
            if (sticks) sticks->insert(CBtlCom_Get(cpu.playerNo)->stick);
        }
        return moves;
    }
};

TEST_F(CpuFighterTest, TheSampleCpuThrowsFireballsFromAfarThroughTheCommandMatcher) {
    PLAYER_DATA& cpu = SampleCpuFacingPlayer();
    // Seeding follows the loading, so the 600 frames start from the same generator state whatever
    // the set-up may have drawn.
    SyncRand_SeedGlobal(5);
    std::set<int32_t> sticks;
    const std::set<std::string> moves = Run(cpu, 600, &sticks);
    EXPECT_TRUE(moves.count("Mv_Fireball")) << "the CPU never threw a fireball";
    EXPECT_TRUE(sticks.count(6)) << "the CPU never walked in";
}

// Each fighter of the game as the CPU against a fighter that stands still
// (the fighters animate and move as in a battle): from afar it walks in and
// uses its special, up close it presses its normals.
TEST_F(CpuFighterTest, TheGamesFightersCpuApproachesAttacksAndUsesItsSpecial) {
    struct Case {
        const char* name;
        int32_t distance;
        std::vector<const char*> moves;  // at least one of them
        bool walks;
    };
    const Case cases[] = {
        {"kesra", 52800, {"Mv_Special"}, true},
        {"kesra", 17600, {"Mv_Attack_A", "Mv_Attack_B", "Mv_Attack_C"}, false},
        {"ombrel", 60000, {"Mv_Special"}, false},
        {"ombrel", 12000, {"Mv_Attack_A", "Mv_Attack_B", "Mv_Attack_C"}, false},
    };
    // All cases share one fixture, so each pass rebuilds the battle: scripts and controllers are
    // released before the state is reset, then the services go back in before the fighters load.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.distance));
        for (int32_t slot : {0, 1}) Player_ReleaseScripts(g_BtlPlayerPool[slot]);
        CBtlCom_ReleaseAll();
        ResetBattleState();
        CharaMoves_InstallServices();
        CharaMotion_InstallServices();
        FighterCommands_InstallServices();
        g_BtlRoundFlow.phase = 2;
        // The pair stands symmetrically about x = 0: a distance of 52800 puts the fighters at
        // -26400 and 26400.
        SampleFighter(0, 0, -c.distance / 2, 0, c.name);
        PLAYER_DATA& cpu = SampleFighter(1, 1, c.distance / 2, 1, c.name);
        cpu.isCpu = 1;
        ASSERT_EQ(CBtlCom_LoadForCharacter(1, (std::string("./data/") + c.name).c_str(), c.name, 0), 1);
        CBtlCom_Get(1)->Attach(1);
        // Every case starts from the same seed, so its result does not depend on the draws of the
        // cases before it.
        SyncRand_SeedGlobal(7);
        std::set<int32_t> sticks;
        const std::set<std::string> moves = Run(cpu, 1200, &sticks);
        std::string seen;
        for (const std::string& move : moves) seen += move + " ";
        bool used = false;
        // One listed move is enough; for the close cases any of the three normals will do.
        for (const char* move : c.moves) used = used || moves.count(move);
        EXPECT_TRUE(used) << seen;
        // A false `walks` only skips the check; it does not demand that the CPU stands still.
        if (c.walks) {
            EXPECT_TRUE(sticks.count(6)) << "the CPU never walked in";
        }
    }
}

TEST_F(CpuFighterTest, SameSeedSameBattleDifferentSeedDifferentDecisions) {
    // Plays 600 frames from a freshly built battle and returns the controller's outputs as text.
    // Everything but the seed is the same on each call, so a difference between two traces comes
    // from the seed or from state that outlived the reset.
    const auto play = [this](int32_t seed) {
        for (int32_t slot : {0, 1}) Player_ReleaseScripts(g_BtlPlayerPool[slot]);
        ResetBattleState();
        CharaMoves_InstallServices();
        FighterCommands_InstallServices();
        g_BtlRoundFlow.phase = 2;
        SampleFighter(0, 0, -20000, 0);
        PLAYER_DATA& cpu = SampleFighter(1, 1, 20000, 1);
        cpu.isCpu = 1;
        CBtlCom_LoadForCharacter(1, "./data/sample", "sample", 0);
        SyncRand_SeedGlobal(seed);
        std::string trace;
        for (int32_t i = 0; i < 600; ++i) {
            BtlCharaUpdate_Loop();
            const CBtlCom& controller = *CBtlCom_Get(1);
            // The separators keep neighbouring values apart: stick 6, no buttons and no special
            // give "6,0,-1;".
            trace += std::to_string(controller.stick) + "," + std::to_string(controller.buttons) + "," +
                     std::to_string(controller.spSkill) + ";";
        }
        return trace;
    };
    const std::string first = play(11);
    EXPECT_EQ(play(11), first);
    // Without this check a CPU that ignored the generator would pass the one above.
    EXPECT_NE(play(12), first);
}

TEST_F(CpuFighterTest, RecoveryAnswersComeFromTheRolledChoices) {
    PLAYER_DATA& cpu = SampleFighter(1, 1, 0, 1);
    cpu.isCpu = 1;
    CBtlCom_LoadForCharacter(1, "./data/sample", "sample", 0);
    // This refers to an object the controller owns, so it is used only before the Release below.
    CBtlComDat_Reader& reader = *CBtlCom_Get(1)->reader;
    const CharaMotionServices& motion = CharaMotion_Services();
    reader.airChoice = 3;
    reader.groundChoice = 2;
    reader.airTimer = 4;
    // With 4 left on the air timer it is not yet time to recover; the same query says yes once the
    // timer is set to 1 through the returned pointer.
    EXPECT_FALSE(motion.cpuRecoverNow(cpu));
    EXPECT_EQ(motion.cpuRecoverDirection(cpu), 3);
    EXPECT_EQ(motion.cpuGroundRecover(cpu), 2);
    *motion.cpuRecoverTiming(cpu) = 1;
    EXPECT_TRUE(motion.cpuRecoverNow(cpu));
    reader.airChoice = 0;
    // An air choice of 0 means no recovery was rolled, so there is no timer to hand out and
    // callers must expect null.
    EXPECT_EQ(motion.cpuRecoverTiming(cpu), nullptr);
    CBtlCom_Get(1)->Release();
    // The fighter is still marked as CPU here, so the query has to cope with a controller that
    // holds no reader.
    EXPECT_FALSE(motion.cpuRecoverNow(cpu));
}

// The reader's difficulty follows the mode each frame: the ramp of a
// single-play run (whose own rules may still refuse it) only in arcade and
// the modes like it, none in survival, training or versus; lessons take their
// data as written.
TEST_F(CpuFighterTest, TheDifficultyRampComesOnlyInAPlainArcadeRun) {
    constexpr int32_t kRunRamp = 3;
    // The installed services are copied and only the ramp source is replaced, so the rest keep
    // working.
    BtlComServices services = BtlCom_Services();
    services.rampIndex = [] { return kRunRamp; };
    BtlCom_SetServices(services);
    struct Case {
        const char* name;
        int32_t playKind, subMode;
        int32_t ramp, noAdjust;
    } const cases[] = {
        {"arcade", kPlayKindSingle, kSubModeNormal, kRunRamp, 0},
        {"score attack", kPlayKindSingle, kSubModeScoreAttack, kRunRamp, 0},
        {"survival", kPlayKindSingle, kSubModeSurvival, -1, 0},
        {"arcade training", kPlayKindSingle, kSubModeArcadeTraining, -1, 0},
        {"versus CPU", kPlayKindVersusCpu, kSubModeCpuBattle, -1, 0},
        {"tutorial", kPlayKindTutorial, kSubModeCpuBattle, -1, 1},
    };
    SampleCpuFacingPlayer();
    // The fighters are loaded once for all cases. Survival comes after two cases that leave the
    // ramp at 3, so a reader that kept its old value instead of going to -1 would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        // One frame is enough to carry the new mode into the reader.
        BtlCharaUpdate_Loop();
        const CBtlComDat_Reader* reader = CBtlCom_Get(1)->reader.get();
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->ramp, c.ramp);
        EXPECT_EQ(reader->noAdjust, c.noAdjust);
    }
    g_BtlModeInfo = BtlModeInfo{};
}

}  // namespace
