// The keyboard keys a player's decide and cancel buttons are bound to, as
// the select screen and the rollback's key prompts read them, and the key
// guide the select screen shows a keyboard player.
#pragma once
#include <cstdint>
#include <string>

// The virtual-key code of the player's (0 or 1) decide or cancel button in
// the menu key configuration, following the decide/cancel swap; 0 when
// none is bound or for another player.
int32_t KeyConfig_GetDecideKey(int32_t player);
int32_t KeyConfig_GetCancelKey(int32_t player);

// The player's (0 or 1) keyboard keys in one line, such as "W A S D move
// / U light / I medium / K heavy / J confirm / K back", from the menu key
// configuration, in the words of the select's text table
// (charaselect/select_texts.h); empty when the player has no keyboard keys.
std::string KeyConfig_GuideLine(int32_t player);
