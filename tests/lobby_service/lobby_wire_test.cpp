/*
 * Checks the lobby wire format with no socket and no running service: filter matching, writing and
 * reading a lobby, refusal of bad requests, the shape of lobby ids and the splitting of a byte
 * stream into frames. Bytes come from LobbyWriter and go straight to LobbyReader,
 * LobbyRequest_Read or LobbyFrameBuffer, so a change to one side alone shows up here. The tests
 * share no state. The longer ones walk a table of cases in one loop and print the case when it
 * fails.
 */
#include <gtest/gtest.h>

#include "net/lobby/lobby_wire.h"

namespace {

// The lobby's value is the left operand: with a stored rank of 10 and a filter of 5,
// GreaterOrEqual asks 10 >= 5 and holds. Swapping the operands would turn the ordered cases round
// but leave the Equal ones passing.
TEST(LobbyWire, FiltersCompareTheLobbysValueWithTheFilters) {
    const LobbyKeyValues data = {{"rank", "10"}, {"mode", "ranked"}, {"junk", "12abc"}};
    struct Case {
        LobbyFilter filter;
        bool matches;
    };
    // The leading flag picks the comparison: true compares the number and leaves the text empty,
    // false compares the text and leaves the number 0. A missing key therefore fails a numeric
    // Equal to 0 but passes a text Equal to "".
    const Case cases[] = {
        {{true, "rank", "", 10, LobbyComparison::Equal}, true},
        {{true, "rank", "", 5, LobbyComparison::GreaterOrEqual}, true},   // lobby >= 5
        {{true, "rank", "", 5, LobbyComparison::LessOrEqual}, false},     // lobby <= 5
        {{true, "rank", "", 11, LobbyComparison::Less}, true},
        {{true, "rank", "", 10, LobbyComparison::Greater}, false},
        {{true, "rank", "", 10, LobbyComparison::NotEqual}, false},
        {{true, "junk", "", 12, LobbyComparison::Equal}, false},          // not a whole number
        {{true, "none", "", 0, LobbyComparison::Equal}, false},           // no value
        {{false, "mode", "ranked", 0, LobbyComparison::Equal}, true},
        {{false, "mode", "ranked", 0, LobbyComparison::NotEqual}, false},
        {{false, "none", "", 0, LobbyComparison::Equal}, true},           // absent reads as ""
    };
    for (const Case& c : cases)
        EXPECT_EQ(LobbyFilter_Matches(c.filter, data), c.matches) << c.filter.key << " " << int(c.filter.comparison);
}

TEST(LobbyWire, LobbiesRoundTrip) {
    // The explicit length of 2 keeps the zero byte, at which a plain C string would end. The value
    // shows that strings travel as counted bytes, not as text.
    LobbyInfo lobby{kLobbyIdBase | 7, kLobbyUserIdBase | 1, 2, 4, {{"a", "1"}, {"b", std::string("\0\xff", 2)}}, {}};
    lobby.members.push_back(LobbyMember{kLobbyUserIdBase | 1, "one", 0x7F000001, 47001, "local", {{"ready", "1"}}});
    const LobbyWriter written = LobbyWriter().Lobby(lobby);
    LobbyReader reader(written.Body().data(), written.Body().size());
    LobbyInfo read;
    ASSERT_TRUE(reader.Lobby(&read));
    // Done proves that the reader consumed exactly what the writer produced; a field written but
    // not read would leave bytes behind.
    EXPECT_TRUE(reader.Done());
    EXPECT_EQ(read.id, lobby.id);
    EXPECT_EQ(read.data, lobby.data);
    ASSERT_EQ(read.members.size(), 1u);
    EXPECT_EQ(read.members[0].data, lobby.members[0].data);
    EXPECT_EQ(read.members[0].port, 47001);
}

TEST(LobbyWire, MalformedRequestsAreRefused) {
    const std::string secret(kLobbySecretBytes, 's');
    struct Case {
        const char* name;
        LobbyWriter body;
        bool ok;
    };
    // Each body starts with the kind byte and a 32-bit number, then the kind's own fields.
    // GetLobby takes one 64-bit id, so an extra byte after it is left over, and a 32-bit value in
    // its place is cut off.
    Case cases[] = {
        {"a sign-in", LobbyWriter().U8(1).U32(1).U64(kLobbyUserIdBase | 1).Str(secret).Str("me").U32(0).U16(0).Str("x"), true},
        {"a short secret", LobbyWriter().U8(1).U32(1).U64(1).Str("short").Str("me").U32(0).U16(0).Str("x"), false},
        {"a name past its bound",
         LobbyWriter().U8(1).U32(1).U64(1).Str(secret).Str(std::string(kLobbyMaxNameBytes + 1, 'n')).U32(0).U16(0).Str(""),
         false},
        {"bytes left over", LobbyWriter().U8(uint8_t(LobbyKind::GetLobby)).U32(1).U64(1).U8(0), false},
        {"a field cut off", LobbyWriter().U8(uint8_t(LobbyKind::GetLobby)).U32(1).U32(1), false},
        {"an unknown kind", LobbyWriter().U8(0x7F).U32(1), false},
        {"a reply sent as a request", LobbyWriter().U8(uint8_t(LobbyKind::Reply)).U32(1).I32(0), false},
        {"an unknown comparison",
         LobbyWriter().U8(uint8_t(LobbyKind::ListLobbies)).U32(1).U16(1).U8(1).Str("k").I64(1).I8(9).U32(0), false},
        {"too many filters", LobbyWriter().U8(uint8_t(LobbyKind::ListLobbies)).U32(1).U16(kLobbyMaxFilters + 1), false},
        {"an invitation", LobbyWriter().U8(uint8_t(LobbyKind::InviteToLobby)).U32(1).U64(kLobbyIdBase | 1).U64(kLobbyUserIdBase | 2),
         true},
        {"an invitation without its user", LobbyWriter().U8(uint8_t(LobbyKind::InviteToLobby)).U32(1).U64(kLobbyIdBase | 1),
         false},
        {"a chat message past its bound",
         LobbyWriter().U8(uint8_t(LobbyKind::SendChat)).U32(1).U64(1).Str(std::string(kLobbyMaxChatBytes + 1, 'c')), false},
    };
    for (Case& c : cases) {
        LobbyRequest request;
        EXPECT_EQ(LobbyRequest_Read(c.body.Body().data(), c.body.Body().size(), &request), c.ok) << c.name;
    }
}

// The service picks a lobby's account number and the instance bits below
// the lobby flag; the rest of the id is the store's lobby shape.
TEST(LobbyWire, LobbyIdsKeepTheStoresLobbyShape) {
    struct Case {
        uint64_t id;
        bool lobby;
    };
    // The free bits are the low 32 of the account number and the 17 above them, since 0x1FFFF <<
    // 32 covers bits 32 to 48. The lobby flag, 0x40000 << 32, is bit 50, so the cases with bits 49
    // and 51 set its two neighbours.
    const Case cases[] = {
        {kLobbyIdBase | 1, true},
        {kLobbyIdBase | (uint64_t(0x1FFFF) << 32) | 0xFFFFFFFF, true},  // every free bit set
        {kLobbyIdBase | (uint64_t(1) << 40), false},                    // account number 0
        {kLobbyIdBase | (uint64_t(1) << 49) | 1, false},                // another instance flag
        {kLobbyIdBase | (uint64_t(1) << 51) | 1, false},
        {(kLobbyIdBase & ~(uint64_t(0x40000) << 32)) | 1, false},       // no lobby flag
        {kLobbyUserIdBase | 1, false},
        {0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LobbyId_IsLobby(c.id), c.lobby) << std::hex << c.id;
}

TEST(LobbyWire, FramesSplitAndAnOversizedOneBreaksTheStream) {
    LobbyFrameBuffer buffer(16);
    const std::vector<uint8_t> frame = LobbyWriter().U8(1).U32(2).Frame();
    // Three bytes are less than the 4-byte length prefix, so Next must wait without even knowing
    // the frame's size.
    buffer.Append(frame.data(), 3);
    EXPECT_FALSE(buffer.Next());
    buffer.Append(frame.data() + 3, frame.size() - 3);
    // The second frame arrives before the first is taken, so Next has to cut at the frame's end
    // and keep the rest. Each body is 1 + 4 = 5 bytes.
    buffer.Append(frame.data(), frame.size());
    EXPECT_EQ(buffer.Next()->size(), 5u);
    EXPECT_EQ(buffer.Next()->size(), 5u);
    EXPECT_FALSE(buffer.Next());
    // A little-endian length of 17, one past the limit of 16. The prefix alone breaks the stream,
    // before any of the body arrives. Next returns nothing both here and for a partial frame, so
    // only Broken tells them apart.
    const uint8_t oversized[] = {17, 0, 0, 0};
    buffer.Append(oversized, sizeof oversized);
    EXPECT_FALSE(buffer.Next());
    EXPECT_TRUE(buffer.Broken());
    const uint8_t empty[] = {0, 0, 0, 0};
    // A zero length breaks the stream as well. It needs a new buffer because the first one is
    // already broken.
    LobbyFrameBuffer zero(16);
    zero.Append(empty, 4);
    EXPECT_FALSE(zero.Next());
    EXPECT_TRUE(zero.Broken());
}

}  // namespace
