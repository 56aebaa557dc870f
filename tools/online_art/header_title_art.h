// The titles on the online screens' header bands: each titled band's plate
// (grpdat/Network/new/network00.txt) carries the name of its screen, read
// from the online text tables of the language, so the header says what the
// menu row the player chose said.
//
// The pages are 256 x 256, seven titles each: network00_titles.png, then
// network00_titles2.png. Title n is lettered in the strip from row
// kHeaderTitleStrip * (n % 7) of page n / 7, kHeaderTitleStrip high,
// left-aligned, in the order casual match, rank match, player-match create,
// player-match search, ranking, replays, replay board (the order of the
// header_* plates), then the online menu's plain band and the player-match
// sub-menu band.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

constexpr int32_t kHeaderTitleStrip = 36;
constexpr int32_t kHeaderTitlesPerPage = 7;

// The file name of title page `page` (0-based).
std::string OnlineArt_HeaderTitlePage(int32_t page);

// Paints the page of each shipped language under the game folder: the
// Japanese titles into jp/grpdat/Network/new/, the English ones into
// grpdat/Network/new/, the folder-less copy every other language reads.
// The text tables must have been written (talvorin-online-csv) before.
void OnlineArt_WriteHeaderTitles(const std::filesystem::path& game);
