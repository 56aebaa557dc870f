// The character table "./System/BtlCharaTbl.txt": every character the game
// knows with its names, whether it exists and can be chosen, its place on the
// select screens, stage, music, tag pairing and unlock conditions. A script
// whose root slot "Chara_Table" holds:
//   "Status": an array of character tables, the character number being the
//     position; "name_short" (stored lower case), "name_long" and "name_str"
//     are required strings, "name_master" an optional one, and the integer
//     keys of kEntryInts (in the source) have their defaults;
//   "SelectTable": rows of character numbers; every row keeps as many cells
//     as the shortest row has;
//   "SelectDefault": integers; "_FileType": an integer; "AcVsMes0" to
//     "AcVsMes2": texts.
// "./System/BtlCharaTbl_str.ini" then gives each live entry its display name
// by number (its "data" section). Every accessor takes any index: an index
// outside the table or of an entry that is not live answers "no".
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CSquirrel;

constexpr const char* kCharaTablePath = "./System/BtlCharaTbl.txt";
constexpr const char* kCharaNamesPath = "./System/BtlCharaTbl_str.ini";

struct BtlCharaEntry {
    int32_t live = 0;
    int32_t index = -1;
    std::string nameShort;
    std::string nameLong;
    std::string nameMaster;
    std::string nameDisplay;
    int32_t alive = 1;
    int32_t unselectable = 0;
    int32_t noRandom = 0;
    int32_t secretFlags = 0;
    int32_t drawType = 0;
    int32_t order = 9999;
    int32_t stage = 0;
    int32_t music = 0;
    int32_t hide = -1;
    int32_t release = -1;
    int32_t release2 = -1;
    int32_t release3 = -1;
    int32_t hideScenario = -1;
    int32_t releaseScenario = -1;
    int32_t releaseScenario2 = -1;
    int32_t tag = 0;
    int32_t tagChara[2] = {};
    int32_t releaseColor = -1;
    int32_t releaseColor2 = -1;
    int32_t init = 0;
    int32_t partFlags = 0;
};

struct BtlCharaTable {
    int32_t loaded = 0;
    std::vector<BtlCharaEntry> entries;
    std::vector<std::vector<int32_t>> selectGrid;  // rows of equal length
    int32_t selectColumns = 0;
    std::vector<int32_t> selectDefaults;
    int32_t fileType = 0;
    std::string versusMessages[3];
    int32_t liveCount = 0;  // live entries that are alive
    std::vector<int32_t> order;  // live character numbers by their order value
};
extern BtlCharaTable g_BtlCharaTable;

void BtlCharaTbl_Reset();
// Runs the table file on `vm`: true when it ran (loaded, possibly empty);
// false with an empty table when it cannot be run.
bool BtlCharaTbl_Load(CSquirrel& vm);
// Replaces the display names from the names file (a missing file leaves
// them as the table gave them).
void BtlCharaTbl_LoadNames();
// Start-up: the table on a temporary VM, the names, and the versus
// ranking's random pool.
bool BtlCharaTbl_LoadAll();

// Short name as text, or "[CharaNo.<n>]" for an index without one.
std::string BtlCharaTbl_GetNameShortText(int32_t n);
// Short name of a live, alive entry, else null.
const char* BtlCharaTbl_GetNameShort(int32_t n);
const char* BtlCharaTbl_GetDisplayName(int32_t n);
const char* BtlCharaTbl_GetMasterName(int32_t n);
// First live, alive entry with exactly this short name; -1 for "" or none.
int32_t BtlCharaTbl_FindByName(const char* name);
// The music of a live entry's home stage; -1 when there is no such entry.
int32_t BtlCharaTbl_GetMusic(int32_t n);
bool BtlCharaTbl_IsListable(int32_t n);
bool BtlCharaTbl_IsShown(int32_t n);
bool BtlCharaTbl_IsSelectable(int32_t n);
bool BtlCharaTbl_IsPlayable(int32_t n);
bool BtlCharaTbl_IsRandomSelectable(int32_t n);
bool BtlCharaTbl_IsAliveSelectable(int32_t n);
bool BtlCharaTbl_IsTagChara(int32_t n);
// A tag entry's partner 0 or 1, else -1.
int32_t BtlCharaTbl_GetTagCharaNo(int32_t n, int32_t which);
// Position of a character in the order list (-1 when absent).
int32_t BtlCharaTbl_OrderPosition(int32_t chara);
