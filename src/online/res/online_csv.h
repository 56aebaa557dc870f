// The online CSV tables of the resource record: eighteen files under
// "grpdat/Network/csv/", each read whole and cut in place into cells that
// point into its text (files/csv_cell_table.h), so a table's text lives as
// long as its cells and every release that frees a text nulls its cells.
//
// A table keeps the rows and cells its layout names: one cell a row for the
// single-column tables, cells 0-15 of each row for the three setting tables.
// A missing row, a blank row, a cell past a row's end and an empty cell read
// as null, never as an empty text; rows past the layout's count are not read.
// A file that is missing or reads short leaves the table as it was.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FileText;

// The loaded text of one CSV file, zero-terminated after its size; empty
// while nothing is loaded.
class NetCsvFile {
public:
    NetCsvFile();
    ~NetCsvFile();
    NetCsvFile(NetCsvFile&&) noexcept;
    NetCsvFile& operator=(NetCsvFile&&) noexcept;

    // Frees the text held, then reads the file whole; true when it was read
    // to its size (otherwise empty).
    bool Load(const char* path);
    // Reads the file whole in place of the text held; a file that is missing
    // or reads short leaves the text held as it was. True when replaced.
    bool Replace(const char* path);
    void Free();

    char* Data() const;
    uint32_t Size() const;
    bool Loaded() const { return text_ != nullptr; }

private:
    std::unique_ptr<FileText> text_;
};

// The eighteen tables in the order load step 20 reads them.
enum NetCsvTableId : int32_t {
    kNetRootMenuText = 0,
    kNetRootMenuInfoText,
    kNetRankMatchText,
    kNetRankMatchSettingMenu,
    kNetPlayerMatchText,
    kNetPlayerMatchRootMenuText,
    kNetPlayerMatchSearchSetting,
    kNetPlayerMatchCreateSetting,
    kNetTournamentText,
    kNetRankingText,
    kNetPlayerListText,
    kNetKeyText,
    kNetNumberText,
    kNetPlayerNameText,
    kNetTrainingWaitText,
    kNetImeText,
    kNetPlatformText,
    kNetIdMapperText,
    kNetCsvTableCount
};

struct NetCsvTableLayout {
    const char* name;  // the file "grpdat/Network/csv/" + name + ".csv"
    int32_t rows;
    int32_t columns;
};
extern const std::array<NetCsvTableLayout, kNetCsvTableCount> kNetCsvTableLayouts;

// "grpdat/Network/csv/" + name + ".csv".
std::string NetCsv_Path(const char* name);

// The leading decimal integer of a cell as atoi reads it (blanks, a sign,
// digits; 0 without digits or for a null cell), held to the int32 range
// where atoi's result would be undefined.
int32_t NetCsv_LeadingInt(const char* text);
// Copies text into out (room bytes with the terminator), cut before the
// first character of the code page codePage that would not fit whole.
void NetCsv_CopyCut(char* out, size_t room, const char* text, int32_t codePage);

class NetCsvTables {
public:
    NetCsvTables();

    // Reads one table's file and cuts its cells; false, with the table as it
    // was, when the file is missing or reads short.
    bool Read(NetCsvTableId table);
    // Frees the table's text and nulls its cells.
    void Free(NetCsvTableId table);
    bool Loaded(NetCsvTableId table) const { return texts_[table].Loaded(); }

    // The cell, or null (also outside the table's layout).
    const char* Cell(NetCsvTableId table, int32_t row, int32_t column = 0) const;

private:
    std::array<NetCsvFile, kNetCsvTableCount> texts_;
    std::array<std::vector<const char*>, kNetCsvTableCount> cells_;
};
