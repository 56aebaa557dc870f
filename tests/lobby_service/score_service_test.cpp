// The score service's requests against the lobby service's leaderboards and
// shared files, on each storage back-end, with the request slots and names
// checked on their own.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "files/byte_order.h"
#include "net/lobby/board_wire.h"
#include "net/stats/leaderboard_requests.h"
#include "score_service_fixture.h"

namespace {

// Boards 0 to 998 are named by their number in three digits, and 10000 to 10098 by their offset in
// two: 10098 - 10000 = 98 gives data_slot_98. The numbers 999 and 10099, each one past its range,
// get the same name as -1.
TEST(ScoreNames, BoardNamesAndUploadMethods) {
    NetDevSetting_Reset();
    struct Case {
        int32_t board;
        const char* name;
    } names[] = {{0, "board000"},          {998, "board998"},         {999, "invalid_board"},
                 {9999, "invalid_board"},  {10000, "data_slot_00"},   {10098, "data_slot_98"},
                 {10099, "invalid_board"}, {-1, "invalid_board"}};
    for (const Case& c : names) {
        NetDevSetting_Get().debugMode = 0;
        EXPECT_EQ(NpScore_BoardName(c.board), c.name);
        NetDevSetting_Get().debugMode = 1;
        EXPECT_EQ(NpScore_BoardName(c.board), std::string("debug_") + c.name);
    }
    // The debug mode belongs to the process, not to this test, so it is put back; left at 1, it
    // would prefix the board names of whatever runs next.
    NetDevSetting_Reset();
    for (int32_t board : {0, 30, 180}) EXPECT_EQ(NpScore_UploadMethod(board), 2) << board;
    // Board 10180 shows that a data board does not take the method of the board 10000 below it,
    // since 180 itself uses method 2. Board 31, on method 1, is the one on which a later test sees
    // a lower score ignored.
    for (int32_t board : {31, 179, 181, 10180}) EXPECT_EQ(NpScore_UploadMethod(board), 1) << board;
    // Board 2 and data board 10002 differ by exactly 10000; if their file names were equal, the
    // attached file of one would take the place of the other's.
    EXPECT_NE(NpScore_AttachedFileName(2), NpScore_AttachedFileName(10002));
}

// Works on the slots alone, without the fixture, so no service is running and the recorded scores
// are never sent. Slots are handed out from 0 upwards, and 8 is the first number past the last
// slot.
TEST(ScoreSlots, EightSlotsAndTheLowestPendingGoesFirst) {
    NpScore_Init();
    for (int32_t i = 0; i < kNpScoreSlots; ++i) EXPECT_EQ(NpScore_CreateRequest(), i);
    EXPECT_EQ(NpScore_CreateRequest(), -1);
    EXPECT_EQ(NpScore_DeleteRequest(3), 0);
    // Slot 3 is the only free one at this point, so getting it back proves that a deleted slot is
    // reused.
    EXPECT_EQ(NpScore_CreateRequest(), 3);
    EXPECT_EQ(NpScore_DeleteRequest(8), -1);
    int32_t out = 0;
    EXPECT_EQ(NpScore_Poll(8, &out), kNpScoreBadSlot);
    EXPECT_EQ(NpScore_RecordScore(8, 1, 1, nullptr), kNpScoreBadSlot);
    // A poll of 1 means "not finished", and a slot with no request at all gives it too. A caller
    // that polls without having started anything would wait forever.
    EXPECT_EQ(NpScore_Poll(1, &out), 1) << "nothing pending anywhere";
    ASSERT_EQ(NpScore_RecordScore(0, 1, 5, nullptr), 0);
    ASSERT_EQ(NpScore_RecordScore(1, 1, 5, nullptr), 0);
    EXPECT_TRUE(NpScore_IsFirstPending(0));
    // Slot 1 has a request but stays at 1 because slot 0, the lower number, is also pending and
    // goes first.
    EXPECT_EQ(NpScore_Poll(1, &out), 1);
    EXPECT_FALSE(NpScore_IsFirstPending(1));
    // Both requests are still pending, so the slots are torn down and set up again rather than
    // left holding them for later tests.
    NpScore_Term();
    NpScore_Init();
}

TEST_P(ScoreServiceTest, ScoresWithTheirInformationRankAndReadBack) {
    std::vector<uint8_t> info(kNpGameInfoBytes);
    // The block is a 32-bit little-endian length followed by the bytes. 189 is 47 * 4 + 1, one
    // byte more than 47 whole words, which makes the cut to words visible: the length still reads
    // 189, but only 188 bytes come back. No byte written below is 0, so a 0 in the last place
    // means it was not returned.
    Le_WriteU32(info.data(), 189);
    for (size_t i = 0; i < 189; ++i) info[4 + i] = uint8_t(i + 1);
    // A 0 here says only that the request was accepted; its outcome comes from Run, which also
    // frees the slot and takes it again for the next request.
    ASSERT_EQ(NpScore_RecordScore(slot_, 7, 900, info.data()), 0);
    EXPECT_EQ(Run(), 0);
    SignIn(2);
    ASSERT_EQ(NpScore_RecordScore(slot_, 7, 1200, nullptr), 0);
    EXPECT_EQ(Run(), 0);

    // The 0xCC fill marks bytes that the service must not touch: the identifier at the start of an
    // entry, and the third entry when only two exist. Callers have to go by the total, since
    // unused entries are not cleared.
    std::vector<uint8_t> ranks(3 * kNpRankEntryBytes, 0xCC), infos(3 * kNpGameInfoBytes, 0);
    int32_t total = -1;
    ASSERT_EQ(NpScore_GetRankingByRange(slot_, 7, 0, 1, ranks.data(), infos.data(), 3, &total), 0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(total, 2);
    const uint8_t* second = ranks.data() + kNpRankEntryBytes;
    EXPECT_EQ(Le_ReadU32(ranks.data() + kNpRankRankAt), 1u);
    EXPECT_EQ(Le_ReadU32(second + kNpRankRankAt), 2u);
    EXPECT_EQ(Le_ReadU32(second + kNpRankScoreAt), 900u);
    // Only the low 32 bits of the account id are compared here.
    EXPECT_EQ(Le_ReadU32(second + kNpRankAccountAt), uint32_t(UserId(1)));
    EXPECT_EQ(second[0], 0xCC) << "the caller's identifier block is left alone";
    const uint8_t* secondInfo = infos.data() + kNpGameInfoBytes;
    EXPECT_EQ(Le_ReadU32(secondInfo), 189u);
    EXPECT_EQ(std::memcmp(secondInfo + 4, info.data() + 4, 188), 0) << "47 words come back";
    EXPECT_EQ(secondInfo[4 + 188], 0);
    EXPECT_EQ(ranks[2 * kNpRankEntryBytes + kNpRankRankAt], 0xCC) << "no third entry";

    // Keep-best on board 31: a lower score leaves the entry.
    ASSERT_EQ(NpScore_RecordScore(slot_, 31, 50, nullptr), 0);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(NpScore_RecordScore(slot_, 31, 40, nullptr), 0);
    EXPECT_EQ(Run(), 0);
    std::vector<uint8_t> own(kNpPlayerRankEntryBytes);
    ASSERT_EQ(NpScore_GetOwnRanking(slot_, 31, own.data(), nullptr, 1, &total), 0);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Le_ReadU32(own.data()), 1u);
    // A player entry has 8 bytes ahead of the ordinary rank entry, so the rank offsets count from
    // byte 8. Its first word, checked above, is 1 for a player who is on the board.
    EXPECT_EQ(Le_ReadU32(own.data() + 8 + kNpRankScoreAt), 50u);

    // The invalid board is never found.
    ASSERT_EQ(NpScore_GetRankingByRange(slot_, 999, 0, 1, ranks.data(), infos.data(), 3, &total), 0);
    EXPECT_EQ(Run(), -1);
}

TEST_P(ScoreServiceTest, ADataBlockIsSharedAndReadWholeByAnotherUser) {
    std::vector<uint8_t> block(50000);
    // i * 31 alone repeats every 256 bytes, so a piece of the file written at the wrong multiple
    // of 256 would still match. Adding i / 256 makes each stretch of 256 differ from the others.
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 31 + i / 256);
    // The score goes first so that user 1 has an entry on the board; user 2 later finds the file's
    // id in that entry.
    ASSERT_EQ(NpScore_RecordScore(slot_, 10002, 1, nullptr), 0);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(NpScore_RecordGameData(slot_, 10002, int32_t(block.size()), block.data()), 0);
    EXPECT_EQ(Run(), 0);
    bool exists = false;
    ASSERT_EQ(NpScore_AttachedFileExists(10002, &exists), 0);
    EXPECT_TRUE(exists);

    SignIn(2);
    const uint64_t owner = UserId(1);
    std::vector<uint8_t> entry(kNpPlayerRankEntryBytes), info(kNpGameInfoBytes);
    int32_t total = 0;
    ASSERT_EQ(NpScore_GetUserRanking(slot_, 10002, &owner, entry.data(), info.data(), &total), 0);
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(total, 1);
    ASSERT_EQ(Le_ReadU32(entry.data() + 8 + kNpRankHasGameDataAt), 1u);
    // The 64-bit file id is stored as two little-endian words, the low one first.
    const uint64_t file = Le_ReadU32(entry.data() + 8 + kNpRankFileAt) |
                          uint64_t(Le_ReadU32(entry.data() + 8 + kNpRankFileAt + 4)) << 32;

    // A buffer too small holds the data's first bytes, uncorrupted, and the
    // total tells the caller the data did not fit.
    struct Case {
        int32_t bufferSize;
        int32_t filled;
    } cases[] = {{60000, 50000}, {20000, 20000}};
    for (const Case& c : cases) {
        // The 16 extra bytes lie past the size given to the request, so a write beyond that size
        // changes 0xEE instead of running off the vector.
        std::vector<uint8_t> buffer(size_t(c.bufferSize) + 16, 0xEE);
        int32_t got = -1;
        ASSERT_EQ(NpScore_GetGameData(slot_, 10002, file, &got, c.bufferSize, buffer.data()), 0);
        EXPECT_EQ(Run(), 0);
        // The count is the size of the stored data, not of what was copied: with a 20000-byte
        // buffer it still reads 50000. A caller sees a cut by comparing it with its own buffer
        // size.
        EXPECT_EQ(got, 50000);
        EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + c.filled, block.begin())) << c.bufferSize;
        EXPECT_EQ(buffer[size_t(c.bufferSize)], 0xEE) << "nothing past the buffer";
    }
    int32_t got = 0;
    ASSERT_EQ(NpScore_GetGameData(slot_, 10002, kBoardNoFile, &got, 100, nullptr), 0);
    EXPECT_EQ(Run(), -1);
}

TEST_P(ScoreServiceTest, ALostLinkFinishesWithoutSending) {
    NetServiceStatus_Word() = 2;
    ASSERT_EQ(NpScore_RecordScore(slot_, 3, 77, nullptr), 0);
    int32_t out = 0;
    // Polled directly rather than through Run, to show that the first poll already finishes, with
    // success and without the callback pump. The slot is then deleted and created by hand, as Run
    // would have done.
    EXPECT_EQ(NpScore_Poll(slot_, &out), 0);
    NpScore_DeleteRequest(slot_);
    NpScore_CreateRequest();
    NetServiceStatus_Word() = 1;
    std::vector<uint8_t> ranks(kNpRankEntryBytes);
    int32_t total = -1;
    ASSERT_EQ(NpScore_GetRankingByRange(slot_, 3, 0, 1, ranks.data(), nullptr, 1, &total), 0);
    EXPECT_EQ(Run(), 0);
    // An empty board is a success that does not write the total. The untouched -1 proves that the
    // score of 77 never reached the board, and callers must give the total a starting value.
    EXPECT_EQ(total, -1) << "no entries: the total is left as it was";
}

TEST(LeaderboardGameDataBounds, LongCommentsAndInformationAreCut) {
    const std::string comment(100, 'c');
    const std::vector<uint8_t> info(300, 9);
    LeaderboardGameData data;
    data.Set(comment.data(), comment.size(), info.data(), info.size());
    EXPECT_EQ(data.comment.size(), kLeaderboardCommentMax);
    EXPECT_EQ(data.info.size(), kLeaderboardInfoMax);
    // The same object is used again, so this also shows that setting nothing clears what the first
    // call stored.
    data.Set(nullptr, 0, nullptr, 0);
    EXPECT_FALSE(data.hasData);
}

TEST_P(ScoreServiceTest, LeaderboardRequestsRecordAPageAndItsLargeData) {
    const std::vector<uint8_t> info(300, 0x21);
    for (uint32_t user = 1; user <= 3; ++user) {
        SignIn(user);
        LeaderboardRecordScoreRequest record;
        record.boardId = 12;
        record.score = 1000 * user;
        record.gameData.Set("gg", 2, info.data(), info.size());
        if (user == 2) record.largeData.assign(30000, 0x42);
        ASSERT_EQ(RunRequest(record), kWebApiSuccess) << user;
    }
    LeaderboardGetRankingRequest page;
    page.boardId = 12;
    page.startRank = 0;
    page.AllocateEntries(2);
    ASSERT_EQ(RunRequest(page), kWebApiSuccess);
    EXPECT_EQ(page.ResultCount(), 3);
    ASSERT_EQ(page.Filled(), 2);
    // Scores are 1000 times the user number, so user 3 leads and user 2, the only one with large
    // data, is second. ResultCount is the 3 entries on the board, while Filled is the 2 that the
    // page had room for.
    const LeaderboardRankingEntry& second = page.Entries()[1];
    EXPECT_EQ(second.account.account_id, UserId(2));
    EXPECT_EQ(second.rank, 2);
    EXPECT_EQ(second.score, 2000);
    EXPECT_EQ(second.gameData.info.size(), kLeaderboardInfoMax);
    EXPECT_EQ(second.gameData.info[0], 0x21);
    EXPECT_EQ(second.recorded.GetTick(), 0);

    LeaderboardGetLargeDataRequest large;
    large.boardId = 12;
    large.objectId = second.attachedFileId;
    large.SetBuffer(40000);
    ASSERT_EQ(RunRequest(large), kWebApiSuccess);
    EXPECT_EQ(large.Received(), 30000);
    EXPECT_EQ(large.Data()[29999], 0x42);

    // The object id is text and must be a whole decimal number; an empty, partly numeric or
    // negative one is refused with kWebApiCannotStart.
    for (const char* text : {"", "12ab", "-5"}) {
        LeaderboardGetLargeDataRequest refused;
        refused.objectId = text;
        EXPECT_EQ(RunRequest(refused), kWebApiCannotStart) << text;
    }
}

TEST_P(ScoreServiceTest, EntriesKeepTheirSecondWordAndAreWrittenOnlyByTheirOwnAccount) {
    // Five users on board 20 (whose uploads replace), user n with score 100 n and second word -n;
    // user 3's information is short.
    for (uint32_t user = 1; user <= 5; ++user) {
        SignIn(user);
        LeaderboardRecordScoreRequest record;
        record.boardId = 20;
        record.score = 100 * user;
        record.second = -int32_t(user);
        // User 3 sends 40 bytes where the others send 80, so a length taken from a neighbouring
        // entry or a fixed size would show up.
        const std::vector<uint8_t> info(user == 3 ? 40 : 80, uint8_t(user));
        record.gameData.Set(nullptr, 0, info.data(), info.size());
        ASSERT_EQ(RunRequest(record), kWebApiSuccess) << user;
    }
    // User 5 uploads again: only its own entry changes, whatever it sends.
    LeaderboardRecordScoreRequest again;
    again.boardId = 20;
    again.score = 50;
    again.second = 77;
    ASSERT_EQ(RunRequest(again), kWebApiSuccess);

    // A page of board 20: by rank from the top, or around the player.
    const auto ask = [this](LeaderboardGetRankingRequest& request, bool own, int32_t n) {
        request.boardId = 20;
        request.own = own;
        request.startRank = own ? -1 : 0;
        request.AllocateEntries(n);
        return RunRequest(request);
    };
    LeaderboardGetRankingRequest page;
    ASSERT_EQ(ask(page, false, 10), kWebApiSuccess);
    ASSERT_EQ(page.Filled(), 5);
    EXPECT_EQ(page.ResultCount(), 5);
    const struct {
        uint32_t user;
        int64_t score;
        int32_t second;
        size_t info;
    } expected[] = {{4, 400, -4, 80}, {3, 300, -3, 40}, {2, 200, -2, 80}, {1, 100, -1, 80}, {5, 50, 77, 0}};
    for (size_t i = 0; i < 5; ++i) {
        const LeaderboardRankingEntry& e = page.Entries()[i];
        EXPECT_EQ(e.account.account_id, UserId(expected[i].user)) << i;
        EXPECT_EQ(e.score, expected[i].score) << i;
        EXPECT_EQ(e.second, expected[i].second) << i;
        EXPECT_EQ(e.gameData.info.size(), expected[i].info) << "the information is as long as it was sent";
    }

    // Around the player: user 2 at rank 3 with one entry either side.
    SignIn(2);
    LeaderboardGetRankingRequest around;
    ASSERT_EQ(ask(around, true, 3), kWebApiSuccess);
    ASSERT_EQ(around.Filled(), 3);
    // For a page around the player the count is that of the entries returned, 3, although the
    // board holds 5; the page from the top reported all 5. The three ranks are 2, 3 and 4, with
    // the player in the middle.
    EXPECT_EQ(around.ResultCount(), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(around.Entries()[size_t(i)].rank, 2 + i);
    EXPECT_EQ(around.Entries()[1].account.account_id, UserId(2));
    // The board's page of 100 around the player holds all five.
    LeaderboardGetRankingRequest wide;
    ASSERT_EQ(ask(wide, true, 100), kWebApiSuccess);
    EXPECT_EQ(wide.Filled(), 5);
    // A page of one is the player's entry alone.
    LeaderboardGetRankingRequest own;
    ASSERT_EQ(ask(own, true, 1), kWebApiSuccess);
    ASSERT_EQ(own.Filled(), 1);
    EXPECT_EQ(own.Entries()[0].rank, 3);
    EXPECT_EQ(own.Entries()[0].second, -2);
}

// Every TEST_P above runs once per back-end, and the fixture skips the PostgreSQL run where its
// programs are not installed. The plain TESTs need no storage and run once.
INSTANTIATE_TEST_SUITE_P(Backends, ScoreServiceTest, ::testing::Values(ScoreBackend::Sqlite, ScoreBackend::Postgres),
                         ScoreBackendName);

}  // namespace
