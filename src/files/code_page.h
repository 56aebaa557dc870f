// Code pages of the game's 8-bit text.
//
// Every text is in the code page of a language, and the kinds are numbered as
// the languages: 0 Japanese and 1 English (Shift-JIS), 2 Traditional Chinese
// (Big5), 3 Simplified Chinese (GBK), 4 Korean (UHC), 5 French (ISO 8859-15),
// 6 Italian, 7 German and 8 Spanish (ISO 8859-1). Any other kind is plain
// single-byte text.
//
// Scanners must step over a two-byte character as one unit, or its second
// byte may be taken for a quote, a comma or a line end. Two lead-byte tests
// exist: StrUtil_IsLeadByte with StrUtil_IsTrailByte for the field scanners,
// and Text_IsLeadByte for the font and tag scanners, which take the next byte
// as the second half without a trail test. The Latin kinds 5-8 still answer
// the Shift-JIS lead test, but have no trail bytes, so they never form pairs.
//
// The scanning tests are our own byte tables; conversions to and from UTF-8
// (fonts, message boxes, the system's window texts) go through iconv.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum CodePageKind : int32_t {
    CodePage_Japanese = 0,
    CodePage_English = 1,
    CodePage_TraditionalChinese = 2,
    CodePage_SimplifiedChinese = 3,
    CodePage_Korean = 4,
    CodePage_French = 5,
    CodePage_Italian = 6,
    CodePage_German = 7,
    CodePage_Spanish = 8,
};
constexpr int32_t kCodePageKindCount = 9;

bool StrUtil_IsLeadByte(int32_t kind, uint8_t byte);
bool StrUtil_IsTrailByte(int32_t kind, uint8_t byte);
bool Text_IsLeadByte(int32_t kind, uint8_t byte);

// True when a two-byte character starts at position of a text of size bytes:
// both bytes inside the text, a lead byte and then a trail byte. A trail byte
// is never 0, so a lead byte right before a terminator stands alone.
bool StrUtil_IsPairAt(int32_t kind, const char* text, uint32_t position, uint32_t size);

// The kind's two-byte space (0x81 0x40, 0xA1 0x40 or 0xA1 0xA1) at position.
bool StrUtil_IsDoubleByteSpace(int32_t kind, const char* text, uint32_t position, uint32_t size);

enum StrUtilByteClass : int { StrUtil_SingleByte = 0, StrUtil_FirstOfPair = 1, StrUtil_SecondOfPair = 2 };
// The class of the byte at position, found by walking pairs from the start.
int StrUtil_ByteClass(int32_t kind, const char* text, uint32_t position, uint32_t size);

// Number of bytes of the character at text for the font and tag scanners:
// 2 for a Text_IsLeadByte lead byte followed by a non-zero byte, 0 at the
// terminator, else 1.
uint32_t Text_CharLength(int32_t kind, const char* text);

// iconv's name of the kind's code page, or null for a kind without one.
const char* CodePage_IconvName(int32_t kind);
// Whole-text conversions; false (out emptied) for a kind without a code page
// or a byte sequence the code page does not hold.
bool CodePage_ToUtf8(int32_t kind, std::string_view text, std::string& out);
bool CodePage_FromUtf8(int32_t kind, std::string_view utf8, std::string& out);
