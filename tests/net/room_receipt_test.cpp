/*
 * Checks that building, reading and receiving room messages agree, and that RoomMessage_Receive
 * judges a message by the RoomReceipt describing its sender and reader. Sample makes an acceptable
 * message from the kind's layout, Built serialises it, and three receipts supply the viewpoints.
 * The drop cases start from such a sample and alter the message or the receipt, so Sample must
 * stay acceptable for a drop to prove anything.
 */
#include "net/rooms/room_receipt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/rooms/room_battle_record.h"
#include "net/rooms/room_setting.h"

namespace {

// A host-sent message seen on guest 1 at queue position 0; a guest's message
// (slot 1, position 0) seen on the host at position 1; the second player's
// message to the first.
RoomReceipt OnGuest() {
    RoomReceipt at;
    at.from = 0, at.self = 1, at.host = 0, at.memberCount = 2, at.fromLinked = true;
    at.fromPosition = 1, at.selfPosition = 0;
    // Only slot 2 counts as present. That lets the kind 153 sample, which names slot 2, be
    // accepted, while the same message naming slot 3 is dropped although 3 is a valid slot number.
    at.present = [](uint16_t slot) { return slot == 2; };
    return at;
}
// The sender holds position 0 here, so messages that name a position or side must say 0: kinds 9,
// 145 and 147 are dropped in this view when they say 1.
RoomReceipt OnHost() {
    RoomReceipt at;
    at.from = 1, at.self = 0, at.host = 0, at.memberCount = 2, at.fromLinked = true;
    at.fromPosition = 0, at.selfPosition = 1;
    return at;
}
// Slots stay as in OnHost, with slot 1 sending to slot 0; only the two queue positions are
// swapped. This separates rules about being the host from rules about being the first player.
RoomReceipt SecondToFirst() {
    RoomReceipt at = OnHost();
    at.fromPosition = 1, at.selfPosition = 0;
    return at;
}

// Both parts are encoded, so kind 114 carries a complete image. Its length is whatever the encoder
// yields, which is why the size test adds 12 to it instead of naming a total.
std::vector<uint8_t> SettingImage() {
    NetRoomSetting setting;
    setting.SetName("room", "host");
    std::vector<uint8_t> image;
    setting.Encode(kRoomSettingRules | kRoomSettingName, &image);
    return image;
}

// A well-formed message of every kind, its fields filled from its layout with
// values its receiver accepts.
RoomMessage Sample(uint16_t kind) {
    // The layout is dereferenced at once, so kind must be one that has a layout.
    RoomMessage m(kind);
    // Numeric codes append to values and block codes to bytes, each in layout order. The indices
    // used in the second switch and in the forged cases rest on that order.
    const std::string fields = RoomMessage_Layout(kind)->fields;
    for (char code : fields) {
        switch (code) {
            case 'b': case 'h': case 'w': case 'q': m.values.push_back(0); break;
            // The closing zero is part of the block, not added by the serialiser.
            case 't': m.bytes.push_back({'a', 'b', 'c', 0}); break;
            case 'd': m.bytes.push_back(std::vector<uint8_t>(kRoomDataBlockBytes, 0)); break;
            case 's': m.bytes.push_back(std::vector<uint8_t>(kRoomPartsBlockBytes, 7)); break;
            case 'l': m.bytes.push_back(SettingImage()); break;
            // The empty block is only a place holder that keeps bytes[0] valid for the second
            // switch to fill.
            case '*': m.bytes.emplace_back(); break;
            default: break;
        }
    }
    // These are set whatever the kind. The round trip compares only values and bytes, so the entry
    // is checked separately, through kind 141.
    m.entry.character = 3;
    m.entry.firstId = 0x1122334455667788ull;
    m.entry.wordZ = 0xBEEF;
    switch (kind) {
        // The record is written over the block the layout loop has already sized, and the
        // assignment replaces all the zero values. Presence 6 is accepted where the forged cases
        // show 7 dropped.
        case 3: {
            NetRoomBattleRecord record;
            record.queueLength = 2, record.queue[0] = 0, record.queue[1] = 1, record.presence[0] = 6;
            NetRoomBattleRecord_Write(record, m.bytes[0].data());
            m.values = {1, 2, 0, 5, 0, 0, 0, 0, 0, 0};
            break;
        }
        case 8: m.bytes[0].assign(kRoomSummaryBlockBytes * 2, 1); break;
        // Byte 0 is the entry kind and byte 1 the side. Side 0 has to match the sender's position
        // in OnHost.
        case 9: m.bytes[0] = {0, 0, 4, 5, 1}; break;
        case 10: m.bytes[0] = {0, 1, 2, 3, 4, 5, 6, 8, 7}; break;
        // The first value must be the sender's own slot, 1 in OnHost. The second, 8, is the last
        // slot number accepted; 9 is dropped.
        case 11: m.values[0] = 1, m.values[1] = 8; break;
        // 5 is the upper end of the accepted steps; the forged cases try 0 and 6 on either side.
        case 124: m.values[0] = 5; break;
        // The zero left by the layout loop would be dropped as a key, so a non-zero one is put in.
        case 143: m.values[1] = 0xCAFE; break;
        case 153: m.values[0] = 2; break;
        default: break;
    }
    return m;
}

// The gaps (13 to 100, 102, 113, 135, 136 and from 157 up) are kinds the last test expects to be
// ignored. A kind that comes into use belongs here and must leave that test's list.
const uint16_t kKinds[] = {0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  101, 103, 104,
                           105, 106, 107, 108, 109, 110, 111, 112, 114, 115, 116, 117, 118, 119, 120, 121,
                           122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 137, 138, 139,
                           140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156};

// EXPECT is used because ASSERT cannot return from a function with a result; after a failure the
// caller goes on with whatever bytes there are.
std::vector<uint8_t> Built(const RoomMessage& m) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(RoomMessage_Build(m, &bytes)) << "kind " << m.kind;
    return bytes;
}

// Senders differ by kind: the host's state is dropped when a guest sends it, and kind 0 is dropped
// in OnGuest's view. One viewpoint that applies the message is therefore enough. False covers both
// dropped and ignored.
bool AcceptedSomewhere(const std::vector<uint8_t>& bytes) {
    RoomMessage out;
    for (const RoomReceipt& at : {OnGuest(), OnHost(), SecondToFirst()})
        if (RoomMessage_Receive(bytes.data(), bytes.size(), at, &out) == kRoomReceiptApply) return true;
    return false;
}

TEST(RoomReceipt, EveryKindRoundTripsAndIsDroppedOneByteShort) {
    for (uint16_t kind : kKinds) {
        const RoomMessage sent = Sample(kind);
        const std::vector<uint8_t> bytes = Built(sent);
        RoomMessage read;
        ASSERT_TRUE(RoomMessage_Read(bytes.data(), bytes.size(), &read)) << "kind " << kind;
        EXPECT_EQ(read.values, sent.values) << "kind " << kind;
        EXPECT_EQ(read.bytes, sent.bytes) << "kind " << kind;
        EXPECT_TRUE(AcceptedSomewhere(bytes)) << "kind " << kind;
        // A lost byte must show even in a block of open length: kind 8 with two 53-byte summaries
        // keeps 105 bytes after its kind, which is no whole number of summaries.
        const std::vector<uint8_t> shorter(bytes.begin(), bytes.end() - 1);
        EXPECT_FALSE(AcceptedSomewhere(shorter)) << "kind " << kind << " one byte short";
    }
}

TEST(RoomReceipt, MessagesHaveTheirSizesAndMatchEntriesTravelInTheEntryCodec) {
    // Sizes include the two kind bytes: kind 10 is 2 + 9 = 11, and kind 8 with two summaries is 2
    // + 106 = 108.
    const struct {
        uint16_t kind;
        size_t size;
    } sizes[] = {{3, 134}, {11, 149}, {12, 173}, {10, 11}, {109, 30}, {110, 30},
                 {122, 116}, {140, 116}, {141, 118}, {143, 84}, {8, 2 + 53 * 2}};
    for (const auto& s : sizes) EXPECT_EQ(Built(Sample(s.kind)).size(), s.size) << "kind " << s.kind;
    EXPECT_EQ(Built(Sample(114)).size(), 12 + SettingImage().size());

    const std::vector<uint8_t> bytes = Built(Sample(141));
    RoomMessage read;
    ASSERT_TRUE(RoomMessage_Read(bytes.data(), bytes.size(), &read));
    EXPECT_EQ(read.entry.character, 3);
    EXPECT_EQ(read.entry.firstId, 0x1122334455667788ull);
    EXPECT_EQ(read.entry.wordZ, 0xBEEF);
    // Sample does not set this field, so the 1 comes from the entry itself or its codec.
    EXPECT_EQ(read.entry.extended, 1);
    const std::vector<uint8_t> ten = Built(Sample(10));
    EXPECT_EQ(std::vector<uint8_t>(ten.begin() + 2, ten.end()), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 8, 7}))
        << "the block's bytes 0-6, then 8, then 7";
}

// A message changed into what a peer could forge; every one is dropped.
TEST(RoomReceipt, ForgedOrOutOfRangeMessagesAreDropped) {
    struct Case {
        const char* what;
        RoomMessage message;
        RoomReceipt at;
    };
    std::vector<Case> cases;
    const auto with = [](uint16_t kind, auto change) {
        RoomMessage m = Sample(kind);
        change(m);
        return m;
    };
    // Slots run from 0 to 8, so 9 is the first number out of range.
    cases.push_back({"a member's info naming slot 9", with(12, [](RoomMessage& m) { m.values[0] = 9; }), OnGuest()});
    cases.push_back({"an entry value for slot 9", with(138, [](RoomMessage& m) { m.values[0] = 9; }), OnGuest()});
    cases.push_back({"parts for slot 9", with(141, [](RoomMessage& m) { m.values[0] = 9; }), OnGuest()});
    cases.push_back({"a profile request for slot 9", with(142, [](RoomMessage& m) { m.values[0] = 9; }), OnHost()});
    cases.push_back({"a peer ready for slot 9", with(154, [](RoomMessage& m) { m.values[0] = 9; }), OnHost()});
    cases.push_back({"a watcher in slot 9", with(153, [](RoomMessage& m) { m.values[0] = 9; }), OnGuest()});
    cases.push_back({"a watcher the host did not seat", with(153, [](RoomMessage& m) { m.values[0] = 3; }), OnGuest()});
    cases.push_back({"a page for side 2", with(143, [](RoomMessage& m) { m.values[0] = 2; }), OnGuest()});
    cases.push_back({"a page with key 0", with(143, [](RoomMessage& m) { m.values[1] = 0; }), OnGuest()});
    cases.push_back({"a side entry for side 2", with(9, [](RoomMessage& m) { m.bytes[0][1] = 2; }), OnHost()});
    cases.push_back({"a side entry for the other side", with(9, [](RoomMessage& m) { m.bytes[0][1] = 1; }), OnHost()});
    cases.push_back({"an entry kind 2", with(9, [](RoomMessage& m) { m.bytes[0][0] = 2; }), OnHost()});
    cases.push_back({"a player value index 2", with(146, [](RoomMessage& m) { m.values[0] = 2; }), OnGuest()});
    cases.push_back({"another player's value", with(145, [](RoomMessage& m) { m.values[0] = 1; }), OnHost()});
    for (uint16_t kind : {122, 140, 141})
        cases.push_back({"a parts block of 37", with(kind, [](RoomMessage& m) { m.bytes[0].push_back(0); }),
                         kind == 141 ? OnGuest() : OnHost()});
    // These four poke the encoded record at fixed offsets: 8 for the queue length, 9 for the
    // requests, 11 for a queued slot, 13 for a presence. A change to the record's byte order has
    // to move them too.
    cases.push_back({"a queue of 10", with(3, [](RoomMessage& m) { m.bytes[0][8] = 10; }), OnGuest()});
    cases.push_back({"ten requests", with(3, [](RoomMessage& m) { m.bytes[0][9] = 10; }), OnGuest()});
    cases.push_back({"a queued slot 9", with(3, [](RoomMessage& m) { m.bytes[0][11] = 9; }), OnGuest()});
    cases.push_back({"presence 7", with(3, [](RoomMessage& m) { m.bytes[0][13] = 7; }), OnGuest()});
    cases.push_back({"own info naming another member", with(11, [](RoomMessage& m) { m.values[0] = 2; }), OnHost()});
    cases.push_back({"own info asking for slot 9", with(11, [](RoomMessage& m) { m.values[1] = 9; }), OnHost()});
    cases.push_back({"entry action 3", with(5, [](RoomMessage& m) { m.values[0] = 3; }), OnHost()});
    cases.push_back({"match kind 4", with(109, [](RoomMessage& m) { m.values[0] = 4; }), OnHost()});
    cases.push_back({"entry answer 2", with(121, [](RoomMessage& m) { m.values[0] = 2; }), OnHost()});
    cases.push_back({"barrier step 0", with(124, [](RoomMessage& m) { m.values[0] = 0; }), OnHost()});
    cases.push_back({"barrier step 6", with(124, [](RoomMessage& m) { m.values[0] = 6; }), OnHost()});
    cases.push_back({"a vote for another position", with(147, [](RoomMessage& m) { m.values[0] = 1; }), OnHost()});
    cases.push_back({"a link failure of another battle", with(107, [](RoomMessage& m) { m.values[1] = 5; }), OnHost()});
    // The receipt says two members, so 159 bytes of summaries, three times 53, are one too many.
    cases.push_back(
        {"a summary for three members", with(8, [](RoomMessage& m) { m.bytes[0].resize(53 * 3); }), OnGuest()});
    cases.push_back({"a setting image beyond its buffer",
                     with(114, [](RoomMessage& m) { m.bytes[0].resize(kRoomSettingImageLimit + 1); }), OnGuest()});
    // Only the sender changes; host stays 0, so the message no longer comes from the host.
    RoomReceipt guestAsHost = OnGuest();
    guestAsHost.from = 1;
    cases.push_back({"the room state from a guest", Sample(3), guestAsHost});
    cases.push_back({"the room closing from a guest", Sample(106), guestAsHost});
    cases.push_back({"a guest's greeting received by a guest", Sample(0), OnGuest()});
    RoomReceipt unlinked = OnHost();
    unlinked.fromLinked = false;
    cases.push_back({"an entry toggle from a member not linked", Sample(6), unlinked});
    RoomReceipt waiting = OnHost();
    // Positions 0 and 1 are the two players, so 2 is the first one waiting.
    waiting.fromPosition = 2;
    cases.push_back({"a play value from a waiting member", Sample(104), waiting});
    cases.push_back({"a reset request from the second player", Sample(126), SecondToFirst()});
    cases.push_back({"the first player's go to itself", Sample(152), SecondToFirst()});
    RoomReceipt noSelf = OnGuest();
    noSelf.self = kRoomNoSlot;
    cases.push_back({"while this machine holds no slot", Sample(2), noSelf});

    for (const Case& c : cases) {
        // Built also expects the altered message to serialise, so refusing it is left to the
        // receiving side.
        const std::vector<uint8_t> bytes = Built(c.message);
        // A new message for each case keeps one case's leftovers from spoiling the emptiness check
        // of the next.
        RoomMessage out;
        EXPECT_EQ(RoomMessage_Receive(bytes.data(), bytes.size(), c.at, &out), kRoomReceiptDrop) << c.what;
        EXPECT_TRUE(out.values.empty() && out.bytes.empty()) << c.what << ": nothing of it is handed on";
    }
}

TEST(RoomReceipt, UnusedKindsAreConsumedAndIgnoredAndTheHostsOwnPostsCount) {
    RoomMessage out;
    for (uint16_t kind : {13, 50, 100, 102, 113, 135, 136, 157, 0xFFFF}) {
        // The kind goes high byte first, so 113 becomes 0, 113. The three bytes after it stand for
        // a payload of no known layout.
        const uint8_t bytes[] = {uint8_t(kind >> 8), uint8_t(kind), 1, 2, 3};
        EXPECT_EQ(RoomMessage_Receive(bytes, sizeof bytes, OnHost(), &out), kRoomReceiptIgnore) << kind;
    }
    // Sender, reader and host are all slot 0 now: the host receiving what it posted itself.
    RoomReceipt own = OnHost();
    own.from = 0;
    for (uint16_t kind : {3, 108, 111, 124}) {
        const std::vector<uint8_t> bytes = Built(Sample(kind));
        EXPECT_EQ(RoomMessage_Receive(bytes.data(), bytes.size(), own, &out), kRoomReceiptApply)
            << "the host's own post of kind " << kind;
    }
}

}  // namespace
