/*
 * Steps a fighter's handshake and a spectator's collector towards the start of a battle. Incoming
 * room messages only set flags; the Step methods, polled by the owner, read those flags and move
 * at most one state per call. Announcements go out from within the handshake's step, and its state
 * then advances whether or not a link was there to send on.
 */
#include "net/net_ready.h"

#include <algorithm>
#include <mutex>

#include "files/byte_writer.h"
#include "net/net_channel.h"

uint16_t NetFighter_Position(const NetFighterList& list, uint16_t own_index) {
    // A count of 1 still searches both fighting positions; the minimum keeps a larger count inside
    // the array.
    const size_t searched = list.count == 1 ? 2 : std::min<size_t>(list.count, list.members.size());
    for (size_t position = 0; position < searched; ++position)
        if (list.members[position] == own_index) return uint16_t(position);
    return kNetFighterNotFound;
}

bool NetFighter_Fights(uint16_t position) { return position <= 1 || position == kNetFighterNotFound; }

void NetReadyHandshake::Init(int32_t new_mode) {
    mode = new_mode;
    done = false;
    go_one = go_two = false;
    state = 1;
}

void NetReadyHandshake::Announce(int32_t phase, const NetReadyLinks& links) {
    if (mode == kNetReadyLobby) {
        const uint8_t bytes[2] = {phase == 1 ? kNetReadyLobbyOne : kNetReadyLobbyTwo, 0};
        if (links.match) links.match->SendReliable(bytes, sizeof bytes);
        return;
    }
    if (mode != kNetReadyRoom || !links.room || !links.members || !links.fighters) return;
    NetRoomState& room = *links.room;
    // The lock is held across the whole loop, so the own index, member count and states stay
    // consistent while the announcement goes out.
    std::lock_guard hold(room.lock);
    uint8_t bytes[4];
    ByteWriter w(bytes, sizeof bytes);
    w.BeU16(phase == 1 ? kNetReadyRoomOne : kNetReadyRoomTwo);
    w.BeU16(NetFighter_Position(*links.fighters, room.own_index));
    const int32_t count = std::min<int32_t>(room.member_count, kNetRoomMembers);
    for (int32_t index = 0; index < count; ++index) {
        // This machine's own slot and slots in state -1 get no announcement.
        if (index == room.own_index || room.members[index].state == -1) continue;
        links.members[index].SendReliable(bytes, sizeof bytes);
    }
}

void NetReadyHandshake::AnnounceOne(const NetReadyLinks& links) {
    Announce(1, links);
    state = 2;
}

void NetReadyHandshake::AnnounceTwo(const NetReadyLinks& links) {
    Announce(2, links);
    state = 4;
}

void NetReadyHandshake::Finish() {
    done = true;
    state = 5;
}

bool NetReadyHandshake::Step(const NetReadyLinks& links) {
    // Taken before the switch, so the call that finishes the handshake still returns true and the
    // next one returns false.
    const bool active = state >= 1 && state <= 4;
    switch (state) {
    case 1:
        if (go_one) AnnounceOne(links);
        break;
    case 2:
        if (received_one) state = 3;
        break;
    case 3:
        if (go_two) AnnounceTwo(links);
        break;
    case 4:
        if (received_two) Finish();
        break;
    default: break;
    }
    return active;
}

void NetReadyPair::Init() {
    done = false;
    state = 1;
}

void NetReadyPair::Step() {
    // One transition per call: even with all four flags already set, done needs two steps.
    if (state == 1 && phase_one[0] && phase_one[1]) {
        state = 2;
    } else if (state == 2 && phase_two[0] && phase_two[1]) {
        done = true;
        state = 3;
    }
}

void NetReady_OnRoomMessage(uint16_t kind, uint16_t position, bool watching, NetReadyHandshake& handshake,
                            NetReadyPair& pair) {
    if (kind != kNetReadyRoomOne && kind != kNetReadyRoomTwo) return;
    const bool one = kind == kNetReadyRoomOne;
    if (!watching) {
        (one ? handshake.received_one : handshake.received_two) = true;
        return;
    }
    // Positions index two-entry arrays, so a waiting member's position, or kNetFighterNotFound,
    // must stop here.
    if (position > 1) return;
    (one ? pair.phase_one : pair.phase_two)[position] = true;
}
