#include "net/online_link.h"

#include <vector>

namespace {
constexpr uint16_t kFirstSocketPort = 1122;
constexpr size_t kHelloHeaderBytes = 2;
}  // namespace

OnlineLink::OnlineLink() = default;

OnlineLink::~OnlineLink() { Close(); }

bool OnlineLink::Open(const OnlineLinkConfig& config, std::string* error) {
    Close();
    if (config.matchText.size() > kOnlineHelloMaxText) {
        *error = "the match set-up is too long to send";
        return false;
    }
    PeerMessageConfig layerConfig;
    if (!PeerMessageConfig_FromEnvironment(&layerConfig, error)) return false;
    layerConfig.local_id = config.localId;
    layerConfig.bind = config.bind;
    layerConfig.peers = {config.peer};
    if (!layer_.Open(layerConfig, error)) return false;
    config_ = config;
    handshake_ = OnlineHandshake::Waiting;
    heardPeer_ = false;
    frames_ = 0;
    tunnel_.AllowPeer(config.peer.id);
    receiver_ = std::make_unique<NetReceiver>(layer_, room_, &tunnel_);
    NetPeerSocket_Open(first_, kFirstSocketPort, kNetServiceOwnPort);
    NetPeerSocket_Open(second_, kNetServiceOwnPort, kNetServiceOwnPort);
    receiver_->Start(first_, second_);
    return true;
}

void OnlineLink::Close() {
    if (!receiver_) return;
    NetPeerSocket_Close(first_);
    NetPeerSocket_Close(second_);
    receiver_->Join();
    receiver_.reset();
    tunnel_.ClearAll();
    layer_.Close();
}

void OnlineLink::Tick() {
    if (!receiver_) return;
    tunnel_.Tick();
    ReadHellos();
    // The peer may still wait for word that this side heard it, so hellos
    // go on until the battle takes over the link.
    if (frames_++ % kOnlineHelloEveryFrames == 0) SendHello();
}

void OnlineLink::SendHello() {
    std::vector<uint8_t> hello = {kOnlineHelloVersion, uint8_t(heardPeer_ ? 1 : 0)};
    hello.insert(hello.end(), config_.matchText.begin(), config_.matchText.end());
    layer_.SendMessageToUser(config_.peer.id, kOnlineHelloChannel, kPeerSendUnreliable, hello.data(), hello.size());
}

void OnlineLink::ReadHellos() {
    std::vector<PeerMessage> hellos;
    layer_.ReceiveMessagesOnChannel(kOnlineHelloChannel, kNetPeerMessagesPerPoll, &hellos);
    for (const PeerMessage& hello : hellos) {
        const size_t size = hello.bytes.size();
        if (hello.sender != config_.peer.id || size < kHelloHeaderBytes ||
            size > kHelloHeaderBytes + kOnlineHelloMaxText || hello.bytes[0] != kOnlineHelloVersion ||
            hello.bytes[1] > 1 || handshake_ == OnlineHandshake::Refused) {
            continue;
        }
        const std::string text(hello.bytes.begin() + kHelloHeaderBytes, hello.bytes.end());
        if (text != config_.matchText) {
            peerText_ = text;
            handshake_ = OnlineHandshake::Refused;
            continue;
        }
        if (!heardPeer_) {
            heardPeer_ = true;
            SendHello();
        }
        if (hello.bytes[1] == 1) handshake_ = OnlineHandshake::Ready;
    }
}
