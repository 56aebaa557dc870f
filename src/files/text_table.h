// Text tables: the user-visible texts of a CSV file, text i being the first
// cell of row i. The list ends at the first row without a first cell; rows
// after it are never reached. The language is chosen by where the file is
// found (the search-path prefixes), not by its path.
#pragma once
#include <cstdint>
#include <vector>

#include "files/csv_cell_table.h"
#include "files/file_text.h"

class CCsvTextData {
public:
    // Clears, then reads and splits the file; a missing file leaves the table
    // empty (false).
    bool Load(const char* path);
    void Clear();

    uint32_t Count() const { return uint32_t(m_rows.size()); }
    // Text i, or "" past the last one.
    const char* Get(uint32_t index) const { return index < m_rows.size() ? m_rows[index] : ""; }

private:
    FileText m_text;
    std::vector<const char*> m_rows;
};

constexpr const char* kUtf8TextPath = "System/str_jp/Utf8.csv";

// The UTF-8 text table, loaded at start-up and again by the language reload.
class CUtf8TextData {
public:
    bool Load() { return m_data.Load(kUtf8TextPath); }
    void Clear() { m_data.Clear(); }
    const CCsvTextData& Data() const { return m_data; }

private:
    CCsvTextData m_data;
};

CUtf8TextData& Utf8TextData();
// Clears the global UTF-8 table and loads it again.
void CUtf8TextData_Reload();
