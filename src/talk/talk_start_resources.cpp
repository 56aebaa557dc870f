/*
 * Reads the CSV texts a talk needs and passes decoded pictures and pattern bytes from the loader
 * thread to the game thread. The table readers empty their target first and then copy the cells,
 * so a missing file leaves blanks and not the previous talk's rows. The hand-over queues are
 * guarded by a mutex, and Drain turns their contents into textures and parsed pattern data. The
 * tables have no lock of their own, so they must not be read while the loader is filling them.
 */
#include "talk/talk_start_resources.h"

#include <cstdlib>
#include <utility>

#include "files/csv_cell_table.h"
#include "files/dx_file.h"
#include "files/file_text.h"
#include "gfx/image_file.h"
#include "talk/talk_pattern_data.h"

namespace {
// The cell, or "" for a missing one.
std::string CellText(const CsvCellTable& table, uint32_t column, uint32_t row) {
    const char* cell = table.GetCell(column, row);
    // A std::string must not be built from a null pointer, hence the replacement.
    return cell ? cell : "";
}

// The ".csv" beside a script: its extension replaced.
std::string TextTablePath(const char* scriptPath) {
    std::string path = scriptPath ? scriptPath : "";
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // A dot counts as an extension only behind the last slash: "talk/a.txt" becomes "talk/a.csv",
    // while "talk.v/a" keeps its folder and becomes "talk.v/a.csv".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    return path + ".csv";
}

// Rows of a whole file parsed as CSV; false when it is missing (an optional
// file: nothing is logged).
bool ParseFile(const char* path, FileText& text, CsvCellTable& table) {
    if (!DxFile_Exists(path) || !text.Load(path)) return false;
    table.Parse(text.Data(), text.Size());
    return true;
}
}  // namespace

void TalkStartTables::LoadGetWindow() {
    for (std::string& row : getWindow) row.clear();
    FileText text;
    CsvCellTable table;
    if (!ParseFile(kTalkGetWindowPath, text, table)) return;
    for (int32_t row = 0; row < kTalkGetWindowRows; ++row) getWindow[row] = CellText(table, 0, uint32_t(row));
}

void TalkStartTables::LoadTextTable(const char* scriptPath) {
    textTable.clear();
    textTableLoaded = false;
    FileText text;
    CsvCellTable table;
    if (!ParseFile(TextTablePath(scriptPath).c_str(), text, table)) return;
    // Tells that the file was read, even if no row of it is kept below.
    textTableLoaded = true;
    for (uint32_t row = 0; row < uint32_t(kTalkTextTableRows); ++row) {
        const char* number = table.GetCell(0, row);
        const char* first = table.GetCell(1, row);
        const char* second = table.GetCell(2, row);
        // Ends the table at the first incomplete row; complete rows after it are not read. A
        // number cell that is not numeric is kept as 0.
        if (!number || !first || !second) break;
        textTable.push_back({std::atoi(number), first, second});
    }
}

void TalkStartTables::LoadBackLogRows() {
    for (std::string& row : backLog) row.clear();
    FileText text;
    CsvCellTable table;
    if (!ParseFile(kTalkBackLogPath, text, table)) return;
    for (int32_t row = 0; row < kTalkBackLogRows; ++row) backLog[row] = CellText(table, 0, uint32_t(row));
}

const char* TalkStartTables::BackLogRow(int32_t row) const {
    return row >= 0 && row < kTalkBackLogRows ? backLog[row].c_str() : "";
}

const TalkTextRow* TalkStartTables::FindText(int32_t number) const {
    // With duplicate numbers the earliest row wins. The pointer goes into the vector, so it is
    // invalid after the next LoadTextTable or Release.
    for (const TalkTextRow& row : textTable)
        if (row.number == number) return &row;
    return nullptr;
}

void TalkStartTables::Release() {
    DxTex_Release(backLogPicture);
    backLogPicture = nullptr;
    for (std::string& row : getWindow) row.clear();
    for (std::string& row : backLog) row.clear();
    textTable.clear();
    textTableLoaded = false;
}

void TalkHandOver::AddPicture(ImagePixels&& pixels, DxTexHandle* target) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The target is kept as an address and written later by Drain, so it has to stay valid until
    // Drain or Clear has run.
    pictures_.push_back({std::move(pixels), target});
}

void TalkHandOver::AddPatternFile(std::vector<uint8_t>&& bytes, TalkPatternData* target) {
    std::lock_guard<std::mutex> lock(mutex_);
    patterns_.push_back({std::move(bytes), target});
}

bool TalkHandOver::Drain() {
    std::vector<Picture> pictures;
    std::vector<Pattern> patterns;
    {
        // The lock covers just the swap. Making textures and parsing take longer and run without
        // it, so the loader can go on queueing.
        std::lock_guard<std::mutex> lock(mutex_);
        pictures.swap(pictures_);
        patterns.swap(patterns_);
    }
    for (Picture& picture : pictures) {
        // The old texture goes before its handle is overwritten, or it would be lost.
        DxTex_Release(*picture.target);
        *picture.target = DxTex_CreateFromPixels(picture.pixels);
    }
    bool parsed = true;
    // The load stands left of the && so that it runs for the remaining files even after one has
    // failed.
    for (Pattern& pattern : patterns)
        parsed = pattern.target->LoadPatternMemory(pattern.bytes.data(), pattern.bytes.size()) && parsed;
    return parsed;
}

void TalkHandOver::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pictures_.clear();
    patterns_.clear();
}
