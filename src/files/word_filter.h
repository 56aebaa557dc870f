// The word filter: checks and masks texts that players enter (names, room
// and chat messages), including texts that arrive from other players.
//
// Its lists are loaded once by the global resources after the text tables:
// banned words (one a line, longest first), a character conversion table and
// a phone-number list. Texts are compared after normalising both sides:
// hiragana become katakana, ASCII and full-width letters upper case, and the
// conversion table maps two-byte characters to other texts. Text is read by
// the Shift-JIS rule (a byte 0x81-0x9F or 0xE0-0xFE starts a two-byte
// character), and a lead byte right before the terminator stands alone.
//
// The filter looks at the first 255 bytes of a text, cut at a character
// boundary, and every buffer it fills holds kWordFilterBufferSize bytes.
#pragma once
#include <cstdint>

constexpr uint32_t kWordFilterTextMax = 255;
constexpr uint32_t kWordFilterBufferSize = kWordFilterTextMax + 1;

constexpr const char* kBannedWordPath = "./System/str_jp/bannedword.txt";
constexpr const char* kConvertTablePath = "./System/str_jp/InputCharacterConvertTable.csv";
constexpr const char* kPhoneNumberPath = "./System/str_jp/bannedPhoneNumber.txt";

// The text kind is -1 until the text tables are loaded; the loaders do
// nothing while it is -1.
void WordFilter_SetTextKind(int32_t kind);
int32_t WordFilter_GetTextKind();
// Empties every list and sets the text kind back to -1.
void WordFilter_Reset();

// Each replaces its list from its file; false when the file is missing or
// the text kind is -1. Banned-word lines (split at CR) of 1 to 254 bytes are
// kept; conversion rows stop at the first row without both cells; phone
// numbers stop at the first row without a first cell.
bool WordFilter_LoadBannedWords();
bool WordFilter_LoadConvertTable();
bool WordFilter_LoadPhoneNumbers();
// Normalises every banned word in place (then longest first again).
void WordFilter_NormalizeBannedWords();
int WordFilter_BannedWordCount();

// Normalises text twice into out (kWordFilterBufferSize bytes). positions,
// when given (kWordFilterBufferSize entries), receives for every output byte
// the position in text of the character it came from, plus the text's length
// when that character is a single byte; -1 after the output's end.
void WordFilter_Normalize(char* out, const char* text, int32_t* positions);
// The first character start of text where word matches; an empty word only
// matches an empty text.
const char* WordFilter_Search(const char* text, const char* word);
// The first banned word (longest first) found in a normalised text; null for
// a null text and, unless allowEmpty, for an empty one.
const char* WordFilter_FindBannedWord(const char* normalised, bool allowEmpty);
bool WordFilter_IsClean(const char* text, bool allowEmpty);
// True when the text is clean and left as it was. Otherwise every occurrence
// of a banned word (one occurrence a pass, at most 101 passes) is masked with
// '*' in text, passes (kWordFilterBufferSize entries, or null) gets the pass
// number of every masked byte, and the answer is false.
bool WordFilter_MaskText(bool allowEmpty, char* text, uint8_t* passes);
// Joins the pieces into out (kWordFilterBufferSize bytes) and masks only the
// occurrences that span two or more pieces. True when the joined text is
// empty or clean.
bool WordFilter_MaskPieces(char* out, bool allowEmpty, const char* const* pieces, int count);
// False when entries of the phone list occur more than 8 times in the first
// length bytes of text (each match counted once, the scan going on after it).
bool WordFilter_CheckPhoneNumber(const char* text, uint32_t length);
