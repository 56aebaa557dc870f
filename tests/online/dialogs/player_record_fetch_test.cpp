// A looked-up player's answers: the time stamp as calendar seconds and text
// in the process's own time zone (whatever it is), stamps no clock gives,
// the warning flag's two rules, and which downloaded replays can be shown.
#include "online/dialogs/player_record_fetch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "uploaded_replay_samples.h"

namespace {

// Checks the conversions and verdicts that a looked-up player's data goes through, each test
// running a table of cases through the function it covers. Written formats a stamp with plain
// snprintf, apart from the code under test, and serves both as the expected text and as the label
// of a failing case.
std::string Written(const NetRecordStamp& s) {
    // %04d is only a minimum width: year 65535 prints five digits, which makes 20 characters and
    // the terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", s.year, s.month, s.day, s.hour, s.minute,
                  s.second);
    return text;
}

TEST(PlayerRecordFetch, AStampBecomesSecondsAndReadsBackAsTheSameLocalTime) {
    // The last stamp lies past 2^31 - 1 seconds (19 January 2038, 03:14:07 UTC) in every time
    // zone: even 14 hours ahead of UTC it is 22:00 on the 19th.
    const NetRecordStamp stamps[] = {
        {2024, 3, 5, 7, 9, 0}, {2025, 12, 31, 23, 59, 59}, {1999, 7, 15, 12, 0, 0}, {2038, 1, 20, 12, 0, 0}};
    for (const NetRecordStamp& s : stamps) {
        // The number itself depends on the machine's time zone, so only its sign and the text it
        // reads back as can be compared.
        const int64_t seconds = NetRecordStamp_ToSeconds(s);
        EXPECT_GT(seconds, 0) << Written(s);
        EXPECT_EQ(NetRecordStamp_Text(seconds), Written(s)) << "past 2038 too: the seconds are 64-bit";
    }
    EXPECT_EQ(NetRecordStamp_Text(0), "") << "no stamp, no text";
}

TEST(PlayerRecordFetch, AStampNoClockGivesIsZero) {
    // The C library's mktime carries fields over instead of failing, month 13 of 2024 becoming
    // January 2025, so a range check has to come from elsewhere. The 1969 stamp must be zero in
    // any zone, although five hours behind UTC it would count 14,400 seconds.
    const NetRecordStamp stamps[] = {{},
                                     {2024, 0, 5, 7, 9, 0},
                                     {2024, 13, 5, 7, 9, 0},
                                     {2024, 3, 32, 7, 9, 0},
                                     {2024, 3, 0, 7, 9, 0},
                                     {2024, 3, 5, 24, 9, 0},
                                     {2024, 3, 5, 7, 60, 0},
                                     {2024, 3, 5, 7, 9, 61},
                                     {1969, 12, 31, 23, 0, 0},
                                     {65535, 1, 1, 0, 0, 0}};
    for (const NetRecordStamp& s : stamps) EXPECT_EQ(NetRecordStamp_ToSeconds(s), 0) << Written(s);
}

TEST(PlayerRecordFetch, TheWarningNeedsTwentyOrAFifthFromAHundredMatchesOn) {
    struct Case {
        uint64_t first, second;
        bool warned;
    };
    // Below 100 matches the count alone decides, so 20 of 50 warns; from 100 on the share does, so
    // 20 of 250 does not. The limit does not rise with every match: 50 warns at 250 and still at
    // 259, where an exact fifth would be 51.8.
    const Case cases[] = {{0, 0, false},    {0, 250, false},  {19, 50, false},  {20, 50, true},
                          {20, 99, true},   {19, 100, false}, {20, 100, true},  {20, 250, false},
                          {49, 250, false}, {50, 250, true},  {50, 259, true},  {1, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(NetRecordView_Warning(c.first, c.second), c.warned) << c.first << " of " << c.second;
}

TEST(PlayerRecordFetch, ADownloadedReplayIsShownAskedAboutOrRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        // Size of the buffer the download went into. A whole replay is refused too when it is
        // longer, as v5 is with a capacity one byte below its size.
        size_t capacity;
        int32_t row;
    };
    const std::vector<uint8_t> v5 = UploadedReplaySample_Make(5, UploadedSampleDamage::kNone);
    const Case cases[] = {
        {"this format", v5, kUploadedReplayMaxBytes, 0},
        {"an older format", UploadedReplaySample_Make(4, UploadedSampleDamage::kNone), kUploadedReplayMaxBytes, 114},
        {"nothing", {}, kUploadedReplayMaxBytes, 113},
        {"621 bytes", UploadedReplaySample_Make(5, UploadedSampleDamage::kShort), kUploadedReplayMaxBytes, 113},
        {"a body past the data", UploadedReplaySample_Make(5, UploadedSampleDamage::kBodyPastEnd),
         kUploadedReplayMaxBytes, 113},
        {"larger than the download buffer", UploadedReplaySample_Make(5, UploadedSampleDamage::kOversize),
         kUploadedReplayMaxBytes, 113},
        {"larger than a smaller buffer", v5, v5.size() - 1, 113},
        {"a body that is no replay", UploadedReplaySample_Make(5, UploadedSampleDamage::kBodyNotReplay),
         kUploadedReplayMaxBytes, 113},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no header left from the case before can satisfy the name
        // check.
        UploadedReplay read;
        EXPECT_EQ(NetReplayFetch_Check(c.bytes.data(), c.bytes.size(), c.capacity, read), c.row) << c.what;
        if (c.row == 113) EXPECT_EQ(read.Version(), 0u) << c.what << ": nothing stale to show";
        else EXPECT_EQ(ReplaySlot_PlayerName(read.header, 0), "Kestrel") << c.what << ": its header is shown";
    }
}

}  // namespace
