/*
 * Counts match results into a player's record and answers questions about the totals. A rank
 * result goes through ForEachCell, which hands the cells it belongs to, sums included, to a small
 * lambda, so the counting functions differ in what they do with a cell and not in which cells they
 * touch. The sums in slot 27 are stored, not worked out on reading, so a new writer has to update
 * them together with the character's own slot. NetOnlineData_CountMonth relies on the stamp left
 * by NetOnlineData_StampMonth to notice a new month, so counting comes first and stamping after
 * it.
 */
#include "net/net_online_data.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <limits>

#include "services/rtc_tick.h"

NetOnlineData g_NetOnlineLocal;
NetOnlineData g_NetOnlineSide[2];

namespace {

constexpr uint32_t kCounterTop = std::numeric_limits<uint32_t>::max();
// The signed limit, although the fields are unsigned, keeps the counts within the int64_t range
// that the setters take.
constexpr uint64_t kCountTop = uint64_t(std::numeric_limits<int64_t>::max());

void Increment(uint32_t& counter) {
    if (counter != kCounterTop) ++counter;
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kNetSlots; }

// Visits the (own, opponent) cells a match result counts in.
template <typename Visit>
void ForEachCell(int32_t own, bool ownRandom, int32_t opponent, bool opponentRandom, Visit visit) {
    // Both numbers index 29-entry arrays, so one bad slot drops the whole result instead of
    // counting half of it.
    if (!ValidSlot(own) || !ValidSlot(opponent)) return;
    auto row = [&](int32_t slot) {
        // Own 5 picked at random against a plain 7 visits (5,7), (5,27), (27,7), (27,27), (28,7)
        // and (28,27). If 7 was a random pick too, (5,28), (27,28) and (28,28) follow. The
        // comparisons with 27 and 28 keep a cell from being visited twice when the caller passes
        // one of those slots itself.
        visit(slot, opponent);
        if (opponent != kNetSlotAll) visit(slot, kNetSlotAll);
    };
    row(own);
    if (own != kNetSlotAll) row(kNetSlotAll);
    if (ownRandom && own != kNetSlotRandom) row(kNetSlotRandom);
    if (opponentRandom && opponent != kNetSlotRandom) {
        visit(own, kNetSlotRandom);
        if (own != kNetSlotAll) visit(kNetSlotAll, kNetSlotRandom);
    }
    // With either side already at 28, the steps above have reached (28,28), and another visit
    // would count the result twice.
    if (ownRandom && opponentRandom && own != kNetSlotRandom && opponent != kNetSlotRandom)
        visit(kNetSlotRandom, kNetSlotRandom);
}

}  // namespace

void NetNameEntry::Push(int32_t result) {
    // Runs from the last byte down, so bits[k - 1] still holds its old value when its top bit is
    // carried over. With byte 0 at 0x80, byte 1 receives a 1 as its lowest bit.
    for (int32_t k = kNetHistoryBytes - 1; k > 0; --k) bits[k] = uint8_t(bits[k] << 1 | bits[k - 1] >> 7);
    bits[0] = uint8_t(bits[0] << 1 | (result ? 1 : 0));
    if (count < kNetHistoryLength) ++count;
    // Recounted, not incremented: the shift may have pushed a win from bit 99 to bit 100, where it
    // no longer belongs to the newest 100.
    wins = CountWins();
}

// Three counts of whole words, not thirteen of bytes: a snapshot load checks
// every history this way.
uint32_t NetNameEntry::CountWins() const {
    uint64_t first = 0;
    uint32_t second = 0;
    // Bytes 0..7, then 8..11. The machine's byte order is irrelevant, since the set bits are
    // counted and their positions are not used.
    std::memcpy(&first, bits, sizeof first);
    std::memcpy(&second, bits + sizeof first, sizeof second);
    // The array has 104 bits, so the mask drops bits 100..103, which still hold results older than
    // the newest 100.
    const uint8_t last = uint8_t(bits[12] & 0x0F);  // bits 96..99
    return uint32_t(std::popcount(first) + std::popcount(second) + std::popcount(last));
}

void NetOnlineData::Assign(const NetOnlineData& source) {
    const int32_t keptMenuWord = menuWord;
    const NetMatchEntry keptSelection = selection;
    *this = source;
    menuWord = keptMenuWord;
    // The kept selection has to be back before the merge: NetMatchEntry::Assign without the
    // extended part preserves those fields of the entry it is called on, which would otherwise
    // already be the source's.
    selection = keptSelection;
    selection.Assign(source.selection, false);
}

void NetOnlineData_CountMatch(NetOnlineData& record, int32_t own, bool ownRandom, int32_t opponent,
                              bool opponentRandom, bool won) {
    ForEachCell(own, ownRandom, opponent, opponentRandom, [&](int32_t slot, int32_t against) {
        NetCharStats& stats = record.stats.chara[slot];
        Increment(stats.matches[against]);
        if (won) Increment(stats.wins[against]);
    });
}

void NetOnlineData_CountStreak(NetOnlineData& record, int32_t own, bool ownRandom, int32_t opponent,
                               bool opponentRandom, bool won) {
    ForEachCell(own, ownRandom, opponent, opponentRandom, [&](int32_t slot, int32_t against) {
        NetCharStats& stats = record.stats.chara[slot];
        if (!won) {
            // A loss ends the run in the sum cells as well, so the streak of slot 27 runs across
            // characters. The best streak stays as it was.
            stats.streak[against] = 0;
            return;
        }
        Increment(stats.streak[against]);
        stats.bestStreak[against] = std::max(stats.bestStreak[against], stats.streak[against]);
    });
}

void NetOnlineData_CountMonth(NetOnlineData& record, int32_t own, bool ownRandom, int32_t opponent,
                              bool opponentRandom, bool won) {
    NetStatsArea& area = record.stats;
    CRtcTick now;
    now.SetServerTimeUtc();
    now.ToLocal();
    // Comparing the year too makes the same month of a later year count as new. The stamp is not
    // moved here: until NetOnlineData_StampMonth runs, another call in the new month clears again,
    // including what this one counted.
    if (area.stampYear != 0 && (area.stampYear != now.year || area.stampMonth != now.month))
        for (NetCharStats& stats : area.chara) {
            std::fill(std::begin(stats.monthMatches), std::end(stats.monthMatches), 0u);
            std::fill(std::begin(stats.monthWins), std::end(stats.monthWins), 0u);
        }
    ForEachCell(own, ownRandom, opponent, opponentRandom, [&](int32_t slot, int32_t against) {
        NetCharStats& stats = area.chara[slot];
        Increment(stats.monthMatches[against]);
        if (won) Increment(stats.monthWins[against]);
    });
}

void NetOnlineData_StampMonth(NetOnlineData& record) {
    CRtcTick now;
    now.SetServerTimeUtc();
    now.ToLocal();
    record.stats.stampYear = now.year;
    record.stats.stampMonth = now.month;
}

void NetOnlineData_SetPoints(NetOnlineData& record, int32_t slot, int32_t points) {
    if (!ValidSlot(slot)) return;
    NetCharStats* chara = record.stats.chara;
    chara[slot].points = points;
    // Slot 27 is worked out afresh over all the real slots, because the new value may have lowered
    // the former best. A value passed for slot 27 itself is therefore replaced by this maximum.
    int32_t best = chara[kNetSlotRandom].points;
    for (int32_t s = 0; s < kNetPlayableSlots; ++s) best = std::max(best, chara[s].points);
    chara[kNetSlotAll].points = best;
}

void NetOnlineData_CountCasual(NetOnlineData& record, int32_t slot) {
    if (!ValidSlot(slot)) return;
    Increment(record.stats.casual[slot]);
    // A result reported for slot 27 itself has been counted by the line above.
    if (slot != kNetSlotAll) Increment(record.stats.casual[kNetSlotAll]);
}

void NetOnlineData_CountRoom(NetOnlineData& record, int32_t slot, bool won) {
    if (!ValidSlot(slot)) return;
    for (int32_t s : {slot, kNetSlotAll}) {
        Increment(record.stats.room[s].matches);
        if (won) Increment(record.stats.room[s].wins);
        // Both list entries are 27 in this case, so going on would count the match twice.
        if (slot == kNetSlotAll) break;
    }
}

void NetOnlineData_CountRoomStreak(NetOnlineData& record, int32_t slot, bool won) {
    if (!ValidSlot(slot)) return;
    for (int32_t s : {slot, kNetSlotAll}) {
        uint32_t& streak = record.stats.room[s].streak;
        if (won)
            Increment(streak);
        else
            streak = 0;
        if (slot == kNetSlotAll) break;
    }
}

int32_t NetOnlineData_BestCharacter(const NetOnlineData& record) {
    const NetCharStats* chara = record.stats.chara;
    int32_t best = -1;
    // A character without matches is passed over even if it has points. The strict comparison
    // leaves a tie with the lowest slot: 1200 points in slots 3 and 8 give 3.
    for (int32_t s = 0; s < kNetPlayableSlots; ++s)
        if (chara[s].matches[kNetSlotAll] > 0 && (best < 0 || chara[s].points > chara[best].points)) best = s;
    const NetCharStats& random = chara[kNetSlotRandom];
    if (random.matches[kNetSlotAll] > 0 && (best < 0 || random.points > chara[best].points)) best = kNetSlotRandom;
    return best;
}

int32_t NetOnlineData_BestPoints(const NetOnlineData& record) {
    // This can be lower than the points stored in slot 27, which also take in slots without
    // matches.
    const int32_t best = NetOnlineData_BestCharacter(record);
    return best < 0 ? 0 : record.stats.chara[best].points;
}

int32_t NetOnlineData_MostPlayed(const NetOnlineData& record) {
    const NetCharStats* chara = record.stats.chara;
    int32_t most = -1;
    // Starting from 0 with a strict comparison keeps unplayed characters out, and the lowest slot
    // wins a tie.
    uint32_t mostMatches = 0;
    for (int32_t s = 0; s < kNetPlayableSlots; ++s)
        if (chara[s].matches[kNetSlotAll] > mostMatches) {
            most = s;
            mostMatches = chara[s].matches[kNetSlotAll];
        }
    return chara[kNetSlotRandom].matches[kNetSlotAll] > mostMatches ? kNetSlotRandom : most;
}

uint32_t NetOnlineData_TotalPlays(const NetOnlineData& record, int32_t slot) {
    if (!ValidSlot(slot)) return 0;
    const NetStatsArea& area = record.stats;
    return area.chara[slot].matches[kNetSlotAll] + area.casual[slot] + area.room[slot].matches;
}

void NetOnlineData_IncDisconnects(NetOnlineData& record) {
    if (record.disconnects < kCountTop) ++record.disconnects;
}

void NetOnlineData_IncMatches(NetOnlineData& record) {
    if (record.matches < kCountTop) ++record.matches;
}

void NetOnlineData_SetDisconnects(NetOnlineData& record, int64_t value) { record.disconnects = uint64_t(std::max<int64_t>(value, 0)); }

void NetOnlineData_SetMatches(NetOnlineData& record, int64_t value) { record.matches = uint64_t(std::max<int64_t>(value, 0)); }
