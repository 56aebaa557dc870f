// The gallery's list of entries, their unlock rules and the key registry.
//
// Every gallery item has a flag index 0-5119 into the two gallery flag tables
// of the system save: table A says the item is open, table B that the player
// has looked at it. "./System/str_jp/GalleryList.csv" gives one entry per row
// (row 0 is a header); the rules below open entries when the gallery is
// entered. Keys tie rows of the three lists (gallery, sound, winner demos)
// together: a row that owns a key registers its flag, and rows that follow
// the key open once that flag is open.
#pragma once
#include <cstdint>

#include "files/csv_cell_table.h"
#include "files/file_text.h"

constexpr int32_t kGalleryEntryCount = 5120;
constexpr int32_t kGalleryFlagCount = 5120;
constexpr int32_t kGalleryCategoryCount = 12;
// The 28 per-character counters of the save data.
constexpr int32_t kGalleryCharaCount = 28;

enum GalleryCategory : int32_t {
    kGalleryMain = 0,
    kGalleryMovie = 1,
    kGalleryCsel = 2,
    kGalleryTalk = 3,
    kGalleryAced = 4,
    kGallerySd = 5,
    kGalleryWeb = 6,
    kGalleryDot = 7,
    kGalleryVoice = 8,
    kGalleryBgm = 9,
    kGalleryWinDemo = 10,
    kGalleryEnd = 11,
};

enum GalleryUnlockKind : int32_t {
    kGalleryUnlockFree = 0,      // open from the start
    kGalleryUnlockBuy = 1,       // bought with points
    kGalleryUnlockEndings = 2,   // the sum of the ending counters reaches the value
    kGalleryUnlockPlayed = 3,    // character "value" has been played
    kGalleryUnlockEndingOf = 4,  // character "value" has seen its ending
};

struct GalleryEntry {
    int32_t index = -1;  // the row, or -1 for an empty entry
    int32_t category = 0;
    int32_t number = 0;
    int32_t thumbnail = 0;
    const char* title = nullptr;
    int32_t pages = 0;
    uint8_t hideTitle = 0;
    int32_t unlockKind = 0;
    int32_t unlockValue = 0;
    int32_t flag = 0;
    const char* key = nullptr;
    int32_t keyOwner = 0;
    int32_t charaEntry = 0;
    // "./grpdat/Gallery/<category key>/<number, 3 digits>_": the page in two
    // digits follows it.
    char pathPrefix[48] = {};
};

// The key of a category 0-11 ("main" ... "end"); null outside.
const char* Gallery_CategoryKey(int32_t category);
// The category whose key is exactly `key`; -1 when none is.
int32_t Gallery_CategoryOf(const char* key);

// The flag tables: an index outside 0-5119 is never open or seen, and
// setting it does nothing. Setting a clear flag marks the save as changed,
// so the auto-save keeps it.
bool GalleryFlag_IsOpen(int32_t flag);
bool GalleryFlag_IsSeen(int32_t flag);
void GalleryFlag_SetOpen(int32_t flag);
void GalleryFlag_SetSeen(int32_t flag);

// The per-character counters of the save data; 0 for a character outside
// 0-27.
int32_t Gallery_CharaPlayCount(int32_t chara);
int32_t Gallery_CharaEndingCount(int32_t chara);
// Whether an unlock kind's condition holds (kind 1 and unknown kinds never
// do: those are bought, or nothing opens them).
bool Gallery_UnlockHolds(int32_t kind, int32_t value);

// A number cell read with atoi; 0 for an absent cell.
int32_t Gallery_CellInt(const CsvCellTable& cells, uint32_t column, uint32_t row);
// Reads and parses a CSV file the gallery keeps; false (and an empty table)
// when it cannot be read.
bool Gallery_ReadTable(FileText* text, CsvCellTable* cells, const char* path);

// Reads the gallery list into the entries (all cleared first) and answers
// how many it accepted. The list's text stays in `text`, which the entries
// point into. An unreadable list leaves every entry empty.
int32_t Gallery_BuildEntries(GalleryEntry* entries, FileText* text, CsvCellTable* cells);
// The same from a list already read (tests).
int32_t Gallery_BuildEntriesFrom(GalleryEntry* entries, const CsvCellTable& cells);
// Opens the entries whose rule holds or whose followed key is open; voice,
// music and winner-demo folders are marked seen.
void Gallery_ApplyUnlocks(const GalleryEntry* entries);

// Empties the key registry and fills it from the three lists; a list that
// cannot be read ends the load there.
void Gallery_LoadLists();
// The registry filled from lists already parsed, in the order gallery,
// sound, winner demos; a null table ends the load there (tests).
void Gallery_RegisterKeys(const CsvCellTable* gallery, const CsvCellTable* sound, const CsvCellTable* demos);
// False for a null or unknown key; else the open flag of the key's owner.
bool Gallery_IsKeyOpen(const char* key);
// The sound list's flag of a row number: +1024 below 1024, else +2048.
int32_t Gallery_SoundFlag(int32_t number);
// The winner-demo list's flag of a row number.
int32_t Gallery_DemoFlag(int32_t number);
