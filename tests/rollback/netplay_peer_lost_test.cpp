// An online match whose other player vanishes in the fight, as its survivor
// meets it: the battle waits, leaves the session once it has waited past
// its limit, keeps the session's first problem (the peer lost), shows the
// online dialog that says the connection was lost, reports the match as
// played and goes back through the title to the main menu; the run then
// ends cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netplay_processes.h"
#include "support/temp_folder.h"

namespace {

using namespace netplay;

TEST(NetplayPeerLost, TheSurvivorSeesTheNoticeReportsTheMatchAndGoesBackToTheMenus) {
    TempFolder folder("talvorin-netplay-lost");
    const int ports[2] = {FreePort(), FreePort()};
    GameProcess machines[2];
    for (int side = 0; side < 2; ++side) {
        // Without drawing, the survivor's waiting frames run well past the
        // battle's wait limit before the rollback session's own timeout (in
        // milliseconds) would drop the peer, also on a loaded machine.
        machines[side].Start(folder.Path() / ("side" + std::to_string(side)), "",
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
    // In this order, each once.
    const std::vector<std::string> steps = {
        "online: the battle waited too long for the other side (end code 11); leaving the session",
        "online: left the session; the match is reported without finish notices",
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
        EXPECT_EQ(log.find(step, found + step.size()), std::string::npos) << "twice: " << step;
        at = found + step.size();
    }
    EXPECT_EQ(log.find("online: the match is over"), std::string::npos) << "a lost match does not end as played out";
}

}  // namespace
