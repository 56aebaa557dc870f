/*
 * Loads the text rows and serves one shared table; Clear drops the row pointers before the text is
 * freed.
 */
#include "files/text_table.h"

bool CCsvTextData::Load(const char* path) {
    Clear();
    if (!m_text.Load(path)) return false;
    CsvCellTable table(m_text.Data(), m_text.Size());
    table.CollectFirstCells(m_rows);
    return true;
}

void CCsvTextData::Clear() {
    m_rows.clear();
    m_text.Free();
}

CUtf8TextData& Utf8TextData() {
    static CUtf8TextData data;
    return data;
}

void CUtf8TextData_Reload() {
    Utf8TextData().Clear();
    Utf8TextData().Load();
}
