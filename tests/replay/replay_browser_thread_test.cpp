// The replay browser's two threads at once: while the worker lists a folder
// and reads the headers of its replays, the game thread moves the cursor,
// enters folders and leaves them, draws, reads the panel and the selected
// path, and closes and opens the browser again, every frame without waiting
// for the worker. Built under ThreadSanitizer this shows every touch of the
// lists, the panel and the worker's state words that the mutex and the
// pause handshake do not order; in any build it shows that the browser
// still ends where the frames led it, with the folder listed whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "files/disk_path.h"
#include "gfx/draw_list.h"
#include "platform/os/folders.h"
#include "replay/browser/replay_browser.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kThreadTestReplays = 40;
constexpr int32_t kThreadTestFolders = 3;

void WriteReplayFile(const fs::path& path, uint16_t year) {
    CReplayFile replay;
    replay.header.date[0] = year;
    replay.header.winner = year % 2;
    const std::vector<uint8_t> bytes = replay.WriteAll();
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ReplayBrowserThreads : public testing::Test {
protected:
    void SetUp() override {
        keptUser_ = Os_UserFolder();
        Os_SetUserFolder(folder_.Path().string());
        const fs::path replay = folder_.Path() / "Replay";
        for (int32_t f = 0; f < kThreadTestFolders; ++f)
            for (int32_t i = 0; i < kThreadTestReplays; ++i)
                WriteReplayFile(replay / ("f" + std::to_string(f)) / ("m" + std::to_string(100 + i) + ".rep"),
                                uint16_t(2000 + i));
        for (int32_t i = 0; i < kThreadTestReplays; ++i)
            WriteReplayFile(replay / ("top" + std::to_string(100 + i) + ".rep"), uint16_t(2000 + i));
        DiskPath_ForgetListings();
        DrawList_InitDefault();
    }
    void TearDown() override {
        browser_.Close();
        DrawList_FreeDefault();
        Os_SetUserFolder(keptUser_);
        DiskPath_ForgetListings();
    }

    // One game frame: the inputs, the browser's step, its drawing and the
    // owner's reads, with no wait for the worker; frames a millisecond apart
    // let the worker get on between them.
    void Frame(int32_t direction, int32_t action = kFilerActionNone) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        DrawList_Reset(DrawList_Default());
        browser_.direction = direction;
        browser_.action = action;
        browser_.Update();
        browser_.Draw();
        selected_ += browser_.SelectedPath().size();
        selected_ += size_t(browser_.Panel().code != 0);
        selected_ += browser_.Title().size();
    }
    void Settle() {
        for (int32_t pass = 0; pass < 20000 && !browser_.Settled(); ++pass)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(browser_.Settled());
    }

    TempFolder folder_{"talvorin-replay-browser-threads"};
    std::string keptUser_;
    CReplayFilerLayer browser_;
    size_t selected_ = 0;
};

TEST_F(ReplayBrowserThreads, TheGameThreadStepsWhileTheWorkerListsAndReadsHeaders) {
    for (int32_t round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        browser_.currentPath = "./Replay";
        browser_.Open();
        // Into the first folder as soon as it shows, a few rows down, back
        // up, into the next one: each change pauses the worker mid-list.
        for (int32_t frame = 0; frame < 4000 && browser_.Depth() == 0; ++frame)
            Frame(0, browser_.Entries().empty() ? kFilerActionNone : kFilerActionDecide);
        ASSERT_EQ(browser_.Depth(), 1);
        for (int32_t frame = 0; frame < 30; ++frame) Frame(frame % 3 == 0 ? 2 : frame % 7 == 0 ? 8 : 0);
        // Back to the top of the list, where ".." waits.
        for (int32_t frame = 0; frame < 4000 && browser_.Depth() == 1; ++frame)
            Frame(4, browser_.Entries().empty() ? kFilerActionNone : kFilerActionDecide);
        ASSERT_EQ(browser_.Depth(), 0);
        for (int32_t frame = 0; frame < 20; ++frame) Frame(frame % 2 == 0 ? 2 : 6);
        // Closed and opened again while the worker may still be reading.
        if (round % 2 == 1) {
            browser_.Close();
            browser_.Open();
        }
        Settle();
        const std::vector<ReplayFileEntry> entries = browser_.Entries();
        ASSERT_EQ(entries.size(), size_t(kThreadTestFolders + kThreadTestReplays));
        EXPECT_EQ(entries.front().name, "f0");
        EXPECT_EQ(entries.back().name, "top" + std::to_string(100 + kThreadTestReplays - 1) + ".rep");
        for (const ReplayFileEntry& entry : entries)
            if (!entry.folder) EXPECT_EQ(entry.status, kEntryValid) << entry.name;
        browser_.Close();
    }
    EXPECT_GT(selected_, 0u);
}

}  // namespace
