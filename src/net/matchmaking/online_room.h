// The command line's way into an online battle through the lobby service,
// until the online menus exist: a host makes a player-match room of two
// (--online-host) and waits for a player; a joining player (--online-join)
// finds a free room of this game's data version and enters it, or enters
// the room of the invitation it was started with ("+connect_lobby <id>").
// Each member puts the port of the process's network link in its member
// data; the address is the one the lobby service saw the member connect
// from, so no member can point the other's traffic at a third machine. The
// two learn each other's id and endpoint from the room; what follows (the
// network manager's match and the battle) is the link's.
//
// The room is made, searched and entered by the online rooms' steps, which
// sit above the network layer and hand their maker over at start-up
// (OnlineRoom_SetMaker); without them no room can be met.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/store/peer_config.h"

enum class OnlineRoomRole { None, Host, Join };
enum class OnlineRoomStatus { Working, Met, Failed };

constexpr int32_t kOnlineRoomMembers = 2;
constexpr const char* kOnlineRoomPortKey = "MemberPropertyKey_PeerPort";

class OnlineRoom {
public:
    virtual ~OnlineRoom() = default;
    // Once a frame, with the store's callbacks run; Met once the peer is
    // known, Failed with the reason in Why. It goes on being stepped after
    // Met while the battle lasts: a host takes in members who enter later.
    virtual OnlineRoomStatus Step() = 0;
    // The room's battle has begun.
    virtual void BattleStarted() = 0;
    virtual uint64_t LocalId() const = 0;
    virtual const PeerEntry& Peer() const = 0;
    virtual uint64_t Lobby() const = 0;
    virtual const std::string& Why() const = 0;
};

// members: a host's room's members, the two players included (a joining
// player's room says how many it takes).
using OnlineRoomMaker = std::unique_ptr<OnlineRoom> (*)(OnlineRoomRole role, int32_t members);
void OnlineRoom_SetMaker(OnlineRoomMaker maker);
// A room for the role; null when no maker was handed over.
std::unique_ptr<OnlineRoom> OnlineRoom_Make(OnlineRoomRole role, int32_t members = kOnlineRoomMembers);
