/*
 * Turns the winner and the two characters of an ended match into changes of g_NetOnlineSide and
 * g_NetOnlineLocal. NetBattleResult_ApplyTo resolves the players into a Sides value, takes the
 * casual, rank or room path, then announces the local player's match and grades the frame rate.
 * Counters go through ApplyToSide, which repeats a side's change on the local record when that
 * side is local. Points of the character played are handled apart, because a suspicious change
 * against g_NetReferencePoints must stay out of the local record. Those reference points have to
 * be set beforehand: a slot without one is never suspicious.
 */
#include "net/net_battle_result.h"

#include <algorithm>
#include <mutex>

#include "files/frame_pacer.h"
#include "net/net_manager.h"
#include "net/net_rank.h"
#include "platform/os/log.h"
#include "services/rtc_tick.h"
#include "shell/hook_call.h"

NetMatchReport g_NetMatchReport;
// Starts at -1 because a zero would count as a real reference of 0 points, and a first look at
// 50,000 points would then be a suspicious gain.
std::array<int32_t, kNetSlots> g_NetReferencePoints = [] {
    std::array<int32_t, kNetSlots> points;
    points.fill(-1);
    return points;
}();
NetQualitySamples g_NetQualitySamples;

namespace {

NetResultServices g_resultServices;

constexpr int64_t kSuspiciousLoss = -10000;
constexpr int64_t kSuspiciousGain = 50000;

// The players of the match as the result sees them.
struct Sides {
    std::array<int32_t, 2> character{};
    std::array<bool, 2> valid{};
    std::array<bool, 2> random{};
    std::array<bool, 2> isLocal{};
    int32_t local = -1;
};

Sides SidesOf(const NetResultContext& context, int32_t character0, int32_t character1) {
    Sides sides;
    sides.character = {character0, character1};
    for (int32_t s = 0; s < 2; ++s) sides.valid[size_t(s)] = NetResult_ValidCharacter(sides.character[size_t(s)]);
    // With any other local side, local stays -1 and both random flags stay false, so a watched
    // match writes neither the local record nor a random slot.
    if (context.localSide == 0 || context.localSide == 1) {
        const size_t local = size_t(context.localSide);
        sides.local = context.localSide;
        sides.isLocal[local] = true;
        sides.random[local] = context.localRandom;
        sides.random[1 - local] = context.remoteRandom;
    }
    return sides;
}

// Applies a change to side s's record and, for the local side, the local
// record.
template <typename Change>
void ApplyToSide(const Sides& sides, int32_t s, Change change) {
    if (!sides.valid[size_t(s)]) return;
    // For the local side the change runs twice, once on each record. It must therefore work on the
    // record it is handed and not count anything of its own.
    change(g_NetOnlineSide[s]);
    if (sides.isLocal[size_t(s)]) change(g_NetOnlineLocal);
}

// A slot's points; 0 for a character the result refused.
int32_t PointsOf(const NetOnlineData& record, int32_t slot) {
    return slot >= 0 && slot < kNetSlots ? record.stats.chara[slot].points : 0;
}

// The local side's points of its character go back to the local record's
// when the change against the reference is suspicious.
void RestoreSuspicious(const Sides& sides, bool suspicious) {
    if (!suspicious || sides.local < 0) return;
    const int32_t character = sides.character[size_t(sides.local)];
    // This relies on the local record still holding the earlier points, so it must not have
    // received the suspicious value before this call.
    NetOnlineData_SetPoints(g_NetOnlineSide[sides.local], character, PointsOf(g_NetOnlineLocal, character));
}

void ApplyCasual(const Sides& sides, int32_t winner) {
    for (int32_t s = 0; s < 2; ++s)
        ApplyToSide(sides, s, [&](NetOnlineData& r) { NetOnlineData_CountCasual(r, sides.character[size_t(s)]); });
    // The validity test also guards the index into g_NetReferencePoints below.
    if (winner < 0 || sides.local < 0 || !sides.valid[size_t(sides.local)]) return;
    const int32_t character = sides.character[size_t(sides.local)];
    // A casual match exchanges no points, so the side's points are only compared with the
    // reference. With a reference of 60,000 and 49,000 in the side's record, the loss of 11,000 is
    // suspicious and the local record's points replace them.
    const int32_t points = PointsOf(g_NetOnlineSide[sides.local], character);
    RestoreSuspicious(sides, points != g_NetReferencePoints[size_t(character)] &&
                                 NetPoints_IsSuspicious(character, points));
}

NetPointsExchange Exchange(int32_t reference, int32_t points0, int32_t points1, int32_t winner) {
    NetPointsExchange exchange;
    exchange.reference = reference;
    exchange.points = {points0, points1};
    exchange.won = {winner == 0 ? 1 : 0, winner == 1 ? 1 : 0};
    // Filled before the hook runs, so that an empty hook hands back the points unchanged.
    exchange.output = exchange.points;
    Hook_Call(g_resultServices.exchangePoints, exchange);
    return exchange;
}

// Needs a winner of 0 or 1 and two valid characters, since both index the records directly. The
// three exchanges differ in the slots they read: a takes both characters played, b takes side 0's
// random slot and c takes side 1's. All three must be worked out before the first SetPoints,
// because side0 and side1 refer to the live records and a later exchange would otherwise start
// from points already moved.
void ExchangePoints(const Sides& sides, int32_t winner) {
    const int32_t c0 = sides.character[0], c1 = sides.character[1];
    const NetOnlineData& side0 = g_NetOnlineSide[0];
    const NetOnlineData& side1 = g_NetOnlineSide[1];
    const int32_t reference = NetOnlineData_BestPoints(g_NetOnlineSide[winner]);
    const NetPointsExchange a = Exchange(reference, PointsOf(side0, c0), PointsOf(side1, c1), winner);
    Hook_Call(g_resultServices.pointsMoved, sides.character.data(), a.points.data(), a.output.data());
    const NetPointsExchange b = Exchange(reference, PointsOf(side0, kNetSlotRandom), PointsOf(side1, c1), winner);
    const NetPointsExchange c = Exchange(reference, PointsOf(side0, c0), PointsOf(side1, kNetSlotRandom), winner);
    const int32_t local = sides.local;
    // Decided before anything is written, so the local record can keep its earlier points. With a
    // reference of 20,000, an output of 9,500 is a loss of 10,500 and is held back, while 10,500
    // is a loss of 9,500 and goes through.
    const bool suspicious = local >= 0 && NetPoints_IsSuspicious(sides.character[size_t(local)], a.output[size_t(local)]);
    for (int32_t s = 0; s < 2; ++s) {
        const int32_t character = sides.character[size_t(s)];
        NetOnlineData_SetPoints(g_NetOnlineSide[s], character, a.output[size_t(s)]);
        if (sides.isLocal[size_t(s)] && !suspicious) NetOnlineData_SetPoints(g_NetOnlineLocal, character, a.output[size_t(s)]);
    }
    // The loop above gave the local side's record the new points even when they were suspicious;
    // this puts the local record's value back.
    RestoreSuspicious(sides, suspicious);
    for (int32_t s = 0; s < 2; ++s) {
        if (!sides.random[size_t(s)]) continue;
        // Only side 0's output of b and side 1's output of c are used, each being the result for
        // that side's random slot.
        const int32_t points = s == 0 ? b.output[0] : c.output[1];
        ApplyToSide(sides, s, [&](NetOnlineData& r) { NetOnlineData_SetPoints(r, kNetSlotRandom, points); });
    }
    if (local >= 0) {
        const int32_t character = sides.character[size_t(local)];
        // Reads the local record after the writes, so a suspicious change unlocks by the earlier
        // points.
        Hook_Call(g_resultServices.unlockRewards, character, PointsOf(g_NetOnlineLocal, character));
    }
}

NetMemberSlotParam ColourOf(const NetMatchEntry& entry) {
    NetMemberSlotParam colour;
    colour.Set(entry.colour, entry.customWords);
    return colour;
}

// Runs after the counters, ranks and points have moved, so the report shows the state after the
// match. sides.local must be 0 or 1 because it indexes the sides.
void FillReport(const Sides& sides, int32_t winner) {
    NetMatchReport& report = g_NetMatchReport;
    const NetOnlineData& local = g_NetOnlineLocal;
    const NetCharStats& all = local.stats.chara[kNetSlotAll];
    const int32_t passed = sides.character[size_t(sides.local)];
    // With random select the local points come from the random slot, while localCharacterPassed
    // keeps the character the result named.
    const int32_t character = sides.random[size_t(sides.local)] ? kNetSlotRandom : passed;
    // Starting afresh keeps values of an earlier match out of fields that are not set below, such
    // as bestColour when there is no best character. It also clears ready until the last step sets
    // it again.
    report = NetMatchReport();
    report.localCharacter = character;
    report.localPoints = PointsOf(local, character);
    report.localColour = ColourOf(local.selection);
    report.bestCharacter = NetOnlineData_BestCharacter(local);
    report.bestPoints = NetOnlineData_BestPoints(local);
    if (report.bestCharacter >= 0) report.bestColour = local.colours[report.bestCharacter];
    report.totalMatches = all.matches[kNetSlotAll];
    report.totalWins = all.wins[kNetSlotAll];
    report.currentStreak = all.streak[kNetSlotAll];
    report.monthMatches = all.monthMatches[kNetSlotAll];
    report.monthWins = all.monthWins[kNetSlotAll];
    report.frequentDisconnector = NetRecord_IsPoor(local.disconnects, local.matches);
    report.localRankLevel = uint16_t(local.stats.rankLevel);
    report.localRankStep = uint16_t(local.stats.rankStep);
    report.localCharacterPassed = passed;
    report.matchPart = true;
    for (int32_t s = 0; s < 2; ++s) {
        const NetOnlineData& side = g_NetOnlineSide[s];
        const size_t i = size_t(s);
        report.sidePoints[i] = PointsOf(side, sides.character[i]);
        report.sideCharacter[i] = sides.character[i];
        report.sideColour[i] = ColourOf(side.selection);
        report.sideLevel[i] = uint16_t(side.stats.rankLevel);
        report.sideStep[i] = uint16_t(side.stats.rankStep);
        report.sideAccount[i] = side.profile.accountId;
        report.sideFrequentDisconnector[i] = NetRecord_IsPoor(side.disconnects, side.matches);
    }
    report.winner = winner;
    CRtcTick now;
    now.SetServerTimeUtc();
    // A negative clock value becomes 0; converted directly it would turn into a huge unsigned
    // time.
    report.matchTime = uint64_t(std::max<int64_t>(now.utcTick, 0));
    report.ready = true;
}

// Both sides' ranks move by the levels they had before the match.
void ApplyRanks(const Sides& sides, int32_t winner) {
    // Copied by value, since the first call changes side 0's record and side 1 must still be
    // measured against the level side 0 had before the match.
    const int32_t level0 = g_NetOnlineSide[0].stats.rankLevel, level1 = g_NetOnlineSide[1].stats.rankLevel;
    ApplyToSide(sides, 0, [&](NetOnlineData& r) { NetRank_Apply(r, 0, level0, level1, winner == 0); });
    ApplyToSide(sides, 1, [&](NetOnlineData& r) { NetRank_Apply(r, 1, level1, level0, winner == 1); });
}

void ApplyRank(const Sides& sides, std::array<int32_t, 2>& sessionWins, int32_t winner) {
    // Without a winner the ranks stay, but the loop below still counts the match, as not won for
    // both sides.
    if (winner >= 0) ApplyRanks(sides, winner);
    for (int32_t s = 0; s < 2; ++s) {
        const size_t own = size_t(s), other = 1 - own;
        const bool won = winner == s;
        const int32_t character = sides.character[own], opponent = sides.character[other];
        const bool random = sides.random[own], opponentRandom = sides.random[other];
        ApplyToSide(sides, s, [&](NetOnlineData& r) {
            NetOnlineData_CountMatch(r, character, random, opponent, opponentRandom, won);
            NetOnlineData_CountStreak(r, character, random, opponent, opponentRandom, won);
            NetOnlineData_CountMonth(r, character, random, opponent, opponentRandom, won);
            // The character is a usable index here because ApplyToSide skips a side whose
            // character is not valid.
            r.histories[character].Push(won ? 1 : 0);
            r.histories[kNetSlotAll].Push(won ? 1 : 0);
        });
    }
    // One invalid character cancels the exchange for both sides, though the other side's match was
    // counted above.
    if (winner >= 0 && sides.valid[0] && sides.valid[1]) ExchangePoints(sides, winner);
    for (int32_t s = 0; s < 2; ++s) ApplyToSide(sides, s, NetOnlineData_StampMonth);
    NetSessionWins_Add(sessionWins, winner);
    if (sides.local >= 0 && sides.valid[size_t(sides.local)]) FillReport(sides, winner);
}

void ApplyRoom(const NetResultContext& context, const Sides& sides, int32_t winner) {
    if (winner >= 0 && context.roomRule == kNetRoomRankRules) ApplyRanks(sides, winner);
    // In a watched room that plays by rank rules the two sides' ranks have moved by now, but no
    // room match or streak is counted.
    if (sides.local < 0) return;
    for (int32_t s = 0; s < 2; ++s) {
        const int32_t character = sides.character[size_t(s)];
        ApplyToSide(sides, s, [&](NetOnlineData& r) {
            NetOnlineData_CountRoom(r, character, winner == s);
            NetOnlineData_CountRoomStreak(r, character, winner == s);
        });
    }
}

}  // namespace

void NetResult_SetServices(const NetResultServices& services) { g_resultServices = services; }

void NetResult_SidesReady() { Hook_Call(g_resultServices.sidesReady); }

void NetOnlineData_SnapshotPoints(const NetOnlineData& local) {
    for (int32_t slot = 0; slot < kNetSlots; ++slot) g_NetReferencePoints[size_t(slot)] = local.stats.chara[slot].points;
}

void NetReferencePoints_Set(int32_t slot, int32_t points) {
    if (slot >= 0 && slot < kNetSlots) g_NetReferencePoints[size_t(slot)] = points;
}

void NetReferencePoints_Reset() { g_NetReferencePoints.fill(-1); }

namespace {
// The change against the slot's reference, or false without one.
bool ChangeOf(int32_t slot, int32_t points, int64_t* diff) {
    // -1 marks a missing reference, so diff is left untouched and both callers answer false.
    if (slot < 0 || slot >= kNetSlots || g_NetReferencePoints[size_t(slot)] == -1) return false;
    *diff = int64_t(points) - int64_t(g_NetReferencePoints[size_t(slot)]);
    return true;
}
}  // namespace

bool NetPoints_IsSuspicious(int32_t slot, int32_t points) {
    int64_t diff = 0;
    return ChangeOf(slot, points, &diff) && (diff <= kSuspiciousLoss || diff >= kSuspiciousGain);
}

bool NetPoints_HasChanged(int32_t slot, int32_t points) {
    int64_t diff = 0;
    return ChangeOf(slot, points, &diff) && diff != 0;
}

bool NetResult_ValidCharacter(int32_t character) {
    return (character >= 0 && character < kNetPlayableSlots) || character == kNetSlotRandom;
}

void NetBattleResult_ApplyTo(const NetResultContext& context, std::array<int32_t, 2>& sessionWins, int32_t winner,
                             int32_t character0, int32_t character1) {
    const Sides sides = SidesOf(context, character0, character1);
    if (!sides.valid[0] || !sides.valid[1])
        Log_Line("online: the result names character %d against %d; a side without a character counts nothing",
                 character0, character1);
    // Any other value means no winner. This keeps the later uses of winner as an index into the
    // side records within 0 and 1.
    if (winner != 0 && winner != 1) winner = -1;
    const bool lobby = context.matchKind == kNetLobbyMatch, room = context.matchKind == kNetRoomMatch;
    const bool casual = lobby && context.lobbyKind == kNetLobbyCasual, rank = lobby && context.lobbyKind == kNetLobbyRank;
    if (casual) ApplyCasual(sides, winner);
    else if (rank) ApplyRank(sides, sessionWins, winner);
    else if (room) ApplyRoom(context, sides, winner);
    // Other kinds of match reach neither a record path nor this hook, only the grading below. The
    // hook gets the characters as they were passed in, including one that was refused as invalid.
    if ((casual || rank || room) && sides.local >= 0) {
        const size_t local = size_t(sides.local);
        Hook_Call(g_resultServices.localMatchPlayed, sides.character[local], sides.character[1 - local],
                  winner == sides.local);
    }
    NetQuality_GradeFromSamples();
}

void NetBattleResult_Apply(NetManager& manager, int32_t winner, int32_t character0, int32_t character1) {
    // Held through the whole result, hooks included, because session_wins is handed on by
    // reference and raised during a rank match.
    std::lock_guard lock(manager.SessionMutex());
    NetResultContext context;
    context.matchKind = manager.match_kind;
    context.lobbyKind = manager.lobby_mode;
    context.localSide = manager.Relay().local_side;
    NetBattleResult_ApplyTo(context, manager.session_wins, winner, character0, character1);
}

// The minimum matters only from an average of 58 up: 61 with a minimum of 59 gives 4, 61 with 57
// gives 3, and 57 gives 2 whatever the minimum.
int32_t NetQuality_Grade(int32_t average, int32_t minimum) {
    if (average == 0) return -1;
    if (average < 0) return 0;
    if (average >= 60) return minimum >= 60 ? 5 : minimum >= 58 ? 4 : 3;
    if (average >= 58) return minimum < 58 ? 3 : 4;
    if (average >= 55) return 2;
    return 1;
}

int32_t NetQuality_GradeFromAverage(int32_t average) {
    g_NetQualitySamples.average = average;
    // A reference into the local record, so when the grade is -1 the function returns the one
    // already stored.
    int32_t& stored = g_NetOnlineLocal.stats.grade;
    const int32_t grade = NetQuality_Grade(average, g_NetQualitySamples.minimum);
    if (grade >= 0) stored = grade;
    return stored;
}

int32_t NetQuality_GradeFromSamples() {
    const FrameRateStats stats = FramePacer_HistoryStats();
    // An empty history keeps the previous minimum, which a later NetQuality_GradeFromAverage may
    // still use; the average is overwritten with 0 all the same.
    if (stats.average != 0) g_NetQualitySamples.minimum = stats.minimum;
    return NetQuality_GradeFromAverage(stats.average);
}
