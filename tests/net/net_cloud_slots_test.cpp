// The title-cloud operations of the cloud request table, over the local
// store's cloud files.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "net/net_cloud_slots.h"
#include "net/net_online_data.h"
#include "net/stats/local_store.h"
#include "net/stats/title_cloud.h"
#include "platform/store/store.h"
#include "services/store_sdk.h"
#include "support/temp_folder.h"

namespace {

class CloudSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Store_Init();
        NetDevSetting_Reset();
        // Each test has its own temporary folder, so no cloud file from another test can be found.
        ASSERT_TRUE(LocalStore_Start(folder_.Path().string(), 1));
        g_NetOnlineLocal.Reset();
    }
    void TearDown() override {
        // Requests still running are aborted before the store they read from is stopped, and the
        // remaining callbacks run before the store shuts down.
        NetWebApiSlot_AbortAll();
        LocalStore_Stop();
        g_NetOnlineLocal.Reset();
        Store_RunCallbacks();
        Store_Shutdown();
    }
    // Polls the slot once a frame, as the online layer does, until it ends;
    // its result.
    int32_t Finish(bool started, int32_t slot = 0) {
        // The argument is the starting call's own result, so the request is already under way when
        // polling begins.
        EXPECT_TRUE(started);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (NetWebApiSlot_Poll(slot) && std::chrono::steady_clock::now() < limit) {
            // Callbacks run between polls, as in a frame; a request that waits for one could not
            // end without this.
            Store_RunCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return NetWebApiSlot_GetResult(slot);
    }
    void Store(int32_t id, int64_t value) {
        uint8_t bytes[8];
        // A variable is a file holding the eight bytes of the integer as they lie in memory, and
        // Stored reads it back the same way.
        std::memcpy(bytes, &value, 8);
        LocalStore_Current()->FileWrite(TitleCloud_VariableName(id), bytes, 8);
    }
    int64_t Stored(int32_t id) {
        int64_t value = 0;
        LocalStore_Current()->FileRead(TitleCloud_VariableName(id), &value, 8);
        return value;
    }
    TempFolder folder_{"talvorin-cloud-slots"};
};

TEST_F(CloudSlotsTest, MenuKindThreeReadsTheSecondSetOfVariables) {
    // Each variable holds its own number, so a value read back tells which set it came from.
    for (int32_t id : {1, 2, 3}) Store(id, id);
    for (int32_t id : {21, 22, 23}) Store(id, id);
    struct Case {
        int32_t kind;
        // Kind 3 reads variables 21 to 23; 0 and 4, on either side of it, read 1 to 3.
        int64_t first;
    } cases[] = {{3, 21}, {0, 1}, {4, 1}};
    for (const Case& c : cases) {
        ASSERT_EQ(Finish(NetCloud_ReadUserVariables(nullptr, c.kind)), 0);
        for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(NetCloud_GetVariable(i), c.first + i) << c.kind;
    }
}

TEST_F(CloudSlotsTest, OwnVariablesBecomeTheCounts) {
    // Variable 1 marks a match in progress, 2 counts disconnects and 3 matches. A set mark makes
    // the take return false. In the last row -4 becomes 0, and the missing third file gives 0
    // matches and status 0, yet the values are still taken.
    struct Case {
        int64_t inMatch, disconnects;
        bool storeMatches;
        bool taken;
        uint64_t wantDisconnects, wantMatches;
        int32_t status;
    } cases[] = {
        {0, 4, true, true, 4, 9, 1},
        {1, 4, true, false, 4, 9, 1},
        {0, -4, false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Store(1, c.inMatch);
        Store(2, c.disconnects);
        if (c.storeMatches)
            Store(3, 9);
        else
            LocalStore_Current()->FileDelete(TitleCloud_VariableName(3));
        ASSERT_EQ(Finish(NetCloud_ReadOwnVariables()), 0);
        EXPECT_EQ(NetCloud_VariablesStatus(), c.status);
        EXPECT_EQ(NetCloud_TakeOwnVariables(), c.taken);
        EXPECT_EQ(g_NetOnlineLocal.disconnects, c.wantDisconnects);
        EXPECT_EQ(g_NetOnlineLocal.matches, c.wantMatches);
    }
}

TEST_F(CloudSlotsTest, CountsWrittenBackStopAtTheLargestValue) {
    // One more match would overflow the signed 64-bit value, so the count stays at its maximum.
    g_NetOnlineLocal.matches = uint64_t(std::numeric_limits<int64_t>::max());
    g_NetOnlineLocal.disconnects = 2;
    ASSERT_EQ(Finish(NetCloud_CountFinishedMatch()), 0);
    EXPECT_EQ(Stored(3), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Stored(2), 2);
    // Counting a finished match also clears the in-match mark, which MarkMatchStarted sets to 1
    // again below.
    EXPECT_EQ(Stored(1), 0);
    ASSERT_EQ(Finish(NetCloud_MarkMatchStarted()), 0);
    EXPECT_EQ(Stored(1), 1);
}

TEST_F(CloudSlotsTest, SmallDataOfAnUnknownMenuKindGoesToSlotMinusOne) {
    const uint8_t bytes[] = {1, 2, 3};
    // Without the score service the board steps fail; the block is in the
    // title cloud all the same.
    EXPECT_EQ(Finish(NetCloud_UploadData(7, bytes, sizeof bytes)), -1);
    // Kind 7 is stored under slot -1 and is not mistaken for a known kind's slot 2.
    EXPECT_TRUE(LocalStore_Current()->FileExists(TitleCloud_DataName(-1)));
    EXPECT_FALSE(LocalStore_Current()->FileExists(TitleCloud_DataName(2)));
}

TEST_F(CloudSlotsTest, OwnDataDownloadsIntoTheLocalRecord) {
    // A result set by hand shows that polling an idle slot leaves the last result alone.
    g_NetWebApiSlotStatus[0].result = 77;
    EXPECT_FALSE(NetWebApiSlot_Poll(0)) << "nothing waits on the slot";
    EXPECT_EQ(NetWebApiSlot_GetResult(0), 77);

    // No file exists yet. That is no error: the request ends with 0 and the status, also 0, says
    // there was no data.
    ASSERT_EQ(Finish(NetCloud_DownloadOwnData()), 0);
    EXPECT_EQ(NetCloud_DownloadStatus(), 0);
    g_NetOnlineLocal.matches = 5;
    g_NetOnlineLocal.stats.rankLevel = 3;
    // Applying an empty download returns false but still resets the record, so the rank level 3
    // set above is lost.
    EXPECT_FALSE(NetCloud_ApplyDownload()) << "no data clears the record";
    EXPECT_EQ(g_NetOnlineLocal.stats.rankLevel, 0);

    std::vector<uint8_t> block(2000);
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i);
    LocalStore_Current()->FileWrite(TitleCloud_DataName(1), block.data(), block.size());
    ASSERT_EQ(Finish(NetCloud_DownloadOwnData()), 0);
    EXPECT_EQ(NetCloud_DownloadStatus(), 1);
    EXPECT_EQ(NetCloud_DownloadSize(), 2000);
    // The buffer is larger than the block and filled with 0xEE, so a copy that ran past the 2000
    // bytes would show at index 2000.
    std::vector<uint8_t> copy(3000, 0xEE);
    ASSERT_TRUE(NetCloud_CopyDownload(copy.data(), copy.size()));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), copy.begin()));
    EXPECT_EQ(copy[2000], 0xEE) << "only the bytes received";
    // Releasing the slot also drops the downloaded block, so it must be copied out before this.
    NetWebApiSlot_Release(0);
    EXPECT_EQ(NetCloud_DownloadSize(), 0);
}

}  // namespace
