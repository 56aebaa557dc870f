/*
 * Connects the receive thread's datagram types to the parts that handle them, and steps those
 * parts once a frame on the game thread. StartEndpoint brings the sockets and the thread up after
 * the constructor has installed the handlers; Close resets the session state and then takes the
 * endpoint down. Both threads meet at the ping history, the room state and the relay, so code here
 * takes the send mutex, the room lock or the session mutex around them and must keep to one order
 * between them.
 */
#include "net/net_service.h"

#include <cassert>

#include "files/byte_writer.h"
#include "net/matchmaking/match_object.h"
#include "net/matchmaking/player_session.h"
#include "net/matchmaking/session_functions.h"
#include "platform/os/log.h"
#include "services/network_data.h"
#include "services/online_status.h"
#include "services/store_sdk.h"

namespace {

constexpr int32_t kWatchEvery = 4;
// The type byte, a zero byte and the ping's 32-bit number: 1 + 1 + 4.
constexpr size_t kPingBytes = 6;
// The running match's ping figures go to the log every 300 pings.
constexpr int32_t kPingLogEvery = 300;

// Opening the service starts the network data object, wired to the
// process's session manager.
void OpenNetworkData() {
    // The callbacks capture nothing and look the session manager up at each call, so they hold no
    // pointer to this service. They are set even when the network object is already running.
    CNetwork_SetSessionServices(NetworkSessionServices{
        [](uintptr_t owner) { SessionManager_Get().SetOwner(owner); },
        [] { SessionManager_Get().Reset(); },
        [](const std::string& sessionId, const std::string& message) {
            SessionManager_Get().JoinedRoom().OnNotice(sessionId, message);
        },
    });
    CNetwork& network = Network_Get();
    // The online menus may have started it already, on their scene's entry.
    if (network.started) return;
    network.opened = true;
    // A failed start is only logged; the service is still constructed.
    if (network.Start() < 0) Log_Line("online: the network data object is held by another service; not started");
}

}  // namespace

// Members are built in their declaration order, so link_ must stay declared before channels_,
// join_ and manager_, and those two channels before manager_, which takes references into them.
// The handlers capture this, which is one reason the service can't be copied.
NetService::NetService(PeerMessages& layer, NetRoomState& room, DatagramTunnel* tunnel,
                       ConnectSessionMembers& members)
    : link_(layer),
      tunnel_(tunnel),
      members_(members),
      channels_(link_, room),
      join_(link_),
      manager_(link_, channels_.match, join_, members),
      receiver_(layer, room, tunnel),
      room_(room) {
    InitChannels();
    channels_.Register(receiver_);
    receiver_.SetHandler(kNetJoinChannelAnswer, [this](NetRecvDatagram& datagram) { join_.OnAnswer(datagram); });
    receiver_.SetHandler(kNetJoinChannelRequest, [this](NetRecvDatagram& datagram) { join_.OnRequest(datagram); });
    receiver_.SetHandler(kNetJoinRequest, [this](NetRecvDatagram& datagram) { manager_.HandleJoinRequest(datagram); });
    receiver_.SetHandler(kNetJoinAnswer, [this](NetRecvDatagram& datagram) { manager_.HandleJoinAnswer(datagram); });
    for (const uint8_t type : {kNetRelayStream, kNetRelayStreamSecond, kNetRelayResend, kNetRelayPause})
        receiver_.SetHandler(type, [this](NetRecvDatagram& datagram) { manager_.HandleRelay(datagram); });
    receiver_.SetHandler(kNetPingReply, [this](NetRecvDatagram& datagram) { OnPingReply(datagram); });
    receiver_.SetPingDisabled([this] { return ping_.Disabled(); });
    receiver_.SetSignOfLife([this](NetRecvDatagram& datagram) { OnSignOfLife(datagram); });
    // Only the four online status entries are filled here. The room entries stay empty and read 0
    // until SetStatus, which replaces the whole struct, these four included.
    status_.service_fault = [] { return int32_t(NetOnlineStatus_Get().serviceFault); };
    status_.service_fault2 = [] { return int32_t(NetOnlineStatus_Get().serviceFault2); };
    status_.link_status = [] { return int32_t(NetOnlineStatus_Get().linkStatus); };
    status_.service_status = [] { return int32_t(NetServiceStatus_Word().load()); };
    OpenNetworkData();
    // The peer ping manager follows the session's signaling for as long as
    // the service lives.
    CSessionManager& session = SessionManager_Get();
    ping_manager_.SetOwner(&session.PingSignaling(), &session.JoinedRoom());
    session.PingSignaling().Follow(&ping_manager_);
}

NetService::~NetService() {
    // The receive thread runs handlers that capture this, so it has to be joined before the
    // members are destroyed.
    StopEndpoint();
    CSessionPingSignaling& signaling = SessionManager_Get().PingSignaling();
    // Only this service's own registration is taken back; a ping manager registered by another
    // owner since then stays.
    if (signaling.Following() == &ping_manager_) signaling.Follow(nullptr);
}

void NetService::InitChannels() {
    channels_.Init();
    join_.SetInterval();
    ResetPingLocked();
}

int32_t NetService::StartEndpoint() {
    NetPeerSocket_Open(first_, kNetServiceBasePort, kNetServiceFirstPort);
    NetPeerSocket_Open(second_, kNetServiceBasePort, kNetServiceOwnPort);
    // Calling this again while the thread runs leaves the thread and thread_starts_ as they are.
    if (receiver_.Running()) return 0;
    // A thread that ended on its own is collected before the next starts.
    receiver_.Join();
    receiver_.Start(first_, second_);
    ++thread_starts_;
    return 0;
}

void NetService::StopEndpoint() {
    NetPeerSocket_Close(first_);
    NetPeerSocket_Close(second_);
    receiver_.Join();
}

bool NetService::IsStopped() const { return !NetPeerSocket_IsOpen(first_) && !NetPeerSocket_IsOpen(second_); }

// The resets run before the receive thread is joined, so they can't drop their locks on the
// grounds that the service is closing.
void NetService::Close() {
    ping_manager_.Clear();
    ResetAll();
    StopEndpoint();
    Network_Get().End();
}

void NetService::Tick() {
    if (Network_Get().started) NetOnlineStatus_Update();
    PlayerSession_Instance().Tick();
    MatchObject_Instance().Tick();
    WatchStep();
    ping_manager_.Update();
    channels_.second_send.ResendDue();
    channels_.second_receive.ResendDue();
    channels_.match.ResendDue();
    join_.Step();
    if (tunnel_) tunnel_->Tick();
    if (manager_.Relay().online_active) manager_.Relay().StepPacing();
    StepMatchPing();
}

// The peer is copied under the session mutex, which is released before SendPing or ResetPingLocked
// takes the send mutex. Holding both here would reverse the receive thread's order and could
// deadlock.
void NetService::StepMatchPing() {
    ConnectSessionMember peer;
    bool active = false;
    {
        std::lock_guard hold(manager_.SessionMutex());
        const NetRelay& relay = manager_.Relay();
        active = relay.online_active && (relay.local_side == 0 || relay.local_side == 1);
        if (active) peer = relay.Peer();
    }
    if (!active || peer.account_id == 0) {
        // Back at 0, the count makes the next match's first ping clear the history.
        match_pings_ = 0;
        return;
    }
    // The match begins: its figures are its own.
    if (match_pings_ == 0) ResetPingLocked();
    SendPing(peer);
    // Writes a log line at ping 300, 600 and so on; the count also rises while SendPing is
    // switched off.
    if (++match_pings_ % kPingLogEvery != 0) return;
    Log_Line("online: pings to the peer: round trip %d us, jitter %d us, loss %d%%, %d frames without reply",
             ping_.Average(), ping_.Jitter(), ping_.Loss(), ping_.FramesWithoutReply());
}

void NetService::SendPing(const ConnectSessionMember& member) {
    if (ping_.Disabled()) return;
    assert(!NetRoomLock_HeldHere() && "the send mutex is never taken under the room lock");
    // Held to the end, so that numbering the ping, sending it and updating the history form one
    // step for other holders of the send mutex.
    std::lock_guard hold(receiver_.SendMutex());
    uint8_t ping[kPingBytes];
    ByteWriter writer(ping, sizeof ping);
    writer.U8(kNetPing);
    writer.U8(0);
    writer.BeU32(uint32_t(ping_.Add()));
    link_.Send(member.peer_address, ping, sizeof ping);
    int32_t room_state;
    {
        // Taking the room lock inside the send mutex is the permitted order. The state is copied
        // so that the room lock is free again before the history is updated.
        std::lock_guard room(room_.lock);
        room_state = room_.state;
    }
    ping_.Update(room_state != kNetRoomFailed && room_state != kNetRoomIdle && room_state != kNetRoomNone);
}

// Despite its name it takes the send mutex itself; the caller need not hold it.
void NetService::ResetPingLocked() {
    assert(!NetRoomLock_HeldHere() && "the send mutex is never taken under the room lock");
    std::lock_guard hold(receiver_.SendMutex());
    ping_.Reset();
}

void NetService::DisablePing() {
    assert(!NetRoomLock_HeldHere() && "the send mutex is never taken under the room lock");
    std::lock_guard hold(receiver_.SendMutex());
    ping_.SetDisabled(true);
}

void NetService::OnPingReply(const NetRecvDatagram& datagram) {
    ByteReader reader = datagram.Reader();
    // Skips the type byte and the zero byte; the number sits where SendPing wrote it, in the same
    // byte order.
    reader.Skip(2);
    ping_.OnReply(int32_t(reader.BeU32()));
}

// Stands in for OnPingReply when pings are off. It counts only while the room is failed, idle or
// none: in kNetRoomJoined, for instance, it returns early. The room lock is released before the
// session mutex is taken.
void NetService::OnSignOfLife(const NetRecvDatagram& datagram) {
    if (!ping_.Disabled()) return;
    {
        std::lock_guard room(room_.lock);
        if (room_.state != kNetRoomFailed && room_.state != kNetRoomIdle && room_.state != kNetRoomNone) return;
    }
    std::lock_guard hold(manager_.SessionMutex());
    const NetRelay& relay = manager_.Relay();
    if (relay.online_active && (relay.local_side == 0 || relay.local_side == 1) &&
        datagram.source.id == relay.PeerId())
        ping_.ClearNoReply();
}

void NetService::ResetChannels() {
    channels_.match.Reset();
    channels_.second_send.Reset();
    channels_.second_receive.Reset();
    join_.Reset();
}

void NetService::ResetAll() {
    ping_manager_.Reset();
    ResetPingLocked();
    watch_.armed = false;
    abort_code = 0;
    manager_.ResetMode();
    ResetChannels();
}

// Unlike ResetAll it leaves abort_code and the peer ping manager alone, and clears the manager
// with ClearAll instead of ResetMode.
void NetService::ResetLinks() {
    ResetPingLocked();
    watch_.armed = false;
    manager_.ClearAll();
    ResetChannels();
}

void NetService::RequestLeave() { manager_.RequestLeave(); }

// The order is the priority: a service fault hides a lost link, which hides a service that is
// down. Only bit 1 of each word counts, so a link status of 3 gives 1 while a status of 1 is
// passed over.
int32_t NetService::GetLinkState() const {
    if (IsServiceFault()) return 3;
    if (Read(status_.link_status) & 2) return 1;
    if (Read(status_.service_status) & 2) return 2;
    return 0;
}

bool NetService::IsServiceFault() const {
    return Read(status_.service_fault) == 1 || Read(status_.service_fault2) == 1;
}

// Link trouble wins over anything the room reports. An operation of -2 with flag 1 and value 1
// gives 17; with value 3, or with the flag not 1, it gives 6.
int32_t NetService::GetState() const {
    if (const int32_t link = GetLinkState(); link != 0) return link;
    const int32_t operation = Read(status_.room_operation_status);
    const int32_t room = Read(status_.room_state);
    if ((operation == kNetRoomOperationPending && room == kNetRoomFailedState) || operation == -3) return 7;
    if (operation == -2) return Read(status_.room_value_flag) == 1 && Read(status_.room_value) == 1 ? 17 : 6;
    if (operation == -1) return 5;
    return 0;
}

// Not a plain query: a request that comes during a match is cleared, so it does not surface once
// the match ends. The session mutex is taken only when there is a request.
bool NetService::IsWaitingForJoin() {
    if (!LaunchLobby_IsRequested()) return false;
    std::lock_guard hold(manager_.SessionMutex());
    const NetRelay& relay = manager_.Relay();
    const bool match_active = relay.online_active && (relay.local_side == 0 || relay.local_side == 1);
    if (match_active || manager_.match_kind == kNetLobbyMatch) {
        LaunchLobby_ClearRequest();
        return false;
    }
    return true;
}

void NetService::WatchArm(bool keep_when_armed) {
    // A watch that has stopped by itself still counts as armed, so with keep_when_armed it stays
    // stopped.
    if (keep_when_armed && watch_.armed) return;
    watch_ = NetServiceWatch{true, 0, false};
}

// Without full, the counter and the stopped flag keep their last values for readers of Watch().
void NetService::WatchDisarm(bool full) {
    watch_.armed = false;
    if (full) watch_ = NetServiceWatch();
}

// After arming, the counter runs 1, 2, 3 and the fourth step measures. A set error word stops the
// watch until it is armed anew.
void NetService::WatchStep() {
    if (!watch_.armed || watch_.stopped) return;
    if (++watch_.counter >= kWatchEvery) {
        watch_.counter = 0;
        if (members_.error_word != 0) {
            watch_.stopped = true;
            return;
        }
        members_.MeasureNext();
    }
    const int32_t operation = Read(status_.room_operation_status);
    const int32_t room = Read(status_.room_state);
    // Operations 1 to 3 run whatever the room state is; a pending one needs a room state from 1 to
    // 7. This is checked after measuring, so the step that finds the operation over may still have
    // measured.
    const bool running = (operation >= 1 && operation <= 3) || (operation == kNetRoomOperationPending && room >= 1 && room <= 7);
    if (!running) watch_.stopped = true;
}
