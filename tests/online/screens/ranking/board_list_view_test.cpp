// What the ranking's and the replay board's list says while it loads and
// once it has come in: "No data yet." only for a list that came in empty and
// whose own place is no longer being asked for, and the loading word for
// every row still waiting for its window.
#include <gtest/gtest.h>

#include "online/screens/ranking/board_list_view.h"

namespace {

TEST(BoardListView, TheEmptyMessageWaitsForTheOwnPlaceAndNeverStandsBesideRows) {
    struct Case {
        const char* name;
        int32_t group, rowFill, ownState, rowCount;
        bool empty;
    };
    const Case cases[] = {
        {"an empty ranking with its own place in", kNetBoardRanking, kNetFillEmpty, kNetOwnMissing, 0, true},
        {"an empty ranking whose own place failed", kNetBoardRanking, kNetFillEmpty, kNetOwnFailed, 0, true},
        {"an empty ranking whose own place still loads", kNetBoardRanking, kNetFillEmpty, kNetOwnLoading, 0, false},
        {"an empty replay board (it shows no own place)", kNetBoardReplay, kNetFillEmpty, kNetOwnLoading, 0, true},
        {"the first window loading", kNetBoardRanking, kNetFillFirstLoading, kNetOwnMissing, 0, false},
        {"the list being changed", kNetBoardRanking, kNetFillChanging, kNetOwnMissing, 0, false},
        {"filled rows", kNetBoardRanking, kNetFillReady, kNetOwnReady, 10, false},
        {"rows loading", kNetBoardReplay, kNetFillLoading, kNetOwnLoading, 4, false},
        {"a ready fill without rows", kNetBoardRanking, kNetFillReady, kNetOwnMissing, 0, true},
        {"a ready fill without rows, own place loading", kNetBoardRanking, kNetFillReady, kNetOwnLoading, 0, false},
    };
    for (const Case& c : cases) {
        NetRankingDisplayState shown;
        shown.rowFill = c.rowFill;
        shown.ownState = c.ownState;
        EXPECT_EQ(NetBoardListView::ShowsEmptyMessage(c.group, shown, c.rowCount), c.empty) << c.name;
    }
}

TEST(BoardListView, RowsWaitingForTheirWindowSayTheyLoad) {
    EXPECT_EQ(NetBoardListView::StatusWordOf(kNetRowNotAsked), kNetBoardRowLoading) << "not asked for yet";
    EXPECT_EQ(NetBoardListView::StatusWordOf(kNetRowLoading), kNetBoardRowLoading);
    EXPECT_EQ(NetBoardListView::StatusWordOf(kNetRowUncovered), kNetBoardRowFailed);
    EXPECT_EQ(NetBoardListView::StatusWordOf(kNetRowFilled), kNetBoardRowReady);
}

}  // namespace
