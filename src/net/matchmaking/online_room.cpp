#include "net/matchmaking/online_room.h"

#include <charconv>
#include <cinttypes>

#include "net/lobby/lobby_client.h"
#include "net/matchmaking/session_functions.h"
#include "platform/os/log.h"
#include "services/lobby_data.h"
#include "services/store_sdk.h"

namespace {
constexpr int32_t kRoomSessionKind = 1;
constexpr const char* kRoomSearchIndex = "PLAYER_MATCH";
constexpr const char* kRoomType = "PLAYER_MATCH";

uintptr_t OwnerOf(const void* room) { return reinterpret_cast<uintptr_t>(room); }

// Why a request to the service failed: that the service could not be
// reached at all, the reason it gave for refusing (such as the player's
// bound of lobbies), or the request's state.
std::string ServiceFailure(const std::string& what, int32_t state, const char* word = "state") {
    LobbyClient* client = StoreSdk_Lobby();
    if (client && !client->Connected())
        return what + ": the lobby service could not be reached (see TALVORIN_LOBBY_SERVICE)";
    if (client && client->LastRefusal() != LobbyStatus::Ok) return what + ": " + LobbyStatus_Text(client->LastRefusal());
    return what + " (" + word + " " + std::to_string(state) + ")";
}

CGameSessionJoinedRoomManager& JoinedRoom() { return SessionManager_Get().JoinedRoom(); }
}  // namespace

OnlineRoom::OnlineRoom(OnlineRoomRole role, uint16_t udpPort) : role_(role), udpPort_(udpPort) {}

// The room is left at once (the process may be ending, so no request is
// left to do it), and the session layer goes back to rest.
OnlineRoom::~OnlineRoom() {
    LobbyClient* client = StoreSdk_Lobby();
    if (client && LobbyId_IsLobby(lobby_)) client->LeaveLobby(lobby_);
    if (role_ != OnlineRoomRole::None) SessionManager_Get().Reset();
}

bool OnlineRoom::StepRoom() {
    CSessionManager& session = SessionManager_Get();
    CGameSessionJoinedRoomManager& room = session.JoinedRoom();
    const int32_t before = room.State();
    LobbyLayer_PumpGreetings();
    room.Update();
    session.Tick();
    if (before != kJoinedRoomIn && room.State() == kJoinedRoomIn)
        Log_Line("online: in room %s (%s) with %d member(s)", room.SessionId().c_str(),
                 room.OwnsRoom() ? "made here" : "entered", room.Members().Count());
    return room.State() == kJoinedRoomIn || room.State() == kJoinedRoomFailed;
}

OnlineRoomStatus OnlineRoom::Fail(const std::string& why) {
    why_ = why;
    stage_ = Stage::Done;
    return status_ = OnlineRoomStatus::Failed;
}

bool OnlineRoom::MemberEndpoint(uint64_t member, PeerEndpoint* out) const {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) return false;
    const std::string text = client->GetLobbyMemberData(lobby_, member, kOnlineRoomPortKey);
    uint32_t port = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (failure != std::errc() || end != text.data() + text.size() || port == 0 || port > 65535) return false;
    for (const LobbyMember& entry : client->GetLobbyMembers(lobby_)) {
        if (entry.id != member || entry.ipv4 == 0) continue;
        *out = PeerEndpoint{entry.ipv4, uint16_t(port)};
        return true;
    }
    return false;
}

OnlineRoomStatus OnlineRoom::Step() {
    if (stage_ == Stage::Done) return status_;
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) return Fail("online play is off: the lobby service settings are not usable (see the log)");
    ++frames_;
    if (stage_ == Stage::Start) {
        localId_ = client->UserId();
        frames_ = 0;
        CSessionManager& session = SessionManager_Get();
        session.SetOwner(OwnerOf(this));
        session.Signaling().Activate(&session);
        SessionLocalMember local;
        local.account = NpAccountIdRecord_FromId(localId_, kJoinedRoomPlatform);
        session.SetLocalMember(local, 0);
        if (role_ == OnlineRoomRole::Host) {
            if (!JoinedRoom().PrepareCreate()) return Fail("the room could not be asked for");
            CreateGameSessionRequest* create = JoinedRoom().CreateRequest();
            create->SetSettings(this);
            create->SetSessionKind(kRoomSessionKind);
            create->SetMaxMembers(kOnlineRoomMembers);
            create->SetRoomType(kRoomType);
            create->IntAttributes()[0] = {1, kOnlineRoomVersion};
            session.StartCreate();
            stage_ = Stage::Creating;
        } else {
            StartSearch();
        }
        return status_;
    }
    if (role_ == OnlineRoomRole::Host)
        StepHost();
    else
        StepJoin();
    return status_;
}

void OnlineRoom::StepHost() {
    LobbyClient* client = StoreSdk_Lobby();
    if (stage_ == Stage::Creating) {
        if (!StepRoom()) return;
        lobby_ = GameSession_CurrentLobby();
        if (JoinedRoom().State() != kJoinedRoomIn || !LobbyId_IsLobby(lobby_)) {
            lobby_ = 0;
            Fail(ServiceFailure("the lobby service did not make the room", JoinedRoom().Error(), "error"));
            return;
        }
        client->SetLobbyMemberData(lobby_, kOnlineRoomPortKey, std::to_string(udpPort_));
        Log_Line("online: room %" PRIu64 " made; waiting for a player", lobby_);
        stage_ = Stage::AwaitMember;
        frames_ = 0;
        return;
    }
    // AwaitMember: the first other member of the room whose endpoint is known.
    StepRoom();
    const JoinedRoomMemberList members = JoinedRoom().Members();
    for (int32_t index = 0; index < kJoinedRoomMembers; ++index) {
        const NpAccountIdRecord& member = members.Entry(index).account;
        PeerEndpoint endpoint;
        if (!member.valid || member.account_id == localId_ || !MemberEndpoint(member.account_id, &endpoint)) continue;
        peer_ = {member.account_id, endpoint};
        Log_Line("online: %s (%" PRIu64 ") entered the room from %s",
                 client->GetFriendPersonaName(member.account_id).c_str(), member.account_id,
                 PeerEndpoint_Text(endpoint).c_str());
        stage_ = Stage::Done;
        status_ = OnlineRoomStatus::Met;
        return;
    }
    if (frames_ >= kOnlineRoomHostWaitFrames) Fail("nobody entered the room within a minute");
}

void OnlineRoom::StartSearch() {
    ++searches_;
    frames_ = 0;
    search_ = std::make_unique<SessionSearchRequest>();
    search_->ResetConditions();
    search_->SetIntCondition(0, 1, kOnlineRoomVersion);
    search_->SetSearchIndex(kRoomSearchIndex);
    if (!search_->Start(OwnerOf(this))) {
        Fail("the room search could not be asked for");
        return;
    }
    stage_ = Stage::Searching;
}

void OnlineRoom::StepJoin() {
    LobbyClient* client = StoreSdk_Lobby();
    switch (stage_) {
    case Stage::Searching: {
        if (search_->IsRunning()) return;
        const int32_t state = search_->State();
        const std::vector<std::string> found = search_->Results();
        search_->Finish();
        if (state != kWebApiSuccess) {
            Fail(ServiceFailure("the room search failed", state));
            return;
        }
        if (found.empty()) {
            if (searches_ >= kOnlineRoomSearchTries) {
                Fail("no room with a free place was found in 10 s (full rooms are not listed): start one with "
                     "--online-host");
                return;
            }
            stage_ = Stage::Pause;
            frames_ = 0;
            return;
        }
        read_ = std::make_unique<GameSessionsReadRequest>();
        read_->SetSessionIds(found);
        read_->SetResponseFlags(kSessionReadOwner | kSessionReadMaxMembers | kSessionReadMembers, kSessionMaxPeople);
        if (!read_->Start(OwnerOf(this))) {
            Fail("the rooms found could not be read");
            return;
        }
        stage_ = Stage::Reading;
        return;
    }
    case Stage::Reading: {
        if (read_->IsRunning()) return;
        if (read_->State() != kWebApiSuccess) {
            Fail(ServiceFailure("the rooms found could not be read", read_->State()));
            return;
        }
        std::string full;
        const GameSessionRecord* pick = nullptr;
        for (const GameSessionRecord* record : read_->Found()) {
            if (int32_t(record->members.size()) < record->maxMembers) {
                pick = record;
                break;
            }
            full += (full.empty() ? "" : ", ") + std::string("room ") + record->sessionId + " of " +
                    (record->ownerName.empty() ? "?" : record->ownerName) + " (" +
                    std::to_string(record->members.size()) + " of " + std::to_string(record->maxMembers) + ")";
        }
        if (!pick) {
            Fail(full.empty() ? "the rooms found are gone" : "every room found is full: " + full);
            return;
        }
        Log_Line("online: joining room %s of %s", pick->sessionId.c_str(), pick->ownerName.c_str());
        CSessionManager& session = SessionManager_Get();
        NetJoinTarget_Set(pick);
        peer_.id = pick->owner;
        read_->Finish();
        if (!JoinedRoom().PrepareJoin()) {
            Fail("the join could not be asked for");
            return;
        }
        JoinedRoom().JoinRequest()->SetCaller(this);
        JoinedRoom().JoinRequest()->SetSessionId(session.JoinTarget());
        session.StartJoin();
        stage_ = Stage::Joining;
        return;
    }
    case Stage::Joining: {
        if (!StepRoom()) return;
        lobby_ = GameSession_CurrentLobby();
        if (JoinedRoom().State() != kJoinedRoomIn || !LobbyId_IsLobby(lobby_)) {
            lobby_ = 0;
            Fail("the room refused the join: it filled up or closed meanwhile");
            return;
        }
        client->SetLobbyMemberData(lobby_, kOnlineRoomPortKey, std::to_string(udpPort_));
        stage_ = Stage::AwaitHost;
        frames_ = 0;
        return;
    }
    case Stage::Pause:
        if (frames_ >= kOnlineRoomSearchEveryFrames) StartSearch();
        return;
    case Stage::AwaitHost:
        StepRoom();
        if (MemberEndpoint(peer_.id, &peer_.endpoint)) {
            Log_Line("online: in room %" PRIu64 "; its host %" PRIu64 " plays from %s", lobby_, peer_.id,
                     PeerEndpoint_Text(peer_.endpoint).c_str());
            stage_ = Stage::Done;
            status_ = OnlineRoomStatus::Met;
        } else if (frames_ >= kOnlineRoomEndpointWaitFrames) {
            Fail("the room's host gave no endpoint within 10 s");
        }
        return;
    default: return;
    }
}
