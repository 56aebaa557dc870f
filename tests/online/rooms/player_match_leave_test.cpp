// Why the player-match rooms leave: every leave reason, join failure, join
// and search error, external-join ending and resume outcome with the
// message it shows and where the player lands; and the message itself on the
// common dialog.
#include "online/rooms/player_match_leave.h"

#include <gtest/gtest.h>

#include "files/lang_path.h"
#include "net/dialog/net_common_dialog.h"

namespace {

// The three landings that the tables below expect in an activity field: stay where the player was,
// go to the online top, or go back to the menu after an error.
constexpr int32_t kKeep = kPmActivityUnchanged;
constexpr int32_t kTop = kPmActivityToOnlineTop;
constexpr int32_t kMenu = kPmActivityAfterError;

// The message of a leave: a dialog row, or 1000 + the system line.
int32_t Shown(const NetPmLeave& leave) { return leave.message >= 0 ? leave.message : 1000 + leave.systemLine; }

// The second argument of NetPmLeave_ForReason is true for every row of the table. Of the reasons
// tested here, only 13 is also checked with false, and its message then changes from 41 to 42.
TEST(PlayerMatchLeave, EveryReasonShowsItsMessageAndLandsWhereItSays) {
    struct Case {
        int32_t reason, shown, activity;
    };
    const Case cases[] = {
        {1, 193, kTop},   {2, 31, kTop},    {3, 32, kTop},    {4, 33, kTop},    {5, 34, kTop},
        {6, 35, kTop},    {7, 39, kKeep},   {8, 36, kKeep},   {9, 37, kKeep},   {10, 38, kKeep},
        {11, 99, kPmActivitySearching},     {12, 40, kTop},   {13, 41, kKeep},  {14, 44, kKeep},
        {15, 49, kKeep},  {16, 45, kTop},   {17, 1000, kMenu}, {18, 1003, kMenu}, {19, 1003, kTop},
        {20, 126, kMenu}, {21, 127, kMenu}, {22, 43, kKeep},  {23, 53, kKeep},  {24, 54, kKeep},
        {25, 21, kKeep},  {26, 50, kKeep},  {27, 61, kKeep},  {28, 62, kKeep},  {29, 67, kTop},
        {30, 68, kTop},   {31, 69, kTop},   {32, 170, kKeep},
        // Outside the table: message 31, the activity as it was.
        {0, 31, kKeep},   {33, 31, kKeep},  {-4, 31, kKeep},
    };
    for (const Case& c : cases) {
        const NetPmLeave leave = NetPmLeave_ForReason(c.reason, true);
        EXPECT_EQ(Shown(leave), c.shown) << "reason " << c.reason;
        EXPECT_EQ(leave.activity, c.activity) << "reason " << c.reason;
        // The reason comes back as it was given even when the table has no entry for it: -4 shows
        // message 31 but is still reported as -4.
        EXPECT_EQ(leave.reason, c.reason);
    }
    EXPECT_EQ(NetPmLeave_ForReason(13, false).message, 42) << "a guest hears that the host closed the room";
}

TEST(PlayerMatchLeave, JoinFailuresAndJoinAndSearchErrorsGoThroughTheirReasons) {
    struct Case {
        int32_t code, reason;
    };
    // Each code is turned into a reason from the table above. The last two rows, -1 and 0, have no
    // meaning of their own and fall to reason 12.
    const Case failures[] = {{-997, 23}, {-993, 17}, {-990, 22}, {-988, 25}, {-987, 26},
                             {-986, 27}, {-985, 28}, {-984, 14}, {-1, 12},   {0, 12}};
    for (const Case& c : failures) EXPECT_EQ(NetPmLeave_ForJoinFailure(c.code).reason, c.reason) << c.code;
    // An unlisted code carries the whole leave of reason 12, not just its number: message 40 and
    // the online top, as in the first test.
    EXPECT_EQ(NetPmLeave_ForJoinFailure(-5).message, 40);
    EXPECT_EQ(NetPmLeave_ForJoinFailure(-5).activity, kTop);

    struct JoinCase {
        int32_t flag, code, reason;
        bool clearsStoreJoin;
    };
    // The flag counts as well as the code: -999 gives reason 8 with flag 5 but reason 6 with flag
    // 4. The codes -995, -1000 and 0 end at reason 6, and among these rows only -989 asks for the
    // store join to be cleared.
    const JoinCase joins[] = {
        {5, -999, 8, false},  {5, -998, 9, false},  {5, -997, 10, false}, {5, -996, 11, false},
        {4, -999, 6, false},  {5, -994, 20, false}, {5, -990, 20, false}, {1, -992, 20, false},
        {5, -989, 18, true},  {5, -995, 6, false},  {5, -1000, 6, false}, {5, 0, 6, false},
    };
    for (const JoinCase& c : joins) {
        // Starts as the opposite of the expected answer, so the call has to write the flag in both
        // directions. If it left the flag untouched for a false case, the check below would fail.
        bool clears = !c.clearsStoreJoin;
        EXPECT_EQ(NetPmLeave_ForJoinError(c.flag, c.code, &clears).reason, c.reason) << c.flag << " " << c.code;
        EXPECT_EQ(clears, c.clearsStoreJoin) << c.code;
    }
    bool clears = false;
    // Both codes lead to reason 20, so the message and the landing must be the ones its row has in
    // the first test, 126 and the menu.
    EXPECT_EQ(NetPmLeave_ForJoinError(5, -994, &clears).message, 126);
    EXPECT_EQ(NetPmLeave_ForJoinError(5, -990, &clears).activity, kMenu) << "back to the player-match menu";

    // Search errors have just two messages here: -997 shows 193, and the other codes tried share
    // 34, the row that reason 5 shows.
    EXPECT_EQ(NetPmLeave_ForSearchError(-997).message, 193);
    EXPECT_EQ(NetPmLeave_ForSearchError(-998).message, 34);
    EXPECT_EQ(NetPmLeave_ForSearchError(-1).message, 34);

    NetPmLeave leave;
    EXPECT_FALSE(NetPmLeave_ForExternalJoin(0, &leave)) << "nothing picked: back without a message";
    // An assertion that stops the test, because the leave is only worth reading when the call
    // returns true.
    ASSERT_TRUE(NetPmLeave_ForExternalJoin(-1000, &leave));
    EXPECT_EQ(Shown(leave), 1000 + kPmSystemLineError);
    EXPECT_EQ(leave.activity, kMenu);
    ASSERT_TRUE(NetPmLeave_ForExternalJoin(-3, &leave));
    EXPECT_EQ(leave.message, 127);
    EXPECT_EQ(leave.reason, 21);
}

TEST(PlayerMatchLeave, ResumeOutcomesLeaveReturnOrGoBackIntoTheRoom) {
    struct Case {
        int32_t outcome, action, shown, activity;
        bool markFailed;
    };
    // Where the action is not kPmResumeLeave, the -1 and 0 under shown and activity are fillers
    // that are never compared. Outcomes 4, 10, 19 and 99 all end with message 40 at the online
    // top, and only 5 and 6 mark the entry as failed.
    const Case cases[] = {
        {0, kPmResumeRoomResume, -1, 0, false},    {1, kPmResumeLeave, 68, kTop, false},
        {2, kPmResumeLeave, 67, kTop, false},      {3, kPmResumeLeave, 69, kTop, false},
        {5, kPmResumeLeave, 41, kKeep, true},      {6, kPmResumeLeave, 44, kKeep, true},
        {7, kPmResumeLeave, 45, kTop, false},      {8, kPmResumeReturnToRoot, -1, 0, false},
        {9, kPmResumeReturnToRoot, -1, 0, false},  {20, kPmResumeReturnToRoot, -1, 0, false},
        {13, kPmResumeRoomPhaseZero, -1, 0, false}, {14, kPmResumeRoomRestart, -1, 0, false},
        {15, kPmResumeRematch, -1, 0, false},      {16, kPmResumeLeave, 49, kKeep, false},
        {17, kPmResumeLeave, 43, kKeep, false},    {18, kPmResumeOwnerGone, -1, 0, false},
        {21, kPmResumeRoomEnter7, -1, 0, false},   {4, kPmResumeLeave, 40, kTop, false},
        {10, kPmResumeLeave, 40, kTop, false},     {19, kPmResumeLeave, 40, kTop, false},
        {99, kPmResumeLeave, 40, kTop, false},
    };
    for (const Case& c : cases) {
        const NetPmResume resume = NetPmLeave_ForOutcome(c.outcome, true);
        EXPECT_EQ(resume.action, c.action) << "outcome " << c.outcome;
        EXPECT_EQ(resume.markEntryFailed, c.markFailed) << "outcome " << c.outcome;
        // The action and the failed mark are checked for every outcome, but the leave is compared
        // only when the player really leaves.
        if (c.action != kPmResumeLeave) continue;
        EXPECT_EQ(Shown(resume.leave), c.shown) << "outcome " << c.outcome;
        EXPECT_EQ(resume.leave.activity, c.activity) << "outcome " << c.outcome;
    }
    EXPECT_TRUE(NetPmLeave_ForOutcome(5, true).resetMenuSettings);
    // The second argument works as it does for reason 13: outcome 5 shows 41 with true and 42 with
    // false.
    EXPECT_EQ(NetPmLeave_ForOutcome(5, false).leave.message, 42);
}

TEST(PlayerMatchLeave, TheMessageOpensItsRowAndAMissingSystemLineShowsRowZero) {
    // The dialog is shared by the whole process, so it is reset before each message. Otherwise a
    // row left open earlier could pass for the one expected here.
    NetCommonDlg_CloseAndReset();
    NetPmLeave_OpenMessage(NetPmLeave_ForReason(5, true));
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 34);
    NetCommonDlg_CloseAndReset();
    SysMessage_Clear();
    NetPmLeave_OpenMessage(NetPmLeave_ForReason(18, true));
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 0) << "no system line: the dialog's row 0 stands in";
    NetCommonDlg_CloseAndReset();
}

}  // namespace
