// The base of the replace-word lists: a tag "<name>" in a text stands for the
// replacement text that a list holds under that name.
#pragma once
#include <cstdint>

// One word of a list: its name and its replacement text.
struct ReplaceWordPair {
    const char* name;
    const char* replacement;
};

// The word replacement switch: 1 turns replacement off. The tagged system
// text sets it; every list consults it.
extern int32_t g_WordReplacementSwitch;

// Tag names this long or longer are not tags.
constexpr int32_t kReplaceWordMaxName = 1024;
// Replace words expand at most this often in one string, so a list whose
// words lead back to themselves cannot hold a text walk forever.
constexpr int32_t kReplaceWordMaxExpansions = 64;

class CReplaceWordListBase {
public:
    CReplaceWordListBase() = default;
    virtual ~CReplaceWordListBase() = default;
    CReplaceWordListBase(const CReplaceWordListBase&) = delete;
    CReplaceWordListBase& operator=(const CReplaceWordListBase&) = delete;

    virtual const ReplaceWordPair* Find(const char* name) = 0;
    // The word of the tag that text starts with ('<' then the name up to the
    // first '>'): length becomes the whole tag's length. Null while
    // replacement is off, for an empty, unterminated or over-long name, or a
    // name the list does not hold.
    virtual const ReplaceWordPair* MatchTag(const char* text, int32_t* length);
};
