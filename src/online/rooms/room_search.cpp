/*
 * Drives the session search and the room setting update as state machines that move on one call at
 * a time. For the search, the network mode and the current condition become lobby conditions, the
 * session managers' holder runs the request, and the update polls it and then picks a join target
 * from the results. The search keeps its progress in one shared record, so whatever one call sets
 * is seen by the next. The setting update works on a step its caller owns: Begin fills and starts
 * the request slots, and the update gathers their results into one outcome.
 */
#include "online/rooms/room_search.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "battle/records/net_session_state.h"
#include "net/matchmaking/session_search.h"
#include "net/rooms/lobby_values.h"
#include "online/rooms/room_process.h"
#include "online/rooms/room_words.h"
#include "online/rooms/session_data.h"
#include "online/rooms/session_managers.h"
#include "online/rooms/session_steps.h"
#include "services/store_sdk.h"
#include "net/matchmaking/session_update_requests.h"

namespace {

// The holder's codes (net/matchmaking/game_session_search.h).
constexpr int32_t kHolderDone = 1;
constexpr int32_t kHolderFailed = -994;
constexpr int32_t kHolderServiceBusy = -995;
constexpr int32_t kSearchNotStarted = -999;
constexpr int32_t kSearchServiceFailed = -998;
constexpr int32_t kSearchServiceBusy = -997;
// The same number as kSearchServiceFailed, but used as a detail beside the result
// kSearchNotStarted, so the result has to be read first.
constexpr int32_t kSearchNoRoomType = -998;
constexpr int32_t kSlotAttributes = 0;
// The member value that every room's two member words take in: any.
constexpr int32_t kAnyMembers = 5;
// The answers' places of the lowest and the highest rank.
constexpr size_t kAnswerRankLow = 3, kAnswerRankHigh = 4;

NetSessionSearch& S() { return NetSessionSearch_Get(); }


// The conditions of a pass in the current network mode; false in any other.
bool Conditions(std::vector<LobbyCondition>* out, const char** roomType) {
    const int32_t version = NetSession_LocalDataVersion();
    if (g_NetSession.modeKind == kNetModeRanked) {
        *roomType = "RANK_MATCH";
        // A rank match finds rank rooms only, a casual match casual ones.
        *out = NetLobby_MatchmakingConditions(NetRoomVisit_IsRanked(), version, NetRooms_BetaKeys(),
                                              g_NetLobbyMatchValues);
        return true;
    }
    // Any other mode leaves both outputs untouched, and the start of the pass fails.
    if (g_NetSession.modeKind != kNetModeRoom) return false;
    *roomType = "PLAYER_MATCH";
    // Rooms are made with this machine's data version as their key.
    NetPlayerMatchSearch search = g_NetPlayerMatchSearch;
    // Written to the copy, so the shared search settings keep their own value.
    search.versionK = version;
    *out = NetLobby_PlayerMatchConditions(search, NetRooms_BetaKeys());
    const NetRoomSearchCond& condition = NetRoomSearchCond_Current();
    out->push_back(
        LobbyCondition{kLobbyEqual, 27, kLobbyString, 0, std::string(condition.name, strnlen(condition.name, 32))});
    return true;
}

void Choose() {
    NetSessionSearch& s = S();
    // The wait begins here, after a pass that succeeded, and not when a pass starts. A failed pass
    // therefore leaves the countdown as it was, and at 0 the next pass can follow at once.
    s.countdown = s.interval;
    const std::string own = NetSessionManagers_Get().OwnSessionId();
    const uint64_t ownId = NetSessionManagers_Get().OwnStoreId();
    s.found = false;
    // The first suitable result wins, in the holder's order. With this machine's session first,
    // another room it owns second and a stranger's room third, the third becomes the join target.
    // The session id is compared only when this machine has one; the owner is compared regardless.
    for (size_t i = 0; i < NetSessionManagers_Get().SearchCount(); ++i) {
        const GameSessionRecord* room = NetSessionManagers_Get().SearchResult(i);
        if (!room || (!own.empty() && room->sessionId == own) || room->owner == ownId) continue;
        NetSessionManagers_Get().SetJoinTarget(room->sessionId);
        s.found = true;
        break;
    }
    s.state = kSearchEnded;
    // Result 0 also covers a pass that met no suitable room. Only the found flag tells the two
    // apart, and the join target is not set in that case.
    s.result = 0;
    s.stop = false;
}

// The holder's code once its request has ended (0 while it runs).
int32_t PollHolder() {
    ++S().frames;
    S().frames %= kStepCounterWrap;
    return NetSessionManagers_Get().SearchPoll();
}

}  // namespace

NetRoomSearchCond& NetRoomSearchCond_Current() {
    static NetRoomSearchCond condition;
    return condition;
}

NetRankSearchSettings& NetRankSearch_Current() {
    static NetRankSearchSettings settings;
    return settings;
}

NetPlayerMatchSearch NetRoomSearch_FromAnswers(const NetSearchCondition& coded) {
    NetPlayerMatchSearch search;
    search.member = kAnyMembers;
    search.ruleLow = coded[kAnswerRankLow];
    search.ruleHigh = coded[kAnswerRankHigh];
    return search;
}

// The keyword must not point into the current condition's name, because the condition is
// overwritten before the keyword is copied. A null keyword gives an empty name, and one too long
// for the array is cut to fit with its terminator.
void NetRoomSearch_SetCurrent(const NetSearchCondition& coded, const char* keyword) {
    g_NetPlayerMatchSearch = NetRoomSearch_FromAnswers(coded);
    NetRoomSearchCond& condition = NetRoomSearchCond_Current();
    condition = NetRoomSearchCond();
    std::snprintf(condition.name, sizeof condition.name, "%s", keyword ? keyword : "");
}

NetSessionSearch& NetSessionSearch_Get() {
    static NetSessionSearch search;
    return search;
}

void NetSessionSearch_Reset() { S() = NetSessionSearch(); }

void NetSessionSearch_ResetState() {
    NetSessionSearch& s = S();
    // Saved across the reset: going back to the default countdown of 0 would let the next pass
    // start before the wait is over.
    const int32_t countdown = s.countdown, interval = s.interval;
    s = NetSessionSearch();
    s.countdown = countdown;
    s.interval = interval;
}

void NetSessionSearch_ResetInterval() {
    // With the countdown at 0 the next pass may start at once; the interval applies again after
    // the next choice.
    S().countdown = 0;
    S().interval = kSearchRetryFrames;
}

// Does not look at the countdown itself: the update and NetSessionSearch_Continue test it before
// they call this, and any other caller starts a pass regardless of the wait.
void NetSessionSearch_Start() {
    NetSessionSearch& s = S();
    NetSessionManagers_Get().SearchReset();
    std::vector<LobbyCondition> conditions;
    const char* roomType = nullptr;
    if (!Conditions(&conditions, &roomType)) return NetSessionSearch_Fail(kSearchNotStarted, kSearchNoRoomType);
    const bool ranked = g_NetSession.modeKind == kNetModeRanked;
    SessionSearchRequest* request = NetSessionManagers_Get().SearchPrepare();
    // Without a request there is nothing to fill in, and the code from SearchStart below decides
    // whether the pass fails.
    if (request) {
        NetLobby_SetSearchConditions(conditions, request);
        request->SetSearchIndex(roomType);
        // A ranked search without the extended setting asks for 5 sessions; an extended one and a
        // room search ask for 10.
        request->SetMaxResults(ranked && !NetRankSearch_Current().extendedSearch ? kSearchRankResults
                                                                                 : kSearchMoreResults);
    }
    const int32_t code = NetSessionManagers_Get().SearchStart(ranked ? kSearchRankFields : kSearchRoomFields,
                                         ranked ? kSearchRankMembers : kSearchRoomMembers);
    if (code != 0) return NetSessionSearch_Fail(kSearchNotStarted, code);
    s.state = kSearchRunning;
    s.frames = 0;
}

// Takes at most one step per call. A holder that reports success only moves the state to choosing,
// and the join target is picked on the following call.
bool NetSessionSearch_Update() {
    NetSessionSearch& s = S();
    switch (s.state) {
        case kSearchWaiting:
            if (s.stop) NetSessionSearch_End();
            else if (s.countdown <= 0) NetSessionSearch_Start();
            return true;
        case kSearchRunning: {
            const int32_t code = PollHolder();
            if (code == 0) return true;
            // Code 1 leads to choosing. Code -994 does not end the search but goes through the
            // finishing state to another pass. The rest end it: -995 gives result -997 with detail
            // -995, and a code such as -7 gives result -998 with detail -7.
            if (code == kHolderDone) NetSessionSearch_MarkChosen();
            else if (code == kHolderServiceBusy) NetSessionSearch_Fail(kSearchServiceBusy, kHolderServiceBusy);
            else if (code == kHolderFailed) s.state = kSearchFinishing;
            else NetSessionSearch_Fail(kSearchServiceFailed, code);
            return true;
        }
        case kSearchChoosing:
            Choose();
            return true;
        case kSearchFinishing:
            // Whatever code ends the request will do here, success included: its results are not
            // chosen from, as another pass or the end of the search follows.
            if (PollHolder() != 0) NetSessionSearch_Continue();
            return true;
        default: return false;
    }
}

void NetSessionSearch_Restart(int32_t kind) {
    NetSessionSearch& s = S();
    s.restartKind = kind;
    // Cleared before anything else, since a stop left over from earlier would make
    // NetSessionSearch_Continue end the search instead of going on. The countdown is kept, so a
    // restart can still have to wait.
    s.stop = false;
    if (NetSessionSearch_IsRunning())
        s.state = kSearchFinishing;
    else
        NetSessionSearch_Continue();
}

void NetSessionSearch_Continue() {
    NetSessionSearch& s = S();
    // A stop is tested before the countdown, so it wins even when the next pass could start now.
    if (s.stop) {
        s.state = kSearchEnded;
        s.frames = 0;
        s.stop = false;
    } else if (s.countdown <= 0) {
        NetSessionSearch_Start();
    } else {
        s.state = kSearchWaiting;
    }
}

// Relies on the order of the enum: the four active states must stay between waiting and finishing.
bool NetSessionSearch_IsRunning() { return S().state >= kSearchWaiting && S().state <= kSearchFinishing; }

void NetSessionSearch_End() {
    S().state = kSearchEnded;
    S().frames = 0;
    S().stop = false;
}

void NetSessionSearch_Fail(int32_t result, int32_t detail) {
    S().result = result;
    S().detail = detail;
    S().state = kSearchEnded;
    S().frames = 0;
}

void NetSessionSearch_MarkChosen() {
    S().state = kSearchChoosing;
    S().result = 0;
}

// Only raises the flag, which is read while waiting and in NetSessionSearch_Continue. A request
// already running goes on, and if it succeeds a room is still chosen and the flag is cleared
// there.
void NetSessionSearch_RequestStop() { S().stop = true; }

// The update only reads the countdown. Without these calls a waiting search would leave that state
// only by a stop, a restart or a reset.
void NetSessionSearch_CountDown() {
    if (S().countdown > 0) --S().countdown;
}

namespace {

// The request each part sends: the attributes, then the two blocks.
bool FillPart(int32_t part, const NetRoomSearchCond& condition, const NetRoomSetting& setting, bool* nothing,
              int32_t* failure) {
    *nothing = false;
    WebApiRequest* request = NetSessionManagers_Get().GameSlotRequest(part);
    if (part == kSlotAttributes) {
        auto* put = dynamic_cast<PutGameSessionAttributesRequest*>(request);
        // A slot without a request of this type is not a failure here: the part goes on to its
        // start, whose code decides.
        if (!put) return true;
        NetCreateSession attributes;
        NetRoom_SearchAttributes(condition, setting, &attributes);
        put->IntAttributes() = attributes.ints;
        put->StringAttributes() = attributes.strings;
        // The room is open: a set that holds the closed flag already is
        // refused.
        SessionBoolAttribute& closed = put->BoolAttributesKept()[kNetRoomClosedAttribute];
        // Fails the whole step and not just this part, so the parts after it are not started.
        if (closed.set) {
            *failure = kStepNotStarted;
            return false;
        }
        closed = {1, 0};
        return true;
    }
    auto* properties = dynamic_cast<SetGameSessionPropertiesRequest*>(request);
    std::vector<uint8_t> settingBlock, nameBlock;
    // Both blocks are encoded for either part, but only the part's own one decides whether there
    // is anything to send: the setting for part 1, the name for part 2.
    NetSessionData_Encode(setting, &settingBlock, &nameBlock);
    if (properties) properties->SetKind(part);
    *nothing = (part == 1 ? settingBlock : nameBlock).empty();
    return true;
}

void StartPart(NetRoomUpdateStep& step, int32_t part, const NetRoomSearchCond& condition,
               const NetRoomSetting& setting) {
    int32_t& state = step.parts[part];
    // Parts that are done or had nothing to send are left alone, which is how a repeated update
    // skips what already ended well.
    if (state != kUpdatePartIdle && state != kUpdatePartRunning && state != kUpdatePartFailed) return;
    NetSessionManagers_Get().GamePrepareSlot(part);
    bool nothing = false;
    int32_t failure = 0;
    if (!FillPart(part, condition, setting, &nothing, &failure)) {
        step.state = kUpdateFailed;
        step.result = failure;
        return;
    }
    // Set once the attributes are filled in and before the slot starts, so it does not say that
    // the request was accepted.
    if (part == kSlotAttributes) step.started = true;
    if (nothing) {
        state = kUpdatePartNothing;
        return;
    }
    // A refused start marks only this part. The others still start, and the step fails in its
    // update once none of them is running.
    state = NetSessionManagers_Get().GameStartSlot(part) == 0 ? kUpdatePartRunning : kUpdatePartFailed;
}

}  // namespace

void NetRoomUpdateStep_Begin(NetRoomUpdateStep& step, bool resetAll, const NetRoomSearchCond& condition,
                             const NetRoomSetting& setting) {
    int32_t kept[kUpdateParts];
    // Copied out before the step is reset, which would otherwise wipe them. With parts done,
    // failed and nothing to send, and resetAll false, only the middle one starts again.
    std::copy(std::begin(step.parts), std::end(step.parts), kept);
    step = NetRoomUpdateStep();
    if (!resetAll) std::copy(std::begin(kept), std::end(kept), step.parts);
    if (!NetSessionManagers_Get().GameInSession() || !NetSessionManagers_Get().GameOwnsSession()) {
        step.state = kUpdateFailed;
        step.result = kStepNotStarted;
        return;
    }
    for (int32_t part = 0; part < kUpdateParts && step.state != kUpdateFailed; ++part)
        StartPart(step, part, condition, setting);
    if (step.state != kUpdateFailed) step.state = kUpdateRunning;
}

bool NetRoomUpdateStep_Update(NetRoomUpdateStep& step) {
    // An idle step counts as not ended and returns true, though nothing is polled for it.
    if (step.state != kUpdateRunning) return step.state == kUpdateIdle;
    int32_t failed = 0;
    NetSessionManagers_Get().GameSlotsRunning(&failed);
    bool running = false;
    for (int32_t part = 0; part < kUpdateParts; ++part) {
        int32_t& state = step.parts[part];
        if (state != kUpdatePartRunning) continue;
        const int32_t result = NetSessionManagers_Get().GameSlotResult(part);
        // A slot result of 0 means still running, 1 means done, and anything else means failed.
        if (result == 0) running = true;
        else state = result == 1 ? kUpdatePartDone : kUpdatePartFailed;
    }
    // No verdict until every started part has ended, so one failure does not cut the others short.
    if (running) return true;
    if (NetRoomUpdateStep_AllEndedWell(step)) {
        step.state = kUpdateDone;
    } else {
        step.state = kUpdateFailed;
        step.result = kStepFailed;
    }
    return false;
}

// With parts 0 and 2 done the mask is 1 + 4 = 5. A part that had nothing to send leaves its bit
// clear, although NetRoomUpdateStep_AllEndedWell accepts it, so a full mask is no test for
// success.
int32_t NetRoomUpdateStep_SucceededMask(const NetRoomUpdateStep& step) {
    int32_t mask = 0;
    for (int32_t part = 0; part < kUpdateParts; ++part)
        if (step.parts[part] == kUpdatePartDone) mask |= 1 << part;
    return mask;
}

bool NetRoomUpdateStep_AllEndedWell(const NetRoomUpdateStep& step) {
    for (int32_t state : step.parts)
        if (state != kUpdatePartDone && state != kUpdatePartNothing) return false;
    return true;
}
