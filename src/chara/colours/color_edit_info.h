// The colour-edit info: which palette indices make up each editable colour
// part of a character, read from "./grpdat/coloredit/coloreditinfo.txt". The
// file is a script that leaves one table in the root table:
//
//   coloreditinfo <- {
//       chara00 = [ {ViewNo = 0, List = [4, 5, 6]}, {ViewNo = 1, List = []}, ... ],
//       chara01 = [ ... ],
//   };
//
// "chara%02d" names a character id, each array holds up to eight colour
// entries, and each entry a view number and the palette indices of its part.
// The online character pictures paint colour part p with the indices of
// entry p + 1 (entry 0 and the view numbers are kept but read by nobody).
//
// The content is one list of values with a run {start, count} per character
// and entry: the entry's view number, then its indices. A missing file or a
// script that does not run keeps what was read before; a script without the
// table empties it.
//
// The online avatar loader reads and runs the file on its thread, in a VM of
// its own made for the run and deleted after it; the game thread reads the
// content once that load has ended. The player card's wake-up load reads it
// once more to register each fighter's colour parts with the colour records
// (sprite/color_record.h), which compose a custom colour's palettes in the
// customize previews, character select and the battle. Colour settings come from
// other players, so the getters answer nothing for characters and entries
// the table has no room for.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class CSquirrel;
class FileText;

constexpr int32_t kNetColorEditCharas = 64;
constexpr int32_t kNetColorEditEntries = 8;
constexpr const char* kNetColorEditInfoPath = "./grpdat/coloredit/coloreditinfo.txt";
constexpr const char* kNetColorEditTableName = "coloreditinfo";

struct NetColorEditRun {
    int32_t start = 0;
    int32_t count = 0;  // the view number included; 0 for an empty run

    bool operator==(const NetColorEditRun&) const = default;
};

struct NetColorEditInfo {
    std::array<std::array<NetColorEditRun, kNetColorEditEntries>, kNetColorEditCharas> runs{};
    std::vector<int32_t> values;
};

NetColorEditInfo& NetColorEditInfo_Get();

// Frees the text held, then reads the file whole into it; true when read.
bool NetColorEditInfo_LoadFile(FileText& text);
// Runs the text in a VM of its own (stack 1024) and, when it ran, reads its
// table into the global content. Nothing without a text.
void NetColorEditInfo_Parse(const FileText& text);
// The same for a text in memory, read into `info`; what the parse above does.
void NetColorEditInfo_ParseText(const char* text, int32_t length, NetColorEditInfo& info);
// Replaces the content with the table "coloreditinfo" of the VM's root table
// (empty when there is none). Always true.
bool NetColorEditInfo_Read(CSquirrel& vm, NetColorEditInfo& info);
// Every run {0, 0}, no values.
void NetColorEditInfo_Reset(NetColorEditInfo& info);
// Appends the run values and makes them the run of (chara, entry); nothing
// outside the table.
void NetColorEditInfo_SetRun(NetColorEditInfo& info, int32_t chara, int32_t entry, const std::vector<int32_t>& run);

// Palette index k of (chara, entry): 0 outside the table or past the count.
int32_t NetColorEditInfo_GetValue(const NetColorEditInfo& info, int32_t chara, int32_t entry, int32_t k);
// The number of palette indices of (chara, entry): the run's count less the
// view number (-1 for an empty run), 0 outside the table.
int32_t NetColorEditInfo_GetCount(const NetColorEditInfo& info, int32_t chara, int32_t entry);

// For every character with any entry, makes the indices of entries 1-7 the
// palette entries colour parts 1-7 cover, in every colour variant. Indices
// outside a palette's 256 entries are skipped; characters without entries
// keep the default table.
void NetColorEditInfo_RegisterPartTables(const NetColorEditInfo& info);
// Reads and runs the file into a content of its own and registers its colour
// parts; false when the file is missing (nothing is registered then).
bool NetColorEditInfo_LoadPartTables();
