#include "rollback/peer_address_table.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t kAddressTextBytes = 18;

NetRollbackPeer PeerOf(const NetPeerTableAddress& address) {
    char text[kAddressTextBytes];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", address.ipv4[0], address.ipv4[1], address.ipv4[2],
                  address.ipv4[3]);
    NetRollbackPeer peer;
    NetRollbackPeer_Set(peer, text, kNetRollbackDefaultPort, uint32_t(address.id), uint32_t(address.id >> 32));
    return peer;
}

// The member at a position, when it is there and its address is its own.
bool MemberAt(const NetPeerTableInputs& inputs, int32_t position, NetRollbackPeer* out) {
    const uint16_t slot = inputs.slots[position];
    NetPeerTableAddress address;
    if (slot == kPeerTableNoSlot || !inputs.address || !inputs.address(slot, &address)) return false;
    *out = PeerOf(address);
    return true;
}

}  // namespace

int32_t NetPlayOrder_FindSelf(const NetPeerTableInputs& inputs) {
    if (inputs.ownSlot == kPeerTableNoSlot) return -1;
    const int32_t scanned = inputs.count == 1 ? 2 : std::min<int32_t>(inputs.count, kPeerTablePositions);
    for (int32_t at = 0; at < scanned; ++at)
        if (inputs.slots[at] == inputs.ownSlot) return at;
    return -1;
}

void NetPeerAddressTable::Construct() {
    for (NetRollbackStarter& slot : slots_) slot = NetRollbackStarter();
}

GGPOErrorCode NetPeerAddressTable::Rebuild(const NetPeerTableInputs& inputs) {
    Construct();
    const int32_t position = NetPlayOrder_FindSelf(inputs);
    if (inputs.mode == kPeerModeOneOnOne && inputs.onlineBattle && (inputs.localSide == 0 || inputs.localSide == 1))
        return StartOneOnOne(inputs);
    if (inputs.mode == kPeerModeRoom && inputs.onlineBattle && (position == 0 || position == 1))
        return StartRoomPlayer(inputs, position);
    return StartSpectator(inputs, position);
}

// The request lives for the start only: the slot's reference goes with it.
GGPOErrorCode NetPeerAddressTable::Run(int32_t slot, const NetRollbackReq& request) {
    lastSlot_ = slot;
    const GGPOErrorCode result = start_(slots_[slot], &request);
    slots_[slot].request = nullptr;
    return result;
}

GGPOErrorCode NetPeerAddressTable::StartOneOnOne(const NetPeerTableInputs& inputs) {
    NetRollbackReq request;
    NetRollbackReq_Set(request, 0, inputs.localSide, inputs.frameDelay, inputs.padWord, PeerOf(inputs.partner),
                       nullptr, 0);
    return Run(kPeerTableOneOnOne, request);
}

// The opponent is the other player; only the first player takes the
// watchers, each position whose member watches until an empty position or
// a member no longer reachable, seven at most.
GGPOErrorCode NetPeerAddressTable::StartRoomPlayer(const NetPeerTableInputs& inputs, int32_t position) {
    NetRollbackPeer opponent;
    MemberAt(inputs, position == 0 ? 1 : 0, &opponent);
    NetRollbackPeer spectators[kNetRollbackMaxSpectators];
    int32_t count = 0;
    if (position == 0 && inputs.hostSlot != kPeerTableNoSlot) {
        for (int32_t at = 2; at < kPeerTablePositions && count < kNetRollbackMaxSpectators; ++at) {
            NetRollbackPeer watcher;
            if (!MemberAt(inputs, at, &watcher)) break;
            if (inputs.states[at] == kPeerTableWatching) spectators[count++] = watcher;
        }
    }
    NetRollbackReq request;
    NetRollbackReq_Set(request, 0, position, inputs.frameDelay, inputs.padWord, opponent, spectators, count);
    return Run(kPeerTableRoomPlayer, request);
}

// A watcher connects to the first player (the second, were it first).
GGPOErrorCode NetPeerAddressTable::StartSpectator(const NetPeerTableInputs& inputs, int32_t position) {
    NetRollbackPeer target;
    MemberAt(inputs, position == 0 ? 1 : 0, &target);
    NetRollbackReq request;
    NetRollbackReq_Set(request, 0, position, inputs.frameDelay, inputs.padWord, target, nullptr, 0);
    return Run(kPeerTableSpectator, request);
}
