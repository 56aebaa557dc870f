// The online menus' text tables as the sample art letters them: the tables
// talvorin-online-csv wrote into a language folder of the game folder, read
// back the way the game reads them (CP932).
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The first cell of rows 0 .. count - 1 of the table (UTF-8); fewer when the
// table ends before, none when the folder has no such table. A row that is
// not CP932 is a tool error.
std::vector<std::string> OnlineText_FirstCells(const std::filesystem::path& table, size_t count);
