// The players' ready handshake: the form alone over a recording send (who
// speaks, to which place, and who may set a flag), and the room form in
// the battle start of a host and two guests in memory, where a ready sent
// by the third member finishes nothing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "files/byte_reader.h"
#include "online/rooms/ready_handshake.h"
#include "seated_room.h"

namespace {

using namespace lobby_machines;

// Drives the ready handshake at two levels. The first tests step NetReadyHandshakeSync objects by
// hand: each send is only recorded as a Sent, so nothing reaches the other side until the test
// calls Receive itself. The last test runs three machines in a seated room and watches the
// handshake through the room's datagram filter, which can also drop a message. In both, Start
// comes before the first Step, and a Step that returns false means the handshake is over.
struct Sent {
    int32_t toPlace;
    bool go;
    bool operator==(const Sent&) const = default;
};

// Both fighter ids are filled even when count is 1, which lets a test check that the second place
// still counts. A machine's place follows from comparing own with the two ids: own 7 against 4 and
// 7 is place 1, own 9 is neither.
NetReadyPlaces Places(int32_t role, uint16_t own, uint16_t first, uint16_t second, uint16_t count = 2) {
    NetReadyPlaces places;
    places.role = role;
    places.own = own;
    places.fighters[0] = first;
    places.fighters[1] = second;
    places.count = count;
    return places;
}

// Host and guest share one recording, so its order and size cover both sides: the guest's ready
// first, then the host's go, two entries in all. Since a guest steps again after its ready without
// a new entry, the final size also proves that ready is sent once.
TEST(ReadyHandshake, TheHostIsReadyAtOnceAndSendsGoOnlyOnceTheGuestsReadyCame) {
    for (const NetReadyForm form : {kReadyFormRoom, kReadyFormPeer}) {
        SCOPED_TRACE(form == kReadyFormRoom ? "room" : "peer");
        std::vector<Sent> sent;
        const NetReadySend send = [&sent](int32_t to, bool go) { sent.push_back({to, go}); };
        NetReadyHandshakeSync host(form), guest(form);
        const NetReadyPlaces hostAt = Places(0, 4, 4, 7), guestAt = Places(1, 7, 4, 7);
        host.Start();
        guest.Start();
        EXPECT_TRUE(host.Step(hostAt, send));
        EXPECT_TRUE(host.HostReady());
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(host.Step(hostAt, send)) << "waits for the guest";
        EXPECT_TRUE(sent.empty());
        EXPECT_TRUE(guest.Step(guestAt, send));
        EXPECT_EQ(sent, (std::vector<Sent>{{0, false}})) << "the guest's ready to place 0";
        const uint16_t ready = form == kReadyFormRoom ? kRoomReadyKind : kPeerReadyType;
        const uint16_t go = form == kReadyFormRoom ? kRoomGoKind : kPeerGoType;
        // Place 1 together with the peer flag satisfies both forms: the room form goes by the
        // place, the peer form by the flag.
        ASSERT_TRUE(host.Receive(ready, 1, true));
        EXPECT_FALSE(host.Step(hostAt, send));
        EXPECT_EQ(host.State(), kReadyDone);
        EXPECT_EQ(sent.back(), (Sent{1, true})) << "go to place 1";
        // The host's go is only recorded so far, so the guest keeps waiting until Receive hands it
        // over.
        EXPECT_TRUE(guest.Step(guestAt, send));
        ASSERT_TRUE(guest.Receive(go, 0, true));
        EXPECT_FALSE(guest.Step(guestAt, send));
        EXPECT_EQ(guest.State(), kReadyDone);
        EXPECT_EQ(sent.size(), 2u);
    }
}

TEST(ReadyHandshake, OnlyTheRightSenderSetsAFlag) {
    struct Case {
        NetReadyForm form;
        uint16_t kind;
        int32_t fromPlace;
        bool fromPeer;
        bool guestReady, hostReady;
    };
    const Case cases[] = {
        {kReadyFormRoom, kRoomReadyKind, 1, false, true, false},
        {kReadyFormRoom, kRoomReadyKind, 0, false, false, false},
        {kReadyFormRoom, kRoomReadyKind, 2, false, false, false},   // a third member
        {kReadyFormRoom, kRoomReadyKind, -1, false, false, false},  // not in the order
        {kReadyFormRoom, kRoomGoKind, 0, false, false, true},
        {kReadyFormRoom, kRoomGoKind, 1, false, false, false},
        {kReadyFormRoom, kPeerReadyType, 1, true, false, false},
        {kReadyFormPeer, kPeerReadyType, -1, true, true, false},
        {kReadyFormPeer, kPeerGoType, -1, true, false, true},
        {kReadyFormPeer, kPeerReadyType, 1, false, false, false},  // not the session's peer
        {kReadyFormPeer, kRoomReadyKind, -1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "form " << c.form << " kind " << c.kind << " from " << c.fromPlace);
        // A fresh object for each case, so a flag set by one row cannot carry into the next.
        NetReadyHandshakeSync sync(c.form);
        sync.Start();
        // Receive answers true just when the message set a flag; no row expects both, so either
        // expected flag means true.
        EXPECT_EQ(sync.Receive(c.kind, c.fromPlace, c.fromPeer), c.guestReady || c.hostReady);
        EXPECT_EQ(sync.GuestReady(), c.guestReady);
        EXPECT_EQ(sync.HostReady(), c.hostReady);
    }
}

TEST(ReadyHandshake, WhoSpeaksInTheRoomFormAndAMachineWithoutARole) {
    std::vector<Sent> sent;
    const NetReadySend send = [&sent](int32_t to, bool go) { sent.push_back({to, go}); };
    // A guest role that is not at place 1 (a watcher) sends no ready; a list
    // of one still has a second place.
    NetReadyHandshakeSync watcher(kReadyFormRoom), single(kReadyFormRoom), none(kReadyFormRoom);
    watcher.Start();
    watcher.Step(Places(1, 9, 4, 7), send);
    EXPECT_TRUE(sent.empty());
    single.Start();
    single.Step(Places(1, 7, 4, 7, 1), send);
    EXPECT_EQ(sent, (std::vector<Sent>{{0, false}}));
    // A host whose id is not at place 0 sends no go.
    sent.clear();
    NetReadyHandshakeSync host(kReadyFormRoom);
    host.Start();
    host.Step(Places(0, 9, 4, 7), send);
    host.Receive(kRoomReadyKind, 1, false);
    // The guest's ready still ends the handshake for this host: own 9 is not fighter 4, so only
    // the go is left out.
    EXPECT_FALSE(host.Step(Places(0, 9, 4, 7), send));
    EXPECT_TRUE(sent.empty());
    none.Start();
    // With role -1 the very first step finishes, with no message needed from anyone.
    EXPECT_FALSE(none.Step(Places(-1, 9, 4, 7), send));
    EXPECT_EQ(none.State(), kReadyDone);
    // Restart keeps what arrived; Start clears it.
    host.Restart();
    EXPECT_TRUE(host.GuestReady());
    host.Start();
    EXPECT_FALSE(host.GuestReady());
}

// The room message kind of a channel datagram; 0xFFFF for anything else.
uint16_t KindOf(const NetRecvDatagram& d) {
    // The kind is two bytes behind 15 skipped ones, so a datagram under 17 bytes has no whole kind
    // to read.
    if (d.data[0] != kNetChannelMessage || d.length < 17) return 0xFFFF;
    ByteReader reader = d.Reader();
    reader.Skip(15);
    return reader.BeU16();
}

NetRoomPad Decide() {
    NetRoomPad pad;
    pad.decide = true;
    return pad;
}

struct ReadyRoom : SeatedRoom {
    // Holds the pad for a single frame and then clears it, so one call is one press and later
    // frames do not repeat the decide.
    void Press(int machine, const NetRoomPad& pad) {
        pads[machine] = pad;
        room.Frame();
        pads[machine] = NetRoomPad();
    }
    bool AllInPhase(int32_t phase) {
        for (auto& machine : room.machines)
            if (machine->Lobby().Phase() != phase) return false;
        return true;
    }
};

// The battle start is run twice, with the first guest's ready delivered and then dropped.
// Delivered, all three machines must reach the battle phase after exactly one ready and one go.
// Dropped, the host must stay in the room, even after the third member sends a ready of its own.
TEST(ReadyHandshake, TheBattleStartWaitsForThePlayersHandshakeAndNotForAThirdMembersReady) {
    for (const bool guestReadyArrives : {true, false}) {
        SCOPED_TRACE(guestReadyArrives ? "the guest's ready arrives" : "the guest's ready is lost");
        ReadyRoom seated;
        std::vector<std::pair<uint64_t, uint16_t>> handshake;
        seated.room.filter = [&](uint64_t from, uint64_t /*to*/, const NetRecvDatagram& d) {
            const uint16_t kind = KindOf(d);
            if (kind != kRoomReadyKind && kind != kRoomGoKind) return true;
            // Recorded before the drop is decided, so a lost ready is still listed; other kinds
            // pass unrecorded.
            handshake.push_back({from, kind});
            // False drops the datagram. Only the first guest's ready is ever held back, so a ready
            // from the other guest still passes.
            return guestReadyArrives || !(from == kGuests[0] && kind == kRoomReadyKind);
        };
        seated.Press(0, Decide());
        seated.Press(1, Decide());
        // A positive result is the success case; when the phase is not reached within 300 frames
        // the result is zero or less, which the lost case expects.
        const int32_t frames = seated.room.RunUntil([&] { return seated.AllInPhase(kLobbyBattleFirst); }, 300);
        if (guestReadyArrives) {
            ASSERT_GT(frames, 0);
            const std::vector<std::pair<uint64_t, uint16_t>> expected = {{kGuests[0], kRoomReadyKind},
                                                                        {kHost, kRoomGoKind}};
            EXPECT_EQ(handshake, expected) << "the guest at place 1 first, then the host's go; the watcher says nothing";
            for (int m = 0; m < 3; ++m) EXPECT_EQ(seated.room.machines[size_t(m)]->Lobby().RoomReadyState(), kReadyDone);
            continue;
        }
        EXPECT_LE(frames, 0);
        EXPECT_EQ(seated.Host().RoomReadyState(), kReadyWaiting);
        // The waiting member's ready to the host changes nothing.
        seated.Guest(1).SendToMember(0, RoomMessage(kRoomReadyKind));
        // The condition is never true, so all 60 frames run and the third member's ready has time
        // to arrive before the host is checked again.
        seated.room.RunUntil([] { return false; }, 60);
        EXPECT_EQ(seated.Host().RoomReadyState(), kReadyWaiting);
        EXPECT_EQ(seated.Host().Phase(), kLobbyInRoom);
    }
}

}  // namespace
