// For the tests that play lessons in the running game: the lesson's fight
// is reached as a player reaches it, paging through its start talk with
// decide.
#pragma once
#include <cstdint>

#include "battle/loop/round_intro.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "tutorial/tutorial_manager.h"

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
