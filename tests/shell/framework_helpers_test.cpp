// The framework's small helpers: log lines, serial tickets and the
// achievements object's callback teardown.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "shell/achievement_callbacks.h"
#include "shell/framework_log.h"
#include "shell/serial_ticket.h"
#include "support/temp_folder.h"

namespace {

// Binary mode keeps the carriage return that ends each log line, which the test compares.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(FrameworkLogTest, AnUnlockLineIsWrittenOnlyToAnOpenLog) {
    TempFolder folder;
    qox::FrameworkLog log;
    // The small numbers show the padding: month 3 is written as 03 and 12 milliseconds as 012.
    qox::LogTime time{2026, 3, 7, 9, 5, 4, 12};
    // Without an open log the call does nothing; in particular it does not open one.
    qox::FrameworkLog_AchievementUnlock(log, 88, "FIRST_WIN", time);
    EXPECT_FALSE(log.IsOpen());

    ASSERT_TRUE(log.Open((folder / "framework.log").string()));
    // An id full of conversion marks would be garbled or read missing arguments if it were used as
    // a format.
    qox::FrameworkLog_AchievementUnlock(log, 88, "%s%n", time);
    EXPECT_EQ(ReadAll(folder / "framework.log"),
              "[2026/03/07 09:05:04.012][qox::SteamAchievements::Unlock:88]UnlockAhievement id:%s%n\r\n")
        << "written and flushed at once; the id is text, not a format";
    log.Close();
    qox::FrameworkLog_AchievementUnlock(log, 89, "LATER", time);
    EXPECT_EQ(ReadAll(folder / "framework.log").find("LATER"), std::string::npos);
    EXPECT_STREQ(qox::FrameworkLog_Banner(), "+--------------------------------+\n");
    // The line number is passed before the file name, although the text shows the file first. A
    // null file name prints as nothing.
    EXPECT_EQ(qox::FrameworkLog_Format("%s(%d): leak", 120, "pool.cpp"), "pool.cpp(120): leak");
    EXPECT_EQ(qox::FrameworkLog_Format("[%s:%d]", -1, nullptr), "[:-1]");
}

TEST(SerialTicketTest, TicketsCountUpAndStartOverAtOneAfterTheLargestInt) {
    struct Case {
        int32_t counter;
        int32_t issued;
        int32_t next;
    } cases[] = {
        {1, 1, 2},
        {41, 41, 42},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 1},
    };
    for (const Case& c : cases) {
        // The counter holds the ticket to be issued next: Issue hands out that value and then
        // moves it on. After the largest int it goes to 1, since adding one would overflow.
        qox::SerialTicket_SetNext(c.counter);
        qox::SerialTicket ticket;
        qox::SerialTicket_Issue(ticket);
        EXPECT_EQ(ticket.valid, 1);
        EXPECT_EQ(ticket.serial, c.issued);
        EXPECT_EQ(qox::SerialTicket_Peek(), c.next);
    }
    // The counter is shared by the whole program, so it is put back to 1 for whatever runs next.
    qox::SerialTicket_SetNext(1);
}

std::vector<qox::AchievementCallback> g_unregistered;

TEST(AchievementCallbacksTest, TheObjectUnregistersExactlyTheCallbacksItRegistered) {
    g_unregistered.clear();
    {
        // The inner block ends the object's life before the check, because the unregister calls
        // come from its destructor.
        qox::SteamAchievements achievements([](qox::AchievementCallback c) { g_unregistered.push_back(c); });
        achievements.MarkRegistered(qox::kUserStatsReceived);
        achievements.MarkRegistered(qox::kUserAchievementStored);
    }
    // Comparing the whole list also fails on a callback that was never marked, on a repeated one
    // and on a changed order.
    EXPECT_EQ(g_unregistered,
              (std::vector<qox::AchievementCallback>{qox::kUserStatsReceived, qox::kUserAchievementStored}));
}

}  // namespace
