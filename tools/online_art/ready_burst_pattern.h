// The online window pattern of the sample game: the three frames of the
// ready burst that flashes over a player of the match window once that
// player has accepted.
#pragma once
#include <filesystem>

// Writes GAME/grpdat/Network/new/network_win00.pat: patterns
// "network_ef_ready000" to "network_ef_ready002", each one 128 x 128 burst
// centred on the point the game draws it at.
void OnlineArt_WriteWindowPattern(const std::filesystem::path& game);
