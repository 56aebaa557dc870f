// What a person at this machine's keyboard does about an online battle:
// fights it to its end against one who does not strike back (a knock-out in
// a few hundred frames, where two fighters the CPU plays take thousands),
// or, as the one who does not strike back, keeps restless keys.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "battle/loop/round_state.h"
#include "battle/records/net_session_state.h"
#include "chara/objects/object_pools.h"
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

// A restless person at the keyboard through a battle the other machine's
// person fights: it walks either way, crouches and jumps in bursts of its
// own rhythm (from `seed`), and never strikes; every change travels to the
// other machine as this machine's input, which that machine had guessed
// from the last one it heard, so over a slow line it runs the frames again
// with the right one.
inline std::string OnlineBattlePerson_RestlessKeys(uint32_t seed) {
    static const char* const kHolds[] = {"A", "D", "S", "W", "S A", "S D", "-"};
    std::string script;
    for (int32_t frame = 1; frame < 40000;) {
        seed = seed * 1103515245u + 12345u;
        script += std::to_string(frame) + " key " + kHolds[(seed >> 16) % std::size(kHolds)] + "\n";
        frame += 3 + int32_t((seed >> 8) % 20);
    }
    return script;
}
