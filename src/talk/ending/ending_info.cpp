/*
 * Turns two kinds of CSV text into global records and answers questions from them. Picture files
 * fill g_cgRecords, one slot each; the ending information file goes through EndingInfoReader,
 * which gathers its own tables and hands them to g_tables only when the whole read succeeds.
 * LookupEnding then joins the list to the infos by name and falls back to the defaults. Loading
 * must come before lookups, which otherwise see only default values.
 */
#include "talk/ending/ending_info.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/csv_cell_table.h"
#include "files/dx_file.h"
#include "files/file_text.h"

namespace {
EndingCgInfo g_cgRecords[kEndingCgRecords];
// Changed only through EndingCg_SetIndex, which clamps it; loading the files leaves it alone.
int32_t g_cgIndex = 0;
EndingTables g_tables;

// The fallback serves a missing cell only. A cell that holds no number reads as 0, as strtol
// gives.
int32_t CellInt(const CsvCellTable& table, uint32_t column, uint32_t row, int32_t fallback) {
    const char* cell = table.GetCell(column, row);
    return cell ? int32_t(std::strtol(cell, nullptr, 10)) : fallback;
}

std::string CgInfoPath(int32_t index) {
    if (index == 0) return std::string(kEndingFolder) + "/ed_cg_info.csv";
    char name[32];
    std::snprintf(name, sizeof name, "/ed_cg_info_%04d.csv", index);
    return std::string(kEndingFolder) + name;
}

// The ending information file, section by section. Each reader answers
// false for a rule the file breaks; row moves past what it read.
class EndingInfoReader {
public:
    explicit EndingInfoReader(const CsvCellTable& table) : table_(table) {}

    // true: read to the end; false: malformed.
    bool Read() {
        // Sections may come in any order and may repeat: a repeated list adds to the entries
        // already read, a repeated [def] replaces the values.
        for (;;) {
            const char* marker = Cell(0);
            // Running out of rows between sections is a normal end; inside a section it is an
            // error.
            if (!marker) return true;
            // Steps past the marker, because each section reader expects to start on its first
            // data row.
            ++row_;
            bool ok;
            if (std::strcmp(marker, "[def]") == 0) ok = ReadDefaults();
            else if (std::strcmp(marker, "[ed_info]") == 0) ok = ReadInfos();
            else if (std::strcmp(marker, "[ed_list]") == 0) ok = ReadList();
            else return true;
            if (!ok) return false;
        }
    }

    EndingTables tables;

private:
    const char* Cell(uint32_t column) const { return table_.GetCell(column, row_); }
    // A missing cell does not count as the end mark, so a section cut short fails in its reader's
    // cell checks instead of passing as complete.
    bool IsEnd() const {
        const char* cell = Cell(0);
        return cell && std::strcmp(cell, "-1") == 0;
    }
    // Leaves *out untouched when the cell is missing.
    bool Int(uint32_t column, int32_t* out) const {
        const char* cell = Cell(column);
        if (!cell) return false;
        *out = int32_t(std::strtol(cell, nullptr, 10));
        return true;
    }

    // Expects five rows with one number each in column 0, then the -1 row. Rows 1, 94, 8192, 256,
    // -1310, -1 give the built-in defaults.
    bool ReadDefaults() {
        int32_t v[5];
        for (int32_t& value : v) {
            if (!Int(0, &value)) return false;
            ++row_;
        }
        // The speed divisor and the sub-pixel unit may not be zero. The end mark is tested only
        // now, so a -1 among the five values is read as a number.
        if (v[2] == 0 || v[3] == 0 || !IsEnd()) return false;
        ++row_;
        // The picture index has no row of its own and keeps its previous value.
        tables.defaults = {v[0], v[1], tables.defaults.cgIndex, v[2], v[3], v[4]};
        return true;
    }

    bool ReadInfos() {
        // The end mark is looked for before the name, so no entry can be called "-1".
        for (; !IsEnd(); ++row_) {
            EndingInfoEntry entry;
            const char* name = Cell(0);
            if (!name || std::strlen(name) > size_t(kEndingInfoNameMax)) return false;
            if (!Int(1, &entry.music) || !Int(2, &entry.length) || !Int(3, &entry.cgIndex)) return false;
            // More entries than the table holds is a broken file, not a
            // table to cut.
            if (tables.infos.size() >= size_t(kEndingMaxInfos)) return false;
            entry.name = name;
            // Duplicate names are kept; LookupEnding takes the first.
            tables.infos.push_back(std::move(entry));
        }
        ++row_;
        return true;
    }

    // Columns are category, character, route flag and info name. The info name is not checked
    // against the infos here, since that section may still follow.
    bool ReadList() {
        for (; !IsEnd(); ++row_) {
            EndingListEntry entry;
            const char* category = Cell(0);
            const char* chara = Cell(1);
            const char* info = Cell(3);
            if (!category || !chara || !info || !Int(2, &entry.routeFlag)) return false;
            if (std::strcmp(category, "normal") == 0) entry.category = kEndingCategoryNormal;
            else if (std::strcmp(category, "boss_rush") == 0) entry.category = kEndingCategoryBossRush;
            else return false;
            if (std::strlen(chara) > size_t(kEndingCharaNameMax) || std::strlen(info) > size_t(kEndingInfoNameMax))
                return false;
            // Tested before adding, so 32 entries pass and a 33rd makes the file malformed.
            if (tables.list.size() >= size_t(kEndingMaxListEntries)) return false;
            entry.chara = chara;
            entry.infoName = info;
            tables.list.push_back(std::move(entry));
        }
        ++row_;
        return true;
    }

    // Held by reference: the table must outlive the reader.
    const CsvCellTable& table_;
    uint32_t row_ = 0;
};
}  // namespace

// Row 0 is not read; row 1 holds the numbers and the image names run down column 0 from row 2.
EndingCgInfo EndingCg_Parse(char* text, uint32_t length) {
    EndingCgInfo info;
    CsvCellTable table(text, length);
    // A missing count means no images, and a count of 100 is cut to 64.
    const int32_t names = std::clamp(CellInt(table, 0, 1, 0), 0, kEndingMaxRollImages);
    info.pictureCount = std::clamp(CellInt(table, 1, 1, info.pictureCount), 0, kEndingMaxPictures);
    info.skipDelay = CellInt(table, 2, 1, info.skipDelay);
    info.fadeFrames = CellInt(table, 3, 1, info.fadeFrames);
    info.holdFrames = CellInt(table, 4, 1, info.holdFrames);
    // The names stop at the first row without one, however many were
    // announced.
    for (int32_t i = 0; i < names; ++i) {
        const char* name = table.GetCell(0, uint32_t(2 + i));
        if (!name) break;
        info.rollImages.emplace_back(name);
    }
    return info;
}

void LoadEndingCGInfo(int32_t index) {
    if (index < 0 || index >= kEndingCgRecords) return;
    EndingCgInfo& record = g_cgRecords[index];
    // Cleared before the file is looked for, so a failed load leaves defaults and not the earlier
    // contents.
    record = EndingCgInfo{};
    const std::string path = CgInfoPath(index);
    FileText text;
    if (!DxFile_Exists(path.c_str()) || !text.Load(path.c_str())) return;
    // The names are copied into strings, so the record does not depend on text, which ends with
    // this function.
    record = EndingCg_Parse(text.Data(), text.Size());
}

void LoadAllEndingCGInfo() {
    for (int32_t i = 0; i < kEndingCgRecords; ++i) LoadEndingCGInfo(i);
}

// Unlike the loader, which ignores a bad index, this clamps it: -1 gives record 0 and 5 gives
// record 1.
EndingCgInfo& EndingCg_Record(int32_t index) { return g_cgRecords[std::clamp(index, 0, kEndingCgRecords - 1)]; }
const EndingCgInfo& EndingCg_Current() { return EndingCg_Record(g_cgIndex); }
int32_t EndingCg_Index() { return g_cgIndex; }
void EndingCg_SetIndex(int32_t index) { g_cgIndex = std::clamp(index, 0, kEndingCgRecords - 1); }

const EndingTables& ResetEndingInfo() {
    g_tables = EndingTables{};
    return g_tables;
}

const EndingTables& EndingInfo_Tables() { return g_tables; }

bool EndingInfo_Parse(char* text, uint32_t length) {
    ResetEndingInfo();
    CsvCellTable table(text, length);
    EndingInfoReader reader(table);
    // Whatever was read before the error goes away with the reader, and g_tables keeps the
    // defaults set above.
    if (!reader.Read()) return false;
    g_tables = std::move(reader.tables);
    return true;
}

bool LoadEndingInfo() {
    // Needed as well as the reset in EndingInfo_Parse, which is not reached when the file is
    // missing.
    ResetEndingInfo();
    FileText text;
    if (!DxFile_Exists(kEndingInfoPath) || !text.Load(kEndingInfoPath)) return false;
    return EndingInfo_Parse(text.Data(), text.Size());
}

EndingLookup LookupEnding(int32_t category, const char* chara, int32_t routeVariant) {
    const EndingDefaults& d = g_tables.defaults;
    EndingLookup result{false, d.music, d.length, d.cgIndex};
    const std::string name = chara ? chara : "";
    // The first entry matching both category and character decides; later ones are not looked at.
    const auto listed = std::find_if(g_tables.list.begin(), g_tables.list.end(), [&](const EndingListEntry& e) {
        return e.category == category && e.chara == name;
    });
    if (listed == g_tables.list.end()) return result;
    // Flag 1 asks for variant 1; any other flag value accepts every variant.
    if (listed->routeFlag == 1 && routeVariant != 1) return result;
    for (const EndingInfoEntry& info : g_tables.infos) {
        if (info.name != listed->infoName) continue;
        return {true, info.music, info.length, info.cgIndex};
    }
    // The list named an info that does not exist: the defaults are returned with found false.
    return result;
}
