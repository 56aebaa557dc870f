/*
 * Builds the board view's record from a finished player lookup and keeps its numbers and texts
 * within what the view shows. BoardRecord_FromLookup copies the status first and goes on to the
 * names, cards and counts only for a ready lookup. It leaves the numbers as they came;
 * BoardRecord_ApplyLimits caps them later, on the copy the lists are built from. The other helpers
 * read a fixed-size text field and choose the profile picture.
 */
#include "online/res/board_view/board_record.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "net/net_online_data.h"
#include "online/dialogs/board_results.h"

namespace {

// The largest numbers of eight, six and three digits.
constexpr int32_t kValueLimit = 99999999;
constexpr uint32_t kCountLimit = 999999;
constexpr uint32_t kLevelLimit = 999;
constexpr int32_t kProfilePictures = 32;

int32_t ClampValue(int32_t value) { return value < 0 ? 0 : (value > kValueLimit ? kValueLimit : value); }

// Compares as unsigned, so a negative count ends at the limit and not at 0 as in ClampValue: -1
// reads as 4294967295 and becomes 999999.
void LimitUnsigned(int32_t& count, uint32_t limit) {
    if (uint32_t(count) > limit) count = int32_t(limit);
}

template <size_t N>
void EndWithin(char (&text)[N]) {
    // A shorter text keeps its content; one that fills the whole field loses its last character to
    // the terminator.
    text[N - 1] = '\0';
}

}  // namespace

// Works in place, and a second pass changes nothing more, so a record that is already limited may
// be passed again.
void BoardRecord_ApplyLimits(BoardRecord& record) {
    record.favouriteValue = ClampValue(record.favouriteValue);
    for (int32_t counter : {0, 1, 5}) LimitUnsigned(record.counters[counter], kCountLimit);
    LimitUnsigned(record.counters[2], kLevelLimit);
    for (BoardCharaEntry& entry : record.entries) {
        entry.value = ClampValue(entry.value);
        for (int32_t opponent = 0; opponent < kBoardCharaIds; ++opponent) {
            LimitUnsigned(entry.countA[opponent], kCountLimit);
            LimitUnsigned(entry.countB[opponent], kCountLimit);
            LimitUnsigned(entry.countC[opponent], kLevelLimit);
        }
        LimitUnsigned(entry.countD, kCountLimit);
        LimitUnsigned(entry.countE, kCountLimit);
        EndWithin(entry.nameEntry.text);
    }
    EndWithin(record.name);
    EndWithin(record.comment);
}

std::string BoardRecord_FieldText(const char* field, size_t size) {
    // The search stops at the field's size, so a field without a terminator is taken whole: four
    // letters in a four-byte field give four characters.
    const void* end = std::memchr(field, 0, size);
    return std::string(field, end ? size_t(static_cast<const char*>(end) - field) : size);
}

int32_t BoardRecord_ProfilePicture(const BoardRecord& record) {
    // A player who never chose one shows the default picture, as a player
    // card does for a part it has no picture of.
    return record.profileChara >= 0 && record.profileChara < kProfilePictures ? record.profileChara : 0;
}

BoardRecord BoardRecord_FromLookup(const NetBoardRecord& shown, const NetOnlineData& data, uint64_t account) {
    BoardRecord record;
    // A kind outside the known range becomes status 0, which then takes the early return below
    // unless it is the ready value.
    const bool known = shown.kind >= kBoardRecordNoData && shown.kind <= kBoardRecordReady;
    record.status = known ? shown.kind : 0;
    record.side = shown.words[0];
    record.accountId = account;
    if (record.status != kBoardRecordReady) return record;
    // Cuts a name that is too long for the field and still terminates it.
    std::snprintf(record.name, sizeof record.name, "%s", shown.name.c_str());
    for (size_t i = 0; i < std::size(record.cardParts); ++i)
        record.cardParts[i] = int16_t(data.stats.header.cardWords[i]);
    // The card's three rows: what each shows and its value triple.
    for (size_t row = 0; row < std::size(record.groupBytes); ++row) {
        record.groupBytes[row] = data.stats.header.slotKinds[row];
        // The triples lie one after another: row 2, value 1 goes to index 7.
        for (size_t k = 0; k < 3; ++k) record.groupWords[row * 3 + k] = int32_t(data.stats.header.slotValues[row][k]);
    }
    record.profileChara = shown.ids[1];
    const int32_t favourite = shown.ids[3];
    record.favouriteChara = favourite;
    record.favouriteValue = shown.ids[4];
    // The favourite indexes the lookup's rows, so its param is read only for an id within them.
    if (favourite >= 0 && favourite < kNetSlots) record.favouriteParam = shown.charas[size_t(favourite)].param;
    const NetStatsArea& stats = data.stats;
    record.counters[0] = int32_t(stats.room[kNetSlotAll].matches);
    record.counters[1] = int32_t(stats.room[kNetSlotAll].wins);
    record.counters[2] = stats.rankLevel;
    record.counters[3] = int32_t(NetOnlineData_TotalPlays(data, kNetSlotAll));
    record.counters[4] = int32_t(stats.chara[kNetSlotAll].matches[kNetSlotAll]);
    record.counters[5] = int32_t(stats.casual[kNetSlotAll]);
    // Tab 4 takes its header count from here, and it equals the total matches in counter 0.
    record.counters[6] = record.counters[0];
    // Bounded by both sizes, as the record and the lookup are indexed with the same id.
    for (int32_t s = 0; s < kBoardCharaIds && s < kNetSlots; ++s) {
        const NetBoardCharaRow& row = shown.charas[size_t(s)];
        BoardCharaEntry& entry = record.entries[s];
        entry.value = row.values[0];
        for (int32_t o = 0; o < kBoardCharaIds && o < kNetSlots; ++o) {
            entry.countA[o] = int32_t(row.counts[0][o]);
            entry.countB[o] = int32_t(row.counts[1][o]);
            entry.countC[o] = int32_t(row.counts[2][o]);
        }
        entry.countD = row.words[0];
        entry.countE = row.words[1];
        // Set after the inner loop, because both words are copied from the counts it fills.
        entry.nameEntry.word1 = entry.countA[kBoardTotalsId];
        entry.nameEntry.word2 = entry.countB[kBoardTotalsId];
        entry.param = row.param;
    }
    return record;
}
