// What the online modes keep about a match outside the battle: the network
// data version read from the game data, the texts of the store's match
// record (the first row of WebApi.csv), the set-up of that record for an
// online match, and two held records: the player a player match is wanted
// with, and the battle set-up kept while the player waits in training.
//
// The store's match object itself belongs to the session layer; the set-up
// here fills a NetMatchObject (its text, limits and two player entries) and
// asks it to be created through one hook, which the session layer sets.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "net/match_kind.h"
#include "services/session_members.h"

// The version of "grpdat/Network/csv/ver.csv"; -1 while none is loaded.
extern int32_t g_NetVersion;
// Reads the version (first field of the first line, as atoi reads it); -1
// when the file is missing or its first line is empty.
int32_t NetVersion_Load();
void NetVersion_Release();

// The first row of "grpdat/Network/WebApi/WebApi.csv": ten fields.
struct NetMatchTexts {
    std::array<std::string, 10> fields;
    bool loaded = false;
};
extern NetMatchTexts g_NetMatchTexts;
bool NetMatchTexts_Load();

constexpr int64_t kNetMatchLimitA = 2678400;
constexpr int64_t kNetMatchLimitB = 86400;

struct NetMatchPlayer {
    std::string name;
    int32_t team = -1;
    std::string second;
    uint64_t accountId = 0;
    bool Valid() const { return !name.empty() && accountId != 0 && (team == 0 || (team != -1 && !second.empty())); }
};

struct NetMatchObject {
    int32_t state = 0;  // 1, 3 or 5 while a request runs
    std::string text;
    int64_t limitA = kNetMatchLimitA;
    int64_t limitB = kNetMatchLimitB;
    int32_t playerCount = 0;
    std::array<NetMatchPlayer, 2> players;
    int32_t resultValues[2] = {};
    int32_t resultWords[2] = {};
    int32_t requestedStatus = -1;
    bool reportPending = false;
    int32_t placings[2] = {};
    // Asks the store for the record; the session layer's hook.
    std::function<void(NetMatchObject&)> create;
    std::function<void(NetMatchObject&)> report;
    std::function<void(NetMatchObject&, int32_t status)> requestUpdate;
    uint64_t matchId = 0;
};
extern NetMatchObject g_NetMatchObject;

void NetMatchRecord_InitPlayers(NetMatchObject& match);
// Side 0 only: sets the match type text for the match kind and lobby mode
// and the two players (names from the texts, ids as given), then creates
// the record. Nothing for a lobby mode other than 1 and 2 or another kind.
void NetMatchRecord_Create(NetMatchObject& match, int32_t localSide, int32_t matchKind, int32_t lobbyMode,
                           const uint64_t accountIds[2]);
bool NetMatchRecord_IsBusy(const NetMatchObject& match);
void NetMatchRecord_Finish(NetMatchObject& match);
// Side 0 only: placings 1-2, 2-1, or 1-1 without a winner.
void NetMatchRecord_Report(NetMatchObject& match, int32_t localSide, int32_t winner);

// The member a player match is wanted with.
struct CNetworkWantPlayerMatch {
    virtual ~CNetworkWantPlayerMatch() = default;
    ConnectSessionMember member;
    void Clear() { member.Clear(); }
    void Set(const ConnectSessionMember& other) {
        Clear();
        member = other;
    }
};
extern CNetworkWantPlayerMatch g_NetWantPlayerMatch;

// The battle set-up kept while the player waits for a match in training.
struct CNetworkTrainingWaitBattleData {
    virtual ~CNetworkTrainingWaitBattleData() = default;
    int32_t sideA[2] = {}, sideB[2] = {}, sideC[2] = {};
    int32_t word = 0;
    int32_t stage = -1;  // -1 while not set
    uint8_t flag = 0;
    void Reset() {
        *this = CNetworkTrainingWaitBattleData();
    }
};
extern CNetworkTrainingWaitBattleData g_NetTrainingWaitBattleData;
