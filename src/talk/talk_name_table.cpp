/*
 * Turns the speaker CSV into a fixed array and finds entries in it by linear search. Load fetches
 * the file and hands its bytes to Parse, which passes over the header row and then takes rows
 * until one ends the run. Both clear the count first, and Find looks only below it, so entries
 * left from an earlier table are never matched.
 */
#include "talk/talk_name_table.h"

#include <cstdlib>
#include <cstring>

#include "files/alloc_memory_data.h"
#include "files/string_utility.h"

namespace {
// A number field: digits as atoi reads them; an empty field reads 0.
int32_t NumberField(lib::CStringGetUtility& row, int* result) {
    char field[32];
    *result = row.ReadCsvField(field, sizeof field);
    return int32_t(std::atoi(field));
}
}  // namespace

bool TalkNameTable::Load(int32_t kind) {
    Clear();
    CFileAllocMemoyData file;
    if (!file.LoadFile(kTalkNameTablePath)) return false;
    return Parse(kind, reinterpret_cast<const char*>(file.block), uint32_t(file.size));
}

bool TalkNameTable::Parse(int32_t kind, const char* text, uint32_t size) {
    Clear();
    lib::CStringGetUtility row;
    row.Set(kind, text, size, 0);
    char header[kTalkNameFieldMax + 1];
    const int headerEnd = row.ReadCsvField(header, sizeof header);
    if (header[0] == 0) return false;
    // A header with nothing after it is a valid table with no entries.
    if (headerEnd == StrUtil_DataEnd || !row.SkipLine()) return true;
    while (count_ < kTalkNameEntries) {
        TalkNameEntry entry;
        int result = row.ReadCsvField(entry.key, sizeof entry.key);
        if (entry.key[0] == 0 || result != StrUtil_FieldRead) break;
        result = row.ReadCsvField(entry.shown, sizeof entry.shown);
        // A row that ends early skips the remaining reads, so its numbers keep their default 0.
        if (result == StrUtil_FieldRead) entry.a = NumberField(row, &result);
        if (result == StrUtil_FieldRead) entry.b = NumberField(row, &result);
        // A row counts only when a line end follows it.
        if (result == StrUtil_DataEnd || !row.SkipLine()) break;
        entries_[count_++] = entry;
    }
    return true;
}

int32_t TalkNameTable::Find(const char* text, uint32_t length) const {
    // Comparing lengths first lets text be a slice with no zero after it, and keeps "ab" from
    // matching "abc".
    for (int32_t i = 0; i < count_; ++i)
        if (std::strlen(entries_[i].key) == length && std::memcmp(entries_[i].key, text, length) == 0) return i;
    return -1;
}

int32_t TalkNameTable::Find(const char* text) const { return Find(text, uint32_t(std::strlen(text))); }
