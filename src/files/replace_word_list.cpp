/*
 * Matches a tag at the start of a text by cutting out its name and asking the derived list's Find
 * for the word.
 */
#include "files/replace_word_list.h"

#include <cstring>
#include <string>

int32_t g_WordReplacementSwitch = 0;

const ReplaceWordPair* CReplaceWordListBase::MatchTag(const char* text, int32_t* length) {
    if (g_WordReplacementSwitch == 1 || !text || text[0] == '\0') return nullptr;
    const char* name = text + 1;
    const void* close = std::memchr(name, '>', strnlen(name, kReplaceWordMaxName));
    if (!close) return nullptr;
    const size_t nameLength = size_t(static_cast<const char*>(close) - name);
    if (nameLength == 0) return nullptr;
    const ReplaceWordPair* pair = Find(std::string(name, nameLength).c_str());
    // The 2 counts both brackets, so "<abc>" gives 5.
    if (pair) *length = int32_t(nameLength) + 2;
    return pair;
}
