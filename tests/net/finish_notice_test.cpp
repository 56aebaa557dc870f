// The finish notices after a match between two machines' links on this
// machine's loopback, through each link's receive thread: both machines
// send theirs at once; a peer that is gone before it sent its notice; and
// notices and replies of a broken length or naming another machine.
#include <gtest/gtest.h>

#include <chrono>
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
// their battle.
class FinishNotices : public testing::Test {
protected:
    void SetUp() override {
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

TEST_F(FinishNotices, BothMachinesSendTheirsAndEachReportsOnce) {
    std::unique_ptr<OnlineMatchReport> reports[2] = {Report(0), Report(1)};
    reports[0]->Begin();
    reports[1]->Begin();
    bool done[2] = {false, false};
    for (int frame = 0; frame < 600 && !(done[0] && done[1]); ++frame) {
        for (int side = 0; side < 2; ++side) done[side] = reports[side]->Step();
        Frame();
    }
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        ASSERT_TRUE(done[side]);
        EXPECT_EQ(reports[side]->Pipeline().TimesAtTwo(), 1);
        EXPECT_TRUE(Flag(side, &NetRelay::own_acknowledged)) << "the peer accepted the notice";
    }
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
// report goes on after two resends, 2 x delay frames apart.
TEST_F(FinishNotices, APeerGoneBeforeItsNoticeDoesNotHoldTheReport) {
    links[1].Close();
    std::unique_ptr<OnlineMatchReport> report = Report(0);
    report->Begin();
    const int delay = Relay(0).delay;
    const int frames = FramesUntilDone(*report, 600);
    ASSERT_GE(frames, 0) << "the report waits for a peer that is gone";
    EXPECT_LE(frames, 3 * 2 * delay + 5);
    EXPECT_EQ(report->Pipeline().Resends(), 2);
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
