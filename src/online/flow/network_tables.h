// The network tables the online layer reads outside the online menus: the
// old-key texts, the extra menu's texts and the kick texts of the rooms, and
// the web service's row (the match record's texts). They are read at the
// wake-up and again in each new language; a reload lets go of the blocks of
// the load before. A text is null where the file has no cell, or the cell
// is empty or an empty line; a missing file leaves every text null.
//
// The wake-up's and the language reload's loaders call the load, while
// nothing reads the tables.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/dx_texture.h"

constexpr const char* kNetOldKeyFile = "grpdat/Network/csv/old_key.csv";
constexpr const char* kNetExtraMenuFile = "grpdat/Network/csv/extra_menu.csv";
constexpr const char* kNetKickFile = "grpdat/Network/csv/kick.csv";

constexpr size_t kNetOldKeyTexts = 22;
constexpr size_t kNetExtraMenuTexts = 14;
constexpr size_t kNetKickTexts = 6;

// One table: the file's block, which the texts point into.
struct NetTextTable {
    std::vector<char> block;
    std::vector<const char*> texts;
};

struct NetworkTables {
    NetTextTable oldKey;
    NetTextTable extraMenu;
    NetTextTable kick;
};
extern NetworkTables g_NetworkTables;

// Takes the first `count` cells of a whole file's text (moved into the
// table) in reading order.
void NetTextTable_Take(NetTextTable& table, std::vector<char> text, size_t count);

// Reads old_key, extra_menu, kick and the web service's row, and answers
// the monitor picture of the online input display: the wake-up's one
// holder, which the wake-up and the language reload fill themselves (null
// when the picture is missing).
DxTexHandle NetworkTables_Load();
// Every block let go, every text null.
void NetworkTables_Release();

// A clock value (seconds since 1970, shown in local time) as
// "YYYY/MM/DD hh:mm:ss"; 0 gives the empty text.
std::string NetTime_FormatTick(int64_t value);
