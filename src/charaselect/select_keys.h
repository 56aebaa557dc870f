// The keyboard keys a player's decide and cancel buttons are bound to, as
// the select screen and the rollback's key prompts read them.
#pragma once
#include <cstdint>

// The virtual-key code of the player's (0 or 1) decide or cancel button in
// the menu key configuration, following the decide/cancel swap; 0 when
// none is bound or for another player.
int32_t KeyConfig_GetDecideKey(int32_t player);
int32_t KeyConfig_GetCancelKey(int32_t player);
