/*
 * Loads word pairs from CSV text and looks up the replacement for a name or for a tag at the start
 * of a text. Tag lookup tries the key-guide words first and then the font's current list.
 */
#include "systext/replace_system_words.h"

#include <cstring>

#include "files/csv_cell_table.h"
#include "gfx/bm_font.h"

CReplaceSystemWordData KeyGuideReplaceWords(128);
CReplaceSystemWordData GlobalReplaceWords(2048);

bool CReplaceSystemWordData::Load(const char* path) {
    Clear();
    if (!m_text.Load(path)) return false;
    CsvCellTable table(m_text.Data(), m_text.Size());
    for (uint32_t row = 0; row < table.RowCount(); ++row) {
        const char* name = table.GetCell(0, row);
        const char* replacement = table.GetCell(1, row);
        // The first row without both cells ends the list; the pairs read so far stay and the load
        // still succeeds.
        if (!name || !replacement) break;
        // The pair keeps plain pointers, not copies of the strings.
        m_pairs.push_back({name, replacement});
    }
    return true;
}

void CReplaceSystemWordData::Clear() {
    // The pairs go before the text they were read from.
    m_pairs.clear();
    m_text.Free();
}

const ReplaceWordPair* CReplaceSystemWordData::Find(const char* name) {
    if (g_WordReplacementSwitch == 1 || !name) return nullptr;
    for (const ReplaceWordPair& pair : m_pairs)
        if (std::strcmp(pair.name, name) == 0) return &pair;
    return nullptr;
}

bool ReplaceWords_LoadAll() {
    // When the key-guide file fails, the global file is not tried.
    return KeyGuideReplaceWords.Load(kKeyGuideReplaceWordFile) && GlobalReplaceWords.Load(kGlobalReplaceWordFile);
}

void ReplaceWords_ClearAll() {
    KeyGuideReplaceWords.Clear();
    GlobalReplaceWords.Clear();
}

int32_t SysText_FindReplaceWord(const char* text, const char** replacement) {
    *replacement = nullptr;
    // A length of 0 means no replacement, and *replacement is then null.
    if (g_WordReplacementSwitch == 1 || !text || text[0] != '<') return 0;
    int32_t length = 0;
    const ReplaceWordPair* word = KeyGuideReplaceWords.MatchTag(text, &length);
    CReplaceWordListBase* current = BMFont_GetReplaceWordList();
    if (!word && current) word = current->MatchTag(text, &length);
    if (!word) return 0;
    *replacement = word->replacement;
    return length;
}
