// Lessons played in the running game as a person plays them: the tutorial
// starts from the main menu, the first lesson (walking) comes up in a
// battle of the sample fighters, and the scripted pad does what the lesson
// asks. Its demonstration plays the recording on the player's fighter; a
// clean walk forward and back clears the lesson and stores 1 in its record
// byte of the system save; the next lesson (crouching, within four seconds)
// keeps the battle running, and the same crouch with one release in the
// middle fails it. Played again after a retry, that failing attempt gives
// the same battle state, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/loop/round_intro.h"
#include "chara/timing/frame_gates.h"
#include "battle/loop/round_state.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "menu/menu_demo.h"
#include "replay/replay_controller.h"
#include "replay/save/save_data_services.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_buffer.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "tutorial/tutorial_manager.h"

namespace {

constexpr int64_t kToLesson = 4000;
constexpr int64_t kLessonFrames = 600;
constexpr int32_t kWalkLesson = 0;
constexpr int32_t kCrouchLesson = 1;
constexpr size_t kTutorialBlock = size_t(kTutorialRecordSharedBlock) * size_t(kTutorialRecordBlockSize);
constexpr size_t kPackedTutorialSection = 90112;

CTutorialManager& Lesson() { return g_TutorialManager; }

// The lesson's fight has begun: its round call came and the player's
// fighter, its entrance over, stands ready.
bool LessonFighting() {
    const PLAYER_DATA* player = BtlSide_GetActiveFighter(g_BtlModeInfo.humanSide);
    return g_SceneState.scene == kSceneBattle && g_SceneEntered == kEnteredNone && Lesson().lessonActive == 1 &&
           g_BtlRoundIntroState == 0 && player && player->IsMoveName("Mv_Neutral");
}

uint8_t RecordByte(int32_t lesson) {
    const int32_t slot = Lesson().dataSet->Info->items[size_t(lesson)]->saveslot;
    return g_TutorialProgressBlock[kTutorialBlock + size_t(slot)];
}

// Waits for the lesson's fight, then plays `script` (frame 1 is the first
// fighting frame) and steps until the lesson has a result; the battle
// state's hash of every frame of the script goes into `hashes`.
void PlayAttempt(GameRun& game, const std::string& script, int32_t frames, std::vector<uint64_t>* hashes = nullptr) {
    ASSERT_TRUE(game.StepUntil(LessonFighting, kLessonFrames)) << "scene " << g_SceneState.scene;
    game.Input(script);
    for (int32_t i = 0; i < frames; ++i) {
        game.Step();
        {
            const PLAYER_DATA* p = BtlSide_GetActiveFighter(0);
            fprintf(stderr, "DBG ft %d/%d end %d fin %d lesson %u  %d step %u count %d state %d mv %s res %d x %d\n", Lesson().failTimer, Lesson().failTime, g_BtlRoundState.endKind, g_BtlRoundFlow.finishState, Lesson().lessonIndex, i, Lesson().stepIndex, Lesson().stepTable[Lesson().stepIndex].count, Lesson().stepTable[0].state, p ? p->move.mvName.c_str() : "-", Lesson().result, p? p->posX : 0);
        }
        if (hashes) hashes->push_back(ReplayCtl_StateHash());
    }
    ASSERT_TRUE(game.StepUntil([] { static int n; if (++n % 20 == 0) fprintf(stderr, "WAIT ft %d failed %d res %d end %d fin %d scene %d halted %d exit %d act %d ph %d\n", Lesson().failTimer, Lesson().failed, Lesson().result, g_BtlRoundState.endKind, g_BtlRoundFlow.finishState, g_SceneState.scene, int(BtlChara_IsHalted()), g_BtlExitRequest, Lesson().lessonActive, g_BtlRoundFlowRecord.phase); return Lesson().result != 0; }, kLessonFrames));
}

// Walk forward for 40 frames and back for 40: the step needs 30 of each.
const std::string kWalk = "1 pad1 right\n41 pad1 left\n81 pad1\n";
// Crouch for 40 frames, and the same with a release after 20.
const std::string kCrouch = "1 pad1 down\n41 pad1\n";
const std::string kCrouchMissed = "1 pad1 down\n21 pad1\n23 pad1 down\n41 pad1\n";

TEST(LessonBattleRun, TheLessonsJudgeWhatThePlayerDoesAndKeepTheRecords) {
    const TempFolder user{"talvorin-lesson-run"};
    MenuDemo_SetModeKey("Tutorial", false);
    MenuDemo_SetEnabled(true);
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 3}, [](GameRun& game) {
        ASSERT_TRUE(game.StepUntil(LessonFighting, kToLesson)) << "scene " << g_SceneState.scene;
        MenuDemo_SetEnabled(false);
        ASSERT_EQ(g_BtlModeInfo.playKind, kPlayKindTutorial);
        ASSERT_EQ(Lesson().lessonIndex, uint32_t(kWalkLesson));
        EXPECT_EQ(Lesson().GetStepCount(), 3);
        EXPECT_EQ(RecordByte(kWalkLesson), 0);

        // The demonstration walks the player's fighter by its recording to
        // the end, then the player has the fighter back.
        const PLAYER_DATA* player = BtlSide_GetActiveFighter(g_BtlModeInfo.humanSide);
        ASSERT_NE(player, nullptr);
        Lesson().PlayDemo();
        ASSERT_TRUE(game.StepUntil(LessonFighting, kLessonFrames));
        const int32_t before = BtlSide_GetActiveFighter(g_BtlModeInfo.humanSide)->posX;
        ASSERT_TRUE(game.StepUntil([] { return Lesson().demoFinished == 1; }, kLessonFrames));
        EXPECT_NE(BtlSide_GetActiveFighter(g_BtlModeInfo.humanSide)->posX, before) << "the recording walks";
        Lesson().SetDemoMode(0);
        EXPECT_EQ(Lesson().demoPlaying, 0);

        // A clean walk clears the lesson at full speed.
        g_SystemSave.dirty = false;
        PlayAttempt(game, kWalk, 90);
        EXPECT_EQ(Lesson().result, 1);
        EXPECT_EQ(RecordByte(kWalkLesson), kLessonRecordCleared);
        EXPECT_TRUE(g_SystemSave.dirty);
        const std::vector<uint8_t> packed = SaveDataBuffer_Pack();
        const int32_t slot = Lesson().dataSet->Info->items[kWalkLesson]->saveslot;
        EXPECT_EQ(packed[kPackedTutorialSection + kTutorialBlock + size_t(slot)], kLessonRecordCleared);

        // The next lesson has the same fighters: the battle only restarts.
        ASSERT_EQ(Lesson().NextLesson(), kCrouchLesson);
        ASSERT_EQ(Lesson().lessonIndex, uint32_t(kCrouchLesson));

        // A crouch with a release in the middle never holds long enough;
        // the lesson's time runs out.
        std::vector<uint64_t> first, second;
        PlayAttempt(game, kCrouchMissed, 60, &first);
        EXPECT_EQ(Lesson().result, 2);
        EXPECT_EQ(RecordByte(kCrouchLesson), 0);
        EXPECT_EQ(g_SceneState.scene, kSceneBattle);

        // The same attempt after a retry: the same state every frame.
        Lesson().Retry();
        PlayAttempt(game, kCrouchMissed, 60, &second);
        EXPECT_EQ(Lesson().result, 2);
        EXPECT_EQ(first, second);

        // And a clean crouch clears it.
        Lesson().Retry();
        PlayAttempt(game, kCrouch, 60);
        EXPECT_EQ(Lesson().result, 1);
        EXPECT_EQ(RecordByte(kCrouchLesson), kLessonRecordCleared);
    });
    MenuDemo_SetEnabled(false);
    EXPECT_EQ(status, 0);
}

}  // namespace
