// Two machines after a match: the finish notices and replies, the resend
// of an unanswered notice, and the report of the match to the cloud and to
// the boards of a lobby service.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "files/byte_writer.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_online_data.h"
#include "net/postmatch/post_match.h"
#include "net/stats/leaderboard_requests.h"
#include "score_service_fixture.h"
#include "session_nodes.h"

namespace {

constexpr uint64_t kA = 1, kB = 2;
constexpr int32_t kDistance = 5;  // a delay of 3

struct Machine {
    uint64_t id = 0;
    std::unique_ptr<NetPostMatch> post;
    std::vector<NetRecvDatagram> inbox;
    std::vector<int32_t> noticeFrames;
    std::vector<uint8_t> answersSent;
    int32_t cloudStarts = 0;
};

// Two machines whose managers are connected to each other; what one sends
// arrives at the other at the next frame.
struct Pair {
    SessionNodes nodes{{kA, kB}};
    std::map<uint64_t, Machine> machines;
    int32_t frame = 0;

    Pair() {
        for (uint64_t id : {kA, kB}) {
            const uint64_t other = id == kA ? kB : kA;
            Machine& m = machines[id];
            m.id = id;
            NetManager& manager = nodes[id].manager;
            ConnectSessionMember peer;
            peer.account_id = other;
            peer.peer_address.id = other;
            manager.Relay().SetPeer(peer, kDistance);
            manager.Relay().connected = true;
            manager.result_ready = true;
            NetPostMatchLinks links;
            links.send = [this, id, other](const NetPeerAddress&, const uint8_t* data, size_t size) {
                Machine& self = machines[id];
                if (data[0] == kNetFinishQuery) self.noticeFrames.push_back(frame);
                if (data[0] == kNetFinishAnswer) self.answersSent.push_back(data[size - 1]);
                machines[other].inbox.push_back(DatagramFrom(id, std::vector<uint8_t>(data, data + size)));
            };
            links.start_match_variables = [this, id] { return ++machines[id].cloudStarts, true; };
            links.start_profile_upload = [this, id] { return ++machines[id].cloudStarts, true; };
            links.poll_cloud = [](int32_t, int32_t* result) { return *result = 0, true; };
            m.post = std::make_unique<NetPostMatch>(manager, links, id);
        }
    }
    NetRelay& Relay(uint64_t id) { return nodes[id].manager.Relay(); }
    void Frame() {
        ++frame;
        for (auto& [id, m] : machines) {
            std::vector<NetRecvDatagram> arrived;
            arrived.swap(m.inbox);
            for (const NetRecvDatagram& d : arrived) {
                if (d.data[0] == kNetFinishQuery) m.post->HandleFinish(d);
                if (d.data[0] == kNetFinishAnswer) m.post->HandleFinishReply(d);
            }
        }
        for (auto& [id, m] : machines) m.post->StepA();
    }
    bool Done() { return machines[kA].post->A() == kNetPostMatchDone && machines[kB].post->A() == kNetPostMatchDone; }
};

class PostMatch : public ::testing::Test {
protected:
    void SetUp() override { NetScore_FinishAll(); }
    void TearDown() override { NetScore_FinishAll(); }
};

TEST_F(PostMatch, NoticesSentAtOnceReachTheUploadsOnceOnEachSide) {
    Pair pair;
    pair.machines[kA].post->Begin();
    pair.machines[kB].post->Begin();
    for (int i = 0; i < 100 && !pair.Done(); ++i) pair.Frame();
    ASSERT_TRUE(pair.Done());
    for (uint64_t id : {kA, kB}) {
        const Machine& m = pair.machines[id];
        EXPECT_EQ(m.post->TimesAtTwo(), 1) << id;
        EXPECT_EQ(m.post->Resends(), 0) << id;
        EXPECT_EQ(m.answersSent, std::vector<uint8_t>{1}) << id;
        EXPECT_TRUE(pair.Relay(id).own_acknowledged);
        EXPECT_TRUE(pair.Relay(id).peer_finished);
        // An invalid result uploads no score but both cloud records.
        EXPECT_EQ(m.cloudStarts, 2) << id;
        EXPECT_EQ(m.post->FailureMarker(), 0);
    }
    for (int32_t upload = 0; upload < kNetMatchUploads; ++upload) EXPECT_EQ(NetScore_Slot(upload).status, 0);
}

TEST_F(PostMatch, ANoticeWhileTheBattleRunsIsAnsweredNotYetAndResent) {
    Pair pair;
    pair.Relay(kB).battle_running = true;
    pair.machines[kA].post->Begin();
    for (int i = 0; i < 100 && pair.machines[kA].noticeFrames.size() < 2; ++i) pair.Frame();
    const std::vector<int32_t>& sent = pair.machines[kA].noticeFrames;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(pair.machines[kB].answersSent.front(), 0);
    EXPECT_GE(sent[1] - sent[0], 2 * (kDistance - 2)) << "the resend waits 2 x delay frames";
    EXPECT_FALSE(pair.Relay(kB).peer_finished);
    // Once B's battle is over the notice is accepted; B has sent none, so A
    // goes on through its resend limit: two resends since the last "not yet".
    pair.Relay(kB).battle_running = false;
    for (int i = 0; i < 100 && pair.machines[kA].post->A() < 3; ++i) pair.Frame();
    EXPECT_TRUE(pair.Relay(kB).peer_finished);
    EXPECT_TRUE(pair.Relay(kA).own_acknowledged);
    EXPECT_EQ(pair.machines[kA].post->Resends(), 2);
    EXPECT_EQ(pair.machines[kA].post->TimesAtTwo(), 1);
}

TEST_F(PostMatch, NoticesAndRepliesOfTheWrongLengthAreDropped) {
    Pair pair;
    pair.machines[kA].post->Begin();
    std::vector<uint8_t> notice = {kNetFinishQuery, 0, 0, 0, 0, 0, 0, 0, kA, 0};
    pair.machines[kB].post->HandleFinish(DatagramFrom(kA, notice));
    notice.resize(8);
    pair.machines[kB].post->HandleFinish(DatagramFrom(kA, notice));
    EXPECT_TRUE(pair.machines[kB].answersSent.empty());
    EXPECT_FALSE(pair.Relay(kB).peer_finished);
    const std::vector<uint8_t> reply = {kNetFinishAnswer, 0, 0, 0, 0, 0, 0, 0, kB};
    pair.machines[kA].post->HandleFinishReply(DatagramFrom(kB, reply));
    EXPECT_FALSE(pair.Relay(kA).own_acknowledged);
    // A reply of another machine does not count either.
    const std::vector<uint8_t> stranger = {kNetFinishAnswer, 0, 0, 0, 0, 0, 0, 0, 9, 1};
    pair.machines[kA].post->HandleFinishReply(DatagramFrom(9, stranger));
    EXPECT_FALSE(pair.Relay(kA).own_acknowledged);
}

// The report through the score service of a lobby service.
class PostMatchReport : public ScoreServiceTest {
protected:
    // The entries of a board and the first one's score.
    int32_t BoardEntries(int32_t board, int64_t* firstScore) {
        LeaderboardGetRankingRequest page;
        page.boardId = board;
        page.startRank = 0;
        page.AllocateEntries(4);
        if (RunRequest(page) != kWebApiSuccess) return -1;
        if (page.Filled() > 0) *firstScore = page.Entries()[0].score;
        return page.ResultCount();
    }
};

TEST_P(PostMatchReport, AFinishedMatchIsReportedOnceToEachBoard) {
    Pair pair;
    NetPostMatch& post = *pair.machines[kA].post;
    post.result.valid = 1;
    post.result.board0 = 4;
    post.result.score0 = 1500;
    post.result.score1 = 1600;
    post.result.score2 = 1700;
    post.result.score3 = 12;
    post.result.score4 = 3;
    post.StartUploads();
    for (int i = 0; i < 20000 && post.A() != kNetPostMatchDone; ++i) {
        Store_RunCallbacks();
        post.StepA();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(post.A(), kNetPostMatchDone);
    EXPECT_EQ(post.FailureMarker(), 0) << post.FailureResult();
    // Steps after the end and a second start report nothing more.
    post.StepA();
    post.StartUploads();
    const std::pair<int32_t, int64_t> boards[] = {{4, 1500}, {27, 1600}, {30, 1700}, {150, 12}, {180, 3}};
    for (const auto& [board, score] : boards) {
        int64_t first = -1;
        EXPECT_EQ(BoardEntries(board, &first), 1) << board;
        EXPECT_EQ(first, score) << board;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PostMatchReport, ::testing::Values(ScoreBackend::Sqlite), ScoreBackendName);

}  // namespace
