/*
 * Runs joins, creates and leaves as small state machines that start an operation on the session
 * managers and then, once a frame, ask whether it has ended. While the manager is busy a step
 * stays put; afterwards the manager's code decides the next state. A join through a player session
 * chains three operations, and the read in the middle delivers by callback: the join target goes
 * to the managers, the setting to the current room and the outcome to a file-wide record the
 * waiting step checks. That record and the room setting are shared, so only one such join can run
 * at a time.
 */
#include "online/rooms/session_steps.h"

#include <algorithm>
#include <cstring>

#include "battle/records/net_session_state.h"
#include "net/matchmaking/player_session.h"
#include "net/rooms/lobby_values.h"
#include "net/rooms/match_record.h"
#include "online/rooms/room_process.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_data.h"
#include "online/rooms/session_managers.h"
#include "services/store_sdk.h"

namespace {

constexpr const char* kRankRoomType = "RANK_MATCH";
constexpr const char* kPlayerRoomType = "PLAYER_MATCH";
constexpr int32_t kRankMembers = 2;
// Search attributes by their index in a set: integer 12 (the line
// requirement), boolean 26 (the closed flag), string 27.
constexpr int32_t kLineAttribute = 12 - 7;
// Each set counts from its own first number: integers start at 7, so integer 12 is index 5, and
// string 27 is the first string, index 0.
constexpr int32_t kNameAttribute = 27 - 27;


// What the last player-session read answered.
struct ReadAnswer {
    bool came = false;
    bool whole = false;
};
ReadAnswer g_answer;


// Cuts the text to one byte less than the field, so the last byte stays as the fresh attribute has
// it. The length comes from the caller, so the text needs no terminator.
void SetText(SessionStringAttribute& attribute, const char* text, size_t length) {
    attribute = SessionStringAttribute();
    attribute.set = 1;
    std::memcpy(attribute.value, text, std::min(length, kSessionStringAttributeBytes - 1));
}

// A casual or rank match lobby of two: the matching values (their version
// key keeps rank rooms apart from casual ones), this player's id to keep it
// out of its own searches and the lobby's room info.
NetCreateSession RankCreate() {
    NetCreateSession create;
    create.roomType = kRankRoomType;
    create.memberLimit = kRankMembers;
    create.ints = NetLobby_CreationValues(NetRoomVisit_IsRanked(), NetSession_LocalDataVersion(), NetRooms_BetaKeys(),
                                          g_NetLobbyMatchValues, 0, 0, 0);
    const std::string own = std::to_string(NetSessionManagers_Get().OwnStoreId());
    SetText(create.strings[kNameAttribute], own.c_str(), own.size());
    NetRoomInfo_Encode(&create.customData1);
    return create;
}

// A player-match room: as many members as its setting seats (so the
// service turns away one too many at once, and a search sees the room
// full), the search condition's name, the room's values, and its setting,
// stamped with this machine's data version.
NetCreateSession PlayerCreate() {
    const NetRoomSearchCond& condition = NetRoomSearchCond_Current();
    NetCreateSession create;
    create.roomType = kPlayerRoomType;
    create.memberLimit = NetRoomSetting_MemberCount(g_NetRoomSetting);
    // The stamp goes into the shared room setting itself and must come before both calls below,
    // which turn the setting into search values and published blocks; a joiner compares the room's
    // version with its own.
    g_NetRoomSetting.rule18 = NetSession_LocalDataVersion();
    NetRoom_SearchAttributes(condition, g_NetRoomSetting, &create);
    NetSessionData_Encode(g_NetRoomSetting, &create.customData1, &create.customData2);
    return create;
}

}  // namespace

void NetRoom_SearchAttributes(const NetRoomSearchCond& condition, const NetRoomSetting& setting,
                              NetCreateSession* out) {
    // Replaces the whole integer set, so the line requirement has to be written after it.
    out->ints = NetLobby_RoomValues(0, NetSession_LocalDataVersion(), NetRooms_BetaKeys(), setting);
    out->ints[kLineAttribute] = {1, NetRoomSearchCond_LineRequirement(condition)};
    out->strings = {};
    SetText(out->strings[kNameAttribute], condition.name, strnlen(condition.name, sizeof condition.name - 1));
}

void NetSessionStep::Enter(int32_t next) {
    state = next;
    frames = 0;
}

void NetSessionStep::Fail(int32_t failedState, int32_t code, int32_t detailCode) {
    result = code;
    detail = detailCode;
    Enter(failedState);
}

// A negative g_NetVersion means not loaded. If the one load attempt leaves it negative, later
// calls return that value without trying again.
int32_t NetSession_LocalDataVersion() {
    // Read from the game data on first use; a missing table is not read
    // again every frame.
    static bool asked = false;
    if (g_NetVersion < 0 && !asked) {
        asked = true;
        NetVersion_Load();
    }
    return g_NetVersion;
}

void NetJoinStep_Begin(NetJoinStep& step, int32_t kind, const char* playerSession) {
    // The buffer is cleared before the copy, so the id is terminated and null gives an empty one.
    // The argument must not point into this same buffer, or it would be wiped before it is read.
    std::memset(step.playerSession, 0, sizeof step.playerSession);
    if (playerSession) std::memcpy(step.playerSession, playerSession, strnlen(playerSession, kJoinTargetBytes - 1));
    if (kind == kJoinThroughPlayerSession)
        NetJoinStep_JoinPlayerSession(step);
    else
        NetJoinStep_JoinGameSession(step);
}

void NetJoinStep_JoinPlayerSession(NetJoinStep& step) {
    if (NetSessionManagers_Get().PlayerLeavePending()) return step.Fail(kJoinStepFailed, kStepPlayerJoinRefused, kManagerLeavePending);
    if (NetSessionManagers_Get().PlayerBusy()) return step.Fail(kJoinStepFailed, kStepPlayerJoinRefused, kManagerBusy);
    // A player already in a session is refused at the start; the step still
    // waits, and its first poll reads the manager's -996.
    NetSessionManagers_Get().PlayerPrepareJoin(step.playerSession);
    // Refusals are tested both before and after the prepare because the prepare's own answer is
    // not used; a start that fails takes its detail from the manager's code.
    if (NetSessionManagers_Get().PlayerLeavePending()) return step.Fail(kJoinStepFailed, kStepPlayerJoinRefused, kManagerLeavePending);
    if (NetSessionManagers_Get().PlayerBusy()) return step.Fail(kJoinStepFailed, kStepPlayerJoinRefused, kManagerBusy);
    if (!NetSessionManagers_Get().PlayerStartJoin()) return step.Fail(kJoinStepFailed, kStepPlayerJoinRefused, NetSessionManagers_Get().PlayerCode());
    step.Enter(kJoinStepPlayerSession);
}

void NetJoinStep_GetPlayerSession(NetJoinStep& step) {
    if (NetSessionManagers_Get().PlayerLeavePending()) return step.Fail(kJoinStepFailed, kStepReadRefused, kManagerLeavePending);
    if (NetSessionManagers_Get().PlayerBusy()) return step.Fail(kJoinStepFailed, kStepReadRefused, kManagerBusy);
    // Cleared before the start, so an answer from an earlier read cannot be taken for this one's,
    // even if the new read ends during the call.
    g_answer = ReadAnswer();
    // A read that cannot start shows up at the next poll as the manager's
    // code (-994 without an owner, -983 or -984 without a request).
    NetSessionManagers_Get().PlayerStartGet(step.playerSession);
    step.Enter(kJoinStepReading);
}

// Also reached from a player-session join, where the callback has set the join target by now;
// other kinds use the target that was set before Begin.
void NetJoinStep_JoinGameSession(NetSessionStep& step) {
    step.result = step.detail = 0;
    const std::string target = NetSessionManagers_Get().JoinTarget();
    // A failed prepare stops the step only for a pending leave or a busy manager; for other causes
    // GameStart is left to refuse and give the code.
    if (!NetSessionManagers_Get().GamePrepareJoin(target) && (NetSessionManagers_Get().GameLeavePending() || NetSessionManagers_Get().GameBusy()))
        return step.Fail(kJoinStepFailed, kStepNotStarted, NetSessionManagers_Get().GameCode());
    NetSessionManagers_Get().GameClearConnections();
    if (!NetSessionManagers_Get().GameStart()) return step.Fail(kJoinStepFailed, kStepNotStarted, NetSessionManagers_Get().GameCode());
    step.Enter(kJoinStepGameSession);
}

namespace {

void StepPlayerJoin(NetJoinStep& step) {
    step.Count();
    if (NetSessionManagers_Get().PlayerBusy()) return;
    const int32_t code = NetSessionManagers_Get().PlayerCode();
    // Only a negative code is a failure here, while the game-session join treats any code but 0 as
    // one.
    if (code < 0) return step.Fail(kJoinStepFailed, kStepPlayerJoinFailed, code);
    if (NetSessionManagers_Get().PlayerState() == kPlayerSessionIn) return NetJoinStep_GetPlayerSession(step);
    step.Fail(kJoinStepFailed, kStepPlayerJoinNoSession, 0);
}

void StepRead(NetJoinStep& step) {
    step.Count();
    if (NetSessionManagers_Get().PlayerBusy()) return;
    const int32_t code = NetSessionManagers_Get().PlayerCode();
    if (code < 0) return step.Fail(kJoinStepFailed, kStepReadFailed, code);
    // The manager can end without an error and still leave nothing usable: no data came, or its
    // blocks were refused. Both end with -990 and detail 0.
    if (!g_answer.came || !g_answer.whole) return step.Fail(kJoinStepFailed, kStepReadFailed, 0);
    // The setting is the one the callback just decoded, so this compares the room's version with
    // this machine's; only equal versions go on to the game session.
    if (NetRoomSetting_VersionWord(g_NetRoomSetting) == NetSession_LocalDataVersion())
        return NetJoinStep_JoinGameSession(step);
    if (NetSessionManagers_Get().HoldsLobby()) {
        NetSessionManagers_Get().ForgetLobby();
        return step.Fail(kJoinStepFailed, kStepPlayerJoinRefused, code);
    }
    step.Fail(kJoinStepFailed, kStepOtherVersion, code);
}

void StepGameJoin(NetSessionStep& step) {
    step.Count();
    if (NetSessionManagers_Get().GameBusy()) return;
    const int32_t code = NetSessionManagers_Get().GameCode();
    if (code == 0) {
        step.result = 0;
        return step.Enter(kJoinStepJoined);
    }
    const int32_t result = code == kManagerFull ? kStepFailed : code == kManagerGone ? kStepEndedBadly : kStepJoinFailed;
    step.Fail(kJoinStepFailed, result, code);
}

}  // namespace

bool NetJoinStep_Update(NetJoinStep& step) {
    switch (step.state) {
        case kJoinStepPlayerSession: StepPlayerJoin(step); break;
        case kJoinStepReading: StepRead(step); break;
        case kJoinStepGameSession: StepGameJoin(step); break;
        default: return false;
    }
    // Judged by the state after the step ran: moving from 1 to 2 answers true, while reaching 4 or
    // 5 answers false in that same call.
    return step.state >= kJoinStepPlayerSession && step.state <= kJoinStepGameSession;
}

void NetPlayerSession_OnGetResponse(const std::string& sessionId, const uint8_t* data, size_t size) {
    NetSessionManagers_Get().SetJoinTarget(sessionId);
    g_answer.came = true;
    g_answer.whole = NetPlayerSession_ReadResponse(data, size, &g_NetRoomSetting);
}

void CreateMatchGameSession(NetSessionStep& step) {
    step.result = step.detail = 0;
    const int32_t mode = g_NetSession.modeKind;
    NetCreateSession create;
    if (mode == kNetModeRanked) create = RankCreate();
    if (mode == kNetModeRoom) create = PlayerCreate();
    // The closed flag goes with the request: the room is open.
    create.bools[kNetRoomClosedAttribute] = {1, 0};
    if (!NetSessionManagers_Get().GamePrepareCreate(create) && (NetSessionManagers_Get().GameLeavePending() || NetSessionManagers_Get().GameBusy()))
        return step.Fail(kCreateFailed, kStepFailed, NetSessionManagers_Get().GameCode());
    // Tested after the prepare, so in another mode a pending leave or a busy manager gives -999
    // first, and otherwise the step ends with -1000.
    if (mode != kNetModeRanked && mode != kNetModeRoom) return step.Fail(kCreateFailed, kStepNotStarted, 0);
    NetSessionManagers_Get().SetPendingCreateWord(kNetPendingCreateWord);
    NetSessionManagers_Get().GameClearConnections();
    if (!NetSessionManagers_Get().GameStart()) return step.Fail(kCreateFailed, kStepFailed, NetSessionManagers_Get().GameCode());
    step.Enter(kCreateWaiting);
}

bool NetCreateStep_Update(NetSessionStep& step) {
    switch (step.state) {
        case kCreateWaiting: {
            step.Count();
            if (NetSessionManagers_Get().GameBusy()) return true;
            const int32_t code = NetSessionManagers_Get().GameCode();
            if (code != 0) {
                step.Fail(kCreateFailed, kStepEndedBadly, code);
                return false;
            }
            // Success takes two updates: this one answers true with state 2, the next sets state 3
            // and answers false.
            step.Enter(kCreateDone);
            return true;
        }
        case kCreateDone:
            step.result = 0;
            step.Enter(kCreateMade);
            return false;
        default: return false;
    }
}

void NetLeaveStep_Begin(NetSessionStep& step) {
    // A step that has already ended is ignored here as well, so it must be cleared before it can
    // leave again.
    if (step.state != kLeaveIdle) return;
    step.result = step.detail = 0;
    if (NetSessionManagers_Get().GameBusy())
        step.Enter(kLeaveWaiting);
    else
        NetLeaveStep_StartLeave(step);
}

void NetLeaveStep_StartLeave(NetSessionStep& step) {
    if (!NetSessionManagers_Get().GameInSession()) {
        step.result = 0;
        return step.Enter(kLeaveLeft);
    }
    NetSessionManagers_Get().GameLeave();
    step.Enter(kLeaveLeaving);
}

namespace {

// What both leave steps do before their leaving state: a step found above
// its last state ends with -998, a waiting one starts once its manager is
// idle. True when that was all, with the update's answer.
bool LeavePreamble(NetSessionStep& step, bool managerBusy, void (*start)(NetSessionStep&), bool* answer) {
    *answer = false;
    if (step.state > kLeaveFailed) {
        step.Fail(kLeaveFailed, kStepEndedBadly, 0);
        return true;
    }
    if (step.state == kLeaveWaiting) {
        // A start that ends at once, for instance because there is no session to leave, still
        // answers true here; the next update then answers false.
        if (!managerBusy) start(step);
        *answer = true;
        return true;
    }
    return step.state != kLeaveLeaving;
}

}  // namespace

bool NetLeaveStep_Update(NetSessionStep& step) {
    bool answer = false;
    if (LeavePreamble(step, NetSessionManagers_Get().GameBusy(), NetLeaveStep_StartLeave, &answer)) return answer;
    step.Count();
    // Must begin at 0, since it is written only when a slot failed. The poll stands apart from the
    // busy test below so that slots are stepped also while the manager is busy.
    int32_t slot = 0;
    const bool slotsRunning = NetSessionManagers_Get().GameSlotsRunning(&slot);
    if (NetSessionManagers_Get().GameBusy() || slotsRunning) return true;
    const int32_t code = NetSessionManagers_Get().GameCode();
    // A failed slot outranks the manager's code: with both present the step reports -975 and
    // detail 0.
    if (slot != 0)
        step.Fail(kLeaveFailed, kStepSlotFailed, 0);
    else if (code != 0)
        step.Fail(kLeaveFailed, kStepFailed, code);
    else
        step.Enter(kLeaveLeft);
    return false;
}

namespace {
void StartPlayerLeave(NetSessionStep& step) {
    // Tested here because Begin calls this directly, whereas the update calls it only once the
    // manager is idle.
    if (NetSessionManagers_Get().PlayerBusy()) return step.Enter(kLeaveWaiting);
    if (!NetSessionManagers_Get().PlayerInSession()) {
        step.result = 0;
        return step.Enter(kLeaveLeft);
    }
    NetSessionManagers_Get().PlayerLeave();
    step.Enter(kLeaveLeaving);
}
}  // namespace

void NetPlayerSessionLeaveStep_Begin(NetSessionStep& step) {
    if (step.state != kLeaveIdle) return;
    step.result = step.detail = 0;
    StartPlayerLeave(step);
}

bool NetPlayerSessionLeaveStep_Update(NetSessionStep& step) {
    bool answer = false;
    if (LeavePreamble(step, NetSessionManagers_Get().PlayerBusy(), StartPlayerLeave, &answer)) return answer;
    if (NetSessionManagers_Get().PlayerBusy()) return true;
    const int32_t code = NetSessionManagers_Get().PlayerCode();
    // The code is read before this call, so the call cannot change what the step reports.
    NetSessionManagers_Get().PlayerFinishLeave(code != 0);
    if (code != 0)
        step.Fail(kLeaveFailed, kStepFailed, code);
    else
        step.Enter(kLeaveLeft);
    return false;
}

bool NetPassStep_Update(NetSessionStep& step) {
    // Starts only when the caller has set state 1. Successive updates then answer true, true and
    // false: the call that reaches 3 still counts as running.
    if (step.state == 1) {
        step.state = 2;
        return true;
    }
    if (step.state == 2) {
        step.state = 3;
        step.result = 0;
        return true;
    }
    return false;
}
