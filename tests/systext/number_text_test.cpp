// Numbers with thousands separators.
#include <gtest/gtest.h>

#include "systext/number_text.h"

namespace {
// Formats values into small buffers and compares the text: a comma before each group of three
// digits, and nothing at all from 1000000000 up.
TEST(NumberTextTest, ThousandsAreSeparatedUpToNineDigits) {
    struct Case {
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},           {999, "999"},           {1000, "1,000"},       {1005, "1,005"},
        {999999, "999,999"}, {1000000, "1,000,000"}, {1234567, "1,234,567"}, {999999999, "999,999,999"},
        {1000000000, ""},    {4294967295u, ""},
    };
    for (const Case& c : cases) {
        // The filler proves that a value too large still clears the buffer.
        char text[16] = "untouched";
        FormatNumberWithCommas(c.value, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.value;
    }
    // Four bytes leave room for three characters and the terminator.
    char small[4];
    FormatNumberWithCommas(1234567, small, sizeof small);
    EXPECT_STREQ(small, "1,2") << "cut to the buffer, still terminated";
}
}  // namespace
