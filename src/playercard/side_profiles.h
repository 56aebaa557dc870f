// The profiles the two sides of a match play with. Character select
// prepares them when the battle's data is in: the side the first person
// plays gets the named user of the run (--player) or a copy of the local
// player's profile, any other side a guest record. An online match builds
// both sides from the two players' online records instead, the same bytes
// on both machines, since the records travel in the battle-state snapshot.
// After a rank match each side's record keeps its new rating and the change.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "playercard/record/player_result.h"

struct NetOnlineData;

// The named user whose files the first person plays with; empty for the
// local profile. False (nothing kept) for a name that cannot name a file.
bool PlayerSides_SetUser(std::string_view userName);
const std::string& PlayerSides_User();

// The local player's display name: the store's persona name, as the game's
// text; "[UNKNOWN]" when the store has none.
void PlayerSides_NameLocal();

// Character select's preparation of a side: who plays it (the first
// person at the machine, a second one, or the CPU).
enum PlayerSidePerson : int32_t { kNoPerson = -1, kFirstPerson = 0, kSecondPerson = 1 };
void PlayerSides_Prepare(int32_t side, int32_t person);
// The colours 10-41 a side may choose for a character: bit n unlocks
// colour n + 10. The profile a person plays with offers its own unlocks.
uint32_t PlayerSides_ColourMask(int32_t side, int32_t chara);

// The side data an online record gives a player-result record.
PlayerResultMatchData PlayerSides_MatchDataOf(const NetOnlineData& online);
// Both sides built from their online records (g_NetOnlineSide).
void PlayerSides_PrepareOnline();
// A rank match moved each side's rating of the character it played from
// before to after: the side records keep the new ratings and the changes.
void PlayerSides_StoreRatings(const int32_t character[2], const int32_t before[2], const int32_t after[2]);
// A match the local player played, into the local profile, whose totals
// the customize cards show and the system save keeps.
void PlayerSides_CountLocalMatch(int32_t chara, int32_t opponent, bool won);
// A versus match played out at this machine (winner -1 after a draw): each
// person's side counts it against the other side's character, a win for
// the winner, into the profile it plays (the local one or a named user's).
void PlayerSides_CountVersusMatch(int32_t winner);
