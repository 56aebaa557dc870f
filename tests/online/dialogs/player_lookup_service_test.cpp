// Looking up another player over a lobby service on SQLite: user 1 uploads
// their online record, counts and a replay as the online menus do; user 2
// fetches the record (the counts stay on user 1's machine), narrows the
// recent matches by character and downloads the replay. Players without a record, or with a record or replay no game
// writes, get the no-data board, the error board or the unusable-replay row.
// Replays attached to replay board entries download from the entry, and a
// shown one becomes the slot image its playback reads.
#include "online/dialogs/player_lookup.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "net/net_cloud_slots.h"
#include "net/net_record_codec.h"
#include "net/stats/leaderboard_requests.h"
#include "net/stats/title_cloud_requests.h"
#include "replay/replay_slots.h"
#include "score_service_fixture.h"
#include "uploaded_replay_samples.h"

namespace {

constexpr int32_t kViewKind = 0;  // a list's view: the record in data slot 1, the replay in slot 2
constexpr int32_t kRecordBlock = 1;
constexpr int32_t kReplayBlock = 2;

std::vector<uint8_t> Fixture(const char* name) {
    std::ifstream in(std::string(TALVORIN_SOURCE_DIR) + "/data/replay/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Rin's record: two characters played as often (the lower one is the
// favourite), the other with more points (the main character), and four
// recent matches of characters 3, 5, 3, 5.
std::vector<uint8_t> RinsRecord() {
    NetOnlineData record;
    std::snprintf(record.stats.header.name, sizeof record.stats.header.name, "%s", "Rin");
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t chara = i % 2 ? 5 : 3;
        NetOnlineData_CountMatch(record, chara, false, 7, false, i < 2);
        uint16_t column[kNetLogRows] = {};
        const uint16_t date[] = {2026, 12, 19, 20, uint16_t(10 + i)};
        std::copy(std::begin(date), std::end(date), column + kNetLogRowDate);
        column[kNetLogRowChara] = uint16_t(chara);
        column[kNetLogRowResult] = i < 2 ? kNetLogWon : kNetLogLost;
        NetBattleLog_PushColumn(record.log, column);
    }
    NetOnlineData_SetPoints(record, 3, 120);
    NetOnlineData_SetPoints(record, 5, 900);
    std::vector<uint8_t> image(kNetSaveImageBytes);
    NetOnlineData_SaveWrite(record, image.data());
    return image;
}

class PlayerLookupTest : public ScoreServiceTest {
protected:
    void TearDown() override {
        lookup.Reset();
        NetWebApiSlot_AbortAll();
        ScoreServiceTest::TearDown();
    }
    void Upload(int32_t block, const std::vector<uint8_t>& data) {
        TitleCloudUploadRequest upload;
        upload.id = block;
        upload.data = data;
        upload.info = {0};
        ASSERT_EQ(RunRequest(upload), kWebApiSuccess);
    }
    void UploadCounts(int64_t disconnects, int64_t matches) {
        TitleCloudSetVariablesRequest set;
        set.entries = {{1, false, 0}, {2, false, disconnects}, {3, false, matches}};
        ASSERT_EQ(RunRequest(set), kWebApiSuccess);
    }
    // Steps the look-up once a frame while a request of it runs.
    void Step() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (lookup.Update() && std::chrono::steady_clock::now() < limit) {
            Store_RunCallbacks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void LookUp(uint32_t user) {
        ASSERT_TRUE(lookup.Start(NpAccountIdRecord_FromId(UserId(user), 0), kViewKind));
        Step();
    }
    NetPlayerLookup lookup;
};

TEST_P(PlayerLookupTest, AnotherPlayersRecordRecentMatchesAndReplay) {
    Upload(kRecordBlock, RinsRecord());
    UploadCounts(3, 50);
    const std::vector<uint8_t> replay = Fixture("uploaded_v5.rpu");
    ASSERT_FALSE(replay.empty());
    Upload(kReplayBlock, replay);

    SignIn(2);
    UploadCounts(25, 80);
    LookUp(1);
    ASSERT_EQ(lookup.state, kNetLookupBoard);
    EXPECT_EQ(lookup.errorKind, kNetLookupErrorNone);
    EXPECT_FALSE(lookup.isSelf);
    const NetBoardRecord& shown = NetBoardResult_Get().record;
    EXPECT_EQ(shown.kind, kNetLookupBoardReady) << "the board record is handed to the view";
    EXPECT_EQ(shown.name, "Rin");
    // Another account's counts stay on its own machine: the look-up shows
    // none rather than the viewer's own 25 disconnects.
    EXPECT_EQ(shown.words[1], 0);
    EXPECT_EQ(shown.ids[1], 5) << "the main character has the most points";
    EXPECT_EQ(shown.ids[3], 3) << "equal plays: the lower character is the favourite";
    EXPECT_EQ(shown.ids[4], 2);
    EXPECT_EQ(lookup.data->disconnects, 0u);
    EXPECT_EQ(lookup.data->matches, 0u);

    // The recent matches: all four, then character 5's two, then a
    // character nobody played.
    struct Case {
        NetFilterRecord filter;
        std::vector<uint16_t> minutes;  // newest first
    } cases[] = {
        {{}, {13, 12, 11, 10}},
        {{0, 0, 1, 5, 0}, {13, 11}},
        {{0, 0, 1, 5, 1}, {11}},
        {{0, 0, 1, 9, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.chara);
        lookup.ApplyFilter(c.filter);
        std::vector<uint16_t> minutes;
        for (int32_t e = 0; e < kNetLogEntries && lookup.matches->rows[kNetLogRowDate].values[e] != 0; ++e)
            minutes.push_back(lookup.matches->rows[4].values[e]);
        EXPECT_EQ(minutes, c.minutes);
    }

    ASSERT_TRUE(lookup.StartReplay());
    Step();
    ASSERT_EQ(lookup.state, kNetLookupReplayShown);
    EXPECT_EQ(ReplaySlot_PlayerName(lookup.replay.replay.header, 1), "Marrow");
    EXPECT_EQ(lookup.replay.replay.bodyLength, replay.size() - kUploadedReplayHeaderBytes);
    for (int32_t side = 0; side < 2; ++side)
        EXPECT_EQ(lookup.replay.replay.header[kSlotSideFlagAt + size_t(side)], 2) << "neither side is user 2";
}

TEST_P(PlayerLookupTest, RecordsAndReplaysNoGameWritesGetTheirBoardsAndRows) {
    // User 3 never uploaded; user 4's record is cut short; user 5's is of
    // the right size but its name has no end; user 6's replay is too short.
    SignIn(4);
    std::vector<uint8_t> record = RinsRecord();
    Upload(kRecordBlock, std::vector<uint8_t>(record.begin(), record.begin() + 5000));
    SignIn(5);
    std::vector<uint8_t> unended = record;
    for (uint8_t& b : unended) b = b == 0 ? 0x41 : b;  // every zero gone: no name ends
    Upload(kRecordBlock, unended);
    SignIn(6);
    Upload(kRecordBlock, record);
    UploadCounts(0, 3);
    const std::vector<uint8_t> shortReplay = Fixture("uploaded_621_bytes.rpu");
    ASSERT_FALSE(shortReplay.empty());
    Upload(kReplayBlock, shortReplay);

    SignIn(2);
    // A view kind without a data slot cannot be asked for; the slot is
    // given back for the look-ups after it.
    EXPECT_FALSE(lookup.Start(NpAccountIdRecord_FromId(UserId(6), 0), 7));
    EXPECT_EQ(lookup.state, kNetLookupError);
    EXPECT_FALSE(g_NetWebApiSlotStatus[0].busy);
    struct Case {
        uint32_t user;
        int32_t state, errorKind, boardKind;
    } cases[] = {
        {3, kNetLookupNoData, kNetLookupErrorNoData, kNetLookupBoardNoData},
        {4, kNetLookupError, kNetLookupErrorFailed, kNetLookupBoardError},
        {5, kNetLookupError, kNetLookupErrorFailed, kNetLookupBoardError},
        {6, kNetLookupBoard, kNetLookupErrorNone, kNetLookupBoardReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        LookUp(c.user);
        EXPECT_EQ(lookup.state, c.state);
        EXPECT_EQ(lookup.errorKind, c.errorKind);
        EXPECT_EQ(NetBoardResult_Get().record.kind, c.boardKind);
        if (c.state == kNetLookupError) {
            EXPECT_TRUE(NetBoardResult_Get().record.name.empty()) << "nothing half-read";
        }
        EXPECT_FALSE(g_NetWebApiSlotStatus[0].busy) << "the slot is given back";
    }
    ASSERT_TRUE(lookup.StartReplay());
    Step();
    EXPECT_EQ(lookup.state, kNetLookupReplayRefused);
    EXPECT_EQ(lookup.replayRow, kNetRowReplayUnusable);
}

TEST_P(PlayerLookupTest, AReplayBoardEntrysReplayIsShownAskedAboutOrRefused) {
    constexpr int32_t kReplayBoard = 210;
    struct Case {
        const char* what;
        std::vector<uint8_t> upload;
        int32_t state;
    };
    const Case cases[] = {
        {"a whole replay", UploadedReplaySample_Make(5, UploadedSampleDamage::kNone), kNetLookupReplayShown},
        {"another format", UploadedReplaySample_Make(4, UploadedSampleDamage::kNone), kNetLookupReplayAsk},
        {"621 bytes", UploadedReplaySample_Make(5, UploadedSampleDamage::kShort), kNetLookupReplayRefused},
        {"a body past the data", UploadedReplaySample_Make(5, UploadedSampleDamage::kBodyPastEnd),
         kNetLookupReplayRefused},
        {"a body that is no replay", UploadedReplaySample_Make(5, UploadedSampleDamage::kBodyNotReplay),
         kNetLookupReplayRefused},
        {"more than the download buffer", UploadedReplaySample_Make(5, UploadedSampleDamage::kOversize),
         kNetLookupReplayRefused},
    };
    // User 3 + i uploads case i to the replay board; user 3 also keeps a
    // record, the others none.
    const uint32_t firstUser = 3;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SignIn(firstUser + uint32_t(i));
        if (i == 0) Upload(kRecordBlock, RinsRecord());
        LeaderboardRecordScoreRequest record;
        record.boardId = kReplayBoard;
        record.score = int64_t(100 + i);
        record.largeData = cases[i].upload;
        ASSERT_EQ(RunRequest(record), kWebApiSuccess) << cases[i].what;
    }
    SignIn(2);
    LeaderboardGetRankingRequest page;
    page.boardId = kReplayBoard;
    page.startRank = 0;
    page.AllocateEntries(int32_t(std::size(cases)));
    ASSERT_EQ(RunRequest(page), kWebApiSuccess);
    ASSERT_EQ(page.Filled(), int32_t(std::size(cases)));
    const auto fileOf = [&](uint32_t user) {
        for (const LeaderboardRankingEntry& e : page.Entries())
            if (e.account.account_id == UserId(user)) return e.attachedFileId;
        return std::string();
    };

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const uint32_t user = firstUser + uint32_t(i);
        LookUp(user);
        const int32_t board = i == 0 ? kNetLookupBoard : kNetLookupNoData;
        ASSERT_EQ(lookup.state, board) << "the replay is asked for from the data or the no-data page";
        EXPECT_FALSE(lookup.BuildImage()) << "no image without a shown replay";
        ASSERT_TRUE(lookup.StartEntryReplay(kReplayBoard, fileOf(user)));
        Step();
        EXPECT_EQ(lookup.state, c.state);
        if (c.state == kNetLookupReplayRefused) {
            EXPECT_EQ(lookup.replayRow, kNetRowReplayUnusable);
            EXPECT_EQ(lookup.replay.replay.Version(), 0u) << "nothing stale to show";
        } else {
            EXPECT_EQ(ReplaySlot_PlayerName(lookup.replay.replay.header, 1), "Marrow");
            EXPECT_EQ(lookup.replay.replay.Version(), c.state == kNetLookupReplayAsk ? 4u : 5u)
                << "the version word stays as uploaded, whoever uploaded it";
            EXPECT_EQ(lookup.replay.replay.header[kSlotKindAt + 1], 1) << "somebody else uploaded it";
            EXPECT_EQ(lookup.replay.replay.header[kSlotSideFlagAt + 1], 2) << "the second side is somebody else";
        }
        if (c.state == kNetLookupReplayAsk) lookup.ConfirmOtherVersion();
        if (c.state != kNetLookupReplayRefused) {
            // The slot image: the header, then the body the playback reads.
            ASSERT_TRUE(lookup.BuildImage());
            EXPECT_EQ(lookup.state, kNetLookupReplayImage);
            ASSERT_EQ(lookup.image.size(), kReplaySlotBytes);
            const uint32_t length = ReplaySlot_DataLength(lookup.image.data());
            ASSERT_EQ(length, c.upload.size() - kUploadedReplayHeaderBytes);
            EXPECT_TRUE(std::equal(c.upload.end() - length, c.upload.end(), ReplaySlot_Data(lookup.image.data())));
        }
        lookup.EndReplay();
        EXPECT_EQ(lookup.state, board) << "back to the page the replay was asked from";
        EXPECT_TRUE(lookup.image.empty());
    }
    // An attached-file id that is no file number is refused at once.
    LookUp(firstUser + 1);
    EXPECT_FALSE(lookup.StartEntryReplay(kReplayBoard, "12ab"));
    EXPECT_EQ(lookup.state, kNetLookupReplayRefused);
    EXPECT_EQ(lookup.replayRow, kNetRowReplayUnusable);
}

INSTANTIATE_TEST_SUITE_P(Backends, PlayerLookupTest, ::testing::Values(ScoreBackend::Sqlite), ScoreBackendName);

}  // namespace
