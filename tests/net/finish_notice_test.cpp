// The finish notices after a match between two machines' links on this
// machine's loopback, through each link's receive thread: both machines
// send theirs, at once or one still playing a while, over a plain line and
// over one whose every datagram is late, jittered, lost or reordered; a
// peer that is gone before it sent its notice; and notices and replies of a
// broken length or naming another machine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "files/byte_writer.h"
#include "net/online_link.h"
#include "net/postmatch/match_report.h"
#include "support/loopback_peers.h"

namespace {

constexpr uint64_t kIds[2] = {1, 2};

// Two links that met through the match session, as two games' do before
// their battle, with the faults of their line (every datagram of both).
class FinishNotices : public testing::Test {
protected:
    void SetUp() override { Open(""); }
    void TearDown() override { unsetenv("TALVORIN_PEER_FAULTS"); }

    void Open(const char* faults) {
        if (*faults) setenv("TALVORIN_PEER_FAULTS", faults, 1);
        else unsetenv("TALVORIN_PEER_FAULTS");
        const uint16_t ports[2] = {RawUdpSocket().Endpoint().port, RawUdpSocket().Endpoint().port};
        for (int side = 0; side < 2; ++side) {
            OnlineLinkConfig config;
            config.localId = kIds[side];
            config.bind.port = ports[side];
            config.peer.id = kIds[1 - side];
            config.peer.endpoint.port = ports[1 - side];
            config.matchSession = true;
            config.side = side;
            std::string error;
            ASSERT_TRUE(links[side].Open(config, &error)) << error;
        }
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((links[0].Handshake() != OnlineHandshake::Ready || links[1].Handshake() != OnlineHandshake::Ready) &&
               std::chrono::steady_clock::now() < limit)
            Frame();
        ASSERT_EQ(links[0].Handshake(), OnlineHandshake::Ready);
        ASSERT_EQ(links[1].Handshake(), OnlineHandshake::Ready);
    }

    // One frame of both games at the games' pace (a closed link does
    // nothing).
    void Frame() {
        for (OnlineLink& link : links) link.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    // The report of side's match, without cloud records or scores.
    std::unique_ptr<OnlineMatchReport> Report(int side) {
        return std::make_unique<OnlineMatchReport>(links[side], kIds[side], NetMatchResult(), NetPostMatchLinks());
    }
    // Frames until the report has finished, or -1 after limit frames.
    int FramesUntilDone(OnlineMatchReport& report, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (report.Step()) return frame;
            Frame();
        }
        return -1;
    }
    NetRelay& Relay(int side) { return links[side].Manager()->Relay(); }
    bool Flag(int side, bool NetRelay::*flag) {
        std::lock_guard lock(links[side].Manager()->SessionMutex());
        return Relay(side).*flag;
    }
    void SendFrom(int side, const std::vector<uint8_t>& bytes) {
        NetPeerAddress to;
        to.id = kIds[1 - side];
        links[side].SendDatagram(to, bytes.data(), bytes.size());
    }

    OnlineLink links[2];
};

std::vector<uint8_t> Datagram(uint8_t type, uint64_t sender, std::vector<uint8_t> tail) {
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    writer.U8(type);
    writer.BeU64(sender);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

struct Line {
    const char* name;
    const char* faults;
    // Frames side 1 still plays after side 0 sent its notice.
    int lateFrames;
};

const Line kLines[] = {
    {"Plain", "", 0},
    {"PlainPeerStillPlaying", "", 90},
    {"Delay60ms", "delay=60,seed=3", 0},
    {"Delay60msPeerStillPlaying", "delay=60,seed=3", 90},
    {"Jitter", "delay=20,jitter=60,seed=5", 0},
    {"Loss30Percent", "loss=30,seed=9", 30},
    {"Reordering", "delay=10,reorder=40,hold=80,seed=4", 0},
};

class FinishNoticesOverALine : public FinishNotices, public testing::WithParamInterface<Line> {
protected:
    void SetUp() override { Open(GetParam().faults); }
};

// Whatever the line, each machine ends with the peer's notice taken and its
// own accepted, and starts its report once.
TEST_P(FinishNoticesOverALine, BothMachinesSendTheirsAndEachReportsOnce) {
    const Line& line = GetParam();
    {
        std::lock_guard lock(links[1].Manager()->SessionMutex());
        Relay(1).battle_running = line.lateFrames > 0;
    }
    std::unique_ptr<OnlineMatchReport> reports[2] = {Report(0), Report(1)};
    reports[0]->Begin();
    bool done[2] = {false, false};
    for (int frame = 0; frame < 900 && !(done[0] && done[1]); ++frame) {
        if (frame == line.lateFrames) {
            {
                std::lock_guard lock(links[1].Manager()->SessionMutex());
                Relay(1).battle_running = false;
            }
            reports[1]->Begin();
        }
        done[0] = reports[0]->Step();
        if (frame >= line.lateFrames) done[1] = reports[1]->Step();
        Frame();
    }
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(done[side]);
        EXPECT_EQ(reports[side]->Pipeline().TimesAtTwo(), 1);
        EXPECT_TRUE(Flag(side, &NetRelay::own_acknowledged)) << "the peer accepted the notice";
        EXPECT_TRUE(Flag(side, &NetRelay::peer_finished)) << "the peer's notice came";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, FinishNoticesOverALine, testing::ValuesIn(kLines),
                         [](const testing::TestParamInfo<Line>& info) { return std::string(info.param.name); });

TEST_F(FinishNotices, ANoticeThatComesLateStartsNothingAgain) {
    std::unique_ptr<OnlineMatchReport> reports[2] = {Report(0), Report(1)};
    reports[0]->Begin();
    reports[1]->Begin();
    bool done[2] = {false, false};
    for (int frame = 0; frame < 600 && !(done[0] && done[1]); ++frame) {
        for (int side = 0; side < 2; ++side) done[side] = reports[side]->Step();
        Frame();
    }
    ASSERT_TRUE(done[0] && done[1]);
    // A notice that comes late is answered but starts nothing again.
    SendFrom(1, Datagram(kNetFinishQuery, kIds[1], {}));
    for (int frame = 0; frame < 20; ++frame) {
        reports[0]->Step();
        Frame();
    }
    EXPECT_EQ(reports[0]->Pipeline().TimesAtTwo(), 1);
    EXPECT_EQ(reports[0]->Pipeline().A(), kNetPostMatchDone);
}

// The other game quits before it sends its notice: nobody answers, and the
// report goes on once the peer has been silent for its time, the notice
// resent meanwhile.
TEST_F(FinishNotices, APeerGoneBeforeItsNoticeDoesNotHoldTheReport) {
    links[1].Close();
    std::unique_ptr<OnlineMatchReport> report = Report(0);
    report->Begin();
    const int frames = FramesUntilDone(*report, 600);
    ASSERT_GE(frames, 0) << "the report waits for a peer that is gone";
    EXPECT_GE(frames, kNetFinishSilenceFrames - 1);
    EXPECT_LE(frames, kNetFinishSilenceFrames + 5);
    EXPECT_GE(report->Pipeline().Resends(), kNetFinishSilenceFrames / kNetFinishResendFrames - 1);
    EXPECT_EQ(report->Pipeline().TimesAtTwo(), 1);
    EXPECT_FALSE(Flag(0, &NetRelay::own_acknowledged));
    EXPECT_FALSE(Flag(0, &NetRelay::peer_finished));
}

// While the peer still plays (and says "not yet"), what it sends of a broken
// length or naming another machine changes nothing; its proper notice and
// reply do.
TEST_F(FinishNotices, BrokenNoticesAndRepliesAreDropped) {
    {
        std::lock_guard lock(links[1].Manager()->SessionMutex());
        Relay(1).battle_running = true;
    }
    {
        // A long line: the notice is resent seldom, so nothing but the
        // peer's datagrams moves the report on here.
        std::lock_guard lock(links[0].Manager()->SessionMutex());
        Relay(0).delay = 100;
    }
    std::unique_ptr<OnlineMatchReport> report = Report(0);
    report->Begin();
    const std::vector<std::vector<uint8_t>> broken = {
        Datagram(kNetFinishAnswer, kIds[1], {}),             // no answer byte
        Datagram(kNetFinishAnswer, kIds[1], {1, 0}),         // one byte too many
        Datagram(kNetFinishAnswer, 9, {1}),                  // names another machine
        Datagram(kNetFinishAnswer, kIds[1], std::vector<uint8_t>(3000, 1)),
        Datagram(kNetFinishQuery, kIds[1], {0}),             // a notice one byte long
        {kNetFinishQuery, 0, 0, 0},                          // a notice cut short
        Datagram(kNetFinishQuery, 9, {}),                    // names another machine
        {kNetFinishAnswer},
    };
    for (const std::vector<uint8_t>& bytes : broken) SendFrom(1, bytes);
    for (int frame = 0; frame < 60; ++frame) {
        report->Step();
        Frame();
    }
    EXPECT_EQ(report->Pipeline().A(), 1);
    EXPECT_FALSE(Flag(0, &NetRelay::own_acknowledged));
    EXPECT_FALSE(Flag(0, &NetRelay::peer_finished));
    SendFrom(1, Datagram(kNetFinishQuery, kIds[1], {}));
    for (int frame = 0; frame < 600 && !Flag(0, &NetRelay::peer_finished); ++frame) Frame();
    EXPECT_TRUE(Flag(0, &NetRelay::peer_finished));
    SendFrom(1, Datagram(kNetFinishAnswer, kIds[1], {1}));
    EXPECT_GE(FramesUntilDone(*report, 600), 0);
    EXPECT_TRUE(Flag(0, &NetRelay::own_acknowledged));
    EXPECT_EQ(report->Pipeline().TimesAtTwo(), 1);
}

}  // namespace
