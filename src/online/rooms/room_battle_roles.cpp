/*
 * Turns the room session's battle start into what the battle needs: a peer to reach, watchers to
 * serve, and a set-up computed from the start and the rule alone, so members holding the same ones
 * agree. NetRoomBattle_FromLinkStart gets endpoints, names and profiles through the lookup's
 * callbacks, which NetRoomBattle_LobbyLookup binds to the live lobby. NetRoomBattle_Started and
 * NetRoomBattle_Over then move the default lobby session into its battle phase and back to the
 * room.
 */
#include "online/rooms/room_battle_roles.h"

#include <algorithm>
#include <iterator>

#include "battle/loop/round_state.h"
#include "files/rand_gen.h"
#include "net/lobby/lobby_client.h"
#include "online/rooms/room_peer_link.h"
#include "online/rooms/room_setting_build.h"
#include "services/store_sdk.h"

namespace {

bool InTable(int32_t slot) { return slot >= 0 && slot < kNetRoomMembers; }

// The most rounds to win a battle plays.
constexpr int32_t kBattleMostRounds = 3;
// The room's round times by the round-time rule's index (the last, index
// 10, has no limit), and the battle's by its time kind
// (battle/loop/round_timer.h).
constexpr int32_t kRoomRoundSeconds[] = {30, 35, 40, 45, 50, 60, 70, 80, 90, 99};
constexpr int32_t kBattleRoundSeconds[] = {45, 80, 99, 120};
constexpr int32_t kBattleNoTimeLimit = 4;

}  // namespace

bool NetRoomBattle_FromLinkStart(const NetRoomLinkStart& start, const NetRoomBattleLookup& lookup,
                                 OnlineRoomBattle* out, std::string* why) {
    const bool playing = start.role == 0 || start.role == 1;
    OnlineRoomBattle battle;
    battle.battleId = start.battleId;
    battle.side = playing ? start.role : -1;
    // An id left at 0 marks an empty place; the peer and watcher tests below rely on that.
    uint64_t playerIds[2] = {};
    for (int32_t side = 0; side < 2; ++side) {
        if (!InTable(start.playerSlots[side])) continue;
        playerIds[side] = start.playerIds[side];
        const NetMatchEntry& entry = start.entries[side];
        battle.chara[side] = entry.set ? entry.character : -1;
        battle.colour[side] = entry.set ? entry.colour : -1;
        if (lookup.profile) battle.profiles[side] = lookup.profile(start.playerSlots[side]);
        if (lookup.name && playerIds[side] != 0) battle.names[side] = lookup.name(playerIds[side]);
    }
    // A player plays the other; a watcher watches the first player.
    if (playing)
        battle.peer.id = InTable(start.opponentSlot) && playerIds[1 - start.role] == start.opponentId
                             ? start.opponentId
                             : 0;
    else
        battle.peer.id = playerIds[0];
    // Id 0 covers an opponent slot outside the table, an opponent id that differs from the one
    // listed for the other side, and a watcher without a first player. On this and the next
    // failure out stays unwritten.
    if (battle.peer.id == 0) {
        *why = playing ? "the room's battle names no other player" : "the room's battle names no first player";
        return false;
    }
    // An empty endpoint callback fails here, so the watcher loop below can call it without testing
    // it again.
    if (!lookup.endpoint || !lookup.endpoint(battle.peer.id, &battle.peer.endpoint)) {
        *why = "the room's battle names a member whose endpoint the room does not know";
        return false;
    }
    if (start.role == 0) {
        // Held to 0 through kNetRoomMembers, so a count out of range cannot stretch the walk over
        // watcherIds.
        const int32_t count = start.watcherCount < 0 ? 0 : std::min(start.watcherCount, kNetRoomMembers);
        for (int32_t i = 0; i < count; ++i) {
            PeerEntry watcher{start.watcherIds[i], {}};
            if (watcher.id == 0 || watcher.id == playerIds[0] || watcher.id == playerIds[1]) continue;
            // A watcher with no known endpoint is left out without failing the battle.
            if (lookup.endpoint(watcher.id, &watcher.endpoint)) battle.watchers.push_back(watcher);
        }
    }
    *out = battle;
    return true;
}

// The lobby id is captured by value, but the client and session are fetched at each call, so a
// stored lookup uses whichever are current. Without them it answers an empty name or a default
// profile.
NetRoomBattleLookup NetRoomBattle_LobbyLookup(uint64_t lobby) {
    NetRoomBattleLookup lookup;
    lookup.endpoint = [lobby](uint64_t member, PeerEndpoint* out) { return NetRoomPeer_Endpoint(lobby, member, out); };
    lookup.name = [](uint64_t member) {
        const LobbyClient* client = StoreSdk_Lobby();
        return client ? client->GetFriendPersonaName(member) : std::string();
    };
    lookup.profile = [](int32_t slot) {
        const NetLobbyState* session = NetLobby_Default();
        return session ? session->Profile(slot) : NetRoomMemberInfo();
    };
    return lookup;
}

NetRoomBattleRule NetRoomBattle_RuleOf(const NetRoomSetting& setting) {
    NetRoomBattleRule rule;
    // The grade code is its own inverse: the rounds row's index again.
    rule.rounds = std::min(NetRoomBuild_GradeCode(setting.rule7) + 1, kBattleMostRounds);
    // Index 10 is kept although the seconds table ends at 9: it skips the search, so no limit
    // stands. Index 5 (60 seconds) passes over 45 and stops at 80, kind 1.
    const int32_t time = setting.rule8 >= 0 && setting.rule8 <= 10 ? setting.rule8 : 0;
    rule.timeKind = kBattleNoTimeLimit;
    if (time < int32_t(std::size(kRoomRoundSeconds)))
        for (int32_t kind = 0; kind < int32_t(std::size(kBattleRoundSeconds)); ++kind)
            if (kBattleRoundSeconds[kind] >= kRoomRoundSeconds[time]) {
                rule.timeKind = kind;
                break;
            }
    return rule;
}

NetRoomSetting NetRoomBattle_RoomSetting(const NetLobbyState* lobby) {
    return lobby && lobby->AppliedSettingSerial() != 0 ? lobby->RoomSetting() : g_NetRoomSetting;
}

OnlineMatchSetup NetRoomBattle_Setup(const NetRoomLinkStart& start, const NetRoomBattleRule& rule) {
    OnlineMatchSetup setup;
    for (int32_t side = 0; side < 2; ++side) {
        const NetMatchEntry& entry = start.entries[side];
        if (!InTable(start.playerSlots[side]) || !entry.set) continue;
        // Fighter and colour are checked separately, so a colour out of range falls back to the
        // default while a valid fighter is kept.
        if (entry.character >= 0 && entry.character <= kOnlineSetupMaxChara) setup.chara[side] = entry.character;
        if (entry.colour >= 0 && entry.colour <= kOnlineSetupMaxColor) setup.color[side] = entry.colour;
    }
    // A separate generator leaves other random sequences where they were.
    SyncRand decider;
    SyncRand_Seed(decider, int32_t(start.battleId));
    const int32_t deciding = RandGen_Raw(decider) & 1;
    const NetMatchEntry& decides = start.entries[deciding];
    // If the deciding place is empty or its stage is out of range, the set-up's default stage
    // stands; the other player's entry is not tried.
    if (InTable(start.playerSlots[deciding]) && decides.set && decides.stage >= 0 &&
        decides.stage <= kOnlineSetupMaxStage)
        setup.stage = decides.stage;
    // Clamped again because a caller may pass a rule that NetRoomBattle_RuleOf did not make.
    setup.rounds = std::clamp(rule.rounds, 1, kBattleMostRounds);
    // The mask keeps the seed from being negative: 0x80000005 gives 5.
    setup.seed = int32_t(start.battleId & 0x7fffffff);
    return setup;
}

void NetRoomBattle_Started() {
    if (NetLobbyState* session = NetLobby_Default()) session->EnterBattleStarted();
}

void NetRoomBattle_Over() {
    NetLobbyState* session = NetLobby_Default();
    if (!session) return;
    // The round state is the last battle's, so only a battle that began
    // here reads it.
    const BtlRoundState& round = g_BtlRoundState;
    // The phase is tested before EnterBattleReturn moves the session on. An undecided match, or a
    // winner other than 0 or 1, is reported as -1.
    if (session->Phase() == kLobbyBattleLast)
        session->ReportBattleResult(round.matchDecided && (round.winner == 0 || round.winner == 1) ? round.winner
                                                                                                   : -1);
    session->EnterBattleReturn(kLobbyReturnToRoom);
}
