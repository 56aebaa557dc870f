#include "net/online_link.h"

#include <algorithm>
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
    layerConfig.peers.insert(layerConfig.peers.end(), config.watchers.begin(), config.watchers.end());
    if (!layer_.Open(layerConfig, error)) return false;
    config_ = config;
    handshake_ = OnlineHandshake::Waiting;
    parties_.clear();
    for (const PeerEntry& entry : layerConfig.peers) {
        parties_.push_back(Party{entry});
        tunnel_.AllowPeer(entry.id);
    }
    frames_ = 0;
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
    if (frames_++ % kOnlineHelloEveryFrames != 0) return;
    for (const Party& party : parties_) SendHello(party);
}

void OnlineLink::SendHello(const Party& party) {
    std::vector<uint8_t> hello = {kOnlineHelloVersion, uint8_t(party.heard ? 1 : 0)};
    hello.insert(hello.end(), config_.matchText.begin(), config_.matchText.end());
    layer_.SendMessageToUser(party.entry.id, kOnlineHelloChannel, kPeerSendUnreliable, hello.data(), hello.size());
}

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
        if (!party || size < kHelloHeaderBytes ||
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
        if (!party->heard) {
            party->heard = true;
            SendHello(*party);
        }
        if (hello.bytes[1] == 1) party->heardUs = true;
    }
    if (handshake_ != OnlineHandshake::Waiting) return;
    const bool everyone =
        std::all_of(parties_.begin(), parties_.end(), [](const Party& party) { return party.heard && party.heardUs; });
    if (everyone) handshake_ = OnlineHandshake::Ready;
}
