// For the tests that play lessons in the running game: the lesson's fight
// is reached as a player reaches it, paging through its start talk with
// decide.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle/loop/round_intro.h"
#include "battle/pause_menu/pause_menu.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_screen.h"

// The lesson's fight has begun: its round call came and the player's
// fighter, its entrance over, stands ready.
inline bool LessonRun_Fighting() {
    const PLAYER_DATA* player = BtlSide_GetActiveFighter(g_BtlModeInfo.humanSide);
    return g_SceneState.scene == kSceneBattle && g_SceneEntered == kEnteredNone &&
           g_TutorialManager.lessonActive == 1 && g_BtlRoundIntroState == 0 && player &&
           player->IsMoveName("Mv_Neutral");
}

// Steps until `done`, pressing decide whenever the talk waits for it
// (a page or a spoken line at rest); false after `limit` frames.
template <typename Done>
bool LessonRun_StepThroughTalks(GameRun& game, Done done, int64_t limit) {
    for (int64_t frame = 0; frame < limit; ++frame) {
        if (done()) return true;
        const CTutorialTalkReader& talk = g_TutorialManager.talkReader;
        if (talk.IsRunning() && (talk.windowFade == kTalkFadeWaiting || talk.talkBoxFade == kTalkFadeWaiting) &&
            talk.inputBits == 0)
            game.Input("1 pad1 a\n2 pad1\n");
        if (!game.Step()) return false;
    }
    return done();
}

// Runs `walk` without drawing its frames, as --no-draw runs the game: for
// the boot logos, the title and the main menu, which the tests only step
// through. Drawn in software, those frames are most of a road test's time.
template <typename Walk>
void LessonRun_Undrawn(Walk walk) {
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
    walk();
    g_FrameLoop.skipAlways = kSkipNone;
}

// Frames a lesson road may take from the start to the lesson's fight.
constexpr int64_t kLessonRunToLesson = 4000;

// The sample tutorial's second lesson (the crouch, to be held within four
// seconds), right after the first (the walk) with the same fighters, and
// pad scripts for it: a crouch held for 40 frames (the lesson needs 30), and
// the same with a release after 20, which never holds long enough.
constexpr int32_t kLessonRunCrouchLesson = 1;
inline const std::string kLessonRunCrouch = "1 pad1 down\n41 pad1\n";
inline const std::string kLessonRunCrouchMissed = "1 pad1 down\n21 pad1\n23 pad1 down\n41 pad1\n";

// One press of a pad-1 button (or direction) and ten frames for the menus.
inline void LessonRun_Press(GameRun& game, const std::string& what) {
    game.Input("1 pad1 " + what + "\n3 pad1\n");
    for (int32_t i = 0; i < 10; ++i) game.Step();
}

// The battle's pause menu is open and takes input.
inline bool LessonRun_PauseMenuReady() {
    const CBtlPauseMenu* menu = BtlPauseMenu_Get();
    return menu && menu->phase == kPausePhaseActive && menu->inputActive;
}

// Down the open pause menu to item `id` and decide.
inline void LessonRun_ChoosePauseItem(GameRun& game, int32_t id) {
    CBtlPauseMenu& menu = *BtlPauseMenu_Get();
    for (int32_t i = 0; i < menu.items.Count() && menu.items.At(menu.cursor)->id != id; ++i)
        LessonRun_Press(game, "down");
    ASSERT_EQ(menu.items.At(menu.cursor)->id, id);
    LessonRun_Press(game, "a");
}

// Plays `script` from the fight's first frame (the script's frame 1) and
// steps until the lesson has a result; false when none comes within
// `limit` frames.
inline bool LessonRun_PlayToResult(GameRun& game, const std::string& script, int64_t limit) {
    if (!LessonRun_StepThroughTalks(game, LessonRun_Fighting, limit)) return false;
    game.Input(script);
    return game.StepUntil([] { return g_TutorialManager.result != 0; }, limit);
}

// From the start of a run whose main menu goes to the tutorial: the lesson
// menu comes up with its filter window open, the first filter is taken, the
// cursor moves from the first category's header to its first lesson (the
// walk), and decide starts it.
inline void LessonRun_ChooseFirstLesson(GameRun& game) {
    LessonRun_Undrawn([&] {
        game.StepUntil([] { return g_SceneState.scene == kSceneTutorialStart; }, kLessonRunToLesson);
    });
    ASSERT_TRUE(game.StepUntil([] { return g_TutorialMenuScreen.filterLevel == kTutorialMenuLevelMax; },
                               kLessonRunToLesson))
        << "scene " << g_SceneState.scene;
    game.Input("1 pad1 a\n3 pad1\n20 pad1 down\n23 pad1\n40 pad1 a\n43 pad1\n");
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene != kSceneTutorialStart; }, kLessonRunToLesson));
}
