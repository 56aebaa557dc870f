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
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/net_receiver.h"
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
    // The text both machines must agree on.
    std::string matchText;
};

enum class OnlineHandshake { Waiting, Ready, Refused };

class OnlineLink {
public:
    OnlineLink();
    ~OnlineLink();
    OnlineLink(const OnlineLink&) = delete;
    OnlineLink& operator=(const OnlineLink&) = delete;

    // Opens the layer (faults from the environment's TALVORIN_PEER_FAULTS)
    // and starts the receive thread; false with the reason.
    bool Open(const OnlineLinkConfig& config, std::string* error);
    void Close();

    // Once a frame: the tunnel's resends and the handshake's hellos.
    void Tick();
    OnlineHandshake Handshake() const { return handshake_; }
    // The text of the machine that refused.
    const std::string& PeerText() const { return peerText_; }
    DatagramTunnel& Tunnel() { return tunnel_; }
    uint64_t PeerId() const { return config_.peer.id; }

private:
    struct Party {
        PeerEntry entry;
        bool heard = false;  // its hello with an equal text came
        bool heardUs = false;  // it said it heard this side
    };
    void SendHello(const Party& party);
    void ReadHellos();
    Party* PartyOf(uint64_t id);

    OnlineLinkConfig config_;
    PeerMessages layer_;
    NetRoomState room_;
    NetTunnelLink link_{layer_};
    DatagramTunnel tunnel_{link_};
    std::unique_ptr<NetReceiver> receiver_;
    NetPeerSocket first_, second_;
    OnlineHandshake handshake_ = OnlineHandshake::Waiting;
    std::vector<Party> parties_;
    int32_t frames_ = 0;
    std::string peerText_;
};
