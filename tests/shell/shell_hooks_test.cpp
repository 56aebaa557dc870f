// The subsystems' hooks: phases run in the order's turns, services merge into
// the shell's tables, and an order that does not fit the tables is refused.
#include "shell/shell_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The fixture's hooks capture nothing, so their log and the switch that makes low's reset fail are
// globals. SetUp puts both back.
std::vector<std::string> g_hookCalls;
bool g_hookResetWorks = true;

// Gives a hook set with just its name filled in; the name is what refusals and the description
// show.
ShellHooks Named(const char* name) {
    ShellHooks hooks;
    hooks.name = name;
    return hooks;
}

// Provides two subsystems that share the flush and reset phases but fill different service
// entries, since an entry may have one owner: low has frame.present, high has frame.padUpdate and
// display.setVSync.
class ShellHooksTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hookCalls.clear();
        g_hookResetWorks = true;
        low.flushScreen = [] { g_hookCalls.push_back("low flush"); };
        low.resetDevice = [] {
            g_hookCalls.push_back("low reset");
            return g_hookResetWorks;
        };
        low.frame.present = [](const ScreenPresentParams&) {};
        high.flushScreen = [] { g_hookCalls.push_back("high flush"); };
        high.resetDevice = [] {
            g_hookCalls.push_back("high reset");
            return true;
        };
        high.frame.padUpdate = [](bool) {};
        high.display.setVSync = [](bool) {};
    }
    // The order points at members of this fixture, so it has to be taken out before they are
    // destroyed.
    void TearDown() override { Shell_ClearHooks(); }

    // Flush lists high first and reset lists low first. The opposite turns show that each phase
    // follows its own list and not the subsystems list.
    ShellOrder Order() {
        return {.subsystems = {&low, &high}, .flushScreen = {&high, &low}, .resetDevice = {&low, &high}};
    }

    ShellHooks low = Named("low");
    ShellHooks high = Named("high");
};

TEST_F(ShellHooksTest, PhasesRunTheListedSubsystemsInTurn) {
    // An empty string means the order was accepted; otherwise the string says what is wrong.
    ASSERT_EQ(Shell_SetHooks(Order()), "");
    Shell_RunPhase(ShellPhase::FlushScreen);
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"high flush", "low flush"}));

    g_hookCalls.clear();
    EXPECT_TRUE(Shell_RunPhase(ShellPhase::ResetDevice));
    EXPECT_EQ(g_hookCalls, (std::vector<std::string>{"low reset", "high reset"}));

    g_hookCalls.clear();
    // low has the first reset turn, so its failure must keep high from running at all.
    g_hookResetWorks = false;
    EXPECT_FALSE(Shell_RunPhase(ShellPhase::ResetDevice));
    EXPECT_EQ(g_hookCalls, std::vector<std::string>{"low reset"}) << "a failed turn ends the phase";

    // A phase without turns counts as a success, so false from Shell_RunPhase means that a hook
    // failed.
    EXPECT_TRUE(Shell_PhaseIsEmpty(ShellPhase::StartDevice));
    EXPECT_TRUE(Shell_RunPhase(ShellPhase::StartDevice)) << "nobody failed";
}

TEST_F(ShellHooksTest, ServicesOfEverySubsystemReachTheShellsTables) {
    ASSERT_EQ(Shell_SetHooks(Order()), "");
    // The tables hold the very pointers the subsystems gave, so comparing them shows who serves an
    // entry.
    EXPECT_EQ(g_FrameServices.present, low.frame.present);
    EXPECT_EQ(g_FrameServices.padUpdate, high.frame.padUpdate);
    EXPECT_EQ(g_DisplayHooks.setVSync, high.display.setVSync);
    EXPECT_EQ(g_FrameServices.deviceLost, nullptr);

    Shell_ClearHooks();
    EXPECT_EQ(g_FrameServices.present, nullptr);
    EXPECT_TRUE(Shell_PhaseIsEmpty(ShellPhase::FlushScreen));
}

TEST_F(ShellHooksTest, AnOrderThatDoesNotFitTheTablesIsRefusedWhole) {
    // A valid order goes in first, so that each refusal below can be checked for leaving it in
    // place.
    ASSERT_EQ(Shell_SetHooks(Order()), "");
    ShellHooks stranger = Named("stranger");
    stranger.flushScreen = [] {};
    ShellHooks rival = Named("rival");
    rival.frame.present = [](const ScreenPresentParams&) {};

    // In the first row low has a flush hook but only high is listed to flush. In the second low is
    // listed to load resources, for which it has no hook. In the last low and rival both fill
    // frame.present, and the later one, rival, is named.
    const struct {
        const char* what;
        ShellOrder order;
        const char* named;
    } cases[] = {
        {"acts in a phase but is not listed there", {.subsystems = {&low, &high}, .flushScreen = {&high}}, "low"},
        {"listed where it does nothing",
         {.subsystems = {&low, &high}, .loadGlobalResources = {&low}, .flushScreen = {&high, &low},
          .resetDevice = {&low, &high}},
         "low"},
        {"listed but not a subsystem of the order", {.subsystems = {}, .flushScreen = {&stranger}}, "stranger"},
        {"a service entry filled twice", {.subsystems = {&low, &rival}, .flushScreen = {&low}, .resetDevice = {&low}},
         "rival"},
    };
    for (const auto& c : cases) {
        const std::string problem = Shell_SetHooks(c.order);
        EXPECT_NE(problem.find(c.named), std::string::npos) << c.what << ": " << problem;
        // The order installed before stays.
        EXPECT_EQ(g_FrameServices.padUpdate, high.frame.padUpdate) << c.what;
        EXPECT_FALSE(Shell_PhaseIsEmpty(ShellPhase::ResetDevice)) << c.what;
    }
}

TEST_F(ShellHooksTest, TheDescriptionListsEachPhaseUnderItsPartAndWhoServesWhat) {
    ASSERT_EQ(Shell_SetHooks(Order()), "");
    const std::string text = Shell_DescribeOrder();
    // The start-device phase has no turns in this order and is still expected in the text.
    const std::vector<std::string> inOrder = {
        "start-up\n",          "  start the device ",    "each frame\n", "  flush the screen ", "high, low\n",
        "device reset\n",      "  reset the device ",    "low, high\n",  "shutdown\n",         "services\n",
        "  low ",              "frame\n",                "  high ",      "frame, display\n",
    };
    // Each search starts where the last piece ended, so the pieces must come in this order while
    // other text may stand between them. This is also how the "low" under the services is told
    // apart from the one in the reset line.
    size_t at = 0;
    for (const std::string& piece : inOrder) {
        const size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << "\"" << piece << "\" after " << at << " in\n" << text;
        at = found + piece.size();
    }
}
}  // namespace
