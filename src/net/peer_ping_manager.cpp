/*
 * Measures the ping to one target peer and keeps a table of the room's peers, both fed by
 * signaling events and aged by Update once a frame. A query starts with an address, gets a
 * location from OnPeerAnswered, then a connection from OnPeerConnected, and the next Update asks
 * signaling for the estimate. Public methods take the mutex; the private helpers expect it to be
 * held already.
 */
#include "net/peer_ping_manager.h"

namespace {
using PingManagerLock = std::lock_guard<std::recursive_mutex>;
}  // namespace

// Returns true even when the address is refused: the query still counts as running, and the next
// Update ends it with an error, so callers learn of the failure through IsQueryDone and the
// query's error.
bool PeerPingManager::StartQuery(const PingPeerAddress& address) {
    PingManagerLock hold(mutex_);
    ++starts_;
    query_ = Query();
    target_.location = kPingIdNone;
    query_.step = kPingStepWaiting;
    if (!SetAddress(target_, address)) {
        query_.step = kPingStepFailed;
        query_.step_code = kPingStepAddressRefused;
    }
    query_.state = kPingQueryRunning;
    return true;
}

bool PeerPingManager::IsQueryDone() const {
    PingManagerLock hold(mutex_);
    return query_.state != kPingQueryRunning;
}

// Without a result both values are 0, whether the query still runs or has failed. A measured ping
// of 42 with no quality loss gives 42 and 100.
void PeerPingManager::GetQueryResult(int32_t* ping, int32_t* quality) const {
    PingManagerLock hold(mutex_);
    *ping = query_.has_result ? query_.ping : 0;
    *quality = query_.has_result ? 100 - query_.quality_loss : 0;
}

void PeerPingManager::FinishFailed() {
    query_.state = kPingQueryFinished;
    query_.error = kPingQueryError;
    query_.step = kPingStepIdle;
    query_.step_code = 0;
    query_.frames = 0;
    target_ = PingPeer();
}

void PeerPingManager::Update() {
    PingManagerLock hold(mutex_);
    if (query_.state == kPingQueryRunning) {
        switch (query_.step) {
            case kPingStepWaiting:
                if (query_.frames < kPingQueryFrames) {
                    ++query_.frames;
                    break;
                }
                // Timed out: the step and its code stay to say why.
                FinishFailed();
                // Set after FinishFailed, which puts the step back to idle and its code to 0.
                query_.step = kPingStepFailed;
                query_.step_code = kPingStepTimedOut;
                break;
            case kPingStepConnected: {
                int32_t ms = 0;
                // The estimate needs the location stored by an earlier answer, which connecting
                // leaves in place. An answer arriving after the connection moves the state off
                // connected, and the query then ends with an error.
                if (target_.state == kPingPeerConnected && signaling_ &&
                    signaling_->EstimatePing(target_.location, &ms)) {
                    query_.ping = ms;
                    query_.quality_loss = 0;
                    query_.has_result = true;
                } else {
                    query_.error = kPingQueryError;
                }
                query_.state = kPingQueryFinished;
                target_.ping = target_.quality = 0;
                target_.location = kPingIdNone;
                break;
            }
            // A refused address or a closed target ends here, one Update after it happened.
            default: FinishFailed(); break;
        }
    }
    StepPeers();
}

// The count is not restarted by an answer or a connection, so a connected peer also leaves the
// table once it passes kPingPeerFrames. Closed and failed entries go at the next Update.
void PeerPingManager::StepPeers() {
    for (int32_t i = 0; i < kPingPeers; ++i) {
        PingPeer& peer = peers_[size_t(i)];
        if (peer.state < kPingPeerAddressSet || peer.state > kPingPeerFailed) continue;
        int32_t& timeout = timeouts_[size_t(i)];
        ++timeout;
        if (timeout > kPingPeerFrames || peer.state == kPingPeerClosed || peer.state == kPingPeerFailed) {
            peer = PingPeer();
            timeout = 0;
        }
    }
}

void PeerPingManager::SetOwner(PeerPingSignaling* signaling, void* second) {
    PingManagerLock hold(mutex_);
    // Clear locks the mutex again on this thread, which is why it has to be recursive.
    if (signaling_ || second_) Clear();
    ResetLocked();
    signaling_ = signaling;
    second_ = second;
}

void PeerPingManager::ResetLocked() {
    query_ = Query();
    target_ = PingPeer();
    peers_.fill(PingPeer());
    timeouts_.fill(0);
}

// Keeps the signaling pointer, so a new query can start straight away; after Clear, addresses are
// refused until SetOwner is called again.
void PeerPingManager::Reset() {
    PingManagerLock hold(mutex_);
    ResetLocked();
}

void PeerPingManager::Clear() {
    PingManagerLock hold(mutex_);
    ResetLocked();
    signaling_ = nullptr;
    second_ = nullptr;
}

// The record is wiped first, so events for the peer it held before no longer match it, even when
// the new address fails.
bool PeerPingManager::SetAddress(PingPeer& peer, const PingPeerAddress& address) {
    peer = PingPeer();
    uint64_t id = 0;
    if (!signaling_ || !signaling_->PeerIdOfAddress(address, &id)) {
        peer.state = kPingPeerFailed;
        return false;
    }
    peer.id = id;
    peer.state = kPingPeerAddressSet;
    peer.address = address;
    return true;
}

bool PeerPingManager::OnConnected(PingPeer& peer, uint64_t id) {
    uint64_t info_id = 0;
    int32_t kind = 0;
    if (!signaling_ || !signaling_->ConnectionInfo(id, &info_id, &kind)) {
        peer.state = kPingPeerFailed;
        return false;
    }
    peer.connection_id = info_id;
    peer.connection_kind = kind;
    peer.state = kPingPeerConnected;
    return true;
}

// Takes the first slot not in use and drops the peer when all are taken. Duplicates are not looked
// for: an address added twice fills two slots, and later events update both.
void PeerPingManager::OnPeerAdded(const PingPeerAddress& address) {
    PingManagerLock hold(mutex_);
    if (!signaling_ || !signaling_->RoomIsPeerToPeer()) return;
    for (int32_t i = 0; i < kPingPeers; ++i) {
        PingPeer& peer = peers_[size_t(i)];
        if (peer.state >= kPingPeerAddressSet && peer.state <= kPingPeerConnected) continue;
        SetAddress(peer, address);
        timeouts_[size_t(i)] = 0;
        return;
    }
}

void PeerPingManager::OnPeerClosed(uint64_t id) {
    PingManagerLock hold(mutex_);
    if (target_.id == id) {
        target_.state = kPingPeerClosed;
        // Only the step changes here; a running query is ended by the next Update, and a finished
        // one keeps its result.
        query_.step = kPingStepClosed;
    }
    for (PingPeer& peer : peers_)
        if (peer.id == id) peer.state = kPingPeerClosed;
}

void PeerPingManager::OnPeerConnected(uint64_t id) {
    PingManagerLock hold(mutex_);
    if (target_.id == id) {
        if (OnConnected(target_, id)) {
            query_.step = kPingStepConnected;
        } else {
            // Fails at once instead of waiting for Update, with an error code of its own to tell
            // it from a timeout.
            query_ = Query();
            query_.state = kPingQueryFinished;
            query_.error = kPingQueryConnectionFailed;
        }
    }
    for (PingPeer& peer : peers_)
        if (peer.id == id) OnConnected(peer, id);
}

void PeerPingManager::OnPeerAnswered(uint64_t id, uint64_t location) {
    PingManagerLock hold(mutex_);
    const auto answer = [id, location](PingPeer& peer) {
        if (peer.id != id) return;
        peer.location = location;
        peer.state = kPingPeerAnswered;
    };
    answer(target_);
    for (PingPeer& peer : peers_) answer(peer);
}

PeerPingManager::Query PeerPingManager::QueryState() const {
    PingManagerLock hold(mutex_);
    return query_;
}

// The index must lie from 0 to kPingPeers - 1. The caller gets a copy, which later events do not
// change.
PingPeer PeerPingManager::Peer(int32_t index) const {
    PingManagerLock hold(mutex_);
    return peers_[size_t(index)];
}

int32_t PeerPingManager::Starts() const {
    PingManagerLock hold(mutex_);
    return starts_;
}
