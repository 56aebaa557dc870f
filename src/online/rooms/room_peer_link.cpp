/*
 * Connects lobby membership to the process's network link. The port that PublishPort writes is
 * read back on the other machines by Endpoint, which joins it to the address the lobby lists.
 * BeginMatch uses that endpoint to start a two-player session, while BeginRoomBattle takes
 * endpoints already gathered in the battle record and also covers watchers. Both enter the players
 * with Know before the link begins.
 */
#include "online/rooms/room_peer_link.h"

#include <charconv>
#include <cinttypes>
#include <random>
#include <string>

#include "battle/records/net_session_state.h"
#include "net/lobby/lobby_client.h"
#include "net/matchmaking/joined_room_members.h"
#include "net/matchmaking/online_room.h"
#include "net/net_online_data.h"
#include "net/online_link.h"
#include "online/rooms/room_process.h"
#include "platform/os/log.h"
#include "rollback/online_match_setup.h"
#include "services/store_sdk.h"

namespace {

// The battle this side brings to the match: the player's fighter, and on
// the host the stage, the rounds of the online rule and a seed of its own
// drawing; a rank match's visit plays it ranked.
NetMatchSelection MatchSelection(int32_t side) {
    // Only the host draws a seed; the other side passes 0. Each call draws anew, so a begin that
    // is tried again carries a different seed.
    const int32_t seed = side == 0 ? int32_t(std::random_device()()) : 0;
    const OnlineMatchSetup setup = OnlineMatchSetup_ForMatch(side, g_NetOnlineLocal.selection,
                                                             g_OnlineMatchSetting.rounds, seed, NetRoomVisit_IsRanked());
    return OnlineMatchSetup_ToMatchSelection(setup, side);
}

}  // namespace

// The port is written as decimal text, the form Endpoint parses; without a lobby client nothing is
// written.
void NetRoomPeer_PublishPort(uint64_t lobby) {
    if (LobbyClient* client = StoreSdk_Lobby())
        client->SetLobbyMemberData(lobby, kOnlineRoomPortKey, std::to_string(NetLink_Process().LocalEndpoint().port));
}

// Writes out only when it returns true, so a failed call leaves the caller's value alone.
bool NetRoomPeer_Endpoint(uint64_t lobby, uint64_t member, PeerEndpoint* out) {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) return false;
    const std::string text = client->GetLobbyMemberData(lobby, member, kOnlineRoomPortKey);
    uint32_t port = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be a number from 1 to 65535: an empty text fails to parse, "80a" stops
    // before its end, and "70000" parses but is too large.
    if (failure != std::errc() || end != text.data() + text.size() || port == 0 || port > 65535) return false;
    for (const LobbyMember& entry : client->GetLobbyMembers(lobby)) {
        // An address of 0 counts as not known yet, so the member is passed over even with a good
        // port.
        if (entry.id != member || entry.ipv4 == 0) continue;
        *out = PeerEndpoint{entry.ipv4, uint16_t(port)};
        return true;
    }
    return false;
}

// Can be called again for the same member: a new entry is added only when the id is not found,
// while the signaling id and the established state are set each time. Without a network service it
// does nothing.
void NetRoomPeer_Know(uint64_t member, uint64_t localId) {
    NetService* service = NetLink_Service();
    if (!service) return;
    ConnectSessionMembers& members = service->Members();
    const JoinedRoomMember entry{member, kJoinedRoomPlatform, 0};
    if (member == localId) {
        members.own_id = localId;
        members.FillSelf(entry, {});
    }
    if (members.FindById(member) < 0) members.Add(entry, {});
    members.SetSignalingId(member);
    members.SetConnectionState(member, kMemberEstablished);
}

// Meant to be polled: the connect step calls it again while it returns 0. It takes the first
// member other than this machine whose endpoint is complete, so a member that has not written its
// port yet just means another try later.
uint64_t NetRoomPeer_BeginMatch(uint64_t lobby, uint64_t localId, int32_t side) {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client || !NetLink_Service()) return 0;
    for (const LobbyMember& member : client->GetLobbyMembers(lobby)) {
        PeerEntry peer{member.id, {}};
        if (member.id == localId || !NetRoomPeer_Endpoint(lobby, member.id, &peer.endpoint)) continue;
        // This machine and the opponent both enter the member table before Begin, so the session
        // finds them there when it starts.
        NetRoomPeer_Know(localId, localId);
        NetRoomPeer_Know(member.id, localId);
        OnlineLinkConfig config;
        config.localId = localId;
        config.peer = peer;
        config.matchSession = true;
        config.side = side;
        config.selection = MatchSelection(side);
        std::string error;
        if (!NetLink_Process().Begin(config, &error)) {
            Log_Line("casual room: the match session with %" PRIu64 " could not begin: %s", member.id, error.c_str());
            // A begin that fails also gives 0, which the caller cannot tell from waiting; the
            // reason is only in the log. No further member is tried in this call.
            return 0;
        }
        Log_Line("casual room: the match session with %" PRIu64 " at %s begins as side %d", member.id,
                 PeerEndpoint_Text(peer.endpoint).c_str(), side);
        return member.id;
    }
    return 0;
}

bool NetRoomPeer_InLobby(uint64_t lobby, uint64_t member) {
    LobbyClient* client = StoreSdk_Lobby();
    if (!client) return false;
    for (const LobbyMember& entry : client->GetLobbyMembers(lobby))
        if (entry.id == member) return true;
    return false;
}

// The caller must pass a valid error pointer, as it is written without a test.
bool NetRoomPeer_BeginRoomBattle(const OnlineRoomBattle& battle, uint64_t localId, const OnlineMatchSetup& setup,
                                 std::string* error) {
    // Any side other than 0 or 1 is a watcher, which gets no match session, no member entries and
    // no selection.
    const bool playing = battle.side == 0 || battle.side == 1;
    OnlineLink& link = NetLink_Process();
    if (!NetLink_Service()) {
        *error = "the network link is not open";
        return false;
    }
    // Every machine of the battle is a peer of the link.
    link.SetPeer(battle.peer);
    // The peers are set before Begin and stay set on the link if Begin then fails.
    for (const PeerEntry& watcher : battle.watchers) link.SetPeer(watcher);
    OnlineLinkConfig config;
    config.localId = localId;
    config.peer = battle.peer;
    config.watchers = battle.watchers;
    // Filled for players and watchers alike, since the set-up's text is what they have to agree
    // on.
    config.matchText = OnlineMatchSetup_Text(setup);
    config.matchSession = playing;
    config.side = battle.side;
    if (playing) {
        NetRoomPeer_Know(localId, localId);
        NetRoomPeer_Know(battle.peer.id, localId);
        config.selection = OnlineMatchSetup_ToMatchSelection(setup, battle.side);
    }
    if (!link.Begin(config, error)) return false;
    Log_Line("player match: the room battle %u's link begins %s %" PRIu64 " at %s with %zu watching", battle.battleId,
             playing ? (battle.side == 0 ? "as side 0 against" : "as side 1 against") : "watching",
             battle.peer.id, PeerEndpoint_Text(battle.peer.endpoint).c_str(), battle.watchers.size());
    return true;
}
