/*
 * Checks the way from input to a posted move: pad words or the CPU's choice become key states and
 * histories, and a fighter's history is matched against its skill list, whose first usable entry
 * posts a move. Input comes from fake services that read one global feed, which a test fills
 * before it runs the input step or the whole character update. Tests that look at a posted move
 * keep the fighter in hit stop, while the sample fighter's test runs full updates and looks at the
 * move that has started. Control lock, round phase and mode are globals that the tests set
 * themselves.
 */
#include "chara/input/fighter_commands.h"

#include <gtest/gtest.h>

#include "chara/input/fighter_commands_install.h"
#include "chara/input/fighter_input.h"
#include "chara/input/fighter_input_services.h"
#include "chara/loop/character_loop.h"
#include "chara/state/replay_state.h"
#include "chara/state/training_state.h"
#include "move_script_fixture.h"
#include "script/skill_command_list.h"
#include "support/input_history_builder.h"

namespace {

// Skills that all pass on "236A": the list order decides.
const char* const kCommands = R"(
T_CommandTable <- [
    { num = 1, command = "236A", UpdateTable = { name = "Mv_First" },
      function Check() { return ::allowFirst; } },
    { num = 2, command = "6A", UpdateTable = { name = "Mv_Second" },
      function Check() { return true; } },
    { num = 3, command = "A", flags = ["roundstart"], UpdateTable = { name = "Mv_Opener" },
      function Check() { return true; } },
    { num = 4, command = "A", flags = ["partnercommand"], UpdateTable = { name = "Mv_Partner" },
      function Check() { return true; } },
    { num = 5, command = "@H,L@", flags = ["cpuskill"], UpdateTable = { name = "Mv_Cpu" },
      function Check() { return ::allowCpu; } },
];
allowFirst <- true;
allowCpu <- true;
)";

// What the test pads and the CPU give this frame.
struct TestFeed {
    // One list of frames for each pad, read at the index `frame`. Nothing here moves that index
    // on, so a test that leaves it alone gets the same input at each update.
    std::vector<TestKeyFrame> pads[2];
    size_t frame = 0;
    int32_t cpuCommand = 0;
    BtlCpuChoice cpuChoice;
    BtlCpuRequest lastRequest;
    // Counts the reads of each pad, so that a test can tell "not read" from "read as neutral".
    int32_t padReads[2] = {};
};
TestFeed g_feed;

// Packs a frame as the game's pad word, direction in the top byte and buttons below it: 6 with A
// and B is 0x06000003. Past the end of the list the pad reads 0, so a short list simply goes
// quiet.
uint32_t PadWord(int32_t pad) {
    ++g_feed.padReads[pad & 1];
    const std::vector<TestKeyFrame>& frames = g_feed.pads[pad & 1];
    if (g_feed.frame >= frames.size()) return 0;
    const TestKeyFrame& frame = frames[g_feed.frame];
    return uint32_t(frame.direction) << 24 | frame.buttons;
}

// The services are plain functions without captures, which is why they work on the global feed.
FighterInputServices TestServices() {
    FighterInputServices services;
    // The second argument is ignored: directions in the feed are written as the fighter sees them
    // and reach it unchanged, whichever way it faces.
    services.padReadTurned = [](int32_t pad, uint8_t) { return PadWord(pad); };
    services.cpuDecide = [](CHARA_DATA&, const BtlCpuRequest& request, BtlCpuChoice& choice) {
        g_feed.lastRequest = request;
        // A locked-out CPU gets an empty choice, so its key state goes neutral even though the
        // feed still holds one.
        choice = request.lockedOut ? BtlCpuChoice{} : g_feed.cpuChoice;
        return true;
    };
    services.cpuChosenCommand = [](const CHARA_DATA&) { return g_feed.cpuCommand; };
    return services;
}

class FighterCommandTest : public MoveScriptTest {
protected:
    void SetUp() override {
        MoveScriptTest::SetUp();
        FighterCommands_InstallServices();
        g_feed = TestFeed{};
        // Set after the general install, so that the test's input is the one in force whatever the
        // install has put there.
        FighterInput_SetServices(TestServices());
        BtlTrainingState_Reset();
        BtlReplayState_Reset();
        g_BtlCommandMatch = BtlCommandMatchState{};
    }

    void TearDown() override {
        FighterInput_SetServices({});
        SkillCommandList_SetServices({});
        MoveScriptTest::TearDown();
    }

    // Fighter slot 0 as a battle starts it, without scripts.
    static void ClearFighter() {
        Player_ReleaseScripts(g_BtlPlayerPool[0]);
        ResetBattleFighter(g_BtlPlayerPool[0]);
    }

    // A fighter with the test skills whose history holds `frames`. It is in
    // hit stop, so that a posted move stays pending to be looked at.
    PLAYER_DATA& SkilledFighter(const std::string& frames) {
        // Written before the fighter is set up, because its command list is loaded from this file.
        WriteGameFile("data/t/t_cmd_0.txt", kCommands);
        ClearFighter();
        PLAYER_DATA& fighter = ScriptedFighter(0, 0, "T_MoveTable <- {};");
        AppendFrames(fighter.inputHistory, frames);
        fighter.hitStop = 1;
        return fighter;
    }

    // A fresh sample fighter standing in neutral, facing `muki`.
    PLAYER_DATA& SampleFighter(uint8_t muki) {
        ClearFighter();
        PLAYER_DATA& fighter = TestFighter(0, 0);
        CharaSelect_LoadStatusScript(fighter, "./data/sample", "sample", 0);
        CharaSelect_LoadBattleData(fighter, "./data/sample", "sample", 0);
        // Both facings are set, so that the first update does not see a turn.
        fighter.muki = fighter.mukiLast = muki;
        Chara_RequestMove(fighter, "Mv_Neutral", 0);
        return fighter;
    }
};

// The priority is the skill's distance from the end of the list: with five skills the first posts
// 5 and the last posts 1. The match walks past each skill whose input, flags, position or Check
// does not fit, so each case knocks out the earlier entries and expects the next one down.
TEST_F(FighterCommandTest, TheFirstUsableSkillInListOrderIsPostedWithItsPriority) {
    struct Case {
        const char* what;
        const char* frames;
        // Runs after the fighter is built and before the match. A plain function pointer takes
        // only lambdas without captures; these cannot call the fixture's Vm() and go through the
        // global VM instead.
        void (*setup)(PLAYER_DATA& fighter);
        const char* move;  // "" for no match
        int32_t priority;
        int32_t recorded;  // the skill number in the owner's command record
    };
    const auto nothing = [](PLAYER_DATA&) {};
    const Case cases[] = {
        {"three pass, the first wins", "5*5 2 3 6 6A", nothing, "Mv_First", 5, 1},
        {"its Check says no", "5*5 2 3 6 6A",
         [](PLAYER_DATA&) { RunAndRead(*g_BtlScriptVm.vm, "allowFirst <- false;"); }, "Mv_Second", 4, 2},
        {"control lock 1: round-start skills only", "5*5 2 3 6 6A",
         [](PLAYER_DATA&) { g_BtlControlLock = 1; }, "Mv_Opener", 3, 3},
        {"a tag partner off the field: partner skills only", "5*5 2 3 6 6A",
         [](PLAYER_DATA& fighter) { fighter.playerFlags |= kPlayerFlag_TagPartner; }, "Mv_Partner", 2, 4},
        {"position state not allowed", "5*5 2 3 6 6A",
         [](PLAYER_DATA& fighter) {
             // Position states the standing fighter does not meet rule out skills 1 and 2, so
             // skill 3 is the first one left.
             fighter.commandData->At(0).posStatus = 2;
             fighter.commandData->At(1).posStatus = 4;
         },
         "Mv_Opener", 3, 3},
        {"no input", "5*5", nothing, "", 0, -1},
        {"a human never uses the CPU's skill", "5*5 L",
         [](PLAYER_DATA&) { g_feed.cpuCommand = 5; }, "", 0, -1},
        {"the CPU's chosen skill starts without input", "5*5",
         [](PLAYER_DATA& fighter) {
             // Both are needed: the fighter must be run by the CPU, and the skill must be the one
             // it chose. The human case above has the chosen number but not the first condition.
             fighter.isCpu = 1;
             g_feed.cpuCommand = 5;
         },
         "Mv_Cpu", 1, 5},
        {"unless its Check says no", "5*5",
         [](PLAYER_DATA& fighter) {
             fighter.isCpu = 1;
             g_feed.cpuCommand = 5;
             RunAndRead(*g_BtlScriptVm.vm, "allowCpu <- false;");
         },
         "", 0, -1},
    };
    for (const Case& c : cases) {
        // Lock, chosen command and the two script switches outlive a case, because all cases share
        // one VM and one set of globals.
        g_BtlControlLock = 0;
        g_feed.cpuCommand = 0;
        RunAndRead(Vm(), "allowFirst <- true; allowCpu <- true;");
        PLAYER_DATA& fighter = SkilledFighter(c.frames);
        c.setup(fighter);
        Chara_MatchCommand(fighter, 0);
        EXPECT_EQ(fighter.nextMove.mvName, c.move) << c.what;
        EXPECT_EQ(fighter.nextMove.priority, c.priority) << c.what;
        // The record holds the number of the matched skill in its first place, and -1 when nothing
        // matched.
        EXPECT_EQ(fighter.cmdInfo[0].commands[0][0], c.recorded) << c.what;
    }
}

// A skill asked for by number is posted as its match would post it, with
// no input, Check or position test.
TEST_F(FighterCommandTest, ASkillRequestedByNumberPostsItsMove) {
    struct Case {
        int32_t number;
        int32_t taken;
        const char* move;
        int32_t priority;
    };
    // Number 2 stands second of five and gets priority 5 - 1 = 4, the same as through a match.
    // Number 9 is not in the list: the call answers 0 and leaves the pending move empty.
    for (const Case& c : {Case{2, 1, "Mv_Second", 4}, Case{5, 1, "Mv_Cpu", 1}, Case{9, 0, "", 0}}) {
        PLAYER_DATA& fighter = SkilledFighter("5");
        fighter.commandData->spUseBuffer = 7;
        EXPECT_EQ(Chara_RequestSkillMove(fighter, c.number), c.taken) << c.number;
        EXPECT_EQ(fighter.nextMove.mvName, c.move) << c.number;
        EXPECT_EQ(fighter.nextMove.priority, c.priority) << c.number;
        EXPECT_EQ(fighter.nextMove.cmdNumber, c.taken ? c.number : 0) << c.number;
        // The command data's spUseBuffer travels with the posted move, here as 7, but only if the
        // request was taken.
        EXPECT_EQ(fighter.nextMove.changeWord, c.taken ? 7 : 0) << c.number;
    }
    PLAYER_DATA& fighter = SkilledFighter("5");
    // Priority 9 beats the 5 that skill 1 would post, so the request is turned down.
    Chara_RequestMove(fighter, "Mv_Held", 9);
    EXPECT_EQ(Chara_RequestSkillMove(fighter, 1), 0) << "a pending move of higher priority keeps its place";
    ClearFighter();
    EXPECT_EQ(Chara_RequestSkillMove(g_BtlPlayerPool[0], 1), 0) << "no command list";
}

TEST_F(FighterCommandTest, ASkillWithAFailTimeWaitsThatManyChecks) {
    PLAYER_DATA& fighter = SkilledFighter("5*5 2 3 6 6A");
    // With a fail time of 3 the match answers 1 for three checks and 0 at the fourth. Fighter and
    // history stay the same throughout, so the change can only come from a count kept between the
    // calls.
    fighter.commandData->At(0).failTime = 3;
    std::vector<int32_t> matched;
    for (int32_t check = 0; check < 4; ++check) matched.push_back(Chara_MatchCommand(fighter, 0));
    EXPECT_EQ(matched, (std::vector<int32_t>{1, 1, 1, 0}));
}

// CheckAlive of a pending skill is asked again at each match. While it says yes the move stays
// pending; once it says no the move is cleared before it can start.
TEST_F(FighterCommandTest, APendingSkillThatNoLongerStandsIsDropped) {
    WriteGameFile("data/t/t_cmd_0.txt", R"(
        T_CommandTable <- [ { num = 7, command = "A", UpdateTable = { name = "Mv_Gone" },
                              function CheckAlive() { return ::alive; } } ];
        alive <- true;)");
    PLAYER_DATA& fighter = ScriptedFighter(0, 0, "T_MoveTable <- {};");
    fighter.hitStop = 1;
    fighter.nextMove.mvName = "Mv_Gone";
    // The number ties the pending move to its skill in the list. Move and number are set by hand,
    // as if an earlier match had posted them, so no input is needed.
    fighter.nextMove.cmdNumber = 7;
    Chara_MatchCommand(fighter, 0);
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_Gone");
    RunAndRead(Vm(), "alive <- false;");
    Chara_MatchCommand(fighter, 0);
    EXPECT_FALSE(fighter.nextMove.HasName());
}

TEST_F(FighterCommandTest, TheSampleFightersSpecialsStartFromThePadFacingEitherWay) {
    UseGameFolder(TALVORIN_SAMPLE_GAME);
    struct Case {
        const char* what;
        const char* frames;  // as the fighter sees them: 6 is forward
        const char* move;
    };
    // The cases come in pairs on both sides of a limit: 7 neutral frames between 2 and 3 still
    // count and 8 do not, 41 frames of charge are enough and 40 are not, and B may come two frames
    // before A but not three. A failed input leaves the fighter in Mv_Neutral.
    const Case cases[] = {
        {"quarter circle with A", "5*5 2*2 3*2 6 6A", "Mv_Fireball"},
        {"quarter circle with B", "5*5 2*2 3*2 6 6B", "Mv_Fireball"},
        {"7 frames between 2 and 3", "5*5 2*2 5*7 3*2 6 6A", "Mv_Fireball"},
        {"8 frames between 2 and 3", "5*5 2*2 5*8 3*2 6 6A", "Mv_Neutral"},
        {"quarter circle back", "5*5 2*2 1*2 4 4A", "Mv_Neutral"},
        {"back charged 41 frames", "4*41 6 6B", "Mv_ChargeRush"},
        {"back charged 40 frames", "4*40 6 6B", "Mv_Neutral"},
        {"A and B together", "5*5 AB", "Mv_Burst"},
        {"B two frames before A", "5*5 B*2 AB", "Mv_Burst"},
        {"B three frames before A", "5*5 B*3 AB", "Mv_Neutral"},
    };
    // The pads are read only while a round runs; in any earlier phase the inputs below would not
    // arrive.
    g_BtlRoundFlow.phase = 2;
    for (uint8_t muki : {uint8_t(0), uint8_t(1)}) {
        for (const Case& c : cases) {
            PLAYER_DATA& fighter = SampleFighter(muki);
            // Two neutral frames are added at the end, so that a move posted on the last input
            // frame still has updates in which to start.
            g_feed.pads[0] = KeyFramesOf(std::string(c.frames) + " 5*2");
            // The loop counter is the feed's own frame index, so each full update sees exactly one
            // frame of the list.
            for (g_feed.frame = 0; g_feed.frame < g_feed.pads[0].size(); ++g_feed.frame) BtlCharaUpdate_Loop();
            EXPECT_EQ(fighter.move.mvName, c.move) << c.what << (muki ? ", facing left" : ", facing right");
        }
    }
}

TEST_F(FighterCommandTest, EachFighterReadsThePadOfItsSideOrTheOtherInTheSinglePadModes) {
    struct Case {
        int32_t playKind;
        int32_t subMode;
        int32_t sideSwap;
        int32_t story;
        uint8_t side;
        int32_t pad;
    };
    // The side swap counts in training, where side 0 reads pad 1. Versus play and the normal
    // single mode keep side 0 on pad 0 with the same swap set. In arcade training with story
    // setting 100, side 1 reads pad 0.
    const Case cases[] = {
        {kPlayKindVersusPlayers, 0, 1, 0, 0, 0}, {kPlayKindVersusPlayers, 0, 0, 0, 1, 1},
        {kPlayKindTraining, 0, 1, 0, 0, 1},      {kPlayKindSingle, kSubModeArcadeTraining, 0, 100, 1, 0},
        {kPlayKindSingle, kSubModeNormal, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.sideSwap = c.sideSwap;
        g_BtlModeInfo.storySetting = c.story;
        EXPECT_EQ(BtlInput_PadSide(TestFighter(0, c.side)), c.pad) << c.playKind << "/" << c.subMode;
    }
}

TEST_F(FighterCommandTest, TheInputStepFeedsKeyStatesAndHistories) {
    PLAYER_DATA& human = TestFighter(0, 0);
    PLAYER_DATA& cpu = TestFighter(1, 1);
    cpu.isCpu = 1;
    human.muki = 1;
    // Both fighters have to be in the update list, or the input step would pass them by.
    BtlCharaUpdateList_Rebuild();
    g_feed.pads[0] = KeyFramesOf("6AB");
    g_feed.cpuChoice = BtlCpuChoice{3, 0x4, 0};

    // No round: nothing is read, the histories still count the frame.
    BtlInput_UpdateAll();
    EXPECT_EQ(g_feed.padReads[0], 0);
    EXPECT_EQ(human.inputHistory.length, 1);

    g_BtlRoundFlow.phase = 2;
    // The human's key state keeps direction 6 as read, and only the history turns it to 4. The CPU
    // fighter takes its direction 3 and button 0x4 from the choice, not from a pad.
    BtlInput_UpdateAll();
    EXPECT_EQ(KeyState_Direction(human.keyState.current), 6);
    EXPECT_EQ(human.keyState.current & kKeyButtonMask, 0x3u);
    EXPECT_EQ(human.keyStateRaw.current, human.keyState.current);
    // Facing left, forward is screen-left in the history.
    EXPECT_EQ(human.inputHistory.entries[human.inputHistory.cursor].state, InputHistory_Word(4, 0x3));
    EXPECT_EQ(cpu.keyState.current, uint32_t(3) << 24 | 0x4);
    EXPECT_EQ(cpu.inputHistory.entries[cpu.inputHistory.cursor].state, InputHistory_Word(3, 0x4));
    EXPECT_FALSE(g_feed.lastRequest.lockedOut);

    // Lock 2: the key states go neutral; the raw record keeps the pad.
    g_BtlControlLock = 2;
    BtlInput_UpdateAll();
    EXPECT_EQ(human.keyState.current, 0u);
    EXPECT_EQ(human.keyStateRaw.current, uint32_t(6) << 24 | 0x3);
    EXPECT_EQ(cpu.keyState.current, 0u);
    // Under the lock the CPU is still asked, but the request tells it that it is locked out.
    EXPECT_TRUE(g_feed.lastRequest.lockedOut);
}

// The last argument of BtlInput_PushHistory tells a new frame (0) from another read of the same
// frame (1). After 5 5 5 2 a second read of 3 takes the place of the 2, so the entry before it is
// a 5. If it were added as a new frame, that entry would be the 2.
TEST_F(FighterCommandTest, ASecondReadOfTheFramesInputReplacesItsFirstEntry) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    for (const TestKeyFrame& frame : KeyFramesOf("5*3 2")) {
        KeyState_SetStick(fighter.keyState, frame.direction);
        BtlInput_PushHistory(fighter, 0);
    }
    KeyState_SetStick(fighter.keyState, 3);
    BtlInput_PushHistory(fighter, 1);
    const InputHistory& history = fighter.inputHistory;
    EXPECT_EQ(history.entries[history.cursor].state, InputHistory_Word(3, 0));
    EXPECT_EQ(history.entries[InputHistory_Older(history.cursor)].state, InputHistory_Word(5, 0));
}

}  // namespace
