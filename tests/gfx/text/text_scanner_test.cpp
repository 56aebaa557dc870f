/*
 * Tests the scanner that reads tag arguments by moving a position through a zero-terminated text.
 * The tests build a TextScan from a kind and a text, then check both the answer and where the
 * position was left, since the next call goes on from there. The kind decides how bytes pair up:
 * under 0 a lead byte such as 0x81 takes the following byte with it, under 9 it stands alone. The
 * last test runs the calls over random bytes to hold the rule that the position never passes the
 * terminator.
 */
#include "gfx/text_scanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The scan points into the caller's text and does not copy it, so the text has to outlive the
// scan.
TextScan ScanOf(const char* text, int32_t kind = 0) { return TextScan{kind, text}; }

TEST(TextScannerTest, ReadsIntegerAndQuotedArguments) {
    const char* tag = "1,\"x\">rest";
    TextScan scan = ScanOf(tag);
    int32_t value = -1;
    // The true asks for the separator to be passed as well, which puts the position on the opening
    // quote for the next read.
    EXPECT_EQ(TextScan_ReadInt(scan, &value, true), 1);
    EXPECT_EQ(value, 1);
    char text[16];
    uint32_t length = 99;
    // The answer is 0 because the close follows the string and not a comma. The close itself is
    // left for SkipPastClose.
    EXPECT_EQ(TextScan_ReadQuoted(scan, text, sizeof(text), true, &length), 0);
    EXPECT_STREQ(text, "x");
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(*scan.position, '>');
    EXPECT_EQ(TextScan_SkipPastClose(scan), 1);
    EXPECT_STREQ(scan.position, "rest");

    struct Case {
        const char* text;
        int32_t value;
        const char* after;
    };
    // Blanks between digits are dropped, so " 1 2 " reads as 12. A number ends at the first other
    // character, too large a value stops at the int32_t maximum, and no digits at all give 0. With
    // false the separator stays in place.
    for (const Case& c : {Case{" 1 2 >", 12, ">"}, Case{">", 0, ">"}, Case{"-34x,5", -34, ",5"},
                          Case{"99999999999>", 2147483647, ">"}, Case{"abc", 0, ""}}) {
        TextScan s = ScanOf(c.text);
        EXPECT_EQ(TextScan_ReadInt(s, &value, false), 1);
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_STREQ(s.position, c.after) << c.text;
    }
    // A longer argument is cut at 255 characters and still passed whole.
    const std::string digits = std::string(255, '0') + "7" + "," + "3";
    TextScan s = ScanOf(digits.c_str());
    EXPECT_EQ(TextScan_ReadInt(s, &value, true), 1);
    // The 7 is the 256th character. A value of 0 shows that it was cut off, while the position
    // still went past the comma.
    EXPECT_EQ(value, 0);
    EXPECT_STREQ(s.position, "3");
}

TEST(TextScannerTest, TwoByteCharactersNeverCloseOrOpenAString) {
    char text[16];
    uint32_t length = 0;
    // 0x81 0x22: the second byte equals the double quote.
    TextScan inside = ScanOf("\"a\x81\"b\",2>");
    EXPECT_EQ(TextScan_ReadQuoted(inside, text, sizeof(text), true, &length), 1);
    EXPECT_STREQ(text, "a\x81\"b");
    // The length counts bytes, not characters: a, the two bytes of the pair, and b.
    EXPECT_EQ(length, 4u);
    TextScan before = ScanOf("\x81\"\"ok\">");
    // The pair swallows the first quote, so the second one opens the string.
    TextScan_ReadQuoted(before, text, sizeof(text), false, nullptr);
    EXPECT_STREQ(text, "ok");
    // Without a code page the same byte opens the string.
    TextScan latin = ScanOf("\x81\"\"ok\">", 9);
    // Here the first quote opens the string and the second closes it straight away.
    TextScan_ReadQuoted(latin, text, sizeof(text), false, nullptr);
    EXPECT_STREQ(text, "");

    // No opening quote before the separator: an empty string.
    TextScan none = ScanOf("abc,\"x\"");
    EXPECT_EQ(TextScan_ReadQuoted(none, text, sizeof(text), true, &length), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(none.position, "\"x\"");

    // A string longer than the buffer is cut before a pair that does not fit.
    TextScan cut = ScanOf("\"ab\x82\xA0\x63\">");
    // The size of 4 includes the terminator, which leaves one byte after "ab" and the pair needs
    // two. Nothing behind the dropped pair is taken either, though the single c would fit, and the
    // position still moves past the closing quote.
    EXPECT_EQ(TextScan_ReadQuoted(cut, text, 4, true, &length), 0);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(length, 2u);
    EXPECT_STREQ(cut.position, ">");
}

// Every walk stops at the terminator, even right after a lead byte.
TEST(TextScannerTest, WalksStopAtTheTerminator) {
    // The text ends in a lead byte with no partner. A walk that always took two bytes for it would
    // step over the terminator.
    const char* lone = "ab\x81";
    const char* end = lone + std::strlen(lone);
    char text[16];
    TextScan scan = ScanOf(lone);
    EXPECT_EQ(TextScan_SkipPast(scan, '>'), 0);
    EXPECT_EQ(scan.position, end);
    scan = ScanOf(lone);
    EXPECT_EQ(TextScan_NextArgument(scan), -1);
    EXPECT_EQ(scan.position, end);
    scan = ScanOf("\"ab\x81");
    // An unclosed string still hands over what it read, lone lead byte included.
    EXPECT_EQ(TextScan_ReadQuoted(scan, text, sizeof(text), true, nullptr), 0);
    EXPECT_STREQ(text, "ab\x81");
    EXPECT_EQ(*scan.position, '\0');
    scan = ScanOf(lone);
    EXPECT_EQ(TextScan_SkipPastText(scan, "zz"), 0);
    EXPECT_EQ(scan.position, end);
    scan = ScanOf("a\x81");
    EXPECT_EQ(TextScan_ReadUntilDash(scan, text, sizeof(text)), 1);
    EXPECT_STREQ(text, "a\x81");
    EXPECT_EQ(*scan.position, '\0');
}

TEST(TextScannerTest, ArgumentsSkipsAndLiterals) {
    TextScan scan = ScanOf("5>");
    // The close ends the arguments: the answer is 0 and the position stays on it. Reaching the
    // terminator instead gives -1.
    EXPECT_EQ(TextScan_NextArgument(scan), 0);
    EXPECT_EQ(*scan.position, '>');
    EXPECT_EQ(TextScan_AtSeparator(scan), 1);
    scan = ScanOf("5");
    EXPECT_EQ(TextScan_NextArgument(scan), -1);

    char text[16];
    scan = ScanOf("a b-c>");
    // Blanks are dropped on the way and the dash is not consumed. A comma stops the read as well,
    // as the next case shows.
    EXPECT_EQ(TextScan_ReadUntilDash(scan, text, sizeof(text)), 1);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(TextScan_AtDash(scan), 1);
    scan = ScanOf(",x");
    TextScan_ReadUntilDash(scan, text, sizeof(text));
    EXPECT_STREQ(text, "");
    EXPECT_STREQ(scan.position, ",x");

    scan = ScanOf(">>x");
    EXPECT_EQ(TextScan_SkipPast(scan, '>'), 1);
    EXPECT_STREQ(scan.position, ">x");
    scan = ScanOf("<ruby>text</ruby>");
    EXPECT_EQ(TextScan_TakeOpen(scan), 1);
    EXPECT_EQ(TextScan_TakeOpen(scan), 0);
    // A failed match leaves the position alone, so the next line can try another word at the same
    // place.
    EXPECT_EQ(TextScan_TakeText(scan, "rubx"), 0);
    EXPECT_EQ(TextScan_TakeText(scan, "ruby"), 1);
    EXPECT_EQ(TextScan_SkipPastText(scan, "</ruby"), 1);
    EXPECT_STREQ(scan.position, ">");
    EXPECT_EQ(TextScan_TakeText(scan, ""), 0);
    TextScan_ToEnd(scan);
    EXPECT_EQ(TextScan_TakeText(scan, ""), 1);
    EXPECT_EQ(TextScan_AtBlank(ScanOf("\tx")), 1);
    EXPECT_EQ(TextScan_AtBlank(ScanOf("x")), 0);
}

// Random tag texts of every kind: the scanner always moves on and never
// leaves the text (AddressSanitizer shows a read past the terminator).
TEST(TextScannerTest, RandomTagTextsNeverPassTheTerminator) {
    const char bytesOfNote[] = "<>,\"- \t0123456789\x81\x82\xA1\xFE";
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    std::mt19937 random(4096);
    for (int round = 0; round < 300; ++round) {
        std::vector<char> text(random() % 600);
        // Three bytes in four are ones the scanner treats specially. Neither choice can give a
        // zero, so the terminator added below is the only one.
        for (char& byte : text)
            byte = (random() % 4) ? bytesOfNote[random() % (sizeof(bytesOfNote) - 1)] : char(1 + random() % 255);
        text.push_back('\0');
        const char* end = text.data() + text.size() - 1;
        // The kinds run from -1 to 9.
        TextScan scan{int32_t(random() % 11) - 1, text.data()};
        char out[8];
        int32_t value;
        for (int step = 0; *scan.position; ++step) {
            const char* before = scan.position;
            TextScan_TakeOpen(scan);
            TextScan_ReadInt(scan, &value, true);
            TextScan_ReadQuoted(scan, out, sizeof(out), true, nullptr);
            TextScan_ReadUntilDash(scan, out, sizeof(out));
            TextScan_SkipPast(scan, '-');
            if (step % 3 == 0) TextScan_SkipPastClose(scan);
            ASSERT_LE(scan.position, end);
            // If no call has moved, the next argument is tried and then a single byte is stepped
            // over. Each turn therefore advances, and the loop is sure to end.
            if (scan.position == before) TextScan_NextArgument(scan);
            if (scan.position == before) ++scan.position;
        }
        ASSERT_EQ(scan.position, end);
    }
}

}  // namespace
