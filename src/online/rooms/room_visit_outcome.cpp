/*
 * Translates the numeric outcomes of connecting to and leaving a room into connection states, end
 * reasons, caption rows and result codes. NetRoomConnection_Poll records what the connect step
 * reports, NetRoomConnection_EndReason reduces a recorded connection to an end reason, and
 * NetRoomVisit_End normalises a reason and picks its row. The last two functions are plain code
 * tables. Nothing is kept here between calls; the connection record belongs to the caller.
 */
#include "online/rooms/room_visit_outcome.h"

#include "net/net_manager.h"

namespace {

// The connect step's end reasons 2-6 and the connection reasons they give.
constexpr int32_t kEndedReasons[] = {kNetConnectNoRecord, kNetConnectRoomGone, kNetConnectDeclined,
                                     kNetConnectSetupTimeout, kNetConnectJoinTimeout};

void FailWith(NetRoomConnection& connection, int32_t reason, int32_t code) {
    connection.state = kNetConnectFailed;
    connection.reason = reason;
    connection.code = code;
}

}  // namespace

void NetRoomConnection_Poll(NetRoomConnection& connection, int32_t phase, int32_t subResult, int32_t errorCode,
                            bool trainingWait) {
    // Being in the match comes first, so an error code reported alongside it is ignored.
    if (phase == kNetInMatch) {
        connection.state = kNetConnectConnected;
        return;
    }
    // An ended phase also returns before the error code is read. A sub-result outside 0-7 leaves
    // the record unchanged.
    if (phase == kNetEnded) {
        if (subResult == 0) {
            if (trainingWait)
                FailWith(connection, kNetConnectTrainingMatch, 0);
            else
                connection.state = kNetConnectNoOpponent;
        } else if (subResult == 1) {
            connection.state = kNetConnectRefused;
        } else if (subResult >= 2 && subResult <= 6) {
            // The table starts at sub-result 2, so 4 reads index 2, kNetConnectDeclined; its order
            // must follow the sub-results.
            FailWith(connection, kEndedReasons[subResult - 2], 0);
        } else if (subResult == 7) {
            if (trainingWait)
                FailWith(connection, kNetConnectService, 0);
            else
                connection.state = kNetConnectLeave;
        }
        return;
    }
    // While connecting goes on without an error the record is left untouched, so polling can be
    // repeated.
    if (errorCode != 0) {
        if (errorCode == kNetConnectTimedOut)
            FailWith(connection, kNetConnectTimedOut, kNetConnectTimedOut);
        else
            FailWith(connection, kNetConnectService, errorCode);
    }
}

int32_t NetRoomConnection_EndReason(const NetRoomConnection& connection) {
    return connection.reason == kNetConnectTimedOut ? kNetRoomEndTimedOut : kNetRoomEndConnection;
}

int32_t NetRoomVisit_NormaliseReason(int32_t reason, int32_t connectionReason) {
    if (reason != kNetRoomEndConnection) return reason;
    // This is a range test, so it relies on the numeric order of the connection reasons; one added
    // outside the two ends would turn into kNetRoomEndOther.
    const bool known = connectionReason >= kNetConnectNoRecord && connectionReason <= kNetConnectTrainingMatch;
    return known ? reason : kNetRoomEndOther;
}

// Side 0 and the other sides have separate rows for some reasons: a room that is gone gives 189 on
// side 0 and 25 on side 1.
int32_t NetRoomVisit_EndRow(int32_t reason, int32_t side, int32_t connectionReason) {
    const bool guest = side != 0;
    switch (reason) {
        case kNetRoomEndCancelled:
        case kNetRoomEndOperation:
        case kNetRoomEndOther: return guest ? 18 : 187;
        case kNetRoomEndConnection:
            switch (connectionReason) {
                case kNetConnectNoRecord: return guest ? 24 : 188;
                case kNetConnectRoomGone: return guest ? 25 : 189;
                case kNetConnectDeclined: return 19;
                case kNetConnectSetupTimeout: return 20;
                case kNetConnectJoinTimeout: return 21;
                case kNetConnectTrainingMatch: return 22;
                default: return 18;
            }
        case kNetRoomEndTimedOut: return 193;
        case kNetRoomEndJoinFailed: return 104;
        case kNetRoomEndOpponentBack: return 105;
        case kNetRoomEndNetwork: return 69;
        default: return 26;
    }
}

NetRoomVisitEnd NetRoomVisit_End(int32_t reason, int32_t side, int32_t connectionReason, bool trainingWait) {
    NetRoomVisitEnd end;
    end.reason = NetRoomVisit_NormaliseReason(reason, connectionReason);
    // A training wait returns with the reason set but the row at its default, so callers must look
    // at endKind first.
    if (trainingWait) {
        end.endKind = 2;
        return end;
    }
    end.row = NetRoomVisit_EndRow(end.reason, side, connectionReason);
    return end;
}

int32_t NetRoomEntry_ResultFor(int32_t endKind, int32_t endSubKind) {
    switch (endKind) {
        case 0: return 6;
        case 1: return 2;
        // Sub-kinds 0, 1 and 2 give 3, 4 and 5; others fall to 0, the same answer as an unlisted
        // end kind.
        case 2: return endSubKind >= 0 && endSubKind <= 2 ? 3 + endSubKind : 0;
        case 3: return 7;
        default: return 0;
    }
}

// Its results 8-10 do not overlap the 2-7 of NetRoomEntry_ResultFor, and 0 means no result in
// both.
int32_t NetRoomEntry_NetworkResult(int32_t networkState) {
    switch (networkState) {
        case 3: return 8;
        case 1: return 9;
        case 2: return 10;
        default: return 0;
    }
}
