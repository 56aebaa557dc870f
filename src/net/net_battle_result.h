// The end of an online battle folded into the online records: the two
// per-side records of this match and the local player's own persistent one.
// What changes depends on the match:
// - a casual lobby match counts one casual match per side;
// - a rank lobby match moves both ranks, counts matches, streaks, month
//   counters and the 100-result histories, exchanges character points,
//   counts the session win and fills the match report the leaderboard
//   uploads read;
// - a player-match room counts room matches and streaks (and moves ranks
//   when the room plays by rank rules).
// Every change to a side is made to that side's record and, when it is the
// local player's side, to the local record too. A spectator (negative local
// side) changes no local record and gets no report. Last, whatever the
// match, the frame rate this machine kept is graded.
//
// The characters come from both players' selections: each must be 0..26 or
// 28 (random select); a side with another value gets no statistics change,
// and no points are exchanged.
#pragma once
#include <array>
#include <cstdint>

#include "net/net_online_data.h"

class NetManager;

constexpr int32_t kNetLobbyRank = 1;
constexpr int32_t kNetLobbyCasual = 2;
constexpr int32_t kNetRoomRankRules = 1;

// The match the result belongs to, as the network manager knows it.
struct NetResultContext {
    int32_t matchKind = 0;  // kNetLobbyMatch, kNetRoomMatch
    int32_t lobbyKind = 0;  // kNetLobbyRank, kNetLobbyCasual
    int32_t localSide = -1;  // 0 or 1; negative while watching
    int32_t roomRule = 0;    // kNetRoomRankRules: the room plays by rank rules
    bool localRandom = false;   // the local player picked random select
    bool remoteRandom = false;  // and the remote one
};

// What the result asks of the player card: the points change of two
// players (reference, both points, both won flags, both loss-protection
// flags; the two new totals 0..99,999,999 out), and the reward items a
// character's points unlock. An empty exchange leaves the points as they
// were; an empty unlock unlocks nothing.
struct NetPointsExchange {
    int32_t reference = 0;
    std::array<int32_t, 2> points{};
    std::array<int32_t, 2> won{};
    std::array<int32_t, 2> lossProtection{};
    std::array<int32_t, 2> output{};
};
// The player card also builds both sides' player-result records once the
// two online records are in place for the match (sidesReady), and keeps in
// them each side's points of the character played before and after a rank
// match (pointsMoved). Empty: nothing built or kept.
struct NetResultServices {
    void (*exchangePoints)(NetPointsExchange& exchange) = nullptr;
    void (*unlockRewards)(int32_t character, int32_t points) = nullptr;
    void (*sidesReady)() = nullptr;
    void (*pointsMoved)(const int32_t character[2], const int32_t before[2], const int32_t after[2]) = nullptr;
    // The match the player at this machine played (not watched), counted
    // once: its character, the opponent's, whether it won.
    void (*localMatchPlayed)(int32_t character, int32_t opponent, bool won) = nullptr;
};
// Both sides' online records are in place: the match begins.
void NetResult_SidesReady();
void NetResult_SetServices(const NetResultServices& services);

// Filled by a rank match's result, read by the leaderboard uploads (which
// clear it) and the room screens.
struct NetMatchReport {
    bool ready = false;
    int32_t localCharacter = 0;  // 28 when the local player picked random
    int32_t localPoints = 0;
    NetMemberSlotParam localColour;
    int32_t bestCharacter = -1;
    int32_t bestPoints = 0;
    NetMemberSlotParam bestColour;
    uint32_t totalMatches = 0, totalWins = 0, currentStreak = 0;
    uint32_t monthMatches = 0, monthWins = 0;
    bool frequentDisconnector = false;
    uint16_t localRankLevel = 0, localRankStep = 0;
    int32_t localCharacterPassed = 0;
    bool matchPart = false;
    std::array<int32_t, 2> sidePoints{};
    std::array<int32_t, 2> sideCharacter{};
    std::array<NetMemberSlotParam, 2> sideColour;
    std::array<uint16_t, 2> sideLevel{}, sideStep{};
    std::array<uint64_t, 2> sideAccount{};
    std::array<bool, 2> sideFrequentDisconnector{};
    int32_t winner = -1;
    uint64_t matchTime = 0;  // the store server's clock, seconds
};
extern NetMatchReport g_NetMatchReport;

// The reference points of each character slot (-1: none), taken from the
// local record when the online menus are entered; a points change against
// them is checked before it reaches the local record.
extern std::array<int32_t, kNetSlots> g_NetReferencePoints;
void NetOnlineData_SnapshotPoints(const NetOnlineData& local);
void NetReferencePoints_Set(int32_t slot, int32_t points);
void NetReferencePoints_Reset();

// A change of the slot's points to points against its reference is
// suspicious: 10,000 or more lost, or 50,000 or more won at once. Never for
// a slot above 28 or without a reference.
bool NetPoints_IsSuspicious(int32_t slot, int32_t points);
bool NetPoints_HasChanged(int32_t slot, int32_t points);

// 0..26 or 28.
bool NetResult_ValidCharacter(int32_t character);

// Applies the result (winner -1 none, 0 or 1) to the records.
// sessionWins is the session's tally that a rank match's winner raises.
void NetBattleResult_ApplyTo(const NetResultContext& context, std::array<int32_t, 2>& sessionWins, int32_t winner,
                             int32_t character0, int32_t character1);
// The same for the manager's current match (under its session mutex).
void NetBattleResult_Apply(NetManager& manager, int32_t winner, int32_t character0, int32_t character1);

// The frame-rate grade: the average and the minimum of the samples the
// frame pacer kept while the battle ran (which empties them), graded into
// the local record. An empty history leaves the grade. Returns the grade.
int32_t NetQuality_GradeFromSamples();
// Grades an average against the minimum kept from the last evaluation.
int32_t NetQuality_GradeFromAverage(int32_t average);
// The grade of an average with its minimum: 60 or more gives 5 (4 with a
// minimum of 58 or 59, 3 below), 58 or 59 gives 4 (3 with a minimum below
// 58), 55 to 57 gives 2, less gives 1; 0 keeps the grade (-1 here) and a
// negative average gives 0.
int32_t NetQuality_Grade(int32_t average, int32_t minimum);
// The last evaluation's average and minimum.
struct NetQualitySamples {
    int32_t average = 0;
    int32_t minimum = 0;
};
extern NetQualitySamples g_NetQualitySamples;
