/*
 * Reads tag arguments by moving the caller's cursor one whole character at a time. The readers
 * copy into a bounded buffer, then FinishScan moves to the next argument if asked. The skip and
 * take functions move the cursor without copying. All state is in the caller's TextScan, whose
 * position must point to text, and the loops test for the terminator before each step.
 */
#include "gfx/text_scanner.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/bounded_text.h"
#include "files/code_page.h"

namespace {

bool IsSeparator(char c) { return c == ',' || c == '>'; }
bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

// The loops depend on this being at least 1 before the terminator; a 0 would keep them in place.
uint32_t CharLength(const TextScan& scan) { return Text_CharLength(scan.kind, scan.position); }

void Step(TextScan& scan) { scan.position += CharLength(scan); }

// Copies the characters up to a separator, the terminator or stop (when not
// 0), dropping blanks.
void CollectArgument(TextScan& scan, BoundedText& out, char stop) {
    while (*scan.position && !IsSeparator(*scan.position) && (stop == 0 || *scan.position != stop)) {
        const uint32_t length = CharLength(scan);
        // Blanks are dropped anywhere, not just at the ends, so "1 2," collects "12". The cursor
        // moves on by the full character either way.
        if (!IsBlankChar(*scan.position)) out.Put(scan.position, length);
        scan.position += length;
    }
}

// Folds NextArgument's 0 (a '>') and -1 (end of text) into 0, so the caller cannot tell them
// apart. Without advance the answer is 1 even if nothing was read.
int FinishScan(TextScan& scan, bool advance) { return advance ? (TextScan_NextArgument(scan) == 1 ? 1 : 0) : 1; }

}  // namespace

int TextScan_AtSeparator(const TextScan& scan) { return IsSeparator(*scan.position) ? 1 : 0; }
int TextScan_AtBlank(const TextScan& scan) { return IsBlankChar(*scan.position) ? 1 : 0; }
int TextScan_AtDash(const TextScan& scan) { return *scan.position == '-' ? 1 : 0; }

int TextScan_ReadInt(TextScan& scan, int32_t* out, bool advance) {
    char digits[kTextScanIntMax + 1];
    BoundedText collected(digits, sizeof(digits));
    CollectArgument(scan, collected, 0);
    // atoi's reading, with numbers past the int range held at its limits.
    const long value = std::strtol(digits, nullptr, 10);
    // A null out still consumes the argument. The comparisons matter where long is wider than int;
    // elsewhere strtol already stops at the limits.
    if (out) *out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int32_t(value);
    return FinishScan(scan, advance);
}

// From "a,b>c",2> with advance, out gets a,b>c and the cursor ends on the 2, answering 1:
// separators inside the quotes are plain text. With no quote before the separator, nothing is
// copied.
int TextScan_ReadQuoted(TextScan& scan, char* out, uint32_t outCapacity, bool advance, uint32_t* outLength) {
    BoundedText text(out, outCapacity);
    while (*scan.position && *scan.position != '"' && !IsSeparator(*scan.position)) Step(scan);
    if (*scan.position == '"') {
        ++scan.position;
        while (*scan.position && *scan.position != '"') {
            const uint32_t length = CharLength(scan);
            text.Put(scan.position, length);
            scan.position += length;
        }
        if (*scan.position == '"') ++scan.position;
    }
    if (outLength) *outLength = text.Length();
    return FinishScan(scan, advance);
}

// "10-20," gives "10" and leaves the cursor on the '-'. The caller must step past it, or the next
// call stops at once with an empty result.
int TextScan_ReadUntilDash(TextScan& scan, char* out, uint32_t outCapacity) {
    BoundedText text(out, outCapacity);
    CollectArgument(scan, text, '-');
    return 1;
}

// Quotes have no meaning here, so a comma inside a quoted string counts; read such an argument
// with TextScan_ReadQuoted first. The '>' stays unread, so repeated calls keep answering 0 and
// TextScan_SkipPastClose can still take it.
int TextScan_NextArgument(TextScan& scan) {
    for (; *scan.position; Step(scan)) {
        if (*scan.position == ',') {
            ++scan.position;
            return 1;
        }
        if (*scan.position == '>') return 0;
    }
    return -1;
}

int TextScan_SkipPast(TextScan& scan, char c) {
    for (; *scan.position; Step(scan)) {
        if (*scan.position == c) {
            ++scan.position;
            return 1;
        }
    }
    return 0;
}

int TextScan_SkipPastClose(TextScan& scan) { return TextScan_SkipPast(scan, '>'); }

// A match is tried just where a character starts, so it cannot begin on a second byte. An empty
// text matches at once without moving, unless the cursor is at the end.
int TextScan_SkipPastText(TextScan& scan, const char* text) {
    const size_t length = std::strlen(text);
    for (; *scan.position; Step(scan)) {
        if (std::strncmp(scan.position, text, length) == 0) {
            scan.position += length;
            return 1;
        }
    }
    return 0;
}

int TextScan_TakeOpen(TextScan& scan) {
    if (*scan.position != '<') return 0;
    ++scan.position;
    return 1;
}

// On 0 the cursor has not moved, so literals can be tried in turn. A prefix is enough to match:
// "col" also takes the start of "colour", so test longer literals first.
int TextScan_TakeText(TextScan& scan, const char* literal) {
    if (!*literal) return *scan.position ? 0 : 1;
    const size_t length = std::strlen(literal);
    if (std::strncmp(scan.position, literal, length) != 0) return 0;
    scan.position += length;
    return 1;
}

// No character is tested on the way, so the length in bytes is enough. Afterwards
// TextScan_NextArgument answers -1.
void TextScan_ToEnd(TextScan& scan) { scan.position += std::strlen(scan.position); }
