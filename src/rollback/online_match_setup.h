// The battle two machines agree to play online, as the command line gives it
// until the online menus choose it: both sides' characters, colours and
// controllers, the stage, the rounds and the seed of the battle's
// synchronised generator. Both machines must start the very same battle, so
// its text form is compared in the match handshake before anything starts.
//
// Text form: comma-separated "key=value" entries, pairs as "a/b" (side 0,
// then side 1):
//   chara=0/1,color=0/1,control=cpu/human,stage=0,rounds=2,seed=12345,wins=0/0,ranked=no
// wins is the tally of the lobby session this match belongs to: the matches
// each side has won in it so far (a session the players began earlier).
// ranked=yes makes it a ranked match: the battle then plays the standard
// rule (its rounds count is not used) and, once the match is decided, shows
// both players' points counting up before it closes; ranked=no plays the
// set-up's own rule, as a room agrees on one.
// Every key is optional (defaults below); an unknown key, a repeated key or
// a value out of its range is refused with a message naming it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "net/net_manager.h"
#include "net/net_profile.h"

struct OnlineMatchSetup {
    int32_t chara[2] = {0, 1};
    int32_t color[2] = {0, 1};
    int32_t control[2] = {0, 0};  // 0 played at the keys, 1 the CPU
    int32_t stage = 0;
    int32_t rounds = 2;  // 1 to 3 rounds to win
    int32_t seed = 0;
    int32_t wins[2] = {0, 0};
    int32_t ranked = 0;  // 1: a ranked match

    bool operator==(const OnlineMatchSetup&) const = default;
};

// The highest character and colour numbers the text takes; the battle data
// load refuses a character the game does not have.
constexpr int32_t kOnlineSetupMaxChara = 63;
constexpr int32_t kOnlineSetupMaxColor = 63;
constexpr int32_t kOnlineSetupMaxStage = 255;
constexpr int32_t kOnlineSetupMaxWins = 99;

// The battle record's online state words (NetSessionState).
constexpr int32_t kOnlineStateRanked = 1;
constexpr int32_t kOnlineStateOwnRule = 2;
constexpr int32_t kOnlineSubStateRanked = 1;

bool OnlineMatchSetup_Parse(std::string_view text, OnlineMatchSetup* out, std::string* error);
// The text form with every key, in one order: equal set-ups give equal text.
std::string OnlineMatchSetup_Text(const OnlineMatchSetup& setup);

// The set-up as this side's match selection (its own character and colour
// where the selection names them), carrying the whole battle.
// The online state words of the battle record for the set-up: a ranked
// match is online state 1 with sub-state 1 (the standard rule and the
// ranked result display), any other online state 2 (the set-up's own rule).
// Every machine of the match, a watching one too, runs the same battle, so
// it takes the same words.
void OnlineMatchSetup_OnlineState(const OnlineMatchSetup& setup, int32_t* state, int32_t* subState);

// The set-up a side of a casual or rank match gives in its match selection
// once its room has met the opponent: the side's own fighter and colour as
// the player chose them for the online menus (the first fighter and colour
// where none is chosen; the fighter's table is checked at the hand-over),
// the other side's left at its default, since the other machine's selection
// names it. The rest counts only in the host's (side 0's) selection, which
// decides the battle: the stage the player chose (the first stage when none
// or one out of range), the rounds (1 to 3, else 2), the seed, and whether
// the match is ranked.
OnlineMatchSetup OnlineMatchSetup_ForMatch(int32_t side, const NetMatchEntry& own, int32_t rounds, int32_t seed,
                                           bool ranked);
// The selection that side gives: the host's carries the whole battle; the
// guest's names its own fighter and colour only, since the host's battle is
// the one played (a set-up of its own that differs would end the session).
NetMatchSelection OnlineMatchSetup_ToMatchSelection(const OnlineMatchSetup& setup, int32_t side);

NetMatchSelection OnlineMatchSetup_ToSelection(const OnlineMatchSetup& setup, int32_t side);
// The battle a selection carries; false with a message when it carries none
// or a value no set-up holds (it came from the other machine).
bool OnlineMatchSetup_FromSelection(const NetMatchSelection& selection, OnlineMatchSetup* out, std::string* error);
