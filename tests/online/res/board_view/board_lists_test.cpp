// The board view's lists over a small character table: which characters a
// list takes, how each sort orders them, the limits every record read gets,
// the ids the record has no entry for, and the record made from a looked-up
// player's data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "board_view_fixture.h"
#include "net/net_online_data.h"
#include "online/dialogs/player_lookup.h"
#include "online/res/board_view/board_lists.h"
#include "online/res/board_view/board_view.h"

namespace {

// The ids of a list's entries in order.
template <class List>
std::vector<int32_t> Ids(const List& list) {
    // Gathers index1 from the first count entries and reads nothing past count. It is a template
    // because the list types differ, but each one used here has count and entries with index1.
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < list.count; ++i) ids.push_back(list.entries[size_t(i)].index1);
    return ids;
}

TEST(BoardLists, CharactersPlayedTakeListedIdsWithATotalAndTheTotalsRowLast) {
    // The table is not passed to the list builders, yet its ids and their order decide the rows.
    // Here 0 and 1 stay, 2 drops out because its total is 0, 40 lies past the record's entries,
    // and 5 has a total but is unlisted on the next line.
    BoardCharaTable table({0, 1, 2, 40, 5});
    BoardCharaTable::Unlist(5);
    BoardRecord record;
    for (int32_t chara : {0, 1, 5}) record.entries[chara].countA[kBoardTotalsId] = 3;
    record.counters[0] = 77;
    record.counters[2] = 12;
    NetStatListEx list;
    BoardLists_BuildCharas(list, record, 0);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(list.own.valid, 1);
    EXPECT_EQ(list.own.index1, kBoardTotalsId);
    // The two header words come from counters 0 and 2, not from neighbouring counters: 77 and 12.
    EXPECT_EQ(list.words[0], 77);
    EXPECT_EQ(list.words[1], 12);
    EXPECT_EQ(list.sorted, 1);
}

TEST(BoardLists, IdsPastTheRecordsEntriesAreSkippedInEveryList) {
    BoardCharaTable table({40, 3, 63});
    BoardRecord record;
    record.entries[3].countA[kBoardTotalsId] = 1;
    // Character 3 is counted against itself, so the opponents list built below from selector row 0
    // has a row to show. With only the totals entry set it would have none.
    record.entries[3].countA[3] = 1;
    record.entries[3].countD = 4;
    record.entries[3].countE = 4;
    NetStatListEx charas;
    BoardLists_BuildCharas(charas, record, 0);
    EXPECT_EQ(Ids(charas), (std::vector<int32_t>{3}));
    NetParamList selector;
    BoardLists_BuildSelector(selector, record);
    EXPECT_EQ(Ids(selector), (std::vector<int32_t>{3}));
    EXPECT_EQ(selector.entries[0].index2, 1);
    NetRatioList opponents;
    BoardLists_BuildOpponents(opponents, record, selector, 0, 0);
    EXPECT_EQ(Ids(opponents), (std::vector<int32_t>{3}));
    NetStatList counters;
    BoardLists_BuildCounters(counters, record, kBoardCounterD);
    EXPECT_EQ(Ids(counters), (std::vector<int32_t>{3}));
}

// Rows 0-3 in display order 0-3 with keys chosen per sort; ties keep the
// display order.
TEST(BoardLists, EachCharacterSortPutsTheLargerKeyFirstAndTiesInDisplayOrder) {
    BoardCharaTable table({0, 1, 2, 3});
    BoardRecord record;
    // Sort 0 orders by these values: 9 first, then the two 5s as 0 before 2, then 1. Sort 1 does
    // the same with the countA totals, where 8 leads and the tied 2s stay as 0 before 1.
    const int32_t values[4] = {5, 9, 5, 1};
    const int32_t countA[4] = {2, 2, 8, 1};
    const int32_t countC[4] = {1, 3, 2, 3};
    // Sort 2 rates the second number against the first, scaled by 10000: character 1 gives 300000
    // * 10000 / 1 = 3,000,000,000 and character 2 gives 5 * 10000 / 10 = 5,000. The largest key is
    // above what a signed 32-bit integer holds, so a narrower key would put character 1 in the
    // wrong place. Character 0 has a first number of 0 and covers the division by zero.
    const int32_t nameFirst[4] = {0, 1, 10, 1};
    const int32_t nameSecond[4] = {50, 300000, 5, 200000};
    for (int32_t c = 0; c < 4; ++c) {
        BoardCharaEntry& entry = record.entries[c];
        entry.value = values[c];
        entry.countA[kBoardTotalsId] = countA[c];
        // Sort 3 reads these totals: characters 1 and 3 tie at 3 and keep display order, followed
        // by 2 and then 0.
        entry.countC[kBoardTotalsId] = countC[c];
        entry.nameEntry.word1 = nameFirst[c];
        entry.nameEntry.word2 = nameSecond[c];
    }
    const struct {
        int32_t sort;
        std::vector<int32_t> ids;
    } cases[] = {
        {0, {1, 0, 2, 3}},
        {1, {2, 0, 1, 3}},
        // 3,000,000,000 above 2,000,000,000 above 5,000; a first count of 0 rates 0.
        {2, {1, 3, 2, 0}},
        {3, {1, 3, 2, 0}},
    };
    for (const auto& c : cases) {
        NetStatListEx list;
        BoardLists_BuildCharas(list, record, c.sort);
        EXPECT_EQ(Ids(list), c.ids) << "sort " << c.sort;
    }
}

TEST(BoardLists, SortCyclesWrapAround) {
    // Indexed by the current sort, the value is the one that follows it. The last sort leads back
    // to 0, so repeated calls stay inside the range the builders are given here.
    const int32_t charaCycle[] = {1, 2, 3, 0};
    for (int32_t sort = 0; sort < kBoardCharaSorts; ++sort) EXPECT_EQ(BoardLists_NextCharaSort(sort), charaCycle[sort]);
    const int32_t opponentCycle[] = {1, 2, 0};
    for (int32_t sort = 0; sort < kBoardOpponentSorts; ++sort)
        EXPECT_EQ(BoardLists_NextOpponentSort(sort), opponentCycle[sort]);
}

TEST(BoardLists, OneCharacterIsNotSorted) {
    BoardCharaTable one({4});
    BoardRecord record;
    // A character without a total is left out of the list, so this one needs a count to appear at
    // all. The totals row has to be filled in for a single row as well.
    record.entries[4].countA[kBoardTotalsId] = 1;
    NetStatListEx list;
    BoardLists_BuildCharas(list, record, 1);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{4}));
    EXPECT_EQ(list.own.index1, kBoardTotalsId);
}

TEST(BoardLists, OpponentsOfTheSelectedCharacterSortedByEachKey) {
    // The display order differs from the id order on purpose: selector row 1 is character 0, so
    // mixing up a row with a character id changes the results below.
    BoardCharaTable table({2, 0, 1});
    BoardRecord record;
    BoardCharaEntry& chosen = record.entries[0];
    // Sort 0 orders by countA, where 2 and 1 tie at 4 and keep display order ahead of 0. Sort 1
    // orders by countB: 3, 2, 1. Sort 2 orders by the rate, countB * 10000 / countA, so character
    // 0 leads with 2 of 2 although it has the fewest matches.
    chosen.countA[2] = 4;  chosen.countB[2] = 1;   // rate 2500
    chosen.countA[0] = 2;  chosen.countB[0] = 2;   // rate 10000
    chosen.countA[1] = 4;  chosen.countB[1] = 3;   // rate 7500
    NetParamList selector;
    BoardLists_BuildSelector(selector, record);
    // Characters 1 and 2 have no counts of their own and are still listed: unlike the characters
    // list, the selector does not ask for a total.
    ASSERT_EQ(Ids(selector), (std::vector<int32_t>{2, 0, 1}));
    const struct {
        // A row of the selector, not a character id.
        int32_t selected;
        int32_t sort;
        std::vector<int32_t> ids;
    } cases[] = {
        {1, 0, {2, 1, 0}},
        {1, 1, {1, 0, 2}},
        {1, 2, {0, 1, 2}},
        // A row outside the selector reads character 0, which is row 1 here.
        {7, 0, {2, 1, 0}},
        {-1, 0, {2, 1, 0}},
        // Character 2 played nobody.
        {0, 0, {}},
    };
    for (const auto& c : cases) {
        NetRatioList list;
        BoardLists_BuildOpponents(list, record, selector, c.selected, c.sort);
        EXPECT_EQ(Ids(list), c.ids) << "row " << c.selected << " sort " << c.sort;
    }
}

TEST(BoardLists, AnEmptySelectorGivesNoOpponents) {
    BoardCharaTable table({0});
    BoardRecord record;
    // Character 0 has an opponent count, so falling back to character 0, as happens for a row
    // outside a filled selector, would give one row here. An empty selector must stop before that.
    record.entries[0].countA[0] = 5;
    NetRatioList list;
    BoardLists_BuildOpponents(list, record, NetParamList(), 0, 0);
    EXPECT_EQ(list.count, 0);
}

TEST(BoardLists, CounterListsTakeTheirCountAndHeaderCounter) {
    BoardCharaTable table({0, 1, 2});
    BoardRecord record;
    // Characters 0 and 2 tie at 1 and keep display order behind character 1 with 6. Character 2
    // alone has a countE, so the second list cannot be mistaken for the first.
    record.entries[0].countD = 1;
    record.entries[1].countD = 6;
    record.entries[2].countD = 1;
    record.entries[2].countE = 9;
    record.counters[5] = 66;
    record.counters[6] = 77;
    NetStatList list;
    BoardLists_BuildCounters(list, record, kBoardCounterD);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(list.word, 66);
    // The same list object is filled again: rows from the first build must not remain, and the
    // header word changes from counter 5 to counter 6.
    BoardLists_BuildCounters(list, record, kBoardCounterE);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{2}));
    EXPECT_EQ(list.word, 77);
}

TEST(BoardRecordLimits, ValuesCountsAndLevelsAreHeldToTheirLimits) {
    BoardRecord record;
    record.favouriteValue = 123456789;
    record.counters[0] = 1234567;
    // A negative count becomes the upper limit, not 0. The same holds for countA, countC and
    // countD below, with 999 as the limit for countC.
    record.counters[1] = -1;
    record.counters[2] = 1000;
    record.counters[3] = -7;  // counters 4 and 5 have no limit
    record.counters[5] = 999999;
    BoardCharaEntry& entry = record.entries[3];
    // The value is the exception among the negatives: it is raised to 0, while a count of -1 ends
    // at 999999.
    entry.value = -5;
    entry.countA[0] = -1;
    entry.countB[1] = 1000000;
    entry.countC[2] = 1000;
    entry.countC[3] = -2;
    entry.countD = -1;
    entry.countE = 12;
    BoardRecord_ApplyLimits(record);
    EXPECT_EQ(record.favouriteValue, 99999999);
    EXPECT_EQ(record.counters[0], 999999);
    EXPECT_EQ(record.counters[1], 999999);
    EXPECT_EQ(record.counters[2], 999);
    EXPECT_EQ(record.counters[3], -7);
    EXPECT_EQ(record.counters[5], 999999);
    EXPECT_EQ(entry.value, 0);
    EXPECT_EQ(entry.countA[0], 999999);
    EXPECT_EQ(entry.countB[1], 999999);
    EXPECT_EQ(entry.countC[2], 999);
    EXPECT_EQ(entry.countC[3], 999);
    EXPECT_EQ(entry.countD, 999999);
    EXPECT_EQ(entry.countE, 12);
}

TEST(BoardRecordLimits, TextsEndWithinTheirFields) {
    BoardRecord record;
    // The fields are filled to their last byte, leaving no terminating zero.
    std::memset(record.name, 'N', sizeof record.name);
    std::memset(record.comment, '%', sizeof record.comment);
    std::memset(record.entries[0].nameEntry.text, 'x', sizeof record.entries[0].nameEntry.text);
    // This runs before the limits are applied, while the name is still unterminated, so the read
    // has to stop at the size passed in. The strlen calls are valid only after
    // BoardRecord_ApplyLimits has ended each text inside its field, which costs the last
    // character.
    EXPECT_EQ(BoardRecord_FieldText(record.name, sizeof record.name), std::string(kBoardTextBytes, 'N'));
    BoardRecord_ApplyLimits(record);
    EXPECT_EQ(std::strlen(record.name), size_t(kBoardTextBytes - 1));
    EXPECT_EQ(std::strlen(record.comment), size_t(kBoardTextBytes - 1));
    EXPECT_EQ(std::strlen(record.entries[0].nameEntry.text), size_t(13 - 1));
    // A zero inside the field ends the text early, and the bytes after it are ignored.
    const char shortField[4] = {'a', 0, 'b', 'c'};
    EXPECT_EQ(BoardRecord_FieldText(shortField, sizeof shortField), "a");
}

// Pictures 0-31 are drawn as chosen; none chosen, or one outside them,
// shows the default picture 0 in the profile picture's place.
TEST(BoardRecordLimits, AProfilePictureOutsideZeroToThirtyOneShowsTheDefaultOne) {
    // 31 and 32 sit on either side of the upper edge, and the negative indexes must not be used as
    // picture numbers.
    const struct {
        int32_t index;
        int32_t picture;
    } cases[] = {{0, 0}, {31, 31}, {32, 0}, {40, 0}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases) {
        BoardRecord record;
        record.profileChara = c.index;
        EXPECT_EQ(BoardRecord_ProfilePicture(record), c.picture) << c.index;
    }
}

}  // namespace

// The view's record of a looked-up player: the look-up's kind is the status
// (a kind the view does not know keeps it waiting), and a ready record
// carries the fetched data's card with its rows, characters and counts.
TEST(BoardRecordFromLookup, TheKindIsTheStatusAndAReadyRecordCarriesTheData) {
    const std::pair<int32_t, int32_t> kinds[] = {{kNetLookupBoardLoading, kBoardRecordNoData},
                                                 {kNetLookupBoardNoData, kBoardRecordFirstPage},
                                                 {kNetLookupBoardError, kBoardRecordSecondPage},
                                                 {0, 0},
                                                 {7, 0}};
    NetOnlineData data;
    for (const auto& [kind, status] : kinds) {
        NetBoardRecord shown;
        shown.kind = kind;
        EXPECT_EQ(BoardRecord_FromLookup(shown, data, 77).status, status) << kind;
    }
    std::snprintf(data.stats.header.name, sizeof data.stats.header.name, "%s", "Sable");
    // The words run 3, 4, 5, 6 and so on, so a shifted copy shows up in cardParts[0] and
    // cardParts[3].
    for (int32_t i = 0; i < kNetCardWords; ++i) data.stats.header.cardWords[i] = 3 + i;
    // The card's rows: the points, the title, the last results.
    const uint8_t rows[3] = {1, 10, 6};
    for (int32_t row = 0; row < 3; ++row) {
        data.stats.header.slotKinds[row] = rows[row];
        // Each row has three words in the record, so the first value of row 2, which is 300, ends
        // up in groupWords[6].
        data.stats.header.slotValues[row][0] = uint32_t(100 * (row + 1));
    }
    // Character 1: three rank matches against 0 (two won), more points;
    // character 0: one, and a casual match.
    for (int32_t i = 0; i < 3; ++i) NetOnlineData_CountMatch(data, 1, false, 0, false, i < 2);
    NetOnlineData_CountMatch(data, 0, false, 1, false, false);
    NetOnlineData_SetPoints(data, 1, 900);
    NetOnlineData_CountCasual(data, 0);
    NetOnlineData_CountRoom(data, 1, true);
    data.stats.rankLevel = 4;
    // The data goes through two steps: the look-up builds its own record from it, and the view's
    // record is then made from that record together with the data. The account id comes from the
    // last argument alone.
    const BoardRecord record = BoardRecord_FromLookup(NetLookup_BuildRecord(data, 0, false, true), data, 77);
    EXPECT_EQ(record.status, kBoardRecordReady);
    EXPECT_EQ(record.accountId, 77u);
    EXPECT_STREQ(record.name, "Sable");
    EXPECT_EQ(record.cardParts[0], 3);
    EXPECT_EQ(record.cardParts[3], 6);
    for (int32_t row = 0; row < 3; ++row) {
        EXPECT_EQ(record.groupBytes[row], rows[row]) << row;
        EXPECT_EQ(record.groupWords[row * 3], 100 * (row + 1)) << row;
    }
    // The card shows them.
    CPlayerBoard card;
    // Follows row 2 one step further, from groupBytes and groupWords into the card's own row
    // fields.
    NetBoardView_FillCard(card, record);
    EXPECT_EQ(card.rowKind[2], 6);
    EXPECT_EQ(card.rowValues[2].value1, 300);
    EXPECT_EQ(record.profileChara, 1) << "the main character";
    EXPECT_EQ(record.favouriteChara, 1);
    // Three rank matches plus one room match for character 1.
    EXPECT_EQ(record.favouriteValue, 4) << "its rank and room plays";
    // The 6 at index 3 equals the four rank matches, one casual and one room match together. The
    // last two are the casual and room counts, the same counters that head the countD and countE
    // lists.
    const int32_t counters[kBoardCounters] = {1, 1, 4, 6, 4, 1, 1};
    for (int32_t i = 0; i < kBoardCounters; ++i) EXPECT_EQ(record.counters[i], counters[i]) << i;
    const BoardCharaEntry& second = record.entries[1];
    EXPECT_EQ(second.value, 900);
    // Indexed by opponent: three matches against character 0, two of them won. The totals entry is
    // also 3 because character 1 met nobody else.
    EXPECT_EQ(second.countA[0], 3);
    EXPECT_EQ(second.countB[0], 2);
    EXPECT_EQ(second.countA[kBoardTotalsId], 3);
    EXPECT_EQ(second.countE, 1) << "its room match";
    // The pair that sort 2 rates, here 3 played and 2 won.
    EXPECT_EQ(second.nameEntry.word1, 3);
    EXPECT_EQ(second.nameEntry.word2, 2);
    EXPECT_EQ(record.entries[0].countD, 1) << "the casual match";
}
