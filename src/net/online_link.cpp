/*
 * Sets up the peer-message layer with the network service on top, agrees with the known machines
 * on the battle to start, and steps one process-wide link each frame. OpenLayer comes first and
 * Begin second; Open does both, and Close undoes them. Afterwards Tick drives the rest: it steps
 * the service, lets ReadHellos move the handshake on from Waiting, and sends hellos to the
 * parties. In a match session the opponent is met through the manager instead of by hellos, and
 * StepSession carries the manager's state over to the handshake.
 */
#include "net/online_link.h"

#include <algorithm>
#include <cinttypes>
#include <mutex>
#include <string>
#include <vector>

#include "net/matchmaking/lobby_layer.h"
#include "net/matchmaking/session_functions.h"
#include "platform/os/log.h"

namespace {
constexpr size_t kHelloHeaderBytes = 2;
// The line value the command-line peer is rated with (1 ms one way).
constexpr uint32_t kAssumedLineUs = 1000;
constexpr int32_t kMeasureEveryFrames = 30;
}  // namespace

uint8_t OnlineLink_FinishAnswer(NetManager& manager, uint64_t sender) {
    std::lock_guard lock(manager.SessionMutex());
    NetRelay& relay = manager.Relay();
    // Another sender, or a relay that is not connected, gets 1 and nothing is recorded; only the
    // match's own peer can be held back with 0.
    if (!relay.connected || sender != relay.PeerAddress().id) return 1;
    // The peer asks too early while this side still plays.
    if (relay.battle_running) return 0;
    // Taken whether or not this side's own notice was accepted first: the
    // two may cross either way. The flags are this match's (cleared as its
    // battle starts), so a notice repeated later changes nothing.
    relay.peer_finished = true;
    return 1;
}

OnlineLink::OnlineLink()
    : members_(&lineRequests_, [](uint64_t, uint32_t* us) {
          *us = kAssumedLineUs;
          return true;
      }) {}

OnlineLink::~OnlineLink() { Close(); }

bool OnlineLink::Open(const OnlineLinkConfig& config, std::string* error) {
    Close();
    // A Begin that fails leaves the layer open, so IsOpen is then true although Open returned
    // false.
    return OpenLayer(config.localId, config.bind, error) && Begin(config, error);
}

bool OnlineLink::OpenLayer(uint64_t localId, const PeerEndpoint& bind, std::string* error) {
    Close();
    PeerMessageConfig layerConfig;
    if (!PeerMessageConfig_FromEnvironment(&layerConfig, error)) return false;
    layerConfig.local_id = localId;
    layerConfig.bind = bind;
    if (!layer_.Open(layerConfig, error)) return false;
    config_ = OnlineLinkConfig();
    config_.localId = localId;
    config_.bind = layer_.LocalEndpoint();
    handshake_ = OnlineHandshake::Waiting;
    begun_ = false;
    parties_.clear();
    frames_ = 0;
    peerText_.clear();
    service_ = std::make_unique<NetService>(layer_, room_, &tunnel_, members_);
    NetManager& manager = service_->Manager();
    // In place before StartEndpoint, so that a notice arriving at once already finds its answer.
    service_->Receiver().SetFinishAnswer(
        [&manager](uint64_t sender) { return OnlineLink_FinishAnswer(manager, sender); });
    NetManager_SetCurrent(&manager);
    service_->StartEndpoint();
    return true;
}

bool OnlineLink::Begin(const OnlineLinkConfig& config, std::string* error) {
    if (!service_) {
        *error = "the network is not open";
        return false;
    }
    // A text of 201 bytes would make a hello of 203, which ReadHellos drops as longer than 202,
    // and the other side would never hear this one.
    if (config.matchText.size() > kOnlineHelloMaxText) {
        *error = "the match set-up is too long to send";
        return false;
    }
    std::vector<PeerEntry> peers = {config.peer};
    peers.insert(peers.end(), config.watchers.begin(), config.watchers.end());
    for (const PeerEntry& entry : peers) {
        if (!SetPeer(entry)) {
            *error = "the peer table is not usable (an id twice, or this machine's own)";
            return false;
        }
    }
    // config.bind may name port 0, so the address actually bound is carried over the copy.
    const PeerEndpoint bound = config_.bind;
    config_ = config;
    config_.bind = bound;
    handshake_ = OnlineHandshake::Waiting;
    parties_.clear();
    for (const PeerEntry& entry : peers) {
        if (!(config.matchSession && entry.id == config.peer.id)) parties_.push_back(Party{entry});
        tunnel_.AllowPeer(entry.id);
    }
    frames_ = 0;
    peerText_.clear();
    if (config.matchSession) {
        // A room's session that met the peer keeps its member table (its
        // members' records are what it reaches them through); otherwise the
        // table holds the peer alone.
        if (members_.FindById(config.peer.id) < 0) {
            members_.Reset();
            members_.own_id = config.localId;
            members_.Add(JoinedRoomMember{config.peer.id, 0, 0}, {});
        }
        members_.SetSignalingId(config.peer.id);
        members_.SetConnectionState(config.peer.id, kMemberEstablished);
        NetManager& manager = service_->Manager();
        manager.match_kind = kNetRoomMatch;
        manager.exchange_profiles = true;
        manager.local_selection = config.selection;
        manager.Start(config.side == 0 ? 0 : 1, config.peer.id);
    }
    begun_ = true;
    return true;
}

// The new party starts unheard, and a handshake that is already Ready stays so; the newcomer is
// greeted from the next frame in which Tick sends hellos.
bool OnlineLink::AddWatcher(const PeerEntry& watcher) {
    if (!begun_ || PartyOf(watcher.id) || !SetPeer(watcher)) return false;
    parties_.push_back(Party{watcher});
    tunnel_.AllowPeer(watcher.id);
    return true;
}

void OnlineLink::Close() {
    if (!service_) return;
    // Cleared before the service goes, or the current manager would point at a destroyed one; a
    // pointer that another link has set since is left alone.
    if (NetManager_Current() == &service_->Manager()) NetManager_SetCurrent(nullptr);
    service_->Close();
    service_.reset();
    tunnel_.ClearAll();
    layer_.Close();
    begun_ = false;
}

void OnlineLink::Tick() {
    if (!service_) return;
    service_->Tick();
    if (!begun_) return;
    if (config_.matchSession) {
        service_->Manager().Update();
        lineRequests_.Poll();
        if (frames_ % kMeasureEveryFrames == 0) members_.MeasureLine(members_.FindById(config_.peer.id));
    }
    ReadHellos();
    // The peer may still wait for word that this side heard it, so hellos
    // go on until the battle takes over the link.
    if (frames_++ % kOnlineHelloEveryFrames != 0) return;
    for (const Party& party : parties_) SendHello(party);
}

// The text goes without a terminator, its length being the message size less 2. Sending unreliably
// is enough, since the next hello repeats a lost one.
void OnlineLink::SendHello(const Party& party) {
    std::vector<uint8_t> hello = {kOnlineHelloVersion, uint8_t(party.heard ? 1 : 0)};
    hello.insert(hello.end(), config_.matchText.begin(), config_.matchText.end());
    layer_.SendMessageToUser(party.entry.id, kOnlineHelloChannel, kPeerSendUnreliable, hello.data(), hello.size());
}

// The pointer leads into parties_ and does not survive a push_back there, so it is for immediate
// use.
OnlineLink::Party* OnlineLink::PartyOf(uint64_t id) {
    for (Party& party : parties_) {
        if (party.entry.id == id) return &party;
    }
    return nullptr;
}

void OnlineLink::ReadHellos() {
    std::vector<PeerMessage> hellos;
    layer_.ReceiveMessagesOnChannel(kOnlineHelloChannel, kNetPeerMessagesPerPoll, &hellos);
    for (const PeerMessage& hello : hellos) {
        const size_t size = hello.bytes.size();
        Party* party = PartyOf(hello.sender);
        // The size test comes before the bytes are read. A refusal is final: the rest of the batch
        // is skipped, and peerText_ keeps the first differing text.
        if (!party || size < kHelloHeaderBytes ||
            size > kHelloHeaderBytes + kOnlineHelloMaxText || hello.bytes[0] != kOnlineHelloVersion ||
            hello.bytes[1] > 1 || handshake_ == OnlineHandshake::Refused) {
            continue;
        }
        const std::string text(hello.bytes.begin() + kHelloHeaderBytes, hello.bytes.end());
        // Checked after Ready as well, so a text that differs later still turns the link to
        // Refused.
        if (text != config_.matchText) {
            peerText_ = text;
            handshake_ = OnlineHandshake::Refused;
            continue;
        }
        if (!party->heard) {
            party->heard = true;
            SendHello(*party);
        }
        // Never taken back: a late hello with 0 may have been sent before the sender heard this
        // side.
        if (hello.bytes[1] == 1) party->heardUs = true;
    }
    if (handshake_ != OnlineHandshake::Waiting) return;
    // Stepped even while parties are missing, so that a failed session refuses at once; it may
    // change handshake_, hence the second test.
    const bool in_match = StepSession();
    if (handshake_ != OnlineHandshake::Waiting) return;
    // With no parties, as in a match session without watchers, this is true and the session alone
    // decides.
    const bool everyone =
        std::all_of(parties_.begin(), parties_.end(), [](const Party& party) { return party.heard && party.heardUs; });
    if (everyone && in_match) handshake_ = OnlineHandshake::Ready;
}

// False means either not yet in the match or refused; handshake_ tells which.
bool OnlineLink::StepSession() {
    if (!config_.matchSession) return true;
    NetManager& manager = service_->Manager();
    std::lock_guard hold(manager.SessionMutex());
    if (manager.state == kNetFailed && manager.error_code == kNetErrSetupDiffers) {
        peerText_ = "another battle set-up";
    } else if (manager.state == kNetFailed) {
        peerText_ = "the match session failed with " + std::to_string(manager.error_code);
    } else if (manager.state == kNetEnded) {
        peerText_ = "the match session ended with reason " + std::to_string(manager.end_reason);
    } else {
        return manager.state == kNetInMatch;
    }
    handshake_ = OnlineHandshake::Refused;
    return false;
}

void OnlineLink::SetFinishReplyHandler(NetDatagramHandler reply) {
    if (service_) service_->Receiver().SetHandler(kNetFinishAnswer, std::move(reply));
}

void OnlineLink::SendDatagram(const NetPeerAddress& to, const uint8_t* data, size_t size) {
    if (service_) datagrams_.Send(to, data, size);
}

bool OnlineLink::SetupRecord(NetMatchSelection* out) const {
    return service_ && config_.matchSession && service_->Manager().SetupRecord(out);
}

namespace {
uint16_t g_bindPort = 0;
void (*g_roomStep)() = nullptr;
}  // namespace

void NetLink_SetBindPort(uint16_t port) { g_bindPort = port; }

OnlineLink& NetLink_Process() {
    // Made on first use and kept to the end of the process, like the session
    // manager its frames step.
    static OnlineLink* link = new OnlineLink;
    return *link;
}

bool NetLink_Open(uint64_t localId, std::string* error) {
    OnlineLink& link = NetLink_Process();
    // An open link is kept even when localId differs from the one it was opened with.
    if (link.IsOpen()) return true;
    if (!link.OpenLayer(localId, PeerEndpoint{0, g_bindPort}, error)) return false;
    LobbyLayer_SetPeerLayer(&link.Layer());
    Log_Line("online: the network link is open on port %u for %" PRIu64, unsigned(link.LocalEndpoint().port), localId);
    return true;
}

NetService* NetLink_Service() { return NetLink_Process().Service(); }

void NetLink_Close() {
    OnlineLink& link = NetLink_Process();
    if (!link.IsOpen()) return;
    // The lobby must let go of the layer before it closes, but only if it still holds this one.
    if (LobbyLayer_PeerLayer() == &link.Layer()) LobbyLayer_SetPeerLayer(nullptr);
    link.Close();
}

void NetFrame_Process() {
    OnlineLink& link = NetLink_Process();
    if (!link.IsOpen()) return;
    link.Tick();
    CSessionManager& session = SessionManager_Get();
    LobbyLayer_PumpGreetings();
    session.JoinedRoom().Update();
    session.Tick();
    // Last, so the room step sees the session manager as this frame left it; it does not run while
    // the link is closed.
    if (g_roomStep) g_roomStep();
}

void NetFrame_SetRoomStep(void (*step)()) { g_roomStep = step; }
