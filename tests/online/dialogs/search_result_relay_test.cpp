// The relay between the search screen and the room list: what each phase
// lets through, phase changes within one pass, values from the room list
// arriving as 0, and the empty queue.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "online/dialogs/search_result_relay.h"

namespace {

using Messages = std::vector<std::pair<int32_t, int32_t>>;

Messages Drain(NetSwitchQueue& queue) {
    Messages out;
    int32_t kind = 0, value = 0;
    while (queue.Pop(&kind, &value)) out.emplace_back(kind, value);
    return out;
}

TEST(SearchResultRelay, EachPhaseLetsItsKindsThroughAndDropsTheRest) {
    const struct {
        NetSearchRelayPhase phase;
        bool fromMenu;
        Messages sent, arrived;
        NetSearchRelayPhase phaseAfter;
        const char* name;
    } cases[] = {
        // A kind 1 makes the relay busy, so the kind 0 behind it is dropped.
        {kNetRelayOpen, true, {{1, 7}, {0, 5}}, {{1, 7}}, kNetRelayBusy, "search starts"},
        {kNetRelayOpen, true, {{0, 5}, {2, 9}, {3, 9}, {4, 9}, {5, 9}}, {{0, 5}, {3, 0}, {4, 0}}, kNetRelayOpen,
         "open from the menu"},
        {kNetRelayBusy, true, {{0, 1}, {2, 8}, {1, 1}}, {{2, 0}}, kNetRelayBusy, "busy from the menu"},
        // The room list's values never reach the search screen.
        {kNetRelayOpen, false, {{0, 4}, {1, 6}, {2, 1}}, {{0, 0}, {1, 0}}, kNetRelayOpen, "open from the list"},
        // A kind 3 opens the relay again; the kind 2 behind it is dropped.
        {kNetRelayBusy, false, {{2, 3}, {3, 3}, {2, 3}, {0, 3}}, {{2, 0}, {3, 0}, {0, 0}}, kNetRelayOpen,
         "busy from the list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayerMatchSearchResultSwitch relay;
        relay.Open();
        if (c.phase == kNetRelayBusy) relay.SetBusy();
        NetSwitchQueue& out = c.fromMenu ? relay.MenuOut() : relay.ResultOut();
        for (const auto& [kind, value] : c.sent) out.Push(kind, value);
        if (c.fromMenu) {
            relay.RelayMenuToResult();
        } else {
            relay.RelayResultToMenu();
        }
        EXPECT_EQ(Drain(c.fromMenu ? relay.ResultIn() : relay.MenuIn()), c.arrived);
        EXPECT_TRUE(out.Empty());
        EXPECT_EQ(relay.Phase(), c.phaseAfter);
    }
}

TEST(SearchResultRelay, WhileOffNothingMovesAndClosingEmptiesTheQueues) {
    CPlayerMatchSearchResultSwitch relay;
    relay.MenuOut().Push(0, 1);
    relay.ResultOut().Push(1, 1);
    relay.RelayMenuToResult();
    relay.RelayResultToMenu();
    EXPECT_TRUE(relay.ResultIn().Empty());
    EXPECT_TRUE(relay.MenuIn().Empty());
    EXPECT_FALSE(relay.MenuOut().Empty()) << "the outbox keeps its messages while off";
    relay.Open();
    EXPECT_EQ(relay.Phase(), kNetRelayOpen);
    EXPECT_TRUE(relay.MenuOut().Empty());
    relay.ResultIn().Push(1, 1);
    relay.Close();
    EXPECT_EQ(relay.Phase(), kNetRelayOff);
    EXPECT_TRUE(relay.ResultIn().Empty());
}

TEST(SearchResultRelay, PoppingAnEmptyQueueAnswersFalseAndChangesNothing) {
    NetSwitchQueue queue;
    int32_t kind = 11, value = 22;
    EXPECT_FALSE(queue.Pop(&kind, &value));
    EXPECT_EQ(kind, 11);
    EXPECT_EQ(value, 22);
    queue.Push(3, 4);
    EXPECT_TRUE(queue.Pop(nullptr, nullptr));
    EXPECT_TRUE(queue.Empty());
}

}  // namespace
