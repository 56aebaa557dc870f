/*
 * Fills three kinds of text collection from files and answers look-ups in them. One ini path asks
 * the reader for numbered keys; the other parses the lines below a section header into hash
 * buckets. The CSV path copies fields into rows of cells. Look-ups hand out pointers into the
 * stored strings, so a later load, add or clear can invalidate them.
 */
#include "files/string_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/file_text.h"
#include "files/ini_file.h"

const char* CExStringList::Get(int number) const {
    if (number < 0 || number >= int(m_strings.size())) return "";
    return m_strings[size_t(number)].c_str();
}

bool CExStringList::Load(const char* path) {
    Clear();
    CIniFile ini;
    if (!ini.Load(path)) return false;
    if (!ini.HasSection("data")) return true;
    char key[8];
    char value[512];
    for (int number = 0; number < kMaxCount; ++number) {
        std::snprintf(key, sizeof(key), "%03d", number);
        if (ini.GetString("data", key, value, int(sizeof(value))) <= 0) continue;
        // Numbers without a value leave empty strings below the highest one: keys 000 and 005
        // alone give six entries, 1 to 4 empty.
        if (int(m_strings.size()) <= number) m_strings.resize(size_t(number) + 1);
        m_strings[size_t(number)] = value;
    }
    return true;
}

namespace {

// The CRC-32 table: any fixed table spreads keys over the buckets alike, and
// this one is well known to do it evenly.
constexpr std::array<uint32_t, 256> MakeHashTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[i] = value;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kHashTable = MakeHashTable();

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool ListCommentStart(const char* p) { return p[0] == '/' && p[1] == '/'; }

// One ini line: [start, end) with end at the CR or the terminator.
struct Line {
    const char* start;
    const char* end;
};

// The line after the one ending at end: past the CR and an LF after it; null
// at the terminator.
const char* NextLineStart(const char* end) {
    // Only a CR ends a line here; a lone LF counts as part of the line's text.
    if (*end != '\r') return nullptr;
    ++end;
    if (*end == '\n') ++end;
    return end;
}

Line LineAt(const char* start) {
    const char* end = start;
    while (*end && *end != '\r') ++end;
    return {start, end};
}

bool IsPassedOver(const Line& line) {
    // A leading tab passes over the whole line whatever follows it; leading spaces do so only when
    // nothing but blanks follows.
    if (line.start == line.end || line.start[0] == '\t' || ListCommentStart(line.start)) return true;
    for (const char* p = line.start; p < line.end; ++p) {
        if (!IsBlank(*p)) return false;
    }
    return true;
}

// Trims before cutting, so trailing blanks do not use up max. Leading blanks stay, and count as
// part of a key.
std::string TrimmedTail(const char* start, const char* end, uint32_t max) {
    while (end > start && IsBlank(end[-1])) --end;
    return std::string(start, std::min(size_t(end - start), size_t(max)));
}

// A line of name, a tab and "= text // note" adds "text" under "name": the key stops at the tab,
// the value starts after the blanks behind '=' and stops at "//". An empty key gets as far as Add,
// which refuses it.
void AddIniLine(CExStringKeyList& list, const Line& line) {
    const char* separator = line.start;
    while (separator < line.end && *separator != '=' && *separator != ',') ++separator;
    if (separator == line.end) return;
    const char* keyEnd = line.start;
    while (keyEnd < separator && *keyEnd != '\t') ++keyEnd;
    const std::string key = TrimmedTail(line.start, keyEnd, CExStringKeyList::kKeyMax);
    const char* value = separator + 1;
    while (value < line.end && IsBlank(*value)) ++value;
    const char* valueEnd = value;
    while (valueEnd < line.end && !ListCommentStart(valueEnd)) ++valueEnd;
    const std::string text = TrimmedTail(value, valueEnd, CExStringKeyList::kValueMax);
    if (!text.empty()) list.Add(key.c_str(), text.c_str());
}

}  // namespace

uint32_t CExStringKeyList_Hash(const char* key, uint32_t length) {
    // Starting from the length and leaving out the final inversion makes the result differ from a
    // standard CRC-32 value.
    uint32_t hash = length;
    for (uint32_t i = 0; i < length; ++i) hash = (hash >> 8) ^ kHashTable[(uint8_t(key[i]) ^ hash) & 255];
    return hash;
}

int CExStringKeyList::Add(const char* key, const char* value) {
    if (!key || !*key) return Add_Refused;
    const uint32_t length = uint32_t(std::strlen(key));
    const uint32_t hash = CExStringKeyList_Hash(key, length);
    // The low eight bits pick the bucket; Find has to use the same hash and mask, or it misses
    // stored entries.
    std::vector<Entry>& bucket = m_buckets[hash & 255];
    for (Entry& entry : bucket) {
        if (entry.hash == hash && entry.key == key) {
            entry.value = value ? value : "";
            return Add_Replaced;
        }
    }
    bucket.push_back({hash, key, value ? value : ""});
    return Add_Added;
}

const char* CExStringKeyList::Find(const char* key) const {
    if (!key) return "";
    const uint32_t hash = CExStringKeyList_Hash(key, uint32_t(std::strlen(key)));
    for (const Entry& entry : m_buckets[hash & 255]) {
        if (entry.hash == hash && entry.key == key) return entry.value.c_str();
    }
    return "";
}

void CExStringKeyList::Clear() {
    for (std::vector<Entry>& bucket : m_buckets) bucket.clear();
}

uint32_t CExStringKeyList::GetCount() const {
    uint32_t count = 0;
    for (const std::vector<Entry>& bucket : m_buckets) count += uint32_t(bucket.size());
    return count;
}

int CExStringKeyList::LoadIniSections(CIniFile* reader, const char* const* sections, int count, bool keep) {
    // Clearing comes before the null check, so a null reader still empties the list unless keep is
    // set.
    if (!keep) Clear();
    if (!reader) return 0;
    for (int i = 0; i < count; ++i) {
        const char* header = sections ? reader->FindSection(sections[i]) : nullptr;
        if (!header) continue;
        // Starts on the line below the header and stops at the next line that opens with '['. A
        // key met again in a later section replaces the earlier value through Add.
        for (const char* start = NextLineStart(LineAt(header).end); start && *start != '[';) {
            const Line line = LineAt(start);
            if (!IsPassedOver(line)) AddIniLine(*this, line);
            start = NextLineStart(line.end);
        }
    }
    return 1;
}

bool CsvStringTable::Load(const char* path) {
    Clear();
    FileText text;
    if (!text.Load(path)) return false;
    Parse(text.Data());
    return true;
}

namespace {

// A quoted field from after its opening quote; p ends after the closing quote
// or at the terminator.
std::string ReadQuotedField(const char*& p) {
    std::string cell;
    while (*p) {
        if (*p == '"') {
            ++p;
            // Two quotes in a row are one quote of text; a single one closes the field. After the
            // opening quote, a""b" reads as a"b.
            if (*p != '"') break;
            cell += '"';
            ++p;
        } else {
            if (*p != '\r' && *p != '\n') cell += *p;
            ++p;
        }
    }
    return cell;
}

}  // namespace

void CsvStringTable::Parse(const char* text) {
    Clear();
    if (!text) return;
    std::vector<std::string> row;
    const char* p = text;
    // Each pass takes one field. The text "a,b", CR LF, "c" gives the rows {a, b} and {c}; "a,"
    // gives a and an empty cell, and an empty text gives one row with one empty cell.
    for (;;) {
        if (*p == '"') {
            ++p;
            row.push_back(ReadQuotedField(p));
            while (*p && *p != ',' && *p != '\r') ++p;
        } else {
            const char* start = p;
            while (*p && *p != ',' && *p != '\r') ++p;
            row.emplace_back(start, p);
        }
        if (*p == ',') {
            ++p;
            continue;
        }
        m_rows.push_back(std::move(row));
        // A moved-from vector has no promised content, so it is cleared before the next row uses
        // it.
        row.clear();
        if (!*p) return;
        while (*p == '\r' || *p == '\n') ++p;
    }
}

const char* CsvStringTable::GetCell(int row, int column) const {
    if (row < 0 || row >= int(m_rows.size())) return "";
    const std::vector<std::string>& cells = m_rows[size_t(row)];
    if (column < 0 || column >= int(cells.size())) return "";
    return cells[size_t(column)].c_str();
}
