// The system's replace-word lists: "<name>" in a system text stands for the
// replacement a list holds under that name. A list file is a CSV text whose
// row i holds a name in column 0 and its replacement in column 1; the pairs
// end at the first row where either cell is missing or empty.
//
// Two lists exist: the key-guide words ("<kg_return>" and the like, read
// from "System/str_jp/key_guide_replace_word.csv") and the global words
// ("System/str_jp/global_replace_word.csv"). The bitmap fonts expand the
// words of their current list, which the scenes set to the global list; the
// tagged text drawer asks the key-guide list first and then that list.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/file_text.h"
#include "files/replace_word_list.h"

class CReplaceSystemWordData : public CReplaceWordListBase {
public:
    explicit CReplaceSystemWordData(size_t room) { m_pairs.reserve(room); }

    // Frees the list, then reads the file whole: false when it is missing
    // or read short (the list stays empty), true otherwise, also when the
    // file holds no pair.
    bool Load(const char* path);
    void Clear();

    // The first pair whose name equals name exactly; null while word
    // replacement is switched off.
    const ReplaceWordPair* Find(const char* name) override;

    const std::vector<ReplaceWordPair>& Pairs() const { return m_pairs; }

private:
    // The pairs point into the file's text.
    FileText m_text;
    std::vector<ReplaceWordPair> m_pairs;
};

constexpr const char* kKeyGuideReplaceWordFile = "System/str_jp/key_guide_replace_word.csv";
constexpr const char* kGlobalReplaceWordFile = "System/str_jp/global_replace_word.csv";
extern CReplaceSystemWordData KeyGuideReplaceWords;
extern CReplaceSystemWordData GlobalReplaceWords;

// Loads the key-guide list, then (only when that loaded) the global list;
// true when both loaded.
bool ReplaceWords_LoadAll();
// Empties both lists (before a language change loads the new ones).
void ReplaceWords_ClearAll();

// The word of the tag at text ('<' then a name up to '>'): the tag's length
// with the replacement in *replacement, from the key-guide list or else the
// fonts' current list. 0 and null while replacement is off, when text does
// not start with '<' or when neither list knows the word.
int32_t SysText_FindReplaceWord(const char* text, const char** replacement);
