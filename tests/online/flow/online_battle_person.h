// What a person at this machine's keyboard does about an online battle:
// fights it to its end against one who does not strike back (a knock-out in
// a few hundred frames, where two fighters the CPU plays take thousands),
// and answers the notice of the points it paid on the way to the main menu.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "battle/loop/round_state.h"
#include "battle/records/net_session_state.h"
#include "chara/objects/object_pools.h"
#include "menu/main_menu.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "online_game_steps.h"

// Once `fightFrom` answers true (empty: at once) the person walks at the
// other fighter and strikes, a light and a heavy blow in turn, until the
// other is down; then it lets go, and once the knock-out's call is over it
// presses decide now and then to skip the winner's poses and calls, until
// the battle is over. The keys are let go when it is. The frames it waits
// for `fightFrom` take a frame's real time each, as a player's game gives
// them: a room's host counts a member silent for 480 of its own frames as
// lost, and frames of two idle fighters run flat out would pass those while
// a watcher that catches up, or draws its first battle frame, is slow.
inline void OnlineBattlePerson_FightToTheEnd(GameRun& game, const std::function<bool()>& fightFrom = {}) {
    const auto inBattle = [] { return g_SceneState.scene == kSceneBattle; };
    if (fightFrom) {
        constexpr std::chrono::microseconds kFrameTime(16667);
        auto next = std::chrono::steady_clock::now();
        for (int32_t frame = 0; frame < 6000 && inBattle() && !fightFrom(); ++frame) {
            game.Step();
            next += kFrameTime;
            std::this_thread::sleep_until(next);
        }
    }
    for (int32_t burst = 0; burst < 3000 && inBattle(); ++burst) {
        const int32_t side = g_NetSession.localSide == 1 ? 1 : 0;
        const int32_t finish = g_BtlRoundState.finishState;
        if (finish == kFinishFighting && g_BtlPlayerPool[1 - side].hp > 0) {
            const char* toward = g_BtlPlayerPool[side].posX < g_BtlPlayerPool[1 - side].posX ? "D" : "A";
            game.Input(std::string("1 key ") + toward + " J\n5 key " + toward + "\n9 key " + toward + " K\n13 key " +
                       toward + "\n");
        } else if (finish == kFinishFighting || finish == kFinishKoCall) {
            game.Input("1 key -\n");
        } else {
            game.Input("1 key J\n3 key -\n");
        }
        StepUntilPaced(game, [] { return false; }, 16);
    }
    game.Input("1 key -\n");
}

// On the way out of the online menus: true once the main menu takes input
// (within `limit` frames), answering first the notice of the points the
// battles paid when it shows.
inline bool OnlineBattlePerson_ReachMainMenu(GameRun& game, int32_t limit) {
    const auto inMenu = [](int32_t state) {
        return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == state;
    };
    if (!StepUntilPaced(game, [&] { return inMenu(kMainMenuInput) || inMenu(kMainMenuPointsNotice); }, limit))
        return false;
    if (inMenu(kMainMenuPointsNotice)) {
        for (int32_t i = 0; i < 30; ++i) game.Step();
        game.Press("key J");
    }
    return StepUntilPaced(game, [&] { return inMenu(kMainMenuInput); }, 120);
}
