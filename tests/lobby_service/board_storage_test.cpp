// Leaderboards and shared files in the lobby service's storage, on each
// back-end.
#include <gtest/gtest.h>

#include <memory>

#include "lobby_service/board_storage.h"
#include "pg_cluster.h"
#include "support/temp_folder.h"

namespace {

enum class BoardBackend { Sqlite, Postgres };

constexpr uint64_t kAlice = kLobbyUserIdBase | 1;
constexpr uint64_t kBob = kLobbyUserIdBase | 2;
constexpr uint64_t kCarol = kLobbyUserIdBase | 3;

// Each test runs once per back-end with a folder and storage of its own, so ranks and file counts
// start from nothing. SetUp leaves board_ holding the id of board007, which the tests use as their
// board.
class BoardStorageTest : public ::testing::TestWithParam<BoardBackend> {
protected:
    void SetUp() override {
        std::string location = (folder_ / "lobby.db").string();
        std::string error;
        if (GetParam() == BoardBackend::Postgres) {
            bool missing = false;
            cluster_ = std::make_unique<PgCluster>();
            if (!cluster_->Start(&error, &missing)) {
                // A failed start that sets missing skips the test, while one that does not is a
                // failure. Either way the test body does not run, so boards_ is never used while
                // null.
                if (missing) GTEST_SKIP() << "skipped: " << error;
                FAIL() << error;
            }
            // The same Open call takes a file path for SQLite and a connection string for
            // PostgreSQL.
            location = cluster_->Connection();
        }
        boards_ = BoardStorage_Open(location, &error);
        ASSERT_TRUE(boards_) << error;
        ASSERT_EQ(boards_->Find("board007", &board_), LobbyStatus::Ok);
    }

    // The second word and the details are derived from the score, so a test can tell whether they
    // moved together with it: 350 brings 700 and {350, -350}. A failed ASSERT in here leaves only
    // this helper, and the calling test goes on.
    void Upload(uint64_t user, int32_t score, BoardUploadMethod method = BoardUploadMethod::ForceUpdate,
                bool* changed = nullptr) {
        bool ignored = false;
        ASSERT_EQ(boards_->Upload(board_, user, method, score, score * 2, {score, -score}, changed ? changed : &ignored),
                  LobbyStatus::Ok);
    }

    // Members are destroyed in reverse order: the storage closes before the cluster goes, and the
    // folder goes last.
    TempFolder folder_;
    std::unique_ptr<PgCluster> cluster_;
    std::unique_ptr<BoardStorage> boards_;
    uint64_t board_ = 0;
};

TEST_P(BoardStorageTest, OnlyTheGamesBoardNamesAreBoards) {
    // The number has a fixed width, so board07 and board1000 are refused where board007 is found,
    // and each place must be a digit, which rules out data_slot_1x.
    struct Case {
        const char* name;
        bool found;
    } cases[] = {{"board000", true},     {"debug_board998", true},  {"data_slot_00", true},
                 {"debug_data_slot_98", true}, {"invalid_board", false}, {"debug_invalid_board", false},
                 {"board1000", false},   {"board07", false},        {"data_slot_1x", false}, {"", false}};
    for (const Case& c : cases) {
        uint64_t board = 0;
        EXPECT_EQ(boards_->Find(c.name, &board), c.found ? LobbyStatus::Ok : LobbyStatus::NotFound) << c.name;
        if (c.found) {
            EXPECT_NE(board, 0u) << c.name;
        }
    }
    // Looking a name up again must give the same id, since entries are stored under it.
    uint64_t again = 0;
    ASSERT_EQ(boards_->Find("board007", &again), LobbyStatus::Ok);
    EXPECT_EQ(again, board_);
}

TEST_P(BoardStorageTest, KeepBestAndForceUpdateRankHighToLow) {
    Upload(kAlice, 300);
    Upload(kBob, 500);
    Upload(kCarol, 100);
    // It starts as true so that the false expected below must have been written by the upload.
    bool changed = true;
    // 400 is below the 500 Bob has, so KeepBest leaves his entry alone; Carol's 350 beats her 100
    // and replaces it. ForceUpdate then lowers Bob from 500 to 200, which gives the order Carol
    // 350, Alice 300, Bob 200.
    Upload(kBob, 400, BoardUploadMethod::KeepBest, &changed);
    EXPECT_FALSE(changed);
    Upload(kCarol, 350, BoardUploadMethod::KeepBest, &changed);
    EXPECT_TRUE(changed);
    Upload(kBob, 200, BoardUploadMethod::ForceUpdate, &changed);
    EXPECT_TRUE(changed);

    std::vector<BoardEntry> page;
    ASSERT_EQ(boards_->Global(board_, 1, 10, &page), LobbyStatus::Ok);
    ASSERT_EQ(page.size(), 3u);
    const uint64_t order[] = {kCarol, kAlice, kBob};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(page[i].user, order[i]);
        EXPECT_EQ(page[i].rank, i + 1);
        EXPECT_EQ(page[i].file, kBoardNoFile);
    }
    EXPECT_EQ(page[0].score, 350);
    EXPECT_EQ(page[0].second, 700) << "the second word goes with its score";
    EXPECT_EQ(page[0].details, (std::vector<int32_t>{350, -350}));

    // The offsets are relative to Bob's rank 3 and ask for ranks 2 to 4; there is no rank 4, so
    // two entries come back.
    ASSERT_EQ(boards_->AroundUser(board_, kBob, -1, 1, &page), LobbyStatus::Ok);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].user, kAlice);
    EXPECT_EQ(page[1].rank, 3);
    // A user without an entry is left out and is no error. The answer comes in rank order, not in
    // the order asked, and Bob keeps his board rank 3 though he is second in the answer.
    ASSERT_EQ(boards_->ForUsers(board_, {kBob, kLobbyUserIdBase | 9, kCarol}, &page), LobbyStatus::Ok);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].user, kCarol);
    EXPECT_EQ(page[1].rank, 3);
    int32_t count = 0;
    ASSERT_EQ(boards_->Count(board_, &count), LobbyStatus::Ok);
    EXPECT_EQ(count, 3);
}

TEST_P(BoardStorageTest, UploadsAreBounded) {
    bool changed = false;
    // One word over the limit is refused whole and not cut to fit.
    EXPECT_EQ(boards_->Upload(board_, kAlice, BoardUploadMethod::ForceUpdate, 1, 0,
                              std::vector<int32_t>(kBoardMaxDetailWords + 1), &changed),
              LobbyStatus::TooLarge);
    EXPECT_EQ(boards_->Upload(board_ + 100, kAlice, BoardUploadMethod::ForceUpdate, 1, 0, {}, &changed),
              LobbyStatus::NotFound);
    uint64_t file = 0;
    EXPECT_EQ(boards_->Share(kAlice, "big", 0, std::string(kBoardMaxFileBytes + 1, 'x'), &file), LobbyStatus::TooLarge);
    // Every share up to the limit succeeds, which also shows that the refused "big" took no place
    // among Alice's files.
    for (uint32_t i = 0; i < kBoardMaxFilesPerUser; ++i)
        ASSERT_EQ(boards_->Share(kAlice, "f" + std::to_string(i), 0, "x", &file), LobbyStatus::Ok);
    EXPECT_EQ(boards_->Share(kAlice, "one more", 0, "x", &file), LobbyStatus::TooLarge);
    // Sharing a name again replaces it and is no new file.
    EXPECT_EQ(boards_->Share(kAlice, "f0", 0, "y", &file), LobbyStatus::Ok);
}

TEST_P(BoardStorageTest, SharedFilesAttachToTheOwnersEntryAndReadInChunks) {
    // Bob gets an entry too, so that the refused Attach below can only be about who owns the file.
    Upload(kAlice, 10);
    Upload(kBob, 20);
    std::string bytes(50000, '\0');
    // The i / 251 term keeps the pattern from repeating every 256 bytes, so a chunk stored or read
    // at a wrong offset shows up in the comparison: byte 0 is 0 and byte 256 is 1.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 251);
    uint64_t file = 0;
    // Each chunk's offset equals the number of bytes shared so far, and only the last chunk may be
    // shorter.
    for (size_t at = 0; at < bytes.size(); at += kBoardMaxChunkBytes)
        ASSERT_EQ(boards_->Share(kAlice, "data1", uint32_t(at), bytes.substr(at, kBoardMaxChunkBytes), &file),
                  LobbyStatus::Ok);
    // Refused calls get their own variable, so file keeps the id used further down.
    uint64_t other = 0;
    EXPECT_EQ(boards_->Share(kAlice, "data1", 7, "gap", &other), LobbyStatus::BadRequest) << "chunks go in order";
    // This offset does continue the file correctly, so it is the size that gets refused.
    EXPECT_EQ(boards_->Share(kAlice, "data1", uint32_t(bytes.size()), std::string(kBoardMaxFileBytes, 'z'), &other),
              LobbyStatus::TooLarge);
    EXPECT_EQ(boards_->Attach(board_, kBob, file), LobbyStatus::NotYours);
    EXPECT_EQ(boards_->Attach(board_, kAlice, file + 1000), LobbyStatus::NotFound);
    ASSERT_EQ(boards_->Attach(board_, kAlice, file), LobbyStatus::Ok);

    std::vector<BoardEntry> page;
    ASSERT_EQ(boards_->ForUsers(board_, {kAlice}, &page), LobbyStatus::Ok);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].file, file);

    // The bytes read so far are the next offset. At most 8192 come per read, so 50000 bytes take
    // at least seven; the read at offset 50000 is still Ok and its empty chunk ends the loop. The
    // size reported is the whole file's, not the chunk's.
    std::string read;
    for (;;) {
        std::string chunk;
        uint32_t size = 0;
        ASSERT_EQ(boards_->Read(file, uint32_t(read.size()), 8192, &chunk, &size), LobbyStatus::Ok);
        EXPECT_EQ(size, bytes.size());
        if (chunk.empty()) break;
        read += chunk;
    }
    EXPECT_EQ(read, bytes);
    std::string chunk;
    uint32_t size = 0;
    EXPECT_EQ(boards_->Read(file + 1000, 0, 10, &chunk, &size), LobbyStatus::NotFound);
}

// A board file made before entries kept their second word opens, keeps its
// entries and takes the word from then on.
TEST(BoardStorageFile, AnOlderBoardFileGainsTheSecondWord) {
    TempFolder folder;
    const std::string location = (folder / "lobby.db").string();
    std::string error;
    {
        // For SQLite the boards live in a file named after the location plus .boards, so this is
        // the file the later Open finds. The block closes this link before the storage opens the
        // same file. The rank key is the negated score, so ascending keys run from the best score
        // down.
        std::unique_ptr<SqlLink> old = SqlLink_OpenSqlite(
            location + ".boards",
            "CREATE TABLE boards (id INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE);"
            "CREATE TABLE board_entries (board INTEGER NOT NULL, member INTEGER NOT NULL, score INTEGER NOT NULL,"
            " rank_key INTEGER NOT NULL, stamp INTEGER NOT NULL, details BLOB NOT NULL, file INTEGER NOT NULL,"
            " PRIMARY KEY (board, member));"
            "INSERT INTO boards (id, name) VALUES (1, 'board007');"
            "INSERT INTO board_entries VALUES (1, 5, 40, -40, 1, '', -1);",
            &error);
        ASSERT_TRUE(old) << error;
    }
    std::unique_ptr<BoardStorage> boards = BoardStorage_Open(location, &error);
    ASSERT_TRUE(boards) << error;
    bool changed = false;
    // Board 1 is the row inserted above, so the upload succeeds only if the old board kept its id.
    ASSERT_EQ(boards->Upload(1, 6, BoardUploadMethod::ForceUpdate, 50, 9, {}, &changed), LobbyStatus::Ok);
    std::vector<BoardEntry> page;
    ASSERT_EQ(boards->Global(1, 1, 10, &page), LobbyStatus::Ok);
    ASSERT_EQ(page.size(), 2u);
    // The new entry's 50 ranks ahead of the old 40, so the first place must show the word just
    // uploaded.
    EXPECT_EQ(page[0].second, 9);
    EXPECT_EQ(page[1].user, 5u);
    EXPECT_EQ(page[1].second, 0) << "the entry from before";
}

// The last argument ends the test names in Sqlite or Postgres instead of an index.
INSTANTIATE_TEST_SUITE_P(Backends, BoardStorageTest,
                         ::testing::Values(BoardBackend::Sqlite, BoardBackend::Postgres),
                         [](const auto& info) { return info.param == BoardBackend::Sqlite ? "Sqlite" : "Postgres"; });

}  // namespace
