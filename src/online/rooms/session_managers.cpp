/*
 * Carries the calls of the session steps, the room search and the lobby code over to the network
 * layer's managers, and reports back in the terms those callers poll for: busy, refused, a code. A
 * request is made ready by a prepare call, which also fills it in, then begun by a separate start
 * call, and its outcome is read later by polling. A visit has to be opened first, since that opens
 * the link and hands out the owner that requests start with.
 */
#include "online/rooms/session_managers.h"

#include <string>

#include "battle/records/net_session_state.h"
#include "net/lobby/lobby_client.h"
#include "net/matchmaking/game_session_search.h"
#include "net/matchmaking/joined_room_members.h"
#include "net/matchmaking/match_object.h"
#include "net/matchmaking/player_session.h"
#include "net/matchmaking/session_functions.h"
#include "net/online_link.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/room_list.h"
#include "online/rooms/session_steps.h"
#include "platform/os/log.h"
#include "services/store_sdk.h"

namespace {

// The kind every session request of the online menus is made with.
constexpr int32_t kSessionKind = 1;

CGameSessionJoinedRoomManager& Room() { return SessionManager_Get().JoinedRoom(); }
PlayerSessionManager& Player() { return PlayerSession_Instance(); }

// Lists the resting states, so a state not named here, such as one added later, counts as busy and
// keeps the steps waiting.
bool Settled(int32_t state) {
    return state == kJoinedRoomIdle || state == kJoinedRoomIn || state == kJoinedRoomLeft ||
           state == kJoinedRoomFailed;
}

// Also the observer of player-session reads, and passed by address to join and create requests;
// the one instance is the static in Real(), so that address holds until the process ends.
class RealManagers final : public NetSessionManagers, public PlayerSessionObserver {
public:

    bool GameBusy() override { return !Settled(Room().State()); }
    bool GameLeavePending() override { return Room().LeaveRequested(); }
    bool GameHasOwner() override { return Room().Owner() != 0; }
    bool GameInSession() override { return !Room().SessionId().empty(); }
    bool GameOwnsSession() override { return Room().OwnsRoom(); }
    // The operation's own error counts only while its status is failed; otherwise the manager's
    // general error is given, which the steps take as success when it is 0.
    int32_t GameCode() override {
        return Room().OperationStatus() == kRoomOpFailed ? Room().OperationError() : Room().Error();
    }
    bool GamePrepareJoin(const std::string& sessionId) override {
        if (!Room().PrepareJoin()) return false;
        JoinGameSessionRequest* join = Room().JoinRequest();
        if (!join) return false;
        join->SetCaller(this);
        join->SetSessionId(sessionId);
        return true;
    }
    bool GamePrepareCreate(const NetCreateSession& create) override {
        if (!Room().PrepareCreate()) return false;
        CreateGameSessionRequest* request = Room().CreateRequest();
        if (!request) return false;
        request->SetSettings(this);
        request->SetSessionKind(kSessionKind);
        request->SetMaxMembers(create.memberLimit);
        request->SetRoomType(create.roomType);
        request->IntAttributes() = create.ints;
        request->BoolAttributes() = create.bools;
        request->StringAttributes() = create.strings;
        request->SetCustomData1(create.customData1.data(), create.customData1.size());
        // A ranked create leaves this block empty, so the size may be 0 and the pointer null.
        request->SetCustomData2(create.customData2.data(), create.customData2.size());
        return true;
    }
    bool GameStart() override {
        CSessionManager& session = SessionManager_Get();
        return Room().RequestKind() == kRoomRequestCreate ? session.StartCreate() : session.StartJoin();
    }
    void GameClearConnections() override { SessionManager_Get().Members().Reset(); }
    void GameLeave() override { SessionManager_Get().LeaveRoom(); }
    bool GamePoll() override { return GameBusy(); }
    bool GameSlotsRunning(int32_t* failedSlotResult) override {
        // Slots are polled before their results are read, so a slot that ends in this call is
        // reported at once.
        const bool running = Room().PollSlots();
        // Failures are looked for also while other slots still run. The output is written only on
        // a failure, so the caller must set it to 0 first.
        for (int32_t slot = 0; slot < kRoomRequestSlots; ++slot)
            if (Room().SlotResult(slot) == kRoomSlotFailed) *failedSlotResult = kRoomSlotFailed;
        return running;
    }
    bool GamePrepareSlot(int32_t slot) override { return Room().PrepareSlot(slot); }
    WebApiRequest* GameSlotRequest(int32_t slot) override { return Room().SlotRequest(slot); }
    int32_t GameStartSlot(int32_t slot) override { return Room().StartSlot(slot); }
    int32_t GameSlotResult(int32_t slot) override { return Room().SlotResult(slot); }
    bool GamePendingWork() override { return Room().AnyNoticeActive(); }
    void SetPendingCreateWord(uint16_t word) override { createWord_ = word; }
    uint16_t PendingCreateWord() override { return createWord_; }
    void SetJoinTarget(const std::string& sessionId) override { SessionManager_Get().SetJoinTarget(sessionId); }
    std::string JoinTarget() override { return SessionManager_Get().JoinTarget(); }
    std::string OwnSessionId() override { return Room().SessionId(); }

    bool PlayerBusy() override { return Player().Busy(); }
    bool PlayerLeavePending() override { return Player().LeaveRequested(); }
    bool PlayerHasOwner() override { return owner_ != 0; }
    bool PlayerInSession() override { return Player().HasSession(); }
    int32_t PlayerState() override { return Player().State(); }
    int32_t PlayerCode() override { return Player().Error(); }
    bool PlayerPrepareJoin(const std::string& sessionId) override {
        if (!Player().PrepareJoin()) return false;
        JoinPlayerSessionRequest* join = Player().JoinRequest();
        if (!join) return false;
        join->SetSessionId(sessionId);
        join->SetType(kSessionKind);
        return true;
    }
    bool PlayerStartJoin() override { return Player().StartJoin(); }
    bool PlayerStartGet(const std::string& sessionId) override {
        Player().SetObserver(this);
        if (!Player().PrepareGetSession()) return false;
        Player().ReadRequest()->SetSessionId(sessionId);
        return Player().StartGetSession();
    }
    void PlayerLeave() override { Player().Leave(); }
    void PlayerFinishLeave(bool) override {}

    bool MatchBusy() override { return MatchObject_Instance().Busy(); }
    bool MatchHeld() override { return MatchObject_Instance().HasMatchId(); }
    void MatchReportFinished() override { MatchObject_Instance().RequestStatus(kMatchStatusFinished); }
    bool SignalingRunning() override { return NetLineMeasure_Link().Running(); }

    bool HoldsLobby() override { return LobbyId_IsLobby(GameSession_CurrentLobby()); }
    void ForgetLobby() override { GameSession_ForgetLobby(); }

    bool SearchHasOwner() override { return owner_ != 0; }
    SessionSearchRequest* SearchPrepare() override { return search_.Prepare(); }
    int32_t SearchStart(uint32_t fetchFlags, int32_t memberCapacity) override {
        // The owner is passed at every start, so a search begun after a new visit uses that
        // visit's owner and not an earlier one.
        search_.SetOwner(owner_);
        search_.SetFetchParameters(fetchFlags, memberCapacity);
        return search_.Start();
    }
    int32_t SearchPoll() override {
        search_.Poll();
        return search_.Result();
    }
    void SearchReset() override { search_.Release(); }
    size_t SearchCount() override { return search_.GetResultCount(); }
    const GameSessionRecord* SearchResult(size_t index) override { return search_.GetResult(index); }
    // Gives 0 without a lobby client; RankCreate would then publish the text "0" as the player's
    // id.
    uint64_t OwnStoreId() override {
        LobbyClient* client = StoreSdk_Lobby();
        return client ? client->UserId() : 0;
    }

    // Runs when a read hands over its data: the reader stores the id as the join target and
    // decodes the bytes into the current room setting, which the join step checks once the manager
    // is idle.
    void OnPlayerSessionRead(const GetPlayerSessionRequest& request) override {
        NetPlayerSession_OnGetResponse(request.SessionId(), request.Data().data(), request.Data().size());
    }

    // One owner is shared by this object, the player manager and the session manager. The search
    // is not told here; it takes owner_ when it starts.
    void SetOwner(uintptr_t owner) {
        owner_ = owner;
        Player().SetOwner(owner);
        SessionManager_Get().SetOwner(owner);
    }

private:
    uintptr_t owner_ = 0;
    uint16_t createWord_ = 0;
    GameSessionSearch search_;
};

RealManagers& Real() {
    static RealManagers managers;
    return managers;
}

NetSessionManagers* g_managers = nullptr;

}  // namespace

// The choice is made at each call, so a reference kept across NetSessionManagers_Set would still
// point at the previous managers.
NetSessionManagers& NetSessionManagers_Get() { return g_managers ? *g_managers : Real(); }

// The pointer is borrowed: nothing here deletes it, so it must stay valid until it is replaced or
// set to null.
void NetSessionManagers_Set(NetSessionManagers* managers) { g_managers = managers; }

// Goes to the real managers even while a test's are in place.
void NetSessionManagers_SetOwner(uintptr_t owner) { Real().SetOwner(owner); }

bool NetSessionManagers_OpenForVisit(const void* owner, int32_t modeKind, const char* who) {
    const LobbyClient* client = StoreSdk_Lobby();
    if (!client) return false;
    std::string error;
    // The link is opened before this function changes anything else, so a failure here leaves the
    // earlier owner, local member and mode as they were.
    if (!NetLink_Open(client->UserId(), &error)) {
        Log_Line("%s: the network could not be opened: %s", who, error.c_str());
        return false;
    }
    NetSessionManagers_SetOwner(reinterpret_cast<uintptr_t>(owner));
    CSessionManager& session = SessionManager_Get();
    session.Signaling().Activate(&session);
    SessionLocalMember local;
    local.account = NpAccountIdRecord_FromId(client->UserId(), kJoinedRoomPlatform);
    session.SetLocalMember(local, 0);
    // CreateMatchGameSession later reads this mode to choose between a ranked lobby and a player
    // room.
    g_NetSession.modeKind = modeKind;
    NetLobbySteps_ResetAll();
    return true;
}
