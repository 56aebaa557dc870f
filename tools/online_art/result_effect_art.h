// The win and lose words that rise over a fighter's side of the room after
// a room battle: one 256 x 256 page, "WIN" lettered in gold on the upper
// half and "LOSE" in steel blue on the lower, each with a dark outline and a
// soft glow; network00.txt frames them (network_ef_win000-005,
// network_ef_lose000-005).
#pragma once
#include <filesystem>

// Writes GAME/grpdat/Network/new/network00_result.png.
void OnlineArt_WriteResultWords(const std::filesystem::path& game);
