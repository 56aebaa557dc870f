// The activity sheet's value texts: the template expander, the number
// forms, dates shown in the test's time zone (TZ set for the process), the
// result marks and their packed form, and the rows that cannot be shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "net/net_battle_log.h"
#include "online/screens/profile/activity_texts.h"

namespace {

std::string Expand(const char* templ, int32_t value, int32_t divisor, bool* ok = nullptr) {
    char out[kNetActivityTextBytes];
    const bool done = NetActivity_ExpandTemplate(templ, value, divisor, out);
    if (ok) *ok = done;
    return done ? std::string(out) : std::string("<failed>");
}

std::string Number(int32_t value, int32_t divisor) {
    char out[32];
    NetActivity_FormatNumber(value, divisor, out, sizeof out);
    return out;
}

TEST(ActivityTemplate, TagsBecomeTheNumberAPercentOrNothing) {
    struct Case {
        const char* templ;
        int32_t value, divisor;
        const char* text;
    };
    const Case cases[] = {
        {"won %NUM% times", 12345, 1, "won 12,345 times"},
        {"%NUM%%%", 2500, 10000, "25.00%"},
        {"a%XY%b", 1, 1, "ab"},
        {"%%%NUM%", 7, 1, "%7"},
        {"%NUM%/%NUM%", 3, 1, "3/3"},
        {"open %NUM", 3, 1, "open "},  // an unclosed tag ends the text
        {"%num%", 3, 1, ""},           // tags are exact
        {"", 3, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.templ, c.value, c.divisor), c.text) << c.templ;
}

TEST(ActivityTemplate, TextsPast255CharactersFail) {
    const std::string fits(255, 'x');
    const std::string past(256, 'x');
    bool ok = false;
    EXPECT_EQ(Expand(fits.c_str(), 0, 1, &ok), fits);
    EXPECT_TRUE(ok);
    Expand(past.c_str(), 0, 1, &ok);
    EXPECT_FALSE(ok);
    // The number pushes an almost full text past the limit.
    const std::string nearly = std::string(250, 'x') + "%NUM%";
    Expand(nearly.c_str(), 12345678, 1, &ok);
    EXPECT_FALSE(ok);
}

TEST(ActivityNumber, DivisorsPickTheForm) {
    struct Case {
        int32_t value, divisor;
        const char* text;
    };
    const Case cases[] = {
        {123, 0, "0"},          {1234567, 1, "1,234,567"}, {2500, 10000, "25.00"},
        {7, 250, "3.01"},       {99999999, 10000, "999999.99"}, {47, 5, "9.02"},
        {47, 50, "9.02"},       {0, 10000, "0.00"},
        // The lowest value over -1 needs 64 bits.
        {INT32_MIN, -1, "2147483648.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Number(c.value, c.divisor), c.text) << c.value << "/" << c.divisor;
}

struct ActivityTextFixture : ::testing::Test {
    std::unique_ptr<NetBattleLog> log = std::make_unique<NetBattleLog>();
    NetActivityValues values{log.get()};
    NetBattleActivityTable table{};
    NetActivityTextSource texts;

    void SetUp() override {
        NetBattleActivity_Clear(table);
        for (int32_t row = 0; row < kNetActivitySheetRows; ++row) NetBattleActivity_Set(table, row, "label", "", "", 0);
        texts.table = &table;
        texts.marks[0] = "W";
        texts.marks[1] = "L";
        texts.marks[2] = "-";
    }
    void SetDate(uint16_t year, uint16_t month, uint16_t day, uint16_t hour, uint16_t minute) {
        const uint16_t date[] = {year, month, day, hour, minute};
        for (int32_t r = 0; r < 5; ++r) log->rows[r].values[0] = date[r];
    }
    // The newest result is listed first.
    void SetHistory(std::initializer_list<uint16_t> kinds) {
        int32_t place = 0;
        for (uint16_t kind : kinds) {
            log->rows[kNetLogRowDate].values[place] = 2024;
            log->rows[kNetLogRowResult].values[place] = kind;
            ++place;
        }
    }
    std::string Text(int32_t row, bool* ok = nullptr) const {
        char out[kNetActivityTextBytes];
        const bool done = NetActivityValueText(values, texts).MakeText(out, row);
        if (ok) *ok = done;
        return done ? std::string(out) : std::string("<failed>");
    }
};

TEST_F(ActivityTextFixture, NumberRowsUseTheirTemplateOrTheNumberAlone) {
    log->rows[15].total = 12345;
    EXPECT_EQ(Text(3), "12,345");
    NetBattleActivity_Set(table, 3, "Battles", "%NUM% battles", "", 0);
    EXPECT_EQ(Text(3), "12,345 battles");
    log->rows[55].total = 3;
    log->rows[56].total = 1;
    NetBattleActivity_Set(table, 14, "Rate", "%NUM%%%", "", 0);
    EXPECT_EQ(Text(14), "25.00%");
}

TEST_F(ActivityTextFixture, RowsWithoutATemplateFail) {
    bool ok = true;
    Text(30, &ok);
    EXPECT_FALSE(ok);
    Text(-1, &ok);
    EXPECT_FALSE(ok);
    texts.table = nullptr;
    Text(3, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(ActivityTextFixture, DatesShowInLocalTime) {
    // The tests run with TZ=JST-9: nine hours ahead of the log's zone.
    struct Case {
        uint16_t year, month, day, hour, minute;
        const char* text;
    };
    const Case cases[] = {
        {2024, 1, 1, 0, 0, "2024/1/1 09:00"},
        {2024, 6, 30, 20, 5, "2024/7/1 05:05"},
        // Another machine's log with a month outside the calendar.
        {2024, 13, 1, 0, 0, "2025/1/1 09:00"},
        {2024, 0, 1, 0, 0, "2023/12/1 09:00"},
        {2024, 2, 0, 0, 0, "2024/1/31 09:00"},
        // No battle, or a date before the clock's start: nothing to show.
        {0, 0, 0, 0, 0, ""},
        {1969, 1, 1, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SetDate(c.year, c.month, c.day, c.hour, c.minute);
        bool ok = false;
        EXPECT_EQ(Text(0, &ok), c.text) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_TRUE(ok);
    }
    // Every field at its largest carries past the clock's range: nothing shown.
    SetDate(65535, 65535, 65535, 65535, 65535);
    EXPECT_EQ(Text(0), "");
}

TEST_F(ActivityTextFixture, UnknownCharactersShowNoName) {
    log->rows[kNetLogRowChara].values[0] = 9999;
    bool ok = false;
    EXPECT_EQ(Text(1, &ok), "");
    EXPECT_TRUE(ok);
}

TEST_F(ActivityTextFixture, MarksListTheLastTenResultsNewestFirst) {
    SetHistory({1, 0, 0, 2, 7, 1, 0, 0, 0, 0, 1});  // an eleventh is not shown, kind 7 adds nothing
    EXPECT_EQ(Text(2), "LWW-LWWWW");
    texts.marks[2] = nullptr;
    EXPECT_EQ(Text(2), "LWWLWWWW");
    log->rows[kNetLogRowDate].values[0] = 0;  // no battle in the newest place
    EXPECT_EQ(Text(2), "WWLWWWW");
}

TEST_F(ActivityTextFixture, PackedMarksMatchTheHistory) {
    SetHistory({1});
    EXPECT_EQ(NetActivity_PackMarks(values), 2u);
    SetHistory({0, 1, 2, 5});
    EXPECT_EQ(NetActivity_PackMarks(values), 1u | 2u << 2 | 3u << 4);
    char fromBits[kNetActivityTextBytes];
    char fromLog[kNetActivityTextBytes];
    NetActivity_MarksFromBits(NetActivity_PackMarks(values), texts, fromBits, sizeof fromBits);
    NetActivity_MarksText(values, texts, fromLog, sizeof fromLog);
    EXPECT_STREQ(fromBits, fromLog);
    EXPECT_STREQ(fromBits, "WL-");
}

TEST(ActivityMarks, PushingShiftsTheOlderPlaces) {
    EXPECT_EQ(NetActivity_PushMark(0xFFFFF, 0), 0xFFFFDu);
    EXPECT_EQ(NetActivity_PushMark(0, 2), 3u);
    EXPECT_EQ(NetActivity_PushMark(1, 3), 4u);   // another kind: no battle
    EXPECT_EQ(NetActivity_PushMark(1, -1), 4u);
}

TEST(ActivityMarks, LongMarksAreCutToTheOutput) {
    const std::string mark(40, 'M');
    NetActivityTextSource texts;
    texts.marks[0] = mark.c_str();
    char out[kNetActivityTextBytes];
    NetActivity_MarksFromBits(0x55555, texts, out, sizeof out);  // ten wins
    EXPECT_EQ(std::string(out), std::string(255, 'M'));
}

}  // namespace
