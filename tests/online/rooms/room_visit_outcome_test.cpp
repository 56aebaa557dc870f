// How a visit to a casual or rank match room ends (the room panel's rooms,
// not the player-match rooms): the connect step's reports, the message row
// of every ending, and the room entry's results.
#include <gtest/gtest.h>

#include "net/net_manager.h"
#include "online/rooms/room_visit_outcome.h"

namespace {

// Checks the chain that turns the end of a room visit into the numbers the menus work with. A poll
// maps the network phase, its sub-result or error code and the training flag to a connection state
// and reason. The end reason drawn from that picks a message row, for guest or host, and an end
// kind, which the room entry maps to its own result. The functions are called directly with plain
// numbers, so no session has to run.
struct PollCase {
    const char* name;
    int32_t phase, subResult, errorCode;
    bool trainingWait;
    int32_t state, reason, code;
};

TEST(CasualRoomConnection, EachReportGivesItsStateAndReason) {
    // An ended phase is read by its sub-result: 2 to 6 give reasons -995 to -991, so 4 gives -993.
    // A failed phase is read by its error code, which is kept in code: -997 is also the reason,
    // while -972 becomes -996. The training flag changes the outcome of sub-results 0 and 7.
    const PollCase cases[] = {
        {"in match", kNetInMatch, 0, 0, false, kNetConnectConnected, 0, 0},
        {"no opponent", kNetEnded, 0, 0, false, kNetConnectNoOpponent, 0, 0},
        {"matched while training", kNetEnded, 0, 0, true, kNetConnectFailed, -990, 0},
        {"refused", kNetEnded, 1, 0, false, kNetConnectRefused, 0, 0},
        {"no match record", kNetEnded, 2, 0, false, kNetConnectFailed, -995, 0},
        {"room gone", kNetEnded, 3, 0, false, kNetConnectFailed, -994, 0},
        {"declined", kNetEnded, 4, 0, false, kNetConnectFailed, -993, 0},
        {"setup timed out", kNetEnded, 5, 0, false, kNetConnectFailed, -992, 0},
        {"join timed out", kNetEnded, 6, 0, false, kNetConnectFailed, -991, 0},
        {"cancelled", kNetEnded, 7, 0, false, kNetConnectLeave, 0, 0},
        {"cancelled while training", kNetEnded, 7, 0, true, kNetConnectFailed, -996, 0},
        {"service timed out", kNetFailed, 0, -997, false, kNetConnectFailed, -997, -997},
        {"service error", kNetFailed, 0, -972, false, kNetConnectFailed, -996, -972},
        {"still connecting", kNetRoomGuestJoins, 0, 0, false, kNetConnectWaiting, 0, 0},
    };
    for (const PollCase& c : cases) {
        // A fresh connection for each case keeps one report's reason or code from passing as the
        // next one's.
        NetRoomConnection connection;
        NetRoomConnection_Poll(connection, c.phase, c.subResult, c.errorCode, c.trainingWait);
        EXPECT_EQ(connection.state, c.state) << c.name;
        EXPECT_EQ(connection.reason, c.reason) << c.name;
        EXPECT_EQ(connection.code, c.code) << c.name;
    }
    NetRoomConnection timedOut;
    NetRoomConnection_Poll(timedOut, kNetFailed, 0, -997, false);
    // Both polls end in kNetConnectFailed, so the ending is told by the reason: -997 is a
    // time-out, -993 a connection ending.
    EXPECT_EQ(NetRoomConnection_EndReason(timedOut), kNetRoomEndTimedOut);
    NetRoomConnection declined;
    NetRoomConnection_Poll(declined, kNetEnded, 4, 0, false);
    EXPECT_EQ(NetRoomConnection_EndReason(declined), kNetRoomEndConnection);
}

struct RowCase {
    int32_t reason, connectionReason;
    int32_t guestRow, hostRow;
};

TEST(CasualRoomVisitEnd, EveryEndingOpensItsOwnRow) {
    const RowCase cases[] = {
        {1, 0, 18, 187},         {2, 0, 18, 187},        {3, -995, 24, 188},     {3, -994, 25, 189},
        {3, -993, 19, 19},       {3, -992, 20, 20},      {3, -991, 21, 21},      {3, -990, 22, 22},
        {3, -996, 18, 187},      {3, 0, 18, 187},        {4, -997, 193, 193},    {6, 0, 104, 104},
        {7, 0, 105, 105},        {8, 0, 26, 26},         {9, 0, 69, 69},         {12, 0, 26, 26},
    };
    for (const RowCase& c : cases) {
        // Reason 3 with a connection reason outside -995 to -990 is shown as
        // reason 5, whose rows are those of a failed operation.
        const NetRoomVisitEnd guest = NetRoomVisit_End(c.reason, 1, c.connectionReason, false);
        // The second argument is 1 for a guest and 0 for the host; reason 3 with -995 gives them
        // rows 24 and 188.
        const NetRoomVisitEnd host = NetRoomVisit_End(c.reason, 0, c.connectionReason, false);
        EXPECT_EQ(guest.row, c.guestRow) << c.reason << " " << c.connectionReason;
        EXPECT_EQ(host.row, c.hostRow) << c.reason << " " << c.connectionReason;
        EXPECT_EQ(guest.endKind, 3);
    }
    // The two sides of the lower and upper limits: -996 lies just below the range that reason 3
    // keeps and turns into 5, while -990 is its last value and stays.
    EXPECT_EQ(NetRoomVisit_NormaliseReason(3, -996), 5);
    EXPECT_EQ(NetRoomVisit_NormaliseReason(3, -990), 3);
    EXPECT_EQ(NetRoomVisit_NormaliseReason(7, 0), 7);
}

TEST(CasualRoomVisitEnd, AMatchFoundWhileTrainingEndsTheVisitWithoutAMessage) {
    NetRoomConnection connection;
    NetRoomConnection_Poll(connection, kNetEnded, 0, 0, true);
    const NetRoomVisitEnd end =
        NetRoomVisit_End(NetRoomConnection_EndReason(connection), 1, connection.reason, true);
    EXPECT_EQ(end.reason, kNetRoomEndConnection);
    // The last argument, true here, suppresses the row and gives end kind 2; the table above
    // passes false and gets row 22 and end kind 3 for the same -990.
    EXPECT_EQ(end.row, -1);
    EXPECT_EQ(end.endKind, 2);
    // The row the reason stands for, should the menus show it later.
    EXPECT_EQ(NetRoomVisit_EndRow(end.reason, 1, connection.reason), 22);
}

TEST(CasualRoomEntry, EndKindsAndNetworkTroubleGiveTheEntryResults) {
    EXPECT_EQ(NetRoomEntry_ResultFor(0, 0), 6);
    EXPECT_EQ(NetRoomEntry_ResultFor(1, 0), 2);
    // For end kind 2 the second number selects the result: 0, 1 and 2 give 3, 4 and 5, while 3 and
    // -1 fall outside and give 0.
    EXPECT_EQ(NetRoomEntry_ResultFor(2, 0), 3);
    EXPECT_EQ(NetRoomEntry_ResultFor(2, 1), 4);
    EXPECT_EQ(NetRoomEntry_ResultFor(2, 2), 5);
    EXPECT_EQ(NetRoomEntry_ResultFor(3, 9), 7);
    // Pairs that do not end the entry: the room is stepped again.
    EXPECT_EQ(NetRoomEntry_ResultFor(2, 3), 0);
    EXPECT_EQ(NetRoomEntry_ResultFor(2, -1), 0);
    EXPECT_EQ(NetRoomEntry_ResultFor(4, 0), 0);
    EXPECT_EQ(NetRoomEntry_ResultFor(-1, 0), 0);
    EXPECT_EQ(NetRoomEntry_NetworkResult(3), 8);
    EXPECT_EQ(NetRoomEntry_NetworkResult(1), 9);
    EXPECT_EQ(NetRoomEntry_NetworkResult(2), 10);
    // As with the end kinds, 0 is the answer that gives the entry no result.
    EXPECT_EQ(NetRoomEntry_NetworkResult(0), 0);
}

}  // namespace
