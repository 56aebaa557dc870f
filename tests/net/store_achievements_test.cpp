// The game's trophies over the local store's achievements.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "net/stats/local_store.h"
#include "net/stats/store_achievements.h"
#include "platform/os/log.h"
#include "platform/store/store.h"
#include "shell/framework_log.h"
#include "support/temp_folder.h"

namespace {

// Runs the achievements on a local store in a temporary folder. Nothing is created in SetUp beyond
// the store, its three names and the log, so each test chooses what happens before
// SteamAchievements_Create and before the first callbacks.
class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Store_Init();
        ASSERT_TRUE(LocalStore_Start(folder_.Path().string(), 1));
        for (const char* name : {"000", "001", "002"}) LocalStore_Current()->DefineAchievement(name);
        ASSERT_TRUE(Log_StartFile((folder_ / "log.txt").string()));
    }
    // Some tests have already destroyed the achievements or stopped the log by now, so both calls
    // must bear being repeated. The achievements go before the store they work on.
    void TearDown() override {
        SteamAchievements_Destroy();
        Log_StopFile();
        LocalStore_Stop();
        Store_RunCallbacks();
        Store_Shutdown();
    }
    // Stopping the log first gets its lines into the file before it is read. Nothing is logged to
    // it afterwards, so call this after the last step of interest.
    std::string LogText() {
        Log_StopFile();
        std::ifstream in(folder_ / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // False for a locked achievement and also for a name the store does not know.
    bool Achieved(const char* name) {
        bool achieved = false;
        return LocalStore_Current()->GetAchievement(name, &achieved) && achieved;
    }
    TempFolder folder_{"talvorin-achievements"};
};

TEST(AchievementNames, TrophyIdsHaveAtLeastThreeDigits) {
    struct Case {
        int32_t trophy;
        // Padding fills up to three digits and longer numbers are not cut. INT32_MIN is the edge
        // case: its magnitude does not fit an int32_t, so simply negating it would overflow.
        const char* name;
    } cases[] = {{7, "007"}, {123, "123"}, {1234, "1234"}, {-1234567, "-1234567"}, {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases) EXPECT_EQ(Trophy_AchievementName(c.trophy), c.name) << c.trophy;
}

TEST_F(AchievementsTest, UnlocksBeforeTheStatisticsAreLoggedAndDropped) {
    UnlockTrophy(7);
    SteamAchievements_Create();
    EXPECT_EQ(SteamAchievements_GetState(), 2);
    // The object exists but its statistics have not arrived (state 2). The unlock is logged and
    // then dropped, not kept for later: 001 is not achieved.
    UnlockTrophy(1);
    EXPECT_FALSE(Achieved("001"));
    Store_RunCallbacks();
    EXPECT_EQ(SteamAchievements_GetState(), 0);
    UnlockTrophy(2);
    EXPECT_TRUE(Achieved("002"));
    const std::string log = LogText();
    EXPECT_NE(log.find("achievements: not started; trophy 7 is not unlocked"), std::string::npos);
    EXPECT_NE(log.find("UnlockTrophy: trophy_id is 1 (001)"), std::string::npos);
    EXPECT_NE(log.find("UnlockTrophy: trophy_id is 2 (002)"), std::string::npos);
}

TEST_F(AchievementsTest, AnUnlockLeavesItsLineInTheFrameworkLog) {
    const std::string path = (folder_ / "framework.log").string();
    ASSERT_TRUE(qox::FrameworkLog_Get().Open(path));
    SteamAchievements_Create();
    Store_RunCallbacks();
    UnlockTrophy(2);
    // Closed before reading, so that the line is in the file. The search below compares the text
    // exactly, including its spelling, the number and the \r\n.
    qox::FrameworkLog_Get().Close();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[qox::SteamAchievements::Unlock:31]UnlockAhievement id:002\r\n"), std::string::npos)
        << text.str();
}

TEST_F(AchievementsTest, StateGoesFromNoneToWaitingToReady) {
    // The numbers do not rise with progress: 1 is none, 2 is waiting for the statistics and 0 is
    // ready, so a test for zero means ready.
    EXPECT_EQ(SteamAchievements_GetState(), 1);
    SteamAchievements_Create();
    EXPECT_EQ(SteamAchievements_GetState(), 2);
    Store_RunCallbacks();
    EXPECT_EQ(SteamAchievements_GetState(), 0);
    SteamAchievements_Destroy();
    EXPECT_EQ(SteamAchievements_GetState(), 1);
}

TEST_F(AchievementsTest, TheFirstAchievementFollowsAllTheOthers) {
    LocalStore_Current()->SetAchievement("001");
    SteamAchievements_Create();
    Store_RunCallbacks();
    EXPECT_FALSE(Achieved("000")) << "002 is still locked";
    UnlockTrophy(2);
    Store_RunCallbacks();  // the stored-achievement notice runs the rule
    Store_RunCallbacks();
    EXPECT_TRUE(Achieved("000"));
}

TEST_F(AchievementsTest, EarlierUnlocksCompleteAtTheNextDelivery) {
    LocalStore_Current()->SetAchievement("001");
    LocalStore_Current()->SetAchievement("002");
    // Callbacks with 002 still locked must not complete 000.
    SteamAchievements_Create();
    EXPECT_FALSE(Achieved("000"));
    // No unlock happens in this session. The arrival of the statistics alone has to run the rule
    // that completes 000.
    Store_RunCallbacks();
    EXPECT_TRUE(Achieved("000"));
}

TEST_F(AchievementsTest, AnAchievementTheStoreCannotReportCountsAsUnlocked) {
    SteamAchievements_Create();
    Store_RunCallbacks();
    CSteamAchievements* achievements = SteamAchievements_Instance();
    // A failed query counts as unlocked, the opposite of the Achieved helper, which gives false
    // for an unknown name.
    EXPECT_TRUE(achievements->IsAchieved("no such achievement"));
    EXPECT_FALSE(achievements->IsAchieved("001"));
    EXPECT_EQ(achievements->GetCount(), 3u);
    EXPECT_EQ(achievements->GetName(2), "002");
    // With three names the last index is 2; one past it gives an empty name.
    EXPECT_EQ(achievements->GetName(3), "");
}

}  // namespace
