// The announcers: the characters the main menu shows and speaks its voice
// lines with, from "grpdat/Customize/AnnounceCharaList.csv" (a header row,
// then one announcer a row: name, menu picture number, kind, voice folder,
// flag index, content number). Read at start-up and again when the
// language changes.
//
// Reading stops at the first row whose name, picture number, kind, flag
// index or content number is missing or empty (that row is not counted),
// after 64 rows, or at a row that starts with an empty line. Numbers are
// read as decimal (a sign and leading digits; other text reads 0). A voice
// folder names a folder under "se/mainmenu_se/": one holding a separator or
// ".." is refused and the announcer has no voice.
//
// Per announcer, by its flag index 0-63, the system save keeps whether it is
// owned and whether it is on (the main menu may use it); the settings keep
// whether it is switched off. An announcer whose flag index is outside 0-63
// has no flags: it cannot be bought or switched.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

constexpr int32_t kAnnouncerRows = 64;
constexpr int32_t kAnnouncerFlags = 64;
constexpr int32_t kAnnouncerPrice = 5000;
constexpr const char* kAnnouncerTablePath = "grpdat/Customize/AnnounceCharaList.csv";

enum AnnouncerKind : int32_t {
    kAnnouncerIpOnly = 1,    // bought with IP only
    kAnnouncerNeverSold = 2,
    kAnnouncerSold = 3,
};

struct AnnouncerRow {
    char name[64] = {};
    int32_t picture = -1;
    int32_t kind = kAnnouncerSold;
    char voiceFolder[16] = {};
    int32_t flag = -1;
    int32_t content = -1;
};

struct AnnouncerTableData {
    std::array<AnnouncerRow, kAnnouncerRows> rows{};
    int32_t count = 0;
};
extern AnnouncerTableData AnnouncerTable;

// Reads the file into the table (empty without it).
void AnnouncerTable_Load();
// The same over a file's bytes (null or empty: an empty table).
void AnnouncerTable_Read(const char* bytes, size_t size);
// Whether a voice folder may name a folder: not empty, no '/', '\\' or "..".
bool Announcer_IsSafeVoiceFolder(const char* folder);

// The save's owned and on flags and the settings' off flags of a flag
// index; false (and nothing stored) outside 0-63. The setters mark their
// record changed when the value changes.
bool SaveAnnouncer_Owned(int32_t flag);
bool SaveAnnouncer_On(int32_t flag);
void SaveAnnouncer_SetOwned(int32_t flag, bool owned);
void SaveAnnouncer_SetOn(int32_t flag, bool on);
// The on flags set among all 64.
int32_t SaveAnnouncer_CountOn();

// The settings' off flags: the settings hand over their store (the menu
// writes 1 for an announcer switched off, 0 for one switched on, and marks
// the settings changed). Without one, the flags are not kept.
struct AnnouncerOffServices {
    void (*setOff)(int32_t flag, bool off) = nullptr;
};
void SaveAnnouncer_SetOffServices(const AnnouncerOffServices& services);
void SaveAnnouncer_SetOff(int32_t flag, bool off);

// Whether the row's announcer may be used: owned, or not kind 1 with a
// content number 0-33; never with a flag index outside 0-63.
bool Announcer_IsAvailable(const AnnouncerRow& row);
