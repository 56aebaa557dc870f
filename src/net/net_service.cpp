#include "net/net_service.h"

#include "platform/os/log.h"
#include "services/store_sdk.h"

namespace {

constexpr int32_t kWatchEvery = 4;

}  // namespace

NetService::NetService(PeerMessages& layer, NetRoomState& room, DatagramTunnel* tunnel,
                       ConnectSessionMembers& members)
    : link_(layer),
      tunnel_(tunnel),
      members_(members),
      channels_(link_, room),
      join_(link_),
      manager_(link_, channels_.match, join_, members),
      receiver_(layer, room, tunnel) {
    InitChannels();
    channels_.Register(receiver_);
    receiver_.SetHandler(kNetJoinChannelAnswer, [this](NetRecvDatagram& datagram) { join_.OnAnswer(datagram); });
    receiver_.SetHandler(kNetJoinChannelRequest, [this](NetRecvDatagram& datagram) { join_.OnRequest(datagram); });
    receiver_.SetHandler(kNetJoinRequest, [this](NetRecvDatagram& datagram) { manager_.HandleJoinRequest(datagram); });
    receiver_.SetHandler(kNetJoinAnswer, [this](NetRecvDatagram& datagram) { manager_.HandleJoinAnswer(datagram); });
    for (const uint8_t type : {kNetRelayStream, kNetRelayStreamSecond, kNetRelayResend, kNetRelayPause})
        receiver_.SetHandler(type, [this](NetRecvDatagram& datagram) { manager_.HandleRelay(datagram); });
}

NetService::~NetService() { StopEndpoint(); }

void NetService::InitChannels() {
    channels_.Init();
    join_.SetInterval();
}

int32_t NetService::StartEndpoint() {
    NetPeerSocket_Open(first_, kNetServiceBasePort, kNetServiceFirstPort);
    NetPeerSocket_Open(second_, kNetServiceBasePort, kNetServiceOwnPort);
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

void NetService::Close() {
    ResetAll();
    StopEndpoint();
}

void NetService::Tick() {
    WatchStep();
    channels_.second_send.ResendDue();
    channels_.second_receive.ResendDue();
    channels_.match.ResendDue();
    join_.Step();
    if (tunnel_) tunnel_->Tick();
    if (manager_.Relay().online_active) manager_.Relay().StepPacing();
}

void NetService::ResetChannels() {
    channels_.match.Reset();
    channels_.second_send.Reset();
    channels_.second_receive.Reset();
    join_.Reset();
}

void NetService::ResetAll() {
    watch_.armed = false;
    abort_code = 0;
    manager_.ResetMode();
    ResetChannels();
}

void NetService::ResetLinks() {
    watch_.armed = false;
    manager_.ClearAll();
    ResetChannels();
}

void NetService::RequestLeave() { manager_.Leave(); }

int32_t NetService::GetLinkState() const {
    if (IsServiceFault()) return 3;
    if (Read(status_.link_status) & 2) return 1;
    if (Read(status_.service_status) & 2) return 2;
    return 0;
}

bool NetService::IsServiceFault() const {
    return Read(status_.service_fault) == 1 || Read(status_.service_fault2) == 1;
}

int32_t NetService::GetState() const {
    if (const int32_t link = GetLinkState(); link != 0) return link;
    const int32_t operation = Read(status_.room_operation_status);
    const int32_t room = Read(status_.room_state);
    if ((operation == kNetRoomOperationPending && room == kNetRoomFailedState) || operation == -3) return 7;
    if (operation == -2) return Read(status_.room_value_flag) == 1 && Read(status_.room_value) == 1 ? 17 : 6;
    if (operation == -1) return 5;
    return 0;
}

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
    if (keep_when_armed && watch_.armed) return;
    watch_ = NetServiceWatch{true, 0, false};
}

void NetService::WatchDisarm(bool full) {
    watch_.armed = false;
    if (full) watch_ = NetServiceWatch();
}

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
    const bool running = (operation >= 1 && operation <= 3) || (operation == kNetRoomOperationPending && room >= 1 && room <= 7);
    if (!running) watch_.stopped = true;
}
