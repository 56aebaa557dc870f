// The hand-over of a casual or rank match, or of a player-match room's
// battle, from the online menus to the battle: both sides' choices, the
// stage and the seed of the battle the machines start, written into the
// battle's records, and the VS screen.
//
// The other machine's choice arrives in its match selection and indexes
// this machine's tables, so every choice, this machine's own too, is
// checked against them: a character that is not a selectable row of the
// character table, a colour outside 0-46, a stage the stage list does not
// hold or a music number the BGM table does not hold (other than -1 none
// and -2 random) takes the local default. Both machines check alike, so a
// value one of them cannot use changes on both.
//
// The stage and the seed come from the host's (side 0's) match selection,
// so both machines play the same stage and draw alike.
//
// The rollback session the battle runs under is started by the online
// battle (rollback/online_battle.h) on the session the menus hold open.
#pragma once
#include <cstdint>
#include <string>

#include "net/net_manager.h"
#include "rollback/online_match_setup.h"

constexpr int32_t kNetMatchMaxColour = 46;
constexpr int32_t kNetMusicNone = -1;
constexpr int32_t kNetMusicRandom = -2;
// The round time of a battle whose rule does not name one: 99 seconds.
constexpr int32_t kNetMatchStandardTimeKind = 2;

// One side's choice as a match carries it.
struct NetMatchChoice {
    int32_t chara = 0;
    int32_t colour = 0;
    int32_t control = 0;  // 0 played at the keys, 1 the CPU
    int32_t stage = 0;
    int32_t music = kNetMusicNone;
    bool operator==(const NetMatchChoice&) const = default;
};

// The choice with each value this machine's tables cannot take replaced by
// its default: the character by the first of the select defaults (0 when
// the list is empty), the colour by 0, the stage by 0, the music by -1; a
// control other than 1 is 0.
NetMatchChoice NetMatchChoice_Checked(const NetMatchChoice& choice);

// The battle both machines start.
struct NetMatchBattle {
    NetMatchChoice sides[2];
    // 0 or 1; -1 for a member of a room who watches the battle.
    int32_t localSide = 0;
    int32_t stage = 0;
    int32_t music = kNetMusicNone;
    int32_t seed = 0;
    int32_t rounds = 2;
    // The battle's round time kind (battle/loop/round_timer.h); a room's
    // battle takes its room's.
    int32_t timeKind = kNetMatchStandardTimeKind;
    bool ranked = false;
    uint64_t opponentId = 0;
    // A player-match room's battle: the session the menus come back to is
    // the room's.
    bool roomBattle = false;
};

// The battle of the current session: the local selection on the local
// side, the peer's on the other, the stage, music, rounds and seed of the
// host's set-up, every choice checked. false with a line for the log when the
// session has no sides yet or the host's selection carries no set-up.
bool NetMatchBattle_FromSession(NetManager& manager, NetMatchBattle* out, std::string* why);

// The battle of a set-up every machine of it holds alike (a room's), as
// localSide against the opponent (a watcher: the machine it watches), every
// choice checked.
NetMatchBattle NetMatchBattle_FromSetup(const OnlineMatchSetup& setup, int32_t localSide, uint64_t opponentId);

// The battle as the online battle's set-up, which names it in the log and
// the match's report.
OnlineMatchSetup NetMatchBattle_Setup(const NetMatchBattle& battle);

// The battle's records: the session's battle words, seed, rounds and round
// time, each side's
// battle and select record, the stage, the menu pad on the local side, the
// volumes of the settings; then the VS screen, which loads the two fighters.
void NetMatchBattle_Start(const NetMatchBattle& battle);
