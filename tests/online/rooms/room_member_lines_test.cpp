// The room's member lines and fighters over small member tables: the
// member limit, the counted list length, the status map, the blink, a
// connection entry that changed hands, and member indexes from the order
// list that lie outside the member table; the ping display of the line to
// the other fighter.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "net/net_line_grade.h"
#include "online/rooms/room_member_lines.h"

namespace {

constexpr uint64_t kOtherAccount = 77;

NetRoomLinesSource Room(std::vector<uint16_t> order, int32_t members = 9) {
    NetRoomLinesSource source;
    for (size_t i = 0; i < order.size(); ++i) source.order[i] = order[i];
    source.orderLength = uint16_t(order.size());
    source.members.resize(size_t(members));
    for (NetRoomLineMember& member : source.members) {
        member.present = true;
        member.state = 1;
    }
    return source;
}

NetRoomLines Build(const NetRoomLinesSource& source) {
    std::array<NetRoomBlink, 2> blinks{};
    return NetRoomLines_Build(source, blinks);
}

TEST(RoomMemberLines, KindsByTheMemberLimitAndTheListedMembers) {
    NetRoomLinesSource source = Room({0, 1, 2});
    source.memberLimit = 4;
    source.members[0].local = true;
    const NetRoomLines built = Build(source);
    const int32_t kinds[] = {1, 1, 1, 2, 4, 4, 4, 4, 4};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(built.lines[i].kind, kinds[i]) << i;
    EXPECT_EQ(built.lines[3].slot, 3) << "the first free display position";
    EXPECT_EQ(built.lines[5].slot, 5);
    EXPECT_EQ(built.lines[0].grade, kMemberLineOwnGrade);
    EXPECT_EQ(built.lines[0].pingMs, -1);
    EXPECT_EQ(built.lines[1].grade, 0) << "no connection table";

    // One listed member with the second fighter's place counts as two.
    NetRoomLinesSource single = Room({3});
    const NetRoomLines one = Build(single);
    EXPECT_EQ(one.lines[0].kind, kMemberLineMember);
    EXPECT_EQ(one.lines[0].slot, 3);
    EXPECT_EQ(one.lines[1].kind, kMemberLineReserved);
    EXPECT_EQ(one.lines[2].kind, kMemberLineEmpty);
    EXPECT_EQ(one.fighters[0].member, 3);
    EXPECT_EQ(one.fighters[1].kind, kMemberLineEmpty);
}

TEST(RoomMemberLines, AnIndexOutsideTheMemberTableIsAnEmptyPlaceAndNoFighter) {
    // 40000 and 9 are past a table of nine; 0xFFFF is the order's own none.
    NetRoomLinesSource source = Room({40000, 9, 0xFFFF, 4});
    source.ready = {1, 1};
    const NetRoomLines built = Build(source);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(built.lines[i].kind, kMemberLineReserved) << i;
        EXPECT_GE(built.lines[i].slot, 0) << i;
        EXPECT_LT(built.lines[i].slot, 9) << i;
    }
    EXPECT_EQ(built.lines[3].kind, kMemberLineMember);
    EXPECT_EQ(built.lines[3].slot, 4);
    for (const NetRoomFighterLine& fighter : built.fighters) {
        EXPECT_EQ(fighter.member, -1);
        EXPECT_EQ(fighter.kind, kMemberLineEmpty);
        EXPECT_EQ(fighter.readyStatus, 0);
    }
    // A member index inside the table whose entry holds nobody is empty too.
    NetRoomLinesSource gone = Room({0, 1});
    gone.members[1].present = false;
    EXPECT_EQ(Build(gone).lines[1].kind, kMemberLineReserved);
    EXPECT_EQ(Build(gone).fighters[1].member, -1);
}

TEST(RoomMemberLines, StatusCodesByMemberState) {
    struct Case {
        int32_t state;
        bool ready;
        int32_t status;
    };
    const Case cases[] = {{1, true, 5}, {1, false, 3}, {2, false, 1}, {3, true, 4},
                          {4, false, 6}, {5, false, 7}, {0, false, 0}, {9, true, 0}};
    for (const Case& c : cases) EXPECT_EQ(NetRoomMember_StatusCode(c.state, c.ready), c.status) << c.state;
    // The ready byte of the member's own display position.
    NetRoomLinesSource source = Room({0, 1, 2});
    source.ready = {0, 1};
    const NetRoomLines built = Build(source);
    EXPECT_EQ(built.lines[0].status, 3);
    EXPECT_EQ(built.lines[1].status, 5);
    EXPECT_EQ(built.lines[2].ready, 0);
    EXPECT_EQ(built.fighters[0].readyStatus, 1);
    EXPECT_EQ(built.fighters[1].readyStatus, 2);
}

TEST(RoomMemberLines, AReadyFighterBlinksBy20AndTurnsAtTheTop) {
    NetRoomBlink blink;
    for (int frame = 1; frame <= 12; ++frame) EXPECT_EQ(blink.Step(2), 20 * frame);
    EXPECT_EQ(blink.Step(2), 255) << "frame 13 reaches the top";
    EXPECT_TRUE(blink.down);
    EXPECT_EQ(blink.Step(2), 235);
    EXPECT_EQ(blink.Step(1), 230) << "not ready: 5 a frame";
    EXPECT_EQ(blink.Step(0), 0) << "no fighter: at rest";
    EXPECT_FALSE(blink.down);
}

TEST(RoomMemberLines, AConnectedMembersGradeAndPingComeFromItsLineValue) {
    // The signaling layer's estimate: 30 ms one way.
    ConnectSessionMembers connections(nullptr, [](uint64_t, uint32_t* microseconds) {
        *microseconds = 30000;
        return true;
    });
    ASSERT_TRUE(connections.Add(JoinedRoomMember{kOtherAccount, 0, 0}, {}));
    connections.SetSignalingId(kOtherAccount);
    connections.SetConnectionState(kOtherAccount, kMemberEstablished);
    NetRoomLinesSource source = Room({0, 1});
    source.connections = &connections;
    ASSERT_TRUE(connections.MakeRef(kOtherAccount, &source.members[1].connection));
    const ConnectSessionMember& entry = connections.Member(connections.FindById(kOtherAccount));
    ASSERT_TRUE(entry.measured);
    const NetRoomMemberLine line = Build(source).lines[1];
    EXPECT_EQ(line.grade, NetLine_ToGrade(entry.line_value / 20));
    EXPECT_GT(line.grade, 0);
    EXPECT_EQ(line.pingMs, int32_t(entry.line_value * 2 / 1000));
}

TEST(RoomMemberLines, AConnectionEntryThatChangedHandsShowsNoIdGradeOrPing) {
    ConnectSessionMembers connections(nullptr, {});
    ASSERT_TRUE(connections.Add(JoinedRoomMember{kOtherAccount, 0, 0}, {}));
    NetRoomLinesSource source = Room({0, 1});
    source.connections = &connections;
    ASSERT_TRUE(connections.MakeRef(kOtherAccount, &source.members[1].connection));
    EXPECT_EQ(Build(source).lines[1].accountId, kOtherAccount);
    EXPECT_EQ(Build(source).lines[1].grade, 0) << "established and measured only";
    // The member leaves and another takes its entry: the old reference is stale.
    ASSERT_TRUE(connections.Remove(kOtherAccount));
    ASSERT_TRUE(connections.Add(JoinedRoomMember{kOtherAccount + 1, 0, 0}, {}));
    const NetRoomMemberLine line = Build(source).lines[1];
    EXPECT_EQ(line.kind, kMemberLineMember);
    EXPECT_EQ(line.accountId, 0u);
    EXPECT_EQ(line.grade, 0);
    EXPECT_EQ(line.pingMs, -1);
}

// A room waiting for its battle with this machine as fighter `own` and a
// connected member at the other place, its ping history answered by a
// clock: every ping comes back 40 ms after it left.
struct PingedRoom {
    uint64_t clock = 0;
    NetPingHistory pings{[this] { return clock; }};
    ConnectSessionMembers connections{nullptr, {}};
    NetRoomLinesSource source = Room({0, 1, 2});
    NetRoomPingLink link;
    NetRoomPingWatch watch;
    int32_t sent = 0;
    int32_t resets = 0;

    explicit PingedRoom(int32_t own) {
        source.roomWait = true;
        source.connections = &connections;
        source.members[size_t(own)].local = true;
        for (uint64_t account : {kOtherAccount, kOtherAccount + 1}) EXPECT_TRUE(connections.Add({account, 0, 0}, {}));
        EXPECT_TRUE(connections.MakeRef(kOtherAccount, &source.members[size_t(1 - own)].connection));
        EXPECT_TRUE(connections.MakeRef(kOtherAccount + 1, &source.members[2].connection));
        link.pings = &pings;
        link.reset = [this] {
            ++resets;
            pings.Reset();
        };
        link.send = [this](const ConnectSessionMember&) {
            ++sent;
            const int32_t serial = pings.Add();
            clock += 40000;
            pings.OnReply(serial);
            pings.Update(false);
        };
    }
    NetRoomPingDisplay Frames(int32_t n) {
        NetRoomPingDisplay display;
        for (int32_t i = 0; i < n; ++i) display = watch.Step(source, link);
        return display;
    }
};

TEST(RoomPingDisplay, TheOtherFighterIsPingedAndGradedWhileTheRoomWaits) {
    for (int32_t own : {0, 1}) {
        PingedRoom room(own);
        NetRoomPingDisplay display = room.Frames(1);
        EXPECT_TRUE(display.valid) << own;
        EXPECT_EQ(display.roundTrip, -1) << "not measured yet";
        EXPECT_EQ(display.grade, 0);
        // The history leaves its newest pings out of its figures: they
        // show from its second round of pings.
        display = room.Frames(2 * kNetPingRecomputeEvery - 1);
        EXPECT_EQ(display.peerSide, 1 - own);
        EXPECT_EQ(display.peerMember, 1 - own);
        EXPECT_EQ(display.roundTrip, 40000);
        EXPECT_EQ(display.grade, NetLine_ToGrade(40000 / 2 / 20));
        EXPECT_EQ(display.jitter, 0);
        EXPECT_EQ(display.loss, 0);
        EXPECT_EQ(room.sent, 2 * kNetPingRecomputeEvery) << "one ping a frame";
        EXPECT_EQ(room.resets, 1) << "only when the peer was first taken";
        EXPECT_EQ(room.watch.Peer(), kOtherAccount);
        EXPECT_EQ(display.RoundTripMs(), 40);
    }
    NetRoomPingDisplay under;
    under.roundTrip = 556;
    EXPECT_EQ(under.RoundTripMs(), 1) << "under a millisecond";
    under.roundTrip = 0;
    EXPECT_EQ(under.RoundTripMs(), 1) << "under the clock's tick";

    // Every echo back within the clock's tick: measured, the best line.
    PingedRoom quick(1);
    quick.link.send = [&quick](const ConnectSessionMember&) {
        quick.pings.OnReply(quick.pings.Add());
        quick.pings.Update(false);
    };
    const NetRoomPingDisplay instant = quick.Frames(2 * kNetPingRecomputeEvery);
    EXPECT_EQ(instant.roundTrip, 0);
    EXPECT_EQ(instant.grade, kNetGradeBest);

    // The peer stops answering: once a whole window of pings is lost the
    // display has no round trip and no grade, not a round trip of 0.
    PingedRoom room(0);
    room.Frames(2 * kNetPingRecomputeEvery);
    room.link.send = [&room](const ConnectSessionMember&) {
        room.pings.Add();
        room.clock += 16000;
        room.pings.Update(false);
    };
    const NetRoomPingDisplay lost = room.Frames(3 * kNetPingRecomputeEvery);
    EXPECT_TRUE(lost.valid);
    EXPECT_EQ(lost.loss, 100);
    EXPECT_EQ(lost.roundTrip, -1);
    EXPECT_EQ(lost.RoundTripMs(), -1);
    EXPECT_EQ(lost.grade, 0);
}

TEST(RoomPingDisplay, NothingIsShownWithoutAPeerAndAnotherPeerStartsTheFiguresAgain) {
    PingedRoom room(0);
    room.Frames(kNetPingRecomputeEvery + 1);
    ASSERT_EQ(room.resets, 1);

    // Member 2 takes the other place: the history starts again on it.
    room.source.order[1] = 2;
    NetRoomPingDisplay display = room.Frames(1);
    EXPECT_EQ(room.resets, 2);
    EXPECT_EQ(room.watch.Peer(), kOtherAccount + 1);
    EXPECT_EQ(display.roundTrip, -1) << "the first peer's figures are gone";
    EXPECT_EQ(display.peerMember, 2);

    // Marked apart: measured, but not shown.
    room.source.marked = {2};
    display = room.Frames(1);
    EXPECT_FALSE(display.valid);
    EXPECT_EQ(room.resets, 2);
    room.source.marked.clear();

    struct Case {
        const char* what;
        std::function<void(NetRoomLinesSource&)> change;
    };
    const Case cases[] = {
        {"the room stops waiting", [](NetRoomLinesSource& s) { s.roomWait = false; }},
        {"this machine is not a fighter", [](NetRoomLinesSource& s) { s.order[0] = 3; }},
        {"the other place is empty", [](NetRoomLinesSource& s) { s.order[1] = kRoomLineNoMember; }},
        {"the other place's entry changed hands",
         [](NetRoomLinesSource& s) { s.members[2].connection.generation += 1; }},
    };
    for (const Case& c : cases) {
        PingedRoom other(0);
        other.source.order[1] = 2;
        other.Frames(1);
        c.change(other.source);
        const int32_t sent = other.sent;
        display = other.Frames(2);
        EXPECT_FALSE(display.valid) << c.what;
        EXPECT_EQ(display.peerSide, -1) << c.what;
        EXPECT_EQ(other.sent, sent) << c.what << ": no ping";
        EXPECT_EQ(other.resets, 2) << c.what << ": the history let go of the peer once";
        EXPECT_EQ(other.watch.Peer(), 0u) << c.what;
    }
}

}  // namespace
