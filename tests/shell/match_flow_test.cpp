/*
 * Checks that the match flow record is one shared object reset in place, and that a step pair
 * moves on from its first step and holds still at the other values tried.
 */
#include "shell/match_flow.h"

#include <gtest/gtest.h>

TEST(MatchFlow, TheRecordResetsToOneZeroAndAThousand) {
    MatchFlowRecord& record = MatchFlow_GetRecord();
    record = {7, 8, 9};
    MatchFlow_ResetRecord();
    EXPECT_EQ(&MatchFlow_GetRecord(), &record);
    EXPECT_EQ(record.first, 1);
    EXPECT_EQ(record.second, 0);
    EXPECT_EQ(record.third, 1000);
}

TEST(MatchFlow, AStepPairAdvancesOnlyFromItsFirstStep) {
    struct Case {
        int32_t second;
        int32_t answer;
        int32_t after;
    };
    const Case cases[] = {{0, 0, 0}, {1, 1, 2}, {2, 0, 2}, {-1, 0, -1}};
    for (const Case& c : cases) {
        // Starting from 5, 5 makes the two checks after StepPair_Init prove that it writes both
        // fields.
        StepPair pair{5, 5};
        StepPair_Init(pair);
        EXPECT_EQ(pair.first, 1);
        EXPECT_EQ(pair.second, 0);
        pair.second = c.second;
        EXPECT_EQ(StepPair_Advance(pair), c.answer) << c.second;
        EXPECT_EQ(pair.second, c.after) << c.second;
        EXPECT_EQ(pair.first, 1);
    }
}
