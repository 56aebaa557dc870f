#include "files/csv_cell_table.h"

#include <cstring>

#include "files/string_utility.h"

namespace {

// Quoted commas and quoted line breaks are parked on control bytes while the
// text is cut into cells and put back afterwards, so those bytes anywhere in
// the data come out as ',' and CR LF. A doubled quote is parked on 0xFF, which
// therefore always reads as a quote, even where a Latin text meant a letter.
constexpr char kQuotedComma = '\x01';
constexpr char kQuotedBreak = '\x02';
constexpr char kDoubledQuote = '\xFF';

// Commas and CR LF breaks between quotes move to their parking bytes.
void ParkQuotedSeparators(char* text, uint32_t length) {
    bool inQuotes = false;
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] == '"') {
            inQuotes = !inQuotes;
        } else if (inQuotes && text[i] == ',') {
            text[i] = kQuotedComma;
        } else if (inQuotes && text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') {
            text[i] = kQuotedBreak;
            text[i + 1] = kQuotedBreak;
            ++i;
        }
    }
}

void ReplaceBytes(char* text, uint32_t length, char from, char to) {
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] == from) text[i] = to;
    }
}

}  // namespace

void CsvCellTable::Parse(char* text, uint32_t length) {
    if (!text) return;
    Clear();
    m_end = text + length;
    Str_ReplaceAll(text, "\"\"", "\xFF");
    ParkQuotedSeparators(text, length);
    Str_ReplaceAll(text, "\"", "");
    ReplaceBytes(text, length, kDoubledQuote, '"');
    m_rows.push_back(text);
    for (char* at = text; (at = std::strstr(at, "\r\n")) != nullptr;) {
        at += 2;
        m_rows.push_back(at);
    }
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] == '\r' || text[i] == ',') text[i] = '\0';
    }
    ReplaceBytes(text, length, kQuotedComma, ',');
    // The cells are cut by now, so quoted line breaks are put back over the
    // whole length rather than up to the first terminator.
    for (uint32_t i = 0; i + 1 < length; ++i) {
        if (text[i] == kQuotedBreak && text[i + 1] == kQuotedBreak) {
            text[i] = '\r';
            text[i + 1] = '\n';
            ++i;
        }
    }
}

void CsvCellTable::CollectCells(std::vector<const char*>& out, size_t limit) const {
    out.assign(limit, nullptr);
    size_t taken = 0;
    for (size_t row = 0; row < m_rows.size() && taken < limit; ++row) {
        const char* cell = m_rows[row];
        if (!cell || cell >= m_end) break;
        while (taken < limit) {
            out[taken++] = *cell ? cell : nullptr;
            cell += strnlen(cell, size_t(m_end - cell)) + 1;
            if (cell >= m_end || *cell == '\n') break;
        }
    }
}

const char* CsvCellTable::GetCell(uint32_t column, uint32_t row) const {
    if (row >= m_rows.size()) return nullptr;
    const char* cell = m_rows[row];
    if (!cell || cell >= m_end) return nullptr;
    if (cell[0] == '\r' && cell + 1 < m_end && cell[1] == '\n') return nullptr;
    for (uint32_t i = 0; i < column; ++i) {
        cell += strnlen(cell, size_t(m_end - cell)) + 1;
        if (cell >= m_end || *cell == '\n') return nullptr;
    }
    return *cell ? cell : nullptr;
}

void CsvCellTable::CollectFirstCells(std::vector<const char*>& out) const {
    for (uint32_t row = 0; row < RowCount() && HasFirstCell(row); ++row) out.push_back(m_rows[row]);
}

void CsvCellTable::Release() {
    Clear();
    m_rows.shrink_to_fit();
    m_end = nullptr;
}

const char* CsvSection_Code(int32_t kind) {
    static const char* const kCodes[] = {"ac", "jp", "us", "eu", "t_cn", "s_cn", "kr", "fr", "it", "ge", "sp"};
    if (kind < 0 || kind > CsvSection_Sp) return "jp";
    return kCodes[kind];
}

int32_t CsvSection_KindForLanguage(int32_t language) {
    static const int32_t kKinds[] = {CsvSection_Jp, CsvSection_Us,  CsvSection_TCn, CsvSection_SCn, CsvSection_Kr,
                                     CsvSection_Fr, CsvSection_It,  CsvSection_Ge,  CsvSection_Sp};
    if (language < 0 || language > 8) return CsvSection_Jp;
    return kKinds[language];
}

bool CsvFileTable::Load(const char* path) {
    Close();
    if (!m_text.Load(path)) return false;
    m_table.Parse(m_text.Data(), m_text.Size());
    return true;
}

bool CsvFileTable::SeekSection(int32_t kind) {
    const char* code = CsvSection_Code(kind);
    for (; m_currentRow < m_table.RowCount(); ++m_currentRow) {
        const char* first = m_table.GetCell(0, m_currentRow);
        if (!first) continue;
        if (std::strcmp(first, "-1") == 0) return false;
        if (std::strcmp(first, code) == 0) return true;
    }
    return false;
}

void CsvFileTable::Close() {
    m_text.Free();
    m_table.Clear();
    m_currentRow = 0;
}

void CsvFileTable::Release() {
    Close();
    m_table.Release();
}
