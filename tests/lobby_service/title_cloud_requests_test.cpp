// The title-cloud requests over the title cloud and the score service, with
// a lobby service on each storage back-end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "net/lobby/board_wire.h"
#include "net/stats/title_cloud.h"
#include "net/stats/title_cloud_requests.h"
#include "score_service_fixture.h"

namespace {

// Adds two helpers to the score service's rig, whose server, slot and sign-in it uses as they are.
// Being a class of its own, it needs its own instantiation at the end of the file.
class CloudRequestsTest : public ScoreServiceTest {
protected:
    int32_t Upload(int32_t block, const std::vector<uint8_t>& data) {
        TitleCloudUploadRequest upload;
        upload.id = block;
        upload.data = data;
        upload.info = {0};
        return RunRequest(upload);
    }
    // The user's entries on a board, as its global page shows them.
    int32_t EntriesOn(int32_t board) {
        std::vector<uint8_t> ranks(4 * kNpRankEntryBytes);
        // Starts at 0 because a board without entries leaves the total unwritten. The checks below
        // are EXPECT, since ASSERT cannot be used in a function that returns a value.
        int32_t total = 0;
        EXPECT_EQ(NpScore_GetRankingByRange(slot_, board, 0, 1, ranks.data(), nullptr, 4, &total), 0);
        EXPECT_EQ(Run(), 0);
        return total;
    }
};

TEST_P(CloudRequestsTest, DeletingDataDeletesTheFirstBlockOnly) {
    for (int32_t block : {5, 6}) ASSERT_EQ(Upload(block, {1, 2, 3}), kWebApiSuccess);
    TitleCloudDeleteDataRequest remove;
    remove.ids = {5, 6};
    EXPECT_EQ(RunRequest(remove), kWebApiSuccess);
    // The request succeeds with two ids in its list, yet only the first one's file is gone from
    // the local store.
    EXPECT_FALSE(LocalStore_Current()->FileExists(TitleCloud_DataName(5)));
    EXPECT_TRUE(LocalStore_Current()->FileExists(TitleCloud_DataName(6)));
}

TEST_P(CloudRequestsTest, TheFirstUploadMakesTheBoardEntryAndTheSecondSkipsIt) {
    // Block n has its entry on board 10000 + n, so block 2 is looked up on board 10002.
    EXPECT_EQ(EntriesOn(10002), 0);
    ASSERT_EQ(Upload(2, std::vector<uint8_t>(300, 7)), kWebApiSuccess);
    EXPECT_EQ(EntriesOn(10002), 1);
    bool exists = false;
    ASSERT_EQ(NpScore_AttachedFileExists(10002, &exists), 0);
    EXPECT_TRUE(exists);
    ASSERT_EQ(Upload(2, std::vector<uint8_t>(200, 8)), kWebApiSuccess);
    EXPECT_EQ(EntriesOn(10002), 1);

    TitleCloudDownloadRequest own;
    own.SetData(2, 512);
    ASSERT_EQ(RunRequest(own), kWebApiSuccess);
    EXPECT_TRUE(own.SharedCopyFound());
    // The second upload is shorter than the first. A size of 200 and an 8 as the last byte show
    // that it replaced the 300 bytes of 7 instead of being written over their start.
    EXPECT_EQ(own.Entry().received, 200);
    EXPECT_EQ(own.Entry().buffer[199], 8);
}

TEST_P(CloudRequestsTest, AnotherUsersBlockDownloadsWholeOrNotAtAll) {
    std::vector<uint8_t> big(50000), small(600, 0x5A);
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 17 + i / 300);
    ASSERT_EQ(Upload(1, big), kWebApiSuccess);
    ASSERT_EQ(Upload(3, small), kWebApiSuccess);
    SignIn(2);
    struct Case {
        int32_t block;
        size_t entryBytes;
        int32_t state;
        int32_t received;
    } cases[] = {{1, 102400, kWebApiSuccess, 50000}, {3, 512, kWebApiEntryTooSmall, 600}, {4, 512, kWebApiSuccess, 0}};
    for (const Case& c : cases) {
        TitleCloudDownloadRequest download;
        download.target = {false, UserId(1)};
        download.SetData(c.block, c.entryBytes);
        EXPECT_EQ(RunRequest(download), c.state) << c.block;
        EXPECT_EQ(download.Entry().received, c.received) << c.block;
        if (c.block == 1) {
            EXPECT_TRUE(std::equal(big.begin(), big.end(), download.Entry().buffer.begin()));
        }
        if (c.block == 3) {
            // The stored bytes are 0x5A, so a 0 here rules out a partial copy. NpScore_GetGameData
            // differs: it fills a short buffer with as much as fits.
            EXPECT_EQ(download.Entry().buffer[0], 0) << "nothing copied";
        }
    }
}

TEST_P(CloudRequestsTest, AnotherUsersUploadOfTheSameBlockLeavesTheFirstUsersRecordAsItWas) {
    const std::vector<uint8_t> first(102400, 0x11), second(102400, 0x22);
    ASSERT_EQ(Upload(0, first), kWebApiSuccess);
    SignIn(2);
    ASSERT_EQ(Upload(0, second), kWebApiSuccess);
    // Each user reads back their own record, whoever asks.
    for (const auto& [user, bytes] : {std::pair{1u, &first}, std::pair{2u, &second}}) {
        TitleCloudDownloadRequest download;
        download.target = {false, UserId(user)};
        download.SetData(0, bytes->size());
        ASSERT_EQ(RunRequest(download), kWebApiSuccess) << user;
        ASSERT_EQ(download.Entry().received, int32_t(bytes->size())) << user;
        EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), download.Entry().buffer.begin())) << user;
    }
    SignIn(1);
    TitleCloudDownloadRequest own;
    own.SetData(0, first.size());
    ASSERT_EQ(RunRequest(own), kWebApiSuccess);
    EXPECT_EQ(own.Entry().buffer.front(), 0x11) << "the first user's own copy";
}

TEST_P(CloudRequestsTest, VariableRequestsRunOneAtATime) {
    // Every title-cloud step shares the service's slot 0; requests started
    // together must still each read their own variables.
    constexpr int kRequests = 6;
    for (int i = 0; i < kRequests; ++i) {
        TitleCloudSetVariablesRequest set;
        // Stores 100 to 105 under ids 1 to 6, a different value for each, so a read that picked up
        // another request's variable would be noticed. The entry with id -1 is an unused one.
        set.entries = {{i + 1, false, 100 + i}, {-1, false, 0}};
        ASSERT_EQ(RunRequest(set), kWebApiSuccess);
    }
    std::vector<std::unique_ptr<TitleCloudGetVariablesRequest>> reads;
    for (int i = 0; i < kRequests; ++i) {
        // Each request is held by pointer so that it stays at one address while it runs and the
        // vector grows.
        reads.push_back(std::make_unique<TitleCloudGetVariablesRequest>());
        reads.back()->Entries()[0].id = i + 1;
        reads.back()->Entries()[1].id = 50;
        ASSERT_TRUE(reads.back()->Start(1));
    }
    // The wait has no callback pump, unlike RunRequest, so these reads must finish without it. Id
    // 50 was never set: its entry has no value, but the request still succeeds.
    for (int i = 0; i < kRequests; ++i) {
        while (reads[i]->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(reads[i]->State(), kWebApiSuccess);
        const auto& entries = reads[i]->Entries();
        EXPECT_TRUE(entries[0].hasValue);
        EXPECT_EQ(entries[0].value, 100 + i);
        EXPECT_FALSE(entries[1].hasValue);
        EXPECT_FALSE(entries[2].hasValue) << "the unused entry is skipped";
    }
    // Turns the cloud off for the account only. Id 1 holds 100 from above, so the state comes from
    // the setting and not from a missing variable.
    LocalStore_Current()->SetCloudEnabled(true, false);
    TitleCloudGetVariablesRequest off;
    off.Entries()[0].id = 1;
    EXPECT_EQ(RunRequest(off), kWebApiCloudOffForAccount);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudRequestsTest, ::testing::Values(ScoreBackend::Sqlite, ScoreBackend::Postgres),
                         ScoreBackendName);

}  // namespace
