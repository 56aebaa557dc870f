// The two fighters' rows of an online match: name colours by who is the
// local user and who is warned in each source (rank match, room, replay),
// the rank icon values and the icon pair the cards draw, the win-rate and
// count texts, and the character lookups, with a fake room and replay.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "battle/records/chara_table.h"
#include "battle/records/net_session_state.h"
#include "net/net_online_data.h"
#include "net/net_rank.h"
#include "net/rooms/room_profile.h"
#include "online/rows/fighter_rows.h"
#include "online/ui/net_number_text.h"

namespace {

constexpr uint64_t kLocalId = 0x1100000000000001ull;
constexpr uint64_t kOtherId = 0x1100000000000002ull;

// The tests write the room and the replay here, and the fakes below hand them to the code under
// test. SetUp empties both.
std::array<NetRoomMemberInfo, kNetRoomSlotCount> g_members;
NetReplayPlayState g_replay;

// An index outside the room returns false and leaves the output as it was. An index inside returns
// true even for an emptied slot, so the caller has to judge by the member's state whether somebody
// is there.
bool FakeMember(int32_t slot, NetRoomMemberInfo* out) {
    if (slot < 0 || slot >= kNetRoomSlotCount) return false;
    *out = g_members[size_t(slot)];
    return true;
}
const NetReplayPlayState* FakeReplay() { return &g_replay; }
// The rows come in pairs of singular and plural: 137 and 138 for a match, 107 and 108 for a bout.
// Any other table or row gives null.
const char* FakeUnits(int32_t table, int32_t row) {
    if (table != 12) return nullptr;
    switch (row) {
    case 137: return "match";
    case 138: return "matches";
    case 107: return "bout";
    case 108: return "bouts";
    default: return nullptr;
    }
}

class FighterRows : public ::testing::Test {
protected:
    // Some tests call this again between their cases to start from nothing, so all the shared
    // state a case may write has to be reset here, not just in TearDown.
    void SetUp() override {
        NetSession_ResetOffline();
        g_NetOnlineLocal.Reset();
        for (NetOnlineData& side : g_NetOnlineSide) side.Reset();
        for (NetRankChange& change : g_NetRankChange) change = NetRankChange{};
        for (NetRoomMemberInfo& member : g_members) member.Reset();
        g_replay = NetReplayPlayState{};
        // The local id is written after the reset of the local data so that it stays. Rows are
        // recognised as the local user by comparing with it.
        g_NetOnlineLocal.profile.accountId = kLocalId;
        NetFighterServices services;
        services.roomMember = FakeMember;
        services.replay = FakeReplay;
        services.systemText = FakeUnits;
        NetFighter_SetServices(services);
    }
    void TearDown() override {
        // The services are global pointers to the fakes of this file, so they are emptied before
        // another test file's tests can call them.
        NetFighter_SetServices({});
        NetSession_ResetOffline();
        g_BtlCharaTable.order.clear();
    }
    static void RankMatch() {
        g_NetSession.onlineBattle = 1;
        g_NetSession.modeKind = kNetModeRanked;
    }
    // Room slots 4 and 7 fight: row 0 is slot 4.
    static void RoomMatch() {
        g_NetSession.onlineBattle = 1;
        g_NetSession.modeKind = kNetModeRoom;
        g_NetSession.memberIndex[0] = 4;
        g_NetSession.memberIndex[1] = 7;
    }
};

// Each case sets up one source and reads both rows with alpha 0x80, which must come back as the
// top byte. Being the local user is decided before the warning: a row that is both is yellow, not
// red.
TEST_F(FighterRows, NameColoursFollowSelfAndWarningInEverySource) {
    struct Case {
        const char* what;
        void (*setUp)();
        uint32_t row0, row1;
    };
    const Case cases[] = {
        {"rank match: the local user stays yellow although warned, the warned opponent is red",
         [] {
             // Both sides have many disconnects for their matches, 30 of 50 and 25 of 60. Row 0
             // would therefore be red too if its id were not the local one.
             RankMatch();
             g_NetOnlineSide[0].profile.accountId = kLocalId;
             g_NetOnlineSide[0].disconnects = 30;
             g_NetOnlineSide[0].matches = 50;
             g_NetOnlineSide[1].profile.accountId = kOtherId;
             g_NetOnlineSide[1].disconnects = 25;
             g_NetOnlineSide[1].matches = 60;
         },
         0x80FFE800u, 0x80FF4040u},
        {"rank match: a clean opponent is white",
         [] {
             // Side 0 stays as reset, without the local id, so row 0 is white as well. One
             // disconnect in 60 matches brings no warning.
             RankMatch();
             g_NetOnlineSide[1].profile.accountId = kOtherId;
             g_NetOnlineSide[1].disconnects = 1;
             g_NetOnlineSide[1].matches = 60;
         },
         0x80FFFFFFu, 0x80FFFFFFu},
        {"room: the members' warning flags and ids",
         [] {
             RoomMatch();
             g_members[4].accountId = kOtherId;
             g_members[4].ratioFlag = 1;
             g_members[7].accountId = kLocalId;
             g_members[7].ratioFlag = 1;
         },
         0x80FF4040u, 0x80FFE800u},
        {"room: a member index above 8 reads nothing",
         [] {
             RoomMatch();
             // Slot 8 carries a warning to catch an index that is clamped: 9 cut down to 8 would
             // colour row 0 red, while reading nothing leaves it white.
             g_NetSession.memberIndex[0] = 9;
             g_members[8].ratioFlag = 1;
         },
         0x80FFFFFFu, 0x80FFFFFFu},
        {"an offline replay: its blocks still mark the players",
         [] {
             g_replay.playing = true;
             g_replay.players[0].accountId = kLocalId;
             g_replay.players[0].warning = 1;
             g_replay.players[1].warning = 1;
         },
         0x80FFE800u, 0x80FF4040u},
        {"offline without a replay: both white", [] {}, 0x80FFFFFFu, 0x80FFFFFFu},
    };
    for (const Case& c : cases) {
        // The cases share the globals, so each one starts from a full reset. Without it the
        // warnings of the case before would still colour the rows.
        SetUp();
        c.setUp();
        EXPECT_EQ(NetPlayer_GetNameColour(0, 0x80), c.row0) << c.what;
        EXPECT_EQ(NetPlayer_GetNameColour(1, 0x80), c.row1) << c.what;
        EXPECT_EQ(NetPlayer_GetNameColour(2, 0x80), 0x80FFFFFFu) << c.what << " (no row 2)";
    }
}

// The first argument of the pair lookup asks for the new rank and the second is the row. The plain
// values and the drawn pair are checked apart, because a source can have values and still show no
// icon.
TEST_F(FighterRows, IconValuesAndTheCardsIconPair) {
    // Starting at 0 makes the -1 below a value the lookup has written, not one left over from
    // here.
    int32_t group = 0, variant = 0;
    // An offline replay has values but no rank icon.
    g_replay.playing = true;
    g_replay.players[0].iconOne = 3;
    g_replay.players[0].iconTwo = 2;
    NetIconValues values;
    NetPlayer_GetIconValues(0, true, &values);
    EXPECT_EQ(values.one, 3);
    EXPECT_EQ(values.two, 2);
    NetPlayer_GetIconPair(1, 0, &group, &variant);
    EXPECT_EQ(group, -1);
    EXPECT_EQ(variant, -1);
    EXPECT_EQ(NetPlayer_GetIconOffset(), 0);
    // The same replay recorded online shows it, 40 pixels further left.
    g_replay.online = true;
    NetPlayer_GetIconPair(1, 0, &group, &variant);
    EXPECT_EQ(group, 3);
    EXPECT_EQ(variant, 2);
    EXPECT_EQ(NetPlayer_GetIconOffset(), 40);
    // A value outside the sheet (10, or 0xFFFF read from a block) has none.
    g_replay.players[0].iconOne = 10;
    NetPlayer_GetIconPair(1, 0, &group, &variant);
    EXPECT_EQ(group, -1);
    g_replay.players[0].iconOne = 2;
    // Here the first value is valid and the second is not, which shows that the second is checked
    // on its own.
    g_replay.players[0].iconTwo = 0xFFFF;
    NetPlayer_GetIconPair(1, 0, &group, &variant);
    EXPECT_EQ(variant, -1);

    // A rank match: the side's rank, replaced by the new rank of a change
    // while asked for.
    SetUp();
    RankMatch();
    g_NetOnlineSide[1].stats.rankLevel = 4;
    g_NetOnlineSide[1].stats.rankStep = 1;
    // The change starts at the rank the side holds, level 4 step 1, and ends at level 5 step 0.
    // Both numbers differ, so the two lookups below cannot be mistaken for each other.
    g_NetRankChange[1].oldLevel = 4;
    g_NetRankChange[1].newLevel = 5;
    g_NetRankChange[1].newStep = 0;
    g_NetRankChange[1].oldStep = 1;
    NetPlayer_GetIconPair(0, 1, &group, &variant);
    EXPECT_EQ(group, 4);
    EXPECT_EQ(variant, 1);
    NetPlayer_GetIconPair(1, 1, &group, &variant);
    EXPECT_EQ(group, 5);
    EXPECT_EQ(variant, 0);

    // A room: the member's level byte and second value; no slot, nothing
    // written.
    SetUp();
    RoomMatch();
    g_members[7].levelByte = 9;
    g_members[7].valueB = 3;
    NetPlayer_GetIconPair(1, 1, &group, &variant);
    EXPECT_EQ(group, 9);
    EXPECT_EQ(variant, 3);
    g_NetSession.memberIndex[1] = 200;
    // The 7s mark the values as unwritten. With member index 200 there is no slot to read, and the
    // caller keeps what it had.
    NetIconValues untouched{7, 7};
    NetPlayer_GetIconValues(1, true, &untouched);
    EXPECT_EQ(untouched.one, 7);
    EXPECT_EQ(untouched.two, 7);
}

TEST_F(FighterRows, WinRatesAndCountTexts) {
    char text[64];
    // The whole comes before the part: 1 of 3 is 33.3 and shows as 33. A whole of 0 gives 0
    // instead of a division by zero.
    NetText_FormatPercent(text, sizeof text, 3, 1);
    EXPECT_STREQ(text, "33");
    NetText_FormatPercent(text, sizeof text, 0, 5);
    EXPECT_STREQ(text, "0");

    RoomMatch();
    // The total rate is 6 wins in 8 battles, so 75. The room rate reads the set counts instead,
    // which are 0 here, so the two texts cannot come from the same fields.
    g_members[4].state = kProfileFilled;
    g_members[4].totalBattles = 8;
    g_members[4].totalWins = 6;
    g_members[4].setBattles = 0;
    NetPlayer_FormatWinRate(text, sizeof text, 0);
    EXPECT_STREQ(text, "75");
    NetPlayer_FormatRoomWinRate(text, sizeof text, 0);
    EXPECT_STREQ(text, "0") << "no room matches yet";
    // An absent member counts nothing.
    g_members[7].totalBattles = 4;
    g_members[7].totalWins = 4;
    NetPlayer_FormatWinRate(text, sizeof text, 1);
    EXPECT_STREQ(text, "0");

    struct Case {
        uint32_t matches;
        bool kind, space;
        const char* text;
    };
    // The count is capped at 999 and picks the plural for everything but 1. The kind chooses
    // between match and bout, the last flag puts a space before the word, and a count of 0 leaves
    // the whole text empty.
    const Case cases[] = {
        {1, false, true, "1 match"}, {2, false, true, "2 matches"}, {1000, false, true, "999 matches"},
        {1, true, false, "1bout"},   {5, true, false, "5bouts"},    {0, false, true, ""},
    };
    SetUp();
    RankMatch();
    g_NetOnlineSide[1].selection.character = 3;
    for (const Case& c : cases) {
        // The count is the one of the character the side has selected, here 3, so the selection
        // above has to be set before the text is built.
        g_NetOnlineSide[1].stats.chara[3].matches[kNetSlotAll] = c.matches;
        NetText_FormatCountWithUnit(text, sizeof text, 1, c.kind, c.space);
        EXPECT_STREQ(text, c.text) << c.matches;
    }
    // Outside a rank match the text is empty.
    g_NetSession.modeKind = kNetModeRoom;
    NetText_FormatCountWithUnit(text, sizeof text, 1, false, true);
    EXPECT_STREQ(text, "");
}

TEST_F(FighterRows, RoomReferenceLinesBothRowsUp) {
    RoomMatch();
    // The members have to be marked as filled first, as an absent member's numbers are not
    // counted.
    for (const int32_t slot : {4, 7}) g_members[size_t(slot)].state = kProfileFilled;
    g_members[4].setLosses = 12;
    g_members[4].totalWins = 40;
    g_members[4].totalBattles = 90;
    g_members[7].setLosses = 30;
    g_members[7].setWins = 55;
    g_members[7].setBattles = 55;
    NetUnit_SetReferenceFromRoom();
    // Each reference is the larger of the two rows' room values: 30 losses against 12, and 55
    // against the 0 of slot 4. The totals 40 and 90 of slot 4 must not enter, or 55 would give way
    // to 90.
    EXPECT_EQ(g_NetUnitTexts.pairReference2, 30u);
    EXPECT_EQ(g_NetUnitTexts.pairReference1, 55u);
    EXPECT_STREQ(g_NetUnitTexts.referenceWord, "100");
    // The unit texts are global and TearDown does not touch them, so they are reset here.
    NetUnit_ResetTexts();
}

// With three characters in the list, positions 0 to 2 are characters, position 3 is the random
// pick, and anything further or below 0 is -1. The name lookup tells the random pick without
// texts, an empty string, from an unknown id, which is null.
TEST_F(FighterRows, CharacterIdsPastTheListAreTheRandomPick) {
    g_BtlCharaTable.order = {5, 2, 9};
    EXPECT_EQ(NetMenu_CharaIdAt(1), 2);
    EXPECT_EQ(NetMenu_CharaIdAt(3), kNetRandomChara);
    EXPECT_EQ(NetMenu_CharaIdAt(4), -1);
    EXPECT_EQ(NetMenu_CharaIdAt(-1), -1);
    EXPECT_STREQ(NetMenu_GetCharaName(kNetRandomChara), "") << "no online texts loaded";
    EXPECT_EQ(NetMenu_GetCharaName(500), nullptr);
}

}  // namespace
