/*
 * Looks players up in one global table; PlayerPad_IsExempt goes through PlayerPad_Get, whose range
 * check also guards its own index.
 */
#include "input/player_pad.h"

PlayerPadTable g_PlayerPadTable;

namespace {
bool IsPadPlayer(int32_t player) { return player >= 0 && player < kPadPlayerCount; }
}  // namespace

int32_t PlayerPad_Get(int32_t player) { return IsPadPlayer(player) ? g_PlayerPadTable.pad[player] : kNoPad; }

int32_t PlayerPad_IsExempt(int32_t player) {
    if (PlayerPad_Get(player) == kNoPad) return 0;
    return g_PlayerPadTable.exempt[player];
}
