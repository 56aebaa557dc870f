// The statistic lists: the append limit, the sort keys with the display
// order as tie-break, sorting short lists, and the totals row that no sort
// moves and no count includes.
#include <gtest/gtest.h>

#include <vector>

#include "online/dialogs/stat_lists.h"

namespace {

template <class List>
std::vector<int32_t> Characters(const List& list) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < list.count; ++i) out.push_back(list.entries[size_t(i)].index1);
    return out;
}

NetStatName Rate(int32_t battles, int32_t wins) {
    NetStatName name;
    name.word1 = battles;
    name.word2 = wins;
    return name;
}

TEST(StatLists, TheThirtyThirdAppendIsIgnored) {
    NetStatList uses;
    NetRatioList ratios;
    NetParamList params;
    NetStatListEx stats;
    for (int32_t i = 0; i < kNetStatListCapacity + 1; ++i) {
        uses.Append(i, i, 1, {});
        ratios.Append(i, i, 1, 1);
        params.Append(i, i, {});
        stats.Append(i, i, {}, {}, {});
    }
    for (const int32_t count : {uses.count, ratios.count, params.count, stats.count})
        EXPECT_EQ(count, kNetStatListCapacity);
    EXPECT_EQ(uses.entries.back().index1, kNetStatListCapacity - 1);
    EXPECT_EQ(stats.entries.back().valid, 1);
}

TEST(StatLists, SortingNoneOrOneEntrySetsSortedAndChangesNothing) {
    NetRatioList ratios;
    ratios.Sort(2);
    EXPECT_EQ(ratios.sorted, 1);
    EXPECT_EQ(ratios.sortKind, 2);
    NetStatListEx stats;
    stats.Append(7, 3, {5, 0, 0, 0}, {}, {});
    stats.Sort(0);
    EXPECT_EQ(stats.sorted, 1);
    EXPECT_EQ(Characters(stats), std::vector<int32_t>{7});
    stats.Clear();
    EXPECT_EQ(stats.sorted, 0);
    EXPECT_EQ(stats.count, 0);
}

// Characters 10.. appended in display order; each case's values, sorted by
// the kind, give the expected characters.
TEST(StatLists, EachSortKindOrdersByItsKeyAndTiesKeepTheDisplayOrder) {
    const struct {
        const char* name;
        int32_t kind;
        std::vector<std::pair<uint32_t, uint32_t>> values;  // value1, value2
        std::vector<int32_t> expected;
    } ratioCases[] = {
        {"by battles", 0, {{3, 0}, {9, 0}, {3, 0}, {0xFFFFFFFFu, 0}}, {13, 11, 10, 12}},
        {"by wins", 1, {{0, 5}, {0, 8}, {0, 5}}, {11, 10, 12}},
        // (4, 3) is 7500; value1 0 is 0; (2, 1) 5000 ties with (4, 2).
        {"by ratio", 2, {{0, 9}, {4, 3}, {2, 1}, {4, 2}, {1, 1}}, {14, 11, 12, 13, 10}},
    };
    for (const auto& c : ratioCases) {
        SCOPED_TRACE(c.name);
        NetRatioList list;
        for (size_t i = 0; i < c.values.size(); ++i)
            list.Append(10 + int32_t(i), int32_t(i), c.values[i].first, c.values[i].second);
        list.Sort(c.kind);
        EXPECT_EQ(Characters(list), c.expected);
    }
    NetRankRef quarter;
    quarter.Set(0, 0, 4, 3);
    EXPECT_EQ(NetRatioList_Ratio(quarter), 7500u);

    NetStatList uses;
    for (const uint32_t value : {2u, 0x80000000u, 2u, 1u}) uses.Append(10 + uses.count, uses.count, value, {});
    uses.Sort();
    EXPECT_EQ(Characters(uses), (std::vector<int32_t>{11, 10, 12, 13})) << "unsigned, ties in display order";

    NetParamList params;
    for (const int32_t position : {3, 1, 2}) params.Append(10 + position, position, {});
    params.Sort();
    EXPECT_EQ(Characters(params), (std::vector<int32_t>{11, 12, 13}));
}

TEST(StatLists, TheExtendedListSortsByEachKindInSixtyFourBits) {
    const struct {
        int32_t kind;
        std::vector<int32_t> expected;
    } cases[] = {{0, {12, 11, 10}}, {1, {10, 12, 11}}, {2, {11, 10, 12}}, {3, {11, 12, 10}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        NetStatListEx list;
        list.Append(10, 0, {-5, 9, 0, 1}, {}, Rate(4, 3));   // 7500
        list.Append(11, 1, {0, 1, 0, 7}, {}, Rate(2, 2));    // 10000
        list.Append(12, 2, {4, 9, 0, 3}, {}, Rate(0, 9));    // no battles: 0
        list.Sort(c.kind);
        EXPECT_EQ(Characters(list), c.expected);
    }
    // Wins past 214748 overflowed a 32-bit rate; in 64 bits 300000 wins of
    // 400000 rank above 1 win of 2.
    NetStatListEx big;
    big.Append(10, 0, {}, {}, Rate(2, 1));
    big.Append(11, 1, {}, {}, Rate(400000, 300000));
    EXPECT_EQ(NetStatListEx_Rate(big.entries[1]), 7500);
    big.Sort(2);
    EXPECT_EQ(Characters(big), (std::vector<int32_t>{11, 10}));
}

// The totals row is the list's own entry: the sort leaves it, the count
// leaves it out, a clear empties it.
TEST(StatLists, TheTotalsRowStaysOutsideTheSortAndTheCount) {
    NetStatListEx list;
    list.ClearFor(5, 6);
    list.SetOwn({100, 50, 1, 2}, {}, Rate(10, 5));
    list.Append(10, 0, {1, 0, 0, 0}, {}, {});
    list.Append(11, 1, {2, 0, 0, 0}, {}, {});
    list.Sort(0);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(Characters(list), (std::vector<int32_t>{11, 10}));
    EXPECT_EQ(list.own.index1, kNetStatOwnIndex);
    EXPECT_EQ(list.own.index2, kNetStatOwnIndex);
    EXPECT_EQ(list.own.value1, 100);
    EXPECT_EQ(list.words[0], 5);
    list.Clear();
    EXPECT_EQ(list.own.valid, 0);
    EXPECT_EQ(list.own.index1, -1);
    EXPECT_EQ(list.words[1], 0);
}

}  // namespace
