/*
 * Checks how a comma-separated text of ping estimates becomes a table, how the table answers for a
 * pair of locations, and how the store uses it. PingEstimates_Parse fills a table object of the
 * caller's; StorePing_Configure makes one the table of the whole process, and Store_Init fills
 * that same table from two environment variables. Because it outlasts a test, both tests put in a
 * known table before they ask it for estimates.
 */
#include "platform/store/ping_estimates.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/store/store.h"

namespace {

TEST(PingEstimates, TableTextAndEveryPairPositive) {
    PingEstimates table;
    table.local_location = "here";
    std::string error;
    // The empty entry between the two commas is passed over and does not fail the text.
    ASSERT_TRUE(PingEstimates_Parse("default=45,far/here=120,,near/here=5", &table, &error)) << error;
    EXPECT_EQ(table.local_location, "here") << "the location is not part of the table text";
    EXPECT_EQ(PingEstimates_Between(table, "here", "far"), 120) << "either order";
    EXPECT_EQ(PingEstimates_Between(table, "near", "here"), 5);
    EXPECT_EQ(PingEstimates_Between(table, "here", "elsewhere"), 45);

    for (const char* bad : {"default=0", "a/b=-3", "a/b=60001", "a/b", "a/=3", "/b=3", "ab=3", "a/b=3x"}) {
        PingEstimates kept = table;
        EXPECT_FALSE(PingEstimates_Parse(bad, &kept, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
        EXPECT_EQ(kept.default_ms, 45) << bad << ": a refused table leaves the old one";
    }

    StorePing_Configure(table);
    EXPECT_EQ(StorePing_EstimateFromLocalHost("far"), 120);
    EXPECT_EQ(StorePing_EstimateFromLocalHost(""), -1) << "an empty location cannot be read";
    StorePing_Configure(PingEstimates());
    EXPECT_EQ(StorePing_EstimateFromLocalHost(StorePing_LocalLocation()), 30) << "two processes on one machine";
}

// The store reads the settings when it starts; a malformed table leaves the
// defaults and the store still starts.
TEST(PingEstimates, TheStoreReadsTheEnvironmentWhenItStarts) {
    setenv("TALVORIN_PING_LOCATION", "osaka", 1);
    setenv("TALVORIN_PING_ESTIMATES", "default=40,osaka/tokyo=12", 1);
    ASSERT_TRUE(Store_Init());
    EXPECT_EQ(StorePing_LocalLocation(), "osaka");
    EXPECT_EQ(StorePing_EstimateFromLocalHost("tokyo"), 12);
    Store_Shutdown();
    setenv("TALVORIN_PING_ESTIMATES", "default=0", 1);
    // Takes out the osaka table, which would still answer 12 for tokyo after the refused text.
    StorePing_Configure(PingEstimates());
    EXPECT_TRUE(Store_Init());
    EXPECT_EQ(StorePing_EstimateFromLocalHost("tokyo"), 30);
    Store_Shutdown();
    unsetenv("TALVORIN_PING_LOCATION");
    unsetenv("TALVORIN_PING_ESTIMATES");
}

}  // namespace
