// The text scanner: a cursor that reads the arguments of inline text tags,
// "<1,"x">": integers and quoted strings separated by ',' and ended by '>'.
// It works in place on the caller's zero-terminated text, never moves back
// and never passes the terminator. The code-page kind (that of the current
// font) decides which bytes open a two-byte character, so that a second byte
// is never taken for a quote, a comma or a bracket; a kind above 8 is
// single-byte text.
#pragma once
#include <cstdint>

struct TextScan {
    int32_t kind = -1;
    const char* position = nullptr;
};

// An integer argument collects at most this many characters; the rest of a
// longer argument is passed over.
constexpr uint32_t kTextScanIntMax = 255;

int TextScan_AtSeparator(const TextScan& scan);
// Space or tab.
int TextScan_AtBlank(const TextScan& scan);
int TextScan_AtDash(const TextScan& scan);

// Reads the characters up to the next ',' or '>' without blanks as a decimal
// integer (leading digits, 0 when none). With advance, then moves to the next
// argument and answers 1 when a ',' was passed, else 0; without it answers 1.
int TextScan_ReadInt(TextScan& scan, int32_t* out, bool advance);
// Moves to the opening double quote (not past a separator); from there copies
// the characters up to the closing quote into out (cut to outCapacity, never
// inside a two-byte character) and moves past it. A missing closing quote
// ends the string at the end of the text. outLength (may be null) gets the
// length copied. Answers as TextScan_ReadInt.
int TextScan_ReadQuoted(TextScan& scan, char* out, uint32_t outCapacity, bool advance, uint32_t* outLength);
// Copies the characters up to the next '-' or separator without blanks,
// leaving the '-' unread; at a separator out is empty. Answers 1.
int TextScan_ReadUntilDash(TextScan& scan, char* out, uint32_t outCapacity);
// Moves past the next ',' (1), or stops on the next '>' (0), or at the end of
// the text (-1).
int TextScan_NextArgument(TextScan& scan);
// Moves past the next occurrence of c, the current character included (1);
// to the end of the text when there is none (0).
int TextScan_SkipPast(TextScan& scan, char c);
int TextScan_SkipPastClose(TextScan& scan);
// Moves past the next occurrence of text (1), or to the end (0).
int TextScan_SkipPastText(TextScan& scan, const char* text);
// Moves past a '<' standing at the cursor (1), else 0.
int TextScan_TakeOpen(TextScan& scan);
// Moves past literal when the text continues with it (1), else 0. An empty
// literal matches only at the end of the text.
int TextScan_TakeText(TextScan& scan, const char* literal);
void TextScan_ToEnd(TextScan& scan);
