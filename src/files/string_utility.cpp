/*
 * Walks CSV fields, lines, comments and tokens in a text bounded by a size, moving a position
 * forward as it goes. The kind decides which bytes form a two-byte character, and such pairs are
 * stepped over whole so that a second byte is not taken for a comma or quote. CStringGetUtility
 * keeps kind, text and position between calls and hands them to the free functions, so each call
 * goes on where the last one stopped. Str_ReplaceAll stands apart and edits a terminated string in
 * place.
 */
#include "files/string_utility.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "files/bounded_text.h"
#include "files/code_page.h"

namespace {

// The byte 0x1A, the old DOS end-of-file mark, ends the data just as the terminator does.
bool IsEndChar(char c) { return c == '\0' || c == '\x1A'; }
bool IsLineEndChar(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint32_t CharLengthOfKind(int32_t kind, const char* text, uint32_t position, uint32_t size) {
    return StrUtil_IsPairAt(kind, text, position, size) ? 2 : 1;
}

void PassLineEnd(const char* text, uint32_t& position, uint32_t size) {
    const int length = StrUtil_LineEndLength(text, position, size);
    // The length is -1 at the end of the data, so it must be tested before the cast to unsigned.
    if (length > 0) position += uint32_t(length);
}

// Reading and skipping share one walk; a skip passes the field's line end.
int ScanCsvField(int32_t kind, const char* text, uint32_t& position, uint32_t size, BoundedText& out, bool skip) {
    if (position >= size) return StrUtil_DataEnd;
    const auto endLine = [&] {
        // A read stays on the line end, so the next read answers StrUtil_LineEnd and does not
        // move. With "a,b" CR LF, two reads give a and b, and a third reports the line end; a skip
        // or SkipLine is needed to reach the next row.
        if (!skip) return int(StrUtil_FieldRead);
        PassLineEnd(text, position, size);
        return int(StrUtil_LineEnd);
    };
    if (IsLineEndChar(text[position])) {
        if (skip) PassLineEnd(text, position, size);
        return StrUtil_LineEnd;
    }
    if (text[position] == '"') {
        ++position;
        for (;;) {
            // The data's last byte is never taken inside quotes.
            if (uint64_t(position) + 1 >= size) {
                // Keeping one byte in hand makes the look at position + 1 below valid. It also
                // means that a closing quote which is the last byte answers StrUtil_DataEnd, with
                // the field's text already put.
                position = size;
                return StrUtil_DataEnd;
            }
            const char c = text[position];
            // The position stays on the end mark, so a further call answers StrUtil_DataEnd again.
            if (IsEndChar(c)) return StrUtil_DataEnd;
            const uint32_t length = CharLengthOfKind(kind, text, position, size);
            if (length == 2) {
                if (uint64_t(position) + 2 >= size) {
                    position = size;
                    return StrUtil_DataEnd;
                }
            } else if (c == '"') {
                const char next = text[position + 1];
                if (next == '"') {
                    out.Put("\"", 1);
                    position += 2;
                    continue;
                }
                ++position;
                if (next == ',') {
                    ++position;
                    return StrUtil_FieldRead;
                }
                if (IsLineEndChar(next)) return endLine();
                // Only a comma or a line end may follow the closing quote. Anything else gives up
                // the rest of the data: with the position at size, later calls find nothing more.
                position = size;
                return StrUtil_DataEnd;
            }
            out.Put(text + position, length);
            position += length;
        }
    }
    for (;;) {
        if (position >= size) return StrUtil_DataEnd;
        const char c = text[position];
        if (c == ',') {
            ++position;
            return StrUtil_FieldRead;
        }
        if (IsLineEndChar(c)) return endLine();
        if (IsEndChar(c)) return StrUtil_DataEnd;
        const uint32_t length = CharLengthOfKind(kind, text, position, size);
        out.Put(text + position, length);
        position += length;
    }
}

bool At(const char* text, uint32_t position, uint32_t size, const char* two) {
    // Widened to 64 bits so that the sum cannot wrap at the largest position.
    return uint64_t(position) + 1 < size && text[position] == two[0] && text[position + 1] == two[1];
}

int SkipBlanksAndComments(int32_t kind, const char* text, uint32_t& position, uint32_t size) {
    for (;;) {
        if (position >= size) return 0;
        if (StrUtil_IsDoubleByteSpace(kind, text, position, size)) {
            position += 2;
            continue;
        }
        const int line = StrUtil_SkipLineComment(kind, text, position, size);
        // A negative answer means the data ended inside the comment, so nothing is left to find.
        if (line < 0) return 0;
        if (line > 0) continue;
        const int block = StrUtil_SkipBlockComment(kind, text, position, size);
        if (block < 0) return 0;
        if (block > 0) continue;
        const char c = text[position];
        if (c == '\t' || c == ' ') {
            ++position;
        } else if (IsLineEndChar(c)) {
            PassLineEnd(text, position, size);
        } else {
            // Answers 1 with the position on the first character that is neither blank nor
            // comment.
            return IsEndChar(c) ? 0 : 1;
        }
    }
}

}  // namespace

int StrUtil_ReadCsvField(int32_t kind, const char* text, uint32_t& position, uint32_t size, char* out,
                         uint32_t outCapacity) {
    BoundedText bounded(out, outCapacity);
    // The walk advances whatever the buffer holds, so a field longer than out is still passed
    // whole.
    return ScanCsvField(kind, text, position, size, bounded, false);
}

int StrUtil_SkipCsvField(int32_t kind, const char* text, uint32_t& position, uint32_t size) {
    BoundedText none(nullptr, 0);
    return ScanCsvField(kind, text, position, size, none, true);
}

int StrUtil_SkipLine(int32_t kind, const char* text, uint32_t& position, uint32_t size) {
    while (position < size) {
        const char c = text[position];
        if (IsEndChar(c)) return 0;
        if (IsLineEndChar(c)) {
            PassLineEnd(text, position, size);
            return 1;
        }
        position += CharLengthOfKind(kind, text, position, size);
    }
    return 0;
}

// Answers 1 once the comment and its line end are passed, 0 with the position unchanged when no
// comment starts here, and -1 when the data ends first.
int StrUtil_SkipLineComment(int32_t kind, const char* text, uint32_t& position, uint32_t size) {
    if (!At(text, position, size, "//")) return 0;
    position += 2;
    return StrUtil_SkipLine(kind, text, position, size) ? 1 : -1;
}

int StrUtil_SkipBlockComment(int32_t kind, const char* text, uint32_t& position, uint32_t size) {
    if (!At(text, position, size, "/*")) return 0;
    position += 2;
    while (position < size && !IsEndChar(text[position])) {
        if (At(text, position, size, "*/")) {
            position += 2;
            return 1;
        }
        position += CharLengthOfKind(kind, text, position, size);
    }
    return -1;
}

int StrUtil_LineEndLength(const char* text, uint32_t position, uint32_t size) {
    if (position >= size) return -1;
    if (text[position] == '\r') return (uint64_t(position) + 1 < size && text[position + 1] == '\n') ? 2 : 1;
    return text[position] == '\n' ? 1 : 0;
}

uint32_t StrUtil_CopyText(int32_t kind, const char* text, uint32_t position, uint32_t size, char* out,
                          uint32_t outCapacity, bool spacesAllowed) {
    BoundedText token(out, outCapacity);
    while (position < size) {
        const uint8_t c = uint8_t(text[position]);
        // Bytes from 0x40 up cannot be a blank, '/' or '*', so they need no comment test.
        if (c >= 0x40) {
            const uint32_t length = CharLengthOfKind(kind, text, position, size);
            token.Put(text + position, length);
            position += length;
        } else if (c >= 0x20) {
            const int line = StrUtil_SkipLineComment(kind, text, position, size);
            // The block test runs only when no line comment was found, because a found one has
            // already moved the position.
            const int block = line == 0 ? StrUtil_SkipBlockComment(kind, text, position, size) : 0;
            if (line < 0 || block < 0) return position;
            if (line > 0 || block > 0) {
                // A comment before the token is passed over; one after it ends the token, and the
                // returned position lies behind the comment.
                if (!token.Empty()) return position;
            } else if (c == ' ' && (token.Empty() || !spacesAllowed)) {
                // Leading spaces are dropped in both modes. From "ab cd" the token is "ab" without
                // spacesAllowed and "ab cd" with it; a tab or line end closes the token either
                // way.
                if (!token.Empty()) return position;
                ++position;
            } else {
                token.Put(text + position, 1);
                ++position;
            }
        } else if (c == '\t' || IsLineEndChar(char(c))) {
            if (!token.Empty()) return position;
            if (c == '\t') {
                ++position;
            } else {
                PassLineEnd(text, position, size);
            }
        } else if (IsEndChar(char(c))) {
            return position;
        } else {
            // Other control bytes are left out without ending the token.
            ++position;
        }
    }
    return position;
}

std::string Str_FromInt(int value) { return std::to_string(value); }

int Str_ReplaceAll(char* text, const char* pattern, const char* replacement) {
    if (!text || !pattern || !replacement) return -1;
    const size_t patternLength = std::strlen(pattern);
    const size_t replacementLength = std::strlen(replacement);
    // A longer replacement is refused because the text is edited in its own buffer, whose room
    // beyond the terminator is unknown.
    if (patternLength == 0 || replacementLength > patternLength) return -1;
    char* const end = text + std::strlen(text);
    // The write point never passes the read point, so the bytes still to be
    // searched are always the original ones.
    char* write = text;
    const char* read = text;
    int count = 0;
    while (const char* found = std::strstr(read, pattern)) {
        const size_t keep = size_t(found - read);
        // Source and target can overlap once the text has shrunk, hence memmove. Replacing "XX" by
        // "y" in "aXXbXX" gives "ayby" and a count of 2.
        std::memmove(write, read, keep);
        write += keep;
        std::memmove(write, replacement, replacementLength);
        write += replacementLength;
        read = found + patternLength;
        ++count;
    }
    if (count == 0) return 0;
    const size_t rest = size_t(end - read);
    std::memmove(write, read, rest);
    write += rest;
    // Zeroes the freed tail together with the old terminator: three bytes in that example.
    std::memset(write, 0, size_t(end - write) + 1);
    return count;
}

namespace lib {

void CStringGetUtility::Reset() { Set(-1, nullptr, 0, 0); }

void CStringGetUtility::Set(int32_t kind, const char* text, uint32_t size, uint32_t position) {
    m_kind = kind;
    m_text = text;
    // A null text gets size 0, so the bounds tests stop each walk before it reads the pointer.
    m_size = text ? size : 0;
    m_position = position;
}

void CStringGetUtility::SetString(int32_t kind, const std::string& text, uint32_t position) {
    // Only the pointer is kept, so the string must outlive its use here and stay unchanged
    // meanwhile.
    Set(kind, text.c_str(), uint32_t(text.size()), position);
}

int CStringGetUtility::ReadCsvField(char* out, uint32_t outCapacity) {
    return StrUtil_ReadCsvField(m_kind, m_text, m_position, m_size, out, outCapacity);
}

int CStringGetUtility::SkipCsvField() { return StrUtil_SkipCsvField(m_kind, m_text, m_position, m_size); }

int CStringGetUtility::SkipLine() { return StrUtil_SkipLine(m_kind, m_text, m_position, m_size); }

int CStringGetUtility::SkipBlanksAndComments() {
    return ::SkipBlanksAndComments(m_kind, m_text, m_position, m_size);
}

void CStringGetUtility::GetToken(char* out, uint32_t outCapacity) {
    m_position = StrUtil_CopyText(m_kind, m_text, m_position, m_size, out, outCapacity, false);
}

void CStringGetUtility::GetTokenWithSpaces(char* out, uint32_t outCapacity) {
    m_position = StrUtil_CopyText(m_kind, m_text, m_position, m_size, out, outCapacity, true);
}

int CStringGetUtility::GetDigits(char* textOut, uint32_t textCapacity, int32_t* valueOut) {
    if (m_position >= m_size) return 0;
    if (!IsDigit(m_text[m_position])) {
        // Passes one whole character that is not a digit, so repeated calls move on to the next
        // number; an end mark is not passed.
        if (!IsEndChar(m_text[m_position])) m_position += CharLengthOfKind(m_kind, m_text, m_position, m_size);
        return 0;
    }
    int64_t value = 0;
    // Digits beyond kDigitsWidth stay in the text for the next call.
    for (uint32_t count = 0; count < kDigitsWidth && m_position < m_size && IsDigit(m_text[m_position]); ++count) {
        value = value * 10 + (m_text[m_position] - '0');
        ++m_position;
    }
    // Ten digits can pass the int range; the C runtime's conversion saturates.
    const int32_t clamped = value > INT_MAX ? INT_MAX : int32_t(value);
    if (valueOut) *valueOut = clamped;
    // The text is made from the clamped value, not copied from the source, so it shows the limit
    // when the number was too large.
    if (textOut && textCapacity > 0) std::snprintf(textOut, textCapacity, "%0*d", int(kDigitsWidth), clamped);
    return 1;
}

}  // namespace lib
