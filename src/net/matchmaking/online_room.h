// The command line's way into an online battle through the lobby service,
// until the online menus exist: a host makes a player-match room of two
// (--online-host) and waits for a player; a joining player (--online-join)
// finds a free room of this game's data version and enters it, or enters
// the room of the invitation it was started with ("+connect_lobby <id>").
// Each member puts the port of the process's network link in its member
// data; the address is the one the lobby service saw the member connect
// from, so no member can point the other's traffic at a third machine. The
// members learn each other's ids and endpoints from the room. Once met, the
// room waits until its two players are ready (the room's own pad reading);
// then it says who plays and who watches its battle, and the battle itself
// (the network manager's match and the rollback session) is the link's.
// After the battle the room waits again.
//
// The room is made, searched and entered by the online rooms' steps, which
// sit above the network layer and hand their maker over at start-up
// (OnlineRoom_SetMaker); without them no room can be met.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/rooms/room_profile.h"
#include "platform/store/peer_config.h"

enum class OnlineRoomRole { None, Host, Join };
enum class OnlineRoomStatus { Working, Met, Failed };

constexpr int32_t kOnlineRoomMembers = 2;
constexpr const char* kOnlineRoomPortKey = "MemberPropertyKey_PeerPort";

// A room battle as its start left it for this machine: its side (0 or 1,
// or -1 watching), the other player (a watcher: the first player, whom it
// watches), the first player's watchers, the two fighters' character and
// colour (-1 where the room has none) and the players' names as the lobby
// service knows them, with their room profiles, from which a watcher takes
// the sides' cards the players exchange.
struct OnlineRoomBattle {
    uint32_t battleId = 0;
    int32_t side = -1;
    PeerEntry peer;
    std::vector<PeerEntry> watchers;
    int32_t chara[2] = {-1, -1};
    int32_t colour[2] = {-1, -1};
    std::string names[2];
    NetRoomMemberInfo profiles[2];
};

class OnlineRoom {
public:
    virtual ~OnlineRoom() = default;
    // Once a frame, with the store's callbacks run; Met once this machine
    // is in the room with the host, Failed with the reason in Why (also
    // after Met: the room's session ended). It goes on being stepped after
    // Met: a host takes in members who enter later.
    virtual OnlineRoomStatus Step() = 0;
    // Once Met: true once when the room's next battle starts, with who
    // plays it.
    virtual bool NextBattle(OnlineRoomBattle* out) = 0;
    // The room's battle has begun.
    virtual void BattleStarted() = 0;
    // The room's battle is over: the room goes back to waiting.
    virtual void BattleOver() = 0;
    // Whether the room waits for its players to be ready.
    virtual bool Waiting() const = 0;
    virtual uint64_t LocalId() const = 0;
    virtual const PeerEntry& Peer() const = 0;
    virtual uint64_t Lobby() const = 0;
    virtual const std::string& Why() const = 0;
    // A member's endpoint as the room names it; false while it is unknown.
    virtual bool MemberEndpoint(uint64_t member, PeerEndpoint* out) const = 0;
};

// members: a host's room's members, the two players included (a joining
// player's room says how many it takes).
using OnlineRoomMaker = std::unique_ptr<OnlineRoom> (*)(OnlineRoomRole role, int32_t members);
void OnlineRoom_SetMaker(OnlineRoomMaker maker);
// A room for the role; null when no maker was handed over.
std::unique_ptr<OnlineRoom> OnlineRoom_Make(OnlineRoomRole role, int32_t members = kOnlineRoomMembers);
// The room's menu over a drawn battle frame (stepped and drawn), which the
// online rooms hand over at start-up; nothing without it.
void OnlineRoom_SetOverlayStep(void (*step)());
void OnlineRoom_OverlayStep();
// A member of the room asked to watch the battle this machine plays as its
// first player: the battle flow's hook (handed over at start-up) takes the
// member's machine (its id and the endpoint the room publishes for it) in
// as a watcher who joins late. False when it cannot, or without the hook.
void OnlineRoom_SetWatcherAdd(bool (*add)(const PeerEntry& watcher));
bool OnlineRoom_AddWatcher(const PeerEntry& watcher);
