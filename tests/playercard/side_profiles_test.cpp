// The profiles the sides of a match play with: who gets the local profile,
// a named user's files or a guest record; an online match's two sides built
// alike on both machines from the players' online records; the ratings a
// rank match leaves in them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/records/net_session_state.h"
#include "chara/state/battle_side_record.h"
#include "net/net_online_data.h"
#include "platform/os/folders.h"
#include "playercard/record/player_result.h"
#include "playercard/record/player_result_snapshot.h"
#include "playercard/plate_profiles.h"
#include "playercard/side_profiles.h"
#include "support/temp_folder.h"

namespace {

// Checks which record each side of a match ends up with and what is written back to it. A test
// sets up its source first, that is the local record, a user's ini file or g_NetOnlineSide, then
// has PlayerSides_Prepare or PlayerSides_PrepareOnline fill the sides, and reads them through
// PlayerResult_Side. Later steps such as counting a match or storing ratings work on sides already
// filled. The records, session, user name and services are globals, so SetUp and TearDown put them
// back between tests; g_NetOnlineSide is not among them, so each online test fills both its
// entries itself.
class SideProfilesTest : public testing::Test {
protected:
    void SetUp() override {
        Os_SetUserFolder(user.Path().string());
        PlayerResultServices services;
        // The callback reads g_NetSession when it is called, so a test turns online play on or off
        // by setting onlineBattle, without installing the services again.
        services.onlineMatch = [] { return g_NetSession.onlineBattle != 0; };
        PlayerResult_SetServices(services);
        PlayerResult_InitAll();
        PlayerSides_SetUser("");
        g_NetSession = NetSessionState();
        PlayerResultRecord& local = PlayerResult_GetLocalRecord();
        PlayerResult_SetName(local, "Local");
        // The title tells the local profile from a guest's, whose title is expected to be empty.
        PlayerResult_SetTitle(local, "Local title");
    }
    void TearDown() override {
        // Tests write characters and human flags into these battle records; left in place, they
        // would reach the next test.
        for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) record = BTL_PLAYER_RECORD{};
        PlayerSides_SetUser("");
        g_NetSession = NetSessionState();
        PlayerResult_SetServices({});
    }
    // As a fixture member, the folder exists before SetUp passes its path on and until TearDown is
    // done.
    TempFolder user{"talvorin-side-profiles"};
};

TEST_F(SideProfilesTest, TheFirstPersonPlaysTheLocalProfileOthersPlayAsGuests) {
    struct Case {
        const char* what;
        int32_t person;
        bool guest;
        const char* title;
    };
    const Case cases[] = {
        {"first person", kFirstPerson, false, "Local title"},
        {"second person", kSecondPerson, true, ""},
        {"CPU", kNoPerson, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Side 1 is prepared again for each case without a reset between, so the guest cases also
        // show that nothing of the local title stays behind.
        PlayerSides_Prepare(1, c.person);
        const PlayerResultRecord& side = *PlayerResult_Side(1);
        EXPECT_EQ(side.isGuest != 0, c.guest);
        EXPECT_EQ(side.loaded, 1u);
        EXPECT_EQ(side.isFresh, 1u) << "no side record of these is saved to a file";
        EXPECT_EQ(PlayerResult_GetTitle(side), c.title);
        EXPECT_TRUE(PlayerResult_IsValidBlock(side.block.data()));
        if (!c.guest) EXPECT_STREQ(side.displayName, "Local");
        // The whole byte is compared with 1, so any further option bit set there would fail as
        // well.
        if (c.guest) EXPECT_EQ(side.block[prb::kOptions], 1) << "the guest flag in the options";
    }
}

TEST_F(SideProfilesTest, ANamedUserPlaysFromItsFilesAndTheRestOfTheRunKeepsIt) {
    // The file name is the user's name and playername the name shown, so "bob" and "Bobby" differ
    // to keep the two apart.
    user.Write("winsave/userdata/bob.ini", "[data]\nplayername=Bobby\ntitle=The Brave\n");
    ASSERT_TRUE(PlayerSides_SetUser("bob"));
    PlayerSides_Prepare(0, kFirstPerson);
    const PlayerResultRecord& side = *PlayerResult_Side(0);
    EXPECT_STREQ(side.displayName, "Bobby");
    EXPECT_EQ(PlayerResult_GetTitle(side), "The Brave");
    EXPECT_EQ(side.isFresh, 0u) << "a named user's record is saved after the match";
    EXPECT_EQ(PlayerResult_Word(side, prb::kIdFields), kPlayerResultUpgradeMarker);
    // Only bob.ini was written by the test, so bob.dat must come from this save.
    EXPECT_EQ(PlayerResult_SaveSide(0), 1);
    EXPECT_TRUE(std::filesystem::exists(user.Path() / "winsave" / "userdata" / "bob.dat"));

    // The user's name becomes a file name under winsave/userdata, so either kind of slash could
    // lead out of that folder; the last entry holds a control character.
    for (const char* refused : {"../bob", "a/b", "a\\b", "x\x01"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(PlayerSides_SetUser(refused));
        EXPECT_EQ(PlayerSides_User(), "bob") << "a refused name keeps the one before";
    }
}

TEST_F(SideProfilesTest, ColourMasksComeFromTheProfileASidePlays) {
    PlayerSides_Prepare(0, kFirstPerson);
    PlayerSides_Prepare(1, kNoPerson);
    EXPECT_EQ(PlayerSides_ColourMask(0, 3), 0xFFFFFFFFu) << "the local player has every colour";
    EXPECT_EQ(PlayerSides_ColourMask(1, 3), 0xFFFFFFFFu) << "a guest at this machine chooses as the local player";
    user.Write("winsave/userdata/kai.ini", "[data]\nplayername=Kai\n");
    ASSERT_TRUE(PlayerSides_SetUser("kai"));
    // Choosing a user does not by itself refill a side prepared earlier, so side 0 is prepared
    // again before its record is changed.
    PlayerSides_Prepare(0, kFirstPerson);
    // The masks are 32-bit words addressed by byte, so index 3 starts 12 bytes in; 0x5 sets bits 0
    // and 2.
    PlayerResult_SetWord(*PlayerResult_Side(0), prb::kUnlockMasks + 4 * 3, 0x5u);
    EXPECT_EQ(PlayerSides_ColourMask(0, 3), 0x5u) << "a named user offers what it unlocked";
}

TEST_F(SideProfilesTest, PlatesShowTheProfileOfAPersonsSideAndTheSaveItsCardBytes) {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    PlayerResult_SetCardPart(local, 0, 2);
    // 257 does not fit in a byte: the plate must show it whole, while the card bytes checked below
    // keep its low byte, 257 - 256 = 1.
    PlayerResult_SetCardPart(local, 3, 257);
    PlayerSides_Prepare(0, kFirstPerson);
    PlayerSides_Prepare(1, kNoPerson);
    BtlPlateProfile profile;
    ASSERT_TRUE(PlayerPlates_Profile(0, 1, &profile));
    EXPECT_EQ(profile.name, "Local");
    EXPECT_EQ(profile.title, "Local title");
    EXPECT_EQ(profile.parts[0], 2);
    EXPECT_EQ(profile.parts[3], 257);
    EXPECT_FALSE(PlayerPlates_Profile(1, 1, &profile)) << "the CPU's side keeps the plate's own \"PLAYER 2\"";
    // Filled with 9 so that the zeros expected for parts 1 and 2 must really have been written.
    uint8_t bytes[4] = {9, 9, 9, 9};
    PlayerPlates_CardBytes(bytes);
    EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 4)), (std::vector<uint8_t>{2, 0, 0, 1}));
}

NetOnlineData OnlineRecord(uint64_t account, const char* name, int32_t points) {
    NetOnlineData online;
    online.profile.accountId = account;
    // A name too long for the field is cut and still ends in a zero byte.
    std::snprintf(online.profile.name, sizeof online.profile.name, "%s", name);
    online.profile.cardWords[0] = 2;
    online.profile.slotKinds[0] = 4;
    online.profile.slotKinds[1] = 200;  // a kind no row knows
    online.stats.chara[1].points = points;
    online.stats.chara[1].matches[2] = 70000;  // beyond a 16-bit count
    online.stats.chara[1].wins[2] = 5;
    return online;
}

TEST_F(SideProfilesTest, OnlineSidesAreBuiltAlikeWhateverTheMachineHeldBefore) {
    g_NetSession.onlineBattle = 1;
    g_NetOnlineSide[0] = OnlineRecord(11, "Alice", 720000);
    // The empty name is deliberate: side 1 must then show "[UNKNOWN]".
    g_NetOnlineSide[1] = OnlineRecord(22, "", 0);
    uint8_t first[2 * kPlayerResultSnapshotSideBytes];
    uint8_t second[2 * kPlayerResultSnapshotSideBytes];
    // One machine prepared its sides at character select before, the other
    // did not: the online records alone decide the bytes.
    PlayerSides_Prepare(0, kFirstPerson);
    PlayerSides_Prepare(1, kSecondPerson);
    PlayerSides_PrepareOnline();
    // The returned size equals the whole buffer, so the memcmp below compares no bytes that were
    // never written.
    ASSERT_EQ(PlayerResultSides_Save(first, sizeof first), sizeof first);
    PlayerResult_InitAll();
    // A different local title stands for the second machine; if any of it reached an online side,
    // the snapshots would differ.
    PlayerResult_SetTitle(PlayerResult_GetLocalRecord(), "other machine");
    PlayerSides_PrepareOnline();
    ASSERT_EQ(PlayerResultSides_Save(second, sizeof second), sizeof second);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);

    const PlayerResultRecord& alice = *PlayerResult_Side(0);
    EXPECT_STREQ(alice.displayName, "Alice");
    EXPECT_STREQ(PlayerResult_Side(1)->displayName, "[UNKNOWN]");
    EXPECT_EQ(PlayerResult_GetRating(alice, 1), 720000);
    // 70000 must be held at 65535; plain truncation to 16 bits would give 4464.
    EXPECT_EQ(PlayerResult_Played(alice, 1, 2), 0xFFFF) << "counts stop at 16 bits";
    EXPECT_EQ(PlayerResult_Won(alice, 1, 2), 5);
    EXPECT_EQ(PlayerResult_GetCardPart(alice, 0), 2);
    EXPECT_EQ(PlayerResult_Word(alice, prb::kInfoItems), 4u);
    EXPECT_EQ(PlayerResult_Word(alice, prb::kInfoItems + 4), 0u) << "an unknown row kind reads 0";
}

TEST_F(SideProfilesTest, ARankMatchLeavesEachSidesNewRatingAndChange) {
    g_NetSession.onlineBattle = 1;
    g_NetOnlineSide[0] = OnlineRecord(11, "Alice", 720000);
    g_NetOnlineSide[1] = OnlineRecord(22, "Bob", 730000);
    PlayerSides_PrepareOnline();
    const int32_t character[2] = {1, 1};
    const int32_t before[2] = {720000, 730000};
    // One rating rises and one falls, so the sign of the change is checked too: +6000 for side 0,
    // -2000 for side 1.
    const int32_t after[2] = {726000, 728000};
    PlayerSides_StoreRatings(character, before, after);
    for (int32_t side = 0; side < 2; ++side) {
        const PlayerResultRecord& record = *PlayerResult_Side(side);
        EXPECT_EQ(PlayerResult_GetRating(record, 1), after[side]);
        EXPECT_EQ(record.ratingChange, after[side] - before[side]);
        EXPECT_EQ(record.ratingChangeShown, 0);
    }
    // Character 1 is the only one OnlineRecord gives points, so it is the best one.
    EXPECT_EQ(PlayerResult_Word(*PlayerResult_Side(0), prb::kBestChara), 1u);
}

// A versus match at this machine counts into the local profile for a
// person's side that plays it.
TEST_F(SideProfilesTest, AVersusMatchCountsIntoTheLocalProfileOfAPersonsSide) {
    // Static, so that the lambda can count in it without a capture.
    static int32_t changed;
    PlayerResultServices services;
    services.markChanged = [] { ++changed; };
    PlayerResult_SetServices(services);
    struct Case {
        const char* what;
        int32_t person0, person1;
        bool human0, human1;
        // The winning side, 0 or 1, or -1 for a draw.
        int32_t winner;
        uint16_t localPlayed, localWon;
    };
    // A draw counts as played but not won. The last case has the first person on side 0 but no
    // human playing it, and nothing may be counted: both conditions are needed.
    const Case cases[] = {
        {"the person beats the CPU", kFirstPerson, kNoPerson, true, false, 0, 1, 1},
        {"the person loses to the CPU on side 2", kNoPerson, kFirstPerson, false, true, 0, 1, 0},
        {"a draw between two people", kFirstPerson, kSecondPerson, true, true, -1, 1, 0},
        {"the CPU plays the first person's side", kFirstPerson, kNoPerson, false, false, 0, 0, 0},
    };
    // Two different characters, so that a count stored with own and opponent swapped is noticed.
    constexpr int32_t kChara[2] = {3, 5};
    // The last character row holds the totals, read in column kPlayerResultPlayable.
    constexpr int32_t kTotals = kPlayerResultCharas - 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerResult_InitAll();
        PlayerResultRecord& local = PlayerResult_GetLocalRecord();
        local.loaded = 1;
        // Zeroed before the sides are prepared, so in the case that counts nothing, preparing them
        // must not report a change either.
        changed = 0;
        PlayerSides_Prepare(0, c.person0);
        PlayerSides_Prepare(1, c.person1);
        for (int32_t side = 0; side < 2; ++side) {
            g_BtlPlayerRecords[side].chara = kChara[side];
            g_BtlPlayerRecords[side].isHuman = side == 0 ? c.human0 : c.human1;
        }
        PlayerSides_CountVersusMatch(c.winner);
        // In the second case the person sits on side 1, so the local count is looked up as
        // character 5 against 3.
        const int32_t own = c.person0 == kFirstPerson ? 0 : 1;
        EXPECT_EQ(PlayerResult_Played(local, kChara[own], kChara[1 - own]), c.localPlayed);
        EXPECT_EQ(PlayerResult_Won(local, kChara[own], kChara[1 - own]), c.localWon);
        EXPECT_EQ(PlayerResult_Played(local, kTotals, kPlayerResultPlayable), c.localPlayed) << "all matches";
        EXPECT_EQ(PlayerResult_Won(local, kTotals, kPlayerResultPlayable), c.localWon) << "all wins";
        EXPECT_EQ(changed > 0, c.localPlayed > 0) << "the system save is told to write the profile";
        EXPECT_TRUE(PlayerResult_IsValidBlock(local.block.data()));
        for (int32_t side = 0; side < 2; ++side)
            EXPECT_EQ(PlayerResult_Played(*PlayerResult_Side(side), kChara[side], kChara[1 - side]), 0u)
                << "side " << side + 1 << ": a copy or a guest record is not kept";
    }
    // An online player's record is counted by the online records.
    g_NetSession.onlineBattle = 1;
    g_NetOnlineSide[0] = OnlineRecord(11, "Alice", 720000);
    g_NetOnlineSide[1] = OnlineRecord(22, "Bob", 730000);
    PlayerSides_PrepareOnline();
    // The last case left both human flags at 0, which alone would stop the counting; set to 1,
    // they leave the online match as the reason for the zeros below. The local zero also relies on
    // that last case having counted nothing.
    g_BtlPlayerRecords[0].isHuman = g_BtlPlayerRecords[1].isHuman = 1;
    PlayerSides_CountVersusMatch(0);
    EXPECT_EQ(PlayerResult_Played(PlayerResult_GetLocalRecord(), kChara[0], kChara[1]), 0u);
    EXPECT_EQ(PlayerResult_Played(*PlayerResult_Side(0), kChara[0], kChara[1]), 0u);
}

// A named user's side counts into its own files, not the local profile.
TEST_F(SideProfilesTest, ANamedUsersMatchIsSavedInItsFiles) {
    user.Write("winsave/userdata/ann.ini", "[data]\nplayername=Ann\n");
    ASSERT_TRUE(PlayerSides_SetUser("ann"));
    PlayerResult_GetLocalRecord().loaded = 1;
    PlayerSides_Prepare(0, kFirstPerson);
    PlayerSides_Prepare(1, kNoPerson);
    g_BtlPlayerRecords[0].chara = 2;
    g_BtlPlayerRecords[1].chara = 7;
    g_BtlPlayerRecords[0].isHuman = 1;
    g_BtlPlayerRecords[1].isHuman = 0;
    PlayerSides_CountVersusMatch(0);
    EXPECT_EQ(PlayerResult_Played(PlayerResult_GetLocalRecord(), 2, 7), 0u);
    ASSERT_EQ(PlayerResult_SaveSide(0), 1);
    // Preparing again replaces the side's record in memory, so the win read next has been through
    // the file.
    PlayerSides_Prepare(0, kFirstPerson);
    EXPECT_EQ(PlayerResult_Won(*PlayerResult_Side(0), 2, 7), 1u) << "read back from ann.dat";
}

}  // namespace
