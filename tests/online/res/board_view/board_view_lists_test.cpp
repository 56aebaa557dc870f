// The view's five lists together: built from a record with the limits
// applied, the sort key's cycles with their cue, and a new selector row.
#include <gtest/gtest.h>

#include <vector>

#include "board_view_fixture.h"
#include "online/res/board_view/board_lists.h"
#include "support/menu_cues.h"

namespace {

// Each test puts a small character table in place, fills a record by hand and calls Build once,
// which makes all the lists at the same time. Select then remakes the opponents for another
// selector row, and NextSort re-sorts one tab's list and reports whether it did. Both take the
// record again. The recorder's Take hands over the cues heard since the last call and empties
// itself, so each check sees only its own presses.
constexpr int32_t kSortCue = 156;

// Characters 0-2 in order; 0 and 1 played (0 against 1 and 2), 2 only
// counted on tab 3.
BoardRecord PlayedRecord() {
    BoardRecord record;
    // Values outside the limits on purpose: the -5 is listed as 0, the total of -1 as 999999, and
    // the 1000 in countC below as 999.
    record.entries[0].value = -5;
    record.entries[0].countA[kBoardTotalsId] = -1;
    record.entries[0].countA[1] = 3;
    record.entries[0].countA[2] = 9;
    record.entries[0].countB[2] = 1;
    record.entries[1].value = 40;
    record.entries[1].countA[kBoardTotalsId] = 2;
    record.entries[1].countC[kBoardTotalsId] = 1000;
    record.entries[1].countA[0] = 4;
    // Without a countA total this character stays out of the fighters' list, yet its countD alone
    // gives it the one row of countersD.
    record.entries[2].countD = 6;
    record.counters[2] = 1000;
    return record;
}

TEST(BoardViewLists, EveryListIsBuiltFromTheLimitedRecord) {
    BoardCharaTable table({0, 1, 2});
    const BoardRecord record = PlayedRecord();
    BoardViewLists lists;
    lists.Build(record, 0);
    ASSERT_EQ(lists.charas.count, 2);
    EXPECT_EQ(lists.charas.entries[0].index1, 1);  // value 40 above the -5 read as 0
    EXPECT_EQ(lists.charas.entries[1].value1, 0);
    EXPECT_EQ(lists.charas.entries[1].value2, 999999u);
    EXPECT_EQ(lists.charas.entries[0].value4, 999u);
    EXPECT_EQ(lists.charas.words[1], 999);
    EXPECT_EQ(lists.selector.count, 3);
    ASSERT_EQ(lists.opponents.count, 2);
    // Character 2 was met 9 times and character 1 only 3 times, so 2 comes first.
    EXPECT_EQ(lists.opponents.entries[0].index1, 2);
    EXPECT_EQ(lists.countersD.count, 1);
    EXPECT_EQ(lists.countersE.count, 0);
    lists.Select(record, 1);
    ASSERT_EQ(lists.opponents.count, 1);
    EXPECT_EQ(lists.opponents.entries[0].index1, 0);
}

TEST(BoardViewLists, TheSortKeyCyclesEachTabWithItsCueOnlyWhenThereIsSomethingToSort) {
    BoardCharaTable table({0, 1, 2});
    MenuCueRecorder cues;
    const BoardRecord record = PlayedRecord();
    BoardViewLists lists;
    lists.Build(record, 0);
    std::vector<int32_t> charaSorts;
    // Four presses pass through every sort and end on 0 again, which shows the cycle closes.
    for (int32_t press = 0; press < 4; ++press) {
        EXPECT_TRUE(lists.NextSort(record, 1, 0));
        charaSorts.push_back(lists.charaSort);
        EXPECT_EQ(lists.charas.sortKind, lists.charaSort);
    }
    EXPECT_EQ(charaSorts, (std::vector<int32_t>{1, 2, 3, 0}));
    std::vector<int32_t> opponentSorts;
    for (int32_t press = 0; press < 3; ++press) {
        EXPECT_TRUE(lists.NextSort(record, 2, 0));
        opponentSorts.push_back(lists.opponentSort);
        EXPECT_EQ(lists.opponents.sortKind, lists.opponentSort);
    }
    EXPECT_EQ(opponentSorts, (std::vector<int32_t>{1, 2, 0}));
    // Four presses on tab 1 and three on tab 2 make the seven cues, one for each press.
    EXPECT_EQ(cues.Take(), std::vector<int32_t>(7, kSortCue));
    // Character 1 met one opponent; tabs 0, 3, 4 and 5 have no sort.
    lists.Select(record, 1);
    for (int32_t tab : {2, 0, 3, 4, 5}) EXPECT_FALSE(lists.NextSort(record, tab, 1)) << tab;
    EXPECT_TRUE(cues.Take().empty());
}

TEST(BoardViewLists, OneCharacterPlayedHasNoSort) {
    BoardCharaTable table({0, 1});
    MenuCueRecorder cues;
    BoardRecord record;
    // The character is listed by its total alone, and a single row leaves nothing to reorder.
    record.entries[1].countA[kBoardTotalsId] = 5;
    BoardViewLists lists;
    lists.Build(record, 0);
    EXPECT_FALSE(lists.NextSort(record, 1, 0));
    EXPECT_EQ(lists.charaSort, 0);
    EXPECT_TRUE(cues.Take().empty());
}

}  // namespace
