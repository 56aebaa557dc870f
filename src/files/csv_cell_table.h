// CSV cell tables: the one CSV reader every table of the game shares.
//
// CsvCellTable splits a whole-file text in place into rows of NUL-separated
// cells without copying: cells are separated by commas, a cell in double
// quotes may hold commas and CR LF line breaks, two double quotes stand for
// one and the quotes themselves disappear. Rows end at CR LF only; a lone LF
// stays in the cell text. A row's last cell is followed by the LF of its line
// break, or by the terminator for a last row without one. The table never owns
// the text, which must stay alive and unchanged while the table is used.
//
// CsvFileTable reads a file whole, parses it and walks sections that start at
// a row whose first cell is a section code; a row whose first cell is "-1"
// ends every search.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/file_text.h"

class CsvCellTable {
public:
    CsvCellTable() = default;
    CsvCellTable(char* text, uint32_t length) { Parse(text, length); }

    // Splits the text in place. It must be zero-terminated at length or
    // earlier; a null text does nothing.
    void Parse(char* text, uint32_t length);

    // The cell text, or null for a missing row or cell and for an empty cell.
    const char* GetCell(uint32_t column, uint32_t row) const;
    // Row i's first cell as parsed (possibly empty), or null past the rows.
    const char* Row(uint32_t row) const { return row < m_rows.size() ? m_rows[row] : nullptr; }
    uint32_t RowCount() const { return uint32_t(m_rows.size()); }
    // True when row i has a non-empty first cell (not a blank row).
    bool HasFirstCell(uint32_t row) const { return GetCell(0, row) != nullptr; }

    // The first cells of the rows from row 0 up to the first row without one:
    // the row list of a text table, where text i is the first cell of row i.
    void CollectFirstCells(std::vector<const char*>& out) const;
    // The first `limit` cells of the whole table in reading order (row by
    // row, left to right); an empty cell and an empty line read as null, and
    // cells the table does not have as null too (out always gets `limit`).
    void CollectCells(std::vector<const char*>& out, size_t limit) const;

    // Forgets the rows; Release also frees the row array.
    void Clear() { m_rows.clear(); }
    void Release();

private:
    std::vector<char*> m_rows;
    const char* m_end = nullptr;
};

// Section codes of sectioned CSV files.
enum CsvSectionKind : int32_t {
    CsvSection_Ac = 0,
    CsvSection_Jp = 1,
    CsvSection_Us = 2,
    CsvSection_Eu = 3,
    CsvSection_TCn = 4,
    CsvSection_SCn = 5,
    CsvSection_Kr = 6,
    CsvSection_Fr = 7,
    CsvSection_It = 8,
    CsvSection_Ge = 9,
    CsvSection_Sp = 10,
};

// The code of a kind; any other kind reads as "jp".
const char* CsvSection_Code(int32_t kind);
// The section kind of a language 0-8 (Japanese ... Spanish); "jp" for others.
int32_t CsvSection_KindForLanguage(int32_t language);

class CsvFileTable {
public:
    // Reads and parses a file; false, and empty, when it is missing or short.
    bool Load(const char* path);
    // From the current row on, finds the row whose first cell is the kind's
    // code and stays on it (true). A "-1" row stops the search and stays the
    // current row; false past the last row too.
    bool SeekSection(int32_t kind);
    void Close();
    void Release();

    const CsvCellTable& Table() const { return m_table; }
    uint32_t CurrentRow() const { return m_currentRow; }
    void SetCurrentRow(uint32_t row) { m_currentRow = row; }
    // A cell of the row offset rows below the current row.
    const char* GetSectionCell(uint32_t column, uint32_t offset) const {
        return m_table.GetCell(column, m_currentRow + offset);
    }

private:
    FileText m_text;
    CsvCellTable m_table;
    uint32_t m_currentRow = 0;
};
