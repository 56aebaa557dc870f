// Lessons played in the running game as a person plays them: the tutorial
// starts from the main menu, the first lesson (walking) is chosen in the
// lesson menu and comes up in a battle of the sample fighters, and the
// scripted pad does what the lesson asks. Its demonstration plays the recording on the player's fighter; a
// clean walk forward and back clears the lesson and stores 1 in its record
// byte of the system save; the next lesson (crouching, within four seconds)
// keeps the battle running, and the same crouch with one release in the
// middle fails it. Played again after a retry, that failing attempt moves
// the fighter and judges it the same, frame by frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/loop/round_intro.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "menu/menu_demo.h"
#include "replay/save/save_data_services.h"
#include "replay/save/system_save.h"
#include "replay/save/system_save_buffer.h"
#include "shell/scene_state.h"
#include "sound/sync_rand.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "lesson_run_support.h"
#include "tutorial/tutorial_manager.h"

namespace {

constexpr int64_t kLessonFrames = 600;
constexpr int32_t kWalkLesson = 0;
constexpr size_t kTutorialBlock = size_t(kTutorialRecordSharedBlock) * size_t(kTutorialRecordBlockSize);
constexpr size_t kPackedTutorialSection = 90112;
constexpr int32_t kAttemptSeed = 7;

CTutorialManager& Lesson() { return g_TutorialManager; }

bool LessonFighting() { return LessonRun_Fighting(); }

uint8_t RecordByte(int32_t lesson) {
    const int32_t slot = Lesson().dataSet->Info->items[size_t(lesson)]->saveslot;
    return g_TutorialProgressBlock[kTutorialBlock + size_t(slot)];
}

// The battle set up again for a lesson change or a retry starts from the
// same random draws, as a replay's battle would.
void SeedRestartedBattle(GameRun& game) {
    ASSERT_TRUE(game.StepUntil([] { return g_SceneEntered == kEnteredJust; }, kLessonFrames));
    SyncRand_SeedAll(kAttemptSeed);
}

// What a frame of an attempt leaves: the player's fighter (position, move,
// life) and the lesson's judging (step, its count, the failure timer).
struct AttemptFrame {
    int32_t x = 0;
    std::string move;
    int32_t life = 0;
    uint32_t step = 0;
    int32_t count = 0;
    int32_t failTimer = 0;
    bool operator==(const AttemptFrame&) const = default;
};

AttemptFrame FrameNow() {
    const PLAYER_DATA* player = BtlSide_GetActiveFighter(g_BtlModeInfo.humanSide);
    const CTutorialManager& m = Lesson();
    return {player->posX, player->move.mvName, player->hp, m.stepIndex, m.stepTable[0].count, m.failTimer};
}

// Waits for the lesson's fight, then plays `script` (frame 1 is the first
// fighting frame) and steps until the lesson has a result; what each frame
// of the script left goes into `trace`.
void PlayAttempt(GameRun& game, const std::string& script, int32_t frames, std::vector<AttemptFrame>* trace = nullptr) {
    ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonFighting, kLessonFrames)) << "scene " << g_SceneState.scene;
    game.Input(script);
    for (int32_t i = 0; i < frames; ++i) {
        game.Step();
        if (trace) trace->push_back(FrameNow());
    }
    ASSERT_TRUE(game.StepUntil([] { return Lesson().result != 0; }, kLessonFrames));
}

// Walk forward for 40 frames and back for 40: the step needs 30 of each.
const std::string kWalk = "1 pad1 right\n41 pad1 left\n81 pad1\n";

TEST(LessonBattleRun, TheLessonsJudgeWhatThePlayerDoesAndKeepTheRecords) {
    const TempFolder user{"talvorin-lesson-run"};
    MenuDemo_SetModeKey("Tutorial", false);
    MenuDemo_SetEnabled(true);
    const int status = GameRun::Play({{}, user.Path(), "1 pad1\n", 3}, [](GameRun& game) {
        LessonRun_ChooseFirstLesson(game);
        ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonFighting, kLessonRunToLesson)) << "scene " << g_SceneState.scene;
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
        ASSERT_TRUE(LessonRun_StepThroughTalks(game, LessonFighting, kLessonFrames));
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
        ASSERT_EQ(Lesson().NextLesson(), kLessonRunCrouchLesson);
        ASSERT_EQ(Lesson().lessonIndex, uint32_t(kLessonRunCrouchLesson));
        SeedRestartedBattle(game);

        // A crouch with a release in the middle never holds long enough;
        // the lesson's time runs out.
        std::vector<AttemptFrame> first, second;
        PlayAttempt(game, kLessonRunCrouchMissed, 60, &first);
        EXPECT_EQ(Lesson().result, 2);
        EXPECT_EQ(RecordByte(kLessonRunCrouchLesson), 0);
        EXPECT_EQ(g_SceneState.scene, kSceneBattle);

        // The same attempt after a retry: the same fighter and judging
        // every frame.
        Lesson().Retry();
        SeedRestartedBattle(game);
        PlayAttempt(game, kLessonRunCrouchMissed, 60, &second);
        EXPECT_EQ(Lesson().result, 2);
        EXPECT_EQ(first, second);

        // And a clean crouch clears it.
        Lesson().Retry();
        PlayAttempt(game, kLessonRunCrouch, 60);
        EXPECT_EQ(Lesson().result, 1);
        EXPECT_EQ(RecordByte(kLessonRunCrouchLesson), kLessonRecordCleared);
    });
    MenuDemo_SetEnabled(false);
    EXPECT_EQ(status, 0);
}

}  // namespace
