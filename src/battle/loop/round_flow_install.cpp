/*
 * Builds a new summary of the round from the fighter pool, win marks, timer and intro state each
 * time the installed hook is called, and pairs the loading of the announcements' patterns with
 * their release.
 */
#include "battle/loop/round_flow_install.h"

#include <algorithm>

#include "battle/hud/announce.h"
#include "battle/loop/round_intro.h"
#include "battle/loop/round_state.h"
#include "battle/loop/round_timer.h"
#include "battle/records/win_marks.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"

namespace {

constexpr int32_t kCharaMoveEnabled = 0;
constexpr int32_t kCharaMoveDisabled = 2;

// The round as the fighters' scripts read it. The fighters may not move
// until "Fight" has been called: their scripts hold them while the move
// mode says so.
BtlRoundFacts RoundFacts() {
    BtlRoundFacts facts;
    // One knocked-out fighter on either side sets the flag; slots not in use are passed over,
    // whatever flag they still hold.
    for (const PLAYER_DATA& fighter : g_BtlPlayerPool)
        if (fighter.inUse && fighter.koFlag) facts.koFlag = 1;
    // A yes/no per side, not a count: two wins still read as 1.
    for (int32_t side = 0; side < kBtlSideCount; ++side)
        facts.roundWins[side] = g_BtlWinMarks.sides[side].count > 0 ? 1 : 0;
    facts.timeUnlimited = g_BtlRoundTimer.kind == kRoundTimeNoLimit ? 1 : 0;
    facts.framesLeft = std::max(g_BtlRoundTimer.framesLeft, 0);
    facts.round = g_BtlWinMarks.roundWords[kWinWordRoundIndex];
    facts.winnerSide = g_BtlRoundState.winner;
    // BtlRound_Init sets the intro state to 2 and the intro gate lowers it to 1, then 0; both 2
    // and 1 hold the fighters.
    facts.charaMoveMode = g_BtlRoundIntroState != 0 ? kCharaMoveDisabled : kCharaMoveEnabled;
    return facts;
}

}  // namespace

void BtlRoundFlow_InstallServices() {
    // Copy, change one entry, set back: the other services already in the table stay as they are.
    MoveTableServices moveTable = MoveTable_Services();
    moveTable.roundFacts = RoundFacts;
    MoveTable_SetServices(moveTable);

    g_BtlAnnounce.LoadPatterns();
}

void BtlRoundFlow_ReleaseResources() {
    g_BtlAnnounce.Release();
    g_BtlAnnounceKo.Release();
    g_BtlAnnounceWinner.Release();
}
