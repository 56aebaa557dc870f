/*
 * Runs three simulated machines of one room in a single process and checks how a member entry
 * joins, talks, times out and turns gone. The entries send into a shared datagram bus, and nothing
 * arrives until Room::Deliver hands the waiting datagrams to the target machine's receiver. The
 * tests therefore drive time themselves: step the entries, deliver, then read. The last test needs
 * no room and checks the byte form of room messages.
 */
#include "net/rooms/room_member.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

#include "datagram_bus.h"
#include "net/net_receiver.h"

namespace {

constexpr uint64_t kIds[3] = {101, 202, 303};

// One machine of a room: its room state and channels, its receive path, its
// session member table holding the others, and an entry for each of them at
// the index its place in kIds gives.
struct RoomMachine {
    // Members are initialised in the order they are declared, so room must stay above channels and
    // receiver, which are built from it. entries stays last, so the entries are destroyed before
    // the room, channels and services they were given.
    RoomMachine(DatagramBus& bus, int32_t self)
        : self(self),
          link(bus.Add(kIds[self])),
          channels(link, room),
          receiver(layer, room, nullptr),
          members(nullptr, [](uint64_t, uint32_t* us) {
              *us = 1000;
              return true;
          }) {
        channels.Init();
        channels.Register(receiver);
        room.state = kNetRoomJoined;
        room.own_index = uint16_t(self);
        members.own_id = kIds[self];
        services.members = &members;
        services.link = &link;
        services.member_joined = &member_joined;
        for (int32_t i = 0; i < 3; ++i) {
            entries[i] = std::make_unique<RoomMemberEntry>(room, channels.members[i], services, i);
            if (i == self) continue;
            // The member is added first so that BeginJoin finds it at once; the other way round
            // the entry would stay joining until a later Step. The own slot gets an entry that
            // never joins.
            AddMember(kIds[i]);
            EXPECT_TRUE(entries[i]->BeginJoin(kIds[i]));
        }
    }
    // The connection state is set through the signaling id, so that id has to be in place before
    // the state. Here it equals the member's id.
    void AddMember(uint64_t id) {
        members.Add(JoinedRoomMember{id, 0, 0}, {});
        members.SetSignalingId(id);
        members.SetConnectionState(id, kMemberEstablished);
    }
    RoomMemberEntry& Entry(int32_t i) { return *entries[i]; }

    int32_t self;
    DatagramBus::Link& link;
    PeerMessages layer;  // never opened: the receive path here answers nothing
    NetRoomState room;
    NetChannelSet channels;
    NetReceiver receiver;
    ConnectSessionMembers members;
    RoomMemberServices services;
    uint8_t member_joined = 0;
    std::array<std::unique_ptr<RoomMemberEntry>, 3> entries;
};

struct Room {
    explicit Room(uint32_t seed = 1) : bus(seed) {
        for (int32_t i = 0; i < 3; ++i) machines[i] = std::make_unique<RoomMachine>(bus, i);
    }
    RoomMachine& At(uint64_t id) {
        for (auto& machine : machines)
            if (kIds[machine->self] == id) return *machine;
        ADD_FAILURE() << "no machine " << id;
        return *machines[0];
    }
    // Delivers what is in flight; a silent machine's datagrams are dropped.
    void Deliver(uint32_t loss, int32_t silent = -1) {
        bus.Deliver(
            [&](uint64_t to, NetRecvDatagram& datagram) {
                // Testing both ends cuts the silent machine off in both directions. -1 means
                // nobody is silent and must not reach kIds as an index.
                if (silent >= 0 && (datagram.source.id == kIds[silent] || to == kIds[silent])) return;
                At(to).receiver.Handle(datagram);
                last_heard[{to, datagram.source.id}] = frame;
            },
            loss);
    }

    DatagramBus bus;
    std::array<std::unique_ptr<RoomMachine>, 3> machines;
    std::map<std::pair<uint64_t, uint64_t>, int32_t> last_heard;  // (receiver, sender) -> frame
    int32_t frame = 0;
};

RoomMessage Kind101(uint32_t a, uint32_t b) { return RoomMessage{101, {a, b}, {}}; }

TEST(RoomMember, ThreeMembersTalkForTenThousandFramesUnderLossAndASilentOneIsDropped) {
    Room room(7);
    // next[receiver][sender]: the number the next message must carry.
    std::array<std::array<uint32_t, 3>, 3> sent{}, next{};
    auto run_frame = [&](uint32_t loss, int32_t silent) {
        ++room.frame;
        for (auto& machine : room.machines) {
            if (machine->self == silent) continue;
            for (int32_t i = 0; i < 3; ++i) {
                if (i == machine->self) continue;
                RoomMemberEntry& entry = machine->Entry(i);
                entry.StepKeepAlive();
                if (!entry.Step()) continue;
                // Each machine sends every seventh frame: machine 0 in frames 7 and 14, machine 1
                // in 1 and 8. sent[receiver][sender] is the number the message carries and rises
                // only when SendMessage took it, so a refused message leaves no gap in what the
                // receiver expects.
                if (silent < 0 && room.frame % 7 == machine->self &&
                    entry.SendMessage(Kind101(sent[i][machine->self], uint32_t(machine->self))))
                    ++sent[i][machine->self];
            }
        }
        room.Deliver(loss, silent);
        for (auto& machine : room.machines) {
            for (int32_t i = 0; i < 3; ++i) {
                if (i == machine->self) continue;
                RoomMessage message;
                while (machine->Entry(i).ReceiveMessage(&message) == 1) {
                    ASSERT_EQ(message.values[1], uint64_t(i));
                    ASSERT_EQ(message.values[0], next[machine->self][i]++) << "in order, none lost or doubled";
                }
            }
        }
    };
    for (int32_t frame = 0; frame < 10000; ++frame) run_frame(5, -1);
    EXPECT_GT(room.bus.lost, 0);
    // Loss-free frames let outstanding messages arrive, though new ones are still sent. The last
    // is machine 1's in frame 10060, as 10060 % 7 is 1, and it must be read in that same frame for
    // the counts to match.
    for (int32_t frame = 0; frame < 60; ++frame) run_frame(0, -1);
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t s = 0; s < 3; ++s) {
            if (r == s) continue;
            EXPECT_EQ(room.machines[r]->Entry(s).State(), kRoomMemberActive);
            EXPECT_EQ(next[r][s], sent[r][s]) << "every message arrived";
            // 10060 frames give each machine 1437 or 1438 turns to send, so a few dozen refusals
            // are tolerated but a stalled channel is not.
            EXPECT_GT(sent[r][s], 1400u);
        }
    }

    // Machine 2 stops answering: the others drop it 480 frames after they
    // last heard from it, not earlier.
    const int32_t silent = 2;
    std::array<int32_t, 2> dropped_at{-1, -1};
    for (int32_t frame = 0; frame < 600; ++frame) {
        run_frame(0, silent);
        for (int32_t r = 0; r < 2; ++r)
            if (dropped_at[r] < 0 && room.machines[r]->Entry(silent).State() == kRoomMemberGone)
                dropped_at[r] = room.frame;
    }
    for (int32_t r = 0; r < 2; ++r) {
        const int32_t heard = room.last_heard[{kIds[r], kIds[silent]}];
        // A datagram heard in frame h arrives after that frame's steps and sets the timeout back
        // to 480. Frames h + 1 to h + 480 use it up, and the step in h + 481 finds it spent.
        EXPECT_EQ(dropped_at[r] - heard, 481) << "480 frames of silence, then lost in the next step";
        EXPECT_FALSE(room.machines[r]->Entry(silent).Channel().Ready()) << "its channel was emptied";
        EXPECT_EQ(room.machines[r]->Entry(1 - r).State(), kRoomMemberActive);
    }
}

// Nothing is delivered here, so the timeout is never set back. Keep-alives fall in frames 61, 122
// and so on up to 427; an eighth would be due in 488, after the loss at 481, so seven is all there
// can be.
TEST(RoomMember, KeepAliveEverySixtyOneFramesAndLostAfterFourHundredEighty) {
    Room room;
    RoomMemberEntry& entry = room.machines[0]->Entry(1);
    std::vector<int32_t> keep_alive_frames;
    int32_t lost_at = 0;
    for (int32_t frame = 1; frame <= 490 && !lost_at; ++frame) {
        if (entry.StepKeepAlive()) lost_at = frame;
        for (const DatagramBus::Sent& sent : room.bus.in_flight) {
            if (sent.bytes[0] != kNetRoomKeepAlive) continue;
            EXPECT_EQ(sent.bytes.size(), kRoomKeepAliveBytes);
            EXPECT_EQ(sent.to, kIds[1]);
            keep_alive_frames.push_back(frame);
        }
        // Emptied each frame so that a keep-alive is noted only in the frame that sent it.
        room.bus.in_flight.clear();
    }
    ASSERT_GE(keep_alive_frames.size(), 7u);
    for (size_t i = 0; i < keep_alive_frames.size(); ++i) EXPECT_EQ(keep_alive_frames[i], int32_t(61 * (i + 1)));
    EXPECT_EQ(lost_at, 481);
    EXPECT_TRUE(entry.StepKeepAlive()) << "lost stays lost";
    EXPECT_TRUE(entry.IsGone());
}

TEST(RoomMember, AKeepAliveFromTheMemberSetsTheTimeoutBack) {
    Room room;
    RoomMemberEntry& entry = room.machines[0]->Entry(1);
    // 480 less 300 steps leaves 180. The keep-alives machine 0 sends meanwhile go to machine 1 and
    // do not touch this timeout.
    for (int32_t frame = 0; frame < 300; ++frame) entry.StepKeepAlive();
    EXPECT_EQ(entry.Timeout(), 180);
    // With the counter at 0 the next step sends at once instead of waiting out the interval.
    room.machines[1]->Entry(0).keep_alive = 0;
    room.machines[1]->Entry(0).StepKeepAlive();
    room.Deliver(0);
    EXPECT_EQ(entry.Timeout(), kNetRoomMemberTimeout);
}

// The pending message shows whether the channel was emptied. kMissingFromList is the opposite
// case: without a notice_failed callback the entry must stay active and keep its message.
TEST(RoomMember, ARefilledDeadOrFailedMemberTurnsGoneWithItsChannelEmptied) {
    enum Fault { kRefilled, kDead, kNoticeFailed, kMissingFromList };
    for (Fault fault : {kRefilled, kDead, kNoticeFailed, kMissingFromList}) {
        SCOPED_TRACE(fault);
        Room room;
        RoomMachine& machine = *room.machines[0];
        bool failed_mark = false;
        // Set after the entry was built, with failed_mark captured by reference, so the entry has
        // to ask the callback anew in Step.
        machine.services.notice_failed = [&](uint64_t id, uint64_t) { return failed_mark && id == kIds[1]; };
        RoomMemberEntry& entry = machine.Entry(1);
        ASSERT_TRUE(entry.SendMessage(Kind101(1, 2)));
        ASSERT_EQ(entry.Channel().PendingCount(), 1);
        switch (fault) {
            case kRefilled:
                machine.members.Remove(kIds[1]);
                // The member returns under the same id and established, so a lookup by id alone
                // would find nothing wrong; the entry must notice that its place was refilled.
                machine.AddMember(kIds[1]);
                break;
            case kDead: machine.members.SetConnectionState(machine.members.Member(machine.members.FindById(kIds[1])).signaling_id, kMemberDead); break;
            case kNoticeFailed: failed_mark = true; break;
            case kMissingFromList: machine.services.notice_failed = nullptr; break;
        }
        const bool gone = fault != kMissingFromList;
        EXPECT_EQ(entry.Step(), !gone);
        EXPECT_EQ(entry.State(), gone ? kRoomMemberGone : kRoomMemberActive);
        EXPECT_EQ(entry.Channel().PendingCount(), gone ? 0 : 1);
    }
}

TEST(RoomMember, JoiningOnlyFromAnEmptyEntry) {
    Room room;
    RoomMachine& machine = *room.machines[0];
    RoomMemberEntry& entry = machine.Entry(1);
    // Machine 0 has joined two members by now, so this is a mark and not a count.
    EXPECT_EQ(machine.member_joined, 1);
    EXPECT_EQ(entry.joined, 1);
    EXPECT_FALSE(entry.BeginJoin(kIds[2])) << "the entry is in use";
    EXPECT_TRUE(entry.IsMember(kIds[1]));

    entry.Reset();
    // TryJoin leaves the entry empty when the id is unknown, while BeginJoin keeps waiting and the
    // first Step after the member appears completes the join.
    EXPECT_FALSE(entry.TryJoin(999)) << "no such member";
    EXPECT_EQ(entry.State(), kRoomMemberEmpty);
    EXPECT_FALSE(entry.IsMember(999));
    EXPECT_TRUE(entry.BeginJoin(999)) << "waits for the member";
    EXPECT_EQ(entry.State(), kRoomMemberJoining);
    EXPECT_FALSE(entry.Step());
    machine.AddMember(999);
    EXPECT_TRUE(entry.Step());
    EXPECT_EQ(entry.State(), kRoomMemberActive);
}

// Messages 1 and 3 cross the bus, while 2 is put into machine 0's own entry. Nothing is read until
// the end, so the list shows the order of arrival, and the refused kind 146 must not appear in it.
TEST(RoomMember, ALocallyDeliveredMessageArrivesInOrderWithReceivedOnes) {
    Room room;
    RoomMemberEntry& from = room.machines[1]->Entry(0);
    RoomMemberEntry& to = room.machines[0]->Entry(1);
    ASSERT_TRUE(from.SendMessage(Kind101(1, 0)));
    room.Deliver(0);
    ASSERT_TRUE(to.SendMessage(Kind101(2, 0), true));
    ASSERT_TRUE(from.SendMessage(Kind101(3, 0)));
    room.Deliver(0);
    EXPECT_FALSE(to.SendMessage(RoomMessage{146, {1, 2}, {}}, true)) << "kind 146 is never delivered locally";
    std::vector<uint64_t> order;
    RoomMessage message;
    while (to.ReceiveMessage(&message) == 1) order.push_back(message.values[0]);
    EXPECT_EQ(order, (std::vector<uint64_t>{1, 2, 3}));
}

// Pads with zeros to exactly size bytes: Text("abc", 4) gives a, b, c, 0. A text of size
// characters or more is cut and gets no zero.
std::vector<uint8_t> Text(const char* text, size_t size) {
    std::vector<uint8_t> bytes(size);
    std::copy(text, text + strnlen(text, size), bytes.begin());
    return bytes;
}

TEST(RoomMember, MessagesFromPeersAreReadOnlyWhenTheyMatchTheirKind) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(RoomMessage_Build(RoomMessage{114, {7, 0x01020304}, {{9, 8, 7}}}, &bytes));
    // Numbers go high byte first: kind 114, the values 7 and 0x01020304, then a four-byte length
    // of 3 before the bytes themselves.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 114, 0, 7, 1, 2, 3, 4, 0, 0, 0, 3, 9, 8, 7}));
    RoomMessage read;
    ASSERT_TRUE(RoomMessage_Read(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(read.values, (std::vector<uint64_t>{7, 0x01020304}));

    RoomMessage summary{12, {}, {}};
    summary.values.assign(30, 1);
    summary.bytes = {Text("abc", 4), std::vector<uint8_t>(64, 5)};
    ASSERT_TRUE(RoomMessage_Build(summary, &bytes));
    EXPECT_EQ(bytes.size(), 173u);
    RoomMessage short_summary{11, std::vector<uint64_t>(25, 1), {Text("abc", 4), std::vector<uint8_t>(64, 5)}};
    // bytes must keep this kind 11 message until the two damaged copies are taken from it below.
    ASSERT_TRUE(RoomMessage_Build(short_summary, &bytes));
    EXPECT_EQ(bytes.size(), 149u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> long_blob = {0, 114, 0, 7, 0, 0, 0, 0, 0, 0, 1, 0};
    std::vector<uint8_t> bad_zero = bytes;
    // The kind takes 2 bytes, the three bytes 3 and the two words 8, which makes 13.
    bad_zero[13] = 1;  // kind 11: its zero byte after three bytes and two words
    std::vector<uint8_t> open_text = bytes;
    // The text a, b, c, 0 lies at 38 to 41.
    open_text[41] = 'x';  // kind 11: the zero byte of its text
    const Case cases[] = {
        {"unknown kind", {0, 99}},
        {"short", {0, 7, 0, 0}},
        {"trailing bytes", {0, 2, 0}},
        {"length beyond the message", long_blob},
        {"non-zero zero byte", bad_zero},
        {"text without its zero", open_text},
        {"half a kind", {0}},
    };
    for (const Case& c : cases) EXPECT_FALSE(RoomMessage_Read(c.bytes.data(), c.bytes.size(), &read)) << c.what;

    EXPECT_FALSE(RoomMessage_Build(RoomMessage{0, {256}, {}}, &bytes)) << "a byte field takes no wider value";
    EXPECT_FALSE(RoomMessage_Build(RoomMessage{101, {1}, {}}, &bytes)) << "a field missing";
    EXPECT_FALSE(RoomMessage_Build(RoomMessage{2, {1}, {}}, &bytes)) << "a field too many";
    RoomMessage open_summary = short_summary;
    // The length stays four, so only the missing zero can cause the refusal.
    open_summary.bytes[0] = {'a', 'b', 'c', 'd'};
    EXPECT_FALSE(RoomMessage_Build(open_summary, &bytes)) << "a text without its zero";
}

}  // namespace
