// Two machines after a match: the finish notices and replies, the resend
// of an unanswered notice, and the report of the match to the cloud and to
// the boards of a lobby service, also by two game processes after their
// match; the report after a room match and the post-match menu's upload.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "files/byte_writer.h"
#include "netplay_processes.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_online_data.h"
#include "net/online_link.h"
#include "net/postmatch/post_match.h"
#include "net/stats/leaderboard_requests.h"
#include "score_service_fixture.h"
#include "room_wait_pads.h"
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
                machines[other].inbox.push_back(DatagramFrom(id, std::vector<uint8_t>(data, data + size)));
            };
            links.start_match_variables = [this, id] { return ++machines[id].cloudStarts, true; };
            links.start_profile_upload = [this, id](int32_t) { return ++machines[id].cloudStarts, true; };
            links.poll_cloud = [](int32_t, int32_t* result) { return *result = 0, true; };
            m.post = std::make_unique<NetPostMatch>(manager, links, id);
        }
    }
    NetRelay& Relay(uint64_t id) { return nodes[id].manager.Relay(); }
    // A notice is answered as the receive thread does: the type, this
    // machine's id and the answer byte, back to the sender.
    void Answer(Machine& m, const NetRecvDatagram& notice) {
        const uint8_t answer = OnlineLink_FinishAnswer(nodes[m.id].manager, notice.source.id);
        m.answersSent.push_back(answer);
        std::vector<uint8_t> reply;
        ByteWriter writer(reply);
        writer.U8(kNetFinishAnswer);
        writer.BeU64(m.id);
        writer.U8(answer);
        machines[notice.source.id].inbox.push_back(DatagramFrom(m.id, reply));
    }
    void Frame() {
        ++frame;
        for (auto& [id, m] : machines) {
            std::vector<NetRecvDatagram> arrived;
            arrived.swap(m.inbox);
            for (const NetRecvDatagram& d : arrived) {
                if (d.data[0] == kNetFinishQuery) Answer(m, d);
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

// The peer's notice can come between this side's battle end and its
// report's start; it is this match's and is kept, so the report goes on
// without waiting for a notice that will not come again.
TEST_F(PostMatch, ANoticeBeforeTheReportStartsIsKept) {
    Pair pair;
    pair.machines[kB].post->Begin();
    pair.Frame();
    ASSERT_TRUE(pair.Relay(kA).peer_finished);
    pair.machines[kA].post->Begin();
    for (int i = 0; i < 100 && !pair.Done(); ++i) pair.Frame();
    ASSERT_TRUE(pair.Done());
    EXPECT_TRUE(pair.Relay(kA).peer_finished);
    EXPECT_EQ(pair.machines[kA].post->Resends(), 0);
    EXPECT_EQ(pair.machines[kA].post->TimesAtTwo(), 1);
}

// The frames between two sends of an unanswered notice: twice the line's
// delay, a quarter second at least (a round trip over a slow line is longer
// than the delay the line's grade gives).
constexpr int32_t kResendFrames = std::max(2 * (kDistance - 2), kNetFinishResendFrames);

// "Not yet" keeps the notice going past the silence that gives up a peer
// who has gone; once the peer's battle is over the notice is accepted and
// no longer sent, and a peer that then sends no notice of its own is given
// up after the same silence.
TEST_F(PostMatch, ANoticeWhileTheBattleRunsIsAnsweredNotYetAndResent) {
    Pair pair;
    pair.Relay(kB).battle_running = true;
    NetPostMatch& post = *pair.machines[kA].post;
    post.Begin();
    while (pair.frame < kNetFinishSilenceFrames + 2 * kResendFrames && post.A() == 1) pair.Frame();
    EXPECT_EQ(post.A(), 1) << "a peer that answers is not silent";
    const std::vector<int32_t>& sent = pair.machines[kA].noticeFrames;
    ASSERT_GE(sent.size(), 3u);
    for (size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i] - sent[i - 1], kResendFrames) << i;
    const std::vector<uint8_t>& answers = pair.machines[kB].answersSent;
    EXPECT_GE(answers.size() + 1, sent.size()) << "the last notice may still be on its way";
    EXPECT_EQ(std::count(answers.begin(), answers.end(), 0), ptrdiff_t(answers.size())) << "all \"not yet\"";
    EXPECT_FALSE(pair.Relay(kB).peer_finished);

    pair.Relay(kB).battle_running = false;
    for (int i = 0; i < 2 * kResendFrames && !pair.Relay(kA).own_acknowledged; ++i) pair.Frame();
    ASSERT_TRUE(pair.Relay(kA).own_acknowledged);
    EXPECT_TRUE(pair.Relay(kB).peer_finished);
    EXPECT_EQ(answers.back(), 1);
    const size_t notices = sent.size();
    const int32_t resends = post.Resends();
    const int32_t accepted = pair.frame;
    while (pair.frame < accepted + 2 * kNetFinishSilenceFrames && post.A() == 1) pair.Frame();
    EXPECT_EQ(post.A(), 2);
    EXPECT_NEAR(pair.frame - accepted, kNetFinishSilenceFrames, 1) << "B never sent its own notice";
    EXPECT_EQ(sent.size(), notices) << "an accepted notice is not sent again";
    EXPECT_EQ(post.Resends(), resends);
    EXPECT_EQ(post.TimesAtTwo(), 1);
}

// A peer that answers "not yet" for longer than a battle could lag behind
// does not hold the report: its answers stop restarting the resends.
TEST_F(PostMatch, APeerThatSaysNotYetForeverIsGivenUp) {
    Pair pair;
    pair.Relay(kB).battle_running = true;
    NetPostMatch& post = *pair.machines[kA].post;
    post.Begin();
    for (int i = 0; i < 2 * kNetFinishPatienceFrames && post.A() < 2; ++i) pair.Frame();
    EXPECT_EQ(post.A(), 2);
    EXPECT_GE(pair.frame, kNetFinishPatienceFrames);
    EXPECT_LE(pair.frame, kNetFinishPatienceFrames + 2);
    EXPECT_FALSE(pair.Relay(kA).own_acknowledged);
}

// The receive thread's type table drops notices of another length; what
// reaches the report is checked again, and only the peer's reply counts.
TEST_F(PostMatch, RepliesOfTheWrongLengthOrSenderAreDropped) {
    Pair pair;
    pair.machines[kA].post->Begin();
    const std::vector<std::vector<uint8_t>> refused = {
        {kNetFinishAnswer, 0, 0, 0, 0, 0, 0, 0, kB},           // short
        {kNetFinishAnswer, 0, 0, 0, 0, 0, 0, 0, kB, 1, 0},     // long
        {kNetFinishAnswer, 0, 0, 0, 0, 0, 0, 0, 9, 1},         // names another machine
    };
    for (const std::vector<uint8_t>& reply : refused)
        pair.machines[kA].post->HandleFinishReply(DatagramFrom(kB, reply));
    pair.machines[kA].post->HandleFinishReply(DatagramFrom(9, {kNetFinishAnswer, 0, 0, 0, 0, 0, 0, 0, 9, 1}));
    EXPECT_FALSE(pair.Relay(kA).own_acknowledged);
    // A notice of a machine that is not the peer is answered 1, recorded
    // nowhere.
    EXPECT_EQ(OnlineLink_FinishAnswer(pair.nodes[kB].manager, 9), 1);
    EXPECT_FALSE(pair.Relay(kB).peer_finished);
}

// The peer never answers (it has gone): the notice is resent until the
// peer has been silent for the silence's length, and the report goes on
// without its word.
TEST_F(PostMatch, ANoticeNobodyAnswersIsGivenUpAfterTheSilence) {
    Pair pair;
    pair.machines[kB].post.reset();
    NetPostMatch& post = *pair.machines[kA].post;
    post.Begin();
    for (int i = 0; i < 2 * kNetFinishSilenceFrames && post.A() == 1; ++i) {
        ++pair.frame;
        post.StepA();
        pair.machines[kB].inbox.clear();
    }
    std::vector<int32_t> expected;
    for (int32_t frame = 0; frame < kNetFinishSilenceFrames; frame += kResendFrames) expected.push_back(frame);
    EXPECT_EQ(pair.machines[kA].noticeFrames, expected) << "Begin, then every resend interval";
    EXPECT_EQ(pair.frame, kNetFinishSilenceFrames);
    EXPECT_EQ(post.Resends(), int32_t(expected.size()) - 1);
    EXPECT_EQ(post.TimesAtTwo(), 1);
    for (int i = 0; i < 10 && post.A() != kNetPostMatchDone; ++i) post.StepA();
    EXPECT_EQ(post.A(), kNetPostMatchDone);
    EXPECT_EQ(pair.machines[kA].cloudStarts, 2);
}

// The cloud slot 0 of the room report and the menu upload, stepped by hand.
struct MenuSlot {
    bool startOk = true;
    int32_t pollsLeft = 0;  // polls that still find the request running
    int32_t result = 0;
    std::vector<std::string> calls;

    NetPostMatchLinks Links() {
        NetPostMatchLinks links;
        links.start_profile_upload = [this](int32_t slot) {
            calls.push_back("profile " + std::to_string(slot));
            return startOk;
        };
        links.start_data_upload = [this](int32_t kind, const std::vector<uint8_t>& data) {
            calls.push_back("data " + std::to_string(kind) + "/" + std::to_string(data.size()));
            return startOk;
        };
        links.poll_cloud = [this](int32_t, int32_t* r) {
            if (pollsLeft-- > 0) return false;
            *r = result;
            return true;
        };
        links.release_cloud = [this](int32_t slot) { calls.push_back("release " + std::to_string(slot)); };
        links.copy_member_values = [this] { calls.push_back("member values"); };
        links.take_room_result = [this] { calls.push_back("room result"); };
        links.data_uploaded = [this](int32_t value) { calls.push_back("uploaded " + std::to_string(value)); };
        return links;
    }
};

TEST_F(PostMatch, TheRoomReportUploadsTheProfileThenTakesTheRoomResult) {
    struct Case {
        const char* name;
        bool startOk;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"uploaded", true, {"member values", "profile 0", "release 0", "room result"}},
        {"not started", false, {"member values", "profile 0", "release 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair;
        MenuSlot slot;
        slot.startOk = c.startOk;
        slot.pollsLeft = 3;
        NetPostMatch post(pair.nodes[kA].manager, slot.Links(), kA);
        post.StepB();
        EXPECT_EQ(post.B(), 0) << "idle until started";
        post.StartB();
        for (int i = 0; i < 10 && post.B() != kNetRoomReportDone; ++i) post.StepB();
        EXPECT_EQ(post.B(), kNetRoomReportDone);
        EXPECT_EQ(slot.calls, c.calls);
    }
}

TEST_F(PostMatch, TheMenuUploadSendsItsDataThenTheProfile) {
    struct Case {
        const char* name;
        bool startOk;
        int32_t result;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"uploaded", true, 0, {"data 2/3", "release 0", "uploaded 7", "profile 0", "release 0"}},
        {"refused by the service", true, -5, {"data 2/3", "release 0", "profile 0", "release 0"}},
        {"not started", false, 0, {"data 2/3", "release 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair;
        MenuSlot slot;
        slot.startOk = c.startOk;
        slot.result = c.result;
        slot.pollsLeft = 2;
        NetPostMatch post(pair.nodes[kA].manager, slot.Links(), kA);
        post.StartC(2, {1, 2, 3}, 7);
        post.StartC(4, {}, 9);  // one upload at a time: ignored
        for (int i = 0; i < 20 && post.C() != kNetMenuUploadDone; ++i) post.StepC();
        EXPECT_EQ(post.C(), kNetMenuUploadDone);
        EXPECT_EQ(slot.calls, c.calls);
    }
}

// A player who leaves before the room report or the menu upload began skips
// it: it is finished at once and sends nothing. Once begun, it goes on.
TEST_F(PostMatch, ASkipBeforeTheStartFinishesAtOnce) {
    Pair pair;
    MenuSlot slot;
    NetPostMatch post(pair.nodes[kA].manager, slot.Links(), kA);
    post.SkipB();
    post.SkipC();
    post.StepB();
    post.StepC();
    EXPECT_EQ(post.B(), kNetRoomReportDone);
    EXPECT_EQ(post.C(), kNetMenuUploadDone);
    EXPECT_TRUE(slot.calls.empty());
    post.Clear();
    post.StartB();
    post.StartC(2, {}, 0);
    post.SkipB();
    post.SkipC();
    EXPECT_EQ(post.B(), 1);
    EXPECT_EQ(post.C(), 1);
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

// Two game processes meet in a room of the lobby service and play their
// match to its end. Each tells the other it has finished, and each reports
// its match once: both players' scores are on the match's boards.
TEST_P(PostMatchReport, TwoGamesTellEachOtherTheyFinishedAndReportOnce) {
    using namespace netplay;
    const auto player = [this](int number, const char* name) {
        return "TALVORIN_LOBBY_SERVICE=127.0.0.1:" + std::to_string(server_.Port()) +
               " TALVORIN_USER_NUMBER=" + std::to_string(number) + " TALVORIN_PERSONA_NAME=" + name;
    };
    // A person at each pad, who readies in the room's wait and then plays
    // from the battle's start: the match is over sooner than one the CPUs
    // play.
    const auto pad = [this](const char* user, int side) {
        const std::filesystem::path script = folder_ / (std::string(user) + "-pad.txt");
        std::ofstream(script) << ReadyScript(kReadyFrom, kReadyTo) + "battle\n" + PadScript(side);
        return " --input '" + script.string() + "'";
    };
    GameProcess host, guest;
    host.Start(folder_ / "host", player(5, "Alice"),
               "--no-draw --online-host --local-port " + std::to_string(FreePort()) + " --match " + kPeopleMatch +
                   pad("host", 0));
    ASSERT_TRUE(host.WaitForLog("waiting for a player", std::chrono::seconds(180))) << host.Log();
    guest.Start(folder_ / "guest", player(6, "Bob"),
                "--no-draw --online-join --local-port " + std::to_string(FreePort()) + pad("guest", 1));
    GameProcess* games[2] = {&host, &guest};
    bool peerCame = false;
    for (GameProcess* game : games) {
        SCOPED_TRACE(game->User().filename().string());
        ASSERT_EQ(game->Wait(), 0) << LogExcerpt(game->Log());
        const std::string log = game->Log();
        const size_t ending = log.rfind("online: the battle ended");
        const std::string end = log.substr(ending == std::string::npos ? 0 : ending);
        for (const char* once : {"online: sent the finish notice to peer", "online: finish notices: ",
                                 "online: the match was reported (first failure 0,"}) {
            const size_t first = log.find(once);
            EXPECT_NE(first, std::string::npos) << once << "\n" << end;
            EXPECT_EQ(log.find(once, first + 1), std::string::npos) << once;
        }
        EXPECT_NE(log.find("ours accepted"), std::string::npos) << "the peer did not accept the notice";
        peerCame = peerCame || log.find("the peer's came") != std::string::npos;
    }
    EXPECT_TRUE(peerCame) << "neither machine took the other's notice";
    // Host and guest played characters 0 and 1: each has its character's
    // board, and both are on the shared ones.
    const std::pair<int32_t, int32_t> boards[] = {{0, 1}, {1, 1}, {27, 2}, {30, 2}, {150, 2}, {180, 2}};
    for (const auto& [board, players] : boards) {
        int64_t first = 0;
        EXPECT_EQ(BoardEntries(board, &first), players) << board;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PostMatchReport, ::testing::Values(ScoreBackend::Sqlite), ScoreBackendName);

}  // namespace
