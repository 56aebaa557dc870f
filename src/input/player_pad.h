// Which pad each player uses: written by the pad-select screen, the mode
// set-ups and the online menus, read by every player-level input query.
#pragma once
#include <cstdint>

constexpr int32_t kPadPlayerCount = 2;
constexpr int32_t kNoPad = -1;

struct PlayerPadTable {
    int32_t pad[kPadPlayerCount] = {0, 1};      // pad 0-3, -1 none
    int32_t exempt[kPadPlayerCount] = {0, 0};   // nonzero: the connection check ignores the player
};
extern PlayerPadTable g_PlayerPadTable;

// The player's pad; -1 for none and for a player other than 0 and 1.
int32_t PlayerPad_Get(int32_t player);
// The player's exempt word while the player has a pad, else 0.
int32_t PlayerPad_IsExempt(int32_t player);
