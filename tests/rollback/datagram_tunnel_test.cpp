/*
 * Runs DatagramTunnel without a network, with links that only record what is sent, so a test can
 * lose, repeat, reorder or forge datagrams. Send cuts a message into fixed-size fragments; the
 * receiving tunnel stores and acknowledges them through OnDataFragment, and Receive hands out
 * messages once they are complete. On the sending side OnFragmentAck stops the resending of a
 * fragment, and Tick sends again what stays unacknowledged. Tick also moves on the receive
 * progress, so tests tick after receiving before they look at it.
 */
#include "rollback/network/datagram_tunnel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The id under which b hears a, and the one under which a hears b: calls on pair.a therefore name
// kB, and calls on pair.b name kA.
constexpr uint64_t kA = 1, kB = 2;

struct Sent {
    uint64_t peer = 0;
    std::vector<uint8_t> bytes;
};

class RecordingLink : public TunnelLink {
public:
    // Copies the bytes, so a test can look at them or deliver them long after the sending call has
    // returned.
    void SendDatagram(uint64_t peer_id, const uint8_t* data, size_t size) override {
        sent.push_back({peer_id, std::vector<uint8_t>(data, data + size)});
    }
    // Empties the list as it returns it, so a later Take or an empty check sees only what was sent
    // since.
    std::vector<Sent> Take() { return std::exchange(sent, {}); }
    std::vector<Sent> sent;
};

// The first byte picks the handler, so bytes must not be empty; whatever is not a data fragment
// goes to the acknowledgement handler.
void Hand(DatagramTunnel& to, uint64_t from, const std::vector<uint8_t>& bytes) {
    if (bytes[0] == kTunnelDataType)
        to.OnDataFragment(from, bytes.data(), bytes.size());
    else
        to.OnFragmentAck(from, bytes.data(), bytes.size());
}

// Builds a datagram from any field values, including ones a real message never has, such as a
// length of 201 or an index past the end; the refusal tests depend on that.
std::vector<uint8_t> Fragment(uint32_t sequence, uint32_t index, uint32_t length, uint32_t message_length,
                              uint32_t progress = 0) {
    TunnelFragment fragment;
    fragment.sequence = sequence;
    fragment.index = index;
    fragment.progress = progress;
    fragment.length = length;
    fragment.message_length = message_length;
    // The whole data area is filled whatever length says. The first byte is sequence plus index,
    // so fragment 0 of sequence 2 starts with 2, by which a test can tell messages apart.
    for (uint32_t i = 0; i < kTunnelFragmentBytes; ++i) fragment.data[i] = uint8_t(sequence + index + i);
    std::vector<uint8_t> bytes(kTunnelDataDatagramBytes);
    TunnelFragment_Write(fragment, bytes.data());
    return bytes;
}

std::vector<uint8_t> Ack(uint32_t sequence, uint32_t index) {
    std::vector<uint8_t> bytes(kTunnelAckDatagramBytes);
    TunnelAck_Write({sequence, index}, bytes.data());
    return bytes;
}

// Steps by 7 modulo 256, so neighbouring fragments differ: the byte at 200 is the seed plus 1400,
// which is the seed plus 120, and swapping the first two fragments would show.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(seed + i * 7);
    return bytes;
}

// Two tunnels wired back to back through links the test empties by hand,
// so it decides what arrives, when and how often. Each knows the other as
// its session's peer.
struct TunnelPair {
    // Both sides start from the same number, because the sequence one side sends first must be the
    // one the other expects first.
    explicit TunnelPair(uint32_t first_sequence = 0) : a(link_a, first_sequence), b(link_b, first_sequence) {
        a.AllowPeer(kB);
        b.AllowPeer(kA);
    }

    // Hands everything sent so far to the other side, answers included,
    // until both links are quiet.
    void Flush() {
        // Data from a is delivered first, so b's acknowledgements are already waiting for the
        // second loop of the same pass. The loop can end only because an acknowledgement draws no
        // answer of its own.
        while (!link_a.sent.empty() || !link_b.sent.empty()) {
            for (const Sent& sent : link_a.Take()) Hand(b, kA, sent.bytes);
            for (const Sent& sent : link_b.Take()) Hand(a, kB, sent.bytes);
        }
    }
    // Takes messages until Receive reports none, and does not tick, so a test chooses itself when
    // the receive progress moves.
    std::vector<std::vector<uint8_t>> ReceiveAll(DatagramTunnel& tunnel, uint64_t from) {
        std::vector<std::vector<uint8_t>> messages;
        uint8_t buffer[kTunnelMaxMessageBytes];
        uint64_t sender = 0;
        size_t size = 0;
        while (tunnel.Receive(&sender, buffer, sizeof buffer, &size)) {
            EXPECT_EQ(sender, from);
            messages.emplace_back(buffer, buffer + size);
        }
        return messages;
    }

    // The links come before the tunnels because members are built in this order and the tunnels'
    // constructors take the links.
    RecordingLink link_a, link_b;
    DatagramTunnel a, b;
};

TEST(DatagramTunnel, AnInputMessageIsOne222ByteDatagram) {
    TunnelPair pair;
    const std::vector<uint8_t> message = Pattern(52, 3);
    pair.a.Send(kB, message.data(), message.size());
    ASSERT_EQ(pair.link_a.sent.size(), 1u);
    const Sent& sent = pair.link_a.sent[0];
    EXPECT_EQ(sent.peer, kB);
    ASSERT_EQ(sent.bytes.size(), 222u);
    const std::vector<uint8_t> header = {160, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 52, 0, 0, 0, 52};
    EXPECT_EQ(std::vector<uint8_t>(sent.bytes.begin(), sent.bytes.begin() + 22), header);
    EXPECT_TRUE(std::equal(message.begin(), message.end(), sent.bytes.begin() + 22));
    // The datagram keeps its full size for a short message: after 22 bytes of header and 52 of
    // message, the remaining 148 must be zero.
    EXPECT_TRUE(std::all_of(sent.bytes.begin() + 22 + 52, sent.bytes.end(), [](uint8_t b) { return b == 0; }));
}

TEST(DatagramTunnel, CutsMessagesInto200ByteFragmentsAndReassemblesThem) {
    struct Case {
        size_t length;
        size_t fragments;
        uint32_t last;
    };
    // The lengths sit around the 200-byte limit: 200 stays one full fragment with no empty one
    // after it, 201 needs a second holding 1 byte, and 4148 is 20 full fragments and one of 148.
    const Case cases[] = {{1, 1, 1}, {200, 1, 200}, {201, 2, 1}, {450, 3, 50}, {4148, 21, 148}, {8192, 41, 192}};
    for (const Case& c : cases) {
        TunnelPair pair;
        const std::vector<uint8_t> message = Pattern(c.length, uint8_t(c.length));
        pair.a.Send(kB, message.data(), message.size());
        ASSERT_EQ(pair.link_a.sent.size(), c.fragments) << c.length;
        for (size_t i = 0; i < c.fragments; ++i) {
            TunnelFragment fragment;
            ASSERT_TRUE(TunnelFragment_Read(pair.link_a.sent[i].bytes.data(), 222, &fragment));
            EXPECT_EQ(fragment.index, i);
            EXPECT_EQ(fragment.message_length, c.length);
            EXPECT_EQ(fragment.length, i + 1 == c.fragments ? c.last : 200u) << c.length << " fragment " << i;
        }
        pair.Flush();
        EXPECT_EQ(pair.ReceiveAll(pair.b, kA), std::vector<std::vector<uint8_t>>{message}) << c.length;
    }
}

TEST(DatagramTunnel, RefusesEmptyAndOverlongMessages) {
    TunnelPair pair;
    const std::vector<uint8_t> too_long(kTunnelMaxMessageBytes + 1);
    pair.a.Send(kB, too_long.data(), 0);
    pair.a.Send(kB, too_long.data(), too_long.size());
    EXPECT_TRUE(pair.link_a.sent.empty());
    EXPECT_EQ(pair.a.Stats().messages_refused, 2u);
    const uint8_t byte = 1;
    pair.a.Send(kB, &byte, 1);
    TunnelFragment fragment;
    ASSERT_TRUE(TunnelFragment_Read(pair.link_a.sent.at(0).bytes.data(), 222, &fragment));
    EXPECT_EQ(fragment.sequence, 0u) << "a refused message takes no sequence number";
}

// Order is judged around the wrap, so 647999999 comes before 0 although it is the larger number.
TEST(DatagramTunnel, SequenceNumbersWrapFrom647999999ToZero) {
    EXPECT_EQ(TunnelSeq_Next(647999999), 0u);
    EXPECT_TRUE(TunnelSeq_Before(647999999, 0));
    EXPECT_FALSE(TunnelSeq_Before(0, 647999999));
    TunnelPair pair(647999999);
    std::vector<std::vector<uint8_t>> messages;
    for (uint8_t i = 0; i < 3; ++i) {
        messages.push_back(Pattern(10 + i, i));
        pair.a.Send(kB, messages.back().data(), messages.back().size());
    }
    std::vector<uint32_t> sequences;
    for (const Sent& sent : pair.link_a.sent) {
        TunnelFragment fragment;
        ASSERT_TRUE(TunnelFragment_Read(sent.bytes.data(), sent.bytes.size(), &fragment));
        sequences.push_back(fragment.sequence);
    }
    EXPECT_EQ(sequences, (std::vector<uint32_t>{647999999, 0, 1}));
    pair.Flush();
    EXPECT_EQ(pair.ReceiveAll(pair.b, kA), messages);
    // The three messages took 647999999, 0 and 1, so after the tick the next expected sequence is
    // 2.
    pair.b.Tick();
    EXPECT_EQ(pair.b.ReceiveProgress(kA), 2u);
}

TEST(DatagramTunnel, StoresTwentySequencesBeyondTheNextExpected) {
    TunnelPair pair(100);
    // With 100 expected, the window reaches 100 + 20 = 120, which makes 21 sequences with the
    // expected one. 121 must go unacknowledged, since the sender stops resending what is
    // acknowledged and the message would be lost.
    for (uint32_t sequence = 100; sequence <= 121; ++sequence) pair.b.OnDataFragment(kA, Fragment(sequence, 0, 1, 1).data(), 222);
    std::vector<uint32_t> acknowledged;
    for (const Sent& sent : pair.link_b.sent) {
        TunnelAck ack;
        ASSERT_TRUE(TunnelAck_Read(sent.bytes.data(), sent.bytes.size(), &ack));
        acknowledged.push_back(ack.sequence);
    }
    ASSERT_EQ(acknowledged.size(), 21u);
    EXPECT_EQ(acknowledged.front(), 100u);
    EXPECT_EQ(acknowledged.back(), 120u);
    EXPECT_EQ(pair.b.Stats().dropped_out_of_window, 1u) << "121 is dropped unacknowledged";
    EXPECT_EQ(pair.b.Stats().fragments_stored, 21u);
}

TEST(DatagramTunnel, HandsCompleteMessagesOutNearestTheExpectedSequenceFirst) {
    TunnelPair pair;
    // Arrival order is reversed, and each one-byte message carries its own sequence number as its
    // content. The fragment is a temporary that dies after the call, so the tunnel has to keep its
    // own copy.
    for (uint32_t sequence : {2u, 1u, 0u}) pair.b.OnDataFragment(kA, Fragment(sequence, 0, 1, 1).data(), 222);
    const auto messages = pair.ReceiveAll(pair.b, kA);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0][0], 0);
    EXPECT_EQ(messages[1][0], 1);
    EXPECT_EQ(messages[2][0], 2);
}

TEST(DatagramTunnel, AcknowledgesRepeatsWithoutStoringThemTwice) {
    TunnelPair pair;
    // One message of 250 bytes in two parts, 200 and 50.
    const std::vector<uint8_t> first = Fragment(0, 0, 200, 250), second = Fragment(0, 1, 50, 250);
    pair.b.OnDataFragment(kA, first.data(), 222);
    pair.b.OnDataFragment(kA, first.data(), 222);
    // The first acknowledgement may have been lost, and without a second one the sender would go
    // on resending.
    EXPECT_EQ(pair.link_b.Take().size(), 2u) << "a repeat is acknowledged again";
    EXPECT_EQ(pair.b.Stats().fragments_stored, 1u);
    EXPECT_TRUE(pair.ReceiveAll(pair.b, kA).empty()) << "half a message is not handed out";
    pair.b.OnDataFragment(kA, second.data(), 222);
    ASSERT_EQ(pair.ReceiveAll(pair.b, kA).size(), 1u);

    // Delivered and released: a late repeat is acknowledged, not stored, not
    // handed out again.
    pair.b.Tick();
    EXPECT_EQ(pair.b.ReceiveProgress(kA), 1u);
    // Discards the second fragment's acknowledgement, so that the next count covers the late
    // repeat alone.
    pair.link_b.Take();
    pair.b.OnDataFragment(kA, first.data(), 222);
    EXPECT_EQ(pair.link_b.Take().size(), 1u);
    // Still 2, one for each half: the late repeat added nothing.
    EXPECT_EQ(pair.b.Stats().fragments_stored, 2u);
    EXPECT_TRUE(pair.ReceiveAll(pair.b, kA).empty());
}

TEST(DatagramTunnel, ResendsEveryTenTicksUntilAcknowledged) {
    TunnelPair pair;
    const std::vector<uint8_t> message = Pattern(300, 1);
    // 300 bytes make two fragments, so one can be acknowledged while the other stays open.
    pair.a.Send(kB, message.data(), message.size());
    pair.link_a.Take();
    for (int tick = 1; tick <= 9; ++tick) pair.a.Tick();
    EXPECT_TRUE(pair.link_a.sent.empty());
    pair.a.Tick();
    EXPECT_EQ(pair.link_a.Take().size(), 2u) << "both fragments again on the tenth tick";
    // Acknowledgements of fragments that do not exist change nothing.
    for (const auto& bogus : {Ack(5, 0), Ack(0, 7), Ack(0, 40)}) pair.a.OnFragmentAck(kB, bogus.data(), bogus.size());
    // Acknowledges the second fragment only; fragment 0 must still be sent again ten ticks later.
    pair.a.OnFragmentAck(kB, Ack(0, 1).data(), kTunnelAckDatagramBytes);
    for (int tick = 1; tick <= 10; ++tick) pair.a.Tick();
    std::vector<Sent> resent = pair.link_a.Take();
    ASSERT_EQ(resent.size(), 1u) << "only the unacknowledged fragment";
    TunnelFragment fragment;
    ASSERT_TRUE(TunnelFragment_Read(resent[0].bytes.data(), 222, &fragment));
    EXPECT_EQ(fragment.index, 0u);
    pair.a.OnFragmentAck(kB, Ack(0, 0).data(), kTunnelAckDatagramBytes);
    for (int tick = 1; tick <= 30; ++tick) pair.a.Tick();
    EXPECT_TRUE(pair.link_a.sent.empty());
    // Two resends in the first round and one in the second; the original sending is not counted.
    EXPECT_EQ(pair.a.Stats().fragments_resent, 3u);
}

// The receive progress a side reports is what it had handed out when the
// peer's last fragment arrived; the peer drops every message below it.
TEST(DatagramTunnel, ThePeersProgressReleasesMessagesWithoutAcknowledgements) {
    TunnelPair pair;
    // Delivers a message to b and throws b's acknowledgements away, so only the progress b reports
    // can release it at a.
    auto send_a = [&pair](uint8_t seed) {
        const std::vector<uint8_t> message = Pattern(20, seed);
        pair.a.Send(kB, message.data(), message.size());
        for (const Sent& sent : pair.link_a.Take()) Hand(pair.b, kA, sent.bytes);
        pair.link_b.Take();  // every acknowledgement is lost
    };
    send_a(0);
    send_a(1);
    EXPECT_EQ(pair.ReceiveAll(pair.b, kA).size(), 2u);
    // The tick comes before message 2 is sent, because b's reply reports the progress as it stood
    // when a's last fragment arrived.
    pair.b.Tick();
    send_a(2);
    const uint8_t reply = 7;
    pair.b.Send(kA, &reply, 1);
    const std::vector<Sent> carrying = pair.link_b.Take();
    TunnelFragment fragment;
    ASSERT_TRUE(TunnelFragment_Read(carrying.at(0).bytes.data(), 222, &fragment));
    // Messages 0 and 1 were handed out, so 2 is the next expected; message 2 has arrived but has
    // not been received yet.
    EXPECT_EQ(fragment.progress, 2u);
    Hand(pair.a, kB, carrying[0].bytes);
    // Drops a's acknowledgement of the reply, so that the list taken after the ticks holds resends
    // alone.
    pair.link_a.Take();
    for (int tick = 1; tick <= 10; ++tick) pair.a.Tick();
    const std::vector<Sent> resent = pair.link_a.Take();
    ASSERT_EQ(resent.size(), 1u) << "messages 0 and 1 were released";
    ASSERT_TRUE(TunnelFragment_Read(resent[0].bytes.data(), 222, &fragment));
    EXPECT_EQ(fragment.sequence, 2u);
}

TEST(DatagramTunnel, AClosedSlotSendsNothingButItsPeerIsStillHeard) {
    TunnelPair pair;
    const uint8_t byte = 1;
    pair.a.Send(kB, &byte, 1);
    pair.link_a.Take();
    pair.a.CloseSlot(kB);
    // An acknowledgement that comes after the close must be taken without effect.
    pair.a.OnFragmentAck(kB, Ack(0, 0).data(), kTunnelAckDatagramBytes);
    pair.a.Send(kB, &byte, 1);
    for (int tick = 1; tick <= 20; ++tick) pair.a.Tick();
    EXPECT_TRUE(pair.link_a.sent.empty());
    // Counts the Send after the close. The message sent before it is given up in silence: twenty
    // ticks would otherwise have resent it twice.
    EXPECT_EQ(pair.a.Stats().messages_refused, 1u);
    // Closing stops only the sending direction, so a still acknowledges and hands out what b
    // sends.
    pair.b.Send(kA, &byte, 1);
    for (const Sent& sent : pair.link_b.Take()) Hand(pair.a, kB, sent.bytes);
    EXPECT_EQ(pair.link_a.Take().size(), 1u) << "acknowledged";
    EXPECT_EQ(pair.ReceiveAll(pair.a, kB).size(), 1u);
}

TEST(DatagramTunnel, FragmentsFromPeersTheSessionNeverNamedMakeNoSlot) {
    TunnelPair pair;
    pair.b.OnDataFragment(7, Fragment(0, 0, 1, 1).data(), 222);
    EXPECT_TRUE(pair.link_b.sent.empty()) << "no acknowledgement";
    EXPECT_EQ(pair.b.Stats().dropped_unknown_peer, 1u);
    EXPECT_EQ(pair.b.ReceiveProgress(7), 0u);
    pair.b.OnFragmentAck(7, Ack(0, 0).data(), kTunnelAckDatagramBytes);
    // All eight slots stay free for the peers the session names.
    for (uint64_t peer = 10; peer < 18; ++peer) {
        const uint8_t byte = uint8_t(peer);
        pair.b.Send(peer, &byte, 1);
    }
    // Peers 10 to 17 take all eight slots although kA was allowed when the pair was built:
    // allowing a peer does not by itself use one up.
    EXPECT_EQ(pair.link_b.sent.size(), 8u);
    EXPECT_EQ(pair.b.Stats().messages_refused, 0u);

    // A ninth peer gets no slot on either side.
    const uint8_t byte = 9;
    pair.b.Send(18, &byte, 1);
    EXPECT_EQ(pair.b.Stats().messages_refused, 1u);
    pair.link_b.Take();
    // Peer 18 is heard although its Send was just refused, so receiving slots are counted apart
    // from sending ones. With 10 to 16 after it, that makes the eight acknowledgements expected
    // below.
    pair.b.OnDataFragment(18, Fragment(0, 0, 1, 1).data(), 222);
    for (uint64_t peer = 10; peer < 17; ++peer) pair.b.OnDataFragment(peer, Fragment(0, 0, 1, 1).data(), 222);
    EXPECT_EQ(pair.link_b.Take().size(), 8u) << "the first eight heard get the slots";
    // Peer 17 holds a sending slot but comes ninth among those heard, so its fragment is dropped
    // without an acknowledgement.
    pair.b.OnDataFragment(17, Fragment(0, 0, 1, 1).data(), 222);
    EXPECT_TRUE(pair.link_b.sent.empty());
    EXPECT_EQ(pair.b.Stats().dropped_no_slot, 1u);

    pair.b.ClearAll();
    pair.b.OnDataFragment(10, Fragment(0, 0, 1, 1).data(), 222);
    EXPECT_TRUE(pair.link_b.sent.empty()) << "a cleared tunnel forgets the session's peers";
}

TEST(DatagramTunnel, RefusesFragmentsItsOwnWriterNeverMakes) {
    // Takes the bytes by value, so each case damages its own copy and good stays valid for the
    // next.
    auto changed = [](std::vector<uint8_t> bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    const std::vector<uint8_t> good = Fragment(0, 0, 52, 52);
    std::vector<uint8_t> longer = good, shorter = good;
    longer.push_back(0);
    shorter.pop_back();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each case breaks one rule of the format. A 450-byte message, for example, must come as 200,
    // 200 and 50, so 150 at index 0 and 60 at index 2 are both refused; a 52-byte message has no
    // index 1.
    const Case cases[] = {
        {"one byte short", shorter},
        {"one byte long", longer},
        {"acknowledgement type", changed(good, 0, kTunnelAckType)},
        {"second byte not zero", changed(good, 1, 1)},
        {"empty fragment", Fragment(0, 0, 0, 52)},
        {"fragment over 200 bytes", Fragment(0, 0, 201, 400)},
        {"empty message", Fragment(0, 0, 0, 0)},
        {"message of 9000 bytes", Fragment(0, 0, 200, 9000)},
        {"index past the message", Fragment(0, 1, 52, 52)},
        {"short fragment before the last", Fragment(0, 0, 150, 450)},
        {"last fragment too long", Fragment(0, 2, 60, 450)},
        {"sequence past the wrap", Fragment(kTunnelSequenceModulus, 0, 52, 52)},
        {"progress past the wrap", Fragment(0, 0, 52, 52, kTunnelSequenceModulus)},
    };
    for (const Case& c : cases) {
        // A new pair for each case, so the counters start from zero and a drop can't be credited
        // to the wrong case.
        TunnelPair pair;
            pair.b.OnDataFragment(kA, c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(pair.link_b.sent.empty()) << c.what;
        EXPECT_EQ(pair.b.Stats().dropped_malformed, 1u) << c.what;
        EXPECT_EQ(pair.b.Stats().fragments_stored, 0u) << c.what;
    }
    // A fragment that disagrees with its message's length so far.
    TunnelPair pair;
    // The first fragment fixes the message at 450 bytes. The second would be valid by itself, as
    // the middle part of 600, and is refused only because the two lengths differ; the stored first
    // fragment stays.
    pair.b.OnDataFragment(kA, Fragment(0, 0, 200, 450).data(), 222);
    pair.b.OnDataFragment(kA, Fragment(0, 1, 200, 600).data(), 222);
    EXPECT_EQ(pair.b.Stats().dropped_malformed, 1u);
    EXPECT_EQ(pair.b.Stats().fragments_stored, 1u);
}

}  // namespace
