// The network side of an online battle started without a lobby: this
// machine's peer-message layer on its UDP port with the machines it may talk
// to, the rollback tunnel and the receive thread, and the match handshake
// in which the machines show each other the battle they are about to start.
//
// The handshake: every 15 frames each side sends a hello on the store's
// channel 5 (version byte, a byte saying whether it has heard the receiver,
// then the match text, at most 200 bytes) to each machine it knows. A hello
// from anyone but those, of another version or of a broken length is
// dropped. The link is ready once every machine it knows has been heard with
// an equal text and has said it heard this side; a different text ends the
// handshake as refused. A host knows its peer and the machines that watch
// it; a watching machine knows only its host.
//
// Two players may instead meet through the match session (matchSession):
// the network service's manager runs a room match in which side 0 hosts and
// side 1 joins, both exchange profiles and match selections, and the link
// is ready once the manager is in the match and every watcher was heard.
// The battle is then the one side 0's selection carries, so side 1 may come
// without a set-up of its own; one that brings a different set-up ends the
// handshake as refused, as does a session that ends or fails. Such a link
// measures the line to its peer twice a second, so the screens can show the
// connection's grade. Every link's manager is the process's current one
// (NetManager_Current) while it is open.
//
// The process has one link for online play (NetLink_*): the first online
// request opens it (a room step, or a command-line battle) on the port the
// command line gave or one the system picks, with no peers yet; members
// become its peers as the rooms learn where they are (SetPeer), and a
// battle begins its handshake on it. The frame step's network entry steps it
// once a frame (NetFrame_Process); leaving online play closes it and waits
// for its receive thread.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/net_manager.h"
#include "net/net_service.h"
#include "net/net_send.h"
#include "platform/store/peer_messages.h"

constexpr int32_t kOnlineHelloChannel = 5;
constexpr int32_t kOnlineHelloEveryFrames = 15;
constexpr size_t kOnlineHelloMaxText = 200;
constexpr uint8_t kOnlineHelloVersion = 1;

struct OnlineLinkConfig {
    uint64_t localId = 0;
    PeerEndpoint bind;
    PeerEntry peer;
    // Machines that watch this one (a host's spectators).
    std::vector<PeerEntry> watchers;
    // The text both machines must agree on (the watchers' greeting).
    std::string matchText;
    // Meet the peer through the match session, with this selection, as side
    // (0 hosts).
    bool matchSession = false;
    int32_t side = 0;
    NetMatchSelection selection;
};

enum class OnlineHandshake { Waiting, Ready, Refused };

// The answer of a link to a finish notice (datagram type 6) from sender,
// which its receive thread sends back: 0 while the battle still runs here
// and the notice comes from the match's peer, else 1; the peer's notice is
// recorded (the relay's peer_finished). Takes the session mutex.
uint8_t OnlineLink_FinishAnswer(NetManager& manager, uint64_t sender);

class OnlineLink {
public:
    OnlineLink();
    ~OnlineLink();
    OnlineLink(const OnlineLink&) = delete;
    OnlineLink& operator=(const OnlineLink&) = delete;

    // Opens the layer (faults from the environment's TALVORIN_PEER_FAULTS)
    // and starts the receive thread, then begins the handshake; false with
    // the reason.
    bool Open(const OnlineLinkConfig& config, std::string* error);
    // The layer, the network service and its receive thread, without peers.
    bool OpenLayer(uint64_t localId, const PeerEndpoint& bind, std::string* error);
    // The peers of a battle and its handshake, on an open layer.
    bool Begin(const OnlineLinkConfig& config, std::string* error);
    void Close();
    bool IsOpen() const { return service_ != nullptr; }
    // A machine the link may talk to (its id and endpoint); false when the
    // layer refuses it (id 0, this machine, an endpoint of another id).
    bool SetPeer(const PeerEntry& peer) { return layer_.SetPeer(peer.id, peer.endpoint); }
    // A machine that comes to watch the battle begun on the link (a
    // watcher who joins late): a peer, whose hellos are answered from now
    // on, so that its handshake ends. False before the battle's begin or
    // for a party the link has.
    bool AddWatcher(const PeerEntry& watcher);
    PeerEndpoint LocalEndpoint() const { return layer_.LocalEndpoint(); }
    PeerMessages& Layer() { return layer_; }
    NetService* Service() { return service_.get(); }

    // Once a frame: the tunnel's resends and the handshake's hellos.
    void Tick();
    OnlineHandshake Handshake() const { return handshake_; }
    // The text of the machine that refused, or why the session ended.
    const std::string& PeerText() const { return peerText_; }
    // The battle side 0's selection carries, once the session is in the
    // match.
    bool SetupRecord(NetMatchSelection* out) const;
    DatagramTunnel& Tunnel() { return tunnel_; }
    // The network manager (a watching machine's plays no session).
    NetManager* Manager() { return service_ ? &service_->Manager() : nullptr; }
    uint64_t PeerId() const { return config_.peer.id; }
    // The handler of the replies to this machine's finish notice (datagram
    // type 7; receive thread, after the type table checked the length and
    // the sender field). Nothing while the link is closed.
    void SetFinishReplyHandler(NetDatagramHandler reply);
    // A game datagram (channel 4) to a machine the link knows.
    void SendDatagram(const NetPeerAddress& to, const uint8_t* data, size_t size);

private:
    struct Party {
        PeerEntry entry;
        bool heard = false;  // its hello with an equal text came
        bool heardUs = false;  // it said it heard this side
    };
    void SendHello(const Party& party);
    void ReadHellos();
    // Refuses the handshake when the session ended; true once it is in the
    // match (always without one).
    bool StepSession();
    Party* PartyOf(uint64_t id);

    OnlineLinkConfig config_;
    PeerMessages layer_;
    NetRoomState room_;
    NetTunnelLink link_{layer_};
    NetPeerLink datagrams_{layer_};
    NetPeerRequests lineRequests_{layer_};
    DatagramTunnel tunnel_{link_};
    // The one peer, established at once. While no usable round trip has
    // been measured (loopback answers within the millisecond the stamps
    // count), it is rated as a short line.
    ConnectSessionMembers members_;
    std::unique_ptr<NetService> service_;
    OnlineHandshake handshake_ = OnlineHandshake::Waiting;
    bool begun_ = false;
    std::vector<Party> parties_;
    int32_t frames_ = 0;
    std::string peerText_;
};

// The process's link. The port the command line gave (--local-port; 0: one
// the system picks) is used when the link opens.
void NetLink_SetBindPort(uint16_t port);
// Opens the process's link for localId unless it is open; false with the
// reason.
bool NetLink_Open(uint64_t localId, std::string* error);
OnlineLink& NetLink_Process();
// The open link's network service; null while the link is closed.
NetService* NetLink_Service();
void NetLink_Close();

// Once a frame, from the frame step's network entry: the process's link, the
// session manager's room and greetings, then the step the rooms above the
// network layer hand over (the invitation's overlay, the search countdown).
void NetFrame_Process();
void NetFrame_SetRoomStep(void (*step)());
