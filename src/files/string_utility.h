// String and CSV field utilities: the scanning steps that CSV text tables,
// message tables, replace-word lists and talk scripts are read with.
//
// Every step works on (code-page kind, text, position, size), moves over a
// two-byte character of the kind as one unit and never passes size. NUL and
// the end-of-file byte 0x1A end a scan wherever the steps speak of an end
// character. Outputs go to caller buffers with a capacity: a field or token
// longer than the buffer is cut (never inside a two-byte character) while the
// scan still moves past all of it, and the buffer is always terminated.
//
// lib::CStringGetUtility is a cursor over a text it does not own that runs the
// same steps on its own fields.
#pragma once
#include <cstdint>
#include <string>

// Results of reading or skipping a CSV field.
enum StrUtilFieldResult : int {
    StrUtil_FieldRead = 0,
    StrUtil_LineEnd = 1,
    StrUtil_DataEnd = 2,
};

// Reads the field at position into out. Unquoted fields run to ',' (0, the
// position after it), CR or LF (0, the position at the line end), an end
// character or size (2). In a quoted field two quotes give one; the closing
// quote must be followed by ',' or a line end, or the rest of the data is
// abandoned (2, position at size); the data's last byte is never copied inside
// quotes. At CR or LF: 1 with the position unchanged; at size: 2.
int StrUtil_ReadCsvField(int32_t kind, const char* text, uint32_t& position, uint32_t size, char* out,
                         uint32_t outCapacity);
// As reading, without copying, and every line end that ends the field or
// stands at the position is passed (CR LF as one) with the result 1.
int StrUtil_SkipCsvField(int32_t kind, const char* text, uint32_t& position, uint32_t size);
// 1 with the position after the next line end (CR, LF or CR LF); 0 at an end
// character (position at it) or at size.
int StrUtil_SkipLine(int32_t kind, const char* text, uint32_t& position, uint32_t size);
// "//" to after the line end, or "/*" to after the next "*/": 1 skipped, 0 not
// at such a comment, -1 the end came first (position at the end).
int StrUtil_SkipLineComment(int32_t kind, const char* text, uint32_t& position, uint32_t size);
int StrUtil_SkipBlockComment(int32_t kind, const char* text, uint32_t& position, uint32_t size);
// -1 at or past size, 2 for CR LF, 1 for LF or a lone CR, 0 otherwise.
int StrUtil_LineEndLength(const char* text, uint32_t position, uint32_t size);
// Reads a token into out and returns the position where the scan stopped.
// Tab, CR and LF end a non-empty token and are skipped before one; a space
// is skipped before the token too, and inside it ends the token unless spaces
// are allowed; comments are skipped (after a non-empty token they end it);
// other control bytes are dropped.
uint32_t StrUtil_CopyText(int32_t kind, const char* text, uint32_t position, uint32_t size, char* out,
                          uint32_t outCapacity, bool spacesAllowed);

std::string Str_FromInt(int value);

// Replaces every occurrence of pattern in the zero-terminated text in place,
// left to right without overlap, and returns how many it replaced; the bytes
// freed at the end become zero. The text never grows: an empty pattern or a
// replacement longer than the pattern is refused with -1 and the text stays
// as it was.
int Str_ReplaceAll(char* text, const char* pattern, const char* replacement);

namespace lib {

class CStringGetUtility {
public:
    // Width of the text GetDigits writes: ten zero-padded digits.
    static constexpr uint32_t kDigitsWidth = 10;

    void Reset();
    void Set(int32_t kind, const char* text, uint32_t size, uint32_t position);
    // The string must outlive the cursor's use of it.
    void SetString(int32_t kind, const std::string& text, uint32_t position);

    int ReadCsvField(char* out, uint32_t outCapacity);
    int SkipCsvField();
    int SkipLine();
    // Skips blanks, two-byte spaces, line ends and comments: 1 when standing
    // on the next meaningful byte, 0 at the end or in an unclosed comment.
    int SkipBlanksAndComments();
    // Token without spaces and with spaces (see StrUtil_CopyText).
    void GetToken(char* out, uint32_t outCapacity);
    void GetTokenWithSpaces(char* out, uint32_t outCapacity);
    // Reads up to ten digits: the value (clamped to the int range) and the
    // value printed as ten zero-padded digits (cut to textCapacity). 0 when
    // the byte at the position is no digit; the cursor then moves past that
    // character, but never past an end character.
    int GetDigits(char* textOut, uint32_t textCapacity, int32_t* valueOut);

    int32_t Kind() const { return m_kind; }
    const char* Text() const { return m_text; }
    uint32_t Size() const { return m_size; }
    uint32_t Position() const { return m_position; }
    void SetPosition(uint32_t position) { m_position = position; }

private:
    int32_t m_kind = -1;
    const char* m_text = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
};

}  // namespace lib
