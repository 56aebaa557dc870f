/*
 * Checks that a NetRoomSetting survives its wire form, that malformed images are refused, and that
 * the value tables, lobby search conditions and NetRoomInfo record give the expected results. An
 * image is a flag word followed by the chosen parts, each a length and its text, rules before
 * name. Sample supplies a setting with values that differ from the defaults, while Wire assembles
 * images by hand so that lengths and padding can be wrong. The room info test works on the global
 * g_NetRoomInfo and resets it first.
 */
#include "net/rooms/room_setting.h"

#include <gtest/gtest.h>

#include <climits>

#include "files/byte_writer.h"

namespace {

NetRoomSetting Sample() {
    NetRoomSetting s;
    s.rule0 = 3;
    s.rule5 = -1;
    s.rule10 = 7;
    s.rule15 = -1;
    s.option2 = 5;
    s.flag = 1;
    s.owner = NpAccountIdRecord_FromId(76561198000000042ull, 0);
    s.slotIds[4] = 2;
    s.slots[4].kind = 6;
    // A negative value other than -1 shows that the sign is carried, and cannot be mistaken for
    // the -1 that unset ids hold.
    s.slots[4].values[5] = -2;
    s.roomKind = 1;
    // All eight bytes differ, so a wrong byte order would show.
    s.roomId = 0x0102030405060708ull;
    // With an empty first text the second one becomes the name; it is longer than 32 characters so
    // that the cut is tested as well.
    s.SetName("", "Persona name that is longer than thirty-two");
    return s;
}

TEST(RoomSetting, PartsFollowTheirFlagsAndComeBackWhole) {
    const NetRoomSetting sent = Sample();
    std::vector<uint8_t> wire;
    // With no part chosen not even the flag word is written.
    EXPECT_EQ(sent.Encode(0, &wire), 0u);
    EXPECT_TRUE(wire.empty());

    const size_t length = sent.Encode(kRoomSettingRules | kRoomSettingName, &wire);
    ASSERT_EQ(length, wire.size());
    std::string rules, name;
    sent.EncodeParts(&rules, &name);
    // Two bytes of flags, then two of length before each part. The sum has no room for padding, so
    // it holds only while both texts have even lengths.
    ASSERT_EQ(wire.size(), 2 + 2 + rules.size() + 2 + name.size());
    EXPECT_EQ(std::string(wire.begin() + 4, wire.begin() + 4 + ptrdiff_t(rules.size())), rules) << "rules first";
    EXPECT_EQ(std::string(wire.end() - ptrdiff_t(name.size()), wire.end()), name);

    NetRoomSetting got;
    size_t consumed = 0;
    ASSERT_TRUE(got.Decode(wire.data(), wire.size(), &consumed));
    EXPECT_EQ(consumed, wire.size());
    EXPECT_STREQ(got.name, "Persona name that is longer than") << "cut to 32 characters";
    EXPECT_EQ(got.rule0, 3);
    EXPECT_EQ(got.rule10, 7);
    EXPECT_EQ(got.rule5, -1) << "u16 65535 comes back as -1";
    EXPECT_EQ(got.rule15, -1);
    EXPECT_EQ(got.option1, -1);
    EXPECT_EQ(got.option2, 5);
    EXPECT_EQ(got.flag, 1);
    // Sample sets only owner. Its id arrives in ownerCopy, and the owner record with its text is
    // filled again from the image.
    EXPECT_EQ(got.ownerCopy, 76561198000000042ull);
    EXPECT_TRUE(got.owner.valid);
    EXPECT_STREQ(got.owner.text, "76561198000000042");
    EXPECT_EQ(got.slotIds[4], 2);
    EXPECT_EQ(got.slotIds[0], -1);
    EXPECT_EQ(got.slots[4].kind, 6);
    EXPECT_EQ(got.slots[4].values[5], -2);
    EXPECT_EQ(got.slots[0].set, 1) << "every slot read counts as set";
    EXPECT_EQ(got.roomKind, 1);
    EXPECT_EQ(got.roomId, 0x0102030405060708ull);
}

// Nothing is checked here: the flags need not match the parts, and a part may have any length that
// fits 16 bits. A five-character part alone gives 2 + 2 + 5 + 1 = 10 bytes.
std::vector<uint8_t> Wire(uint16_t flags, const std::vector<std::string>& parts) {
    std::vector<uint8_t> wire;
    ByteWriter w(wire);
    w.BeU16(flags);
    for (const std::string& part : parts) {
        w.BeU16(uint16_t(part.size()));
        w.Bytes(part.data(), part.size());
        if (part.size() % 2) w.U8(0);
    }
    return wire;
}

TEST(RoomSetting, AnOddPartIsFollowedByOneZeroByteThatTheReaderSkips) {
    NetRoomSetting s;
    std::string name;
    s.SetName("room", "");
    s.EncodeParts(nullptr, &name);
    ASSERT_EQ(name.size() % 2, 0u);
    // The encoded name is even, so one extra padding character makes the part odd without adding
    // data to it.
    const std::vector<uint8_t> wire = Wire(kRoomSettingName, {name + "="});
    NetRoomSetting got;
    size_t consumed = 0;
    ASSERT_TRUE(got.Decode(wire.data(), wire.size(), &consumed));
    // Flags, length, the name, the added character and the zero byte: a 44-character name would
    // give 50. The length field leaves the zero out, but consumed must count it.
    EXPECT_EQ(consumed, 2 + 2 + name.size() + 1 + 1);
    EXPECT_STREQ(got.name, "room");
}

TEST(RoomSetting, APartOfTheWrongLengthIsRefusedAndTheNameAlwaysEnds) {
    std::string rules, name;
    Sample().EncodeParts(&rules, &name);
    // Four characters carry at most three bytes. Replacing the last group, which may be padded,
    // with two full ones makes the decoded part at least three bytes too long.
    const std::string over_rules = rules.substr(0, rules.size() - 4) + "AAAAAAAA";
    // Eleven groups of four characters decode to 33 bytes, which fills the name buffer, so Decode
    // itself has to put the closing zero in the last place.
    std::string full_name(44, 'Q');  // 33 bytes of 'A'-ish data, no zero anywhere
    struct Case {
        const char* what;
        std::vector<uint8_t> wire;
        bool ok;
    };
    // The one written out by hand reads as flag word 4 and length 44, followed by a single byte of
    // text.
    const Case cases[] = {
        {"oversized rules part", Wire(kRoomSettingRules, {over_rules}), false},
        {"short rules part", Wire(kRoomSettingRules, {rules.substr(0, 200)}), false},
        {"oversized name part", Wire(kRoomSettingName, {name + "QUFB"}), false},
        {"characters outside the alphabet", Wire(kRoomSettingName, {std::string(44, '#')}), false},
        {"length beyond the bytes", {0, 4, 0, 44, 'Q'}, false},
        {"a name with no zero of its own", Wire(kRoomSettingName, {full_name}), true},
    };
    for (const Case& c : cases) {
        // Decoding starts from a filled setting, so a refused image that had already cleared or
        // overwritten rule10 would be noticed.
        NetRoomSetting got = Sample();
        const NetRoomSetting before = got;
        EXPECT_EQ(got.Decode(c.wire.data(), c.wire.size()), c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(got.rule10, before.rule10) << c.what << ": nothing taken";
        }
        EXPECT_EQ(got.name[kRoomNameBytes - 1], 0) << c.what;
    }
}

TEST(RoomSetting, SetTakesEveryFieldAndBoundsTheTexts) {
    NetRoomRuleWords rules;
    // Word i holds i + 1, so each field tells which word it was taken from: memberLimit is 5 and
    // comes from word 4, slotWord is 7 and comes from word 6.
    for (size_t i = 0; i < rules.size(); ++i) rules[i] = int32_t(i) + 1;
    std::array<int16_t, kRoomSlots> ids;
    ids.fill(-1);
    // Index 8 is the last slot, which an array loop ending too early would miss.
    ids[8] = 4;
    std::array<NetMemberSlotParam, kRoomSlots> slots{};
    slots[8].kind = 3;
    slots[8].values[0] = 11;
    const NpAccountIdRecord owner = NpAccountIdRecord_FromId(424242, 0);
    const std::string forty(40, 'n');
    // The inputs are plain pointers so that null can be passed. Two of them point into forty,
    // which must outlive the table.
    struct Case {
        const char* name;
        const char* comment;
        std::string name_kept, comment_kept;
    };
    // Without a signed-in player an empty name stays empty.
    const Case cases[] = {
        {"Room", "hello", "Room", "hello"},
        {forty.c_str(), forty.c_str(), forty.substr(0, 32), forty.substr(0, 32)},
        {"", nullptr, "", ""},
        {nullptr, "", "", ""},
    };
    for (const Case& c : cases) {
        NetRoomSetting s;
        // After the comment come flag, option1 and option2; after the slots come roomKind and
        // roomId. The checks further down pin this order.
        s.Set(rules, c.name, owner, c.comment, true, 6, -1, ids, slots, 1, 99);
        EXPECT_EQ(std::string(s.name), c.name_kept);
        EXPECT_EQ(std::string(s.comment), c.comment_kept);
        EXPECT_EQ(s.name[kRoomNameBytes - 1], 0);
        EXPECT_EQ(s.comment[kRoomNameBytes - 1], 0);
    }

    NetRoomSetting s;
    s.Set(rules, "Room", owner, "hello", true, 6, -1, ids, slots, 1, 99);
    EXPECT_EQ(s.rule0, 1);
    EXPECT_EQ(s.memberLimit, 5);
    EXPECT_EQ(s.slotWord, 7);
    EXPECT_EQ(s.rule7, 8);
    EXPECT_EQ(s.rule18, 19);
    EXPECT_EQ(s.owner.account_id, 424242u);
    EXPECT_EQ(s.flag, 1);
    EXPECT_EQ(s.option1, 6);
    EXPECT_EQ(s.option2, -1);
    EXPECT_EQ(s.roomKind, 1);
    EXPECT_EQ(s.roomId, 99u);
    std::vector<uint8_t> wire;
    s.Encode(kRoomSettingRules | kRoomSettingName, &wire);
    NetRoomSetting got;
    ASSERT_TRUE(got.Decode(wire.data(), wire.size()));
    EXPECT_EQ(got.rule14, 15);
    EXPECT_EQ(got.rule15, 16) << "sent as a byte";
    EXPECT_EQ(got.rule18, 19);
    EXPECT_EQ(got.slotWord, 7);
    EXPECT_EQ(got.slotIds[8], 4);
    EXPECT_EQ(got.slots[8].kind, 3);
    EXPECT_EQ(got.slots[8].values[0], 11);
    EXPECT_EQ(got.ownerCopy, 424242u);
    EXPECT_STREQ(got.name, "Room");
}

// Mostly the ends of each table: 10 is the last input with a next value and 11 falls back to 0.
// The bandwidth limit is inclusive, as 10485760 gives class 2 and one less gives class 1.
TEST(RoomSetting, ValueTables) {
    EXPECT_EQ(NetRoomRule_NextValue(10), INT_MAX);
    EXPECT_EQ(NetRoomRule_NextValue(0), 0);
    EXPECT_EQ(NetRoomRule_NextValue(11), 0);
    EXPECT_EQ(NetRoomRule_NextValue(9), 10);
    EXPECT_EQ(NetRoomRule_ToIndex(9), 9);
    EXPECT_EQ(NetRoomRule_ToIndex(10), 0);
    EXPECT_EQ(NetRoomTime_ToFrames(8), 10800);
    EXPECT_EQ(NetRoomTime_ToFrames(0), -1);
    EXPECT_EQ(NetRoomTime_ToFrames(9), 0);
    EXPECT_EQ(NetRoomMode_ToClass(2), 1);
    EXPECT_EQ(NetRoomMode_ToClass(5), 2);
    EXPECT_EQ(NetRoomMode_ToClass(0), 3);
    EXPECT_EQ(NetBandwidth_ToClass(26214400.0), 3);
    EXPECT_EQ(NetBandwidth_ToClass(10485760.0), 2);
    EXPECT_EQ(NetBandwidth_ToClass(10485759.0), 1);
    EXPECT_EQ(NetLobby_VersionKey(2, 3, false), 82);
    EXPECT_EQ(NetLobby_VersionKey(2, 3, true), 122);
}

TEST(RoomSetting, SearchConditions) {
    NetLobbyMatchValues values;
    values.Set(5, 7, 9);
    EXPECT_EQ(values.low, 5);
    // The exclusion is the sixth condition expected below, and the excluded number travels as
    // text, "1234", not as an integer.
    values.exclude = true;
    values.excluded = 1234;
    const std::vector<LobbyCondition> matchmaking = NetLobby_MatchmakingConditions(true, 1, false, values);
    ASSERT_EQ(matchmaking.size(), 6u);
    EXPECT_EQ(matchmaking[0], (LobbyCondition{kLobbyEqual, 7, kLobbyInt, 61, {}}));
    EXPECT_EQ(matchmaking[1], (LobbyCondition{kLobbyGreaterOrEqual, 9, kLobbyInt, 5, {}}));
    EXPECT_EQ(matchmaking[5], (LobbyCondition{kLobbyNotEqual, 27, kLobbyString, 0, "1234"}));

    NetPlayerMatchSearch search;
    // 12 lies above the highest value searched for as it stands, so the condition carries 1
    // instead.
    search.ruleHigh = 12;
    search.ruleWord = 2;
    search.rounds = 3;
    const std::vector<LobbyCondition> player = NetLobby_PlayerMatchConditions(search, false);
    ASSERT_EQ(player.size(), 7u);
    EXPECT_EQ(player[1], (LobbyCondition{kLobbyLessOrEqual, 11, kLobbyInt, 1, {}})) << "above 9 reads as 1";
    EXPECT_EQ(player[5], (LobbyCondition{kLobbyLessOrEqual, 12, kLobbyInt, 2, {}}));
    EXPECT_EQ(player[6], (LobbyCondition{kLobbyEqual, 8, kLobbyInt, 3, {}}));
}

TEST(RoomSetting, RoomInfoComesBackWhole) {
    // NetRoomInfo_Encode takes no record and reads this global, so values left by other code must
    // be cleared first. What is set here stays in it after the test.
    g_NetRoomInfo.Reset();
    g_NetRoomInfo.lobbyWord0 = 0xA1B2C3D4;
    g_NetRoomInfo.connectionLimit = 3;
    g_NetRoomInfo.avoidPreviousOpponent = 1;
    g_NetRoomInfo.previousOpponent = 99;
    std::snprintf(g_NetRoomInfo.text, sizeof g_NetRoomInfo.text, "lobby");
    g_NetRoomInfo.owner = 77;
    std::vector<uint8_t> wire;
    const size_t length = NetRoomInfo_Encode(&wire);
    NetRoomInfo got;
    ASSERT_TRUE(got.Decode(wire.data(), length));
    EXPECT_EQ(got.lobbyWord0, 0xA1B2C3D4u);
    EXPECT_EQ(got.connectionLimit, 3);
    EXPECT_EQ(got.avoidPreviousOpponent, 1);
    EXPECT_EQ(got.previousOpponent, 99u);
    EXPECT_STREQ(got.text, "lobby");
    EXPECT_EQ(got.owner, 77u);
    // The same object is used again, so the owner check after it shows that a refused record does
    // not clear what was decoded before.
    EXPECT_FALSE(got.Decode(wire.data(), length - 1)) << "a short record is refused";
    EXPECT_EQ(got.owner, 77u);
}

}  // namespace
