// Fetching a replay from a cloud slot of the local store: the uploads of
// data/replay as the slot holds them, shown, asked about or refused, a file
// past the buffer, a second fetch while the slot is busy, and a slot
// without a replay.
#include "online/dialogs/replay_fetch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "net/net_cloud_slots.h"
#include "net/stats/local_store.h"
#include "net/stats/title_cloud.h"
#include "platform/store/store.h"
#include "services/store_sdk.h"
#include "support/temp_folder.h"

namespace {

// Runs NetReplayFetch from start to verdict against a local store in a temporary folder. A test
// writes bytes under the name of the menu kind's data slot, Start sends the request, and Update is
// called with the store's callbacks run in between until the fetch is done; row then holds the
// verdict and replay the parsed result. Fetches share one request slot, which has to be free again
// before the next Start.
constexpr int32_t kMenuKind = 0;  // the menu kinds 0-4 keep their replay in data slot 2

// A file that cannot be opened comes back as an empty vector, not as an error, so callers check
// for that before reading a refusal as the fetch's verdict.
std::vector<uint8_t> Fixture(const char* name) {
    std::ifstream in(std::string(TALVORIN_SOURCE_DIR) + "/data/replay/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Store_Init();
        NetDevSetting_Reset();
        ASSERT_TRUE(LocalStore_Start(folder_.Path().string(), 1));
    }
    void TearDown() override {
        // The fetch and any running request end while the local store still exists. The busy-slot
        // test needs this, as it finishes with its first fetch under way.
        fetch.Reset();
        NetWebApiSlot_AbortAll();
        LocalStore_Stop();
        Store_RunCallbacks();
        Store_Shutdown();
    }
    // The fetch stepped once a frame until it ends.
    void Run() {
        ASSERT_TRUE(fetch.Start(nullptr, kMenuKind));
        // The limit turns a request that never ends into a failed state check below instead of a
        // hanging run.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (fetch.Update() && std::chrono::steady_clock::now() < limit) {
            Store_RunCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(fetch.state, kNetReplayFetchDone);
    }
    TempFolder folder_{"talvorin-replay-fetch"};
    NetReplayFetch fetch;
};

TEST_F(ReplayFetchTest, TheSlotsReplayIsShownAskedAboutOrRefused) {
    struct Case {
        const char* fixture;
        int32_t row;
    };
    const Case cases[] = {
        {"uploaded_v5.rpu", 0},
        {"uploaded_v4.rpu", kNetRowReplayOtherVersion},
        {"uploaded_621_bytes.rpu", kNetRowReplayUnusable},
        {"uploaded_body_past_end.rpu", kNetRowReplayUnusable},
        {"uploaded_oversize.rpu", kNetRowReplayUnusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::vector<uint8_t> bytes = Fixture(c.fixture);
        ASSERT_FALSE(bytes.empty());
        LocalStore_Current()->FileWrite(TitleCloud_DataName(NetCloud_SmallDataSlot(kMenuKind)), bytes.data(),
                                        bytes.size());
        Run();
        EXPECT_EQ(fetch.row, c.row);
        if (c.row == kNetRowReplayUnusable) {
            // The 621-byte case follows a shown replay through the same fetch object, so the null
            // body also proves that the earlier replay was dropped.
            EXPECT_EQ(fetch.replay.body, nullptr);
        } else {
            EXPECT_EQ(ReplaySlot_PlayerName(fetch.replay.header, 1), "Marrow");
            EXPECT_EQ(fetch.replay.bodyLength, bytes.size() - kUploadedReplayHeaderBytes);
        }
        EXPECT_FALSE(g_NetWebApiSlotStatus[0].busy) << "the slot is given back";
    }
}

TEST_F(ReplayFetchTest, AReplayLargerThanTheBufferIsRefusedNotReadFromWhatItHeld) {
    // A replay the reader would take, padded past the 31,744-byte buffer.
    std::vector<uint8_t> bytes = Fixture("uploaded_v5.rpu");
    const std::string name = TitleCloud_DataName(NetCloud_SmallDataSlot(kMenuKind));
    LocalStore_Current()->FileWrite(name, bytes.data(), bytes.size());
    Run();
    ASSERT_EQ(fetch.row, 0);
    // Only zeros are added, so the front is still the replay just accepted and the size alone can
    // refuse it. The first run left that replay in the fetch, so a result taken from old contents
    // would give row 0.
    bytes.resize(kUploadedReplayMaxBytes + 1, 0);
    LocalStore_Current()->FileWrite(name, bytes.data(), bytes.size());
    Run();
    EXPECT_EQ(fetch.row, kNetRowReplayUnusable);
    EXPECT_EQ(fetch.replay.body, nullptr);
}

TEST_F(ReplayFetchTest, AFetchWhileTheSlotIsBusyIsRefused) {
    ASSERT_TRUE(fetch.Start(nullptr, kMenuKind));
    NetReplayFetch second;
    // The refusal is immediate: second is done and has its row without a single Update.
    EXPECT_FALSE(second.Start(nullptr, kMenuKind));
    EXPECT_EQ(second.state, kNetReplayFetchDone);
    EXPECT_EQ(second.row, kNetRowReplayUnusable);
}

TEST_F(ReplayFetchTest, AFetchThatCannotBeSentGivesTheSlotBack) {
    // No Update follows a failed Start, so Start itself has to release the slot, or later fetches
    // would be refused as busy.
    EXPECT_FALSE(fetch.Start(nullptr, 7)) << "menu kind 7 keeps no replay";
    EXPECT_EQ(fetch.row, kNetRowReplayUnusable);
    EXPECT_FALSE(g_NetWebApiSlotStatus[0].busy);
}

TEST_F(ReplayFetchTest, ASlotWithoutAReplayIsRefused) {
    // Nothing was written to the slot. Unlike menu kind 7, the request can be sent, and the
    // refusal comes with its answer.
    Run();
    EXPECT_EQ(fetch.row, kNetRowReplayUnusable);
    EXPECT_TRUE(fetch.buffer.empty());
}

}  // namespace
