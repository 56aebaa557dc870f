// The battle's questions to the mode record, the side records and the
// online state.
#include "battle/records/mode_queries.h"

#include <gtest/gtest.h>

#include "battle/records/chara_table.h"
#include "battle/records/cpu_com_rules.h"
#include "chara/cpu/cpu_com_install.h"
#include "boot/global_resources.h"
#include "battle_mode_fixture.h"

namespace {

// Sets up the mode record, the two side records, the character table and the network session by
// hand, then asks the battle's query functions about them. Most tests walk a table of cases and
// give the side or field that must not be read a different value, so that a query looking in the
// wrong place fails. The character table is reset here before the base fixture's own teardown.
class ModeQueries : public BattleModeTest {
protected:
    void TearDown() override {
        BtlCharaTbl_Reset();
        BattleModeTest::TearDown();
    }
};

TEST_F(ModeQueries, StageQueriesReadThePlayerSidesTable) {
    // An opponent is returned only when the table is loaded and the index lies from 0 up to count
    // - 1; otherwise the answer is -1. Index 2 is therefore valid with a count of 3 but not with a
    // count of 2.
    struct Case {
        const char* name;
        int32_t playerSide, loaded, count, index, opponent;
    } cases[] = {
        {"side 0 current entry", 0, 1, 3, 1, 7},
        {"side 1 current entry", 1, 1, 3, 2, 7},
        {"table not loaded", 0, 0, 3, 1, -1},
        {"index past the count", 0, 1, 2, 2, -1},
        {"negative index", 1, 1, 3, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo.side = c.playerSide;
        BTL_PLAYER_RECORD& player = g_BtlPlayerRecords[c.playerSide];
        BTL_PLAYER_RECORD& other = g_BtlPlayerRecords[1 - c.playerSide];
        player.stageTableLoaded = c.loaded;
        player.stageCount = c.count;
        player.stageIndex = c.index;
        for (BtlStageEntry& entry : player.stageTable) entry.opponent = 7;
        // The other side's entries hold 99, so reading the wrong side's table cannot pass as 7.
        for (BtlStageEntry& entry : other.stageTable) entry.opponent = 99;
        EXPECT_EQ(GameMode_GetStageOpponent(), c.opponent);
        // The stage number is the index plus one with no check against the table: an index of -1
        // gives 0, and an index past the count still gives 3.
        EXPECT_EQ(GameMode_GetStageNumber(), c.index + 1);
        EXPECT_EQ(&BtlRecord_GetOpponentSide(), &other);
    }
}

// The CPU's difficulty ramp is read from the main side's record (its first
// member-enabled word, which a member reset sets to 1); the arcade menu's
// special courses have none.
TEST_F(ModeQueries, TheCpuRampIsReadFromTheMainSidesRecordOutsideTheSpecialCourses) {
    struct Case {
        const char* name;
        int32_t playerSide, courseFlag, enabled, ramp;
    } const cases[] = {
        {"plain run, player on side 0", 0, 0, 1, 1},
        {"plain run, player on side 1", 1, 0, 5, 5},
        {"special course", 0, 1, 1, -1},
    };
    // The ramp is asked through the CPU's service table, so the battle's services have to be
    // installed first; they are emptied again at the end of the test.
    BtlComRules_InstallServices();
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = kSubModeNormal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo.side = c.playerSide;
        g_BtlModeInfo.courseFlagA = c.courseFlag;
        g_BtlPlayerRecords[c.playerSide].memberEnabled[0] = c.enabled;
        // The opposite side gets 9, a value no row expects, to catch a read from the wrong record.
        g_BtlPlayerRecords[1 - c.playerSide].memberEnabled[0] = 9;
        EXPECT_EQ(BtlCom_Services().rampIndex(), c.ramp);
    }
    g_BtlModeInfo = BtlModeInfo{};
    BtlCom_SetServices({});
}

TEST_F(ModeQueries, CharaTalkKindFollowsTheSelectedEntry) {
    // Three entries make index 3 the first one past the end. Entry 0 is both live and flagged,
    // entry 1 lacks the part flag and entry 2 is not live, so only entry 0 can give a talk of its
    // own.
    g_BtlCharaTable.entries.resize(3);
    g_BtlCharaTable.entries[0].live = 1;
    g_BtlCharaTable.entries[0].partFlags = 1;
    g_BtlCharaTable.entries[1].live = 1;
    g_BtlCharaTable.entries[2].partFlags = 1;  // not live
    struct Case {
        // The force argument wins even when no character is selected, as in the first row. Without
        // it, a selection of -1 or 3 must give none rather than index outside the table.
        int32_t force, selChara, kind;
    } cases[] = {{1, -1, kCharaTalkForced}, {0, 0, kCharaTalkOwn}, {0, 1, kCharaTalkNone},
                 {0, 2, kCharaTalkNone},    {0, 3, kCharaTalkNone}, {0, -1, kCharaTalkNone}};
    g_BtlModeInfo.side = 1;
    for (const Case& c : cases) {
        g_BtlPlayerRecords[1].selChara = c.selChara;
        EXPECT_EQ(GameMode_GetCharaTalkKind(c.force), c.kind) << c.force << "/" << c.selChara;
    }
}

TEST_F(ModeQueries, ResetIdentityGivesEachRecordItsSide) {
    // Every field starts with a value that is wrong for both sides, so a field the reset leaves
    // alone shows up.
    for (BTL_PLAYER_RECORD& r : g_BtlPlayerRecords) {
        r.side = r.entryTimer.side = 5;
        r.selChara = r.selColor = 3;
    }
    BtlRecord_ResetIdentity();
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(g_BtlPlayerRecords[side].side, side);
        EXPECT_EQ(g_BtlPlayerRecords[side].entryTimer.side, side);
        EXPECT_EQ(g_BtlPlayerRecords[side].selChara, -1);
        EXPECT_EQ(g_BtlPlayerRecords[side].selColor, 0);
    }
}

TEST_F(ModeQueries, OnlinePredicatesOverTheSessionState) {
    struct Case {
        const char* name;
        // localSide is -1 for a spectator, which makes both sides remote. While offline neither
        // side is remote.
        int32_t online, modeKind, subKind, localSide, localRoom, overlay;
        // sub1 needs an online battle, while sub1State looks at the mode and sub kind alone; the
        // fourth row, with online at 0, separates the two. The overlay counts as open in an online
        // room or a local one, but only while its own word is set.
        bool remote1, remote0, spectating, kind2, sub1, sub2, sub1State, overlayOpen;
    } cases[] = {
        {"offline", 0, 0, 0, 0, 0, 0, false, false, false, false, false, false, false, false},
        {"ranked sub 1 as side 0", 1, 1, 1, 0, 0, 0, true, false, false, false, true, false, true, false},
        {"ranked sub 2 as side 0", 1, 1, 2, 0, 0, 0, true, false, false, false, false, true, false, false},
        {"ranked sub 1 state offline", 0, 1, 1, 0, 0, 0, false, false, false, false, false, false, true, false},
        {"watching a room", 1, 2, 0, -1, 0, 1, true, true, true, true, false, false, false, true},
        {"room overlay closed", 1, 2, 0, 0, 0, 0, true, false, false, true, false, false, false, false},
        {"local room overlay", 0, 0, 0, 0, 1, 1, false, false, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_NetSession.onlineBattle = c.online;
        g_NetSession.modeKind = c.modeKind;
        g_NetSession.subKind = c.subKind;
        g_NetSession.localSide = c.localSide;
        g_NetSession.remoteSide = 1;
        g_NetSession.localRoom = c.localRoom;
        g_NetSession.roomOverlayOpen = c.overlay;
        EXPECT_EQ(BtlNet_IsRemoteSide(1), c.remote1);
        EXPECT_EQ(BtlNet_IsRemoteSide(0), c.remote0);
        EXPECT_EQ(BtlNet_IsSpectating(), c.spectating);
        EXPECT_EQ(BtlNet_IsModeKind2(), c.kind2);
        EXPECT_EQ(BtlNet_IsMode1Sub1(), c.sub1);
        EXPECT_EQ(BtlNet_IsMode1Sub2(), c.sub2);
        EXPECT_EQ(BtlNet_IsMode1Sub1State(), c.sub1State);
        EXPECT_EQ(BtlNet_IsRoomOverlayOpen(), c.overlayOpen);
    }
}

TEST_F(ModeQueries, ReplayRecordingIsReplayModeOne) {
    // Mode 2 is tried as well because a plain non-zero test would wrongly count it as recording.
    for (int32_t mode : {0, 1, 2}) {
        g_BtlRuleSources.replayMode = mode;
        EXPECT_EQ(BtlReplay_IsRecording(), mode == 1) << mode;
    }
}

TEST_F(ModeQueries, SelectionAndStartWordsFollowThePlayerSide) {
    g_BtlPlayerRecords[0].selChara = 4;
    g_BtlPlayerRecords[1].selChara = 9;
    // value, kind and the two titleReturn words all differ, so the getters checked at the end can
    // each match only one of them.
    g_BtlModeInfo.value = -1;
    g_BtlModeInfo.kind = 6;
    g_BtlModeInfo.titleReturn[0] = 3;
    g_BtlModeInfo.titleReturn[1] = 8;
    for (int32_t side : {0, 1, 2}) {
        g_BtlModeInfo.side = side;  // any non-zero side is player 2
        EXPECT_EQ(GameMode_GetPlayerSelChara(), side == 0 ? 4 : 9) << side;
    }
    EXPECT_EQ(GameMode_GetStartArg(), -1);
    // The loop leaves side at 2, which selects player 2, yet the answer is 3 from titleReturn[0]:
    // this word does not follow the player side.
    EXPECT_EQ(GameMode_GetWord2(), 3);
}

// The version file's text through the boot's reader to the battle's getter:
// a number out of range or no number at all reads as version 0.
TEST_F(ModeQueries, BattleVersionIsTheNumberReadAtBoot) {
    // The parsed version is a global, so the value found here is put back once the cases are done.
    const NetBattleVersion kept = g_NetBattleVersion;
    struct Case {
        const char* text;
        int32_t version;
    } cases[] = {{"123", 123}, {"7,x\n", 7}, {"9999", 9999}, {"10000", 0}, {"", 0}, {"abc", 0}};
    for (const Case& c : cases) {
        g_NetBattleVersion = BattleVersion_Parse(c.text);
        EXPECT_EQ(BtlVersion_Get(), c.version) << c.text;
    }
    g_NetBattleVersion = kept;
}

}  // namespace
