/*
 * Checks CDxlLogsFile, which writes text to a file between Open and Close, and CStackLog, which
 * keeps entries in memory and takes them from several threads. Writes to a file log that is not
 * open are dropped quietly, so callers need not check first.
 */
#include "files/logs_file.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace {

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LogsFile, WritesOnlyWhileOpenAndStampsInUtc) {
    const TempFolder folder;
    const std::string path = (folder / "battle.log").string();
    CDxlLogsFile log;
    log.Write("before", 1);
    EXPECT_FALSE(log.IsOpen());

    log.Open(path.c_str());
    ASSERT_TRUE(log.IsOpen());
    // 15 January 2025, 09:30:00 UTC.
    log.WriteStampedAt(1736933400, "round start", 1);
    // The last argument decides whether a line break follows: with 0 the "a" stays open and "b"
    // joins it as "ab". The null text between them adds nothing, not even its break.
    log.Write("a", 0);
    log.Write(nullptr, 1);
    log.Write("b", 1);
    // Flushed at once: readable before the close.
    EXPECT_EQ(Read(path), "[25.01.15 09:30:00]round start\nab\n");
    log.Close();
    log.Write("after", 1);
    EXPECT_EQ(Read(path), "[25.01.15 09:30:00]round start\nab\n");

    // Opening again empties the file.
    log.Open(path.c_str());
    log.Write("second", 1);
    log.Close();
    EXPECT_EQ(Read(path), "second\n");
}

TEST(LogsFile, AFileThatCannotOpenStaysClosed) {
    const TempFolder folder;
    CDxlLogsFile log;
    // Open does not create the folders in the path.
    log.Open((folder / "missing/folder/x.log").string().c_str());
    EXPECT_FALSE(log.IsOpen());
    log.WriteStamped("ignored", 1);
}

TEST(StackLog, ResetKeepsTheCapacityAndClearReleasesIt) {
    CStackLog<int> log;
    for (int i = 0; i < 100; ++i) log.Push(i);
    const size_t capacity = log.Capacity();
    ASSERT_GE(capacity, 100u);
    log.Reset();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(log.Capacity(), capacity);
    log.Push(7);
    log.Clear();
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(log.Capacity(), 0u);
}

TEST(StackLog, ThreadsAddWithoutLosingEntries) {
    CStackLog<int> log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 500; ++i) log.Push(t);
        });
    // All threads must finish before the entries are counted; 4 threads with 500 pushes each give
    // 2000.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(log.Entries().size(), 2000u);
}

}  // namespace
