/*
 * Drives the low-level text scanners with small byte strings and checks both what they return and
 * where they stop. The scanners work on a position inside a sized text, either passed in directly
 * or held by a cursor object, and each call continues from where the last one ended. The exact
 * positions matter because a caller resumes there: one byte off would split a two-byte character
 * or lose a field. In-place replacement is checked separately, on a buffer with a guard byte
 * behind it.
 */
#include "files/string_utility.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One read: the text stored, the result code and the position after the call. The codes expected
// below are 0 for a field with more to come, 1 for a line end and 2 for the end of the data.
struct Field {
    std::string text;
    int result;
    uint32_t position;
};

// Reads field after field until a call returns something other than a plain field, and keeps that
// last result too. The capacity is handed to the scanner as the output size, so a small one shows
// how long fields are cut.
std::vector<Field> ReadFields(int32_t kind, const std::string& data, uint32_t capacity = 64) {
    std::vector<Field> fields;
    uint32_t position = 0;
    std::vector<char> out(capacity);
    // The bound of 20 reads keeps a scanner that stops advancing from hanging the test.
    for (int guard = 0; guard < 20; ++guard) {
        const int result =
            StrUtil_ReadCsvField(kind, data.data(), position, uint32_t(data.size()), out.data(), capacity);
        fields.push_back({out.data(), result, position});
        if (result != StrUtil_FieldRead) break;
    }
    return fields;
}

void ExpectFields(const std::vector<Field>& got, const std::vector<Field>& want) {
    // The assertion leaves this helper when the sizes differ, so the loop below cannot index past
    // the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].text, want[i].text);
        EXPECT_EQ(got[i].result, want[i].result);
        EXPECT_EQ(got[i].position, want[i].position);
    }
}

TEST(CsvFieldTest, QuotedFieldsAndTheLineEnd) {
    const std::string line = "a,\"b,c\",\"d\"\"e\"\r\nnext";
    // The reader stops in front of the line break: the third field ends at 14, and the next read
    // reports the line end without moving. SkipLine must then step over the two bytes to 16.
    ExpectFields(ReadFields(0, line), {{"a", 0, 2}, {"b,c", 0, 8}, {"d\"e", 0, 14}, {"", 1, 14}});
    lib::CStringGetUtility cursor;
    cursor.SetString(0, line, 14);
    EXPECT_EQ(cursor.SkipLine(), 1);
    EXPECT_EQ(cursor.Position(), 16u);

    ExpectFields(ReadFields(0, "x,,y"), {{"x", 0, 2}, {"", 0, 3}, {"y", 2, 4}});
    // A closing quote followed by a letter abandons the rest of the data.
    ExpectFields(ReadFields(0, "\"ab\"c,d"), {{"ab", 2, 7}});
    // The data's last byte is never taken inside quotes.
    ExpectFields(ReadFields(0, "\"abc"), {{"ab", 2, 4}});
    // Here the last byte is the closing quote itself, so the result is the same "ab" as for the
    // unclosed text above.
    ExpectFields(ReadFields(0, "\"ab\""), {{"ab", 2, 4}});
    ExpectFields(ReadFields(0, ""), {{"", 2, 0}});
}

TEST(CsvFieldTest, WalksStopAtTheTerminatorAndPairsStayWhole) {
    // A lead byte right before the terminator stands alone and the scan
    // stops at the terminator inside the size.
    const std::string lone("a\x83\0zz", 5);
    ExpectFields(ReadFields(0, lone), {{"a\x83", 2, 2}});
    ExpectFields(ReadFields(0, std::string("\"a\x83\0zz\"", 7)), {{"a\x83", 2, 3}});
    uint32_t position = 0;
    // With the position on the terminator there is no further line, so SkipLine returns 0 and
    // stays at 2 although the size is 5.
    EXPECT_EQ(StrUtil_SkipLine(0, lone.data(), position, 5), 0);
    EXPECT_EQ(position, 2u);

    // A field longer than the buffer is cut before a pair that does not fit,
    // and the scan still passes the whole field.
    ExpectFields(ReadFields(0, "ab\x82\xA0\x63,z", 4), {{"ab", 0, 6}, {"z", 2, 7}});
    // Four bytes of room hold one pair and the terminator; a second pair would need five. The
    // position still moves to 7, behind the comma.
    ExpectFields(ReadFields(0, "\"\x82\xA0\x82\xA0\",z", 4), {{"\x82\xA0", 0, 7}, {"z", 2, 8}});
}

TEST(CsvFieldTest, SkippingPassesLineEnds) {
    const std::string data = "a,\"b\"\r\n\r\nc";
    lib::CStringGetUtility cursor;
    cursor.SetString(0, data, 0);
    EXPECT_EQ(cursor.SkipCsvField(), 0);
    EXPECT_EQ(cursor.Position(), 2u);
    // Skipping, unlike reading, also consumes the line break: the quoted field ends at 5 and the
    // position becomes 7. The blank line then counts as one more line end, at 9.
    EXPECT_EQ(cursor.SkipCsvField(), 1);
    EXPECT_EQ(cursor.Position(), 7u);
    EXPECT_EQ(cursor.SkipCsvField(), 1);
    EXPECT_EQ(cursor.Position(), 9u);
    EXPECT_EQ(cursor.SkipCsvField(), 2);
    EXPECT_EQ(cursor.SkipCsvField(), 2);

    struct LineEnd {
        const char* text;
        uint32_t position;
        int length;
    };
    // The length at a position is 2 for CR LF, 1 for either byte alone, 0 for other text and -1 at
    // the end of the data. LF CR is not a pair, so it gives 1.
    for (const LineEnd& c : {LineEnd{"\r\n", 0, 2}, LineEnd{"\r", 0, 1}, LineEnd{"\n", 0, 1}, LineEnd{"a", 0, 0},
                             LineEnd{"a", 1, -1}, LineEnd{"\n\r", 0, 1}}) {
        EXPECT_EQ(StrUtil_LineEndLength(c.text, c.position, uint32_t(std::strlen(c.text))), c.length) << c.text;
    }
}

// The result tells whether text remains after the skipped part. An unclosed block comment runs to
// the end of the data, while byte 0x1A ends the data where it stands, so the position stays on it.
TEST(CsvFieldTest, BlanksCommentsAndTokens) {
    struct Case {
        int32_t kind;
        std::string text;
        int result;
        uint32_t position;
    };
    const std::vector<Case> cases = {
        {0, "  // note\r\nx", 1, 11},
        {0, "\t/* a\r\n */\r\n y", 1, 13},
        {0, "\x81\x40x", 1, 2},   // the two-byte space
        {9, "\x81\x40x", 1, 0},   // no two-byte space without a code page
        {0, "  /* open", 0, 9},
        {0, "  // last line", 0, 14},
        {0, " \x1A x", 0, 1},
        {0, "", 0, 0},
    };
    for (const Case& c : cases) {
        lib::CStringGetUtility cursor;
        cursor.SetString(c.kind, c.text, 0);
        EXPECT_EQ(cursor.SkipBlanksAndComments(), c.result) << c.text;
        EXPECT_EQ(cursor.Position(), c.position) << c.text;
    }

    struct Token {
        std::string text;
        // When set, blanks inside the token are kept: "  ab cd" gives "ab cd" and ends at 7
        // instead of stopping at the blank at 4.
        bool spaces;
        std::string token;
        uint32_t position;
    };
    const std::vector<Token> tokens = {
        {"  ab cd", false, "ab", 4},
        {"  ab cd", true, "ab cd", 7},
        {"\r\n\tab\tcd", false, "ab", 5},
        {"/* c */ab", false, "ab", 9},
        {"ab// c\r\ncd", false, "ab", 8},
        {"a\x01\x1F" "b", false, "ab", 4},
        {std::string("ab\0cd", 5), false, "ab", 2},
        {"\x83//x", false, "\x83", 4},  // 0x2F is no trail byte: the slashes start a comment
        {"\x82\xA0/x", false, "\x82\xA0/x", 4},
    };
    for (const Token& t : tokens) {
        char out[32];
        const uint32_t position =
            StrUtil_CopyText(0, t.text.data(), 0, uint32_t(t.text.size()), out, sizeof(out), t.spaces);
        EXPECT_EQ(std::string(out), t.token) << t.text;
        EXPECT_EQ(position, t.position) << t.text;
    }
}

// At most ten digits are taken, so the twelve-digit text stops at 10. A value above INT_MAX is
// capped, and the digit text shows the capped value.
TEST(CsvFieldTest, DigitsReadAsTenZeroPaddedPlaces) {
    struct Case {
        std::string text;
        int result;
        int32_t value;
        std::string digits;
        uint32_t position;
    };
    const std::vector<Case> cases = {
        {"0123x", 1, 123, "0000000123", 4},
        {"123456789012", 1, 1234567890, "1234567890", 10},
        {"9999999999", 1, INT_MAX, "2147483647", 10},
        {"x1", 0, -1, "", 1},
        {"\x82\xA0" "1", 0, -1, "", 2},  // a pair is passed whole
        {std::string("\0" "1", 2), 0, -1, "", 0},  // never past an end character
    };
    for (const Case& c : cases) {
        lib::CStringGetUtility cursor;
        cursor.SetString(0, c.text, 0);
        // The empty text and the -1 are markers: a failed call must leave both untouched while
        // still moving past one character.
        char digits[16] = "";
        int32_t value = -1;
        EXPECT_EQ(cursor.GetDigits(digits, sizeof(digits), &value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(std::string(digits), c.digits) << c.text;
        EXPECT_EQ(cursor.Position(), c.position) << c.text;
    }
}

// Matches are taken from the left without overlap, so "aaa" with "aa" replaced by "b" gives "ba"
// and a count of 1. A replacement longer than its pattern, or an empty pattern, returns -1 and
// leaves the text as it was.
TEST(StrReplaceAllTest, ReplacesInPlaceAndNeverGrows) {
    struct Case {
        std::string text;
        const char* pattern;
        const char* replacement;
        int count;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"a\"\"b\"\"", "\"\"", "\xFF", 2, "a\xFF" "b\xFF"},
        {"aaa", "aa", "b", 1, "ba"},
        {"x\"y\"", "\"", "", 2, "xy"},
        {"\x02\x02z", "\x02\x02", "\r\n", 1, "\r\nz"},
        {"abc", "d", "", 0, "abc"},
        {"abc", "b", "xy", -1, "abc"},
        {"abc", "", "", -1, "abc"},
    };
    for (const Case& c : cases) {
        std::vector<char> buffer(c.text.begin(), c.text.end());
        buffer.push_back('\0');
        buffer.push_back('!');  // the byte after the terminator is never touched
        EXPECT_EQ(Str_ReplaceAll(buffer.data(), c.pattern, c.replacement), c.count) << c.text;
        EXPECT_EQ(std::string(buffer.data()), c.result) << c.text;
        // The bytes freed at the end are zero.
        for (size_t i = c.result.size(); i <= c.text.size(); ++i) EXPECT_EQ(buffer[i], '\0') << c.text;
        EXPECT_EQ(buffer.back(), '!');
    }
    EXPECT_EQ(Str_FromInt(-42), "-42");
}

}  // namespace
