// An online match whose other player vanishes in the fight, as its survivor
// meets it: the battle waits, leaves the session once it has waited past
// its limit or the other player is dropped, keeps the session's first
// problem (the peer lost), shows the online dialog that says the connection
// was lost, reports the match as played and goes back through the title to
// the main menu; the run then ends cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netplay_processes.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

// Two clocks may notice the silence first: the battle's wait limit, counted
// in frames, and the rollback session's drop, counted in milliseconds. At
// full speed without drawing the frames usually win; a survivor slowed (as
// a loaded machine is) sees the drop first. Either way the match ends alike.
struct Survivor {
    const char* name;
    const char* settings;  // of the survivor's process
    bool dropComesFirst;   // else either may
};

const Survivor kSurvivors[] = {
    {"FullSpeed", "", false},
    // 25 ms a frame: 8 s are fewer frames than the battle's wait limit.
    {"Slowed", "talvorin.test.stall.every=1 talvorin.test.stall.ms=25", true},
};

class NetplayPeerLost : public testing::TestWithParam<Survivor> {};

TEST_P(NetplayPeerLost, TheSurvivorSeesTheNoticeReportsTheMatchAndGoesBackToTheMenus) {
    const Survivor& survivor = GetParam();
    TempFolder folder("talvorin-netplay-lost");
    const int ports[2] = {FreePort(), FreePort()};
    GameProcess machines[2];
    for (int side = 0; side < 2; ++side) {
        machines[side].Start(folder.Path() / ("side" + std::to_string(side)), side == 0 ? survivor.settings : "",
                             "--no-draw --online-side " + std::to_string(side) + " --local-port " + std::to_string(ports[side]) +
                                 " --peer " + std::to_string(2 - side) + "@127.0.0.1:" +
                                 std::to_string(ports[1 - side]) + " --match " + kMatch);
    }
    ASSERT_TRUE(machines[1].WaitForLog("online: the fight begins", std::chrono::seconds(120)))
        << LogExcerpt(machines[1].Log());
    machines[1].Kill();
    machines[1].Wait();

    ASSERT_TRUE(machines[0].WaitForLog("online: back at the main menu", std::chrono::seconds(60)))
        << LogExcerpt(machines[0].Log());
    EXPECT_EQ(machines[0].Wait(), 0);
    const std::string log = machines[0].Log();
    auto once = [&](const std::string& step) {
        const size_t found = log.find(step);
        if (found != std::string::npos) {
            EXPECT_EQ(log.find(step, found + step.size()), std::string::npos) << "twice: " << step;
        }
        return found;
    };
    // In this order, each once, whichever clock came first.
    const std::vector<std::string> steps = {
        "online: the running match's first problem: 18",
        "online: the other player was lost (1); the battle stops",
        "online: the session's first problem is 18",
        "online: the match was reported",
        "online: left the battle",
        "online: back at the main menu",
    };
    size_t at = 0;
    for (const std::string& step : steps) {
        const size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << LogExcerpt(log);
        EXPECT_EQ(once(step), found) << step;
        at = found + step.size();
    }
    // The session is left once, before the first problem is told: at the
    // wait limit, or when the player is lost.
    const size_t lost = log.find(steps[1]);
    const size_t left = once("online: left the session; the match is reported without finish notices");
    ASSERT_NE(left, std::string::npos) << LogExcerpt(log);
    EXPECT_LT(left, log.find(steps[2]));
    const size_t waited = once("online: the battle waited too long for the other side (end code 11); leaving the session");
    if (waited != std::string::npos) {
        EXPECT_FALSE(survivor.dropComesFirst) << "the wait limit came before the drop";
        EXPECT_LT(waited, left);
        EXPECT_LT(left, lost);
    } else {
        EXPECT_GT(left, lost) << "left when the player was lost";
    }
    EXPECT_EQ(log.find("online: the match is over"), std::string::npos) << "a lost match does not end as played out";
}

INSTANTIATE_TEST_SUITE_P(Survivors, NetplayPeerLost, testing::ValuesIn(kSurvivors),
                         [](const testing::TestParamInfo<Survivor>& info) { return std::string(info.param.name); });

}  // namespace
