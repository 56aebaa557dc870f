/*
 * Finds and masks banned words in Shift-JIS text and counts listed phone numbers. The loaders fill
 * one shared state and refuse while the text kind is -1. Words and text are compared in one normal
 * form, so WordFilter_NormalizeBannedWords belongs after both the banned words and the convert
 * table are loaded. Masking stars the hits in the normalised text and carries them back to the
 * source through a position map; the piece variant does this on joined texts.
 */
#include "files/word_filter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/code_page.h"
#include "files/csv_cell_table.h"
#include "files/file_text.h"

namespace {

constexpr int kMaxMaskPasses = 101;
constexpr uint32_t kBannedWordMax = 254;

struct ConvertEntry {
    std::string from;
    std::string to;
};

struct WordFilterState {
    int32_t textKind = -1;
    std::vector<std::string> bannedWords;
    std::vector<ConvertEntry> convert;
    std::vector<std::string> phoneNumbers;
};

WordFilterState& State() {
    static WordFilterState state;
    return state;
}

// Two for a two-byte character, one otherwise; never past the terminator.
uint32_t FilterCharLength(const char* text) {
    const uint32_t length = Text_CharLength(CodePage_Japanese, text);
    return length == 0 ? 1 : length;
}

// The bytes of text the filter looks at: at most kWordFilterTextMax, cut at
// a character boundary.
uint32_t FilteredLength(const char* text) {
    uint32_t length = 0;
    while (text[length]) {
        const uint32_t next = length + FilterCharLength(text + length);
        if (next > kWordFilterTextMax) break;
        length = next;
    }
    return length;
}

// The first matching entry wins; only the first two bytes of from count, and a shorter from never
// matches.
const std::string* ConvertedText(uint8_t first, uint8_t second) {
    for (const ConvertEntry& entry : State().convert) {
        if (entry.from.size() >= 2 && uint8_t(entry.from[0]) == first && uint8_t(entry.from[1]) == second)
            return &entry.to;
    }
    return nullptr;
}

// One normalising pass over length bytes of text into out (terminated);
// sources[o] is the position in text of the character output byte o came
// from. Output that would pass kWordFilterTextMax is cut before the character.
uint32_t NormalizePass(const char* text, uint32_t length, char* out, int32_t* sources) {
    uint32_t put = 0;
    for (uint32_t at = 0; at < length;) {
        const uint32_t charLength = std::min(FilterCharLength(text + at), length - at);
        char pair[2];
        const char* bytes = pair;
        uint32_t count = 1;
        if (charLength == 2) {
            uint32_t code = uint32_t(uint8_t(text[at])) << 8 | uint8_t(text[at + 1]);
            // 0x829F becomes 0x8340 and 0x82DD becomes 0x837E. From 0x82DE on, one more is added,
            // giving 0x8380, because 0x7F is never a second byte in Shift-JIS. Small letters
            // 0x8281 to 0x829A become 0x8260 to 0x8279.
            if (code >= 0x829F && code <= 0x82F1) {
                code += code > 0x82DD ? 0xA2 : 0xA1;  // hiragana to katakana
            } else if (code >= 0x8281 && code <= 0x829A) {
                code -= 0x21;  // full-width small letters to capitals
            }
            pair[0] = char(code >> 8);
            pair[1] = char(code & 0xFF);
            count = 2;
            // The lookup sees the folded pair, so a from in hiragana or full-width small letters
            // cannot match. The replacement may be longer or shorter than two bytes.
            if (const std::string* to = ConvertedText(uint8_t(pair[0]), uint8_t(pair[1]))) {
                bytes = to->data();
                count = uint32_t(to->size());
            }
        } else {
            const char c = text[at];
            pair[0] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        }
        if (put + count > kWordFilterTextMax) break;
        for (uint32_t i = 0; i < count; ++i) {
            out[put] = bytes[i];
            sources[put] = int32_t(at);
            ++put;
        }
        at += charLength;
    }
    out[put] = '\0';
    return put;
}

// Puts long words first, so that a shorter word inside a longer one does not star part of it and
// hide the rest.
bool ByLengthLongestFirst(const std::string& a, const std::string& b) { return a.size() > b.size(); }

}  // namespace

void WordFilter_SetTextKind(int32_t kind) { State().textKind = kind; }
int32_t WordFilter_GetTextKind() { return State().textKind; }

void WordFilter_Reset() { State() = WordFilterState{}; }

bool WordFilter_LoadBannedWords() {
    WordFilterState& state = State();
    FileText file;
    if (state.textKind == -1 || !file.Load(kBannedWordPath)) return false;
    // The old list is cleared only once the file has been read, so a failed load keeps it.
    state.bannedWords.clear();
    state.bannedWords.reserve(1024);
    const char* line = file.Data();
    // Each round takes the bytes up to CR or the terminator, then passes the CR and one LF after
    // it. Empty lines and words over 254 bytes are dropped.
    for (;;) {
        const char* end = line;
        while (*end && *end != '\r') ++end;
        const size_t length = size_t(end - line);
        if (length >= 1 && length <= kBannedWordMax) state.bannedWords.emplace_back(line, length);
        if (!*end) break;
        line = end + 1;
        if (*line == '\n') ++line;
    }
    std::stable_sort(state.bannedWords.begin(), state.bannedWords.end(), ByLengthLongestFirst);
    return true;
}

bool WordFilter_LoadConvertTable() {
    WordFilterState& state = State();
    FileText file;
    if (state.textKind == -1 || !file.Load(kConvertTablePath)) return false;
    state.convert.clear();
    const CsvCellTable table(file.Data(), file.Size());
    for (uint32_t row = 0; row < table.RowCount(); ++row) {
        const char* from = table.GetCell(0, row);
        const char* to = table.GetCell(1, row);
        if (!from || !to) break;
        state.convert.push_back({from, to});
    }
    return true;
}

bool WordFilter_LoadPhoneNumbers() {
    WordFilterState& state = State();
    FileText file;
    if (state.textKind == -1 || !file.Load(kPhoneNumberPath)) return false;
    const CsvCellTable table(file.Data(), file.Size());
    std::vector<const char*> numbers;
    table.CollectFirstCells(numbers);
    state.phoneNumbers.assign(numbers.begin(), numbers.end());
    return true;
}

// Brings the words into the form the searched text gets: a listed "ab" would not be found in a
// text that now reads "AB". Conversion can change lengths, hence the second sort.
void WordFilter_NormalizeBannedWords() {
    std::vector<std::string>& words = State().bannedWords;
    char normalised[kWordFilterBufferSize];
    for (std::string& word : words) {
        WordFilter_Normalize(normalised, word.c_str(), nullptr);
        word = normalised;
    }
    std::stable_sort(words.begin(), words.end(), ByLengthLongestFirst);
}

int WordFilter_BannedWordCount() { return int(State().bannedWords.size()); }

// The second pass folds and looks up what the convert table put in during the first. In positions,
// which needs kWordFilterBufferSize entries, a byte from a two-byte character gets its source
// offset, one from a single byte gets the offset plus the filtered length, and the rest get -1.
// For "a" and a two-byte character, length 3, the "A" gets 0 + 3 = 3 and the pair's bytes get 1.
void WordFilter_Normalize(char* out, const char* text, int32_t* positions) {
    if (!text) text = "";
    const uint32_t length = FilteredLength(text);
    char first[kWordFilterBufferSize];
    int32_t firstSources[kWordFilterBufferSize];
    int32_t secondSources[kWordFilterBufferSize];
    const uint32_t firstLength = NormalizePass(text, length, first, firstSources);
    const uint32_t outLength = NormalizePass(first, firstLength, out, secondSources);
    if (!positions) return;
    // Positions lead through both passes back to the source text, so they
    // stay right even where the second pass changes the length.
    for (uint32_t i = 0; i < kWordFilterBufferSize; ++i) {
        if (i >= outLength) {
            positions[i] = -1;
            continue;
        }
        const int32_t source = firstSources[secondSources[i]];
        const bool twoBytes = source + 1 < int32_t(length) && FilterCharLength(text + source) == 2;
        positions[i] = twoBytes ? source : source + int32_t(length);
    }
}

// Steps by whole characters, so a match cannot begin on the second byte of a pair. An empty word
// is found only in empty text.
const char* WordFilter_Search(const char* text, const char* word) {
    if (!text || !word) return nullptr;
    const size_t wordLength = std::strlen(word);
    if (wordLength == 0) return *text ? nullptr : text;
    for (const char* at = text; *at; at += FilterCharLength(at)) {
        if (std::strncmp(at, word, wordLength) == 0) return at;
    }
    return nullptr;
}

// Reports the first word in list order, not the earliest in the text. The pointer leads into the
// state's list and holds only until that changes.
const char* WordFilter_FindBannedWord(const char* normalised, bool allowEmpty) {
    if (!normalised || (!*normalised && !allowEmpty)) return nullptr;
    for (const std::string& word : State().bannedWords) {
        if (WordFilter_Search(normalised, word.c_str())) return word.c_str();
    }
    return nullptr;
}

bool WordFilter_IsClean(const char* text, bool allowEmpty) {
    char normalised[kWordFilterBufferSize];
    WordFilter_Normalize(normalised, text, nullptr);
    return WordFilter_FindBannedWord(normalised, allowEmpty) == nullptr;
}

bool WordFilter_MaskText(bool allowEmpty, char* text, uint8_t* passes) {
    // Here passes stays unwritten; it is filled only when a word was found.
    if (!text || !*text || WordFilter_IsClean(text, allowEmpty)) return true;
    char normalised[kWordFilterBufferSize];
    int32_t positions[kWordFilterBufferSize];
    uint8_t marks[kWordFilterBufferSize] = {};
    WordFilter_Normalize(normalised, text, positions);
    // Each pass stars one occurrence and marks it with the pass number, which keeps neighbouring
    // hits apart. The limit ends the loop when a listed word matches the stars themselves, and the
    // number still fits a byte.
    for (int pass = 1; pass <= kMaxMaskPasses; ++pass) {
        const char* word = WordFilter_FindBannedWord(normalised, allowEmpty);
        const char* at = word ? WordFilter_Search(normalised, word) : nullptr;
        if (!at) break;
        const size_t start = size_t(at - normalised);
        const size_t wordLength = std::strlen(word);
        std::memset(normalised + start, '*', wordLength);
        std::memset(marks + start, pass, wordLength);
    }
    const int32_t length = int32_t(FilteredLength(text));
    if (passes) std::memset(passes, 0, kWordFilterBufferSize);
    for (uint32_t i = 0; normalised[i]; ++i) {
        if (normalised[i] != '*' || positions[i] < 0) continue;
        // Undoes the coding of WordFilter_Normalize, using the same filtered length. With length
        // 3, position 1 means the pair at 1 and 2, and position 3 the single byte at 0. A pair is
        // starred whole even if only part of its converted text was hit.
        const int32_t position = positions[i];
        const int32_t start = position < length ? position : position - length;
        const int32_t count = position < length ? 2 : 1;
        for (int32_t at = start; at < start + count && at < length; ++at) {
            text[at] = '*';
            if (passes) passes[at] = marks[i];
        }
    }
    return false;
}

bool WordFilter_MaskPieces(char* out, bool allowEmpty, const char* const* pieces, int count) {
    char joined[kWordFilterBufferSize];
    int pieceOf[kWordFilterBufferSize];
    uint32_t length = 0;
    for (int piece = 0; piece < count; ++piece) {
        const char* text = (pieces && pieces[piece]) ? pieces[piece] : "";
        for (const char* at = text; *at;) {
            const uint32_t charLength = FilterCharLength(at);
            if (length + charLength > kWordFilterTextMax) break;
            for (uint32_t i = 0; i < charLength; ++i) {
                joined[length] = at[i];
                pieceOf[length] = piece;
                ++length;
            }
            at += charLength;
        }
    }
    joined[length] = '\0';
    std::memcpy(out, joined, length + 1);
    if (length == 0) return true;
    uint8_t passes[kWordFilterBufferSize];
    if (WordFilter_MaskText(allowEmpty, out, passes)) return true;
    // A word wholly inside one piece was typed as it stands; only words that
    // the joining builds across pieces stay masked.
    for (uint32_t start = 0; start < length;) {
        // A run of one nonzero pass number is one masked word. Pieces "ab" and "cd" with the word
        // "BC" give 0 1 1 0; the run covers both pieces, so "a**d" stays. The word "AB" lies in
        // the first piece alone, so "ab" is copied back.
        uint32_t end = start + 1;
        while (end < length && passes[end] == passes[start]) ++end;
        const bool onePiece = std::all_of(pieceOf + start, pieceOf + end, [&](int p) { return p == pieceOf[start]; });
        if (passes[start] != 0 && onePiece) std::memcpy(out + start, joined + start, end - start);
        start = end;
    }
    return false;
}

// Counts hits without overlap: after a hit the scan moves on by that number's length, otherwise by
// one byte. Eight hits still pass, the ninth fails, and null or empty text passes.
bool WordFilter_CheckPhoneNumber(const char* text, uint32_t length) {
    if (!text || length == 0) return true;
    length = uint32_t(strnlen(text, length));
    int occurrences = 0;
    for (uint32_t at = 0; at < length;) {
        uint32_t step = 1;
        for (const std::string& number : State().phoneNumbers) {
            if (number.empty() || number.size() > length - at) continue;
            if (std::memcmp(text + at, number.data(), number.size()) == 0) {
                ++occurrences;
                step = uint32_t(number.size());
                break;
            }
        }
        if (occurrences > 8) return false;
        at += step;
    }
    return true;
}
