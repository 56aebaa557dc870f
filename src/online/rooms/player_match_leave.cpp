/*
 * Turns the failure codes of a room visit into a leave: a reason number, the message row or system
 * line to show, and the activity that goes with it. The mappers for join, search, external join
 * and room outcome pick a reason and look it up through NetPmLeave_ForReason, so texts and
 * activities are kept in one table. Nothing here holds state between calls; the caller acts on the
 * returned value and hands it to NetPmLeave_OpenMessage, which opens the box.
 */
#include "online/rooms/player_match_leave.h"

#include <array>

#include "files/lang_path.h"
#include "net/dialog/net_common_dialog.h"

namespace {

// NetPmLeave_OpenMessage takes any negative message as "use the system line", so a real dialog row
// has to be 0 or above.
constexpr int32_t kPmLeaveSystemLine = -1;
constexpr int32_t kPmLeaveKeep = kPmActivityUnchanged;

// A row doesn't store its reason: its position in the table is the reason less one, so a row
// inserted in the middle would renumber those after it.
struct PmReasonRow {
    int32_t message;
    int32_t systemLine;
    int32_t activity;
};

// Reasons 1-32 in order; reason 13's guest row (42) is chosen by the caller.
constexpr std::array<PmReasonRow, 32> kPmReasons = {{
    {193, -1, kPmActivityToOnlineTop},   // 1 the search service is gone
    {31, -1, kPmActivityToOnlineTop},    // 2 the controller lost its way
    {32, -1, kPmActivityToOnlineTop},    // 3 the room could not be created
    {33, -1, kPmActivityToOnlineTop},    // 4 the search could not start
    {34, -1, kPmActivityToOnlineTop},    // 5 the search failed
    {35, -1, kPmActivityToOnlineTop},    // 6 the join failed
    {39, -1, kPmLeaveKeep},                     // 7
    {36, -1, kPmLeaveKeep},                     // 8 join -999
    {37, -1, kPmLeaveKeep},                     // 9 join -998
    {38, -1, kPmLeaveKeep},                     // 10 join -997
    {99, -1, kPmActivitySearching},      // 11 join -996
    {40, -1, kPmActivityToOnlineTop},    // 12
    {41, -1, kPmLeaveKeep},                     // 13 (42 for a guest)
    {44, -1, kPmLeaveKeep},                     // 14
    {49, -1, kPmLeaveKeep},                     // 15
    {45, -1, kPmActivityToOnlineTop},    // 16
    {kPmLeaveSystemLine, kPmSystemLineError, kPmActivityAfterError},  // 17
    {kPmLeaveSystemLine, kPmSystemLineClosed, kPmActivityAfterError},     // 18
    {kPmLeaveSystemLine, kPmSystemLineClosed, kPmActivityToOnlineTop},    // 19
    {126, -1, kPmActivityAfterError},    // 20
    {127, -1, kPmActivityAfterError},    // 21
    {43, -1, kPmLeaveKeep},                     // 22
    {53, -1, kPmLeaveKeep},                     // 23
    {54, -1, kPmLeaveKeep},                     // 24
    {21, -1, kPmLeaveKeep},                     // 25
    {50, -1, kPmLeaveKeep},                     // 26
    {61, -1, kPmLeaveKeep},                     // 27
    {62, -1, kPmLeaveKeep},                     // 28
    {67, -1, kPmActivityToOnlineTop},    // 29
    {68, -1, kPmActivityToOnlineTop},    // 30
    {69, -1, kPmActivityToOnlineTop},    // 31
    {170, -1, kPmLeaveKeep},                    // 32
}};

// The same text as reason 2, but an unknown reason keeps the activity where reason 2 goes to the
// online top menu.
constexpr int32_t kPmUnknownReasonMessage = 31;

// Filled by position, so it depends on the member order of NetPmLeave.
NetPmLeave PmFromRow(int32_t reason, const PmReasonRow& row) { return {reason, row.message, row.systemLine, row.activity}; }

}  // namespace

NetPmLeave NetPmLeave_ForReason(int32_t reason, bool roomHost) {
    // Has to come before the lookup: reason 0 would index the table at size_t(-1). The unknown
    // number is still returned as the leave's reason.
    if (reason < 1 || reason > int32_t(kPmReasons.size())) return {reason, kPmUnknownReasonMessage, -1, kPmLeaveKeep};
    NetPmLeave leave = PmFromRow(reason, kPmReasons[size_t(reason - 1)]);
    if (reason == 13 && !roomHost) leave.message = 42;
    return leave;
}

// These codes are numbered apart from those of NetPmLeave_ForJoinError: -997 is reason 23 here,
// but reason 10 there when the flag is 5. Passing false as roomHost changes nothing, as reason 13
// is not among the results.
NetPmLeave NetPmLeave_ForJoinFailure(int32_t code) {
    switch (code) {
    case -997: return NetPmLeave_ForReason(23, false);
    case -993: return NetPmLeave_ForReason(17, false);
    case -990: return NetPmLeave_ForReason(22, false);
    case -988: return NetPmLeave_ForReason(25, false);
    case -987: return NetPmLeave_ForReason(26, false);
    case -986: return NetPmLeave_ForReason(27, false);
    case -985: return NetPmLeave_ForReason(28, false);
    case -984: return NetPmLeave_ForReason(14, false);
    default: return NetPmLeave_ForReason(12, false);
    }
}

NetPmLeave NetPmLeave_ForJoinError(int32_t flag, int32_t code, bool* clearsStoreJoin) {
    *clearsStoreJoin = false;
    // Maps four codes in a row to reasons 8 to 11: -999 gives 8 + 0 = 8, -996 gives 8 + 3 = 11.
    // With another flag the same codes fall through to reason 6, as does -995 with any flag.
    if (flag == 5 && code >= -999 && code <= -996) return NetPmLeave_ForReason(8 + (code + 999), false);
    if (code >= -994 && code <= -990) return NetPmLeave_ForReason(20, false);
    if (code == -989) {
        *clearsStoreJoin = true;
        return NetPmLeave_ForReason(18, false);
    }
    return NetPmLeave_ForReason(6, false);
}

// Code 0 would also give reason 5, so call this once the search is known to have failed.
NetPmLeave NetPmLeave_ForSearchError(int32_t code) { return NetPmLeave_ForReason(code == -997 ? 1 : 5, false); }

bool NetPmLeave_ForExternalJoin(int32_t code, NetPmLeave* leave) {
    // On 0 there is nothing to report and *leave stays untouched, so read it after a true result.
    if (code == 0) return false;
    *leave = NetPmLeave_ForReason(code == -1000 ? 17 : 21, false);
    return true;
}

// Cases that set a leave don't touch the action and so rely on its default in NetPmResume.
// Outcomes without a case, such as 4 or 19, leave with reason 12.
NetPmResume NetPmLeave_ForOutcome(int32_t outcome, bool roomHost) {
    NetPmResume resume;
    switch (outcome) {
    case 0: resume.action = kPmResumeRoomResume; break;
    case 1: resume.leave = NetPmLeave_ForReason(30, roomHost); break;
    case 2: resume.leave = NetPmLeave_ForReason(29, roomHost); break;
    case 3: resume.leave = NetPmLeave_ForReason(31, roomHost); break;
    // The one outcome where roomHost changes the text: reason 13 shows row 41 to the host and 42
    // to a guest.
    case 5:
        resume.resetMenuSettings = true;
        resume.markEntryFailed = true;
        resume.leave = NetPmLeave_ForReason(13, roomHost);
        break;
    case 6:
        resume.markEntryFailed = true;
        resume.leave = NetPmLeave_ForReason(14, roomHost);
        break;
    case 7: resume.leave = NetPmLeave_ForReason(16, roomHost); break;
    case 8:
    case 9:
    case 20: resume.action = kPmResumeReturnToRoot; break;
    case 13: resume.action = kPmResumeRoomPhaseZero; break;
    case 14: resume.action = kPmResumeRoomRestart; break;
    case 15: resume.action = kPmResumeRematch; break;
    case 16: resume.leave = NetPmLeave_ForReason(15, roomHost); break;
    case 17: resume.leave = NetPmLeave_ForReason(22, roomHost); break;
    case 18: resume.action = kPmResumeOwnerGone; break;
    case 21: resume.action = kPmResumeRoomEnter7; break;
    default: resume.leave = NetPmLeave_ForReason(12, roomHost); break;
    }
    return resume;
}

void NetPmLeave_OpenMessage(const NetPmLeave& leave) {
    constexpr int32_t kLayer = 200;
    if (leave.message >= 0) {
        NetCommonDlg_Open(leave.message, kLayer, 0);
        return;
    }
    // Reached with a negative message, as for reasons 17 to 19.
    const char* text = SysMessage_Get(leave.systemLine);
    if (text && *text) {
        // A box with its OK button: the leave waits until the player has
        // read it, so a box without one would never end.
        constexpr int32_t kConfirmKeyText = 4;  // KEY_TEXT_OK: "OK"
        NetCommonDlg_OpenText(kNetDlgOk, text, kConfirmKeyText, 0, 0, kLayer);
    } else {
        // With no text to show, dialog row 0 is opened instead.
        NetCommonDlg_Open(0, kLayer, 0);
    }
}
