// How the player-match rooms tell the player why they left: every way out
// that the player must hear about becomes one message of the common network
// dialog ("grpdat/Network/csv/dialog.csv"), or a line of the system message
// table for the store's own refusals, together with where the player lands
// afterwards (the activity the controller goes back to).
//
// The tables below are the whole mapping: a leave reason (1-32) to its
// message, the lobby join's failure codes to their reasons, the search and
// the external join's endings, and the outcomes the online flow hands back
// after a room battle or a room event.
//
// Game thread only.
#pragma once
#include <cstdint>

// What the controller is doing, also where it returns after leaving.
enum NetPmActivity : int32_t {
    kPmActivityNone = 0,
    kPmActivityCreating = 1,
    kPmActivitySearching = 2,
    kPmActivityJoiningById = 3,
    kPmActivityTournament = 4,
    kPmActivityToOnlineTop = 5,
    kPmActivityAfterError = 6,
};
// The activity a leave keeps as it is.
constexpr int32_t kPmActivityUnchanged = -1;

// System message lines the store's refusals show.
constexpr int32_t kPmSystemLineError = 0;
constexpr int32_t kPmSystemLineClosed = 3;

struct NetPmLeave {
    int32_t reason = 0;
    // The dialog row, or -1 when a system message line is shown instead.
    int32_t message = -1;
    int32_t systemLine = -1;
    int32_t activity = kPmActivityUnchanged;
    bool operator==(const NetPmLeave&) const = default;
};

// Reason 1-32 (anything else shows message 31 and keeps the activity).
// Reason 13 shows 41 to the room's host and 42 to a guest.
NetPmLeave NetPmLeave_ForReason(int32_t reason, bool roomHost);
// The lobby join's last failure code, as the join-failure report reads it;
// unknown codes leave with reason 12.
NetPmLeave NetPmLeave_ForJoinFailure(int32_t code);
// The join wait's end: error flag 5 with -999 to -996 gives reasons 8-11,
// -994 to -990 message 126, -989 system line 3; anything else reason 6.
// clearsStoreJoin: the store's pending join request must be dropped (-989).
NetPmLeave NetPmLeave_ForJoinError(int32_t flag, int32_t code, bool* clearsStoreJoin);
// The search wait's error: -997 reason 1, any other reason 5.
NetPmLeave NetPmLeave_ForSearchError(int32_t code);
// The external join's ending code; false for 0 (nothing picked: back
// without a message). -1000 is a refused lobby id (system line 0).
bool NetPmLeave_ForExternalJoin(int32_t code, NetPmLeave* leave);

// What the controller does when the online flow hands it back an outcome
// after a room battle or a room event.
enum NetPmResumeAction : int32_t {
    kPmResumeLeave = 0,
    kPmResumeReturnToRoot = 1,
    kPmResumeRoomResume = 2,     // outcome 0: the room phase resumed
    kPmResumeRoomPhaseZero = 3,  // outcome 13
    kPmResumeRoomRestart = 4,    // outcome 14
    kPmResumeRematch = 5,        // outcome 15: the after-match clean-up and the ready notice to the host
    kPmResumeOwnerGone = 6,      // outcome 18: the room continues without an owner
    kPmResumeRoomEnter7 = 7,     // outcome 21
};
struct NetPmResume {
    int32_t action = kPmResumeLeave;
    NetPmLeave leave;
    // The joined room's list entry is marked as failed before leaving.
    bool markEntryFailed = false;
    // The menu settings are reset before leaving (outcome 5).
    bool resetMenuSettings = false;
};
NetPmResume NetPmLeave_ForOutcome(int32_t outcome, bool roomHost);

// Opens the leave's message on the common dialog above everything (layer
// 200): a dialog row, or the system line as a text box; a system line that
// is empty or missing shows row 0.
void NetPmLeave_OpenMessage(const NetPmLeave& leave);
