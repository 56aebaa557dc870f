#include "playercard/side_profiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chara/state/battle_side_record.h"
#include "net/lobby/lobby_client.h"
#include "net/net_online_data.h"
#include "net/rooms/train_wait.h"
#include "platform/os/log.h"
#include "platform/store/store_user.h"
#include "services/peer_requests.h"
#include "services/store_sdk.h"

namespace {
std::string g_user;

constexpr size_t kPersonaUnits = 20;
constexpr const char* kNoName = "[UNKNOWN]";
constexpr uint32_t kAllColours = 0xFFFFFFFFu;

uint16_t Count16(uint32_t count) { return uint16_t(std::min<uint32_t>(count, 0xFFFF)); }

// Training while the online menus wait for a match names the player as
// those menus and the rooms do: by the lobby service's name, not by the
// local profile's (the system user's when no name was saved).
void NameAsOnline(PlayerResultRecord& record) {
    const LobbyClient* lobby = StoreSdk_Lobby();
    if (g_NetTrainWait.state == kTrainWaitOff || !lobby) return;
    const std::string name = PersonaName_ToGameText(lobby->PersonaName(), kPersonaUnits, false);
    if (!name.empty()) PlayerResult_SetName(record, name);
}
}  // namespace

bool PlayerSides_SetUser(std::string_view userName) {
    if (!userName.empty() && !PlayerResult_IsSafeUserName(userName)) return false;
    g_user = std::string(userName);
    return true;
}

const std::string& PlayerSides_User() { return g_user; }

void PlayerSides_NameLocal() {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    const std::string name = PersonaName_ToGameText(StoreUser_PersonaName(), kPersonaUnits, false);
    PlayerResult_SetName(local, name.empty() ? kNoName : name);
}

void PlayerSides_Prepare(int32_t side, int32_t person) {
    PlayerResultRecord* record = PlayerResult_Side(side);
    if (!record) return;
    const PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    // Only the first person's side plays a saved profile: the second person
    // at the machine and the CPU play as guests.
    const bool own = person == kFirstPerson;
    if (own && !g_user.empty()) {
        *record = PlayerResultRecord{};
        record->isMainFile = 0;
        record->userName = g_user;
        PlayerResult_Prepare(*record, false);
        PlayerResult_UpgradeIdFields(*record);
        NameAsOnline(*record);
        Log_Line("profile: side %d plays as %s (\"%s\")", side + 1, g_user.c_str(), record->displayName);
        return;
    }
    if (own) {
        PlayerResult_CopyFrom(side, local);
        std::snprintf(record->displayName, sizeof record->displayName, "%s", local.displayName);
        record->isGuest = 0;
        NameAsOnline(*record);
        return;
    }
    *record = PlayerResultRecord{};
    record->isGuest = 1;
    PlayerResult_Prepare(*record, true);
}

uint32_t PlayerSides_ColourMask(int32_t side, int32_t chara) {
    const PlayerResultRecord* record = PlayerResult_Side(side);
    // The players at this machine choose as the local player, who has
    // every colour; a named user's or an online player's record offers
    // the colours it unlocked.
    if (!record || !record->loaded || record->isGuest || record->userName.empty()) return kAllColours;
    return PlayerResult_UnlockMask(*record, chara);
}

PlayerResultMatchData PlayerSides_MatchDataOf(const NetOnlineData& online) {
    PlayerResultMatchData data;
    data.accountId = online.profile.accountId;
    for (int32_t chara = 0; chara < kPlayerResultCharas; ++chara) {
        const NetCharStats& stats = online.stats.chara[chara];
        data.ratings[chara] = stats.points;
        for (int32_t opp = 0; opp < kPlayerResultCharas; ++opp) {
            data.played[chara][opp] = Count16(stats.matches[opp]);
            data.won[chara][opp] = Count16(stats.wins[opp]);
        }
    }
    for (int32_t k = 0; k < 4; ++k) data.cardParts[k] = online.profile.cardWords[k];
    for (int32_t row = 0; row < 3; ++row) {
        data.infoItems[row] = online.profile.slotKinds[row];
        for (int32_t v = 0; v < 3; ++v) data.infoRows[row].values[v] = int32_t(online.profile.slotValues[row][v]);
    }
    return data;
}

void PlayerSides_PrepareOnline() {
    for (int32_t side = 0; side < 2; ++side) {
        const NetOnlineData& online = g_NetOnlineSide[side];
        const PlayerResultMatchData data = PlayerSides_MatchDataOf(online);
        // Nothing of what this machine held before goes in: the other
        // machine builds the same record.
        PlayerResultRecord& record = *PlayerResult_Side(side);
        record = PlayerResultRecord{};
        record.rankIndex.fill(-1);
        PlayerResult_Prepare(record, false, &data);
        // Preparing stamps the record with this machine's clock, which the
        // other machines (and a watcher, who prepares at its own moment) do
        // not share: the online sides carry none.
        PlayerResult_SetWord(record, prb::kStamp, 0);
        PlayerResult_StoreCheck(record);
        const std::string name(online.profile.name, strnlen(online.profile.name, sizeof online.profile.name));
        PlayerResult_SetName(record, name.empty() ? kNoName : name);
        Log_Line("profile: side %d plays online as \"%s\"", side + 1, record.displayName);
    }
}

void PlayerSides_StoreRatings(const int32_t character[2], const int32_t before[2], const int32_t after[2]) {
    for (int32_t side = 0; side < 2; ++side) {
        PlayerResultRecord& record = *PlayerResult_Side(side);
        PlayerResult_SetRating(record, character[side], after[side]);
        record.ratingChange = int32_t(std::clamp<int64_t>(int64_t(after[side]) - before[side], INT32_MIN, INT32_MAX));
        record.ratingChangeShown = 0;
        Log_Line("profile: side %d's rating of character %d moved %d -> %d", side + 1, character[side], before[side],
                 after[side]);
    }
}

void PlayerSides_CountLocalMatch(int32_t chara, int32_t opponent, bool won) {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    PlayerResult_AddMatchup(local, chara, opponent, won);
    PlayerResult_Changed(local);
}

void PlayerSides_CountVersusMatch(int32_t winner) {
    for (int32_t side = 0; side < 2; ++side) {
        if (!g_BtlPlayerRecords[side].isHuman) continue;
        PlayerResultRecord& record = *PlayerResult_Side(side);
        const int32_t chara = g_BtlPlayerRecords[side].chara, opponent = g_BtlPlayerRecords[1 - side].chara;
        // A copy of the local profile is never saved itself: the profile
        // counts. A named user's record counts and is saved after the match;
        // a guest's and an online player's (the online records count those)
        // count nothing.
        if (record.isFresh && !record.isGuest && record.userName.empty())
            PlayerSides_CountLocalMatch(chara, opponent, winner == side);
        else if (!record.userName.empty())
            PlayerResult_AddMatchup(record, chara, opponent, winner == side);
    }
}
